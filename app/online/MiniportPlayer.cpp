/*
 * Plays one clip by keeping three things in step: the engine that makes the sound, an animation
 * that slides the knob over the clip's length, and a play button whose click leads to either
 * respPlay or respPause. The first play goes through openClip, and respOpened carries on to
 * startPlaying once the engine reports back. Until then m_opening holds engine calls off, and
 * m_playWhenOpen and m_volume keep what the user wants. The knob's place is also the playing
 * position: startPlaying reads its start time from it.
 */
#include "app/online/MiniportPlayer.h"

#include "app/core/BundlePaths.h"
#include "app/core/engine/CBassPlayer.h"

#include "ui_MiniportPlayer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>

const QRect MiniportPlayer::voicerect(108, 25, 56, 19);
const QRect MiniportPlayer::processrect(10, 10, 152, 5);

MiniportPlayer::MiniportPlayer(const QUrl &url, bool playAtOnce, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MiniportPlayer)
{
    m_ui->setupUi(this);
    m_ui->bg_label->clear();
    m_ui->silence_label->clear();
    setVoiceWidth(50);

    m_ui->stop_btn->setEnabled(false);
    for (QPushButton *button : {m_ui->play_btn, m_ui->stop_btn, m_ui->back_btn, m_ui->go_btn})
        button->setFocusPolicy(Qt::NoFocus);

    // The knob runs from its place in the form to x = 10 + 152 - 12 = 150. With the clip's length
    // as duration, its place along the track shows the time played.
    m_animation = new QPropertyAnimation(m_ui->block_label, "geometry", this);
    const QRect knob = m_ui->block_label->geometry();
    m_animation->setStartValue(knob);
    m_animation->setEndValue(
        QRect(processrect.x() + processrect.width() - kKnobWidth, knob.y(), kKnobWidth, kKnobWidth));

    connect(m_ui->play_btn, &QPushButton::clicked, this, &MiniportPlayer::respPlay);
    connect(m_ui->stop_btn, &QPushButton::clicked, this, &MiniportPlayer::respStop);
    connect(m_ui->back_btn, &QPushButton::clicked, this, &MiniportPlayer::respBackTime);
    connect(m_ui->go_btn, &QPushButton::clicked, this, &MiniportPlayer::respGoTime);

    m_url = url;
    m_engine = new CBassPlayer(this);
    m_engine->setVolume(m_volume);
    connect(m_engine, &CBassPlayer::finished, this, &MiniportPlayer::respFinish);
    connect(m_engine, &CBassPlayer::sourceOpened, this, &MiniportPlayer::respOpened);
    // The engine's signals are connected by now, so the open that this may start reports to
    // respOpened.
    if (playAtOnce)
        respPlay();

    setBGPic(BundlePaths::thirdPartyDir());
}

MiniportPlayer::~MiniportPlayer()
{
    if (m_opening) {
        // An open cannot be cut short: the engine goes once it is done,
        // and the page does not wait for it.
        CBassPlayer *engine = m_engine;
        // The engine must no longer call into this dying player, and without a parent it is not
        // deleted along with the player's children.
        disconnect(engine, nullptr, this, nullptr);
        engine->setParent(nullptr);
        connect(engine, &CBassPlayer::sourceOpened, engine, [engine] {
            engine->stop();
            engine->deleteLater();
        });
        return;
    }
    m_engine->stop();
    // Deleted here, the engine goes while m_ui still exists, which the slots on its signals use.
    delete m_engine;
}

QString MiniportPlayer::picture(const QString &file) const
{
    return m_folder + QStringLiteral("/Miniplayer/") + file;
}

QString MiniportPlayer::buttonStyle(const QString &folder, const QString &set)
{
    // One set names three pictures: "play" stands for play.png, play_h.png under the mouse and
    // play_d.png while pressed.
    return QStringLiteral("QPushButton {  border-image: url(%1.png); }"
                          "QPushButton:hover { border-image: url(%1_h.png); } "
                          "QPushButton:pressed {border-image: url(%1_d.png); }")
        .arg(folder + QStringLiteral("/Miniplayer/") + set);
}

