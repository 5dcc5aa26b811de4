// Feeds arbitrary bytes to the task file reader; whatever it reads must
// write back as a file that reads the same.
#include "app/downloads/DownloadMusicXmlManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// An input that parses makes a round trip: its first tasks are stored one by one, read back and
// compared by position, and any mismatch traps, which ends the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs on the first input only, before any path lookup; the process id keeps parallel runs out
    // of each other's folder.
    static const bool once = [] {
        const QString home = QDir::tempPath() + QStringLiteral("/fuzz_taskfile-%1").arg(qint64(::getpid()));
        qputenv("XDG_DATA_HOME", home.toUtf8());
        return true;
    }();
    (void)once;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QList<DownloadMusicTask> tasks;
    if (!DownloadMusicXmlManager::parseTasks(bytes, &tasks))
        return 0;
    const QString path = DownloadMusicXmlManager::taskFilePath();
    // Records left in the file would add to the count checked below.
    QFile::remove(path);
    DownloadMusicXmlManager manager;
    for (const DownloadMusicTask &task : tasks.mid(0, 16)) {
        if (!manager.addNewRecord(task))
            __builtin_trap();
    }
    const QList<DownloadMusicTask> again = manager.readRecord();
    // With 40 parsed tasks 16 must come back, with 3 all 3.
    if (again.size() != qMin(16, tasks.size()))
        __builtin_trap();
    for (int i = 0; i < again.size(); ++i) {
        if (again.at(i).url != tasks.at(i).url || again.at(i).size != tasks.at(i).size
            || again.at(i).downloaded != tasks.at(i).downloaded)
            __builtin_trap();
    }
    QFile::remove(path);
    return 0;
}
