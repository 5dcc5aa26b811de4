#pragma once

// Conversions of download tasks: the page download text into tasks, tasks
// into songs, and a new task's file name made unique in its folder.
//
// The page download text is items separated by " ", each of nine fields
// separated by ":": url, library id, title, artist, album, length, lyrics
// reference, size, extra header. Text fields may be percent-encoded or
// "MURL:" cipher text.

#include "app/core/MusicRecords.h"
#include "app/downloads/DownloadMusicTask.h"

#include <QObject>
#include <QStringList>

class DownloadTaskTool : public QObject
{
    Q_OBJECT
public:
    static QList<DownloadMusicTask> DownloadInfoToTasks(const QString &text);
    // The default task when the item does not have exactly nine fields.
    static DownloadMusicTask DownloadSingleInfoToTasks(const QString &item);

    static MB::MusicInfor DownloadTaskToMusicInfor(const DownloadMusicTask &task);
    // One song per task, in task order; src is the saved file's path.
    static QList<MB::MusicInfor> DownloadTaskListToMusicInforList(const QList<DownloadMusicTask> &tasks);

    // A task's file name as it is saved: its last "/" component made safe;
    // empty when nothing follows the last "/".
    static QString savedFileName(const QString &name);
    // Where the task's file is saved: its folder + "/" + savedFileName,
    // empty when that does not lie inside the folder.
    static QString targetPath(const DownloadMusicTask &task);

    // Gives the task a file name that no file in its folder (finished or
    // partial) and none of takenNames (unfinished tasks there) has.
    static void CheckAndMidifySavingName(DownloadMusicTask &task, const QStringList &takenNames = QStringList());

private:
    DownloadTaskTool() = delete;
};
