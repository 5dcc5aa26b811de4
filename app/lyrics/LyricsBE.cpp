#include "app/lyrics/LyricsBE.h"

#include "app/lyrics/LRCTransition.h"
#include "app/lyrics/LrcMgr.h"
#include "app/lyrics/LyricsOffSet.h"

LyricsBE::LyricsBE(QObject *parent)
    : QObject(parent)
    , lrcMgr(LrcMgr::GetLrcMgrIns())
{
    connect(lrcMgr, &LrcMgr::Lrc, this, &LyricsBE::SlotBELyricSrc);
    connect(lrcMgr, &LrcMgr::NoLrc, this, &LyricsBE::SlotBENoLrc);
}

LyricsBE::~LyricsBE()
{
    // Destroyed after the event loop has ended, when deferred deletion no
    // longer happens.
    delete lrcMgr;
}

void LyricsBE::ClearLyricContent()
{
    curSong = MusicInfoNode();
    emit SignalInitMiniWidgetLyrics();
}

void LyricsBE::SetCurSongNode(const MusicInfoNode &node)
{
    curSong = node;
}

void LyricsBE::QueryCurLrc(bool)
{
    if (curSong.Title.isEmpty())
        return;
    lrcMgr->GetLrc(curSong.libID, curSong.Title, curSong.Artist, curSong.Album);
}

void LyricsBE::SlotBELyricSrc(QString path, QString id)
{
    // An answer for a song that no longer plays is late.
    if (id != curSong.libID)
        return;
    sentences = LRCTransition().GetLRC(path, id);
    songId = id;
    offset = LyricsOffSet::GetLyricsOffset(id);
    if (sentences.isEmpty())
        emit SignalLrcContent(sentences, QString(), 0);
    else
        emit SignalLrcContent(sentences, id, 0);
    emit SignalBEEmitRateSecs();
}

void LyricsBE::SlotBENoLrc(QString, QString id)
{
    if (id != curSong.libID)
        return;
    sentences.clear();
    emit SignalLrcContent(QList<LRCSentenceNode>(), QString(), 0);
}

void LyricsBE::SlotBEPlayStatus(int status, int)
{
    m_playStatus = status;
}

void LyricsBE::SlotVolume(qreal)
{
}

void LyricsBE::SlotVolumeSilent(bool mute)
{
    muted = mute;
}

void LyricsBE::SlotCloseOrOpenLyricsWindow()
{
}

void LyricsBE::SlotRateMsecs(int ms)
{
    emit SignalBERateMsecs(ms);
}

void LyricsBE::SlotSwapLyricsUI()
{
}

void LyricsBE::SlotCloseLyricsWindow()
{
}
