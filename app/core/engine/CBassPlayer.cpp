/*
 * Forwards playback commands to a BassPlayerThread and relays its signals to the users of the
 * engine. The commands run in the caller's thread; only openSource moves its work to the engine's
 * thread, by way of m_threadContext. Reports about a stream carry its number and are compared with
 * the present stream before they go out. BASS needs the output that InitBass opens before it can
 * create a stream.
 */
#include "app/core/engine/CBassPlayer.h"

#include "app/core/engine/BassPlayerThread.h"
#include "platform/audio/CodecModule.h"
#include "platform/audio/HarmovoAudio.h"

CBassPlayer::CBassPlayer(QObject *parent)
    : PlayEngineBaseClass(parent)
    , m_thread(new BassPlayerThread)
    , m_threadContext(new QObject)
{
    // State and volume change only in the calling thread: relayed directly.
    connect(m_thread, &BassPlayerThread::stateChanged, this, &PlayEngineBaseClass::stateChanged, Qt::DirectConnection);
    connect(m_thread, &BassPlayerThread::volumeChanged, this, &PlayEngineBaseClass::volumeChanged, Qt::DirectConnection);
    // The stream's reports come from the layer's threads as well: they are
    // queued to this object's thread and go out only while their stream is
    // still the source, so a song never receives the end, length or buffer
    // level of the one it replaced.
    connect(m_thread, &BassPlayerThread::streamEnded, this, [this](quint64 stream) {
        if (isCurrent(stream))
            emit finished();
    });
    connect(m_thread, &BassPlayerThread::totalTimeChanged, this, [this](quint64 stream, qint64 ms) {
        if (isCurrent(stream))
            emit totalTimeChanged(ms);
    });
    connect(m_thread, &BassPlayerThread::bufferStatus, this, [this](quint64 stream, int percent) {
        if (isCurrent(stream))
            emit bufferStatus(percent);
    });
    // The context object has no parent, as moveToThread refuses an object with one. Calls queued
    // to it run in the event loop of m_thread.
    m_threadContext->moveToThread(m_thread);
    m_thread->start();
}

CBassPlayer::~CBassPlayer()
{
    // quit ends the event loop and wait lets a running call finish; m_threadContext may be deleted
    // from here only once its thread has stopped.
    m_thread->quit();
    m_thread->wait();
    delete m_threadContext;
    m_thread->deleteLater();
}

bool CBassPlayer::isCurrent(quint64 stream) const
{
    // A report of stream 4 that is delivered after stream 5 was set fails here and is dropped.
    return stream == m_thread->currentStream();
}

bool CBassPlayer::InitBass()
{
    // The high word holds the major and minor version: 0x02040F00 gives 0x0204, so any 2.4
    // revision passes.
    if ((BASS_GetVersion() >> 16) != 0x0204)
        return false;
    return BASS_Init(-1, 44100, 0, nullptr, nullptr) != FALSE;
}

bool CBassPlayer::FreeBass()
{
    // Handle 0 unloads all plugins.
    BASS_PluginFree(0);
    return BASS_Free() != FALSE;
}

void CBassPlayer::PrepareDecoding()
{
    HarmovoAudio::loadCodecModuleAhead();
}

void CBassPlayer::play()
{
    emit m_thread->signalPlay();
}

void CBassPlayer::pause()
{
    m_thread->pause();
}

void CBassPlayer::stop()
{
    m_thread->stop();
}

void CBassPlayer::setVolume(qreal volume)
{
    m_thread->setVolume(volume);
}

int CBassPlayer::errorType()
{
    return m_thread->errorType();
}

EngineState CBassPlayer::state()
{
    return m_thread->state();
}

int CBassPlayer::currentTime()
{
    return m_thread->currentTime();
}

qreal CBassPlayer::volume()
{
    return m_thread->volume();
}

qint64 CBassPlayer::totalTime()
{
    return m_thread->totalTime();
}

void CBassPlayer::setSource(QString source)
{
    // Connected directly, so this returns only after the source has been opened or has failed to
    // open.
    emit m_thread->signalSetSource(source);
}

void CBassPlayer::openSource(const QString &source)
{
    // source is captured by value because the lambda runs after this call has returned. hasStream
    // is asked in the same queued call, right after the load, and the answer is posted back to
    // this object's thread.
    QMetaObject::invokeMethod(m_threadContext, [this, source] {
        m_thread->slotSetSource(source);
        const bool opened = m_thread->hasStream();
        QMetaObject::invokeMethod(this, [this, source, opened] { emit sourceOpened(source, opened); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void CBassPlayer::setSeek(int ms)
{
    m_thread->setSeek(ms);
}

void CBassPlayer::seek(int ms)
{
    m_thread->seek(ms);
}
