#pragma once

// One download task: the song, where it is saved and how far its download
// has come. A plain value that signals carry, also across threads.

#include <QList>
#include <QMetaType>
#include <QString>

struct DownloadMusicTask
{
    enum State { New = 0, Downloading = 1, Paused = 2, Stopped = 3, Finished = 4, Error = 5, Waiting = 6 };

    QString id;
    QString dir;          // save folder, without a trailing "/"
    QString filename;     // inside dir
    QString album;
    QString title;
    QString artist;
    QString url;
    QString lrc;
    QString libID;
    QString sha;          // one extra request header, "Name:value"
    qint32 length = 0;
    qint64 size = 0;      // the song's total bytes
    qint32 autorename = 0;
    qint32 state = New;
    qint64 downloaded = 0;  // bytes in the partial file as last reported
    QString speed;
    QString addtime;      // "yyyyMMddhhmmsszzz"
    QString completetime;
    QString cachepath;
};

Q_DECLARE_METATYPE(DownloadMusicTask)
Q_DECLARE_METATYPE(QList<DownloadMusicTask>)
