#include "app/core/engine/CBassPlayer.h"

#include "app/core/engine/BassPlayerThread.h"
#include "platform/audio/HarmovoAudio.h"

CBassPlayer::CBassPlayer(QObject *parent)
    : PlayEngineBaseClass(parent)
    , m_thread(new BassPlayerThread)
{
    // Direct relays: a signal raised in a layer thread reaches this object's
    // signal in that thread; receivers elsewhere get it queued.
    connect(m_thread, &BassPlayerThread::stateChanged, this, &PlayEngineBaseClass::stateChanged, Qt::DirectConnection);
    connect(m_thread, &BassPlayerThread::finished, this, &PlayEngineBaseClass::finished, Qt::DirectConnection);
    connect(m_thread, &BassPlayerThread::volumeChanged, this, &PlayEngineBaseClass::volumeChanged, Qt::DirectConnection);
    connect(m_thread, &BassPlayerThread::totalTimeChanged, this, &PlayEngineBaseClass::totalTimeChanged,
            Qt::DirectConnection);
    connect(m_thread, &BassPlayerThread::bufferStatus, this, &PlayEngineBaseClass::bufferStatus, Qt::DirectConnection);
    m_thread->start();
}

CBassPlayer::~CBassPlayer()
{
    m_thread->quit();
    m_thread->wait();
    m_thread->deleteLater();
}

bool CBassPlayer::InitBass()
{
    if ((BASS_GetVersion() >> 16) != 0x0204)
        return false;
    return BASS_Init(-1, 44100, 0, nullptr, nullptr) != FALSE;
}

bool CBassPlayer::FreeBass()
{
    BASS_PluginFree(0);
    return BASS_Free() != FALSE;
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
    emit m_thread->signalSetSource(source);
}

void CBassPlayer::setSeek(int ms)
{
    m_thread->setSeek(ms);
}

void CBassPlayer::seek(int ms)
{
    m_thread->seek(ms);
}
