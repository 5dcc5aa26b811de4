/*
 * Settles where lyrics and pictures are stored and writes files whole or not at all. The path
 * methods only build names and touch no file; their result can go to write(), which creates the
 * folder and refuses an empty path, such as picturePath gives for an unusable singer.
 */
#include "app/online/OnlineFiles.h"

#include "app/core/AppPaths.h"
#include "app/core/SafeFileName.h"
#include "app/core/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool OnlineFiles::write(const QString &path, const QByteArray &data, bool privateFile)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restricted before any data is written, so private content is never in a file that others may
    // read.
    if (privateFile && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    return commitChecked(file, file.write(data) == data.size());
}

QString OnlineFiles::lyricsPath(const QString &singer, const QString &title)
{
    return AppPaths::lyricsDir() + SafeFileName::component(singer + QLatin1Char('-') + title, QStringLiteral(".lrc"));
}

QString OnlineFiles::picturePath(const QString &singer)
{
    if (singer.isEmpty() || singer == QLatin1String(".") || singer == QLatin1String(".."))
        return QString();
    return AppPaths::pictureDir() + SafeFileName::component(singer);
}

QString OnlineFiles::advertPicturePath()
{
    return AppPaths::pictureDir() + QStringLiteral("1.jpg");
}
