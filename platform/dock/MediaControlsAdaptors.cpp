/*
 * Translates between D-Bus calls and PlatformMediaControls. Property reads are answered from the
 * controls' current state, put into MPRIS words and microseconds; writes and method calls leave as
 * request signals, or go through a request method where a value needs checking or converting.
 * Nothing is stored here, so a written LoopStatus shows up in a read only after the controls' own
 * setter has been called.
 */
#include "platform/dock/MediaControlsAdaptors.h"

#include <QDBusConnection>
#include <QDBusError>

namespace {

// As the desktop entry harmovo.desktop names the player and its types.
const QStringList kMimeTypes{
    QStringLiteral("audio/aac"),     QStringLiteral("audio/AMR"),    QStringLiteral("audio/basic"),
    QStringLiteral("audio/x-wav"),   QStringLiteral("audio/x-aiff"), QStringLiteral("audio/x-caf"),
    QStringLiteral("audio/mpeg"),    QStringLiteral("audio/mp4"),    QStringLiteral("audio/x-m4b"),
};

} // namespace

MediaRootAdaptor::MediaRootAdaptor(PlatformMediaControls *controls)
    : QDBusAbstractAdaptor(controls)
    , m_controls(controls)
{
}

QString MediaRootAdaptor::identity() const
{
    return QStringLiteral("Harmovo");
}

QString MediaRootAdaptor::desktopEntry() const
{
    return QStringLiteral("harmovo");
}

QStringList MediaRootAdaptor::supportedUriSchemes() const
{
    return {QStringLiteral("file")};
}

QStringList MediaRootAdaptor::supportedMimeTypes() const
{
    return kMimeTypes;
}

void MediaRootAdaptor::Raise()
{
    emit m_controls->raiseRequested();
}

void MediaRootAdaptor::Quit()
{
    emit m_controls->quitRequested();
}

MediaPlayerAdaptor::MediaPlayerAdaptor(PlatformMediaControls *controls)
    : QDBusAbstractAdaptor(controls)
    , m_controls(controls)
{
    // Signal to signal: announceSeek() has already turned the position into microseconds, so
    // Seeked carries the same number to the bus.
    connect(controls, &PlatformMediaControls::seeked, this, &MediaPlayerAdaptor::Seeked);
}

QString MediaPlayerAdaptor::playbackText(PlatformMediaControls::Playback playback)
{
    switch (playback) {
    case PlatformMediaControls::Playback::Playing:
        return QStringLiteral("Playing");
    case PlatformMediaControls::Playback::Paused:
        return QStringLiteral("Paused");
    case PlatformMediaControls::Playback::Stopped:
        break;
    }
    // Stopped breaks out of the switch to this return, so a value outside the enum also reads as
    // "Stopped".
    return QStringLiteral("Stopped");
}

QString MediaPlayerAdaptor::loopText(PlatformMediaControls::Loop loop)
{
    switch (loop) {
    case PlatformMediaControls::Loop::Track:
        return QStringLiteral("Track");
    case PlatformMediaControls::Loop::Playlist:
        return QStringLiteral("Playlist");
    case PlatformMediaControls::Loop::None:
        break;
    }
    return QStringLiteral("None");
}

QString MediaPlayerAdaptor::playbackStatus() const
{
    return playbackText(m_controls->playback());
}

QString MediaPlayerAdaptor::loopStatus() const
{
    return loopText(m_controls->loop());
}

void MediaPlayerAdaptor::setLoopStatus(const QString &status)
{
    using Loop = PlatformMediaControls::Loop;
    // The text is matched against loopText(), so reading and writing share one spelling. "Track"
    // fails on None, matches the second value and asks for Loop::Track; an unknown text such as
    // "track" matches nothing and is dropped without a signal.
    for (Loop loop : {Loop::None, Loop::Track, Loop::Playlist}) {
        if (status == loopText(loop)) {
            emit m_controls->loopRequested(loop);
            return;
        }
    }
}

void MediaPlayerAdaptor::setRate(double rate)
{
    m_controls->requestRate(rate);
}

bool MediaPlayerAdaptor::shuffle() const
{
    return m_controls->shuffle();
}

void MediaPlayerAdaptor::setShuffle(bool shuffle)
{
    emit m_controls->shuffleRequested(shuffle);
}

QVariantMap MediaPlayerAdaptor::metadata() const
{
    return m_controls->metadata();
}

double MediaPlayerAdaptor::volume() const
{
    return m_controls->volume();
}

void MediaPlayerAdaptor::setVolume(double volume)
{
    m_controls->requestVolume(volume);
}

qlonglong MediaPlayerAdaptor::position() const
{
    // MPRIS counts in microseconds, the controls in milliseconds: 61500 ms is answered as
    // 61500000.
    return m_controls->positionMs() * 1000;
}

bool MediaPlayerAdaptor::hasSongs() const
{
    return m_controls->hasSongs();
}

bool MediaPlayerAdaptor::canSeek() const
{
    // The length must be known because requestSeekBy() and requestPosition() check their targets
    // against it; 0 stands for unknown.
    return !m_controls->track().key.isEmpty() && m_controls->track().lengthMs > 0;
}

// Without a song to play the commands do nothing, as the desktop expects.
void MediaPlayerAdaptor::Next()
{
    if (hasSongs())
        emit m_controls->nextRequested();
}

void MediaPlayerAdaptor::Previous()
{
    if (hasSongs())
        emit m_controls->previousRequested();
}

void MediaPlayerAdaptor::Pause()
{
    if (hasSongs())
        emit m_controls->pauseRequested();
}

void MediaPlayerAdaptor::PlayPause()
{
    if (hasSongs())
        emit m_controls->playPauseRequested();
}

void MediaPlayerAdaptor::Stop()
{
    emit m_controls->stopRequested();
}

void MediaPlayerAdaptor::Play()
{
    if (hasSongs())
        emit m_controls->playRequested();
}

void MediaPlayerAdaptor::Seek(qlonglong offset)
{
    // The offset is relative to the current position, in microseconds, and negative to go back.
    m_controls->requestSeekBy(offset);
}

void MediaPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // The id goes on as plain text, to be compared with trackPath().
    m_controls->requestPosition(trackId.path(), position);
}

void MediaPlayerAdaptor::OpenUri(const QString &uri, const QDBusMessage &call)
{
    if (m_controls->requestOpen(uri))
        return;
    // Marking the reply as delayed keeps Qt from sending its own empty success reply when the slot
    // returns; the caller gets the error alone. An accepted URI has returned above and gets the
    // normal reply.
    call.setDelayedReply(true);
    QDBusConnection::sessionBus().send(
        call.createErrorReply(QDBusError::NotSupported, QStringLiteral("Harmovo opens local files (file://) only")));
}
