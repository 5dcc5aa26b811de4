/*
 * Answers a picture request either from the stored file or through the thread manager. A stored
 * picture is announced before GetThePic returns; a download is announced later, when the manager's
 * signals reach RecArtistPic or RecNoPic. Both ways end in ArtistPic or NoArtistPic with the song
 * id, by which a receiver can match the answer to its song.
 */
#include "app/online/PicMgr.h"

#include "app/online/CThreadMgr.h"
#include "app/online/CommArtistPic.h"
#include "app/online/OnlineFiles.h"

#include <QFileInfo>

PicMgr *PicMgr::s_picMgr = nullptr;

PicMgr *PicMgr::GetPicMgrInstance()
{
    if (!s_picMgr)
        s_picMgr = new PicMgr;
    return s_picMgr;
}

PicMgr::PicMgr(QObject *parent)
    : QObject(parent), m_threadMgr(CThreadMgr::GetThreadMgr())
{
    connect(m_threadMgr, &CThreadMgr::SendArtPic, this, &PicMgr::RecArtistPic);
    connect(m_threadMgr, &CThreadMgr::NoArtPic, this, &PicMgr::RecNoPic);
}

PicMgr::~PicMgr()
{
    // Only the shared instance resets the pointer; a PicMgr constructed directly leaves it alone.
    if (s_picMgr == this)
        s_picMgr = nullptr;
}

void PicMgr::GetThePic(const QString &songId, const QString &title, const QString &singer, const QString &album)
{
    if (songId.isEmpty() && title.isEmpty() && singer.isEmpty() && album.isEmpty()) {
        emit NoArtistPic(QStringLiteral("No PIC"), songId);
        return;
    }
    m_songId = songId;
    m_title = title;
    m_singer = singer;
    m_album = album;
    if (title.isEmpty())
        return;
    // The path depends on the singer alone, so songs with the same singer text share one stored
    // picture.
    const QString path = OnlineFiles::picturePath(singer);
    if (path.isEmpty()) {
        emit NoArtistPic(QStringLiteral("No PIC"), songId);
        return;
    }
    // A stored picture too large to show is fetched again, and a good one
    // takes its place.
    if (QFileInfo::exists(path) && CommArtistPic::acceptableFile(path)) {
        emit ArtistPic(path, m_songId);
        return;
    }
    m_threadMgr->DownArtistPic(songId, title, singer, album);
}

void PicMgr::RecArtistPic(const QString &path, const QString &songId)
{
    emit ArtistPic(path, songId);
}

void PicMgr::RecNoPic(const QString &reason, const QString &songId)
{
    emit NoArtistPic(reason, songId);
}
