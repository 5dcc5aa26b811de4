#pragma once

// The thread of one download. Its downloader is made with it, moved into
// it, started when the thread runs and deleted there when the thread's
// event loop ends; pause and continue reach it queued, in that thread.

#include "app/downloads/DownloadMusicTask.h"

#include <QThread>

class iHttpDownloadS;

class DownloadMusicThread : public QThread
{
    Q_OBJECT
public:
    explicit DownloadMusicThread(const DownloadMusicTask &task);
    ~DownloadMusicThread() override;

    QString downloadMusicId() const { return m_id; }
    // Sets the state of the thread's own copy of the task and reports it.
    void setStatus(int state);

    void pauseDownload();
    void continueDownload();

signals:
    void signalDownloadFinished(DownloadMusicThread *thread);
    void signalLatestData(DownloadMusicTask task);
    void signalPause();
    void signalContinue();

protected:
    void run() override;

private slots:
    void slotDownloadFinished();

private:
    iHttpDownloadS *m_downloader;
    QString m_id;
    DownloadMusicTask m_task;
};
