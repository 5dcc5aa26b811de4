// Puts arbitrary bytes where the offset file lives, reads and writes an
// offset, and checks that the write always leaves a file that reads back.
#include "app/lyrics/LyricsOffSet.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString prepareDataFolder()
{
    const QString home = QDir::tempPath() + QStringLiteral("/fuzz_lyricsoffset-%1").arg(qint64(::getpid()));
    setenv("XDG_DATA_HOME", QFile::encodeName(home).constData(), 1);
    QDir().mkpath(home + QStringLiteral("/Harmovo"));
    return home;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString home = prepareDataFolder();
    const QString path = LyricsOffSet::filePath();
    QDir(home + QStringLiteral("/Harmovo")).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/Harmovo"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    LyricsOffSet::GetLyricsOffset(QStringLiteral("7"));
    LyricsOffSet::GetLyricsOffset(QString());
    if (!LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), -1234))
        __builtin_trap();
    if (LyricsOffSet::GetLyricsOffset(QStringLiteral("7")) != -1234)
        __builtin_trap();
    return 0;
}
