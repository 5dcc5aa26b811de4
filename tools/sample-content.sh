#!/usr/bin/env bash
# Generates a little sample content for the local service and the local list:
# short tunes made of sine tones (MP3 with ID3v2 tags), a lyrics file for each
# and an artist picture.
#   tools/sample-content.sh <folder>
# Files that exist are kept, so a second run costs nothing.
set -euo pipefail
out="${1:?usage: tools/sample-content.sh <folder>}"
mkdir -p "$out/lyrics/Harmovo" "$out/pictures"

# title|seconds|notes (Hz, one per half second, repeated)
songs=(
    "晨光|40|523 587 659 698 784 698 659 587"
    "Evening Walk|35|392 440 494 523 494 440"
    "小河流水|45|330 392 440 392 330 294 262 294"
    "Night Train|30|220 277 330 277"
)

for entry in "${songs[@]}"; do
    IFS='|' read -r title seconds notes <<<"$entry"
    file="$out/$title.mp3"
    if [ ! -s "$file" ]; then
        # A note of the list every half second, with a soft attack and decay.
        read -ra hz <<<"$notes"
        n=${#hz[@]}
        expr="0"
        for i in "${!hz[@]}"; do
            expr="$expr+eq(mod(floor(t*2),$n),$i)*sin(2*PI*${hz[$i]}*t)"
        done
        ffmpeg -loglevel error -y -f lavfi \
            -i "aevalsrc='0.35*(${expr})*min(1,mod(t,0.5)*40)*(1-mod(t,0.5)):s=44100:d=${seconds}'" \
            -ac 2 -codec:a libmp3lame -q:a 5 -id3v2_version 3 \
            -metadata title="$title" -metadata artist="Harmovo" -metadata album="Harmovo Samples" \
            "$file"
    fi
    lrc="$out/lyrics/Harmovo/$title.lrc"
    if [ ! -s "$lrc" ]; then
        {
            echo "[ti:$title]"
            echo "[ar:Harmovo]"
            for ((s = 0; s < seconds; s += 5)); do
                printf '[%02d:%02d.00]%s %d\n' $((s / 60)) $((s % 60)) "$title" $((s / 5 + 1))
            done
            printf '[%02d:%02d.00]\n' $((seconds / 60)) $((seconds % 60))
        } >"$lrc"
    fi
done

picture="$out/pictures/Harmovo.png"
if [ ! -s "$picture" ]; then
    ffmpeg -loglevel error -y -f lavfi -i "color=c=0xb5694a:s=120x120" \
        -vf "drawbox=x=30:y=30:w=60:h=60:color=0xf2c078:t=fill" -frames:v 1 "$picture"
fi
