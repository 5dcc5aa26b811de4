/*
 * Joins the player back-end, the audio engine and the skins. Back-end commands arrive as signals
 * and end in calls on the engine and on the skin loader, while clicks relayed by the loader and
 * state changes of the engine travel back to the back-end. Starting a song goes through
 * loadCurrentSong, which sets the source, and then SetPlayFlag(true), which starts the engine. The
 * output device is opened before the connections are made and freed only after the engine is gone.
 */
#include "app/shell/MusicPlayUiControl.h"

#include "app/core/SettingsStore.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/shell/MusicPlayUiLoader.h"

#include <QFileInfo>

namespace {

const QString kVolumeKey = QStringLiteral("MusicPlayUiControl/volume");

} // namespace

MusicPlayUiControl::MusicPlayUiControl(MusicPlayBE *backEnd, QObject *parent)
    : QObject(parent)
    , m_uiLoader(new MusicPlayUiLoader(this))
    , m_engine(new CBassPlayer(this))
    , m_backEnd(backEnd)
    , m_settings(SettingsStore::organisation(), SettingsStore::application())
{
    // Without an output device every later play fails in the engine, which
    // reports it as an error state: the host carries on.
    CBassPlayer::InitBass();
    // The connections come before the volume is restored, so that a volumeChanged raised by
    // setVolume below already reaches the back-end.
    connectParts();

    const float volume = m_settings.value(kVolumeKey, 1.0f).toFloat();
    m_engine->setVolume(volume);
    // A remembered volume of 0 counts as mute, so the back-end is told of the silence as well as
    // the level.
    if (volume == 0)
        m_backEnd->SlotVolumeSilence(true);
}

MusicPlayUiControl::~MusicPlayUiControl()
{
    // Skins and timer first, then the engine, whose destructor joins its
    // thread, and last the output device.
    delete m_uiLoader;
    // Both parts are children of this object, but Qt would delete them only after this body, when
    // the device is already freed. The explicit deletes keep the order; the back-end is not owned
    // and stays.
    m_engine->stop();
    delete m_engine;
    CBassPlayer::FreeBass();
}

void MusicPlayUiControl::connectParts()
{
    using Loader = MusicPlayUiLoader;
    using BE = MusicPlayBE;
    // The engine raises finished() on the audio layer's thread: the automatic
    // connection queues it to the back-end's (the GUI) thread.
    connect(m_engine, &PlayEngineBaseClass::finished, m_backEnd, &BE::SlotSongEnd);
    // The second way a song can end: the loader's timer reports a position that has stopped
    // moving, and it is handled like the engine's own finished().
    connect(m_uiLoader, &Loader::Finish, m_backEnd, &BE::SlotSongEnd);
    // Raised inside play(), on the calling (GUI) thread.
    connect(m_engine, &PlayEngineBaseClass::stateChanged, this, &MusicPlayUiControl::StateSolt,
            Qt::DirectConnection);
    connect(m_engine, &PlayEngineBaseClass::volumeChanged, this, &MusicPlayUiControl::SetVolume);

    connect(m_uiLoader, &Loader::Tick, m_backEnd, &BE::SlotRateMsecs);
    connect(m_uiLoader, &Loader::NextMusic, this, &MusicPlayUiControl::NextMusic);
    connect(m_uiLoader, &Loader::preMusic, this, &MusicPlayUiControl::preMusic);
    connect(m_uiLoader, &Loader::Lyrics, this, &MusicPlayUiControl::Lyrics);
    connect(m_uiLoader, &Loader::PlayPause, this, &MusicPlayUiControl::SlotPlayStatus);
    connect(m_uiLoader, &Loader::Skin, this, &MusicPlayUiControl::SkinShow);
    connect(m_uiLoader, &Loader::openViewList, this, &MusicPlayUiControl::openViewList);
    connect(m_uiLoader, &Loader::MusiclibButtom, m_backEnd, &BE::SlotCloseOrOpenWebWindow);
    connect(m_uiLoader, &Loader::Close, m_backEnd, &BE::SlotCloseApplication);
    connect(m_uiLoader, &Loader::Mini, m_backEnd, &BE::SlotMiniMode);
    connect(m_uiLoader, &Loader::Minimize, m_backEnd, &BE::SlotMinimizeApplication);
    connect(m_uiLoader, &Loader::Menu, m_backEnd, &BE::SlotOpenSettingWindow);
    connect(m_uiLoader, &Loader::Search, m_backEnd, &BE::SlotQuery);
    connect(m_uiLoader, &Loader::SetSilent, m_backEnd, &BE::SlotVolumeSilence);
    connect(m_uiLoader, &Loader::TotalTimeChange, m_backEnd, &BE::SlotCurSongDurationTime);
    connect(m_uiLoader, &Loader::BufferStatus, m_backEnd, &BE::SlotBufferStatus);

    // From here on the direction turns: the back-end commands, and this object or the loader
    // carries it out.
    connect(m_backEnd, &BE::SignalPlay, this, &MusicPlayUiControl::SetPlayTheCurrentMusic);
    connect(m_backEnd, &BE::SignalRateMsecs, this, &MusicPlayUiControl::setSeek);
    connect(m_backEnd, &BE::SignalEmitRateMSecs, this, &MusicPlayUiControl::EmitCurrentPhononTime);
    connect(m_backEnd, &BE::SignalVolume, this, &MusicPlayUiControl::SetTheVolume);
    connect(m_backEnd, &BE::SignalVolumeSilent, this, &MusicPlayUiControl::SetSilent);
    connect(m_backEnd, &BE::SignalUpdatePixmap, m_uiLoader, &Loader::setPix);
    connect(m_backEnd, &BE::SignalUpdateInfo, m_uiLoader, &Loader::setMusicInfo);
    connect(m_backEnd, &BE::SignalInitMiniWidgetLyrics, m_uiLoader, &Loader::InitMiniInfo);
    connect(m_backEnd, &BE::SignalMiniWidgetLyricsStatus, m_uiLoader, &Loader::SignalMiniWidgetLyricsStatus);
    connect(m_backEnd, &BE::SignalMiniPlayListWidget, m_uiLoader, &Loader::setMiniList);
    connect(m_backEnd, &BE::SignalTitleName, m_uiLoader, &Loader::SetUserName);
    connect(m_backEnd, &BE::SignalLrcContent, m_uiLoader, &Loader::SlotLrcContent);
    // Takes the same path as the play button of a skin, whose PlayPause signal is also connected
    // to Loader::Play.
    connect(m_backEnd, &BE::SignalClickPlayBtn, m_uiLoader, &Loader::Play);
}

