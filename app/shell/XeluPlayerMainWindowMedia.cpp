// The controller window's wiring of the desktop's media controls: the same
// commands as the Dock menu's, reached from the media keys, the desktop's
// player controls and playerctl, and the player's state shown to them.

#include "app/shell/XeluPlayerMainWindow.h"

#include "app/core/engine/PlayEngineBaseClass.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "app/shell/DeskTray.h"
#include "app/shell/DesktopMediaState.h"
#include "app/shell/MusicPlayUiControl.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "app/shell/UIControlShare.h"
#include "platform/dock/PlatformMediaControls.h"

void XeluPlayerMainWindow::initMediaControls()
{
    using Controls = PlatformMediaControls;
    using namespace DesktopMediaState;
    auto *controls = new Controls(this);
    m_pMediaControls = controls;
    PlayEngineBaseClass *engine = m_pMusicPlayUiControl->engine();

    // ---- the player's state, pushed whenever it may have changed
    auto showSong = [this, controls, engine] {
        controls->setTrack(trackOf(m_pMusicPlayBE->CurrentMusicInfo(), engine->totalTime()));
    };
    auto showQueue = [this, controls] { controls->setHasSongs(!m_pUIControlShare->queueEntries().isEmpty()); };
    auto showMode = [controls](int mode) { controls->setLoop(loopOf(mode), shuffleOf(mode)); };
    connect(m_pMusicPlayBE, &MusicPlayBE::SignalPlayState, controls, [=](int status) {
        // Whatever plays next, the desktop's stop is over.
        if (status == MusicPlayBE::Playing)
            m_nDesktopStopRow = -1;
        controls->setPlayback(playbackOf(status));
        showSong();
        showQueue();
    });
    // The artist picture arrived, or the engine found the song's length.
    connect(m_pMusicPlayBE, &MusicPlayBE::SignalUpdatePixmap, controls, showSong);
    connect(m_pMusicPlayBE, &MusicPlayBE::SignalBEFixSongDuration, controls, showSong);
    connect(m_pMusicPlayBE, &MusicPlayBE::SignalVolume, controls, &Controls::setVolume);
    connect(m_pMainLabelBE, &MainLabelBE::SignalPlayModel, controls, [=](int code) {
        if (code >= SingleLoop && code <= Random)
            showMode(code);
    });
    // The queue has taken the new list by now: its connections came first.
    connect(m_pMainLabelBE, &MainLabelBE::SignalBEUpdateList, controls, showQueue);
    connect(m_pMainLabelBE, &MainLabelBE::SignalBEAddSongList, controls, showQueue);
    // Seeks from a skin's bar, a lyric line or the desktop; not the song playing on.
    connect(m_pMusicPlayUiControl->uiLoader(), &MusicPlayUiLoader::Tick, controls, &Controls::announceSeek);
    connect(m_pMusicPlayBE, &MusicPlayBE::SignalRateMsecs, controls, [this, controls](int ms) {
        controls->announceSeek(qMin<qint64>(ms, m_pMusicPlayUiControl->uiLoader()->DownLoadTime()));
    });
    controls->setPositionReader([engine] { return qint64(engine->currentTime()); });

    // ---- the desktop's requests
    connect(controls, &Controls::raiseRequested, this, [this] {
        // As an activation from outside: the window the user sees now.
        QWidget *player = m_bMiniMode ? m_pMiniSkin : window();
        if (player->isMinimized())
            player->showNormal();
        else
            player->show();
        player->raise();
        player->activateWindow();
    });
    connect(controls, &Controls::quitRequested, this, [this] { SlotDeskTrayOption(DeskTray::Quit); });

    // Stop keeps the current row: the next play starts that song again.
    // After a stop the queue holds the shown list with no row current, so
    // the row is found again by its song.
    auto playStoppedRow = [this]() -> bool {
        const int row = m_nDesktopStopRow;
        const QString song = m_sDesktopStopSong;
        m_nDesktopStopRow = -1;
        m_sDesktopStopSong.clear();
        if (row < 0 || m_pMusicPlayBE->playStatus() != MusicPlayBE::Stopped)
            return false;
        const QList<MusicInfoNode> &queue = m_pUIControlShare->queueEntries();
        int found = row < queue.size() && queue.at(row).src == song ? row : -1;
        for (int i = 0; found < 0 && i < queue.size(); ++i) {
            if (queue.at(i).src == song)
                found = i;
        }
        if (found < 0)
            return false;
        m_pUIControlShare->SlotPlayCur(found);
        return true;
    };
    connect(controls, &Controls::playPauseRequested, this, [this, playStoppedRow] {
        if (!playStoppedRow())
            m_pMusicPlayUiControl->SetPlayPause();
    });
    connect(controls, &Controls::playRequested, this, [this, engine, playStoppedRow] {
        if (engine->state() != PlayingState && !playStoppedRow())
            m_pMusicPlayUiControl->SetPlayPause();
    });
    connect(controls, &Controls::pauseRequested, this, [this, engine] {
        if (engine->state() == PlayingState)
            m_pMusicPlayUiControl->SetPlayPause();
    });
    connect(controls, &Controls::stopRequested, this, [this, engine] {
        // A stopped queue would take a stopped status as a request to play.
        if (m_pMusicPlayBE->playStatus() == MusicPlayBE::Stopped ||
            m_pUIControlShare->playStatus() == UIControlShare::RowStopped)
            return;
        m_nDesktopStopRow = m_pUIControlShare->currentIndex();
        m_sDesktopStopSong = m_pMusicPlayBE->CurrentMusicInfo().src;
        // The list, the lyrics and the Dock item hear the stop as a status;
        // the skins and the engine get the back-end's stop code.
        m_pMusicPlayBE->SlotPlayStatus(MusicPlayBE::Stopped, engine->currentTime());
        m_pMusicPlayUiControl->SetPlayTheCurrentMusic(MusicPlayBE::PlayStop);
    });
    connect(controls, &Controls::nextRequested, m_pMusicPlayBE, &MusicPlayBE::SlotNext);
    connect(controls, &Controls::previousRequested, m_pMusicPlayBE, &MusicPlayBE::SlotPre);
    // The lyric line's way in: the skin host clamps it and plays on from there.
    connect(controls, &Controls::seekRequested, this, [this](qint64 ms) { m_pMusicPlayBE->SlotBERateMsecs(int(ms)); });
    connect(controls, &Controls::openFileRequested, this, [this](const QString &path) { OpenNewFile(path); });
    connect(controls, &Controls::volumeRequested, this, [this](double volume) {
        // As a skin's bar: down to 0 mutes, up from a mute unmutes first.
        if (volume == 0) {
            m_pMusicPlayBE->SlotVolumeSilence(true);
            return;
        }
        if (m_pMusicPlayBE->IsSilent())
            m_pMusicPlayBE->SlotVolumeSilence(false);
        m_pMusicPlayBE->SlotVolume(volume);
    });
    connect(controls, &Controls::loopRequested, this, [this](Controls::Loop loop) {
        const int mode = m_pUIControlShare->CurPlayModel();
        const int wanted = modeForLoop(mode, loop);
        if (wanted != mode)
            m_pMainLabelBE->SlotSortSwapMode(wanted);
    });
    connect(controls, &Controls::shuffleRequested, this, [this](bool shuffle) {
        const int mode = m_pUIControlShare->CurPlayModel();
        const int wanted = modeForShuffle(mode, shuffle);
        if (wanted != mode)
            m_pMainLabelBE->SlotSortSwapMode(wanted);
    });

    controls->setPlayback(playbackOf(m_pMusicPlayBE->playStatus()));
    controls->setVolume(engine->volume());
    showSong();
    showQueue();
    showMode(m_pUIControlShare->CurPlayModel());
    controls->publish();
}
