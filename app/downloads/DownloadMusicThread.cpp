#include "app/downloads/DownloadMusicThread.h"

#include "app/downloads/iHttpDownloadS.h"

DownloadMusicThread::DownloadMusicThread(const DownloadMusicTask &task)
    : m_downloader(new iHttpDownloadS), m_id(task.id), m_task(task)
{
    // Connected before the thread starts, so a pause sent at once waits in
    // the thread's queue until the download has begun.
    m_downloader->moveToThread(this);
    connect(this, &DownloadMusicThread::signalPause, m_downloader, &iHttpDownloadS::pauseDownload);
    connect(this, &DownloadMusicThread::signalContinue, m_downloader, &iHttpDownloadS::continueDownload);
    connect(m_downloader, &iHttpDownloadS::signalLatestData, this, &DownloadMusicThread::signalLatestData,
            Qt::DirectConnection);
    connect(m_downloader, &iHttpDownloadS::signalDownloadFinished, this,
            &DownloadMusicThread::slotDownloadFinished, Qt::QueuedConnection);
}

DownloadMusicThread::~DownloadMusicThread()
{
    if (isRunning()) {
        quit();
        wait();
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