PlayEngineBaseClass *MusicPlayUiControl::engine() const
{
    return m_engine;
}

// ---- skins

QWidget *MusicPlayUiControl::LoadUi(const QString &className, QWidget *parent)
{
    QWidget *skin = m_uiLoader->LoadUi(className, parent);
    // Fills the new skin with the engine's present values and connects its buttons; a skin without
    // this step would show but command nothing.
    m_uiLoader->SetPhonon(m_engine, skin);
    return skin;
}

QWidget *MusicPlayUiControl::LoadMiniUi(const QString &className, QWidget *parent)
{
    QWidget *skin = m_uiLoader->LoadMiniUi(className, parent);
    m_uiLoader->SetPhonon(m_engine, skin);
    return skin;
}

void MusicPlayUiControl::InitUiInfo(int which)
{
    m_uiLoader->InitInUiInfo(which, m_backEnd->CurrentMusicInfo());
}

void MusicPlayUiControl::setMusicInfo(const MusicInfoNode &node)
{
    m_uiLoader->setMusicInfo(node);
    // Asked for last: a picture that comes back at once through SignalUpdatePixmap then lands on
    // the new song and is not overwritten by the call above.
    m_backEnd->QueryCurPic();
}

int MusicPlayUiControl::CurrentPhononTime()
{
    return m_engine->currentTime();
}

// ---- commands

void MusicPlayUiControl::SetPlayTheCurrentMusic(int command)
{
    switch (command) {
    case MusicPlayBE::PlayStop:
        // This also arms the loader's limit watch, so the reset to 0 percent in InitInfo does not
        // send a BufferStatus for a song that is being stopped.
        m_uiLoader->SetPlayFlag(false);
        m_uiLoader->InitInfo();
        m_engine->stop();
        break;
    case MusicPlayBE::PlayLoad:
        if (MusicPlayBE::IsSongListEmpty())
            break;
        // Clears the full-size skin first, because loadCurrentSong then writes the title and
        // length of the new song into it.
        m_uiLoader->InitUiInfo();
        // A song reported unplayable has been stopped by the play queue
        // meanwhile; playing now would fail once more and report it again.
        if (loadCurrentSong())
            m_uiLoader->SetPlayFlag(true);
        break;
    case MusicPlayBE::PlayPause:
        m_uiLoader->SetPlayFlag(false);
        m_engine->pause();
        break;
    case MusicPlayBE::PlayResume:
        // Resuming needs no engine call here, since SetPlayFlag(true) itself calls play() on the
        // source already loaded.
        if (!MusicPlayBE::IsSongListEmpty())
            m_uiLoader->SetPlayFlag(true);
        break;
    default:
        break;
    }
}

void MusicPlayUiControl::SetTheCurrentMusic()
{
    loadCurrentSong();
}

