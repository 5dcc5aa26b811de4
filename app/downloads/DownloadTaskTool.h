#pragma once

// Conversions of download tasks.

#include "app/core/MusicRecords.h"
#include "app/downloads/DownloadMusicTask.h"

class DownloadTaskTool
{
public:
    // One song per task, in task order; src is the saved file's path.
    static QList<MB::MusicInfor> DownloadTaskListToMusicInforList(const QList<DownloadMusicTask> &tasks);
};