void MiniportPlayer::setBGPic(const QString &folder)
{
    // A blank folder leaves the present pictures in place.
    if (folder.trimmed().isEmpty())
        return;
    m_folder = folder;
    const auto border = [this](const QString &file) {
        return QStringLiteral("border-image:url(") + picture(file) + QStringLiteral(");");
    };
    m_ui->block_label->setStyleSheet(border(QStringLiteral("point.png")));
    m_ui->bg_label->setStyleSheet(border(QStringLiteral("media_bg.png")));
    m_ui->voice_label->setStyleSheet(QStringLiteral("background-image:url(") + picture(QStringLiteral("vbar.png"))
                                     + QStringLiteral(");"));
    m_ui->process_label->setStyleSheet(border(QStringLiteral("media_bar.png")));
    m_ui->silence_label->setStyleSheet(border(QStringLiteral("nosilence.png")));
    m_ui->go_btn->setStyleSheet(buttonStyle(m_folder, QStringLiteral("n0.5")));
    m_ui->back_btn->setStyleSheet(buttonStyle(m_folder, QStringLiteral("p0.5")));
    m_ui->play_btn->setStyleSheet(buttonStyle(m_folder, QStringLiteral("play")));
    m_ui->stop_btn->setStyleSheet(buttonStyle(m_folder, QStringLiteral("pause")));
    update();
}

void MiniportPlayer::showMuteIcon(bool muted)
{
    m_ui->silence_label->setStyleSheet(QStringLiteral("border-image:url(")
                                       + picture(muted ? QStringLiteral("silence.png") : QStringLiteral("nosilence.png"))
                                       + QStringLiteral(");"));
}

void MiniportPlayer::setVoiceWidth(int width)
{
    QRect bar = m_ui->voice_label->geometry();
    bar.setWidth(width);
    m_ui->voice_label->setGeometry(bar);
}

int MiniportPlayer::knobPosition(int x)
{
    // Places the knob ten pixels left of the press, so that it lies under the cursor: a press at
    // 100 puts it at 90. Presses up to 32 snap to the start at 10, those from 160 on to the end at
    // 150.
    int c = x - processrect.x();
    if (c <= processrect.x() + kKnobWidth)
        c = processrect.x();
    if (c >= processrect.x() + processrect.width() - kKnobWidth)
        c = processrect.x() + processrect.width() - kKnobWidth;
    return c;
}

void MiniportPlayer::moveKnob(int x)
{
    m_ui->block_label->move(x, m_ui->block_label->y());
}

int MiniportPlayer::knobTime() const
{
    // The knob's way from the track's start, as a share of 140 pixels, times the length in
    // milliseconds: at x = 80 in a clip of 200000 ms this is 70 * 200000 / 140 = 100000.
    return int(double(m_ui->block_label->x() - processrect.x()) * double(m_engine->totalTime()) / kKnobTravel);
}

void MiniportPlayer::applyVolume(double volume)
{
    // Kept even when the engine can't be touched; respOpened applies it once the open is done.
    m_volume = volume;
    if (!m_opening)
        m_engine->setVolume(volume);
}

void MiniportPlayer::openClip()
{
    if (!m_initialised) {
        CBassPlayer::InitBass();
        m_initialised = true;
    }
    // Set before the call, so that respOpened clears it afterwards however soon the answer comes.
    m_opening = true;
    m_engine->openSource(m_url.toString());
}

