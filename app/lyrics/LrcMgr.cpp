/*
 * Looks a song's lyrics up in the local folder and hands the request to the client only when no
 * file is there. The constructor wires the client's two signals to the slots below, which pass an
 * answer on as Lrc or NoLrc only while downloadIsCurrent() holds. GetLrc keeps the two counters
 * that this test compares.
 */
#include "app/lyrics/LrcMgr.h"

#include "app/core/AppPaths.h"
#include "app/online/CommLrc.h"
#include "app/online/OnlineFiles.h"

#include <QFileInfo>

LrcMgr *LrcMgr::s_lrcMgr = nullptr;
QString LrcMgr::s_softwareplace;

LrcMgr *LrcMgr::GetLrcMgrIns()
{
    if (!s_lrcMgr)
        s_lrcMgr = new LrcMgr;
    return s_lrcMgr;
}

LrcMgr::LrcMgr()
    : m_client(new CommLrc)
{
    s_softwareplace = AppPaths::lyricsDir();
    connect(m_client, &CommLrc::LRCContent, this, &LrcMgr::NewLrc);
    connect(m_client, &CommLrc::NetwkError, this, &LrcMgr::NetwkError);
}

LrcMgr::~LrcMgr()
{
    if (s_lrcMgr == this)
        s_lrcMgr = nullptr;
    delete m_client;
}

void LrcMgr::GetLrc(const QString &songId, const QString &title, const QString &artist, const QString &album)
{
    // Counted before any early return, so even a request answered locally outdates a pending
    // download: with m_downloadRequest at 1, a second request makes m_requests 2 and the old
    // answer is dropped.
    ++m_requests;
    if (songId.isEmpty() && title.isEmpty() && artist.isEmpty() && album.isEmpty()) {
        emit NoLrc(QStringLiteral("No LRC"), songId);
        return;
    }
    if (title.isEmpty())
        return;

    // The same name the client stores a download under.
    const QString path = OnlineFiles::lyricsPath(artist, title);
    if (QFileInfo::exists(path)) {
        emit Lrc(path, songId);
        return;
    }
    m_downloadRequest = m_requests;
    m_client->DownLoadLRC(title, artist, songId, album);
}

void LrcMgr::NewLrc(const QString &path, const QString &songId)
{
    // Songs without an id all carry "", so only the request order tells a
    // late answer from the current one.
    if (!downloadIsCurrent())
        return;
    if (path.isEmpty())
        emit NoLrc(QStringLiteral("No LRC"), songId);
    else
        emit Lrc(path, songId);
}

void LrcMgr::NetwkError(const QString &reason, const QString &songId)
{
    if (!downloadIsCurrent())
        return;
    emit NoLrc(reason, songId);
}
