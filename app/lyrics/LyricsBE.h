#pragma once

// The lyrics back-end as the play queue and the player back-end meet it:
// it holds the now-playing song, looks its lyrics up through the lyrics
// manager (the lyrics folder first, else the service) and hands the timed
// lines on for the compact skins. The lyrics panel and the desktop-lyrics
// window are not part of it yet.

#include "app/core/MusicRecords.h"
#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QObject>
#include <QString>

class LrcMgr;

class LyricsBE : public QObject
{
    Q_OBJECT

public:
    explicit LyricsBE(QObject *parent = nullptr);
    ~LyricsBE() override;

    // Forgets the now-playing song and resets the compact skin's lyric line.
    void ClearLyricContent();
    // The song whose identifier later answers must carry.
    void SetCurSongNode(const MusicInfoNode &node);
    // Looks the current song's lyrics up again; nothing without a title.
    void QueryCurLrc(bool);

    // The lines shown, with the song's offset applied (the lyrics panel
    // fetches them when told that new ones are ready).
    QList<LRCSentenceNode> GetLRC() const { return sentences; }
    // A seek asked for by the lyrics panel.
    void SlotRateMsecs(int ms);

    MusicInfoNode curSongNode() const { return curSong; }
    int playStatus() const { return m_playStatus; }

public slots:
    void SlotBEPlayStatus(int status, int positionMs = 0);
    void SlotVolume(qreal volume);
    void SlotVolumeSilent(bool mute);
    // Opens or closes the lyric window of the current kind; there is none yet.
    void SlotCloseOrOpenLyricsWindow();

    // The lyrics panel's desktop-lyrics and close buttons.
    void SlotSwapLyricsUI();
    void SlotCloseLyricsWindow();

    void SlotBELyricSrc(QString path, QString songId);
    void SlotBENoLrc(QString reason, QString songId);

signals:
    void SignalOpenSetting();
    void SignalDeskTrayOption(int code);
    void SignalLyricsClosed();
    void SignalLyricLabelWidget(QWidget *panel);
    void SignalBERateMsecs(int ms);
    // After each lookup: the lines, the song's identifier and the offset 0;
    // an empty list and an empty identifier when there are none.
    void SignalLrcContent(QList<LRCSentenceNode> lines, QString songId, int offset);
    void SignalBEEmitRateSecs();
    void SignalVolume(qreal volume);
    void SignalNext();
    void SignalPre();
    void SignalClickPlayBtn();
    void SignalVolumeSilent(bool mute);
    void SignalInitMiniWidgetLyrics();
    void SignalMiniWidgetLyricsStatus(bool shown);

private:
    int m_playStatus = 0;
    MusicInfoNode curSong;
    QList<LRCSentenceNode> sentences;
    bool muted = false;
    int offset = 0;
    QString songId;
    LrcMgr *lrcMgr;
};
