#include "app/downloads/DownloadMusicThread.h"

#include "app/downloads/iHttpDownloadS.h"

#include <QEvent>
#include <QTimer>

#include <atomic>

namespace {
std::atomic<quint64> g_generations{0};
}

DownloadMusicThread::DownloadMusicThread(const DownloadMusicTask &task)
    : m_downloader(new iHttpDownloadS), m_id(task.id), m_task(task), m_generation(++g_generations)
{
    // Connected before the thread starts, so a pause sent at once waits in
    // the thread's queue until the download has begun.
    m_downloader->moveToThread(this);
    connect(this, &DownloadMusicThread::signalPause, m_downloader, &iHttpDownloadS::pauseDownload);
    connect(this, &DownloadMusicThread::signalContinue, m_downloader, &iHttpDownloadS::continueDownload);
    connect(
        m_downloader, &iHttpDownloadS::signalLatestData, this,
        [this](const DownloadMusicTask &report) {
            emit signalLatestData(report);
            emit signalReport(m_generation, report);
        },
        Qt::DirectConnection);
    connect(m_downloader, &iHttpDownloadS::signalDownloadFinished, this,
            &DownloadMusicThread::slotDownloadFinished, Qt::QueuedConnection);
}

DownloadMusicThread::~DownloadMusicThread()
{
    if (!wait(0)) {
        quit();
        wait(kEndWaitMs);
    }
    // Never started: the downloader was never used and goes here.
    delete m_downloader;
}

bool DownloadMusicThread::event(QEvent *event)
{
    // wait(0) is true once the thread is wholly over, or was never started.
    if (event->type() == QEvent::DeferredDelete && !wait(0)) {
        quit();
        QTimer::singleShot(kDeleteRetryMs, this, &QObject::deleteLater);
        return true;
    }
    return QThread::event(event);
}

void DownloadMusicThread::run()
{
    m_downloader->getFileFromTask(m_task);
    exec();
    delete m_downloader;
    m_downloader = nullptr;
}

void DownloadMusicThread::setStatus(int state)
{
    m_task.state = state;
    emit signalLatestData(m_task);
    emit signalReport(m_generation, m_task);
}

void DownloadMusicThread::pauseDownload()
{
    emit signalPause();
}

void DownloadMusicThread::continueDownload()
{
    emit signalContinue();
}

void DownloadMusicThread::slotDownloadFinished()
{
    emit signalDownloadFinished(this);
}
