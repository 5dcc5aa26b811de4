/*
 * Hands download requests to the thread manager and takes the outcome through two signals. A reply
 * with playable songs replaces m_songs, is announced and then written to web.xml. After a network
 * error the songs come from that file only if none are in memory.
 */
#include "app/playlists/RandomListModel.h"

#include "app/online/CThreadMgr.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/StreamSource.h"

RandomListModel::RandomListModel()
    : ListModel(QStringLiteral("randList"), randlistPath(), 0, false)
    , m_threadMgr(CThreadMgr::GetThreadMgr())
{
    // The selection keeps the order the view gave it, also while deleting.
    m_sortSelectionOnDelete = false;
    connect(m_threadMgr, &CThreadMgr::SendRandMusicLst, this, &RandomListModel::RandMusicLst);
    connect(m_threadMgr, &CThreadMgr::NetworkError, this, &RandomListModel::SlotNetwkError);
}

QString RandomListModel::randlistPath()
{
    return PlayListPaths::webListPath();
}

int RandomListModel::DownloadMusLst(const QString &color, int count)
{
    m_threadMgr->DownRandMusicLst(color, count);
    // Says only that the request was handed on, not that it succeeded.
    return 0;
}

void RandomListModel::RandMusicLst(const QList<MB::MusicInfor> &songs)
{
    const QList<MB::MusicInfor> playable = StreamSource::StreamSongsOnly(songs);
    // A reply without playable songs changes neither the list nor web.xml, and nothing is emitted.
    if (playable.isEmpty())
        return;
    // The current row and the selection keep their numbers.
    m_songs = playable;
    emit NewRandMusicLst(m_songs);
    Save();
}

void RandomListModel::SlotNetwkError(const QString &text)
{
    if (m_songs.isEmpty())
        ReadRandMusicLst();
    // Emitted even when the file gave no songs, so receivers must accept an empty list.
    emit NewRandMusicLst(m_songs);
    emit NetwkError(text);
}

void RandomListModel::ReadRandMusicLst()
{
    m_songs = m_parser->GetMusicList(randlistPath());
}

void RandomListModel::SetPlayList(const QString &, const QList<MB::MusicInfor> &songs)
{
    m_songs = songs;
    // An empty list clears only the memory; web.xml keeps its songs, which the next network error
    // reads back.
    if (!m_songs.isEmpty())
        Save();
}

QList<MB::MusicInfor> &RandomListModel::GetMusicList()
{
    return m_songs;
}

const QList<MB::MusicInfor> &RandomListModel::SortMusic(int mode)
{
    return sortAndSave(mode);
}

void RandomListModel::CurrentPlay(int row)
{
    markPlaying(row, false);
}

bool RandomListModel::Save()
{
    return m_parser->SaveMusicList(m_songs, randlistPath());
}
