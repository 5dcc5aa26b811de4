#include "app/lyrics/LyricsBE.h"

#include "app/lyrics/LRCTransition.h"
#include "app/online/CommLrc.h"
#include "app/online/OnlineFiles.h"

#include <QFileInfo>

LyricsBE::LyricsBE(QObject *parent)
    : QObject(parent)
    , m_client(new CommLrc)
{
    connect(m_client, &CommLrc::LRCContent, this, &LyricsBE::lyricsFile);
    connect(m_client, &CommLrc::NetwkError, this, &LyricsBE::noLyrics);
}

LyricsBE::~LyricsBE()
{
    delete m_client;
}

void LyricsBE::ClearLyricContent()
{
    m_song = MusicInfoNode();
    emit SignalInitMiniWidgetLyrics();
}

void LyricsBE::SetCurSongNode(const MusicInfoNode &node)
{
    m_song = node;
}

void LyricsBE::QueryCurLrc(bool)
{
    if (m_song.Title.isEmpty())
        return;
    const QString path = OnlineFiles::lyricsPath(m_song.Artist, m_song.Title);
    if (QFileInfo(path).isFile()) {
        showLyrics(path);
        return;
    }
    // The client stores what it fetches under the same path.
    m_client->DownLoadLRC(m_song.Title, m_song.Artist, m_song.libID, m_song.Album);
}

void LyricsBE::lyricsFile(const QString &path, const QString &songId)
{
    // An answer for a song that no longer plays is late.
    if (songId != m_song.libID || m_song.Title.isEmpty())
        return;
    showLyrics(path);
}

void LyricsBE::noLyrics(const QString &, const QString &songId)
{
    if (songId != m_song.libID)
        return;
    emit SignalLrcContent(QList<LRCSentenceNode>(), QString(), 0);
}

void LyricsBE::showLyrics(const QString &path)
{
    const QList<LRCSentenceNode> lines = LRCTransition().GetLRC(path, m_song.libID);
    if (lines.isEmpty())
        emit SignalLrcContent(lines, QString(), 0);
    else
        emit SignalLrcContent(lines, m_song.libID, 0);
}

void LyricsBE::SlotBEPlayStatus(int status, int ms)
{
    m_status = status;
    m_position = ms;
}

void LyricsBE::SlotVolume(qreal volume)
{
    m_volume = volume;
}

void LyricsBE::SlotVolumeSilent(bool mute)
{
    m_mute = mute;
}

void LyricsBE::SlotCloseOrOpenLyricsWindow()
{
}
