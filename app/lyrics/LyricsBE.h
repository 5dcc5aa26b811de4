#pragma once

// The lyrics back-end: it holds the now-playing song, looks its lyrics up
// through the lyrics manager, keeps the lines with the song's offset, and
// drives whichever lyric window is in use, the lyrics panel (type 90) or
// the desktop lyrics (type 91): lines, play status and position go to it,
// its seeks, toolbar commands, offset steps and volume come back. It also
// tells the compact skins whether lyrics are shown.

#include "app/core/MusicRecords.h"
#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BumpMmanager;
class DeskLyrics;
class LrcMgr;
class LyricsWidget;

class LyricsBE : public QObject
{
    Q_OBJECT

public:
    enum UiType { LabelLyrics = 90, DeskLyricsType = 91 };

    // The parent is the controller window; its parent, the outer player
    // window, gives the lyrics panel its default place.
    explicit LyricsBE(QObject *parent = nullptr);
    ~LyricsBE() override;

    void SetBumpManager(BumpMmanager *manager);
    // The song whose identifier later answers must carry.
    void SetCurSongNode(const MusicInfoNode &node);
    // Forgets the now-playing song: the windows show their idle texts.
    void ClearLyricContent();
    // Looks the current song's lyrics up; nothing without a title.
    void QueryCurLrc(bool);

    // The lines shown, with the song's offset applied (the lyrics panel
    // fetches them when told that new ones are ready).
    QList<LRCSentenceNode> GetLRC() const { return sentences; }
    // A seek asked for by the lyrics panel.
    void SlotRateMsecs(int ms);

    bool IsLabelLyricsShown() const;
    bool IsDeskLyricsShown() const;
    LyricsWidget *LyricsLabelWidget() const;
    DeskLyrics *DeskLyricsWidget() const;
    void CloseLabelLyrics();
    // Rebuilds the lyric windows so that they read their settings afresh:
    // a hidden one is destroyed, a shown one destroyed and opened again.
    void RefreshLyricsWidget();
    void UnlockDeskLyrics();
    void SetLyricsUIType(int type) { uiType = type; }
    void SetDeskLyrics(DeskLyrics *window);

    MusicInfoNode curSongNode() const { return curSong; }
    int playStatus() const { return m_playStatus; }
    int lyricsUiType() const { return uiType; }
    bool isMuted() const { return muted; }
    int shownOffset() const { return offset; }

    static QString noLyricsFoundText();
    static QString noLinesText();

public slots:
    // Reopens the window of the kind last used.
    void SlotOpenLyricsWindow();
    void SlotBEPlayStatus(int status, int positionMs = 0);
    void SlotVolume(qreal volume);
    void SlotVolumeSilent(bool mute);
    // A skin's lyrics button: opens or closes the window of the kind in use.
    void SlotCloseOrOpenLyricsWindow();
    void SlotOpenOrCloseDeskLyrics(bool on);
    void SlotOpenOrCloseLabelLyrics(bool on);
    // The lyrics panel's desktop-lyrics and close buttons.
    void SlotSwapLyricsUI();
    void SlotCloseLyricsWindow();
    void SlotLyricToolbarCommond(int code);
    void SlotLyricsOffset(int deltaMs);
    void SlotBELyricSrc(QString path, QString songId);
    void SlotBENoLrc(QString reason, QString songId);
    void SlotBELrcCOntent(QList<LRCSentenceNode> lines, QString songId, int offset);
    void DeletBump();

signals:
    void SignalUpdateStatusInfo(QString text);
    void SignalUpdateLyrics();
    void SignalPlayStatus(int status);
    void SignalRateMsecs(int ms);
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
    void OpenLabelLyrics();
    void OpenDeskLyrics();
    void OpenNewLabelLyrics();
    void OpenNewDeskLyrics();
    void CloseDeskLyrics();
    void DestroyLabelLyrics();
    void DestroyDeskLyrics();
    // The compact skins show the title again unless the other window shows.
    void tellSkinsOff(bool otherShown);
    // The desktop lyrics' idle lines and the toolbar's play state.
    void deskIdle(int status);
    QWidget *controllerWindow() const;
    QPoint defaultPanelPlace(const QSize &panel) const;

    int uiType = LabelLyrics;
    int m_playStatus = 0;
    MusicInfoNode curSong;
    QList<LRCSentenceNode> sentences;
    QPointer<DeskLyrics> deskLyrics;
    bool muted = false;
    int offset = 0;
    QString songId;
    QPointer<LyricsWidget> lyricsPanel;
    QPointer<BumpMmanager> bumpManager;
    QPointer<LrcMgr> lrcMgr;
    // Lines of the current song are shown: offset steps apply only then.
    bool linesShown = false;
};
