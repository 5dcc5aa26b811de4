#pragma once

// The process-wide download controller. So far it carries what the play
// lists need of it: the signals through which the download panel hands
// finished tasks to the lists, and the list names of its add-to menu.

#include "app/downloads/DownloadMusicTask.h"

#include <QObject>
#include <QStringList>

class DownloadMusicControl : public QObject
{
    Q_OBJECT
public:
    static DownloadMusicControl *GetDownLoadMusicControlPtr();

    // The user's favourite list names while a user is logged in, else none.
    static QStringList FavListNames();

signals:
    void SignalAddDownloadTaskToDefList(QList<DownloadMusicTask> tasks);
    void SignalAddDownloadTaskToFavList(QList<DownloadMusicTask> tasks, QString listName);
    void SignalAddDownloadTaskToNewList(QList<DownloadMusicTask> tasks);
    void SignalPlayDownloadTaskToDefList(QList<DownloadMusicTask> tasks);

private:
    DownloadMusicControl();

    static DownloadMusicControl *instance;
};