// The song is shown before it is checked, so the skins name even a song that turns out to be
// unplayable. On either failure the engine keeps its former source.
bool MusicPlayUiControl::loadCurrentSong()
{
    const MusicInfoNode node = m_backEnd->CurrentMusicInfo();
    setMusicInfo(node);
    if (node.src.isEmpty()) {
        m_backEnd->PlayErr(MusicPlayBE::kSongUnplayable);
        return false;
    }
    if (!node.online) {
        if (!QFileInfo::exists(node.src)) {
            m_backEnd->PlayErr(MusicPlayBE::kSongUnplayable);
            return false;
        }
        // A local file is there in full, so seeks may go to its end. For an online song the
        // available percentage follows the engine's bufferStatus.
        m_uiLoader->setLocalMusic();
    }
    m_engine->setSource(node.src);
    return true;
}

// Toggles by the engine's state. When playing or resuming, the back-end hears the new status
// before the engine is touched, with the position read beforehand; from the stopped state only the
// back-end is told. Every other state, such as paused or buffering, counts as a resume.
void MusicPlayUiControl::SetPlayPause()
{
    const int position = m_engine->currentTime();
    switch (m_engine->state()) {
    case PlayingState:
        m_backEnd->SlotPlayStatus(MusicPlayBE::Paused, position);
        SetPlayTheCurrentMusic(MusicPlayBE::PlayPause);
        break;
    case StoppedState:
        // The play queue starts a song when it has none playing.
        m_backEnd->SlotPlayStatus(MusicPlayBE::Playing, position);
        break;
    default:
        m_backEnd->SlotPlayStatus(MusicPlayBE::Resumed, position);
        SetPlayTheCurrentMusic(MusicPlayBE::PlayResume);
        break;
    }
}

// Loader::Play may already have switched the skins to playing. With an empty list that is taken
// back here, which also stops the position timer.
void MusicPlayUiControl::SlotPlayStatus(int status, int ms)
{
    if (MusicPlayBE::IsSongListEmpty())
        m_uiLoader->SetPlayFlag(false);
    else
        m_backEnd->SlotPlayStatus(status, ms);
}

void MusicPlayUiControl::preMusic()
{
    if (MusicPlayBE::IsSongListEmpty())
        m_uiLoader->SetPlayFlag(false);
    else
        m_backEnd->SlotPre();
}

void MusicPlayUiControl::NextMusic()
{
    if (MusicPlayBE::IsSongListEmpty())
        m_uiLoader->SetPlayFlag(false);
    else
        m_backEnd->SlotNext();
}

void MusicPlayUiControl::Lyrics()
{
    m_backEnd->SlotCloseOrOpenLyricsWindow();
}

// Buffering is reported as a pause and its end as a resume, without any command to the engine.
// Ordinary pauses and starts are not passed on, because SetPlayPause and the skins' PlayPause
// report those themselves.
void MusicPlayUiControl::StateSolt(EngineState newState, EngineState oldState)
{
    const int position = m_engine->currentTime();
    if (newState == ErrorState) {
        m_uiLoader->InitMiniInfo();
        m_backEnd->PlayErr(MusicPlayBE::kSongUnplayable);
    } else if (newState == BufferingState) {
        m_backEnd->SlotPlayStatus(MusicPlayBE::Paused, position);
    } else if (newState == PlayingState && oldState == BufferingState) {
        m_backEnd->SlotPlayStatus(MusicPlayBE::Resumed, position);
    }
}

// ---- volume

void MusicPlayUiControl::SetVolume(qreal v)
{
    m_backEnd->SlotVolume(v);
    // Written on each change under the key the constructor reads, so the next start begins at this
    // level.
    m_settings.setValue(kVolumeKey, double(v));
}

void MusicPlayUiControl::SetTheVolume(qreal v)
{
    m_uiLoader->SetVolume(v);
}

void MusicPlayUiControl::SetSilent(bool mute)
{
    // -1 asks for the last volume that was not 0.
    m_uiLoader->SetVolume(mute ? 0 : -1);
}

void MusicPlayUiControl::PlusMinusVolume(bool up)
{
    m_uiLoader->PlusMinusVolume(up ? kVolumeStep : -kVolumeStep);
}

// ---- positions

void MusicPlayUiControl::setSeek(int ms)
{
    // With a song of 200000 ms and 40 percent arrived the limit is 80000: a request for 150000
    // becomes 80000, and the back-end is told the corrected position.
    const qint64 limit = m_uiLoader->DownLoadTime();
    if (ms > limit) {
        ms = int(limit);
        m_backEnd->SlotRateMsecs(limit);
    }
    m_engine->setSeek(ms);
    // A seek also starts playback, even from a pause, and comes after setSeek so that play()
    // follows the move.
    m_uiLoader->SetPlayFlag(true);
    m_uiLoader->SetMiniModeTime(ms);
}

void MusicPlayUiControl::EmitCurrentPhononTime()
{
    // One reading serves both receivers, so the back-end and the compact skin show the same
    // position.
    const int position = m_engine->currentTime();
    m_backEnd->SlotRateMsecs(position);
    m_uiLoader->SetMiniModeTime(position);
}
