#pragma once

// The player back-end: keeps the now-playing song and the play status, and
// turns the requests of the skins, menus, shortcuts, Dock menu, login dialog
// and lyrics back-end into signals for the objects that act on them: the skin
// host drives the engine from SignalPlay, the play queue picks the songs
// from the SignalBE… signals, the controller window opens and closes the
// windows. It never touches the audio engine itself.

#include "app/core/MusicRecords.h"
#include "interfaces/LRCSentenceNode.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class DockMenu;
class LogManager;
class PicMgr;
class QWidget;

class MusicPlayBE : public QObject
{
    Q_OBJECT
public:
    // Codes of SignalPlay, as the skin host executes them.
    enum PlayCode { PlayStop = 0, PlayLoad = 1, PlayPause = 2, PlayResume = 5 };
    // Play status values; 5 (resumed after buffering) is stored as 1.
    enum Status { Stopped = 0, Playing = 1, Paused = 2, Resumed = 5 };
    // The one error code: the current song cannot be played.
    static constexpr int kSongUnplayable = 5;
    // SlotBufferStatus kind that means the engine waits for data.
    static constexpr int kBufferWaiting = 6;

    explicit MusicPlayBE(QObject *parent = nullptr);
    ~MusicPlayBE() override;

    // The play queue hands over a song: state 1 plays it, 0 shows it stopped.
    void SetCurSongNode(const MusicInfoNode &node, int state);
    // Stops and clears the skins; the record stays for CurrentMusicInfo().
    void CleanPlayLabel();
    MusicInfoNode CurrentMusicInfo() const;
    // Asks for the artist picture of the now-playing song (not without a title).
    void QueryCurPic();
    void SetLogin(bool loggedIn, const QString &name);
    void PlayErr(int code);
    bool IsPause() const;
    bool IsSilent() const;
    void SetDockMenu(DockMenu *menu);
    void TellMiniModuleLyricsStatus(bool shown);
    void TellPlayerClickPlayBtn(bool play);
    void SendMiniPlayListWidget(QWidget *widget);
    // The back-end holds no list; the play queue judges emptiness.
    static bool IsSongListEmpty();
    MusicInfoNode PrevMusicInfo() const;
    MusicInfoNode NextMusicInfo() const;

    int playStatus() const { return m_status; }

signals:
    void SignalPlay(int code);
    void SignalTitleName(QString name);
    void SignalRateMsecs(int ms);
    void SignalUpdateInfo(MusicInfoNode node);
    void SignalUpdatePixmap(QPixmap picture);
    void SignalUpdateDeskTray(QString text);
    void SignalBEMinimize();
    void SignalBEClose();
    void SignalBEMinimode();
    void SignalEmitRateMSecs();
    void SignalBEFixSongDuration(int ms);
    void SignalVolume(qreal volume);
    void SignalLrcContent(QList<LRCSentenceNode> lines, QString songId, int offset);
    void SignalBEOpenMainMenu();
    void SignalInitMiniWidgetLyrics();
    void SignalMiniWidgetLyricsStatus(bool shown);
    void SignalVolumeSilent(bool mute);
    void SignalClickPlayBtn(bool play);
    void SignalOpenSetting();
    void SignalBECloseOrOpenLyricsWindow();
    void SignalBECloseOrOpenWebWindow();
    void SignalBEOpenWebWindow();
    void SignalBEPlayErr(int code);
    void SignalBENext();
    void SignalBEPre();
    void SignalBESongEnd();
    void SignalBEPlayStatus(int status, int ms = 0);
    void SignalBELyricsPlayStatus(int status, int ms = 0);
    void SignalMiniPlayListWidget(QWidget *widget);
    // The play status changed (Stopped, Playing or Paused), whatever asked.
    void SignalPlayState(int status);
    // Declared for the skin host's and lyrics back-end's connections; never emitted.
    void SignalBERateMsecs(int ms);
    void SignalBEPlay(int row, int kind);
    void SignalUpdateLrc(QString path);
    void SignalUpdatePic(QString path);

public slots:
    void SlotPlayStatus(int status, int ms);
    void SlotRateMsecs(qint64 ms);
    void SlotBERateMsecsNeed();
    void SlotBERateMsecs(int ms);
    void SlotBEEmitRateMsecs();
    void SlotCurSongDurationTime(qint64 ms);
    void SlotSongEnd();
    void SlotNext();
    void SlotPre();
    void SlotVolumeSilence(bool mute);
    void SlotVolume(qreal volume);
    void SlotBufferStatus(int kind, int ms);
    void SlotQuery(const QString &text);
    void SlotArtistPic(const QString &path, const QString &id);
    void SlotNoArtistPic(const QString &text, const QString &id);
    void SlotLogining();
    void SlotCloseApplication();
    void SlotMinimizeApplication();
    void SlotMiniMode();
    void SlotOpenMainMenu();
    void SlotOpenSettingWindow();
    void SlotCloseOrOpenWebWindow();
    void SlotCloseOrOpenLyricsWindow();
    void SlotCloseOrOpenSkinWindow();
    void SlotCloseOrOpenEqWindow();
    void SlotPlay();

private:
    // The Dock item offers play unless a song plays; the desktop's media
    // controls hear the status too.
    void updateDockMenu();
    // A picture answer for a song other than the one playing now comes late.
    bool isStaleAnswer(const QString &id) const;

    MusicInfoNode m_current;
    int m_status = Stopped;
    bool m_resumeOnPosition = true;
    bool m_mute = false;
    DockMenu *m_dockMenu = nullptr;
    PicMgr *m_picMgr;
    LogManager *m_logMgr;
};
