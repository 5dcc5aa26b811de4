/*
 * Runs the given work on a thread made for it and hands the songs back through a queued finish()
 * in the thread this object lives in. m_thread marks a running conversion, and runWaiting() wraps
 * the same path in a local event loop.
 */
#include "app/core/media/SongConversion.h"

#include <QEventLoop>
#include <QThread>

SongConversion::SongConversion(QObject *parent)
    : QObject(parent)
{
}

SongConversion::~SongConversion()
{
    // ~QObject discards a finish() still queued, so the thread has to be deleted here.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool SongConversion::start(Work work)
{
    if (m_thread)
        return false;
    QThread *thread = QThread::create([this, work] {
        const QList<MB::MusicInfor> songs = work();
        QThread *self = QThread::currentThread();
        QMetaObject::invokeMethod(this, [this, self, songs] { finish(self, songs); }, Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("song-conversion"));
    m_thread = thread;
    thread->start();
    return true;
}

void SongConversion::finish(QThread *thread, const QList<MB::MusicInfor> &songs)
{
    // The thread posted this call from inside its own work and may still be ending.
    thread->wait();
    delete thread;
    // Cleared before the signal, so that a slot can start the next conversion.
    m_thread = nullptr;
    emit converted(songs);
}

QList<MB::MusicInfor> SongConversion::runWaiting(Work work)
{
    QList<MB::MusicInfor> songs;
    SongConversion conversion;
    QEventLoop loop;
    connect(&conversion, &SongConversion::converted, &loop, [&](const QList<MB::MusicInfor> &result) {
        songs = result;
        loop.quit();
    });
    conversion.start(std::move(work));
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return songs;
}
