/*
 * Holds the full-size and the compact skin, passes their signals on and keeps them in step with
 * the engine. A skin is first created by LoadUi or LoadMiniUi and then bound by SetPhonon; until
 * an engine is known, the methods that need one do nothing. While playing, a timer polls the
 * engine for length and position, because the skins' time display and the detection of a stalled
 * song both depend on it. The current song, the arrived percentage and the last audible volume are
 * kept here, so a replacement skin can be filled from them.
 */
#include "app/shell/MusicPlayUiLoader.h"

#include "app/core/ProductTexts.h"
#include "app/core/engine/PlayEngineBaseClass.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Being a local static, the prompt exists from its first use, whichever source file asks first.
// While it is empty, createSkin shows a message box instead.
MusicPlayUiLoader::ErrorPrompt &errorPrompt()
{
    static MusicPlayUiLoader::ErrorPrompt prompt;
    return prompt;
}

// The artist picture as the full-size skin shows it: exactly 55 x 55,
// whatever its proportions; a null picture stays null.
QPixmap skinPicture(const QPixmap &picture)
{
    if (picture.isNull())
        return picture;
    return picture.scaled(MusicPlayUiLoader::kPictureSide, MusicPlayUiLoader::kPictureSide,
                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// "Song" by "Band" gives "Song - Band"; with one part empty the other stands alone without the
// dash.
QString titleLine(const MusicInfoNode &song)
{
    if (song.Artist.isEmpty())
        return song.Title;
    if (song.Title.isEmpty())
        return song.Artist;
    return song.Title + QStringLiteral(" - ") + song.Artist;
}

} // namespace

QString MusicPlayUiLoader::productName()
{
    return QStringLiteral("苇音音乐");
}

void MusicPlayUiLoader::setErrorPrompt(ErrorPrompt prompt)
{
    errorPrompt() = std::move(prompt);
}

MusicPlayUiLoader::MusicPlayUiLoader(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_userName(productName())
{
    // The skin host is the form loader's first user at start-up.
    QuzoUiLoader::instance();
    // Only SetPlayFlag(true) starts this timer, so no polling happens before the first play.
    connect(m_timer, &QTimer::timeout, this, &MusicPlayUiLoader::GetMusicTime);
}

MusicPlayUiLoader::~MusicPlayUiLoader()
{
    // The full-size skin is not deleted here. Deleting null does nothing, so a run without a
    // compact skin needs no test.
    delete m_miniUi.data();
}

// ---- loading and attaching

QuzoPlayerUibaseClass *MusicPlayUiLoader::createSkin(const QString &className, QWidget *parent,
                                                      const QString &errorText)
{
    // Returns a usable skin or does not return at all, which is why the callers use the result
    // without a null check.
    QuzoPlayerUibaseClass *skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(className, parent);
    if (skin)
        return skin;

    const QString title = QStringLiteral("error");
    if (errorPrompt())
        errorPrompt()(parent, title, errorText);
    else
        QMessageBox::critical(parent, title, errorText, QMessageBox::Ok);
    // Without a face the program cannot go on; the failure shows in the status.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

QWidget *MusicPlayUiLoader::LoadUi(const QString &className, QWidget *parent)
{
    if (m_playerUi) {
        // Deletion waits for the event loop, because the request to change the skin may come from
        // a signal of this very widget.
        m_playerUi->deleteLater();
        m_playerUi = nullptr;
    }
    m_playerUi = createSkin(className, parent, QStringLiteral("playerUi load error"));
    m_playerUi->setVisible(true);
    m_playerUi->SetUserName(m_userName);
    m_playerUi->SetVolume(m_lastVolume);
    return m_playerUi;
}

QWidget *MusicPlayUiLoader::LoadMiniUi(const QString &className, QWidget *parent)
{
    if (m_miniUi) {
        // Closed at once, since deleteLater alone would leave the old skin on screen until the
        // event loop runs.
        m_miniUi->close();
        m_miniUi->deleteLater();
        m_miniUi = nullptr;
    }
    m_miniUi = createSkin(className, parent, QStringLiteral("miniUi load error"));
    m_miniUi->setVisible(true);
    m_miniUi->setTotalTime(m_currentSong.duration);
    // Replays the stored song into the new skin; the full-size skin, if there is one, is simply
    // given the same values again.
    setMusicInfo(m_currentSong);
    m_miniUi->SetVolume(m_lastVolume);
    // A compact skin that replaces another after a skin change gets the
    // compact play list too, not only the first one.
    if (m_miniList)
        m_miniUi->SetExternalWidget(m_miniList);
    return m_miniUi;
}

// The values are written before the signals are connected, so a new skin that signals while being
// filled does not command the player. A widget that is no skin still leaves the engine remembered.
void MusicPlayUiLoader::SetPhonon(PlayEngineBaseClass *engine, QWidget *widget)
{
    m_engine = engine;
    auto *skin = qobject_cast<QuzoPlayerUibaseClass *>(widget);
    if (!engine || !skin)
        return;

    skin->setTotalTime(engine->totalTime());
    skin->SetDownLoadValue(m_downloadPercent);
    skin->SetPlayPause(engine->state() == PlayingState);
    // A muted engine must not wipe out the level to return to. The skin therefore gets the last
    // audible level first and the real one, possibly 0, after it.
    if (engine->volume() != 0)
        m_lastVolume = float(engine->volume());
    skin->SetVolume(m_lastVolume);
    skin->SetVolume(engine->volume());
    skin->SetCurrentTime(engine->currentTime());

    connectSkin(skin);
    // The engine raises these on the audio layer's threads too: the
    // automatic connection queues them to this object's (the GUI) thread.
    connect(engine, SIGNAL(totalTimeChanged(qint64)), this, SLOT(setTotalTime(qint64)), Qt::UniqueConnection);
    connect(engine, SIGNAL(bufferStatus(int)), this, SLOT(SetDownLoadValue(int)), Qt::UniqueConnection);
}

void MusicPlayUiLoader::connectSkin(QuzoPlayerUibaseClass *skin)
{
    using Skin = QuzoPlayerUibaseClass;
    // Attaching the same skin twice would otherwise make each click count twice.
    const auto unique = Qt::UniqueConnection;
    connect(skin, &Skin::PlayPause, this, &MusicPlayUiLoader::Play, unique);
    connect(skin, &Skin::tick, this, &MusicPlayUiLoader::setCurrentTime, unique);
    connect(skin, &Skin::VolumeChange, this, &MusicPlayUiLoader::setMidiaVolume, unique);
    connect(skin, &Skin::PreMusic, this, &MusicPlayUiLoader::preMusic, unique);
    connect(skin, &Skin::NextMusic, this, &MusicPlayUiLoader::NextMusic, unique);
    connect(skin, &Skin::Lyrics, this, &MusicPlayUiLoader::Lyrics, unique);
    connect(skin, &Skin::Skin, this, &MusicPlayUiLoader::Skin, unique);
    connect(skin, &Skin::Musiclib, this, &MusicPlayUiLoader::MusiclibButtom, unique);
    connect(skin, &Skin::Menu, this, &MusicPlayUiLoader::Menu, unique);
    connect(skin, &Skin::Minimize, this, &MusicPlayUiLoader::Minimize, unique);
    connect(skin, &Skin::Mini, this, &MusicPlayUiLoader::Mini, unique);
    connect(skin, &Skin::Close, this, &MusicPlayUiLoader::Close, unique);
    connect(skin, &Skin::Search, this, &MusicPlayUiLoader::Search, unique);
    connect(skin, &Skin::openViewList, this, &MusicPlayUiLoader::openViewList, unique);
}

// ---- play state and the position timer

void MusicPlayUiLoader::SetPlayFlag(bool play)
{
    if (play)
        m_timer->start(kPositionTickMs);
    else
        m_timer->stop();
    if (m_playerUi)
        m_playerUi->SetPlayPause(play);
    m_playFlag = play;
    if (m_miniUi)
        m_miniUi->SetPlayPause(play);
    // Every start or stop arms the watch again, so the next tick tests the position against the
    // arrived part afresh.
    m_limitWatch = true;
    // Last: an engine that refuses to play reports it at once, and the
    // stop that answers it must find the timer and the skins already set.
    if (play && m_engine)
        m_engine->play();
}

// One tick of the position timer: it adopts a changed length, checks the arrived part, moves the
// full-size skin and counts ticks without progress. The compact skin's time is not set here but by
// SetMiniModeTime.
void MusicPlayUiLoader::GetMusicTime()
{
    if (!m_engine)
        return;
    const qint64 length = m_engine->totalTime();
    if (length != m_currentSong.duration) {
        m_currentSong.duration = int(length);
        if (m_playerUi)
            m_playerUi->setTotalTime(length);
        if (m_miniUi)
            m_miniUi->setTotalTime(length);
        emit TotalTimeChange(length);
    }

    const int position = m_engine->currentTime();
    if (m_limitWatch && position >= DownLoadTime()) {
        // The first tick that finds the position at the end of what has
        // arrived only disarms the watch.
        m_limitWatch = false;
        return;
    }
    if (m_playerUi)
        m_playerUi->SetCurrentTime(position);

    if (position == m_lastTime) {
        ++m_stallCount;
        // The count starts after the first tick at a position, so Finish needs kStallTicks + 1
        // further ticks without movement. A pause stops the timer and is not counted.
        if (m_stallCount > kStallTicks)
            emit Finish();
    } else {
        m_stallCount = 0;
        m_lastTime = position;
    }
}

// For 240000 ms at 50 percent this gives 120000. The product is formed in 64 bits, so a long song
// cannot overflow it.
qint64 MusicPlayUiLoader::DownLoadTime() const
{
    return qint64(m_currentSong.duration) * m_downloadPercent / 100;
}

// The position is read before anything changes, so the receiver learns where the click happened. A
// stopped or loading engine is not started here: only PlayPause goes out, and the back-end decides
// what to play.
void MusicPlayUiLoader::Play(bool play)
{
    if (!m_engine)
        return;
    const int position = m_engine->currentTime();
    const EngineState state = m_engine->state();
    if (state != StoppedState && state != LoadingState)
        SetPlayFlag(play);
    if (play) {
        emit PlayPause(1, position);
    } else {
        emit PlayPause(2, position);
        m_engine->pause();
        // Needed when the engine is stopped or loading, because SetPlayFlag was skipped and the
        // timer may still run.
        m_timer->stop();
    }
}

void MusicPlayUiLoader::setCurrentTime(qint64 ms)
{
    if (!m_engine)
        return;
    // Uses the engine's own length, which may be newer than the stored one. A target past the
    // limit is dropped, not clamped: at 200000 ms and 40 percent a drag to 90000 does nothing.
    const qint64 limit = engineLength() * m_downloadPercent / 100;
    if (ms == m_lastTime || ms > limit)
        return;
    m_limitWatch = true;
    // The next tick compares the position with the target, and a second
    // request for the same target is ignored.
    m_lastTime = ms;
    if (m_playerUi)
        m_playerUi->SetCurrentTime(ms);
    // Playback is left paused at the target; SetPlayFlag(true), which MusicPlayUiControl::setSeek
    // calls, starts it again.
    m_engine->pause();
    m_engine->seek(int(ms));
    emit Tick(ms);
}

// ---- song, length and available part

void MusicPlayUiLoader::setMusicInfo(const MusicInfoNode &node)
{
    const QPixmap picture = skinPicture(node.picture);
    if (m_playerUi)
        m_playerUi->SetPix(picture);
    // Stored even when the source is empty, so LoadMiniUi shows the same state on a later skin.
    m_currentSong = node;

    if (node.src.isEmpty()) {
        if (m_playerUi) {
            m_playerUi->SetSongName(ProductTexts::slogan());
            m_playerUi->setTotalTime(0);
        }
        if (m_miniUi)
            m_miniUi->SetSongName(ProductTexts::slogan());
        return;
    }
    // Without notify the stored duration stays the song's own. If it says 180000 and the engine
    // says 181250, the next tick sees the difference and announces the engine's value.
    setTotalTime(node.duration, false);
    const QString title = titleLine(node);
    if (m_playerUi)
        m_playerUi->SetSongName(title);
    if (m_miniUi)
        m_miniUi->SetSongName(title);
}

void MusicPlayUiLoader::setPix(const QPixmap &picture)
{
    // The unscaled picture is kept, so setMusicInfo can scale it anew when the song is replayed.
    m_currentSong.picture = picture;
    if (m_playerUi)
        m_playerUi->SetPix(skinPicture(picture));
}

// The length passed in is ignored and the engine is asked instead, so a queued announcement that
// arrives late still shows the present length.
void MusicPlayUiLoader::setTotalTime(qint64, bool notify)
{
    const qint64 length = engineLength();
    if (m_playerUi)
        m_playerUi->setTotalTime(length);
    if (notify) {
        // The engine announced the length: the next tick need not announce
        // it again.
        m_currentSong.duration = int(length);
        emit TotalTimeChange(length);
    }
    if (m_miniUi)
        m_miniUi->setTotalTime(length);
}

void MusicPlayUiLoader::SetDownLoadValue(int percent)
{
    if (m_playerUi)
        m_playerUi->SetDownLoadValue(percent);
    m_downloadPercent = percent;
    // A disarmed watch means playback had caught up with the download. The first new percentage
    // arms it and reports once; later ones stay quiet until a tick disarms it again.
    if (!m_limitWatch) {
        m_limitWatch = true;
        emit BufferStatus(1, enginePosition());
    }
}

// Unlike SetDownLoadValue(100) this sends no BufferStatus, as a local file has nothing to wait
// for.
void MusicPlayUiLoader::setLocalMusic()
{
    m_downloadPercent = 100;
    if (m_playerUi)
        m_playerUi->SetDownLoadValue(100);
}

void MusicPlayUiLoader::InitInfo()
{
    if (m_playerUi)
        m_playerUi->SetSongName(productName());
    if (m_miniUi) {
        m_miniUi->init();
        m_miniUi->SetSongName(productName());
    }
    m_currentSong = MusicInfoNode();
    if (m_playerUi)
        m_playerUi->setTotalTime(0);
    SetDownLoadValue(0);
}

void MusicPlayUiLoader::InitUiInfo()
{
    if (m_playerUi)
        m_playerUi->init();
}

void MusicPlayUiLoader::InitMiniInfo()
{
    if (m_miniUi)
        m_miniUi->init();
}

void MusicPlayUiLoader::InitInUiInfo(int which, const MusicInfoNode &)
{
    // The codes match SkinKind in MusicPlayUiControl; any other code selects no skin and changes
    // nothing.
    QuzoPlayerUibaseClass *skin = which == 100 ? m_playerUi.data() : which == 101 ? m_miniUi.data() : nullptr;
    if (!skin || !m_engine)
        return;
    skin->SetVolume(m_engine->volume());
    skin->SetPlayPause(m_playFlag);
    skin->SetCurrentTime(m_engine->currentTime());
}

// ---- volume

void MusicPlayUiLoader::SetVolume(qreal v)
{
    // Also ends the round trip when the back-end answers a volume change with the same level.
    if (!m_engine || m_engine->volume() == v)
        return;
    qreal level = 0;
    if (v > 0) {
        m_lastVolume = float(v);
        level = m_lastVolume;
    } else if (v < 0) {
        // Mute and back: at 0.5, SetVolume(0) leaves m_lastVolume alone, and SetVolume(-1) then
        // returns to 0.5.
        level = m_lastVolume;
    }
    m_engine->setVolume(level);
    setSkinsVolume(level);
}

void MusicPlayUiLoader::setMidiaVolume(qreal v)
{
    if (!m_engine)
        return;
    if (v == 0) {
        emit SetSilent(true);
    } else {
        m_lastVolume = float(v);
        // Must be tested before setVolume below, after which the engine no longer shows that it
        // was mute.
        if (m_engine->volume() == 0)
            emit SetSilent(false);
    }
    m_engine->setVolume(v);
}

void MusicPlayUiLoader::PlusMinusVolume(float step)
{
    if (!m_engine)
        return;
    // At 0.95 a step of 0.1 ends at 1.0, and at 0.05 a step of -0.1 ends at 0.
    const float level = qBound(0.0f, float(m_engine->volume()) + step, 1.0f);
    m_engine->setVolume(level);
    setSkinsVolume(level);
}

void MusicPlayUiLoader::setSkinsVolume(qreal level)
{
    if (m_playerUi)
        m_playerUi->SetVolume(level);
    if (m_miniUi)
        m_miniUi->SetVolume(level);
}

// ---- other relays

void MusicPlayUiLoader::SetUserName(const QString &name)
{
    // Kept for LoadUi, which gives the name to a full-size skin created later.
    m_userName = name;
    if (m_playerUi)
        m_playerUi->SetUserName(name);
}

void MusicPlayUiLoader::SignalMiniWidgetLyricsStatus(bool shown)
{
    if (m_miniUi)
        m_miniUi->ShowLyrics(shown);
    if (m_playerUi)
        m_playerUi->ShowLyrics(shown);
}

void MusicPlayUiLoader::SlotLrcContent(const QList<LRCSentenceNode> &sentences, const QString &, int)
{
    if (m_miniUi)
        m_miniUi->SetLyrcs(sentences);
}

void MusicPlayUiLoader::setMiniList(QWidget *widget)
{
    // The list may arrive before any compact skin exists; LoadMiniUi then hands it over.
    m_miniList = widget;
    if (m_miniUi)
        m_miniUi->SetExternalWidget(widget);
}

void MusicPlayUiLoader::SetMiniModeTime(int ms)
{
    if (m_miniUi)
        m_miniUi->SetCurrentTime(ms);
}

qint64 MusicPlayUiLoader::engineLength() const
{
    return m_engine ? m_engine->totalTime() : 0;
}

int MusicPlayUiLoader::enginePosition() const
{
    // SetDownLoadValue can run before an engine is attached, and then reports position 0.
    return m_engine ? m_engine->currentTime() : 0;
}
