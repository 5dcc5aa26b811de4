// Feeds arbitrary bytes to the sort-state reader as tableSortRecorder.txt,
// writes what it read back and reads that again: the records must survive.
#include "app/playlists/SortRecorder.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_sortstate-%1.txt").arg(qint64(::getpid()));
    glableSortRecorderPath = path;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SortRecorder first;
    first.LoadRecorder();
    first.GetRecord(QStringLiteral("def"));
    if (!first.SaveRecorder())
        return 0;
    SortRecorder second;
    second.LoadRecorder();
    // Names with "|" cannot be stored and stay behind; every other record
    // reads back as it was.
    QList<TableSortNode> kept;
    for (const TableSortNode &node : first.records()) {
        if (!node.tableName.contains(QLatin1Char('|')))
            kept << node;
    }
    if (kept.size() != second.records().size())
        __builtin_trap();
    for (int i = 0; i < kept.size(); ++i) {
        const TableSortNode &a = kept[i];
        const TableSortNode &b = second.records()[i];
        if (a.tableName != b.tableName || a.sortColumn != b.sortColumn || a.sortOrder != b.sortOrder)
            __builtin_trap();
    }
    QFile::remove(path);
    return 0;
}