void MiniportPlayer::respOpened(const QString &source, bool opened)
{
    m_opening = false;
    m_engine->setVolume(m_volume);
    // Example: play A, change to B, play again while A is still opening. A's report then differs
    // from m_url, so A is stopped and B is opened. After a stop without a new play, nothing is
    // opened.
    if (source != m_url.toString() || !m_playWhenOpen) {
        // An address replaced while it opened, or a clip stopped meanwhile:
        // it is not fetched any further.
        m_engine->stop();
        m_opened = false;
        if (m_playWhenOpen)
            openClip();
        return;
    }
    // A clip that did not open is tried again at the next play.
    m_opened = opened;
    m_playWhenOpen = false;
    // Also reached when the open failed; the length check there decides whether anything starts.
    startPlaying();
}

void MiniportPlayer::reconnectPlayButton(void (MiniportPlayer::*slot)())
{
    // Drops every connection of the button, so that a click runs one slot and not both play and
    // pause.
    disconnect(m_ui->play_btn, nullptr, nullptr, nullptr);
    connect(m_ui->play_btn, &QPushButton::clicked, this, slot);
    m_ui->play_btn->setStyleSheet(buttonStyle(BundlePaths::thirdPartyDir(), QStringLiteral("play")));
}

void MiniportPlayer::respPlay()
{
    if (engineReady()) {
        startPlaying();
        return;
    }
    // During an open, a further play only renews the wish; a second open is not started.
    m_playWhenOpen = true;
    if (!m_opening)
        openClip();
    m_ui->stop_btn->setEnabled(true);
}

void MiniportPlayer::startPlaying()
{
    const qint64 total = m_engine->totalTime();
    if (total <= 0) {
        qWarning("error! the song's length <= 0 in the miniportplayer");
    } else {
        m_animation->setDuration(int(total));
        // Read before the animation starts, because start() puts the knob back at the beginning.
        // setCurrentTime then returns it to this place, which needs the duration set first.
        const int start = knobTime();
        m_engine->seek(start);
        m_engine->play();
        m_animation->start();
        m_animation->setCurrentTime(start);
        reconnectPlayButton(&MiniportPlayer::respPause);
    }
    m_ui->stop_btn->setEnabled(true);
}

void MiniportPlayer::respPause()
{
    // A pause during an open withdraws the wish to play, so respOpened will not start the clip.
    m_playWhenOpen = false;
    if (engineReady())
        m_engine->pause();
    // The next play starts from the knob's whole pixel, not the exact time: in a clip of 200000
    // ms, one pixel is about 1429 ms.
    reconnectPlayButton(&MiniportPlayer::respPlay);
    m_ui->stop_btn->setEnabled(false);
    m_animation->pause();
}

void MiniportPlayer::respStop()
{
    reconnectPlayButton(&MiniportPlayer::respPlay);
    m_ui->stop_btn->setEnabled(false);
    SetSongValue(0);
    // The next play opens the clip again, from its beginning.
    m_playWhenOpen = false;
    if (!m_opening) {
        m_engine->stop();
        // With this cleared, engineReady() is false and respPlay goes through openClip again.
        m_opened = false;
    }
    m_animation->stop();
}

void MiniportPlayer::respFinish()
{
    respStop();
}

void MiniportPlayer::respBackTime()
{
    if (!engineReady())
        return;
    const int t = m_engine->currentTime();
    // At 2300 ms it goes to 1800, at 300 ms to 0. The animation gets the same time as the engine,
    // or the knob would drift from the sound.
    const int to = t < 500 ? 0 : t - 500;
    m_engine->seek(to);
    m_animation->setCurrentTime(to);
}

void MiniportPlayer::respGoTime()
{
    if (!engineReady())
        return;
    const int t = m_engine->currentTime();
    const qint64 total = m_engine->totalTime();
    // Near the end the step stops at the length: in a clip of 10000 ms, 9700 goes to 10000.
    const int to = t > total - 500 ? int(total) : t + 500;
    m_engine->seek(to);
    m_animation->setCurrentTime(to);
}

