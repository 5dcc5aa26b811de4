#pragma once

// What the bridge needs of the download manager, which sits above this
// library: reading a page's download text and choosing where the songs go.
// The download library installs its implementation; without it pages
// download nothing.

#include "app/downloads/DownloadMusicTask.h"

#include <QList>
#include <QString>

class PageDownloads
{
public:
    virtual ~PageDownloads() = default;

    static PageDownloads *instance();
    static void install(PageDownloads *downloads);

    // One task per item that decodes to a URL or a title, in item order.
    virtual QList<DownloadMusicTask> decode(const QString &text) const = 0;
    // Makes the save-location service ready (it reads its settings).
    virtual void prepare() = 0;
    // Whether the save-location dialog is waiting for the user.
    virtual bool isAsking() const = 0;
    // One song: the chosen folder, empty when cancelled; fileName gets the
    // chosen name, and a trailing ".mp3" leaves title.
    virtual QString chooseForSong(QString &artist, QString &title, QString *fileName) = 0;
    // Several songs: the chosen folder, empty when cancelled.
    virtual QString chooseForSongs(int count) = 0;
    // A file name of one of several songs, by the file-name type the last
    // choice read.
    virtual QString songFileName(const QString &title, const QString &artist) const = 0;
};
