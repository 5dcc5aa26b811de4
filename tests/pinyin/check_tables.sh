#!/usr/bin/env bash
# check_tables.sh <generator> <Unihan folder> <source folder>
# Regenerates the pinyin tables into a temporary folder and compares them
# with the committed ones. Exits 77 (skipped) without the Unihan files.
set -euo pipefail
generator="$1" unihan="$2" committed="$3"
if [ ! -e "$unihan/Unihan_Readings.txt" ] && [ ! -e "$unihan/Unihan_Readings.txt.bz2" ]; then
    echo "no Unihan files in $unihan"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/app/core/pinyin"
"$generator" --unihan "$unihan" "$out"
for f in app/core/pinyin/PinyinTables.cpp app/core/Gb2312Level2Initials.cpp; do
    cmp "$out/$f" "$committed/$f" || { echo "$f differs from its regenerated form"; exit 1; }
done