void MiniportPlayer::SetSongValue(double fraction)
{
    if (fraction < 0 || fraction > 1)
        return;
    // A fraction of 0.5 gives x = 10 + 70 = 80.
    moveKnob(processrect.x() + int(kKnobTravel * fraction));
}

void MiniportPlayer::setVoiceValue(double fraction)
{
    setVoiceWidth(int(kVoiceWidth * fraction));
}

void MiniportPlayer::controlSilence()
{
    // The bar's width alone tells whether the player is muted. The engine is not touched here;
    // mouseReleaseEvent derives the volume from the new width afterwards.
    if (m_ui->voice_label->width() > 0) {
        m_savedVoiceWidth = m_ui->voice_label->width();
        showMuteIcon(true);
        setVoiceWidth(0);
    } else {
        showMuteIcon(false);
        setVoiceWidth(int(m_savedVoiceWidth));
    }
}

void MiniportPlayer::changeUrl(const QUrl &url)
{
    m_playWhenOpen = false;
    // During an open only the address changes; respOpened notices the difference and stops the old
    // clip. An empty address stops playing but keeps the present one.
    if (!m_opening) {
        m_engine->stop();
        m_opened = false;
    }
    if (!url.isEmpty())
        m_url = url;
}

void MiniportPlayer::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (voicerect.contains(pos)) {
        setVoiceWidth(qMin(pos.x() - voicerect.x(), kVoiceWidth));
        m_voiceDrag = true;
    } else if (m_ui->silence_label->geometry().contains(pos)) {
        m_mutePress = true;
    } else if (processrect.contains(pos)) {
        moveKnob(knobPosition(pos.x()));
        // A running animation would pull the knob away from the mouse; the release resumes it.
        if (m_animation->state() == QAbstractAnimation::Running)
            m_animation->pause();
        m_knobDrag = true;
    }
}

void MiniportPlayer::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint pos = event->pos();
    if (voicerect.contains(pos)) {
        // At x = 136 the bar is 28 wide and the volume 28 / 56 = 0.5.
        const int width = qMin(pos.x() - voicerect.x(), kVoiceWidth);
        setVoiceWidth(width);
        const double volume = double(width) / kVoiceWidth;
        showMuteIcon(volume <= 0);
        applyVolume(volume > 0 ? volume : 0);
    } else if (processrect.contains(pos) && m_knobDrag) {
        moveKnob(knobPosition(pos.x()));
    }
}

void MiniportPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    // The press must have begun on the icon too; a drag that merely ends there does not mute.
    if (m_ui->silence_label->geometry().contains(pos) && m_mutePress) {
        controlSilence();
        applyVolume(double(m_ui->voice_label->width()) / kVoiceWidth);
        m_mutePress = false;
    } else if (voicerect.contains(pos) && m_voiceDrag) {
        const int width = qMin(pos.x() - voicerect.x(), kVoiceWidth);
        setVoiceWidth(width);
        m_savedVoiceWidth = width;
        applyVolume(width > 0 ? double(width) / kVoiceWidth : 0);
        m_voiceDrag = false;
    } else {
        const bool paused = m_animation->state() == QAbstractAnimation::Paused;
        if (m_knobDrag && processrect.contains(pos) && !paused)
            moveKnob(knobPosition(pos.x()));
        // If no clip is open, the knob just stays where it was put, and the next startPlaying
        // begins there. A release off the track seeks to the knob's last place.
        if (m_knobDrag && engineReady()) {
            const int t = knobTime();
            if (t >= 0 && t <= m_engine->totalTime()) {
                if (paused) {
                    m_animation->setCurrentTime(t);
                    m_animation->resume();
                }
                m_engine->seek(t);
            }
        }
        m_knobDrag = m_voiceDrag = m_mutePress = false;
    }
}

void MiniportPlayer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // retranslateUi puts the form's texts back on these picture labels.
        m_ui->bg_label->clear();
        m_ui->silence_label->clear();
    }
    QWidget::changeEvent(event);
}
