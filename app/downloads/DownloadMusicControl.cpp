#include "app/downloads/DownloadMusicControl.h"

#include "app/playlists/CListControler.h"

DownloadMusicControl *DownloadMusicControl::instance = nullptr;

DownloadMusicControl::DownloadMusicControl()
{
    qRegisterMetaType<DownloadMusicTask>("DownloadMusicTask");
    qRegisterMetaType<QList<DownloadMusicTask>>("QList<DownloadMusicTask>");
}

DownloadMusicControl *DownloadMusicControl::GetDownLoadMusicControlPtr()
{
    if (!instance)
        instance = new DownloadMusicControl;
    return instance;
}

QStringList DownloadMusicControl::FavListNames()
{
    // The list controller answers no names while nobody is logged in.
    return CListControler::GetCtrlInstance()->GetCollectionListName();
}
