#pragma once

// The per-user places of the program: the data folder with its sub-folders
// and the download folder.

#include <QString>

class AppPaths
{
public:
    // ~/.local/share/Harmovo/ (with the trailing slash).
    static QString dataDir();
    // <data folder>/<sub>/ for one of the sub-folders below.
    static QString dataSubDir(const QString &sub);
    static QString cacheDir();
    static QString downloadTaskDir();
    static QString lyricsDir();
    static QString pictureDir();
    static QString userDir();
    static QString databaseDir();
    static QString playlistDir();
    static QString updateDir();

    // The music folder's QuzoDownload (with the trailing slash).
    static QString downloadDir();

    // Creates the data folder, its sub-folders and the download folder;
    // false when one of them cannot be made.
    static bool ensureFolders();
};
