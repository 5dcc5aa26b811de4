#include "app/downloads/DownloadMusicThread.h"

#include "app/downloads/iHttpDownloadS.h"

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

// The scheduler deletes a thread only once it has finished; a thread that
// still runs here is waited for, at first for a bounded time.
DownloadMusicThread::~DownloadMusicThread()
{
    if (isRunning()) {
        quit();
        if (!wait(kEndWaitMs)) {
            qWarning("A download thread is slow to end; waiting for it");
            wait();
        }
    }
    // Never started: the downloader was never used and goes here.
    delete m_downloader;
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
