/*
 * Relays requests between skins, play queue, lyrics and menus as signals, while keeping the
 * current song, the play status and the mute state. Most status changes pass through
 * updateDockMenu(), which tells the Dock menu and then emits SignalPlayState. Positions travel
 * both ways, and m_resumeOnPosition decides whether a reported one also resumes play. Picture
 * answers arrive later from PicMgr and are matched to the current song by its id.
 */
#include "app/core/playerbe/MusicPlayBE.h"

#include "app/housekeeping/LogManager.h"
#include "app/online/PicMgr.h"
#include "app/online/SearchMusic.h"
#include "app/shell/DockMenu.h"

MusicPlayBE::MusicPlayBE(QObject *parent)
    : QObject(parent), m_picMgr(PicMgr::GetPicMgrInstance())
{
    Harmovo::registerCoreMetaTypes();
    Harmovo::registerInterfaceMetaTypes();
    m_logMgr = LogManager::getInstnce();
    m_logMgr->OptionStart();
    connect(m_picMgr, &PicMgr::ArtistPic, this, &MusicPlayBE::SlotArtistPic);
    connect(m_picMgr, &PicMgr::NoArtistPic, this, &MusicPlayBE::SlotNoArtistPic);
}

MusicPlayBE::~MusicPlayBE() = default;

void MusicPlayBE::SetCurSongNode(const MusicInfoNode &node, int state)
{
    // Record and status are stored before any signal, since slots running inside the emits may ask
    // for them. A state other than Playing or Stopped is stored without a signal.
    m_current = node;
    m_status = state;
    if (state == Playing) {
        emit SignalPlay(PlayLoad);
        // A song that fails to load stops the player from inside that emit;
        // the tray then keeps what the stop left there.
        if (m_status != Playing) {
            updateDockMenu();
            return;
        }
        emit SignalUpdateDeskTray(m_current.Artist.isEmpty()
                                      ? m_current.Title
                                      : m_current.Title + QStringLiteral(" - ") + m_current.Artist);
        updateDockMenu();
    } else if (state == Stopped) {
        emit SignalPlay(PlayStop);
        emit SignalInitMiniWidgetLyrics();
        emit SignalUpdateInfo(MusicInfoNode());
        updateDockMenu();
    }
}

// Unlike SetCurSongNode() with Stopped, this leaves m_current as it was.
void MusicPlayBE::CleanPlayLabel()
{
    m_status = Stopped;
    emit SignalUpdateInfo(MusicInfoNode());
    emit SignalPlay(PlayStop);
    emit SignalInitMiniWidgetLyrics();
    updateDockMenu();
}

MusicInfoNode MusicPlayBE::CurrentMusicInfo() const
{
    return m_current;
}

void MusicPlayBE::QueryCurPic()
{
    if (m_current.Title.isEmpty())
        return;
    m_picMgr->GetThePic(m_current.libID, m_current.Title, m_current.Artist, m_current.Album);
}

void MusicPlayBE::SetLogin(bool loggedIn, const QString &name)
{
    emit SignalTitleName(loggedIn ? name : QString());
}

void MusicPlayBE::PlayErr(int code)
{
    emit SignalBEPlayErr(code);
}

bool MusicPlayBE::IsPause() const
{
    // A stopped player counts as paused too.
    return m_status != Playing;
}

bool MusicPlayBE::IsSilent() const
{
    return m_mute;
}

void MusicPlayBE::SetDockMenu(DockMenu *menu)
{
    // The menu is not owned here, and it first hears the status at the next updateDockMenu().
    m_dockMenu = menu;
}

void MusicPlayBE::TellMiniModuleLyricsStatus(bool shown)
{
    emit SignalMiniWidgetLyricsStatus(shown);
}

void MusicPlayBE::TellPlayerClickPlayBtn(bool play)
{
    emit SignalClickPlayBtn(play);
}

void MusicPlayBE::SendMiniPlayListWidget(QWidget *widget)
{
    emit SignalMiniPlayListWidget(widget);
}

bool MusicPlayBE::IsSongListEmpty()
{
    return false;
}

MusicInfoNode MusicPlayBE::PrevMusicInfo() const
{
    return MusicInfoNode();
}

MusicInfoNode MusicPlayBE::NextMusicInfo() const
{
    return MusicInfoNode();
}

void MusicPlayBE::updateDockMenu()
{
    // The menu receives true when no song plays. The signal below goes out even when no menu is
    // set.
    if (m_dockMenu)
        m_dockMenu->setPlayStatus(m_status != Playing);
    emit SignalPlayState(m_status);
}

void MusicPlayBE::SlotPlayStatus(int status, int ms)
{
    // Resumed is folded into Playing before it is stored or passed on: status 5 at 1200 ms reaches
    // both receivers as 1 at 1200 ms.
    if (status == Resumed)
        status = Playing;
    m_status = status;
    updateDockMenu();
    emit SignalBEPlayStatus(status, ms);
    emit SignalBELyricsPlayStatus(status, ms);
}

