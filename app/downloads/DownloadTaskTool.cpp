#include "app/downloads/DownloadTaskTool.h"

QList<MB::MusicInfor> DownloadTaskTool::DownloadTaskListToMusicInforList(const QList<DownloadMusicTask> &tasks)
{
    QList<MB::MusicInfor> songs;
    songs.reserve(tasks.size());
    for (const DownloadMusicTask &task : tasks) {
        MB::MusicInfor song;
        song.Title = task.title;
        song.Artist = task.artist;
        song.Album = task.album;
        song.libID = task.libID;
        song.lrcFilePath = task.lrc;
        song.createTime = task.addtime;
        song.src = task.dir + QLatin1Char('/') + task.filename;
        songs.append(song);
    }
    return songs;
}
