/*
 * Composes folder paths as text from Qt's standard locations. The getters return a path whether or
 * not the folder exists; ensureFolders() is the one place that creates them, so it has to run
 * before files are written there.
 */
#include "app/core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// Keep these names in step with the getters below: ensureFolders() creates just the sub-folders
// listed here.
const char *const kSubFolders[] = {"cache", "download", "LRC", "PIC", "User", "db", "playlist", "update"};
}

QString AppPaths::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Harmovo/");
}

QString AppPaths::dataSubDir(const QString &sub)
{
    return dataDir() + sub + QLatin1Char('/');
}

QString AppPaths::cacheDir() { return dataSubDir(QStringLiteral("cache")); }
QString AppPaths::downloadTaskDir() { return dataSubDir(QStringLiteral("download")); }
QString AppPaths::lyricsDir() { return dataSubDir(QStringLiteral("LRC")); }
QString AppPaths::pictureDir() { return dataSubDir(QStringLiteral("PIC")); }
QString AppPaths::userDir() { return dataSubDir(QStringLiteral("User")); }
QString AppPaths::databaseDir() { return dataSubDir(QStringLiteral("db")); }
QString AppPaths::playlistDir() { return dataSubDir(QStringLiteral("playlist")); }
QString AppPaths::updateDir() { return dataSubDir(QStringLiteral("update")); }

QString AppPaths::downloadDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + QStringLiteral("/QuzoDownload/");
}

bool AppPaths::ensureFolders()
{
    bool ok = QDir().mkpath(dataDir());
    // mkpath() stands before the && so that one failure does not keep the remaining folders from
    // being tried.
    for (const char *sub : kSubFolders)
        ok = QDir().mkpath(dataSubDir(QString::fromLatin1(sub))) && ok;
    return QDir().mkpath(downloadDir()) && ok;
}