void MusicPlayBE::SlotRateMsecs(qint64 ms)
{
    // A position answering the lyrics back-end's request only informs it; any
    // other report follows a seek in a skin, which paused the engine.
    if (m_resumeOnPosition) {
        emit SignalPlay(PlayResume);
        m_status = Playing;
        SlotPlayStatus(Playing, int(ms));
    }
    emit SignalBELyricsPlayStatus(m_status, int(ms));
    // The exemption holds for one report. After SlotBERateMsecsNeed() the next position only
    // informs the lyrics, and the one after it resumes play again.
    m_resumeOnPosition = true;
}

void MusicPlayBE::SlotBERateMsecsNeed()
{
    // Cleared before the emit, because the answer may arrive while the emit is still running.
    m_resumeOnPosition = false;
    emit SignalEmitRateMSecs();
}

// Carries a position the other way, from the back-end side to the skins, and marks the song as
// playing.
void MusicPlayBE::SlotBERateMsecs(int ms)
{
    SlotPlayStatus(Playing, ms);
    emit SignalRateMsecs(ms);
}

void MusicPlayBE::SlotBEEmitRateMsecs()
{
    // The flag is left alone here, so while it is set the position that answers is handled like a
    // seek and resumes play.
    emit SignalEmitRateMSecs();
}

void MusicPlayBE::SlotCurSongDurationTime(qint64 ms)
{
    emit SignalBEFixSongDuration(int(ms));
    // The lyrics hear that the song plays at the position it has reached:
    // the length is known only a tick after the start, and a position of 0
    // there held the lyrics back by that tick for the whole song.
    SlotBERateMsecsNeed();
}

void MusicPlayBE::SlotSongEnd() { emit SignalBESongEnd(); }
void MusicPlayBE::SlotNext() { emit SignalBENext(); }
void MusicPlayBE::SlotPre() { emit SignalBEPre(); }

void MusicPlayBE::SlotVolumeSilence(bool mute)
{
    m_mute = mute;
    emit SignalVolumeSilent(mute);
}

void MusicPlayBE::SlotVolume(qreal volume)
{
    emit SignalVolume(volume);
}

void MusicPlayBE::SlotBufferStatus(int kind, int ms)
{
    // Waiting is reported as Paused to the SignalBEPlayStatus receivers alone; m_status, the Dock
    // menu and the lyrics status stay as they are.
    if (kind == kBufferWaiting)
        emit SignalBEPlayStatus(Paused, ms);
}

void MusicPlayBE::SlotQuery(const QString &text)
{
    m_logMgr->OptionSearch(text, -1);
    SearchMusic().loadSearchPage(text, QStringLiteral("all"));
    emit SignalBEOpenWebWindow();
}

bool MusicPlayBE::isStaleAnswer(const QString &id) const
{
    // An answer is refused only when both ids are known and differ. With song "12" current, "15"
    // is stale, while an empty id is accepted.
    return !id.isEmpty() && !m_current.libID.isEmpty() && id != m_current.libID;
}

void MusicPlayBE::SlotArtistPic(const QString &path, const QString &id)
{
    if (isStaleAnswer(id))
        return;
    // The path is kept even if the picture fails to load; the skins then keep the picture they
    // show.
    m_current.picturePath = path;
    QPixmap picture;
    if (picture.load(path))
        emit SignalUpdatePixmap(picture);
}

void MusicPlayBE::SlotNoArtistPic(const QString &, const QString &id)
{
    if (isStaleAnswer(id))
        return;
    // A null pixmap tells the receivers that there is no picture for this song.
    emit SignalUpdatePixmap(QPixmap());
}

void MusicPlayBE::SlotLogining()
{
    // Uses the same signal as SetLogin(), whose later call replaces this text with the name or
    // clears it.
    emit SignalTitleName(QStringLiteral("登录中..."));
}

void MusicPlayBE::SlotCloseApplication() { emit SignalBEClose(); }
void MusicPlayBE::SlotMinimizeApplication() { emit SignalBEMinimize(); }
void MusicPlayBE::SlotMiniMode() { emit SignalBEMinimode(); }
void MusicPlayBE::SlotOpenMainMenu() { emit SignalBEOpenMainMenu(); }
void MusicPlayBE::SlotOpenSettingWindow() { emit SignalOpenSetting(); }
void MusicPlayBE::SlotCloseOrOpenWebWindow() { emit SignalBECloseOrOpenWebWindow(); }
void MusicPlayBE::SlotCloseOrOpenLyricsWindow() { emit SignalBECloseOrOpenLyricsWindow(); }

// The skin host opens the skin panel itself, and there is no equaliser.
void MusicPlayBE::SlotCloseOrOpenSkinWindow() {}
void MusicPlayBE::SlotCloseOrOpenEqWindow() {}

void MusicPlayBE::SlotPlay()
{
    // Reports playing from position 0 without emitting SignalPlay, so it asks for no engine
    // action.
    SlotPlayStatus(Playing, 0);
}
