#pragma once

// The thread of one download. Its downloader is made with it, moved into
// it, started when the thread runs and deleted there when the thread's
// event loop ends; pause and continue reach it queued, in that thread.
// Every thread has a generation of its own, which goes beside each of its
// reports: a thread made again for the same task is told apart from the
// one before it.

#include "app/downloads/DownloadMusicTask.h"

#include <QThread>

class iHttpDownloadS;

class DownloadMusicThread : public QThread
{
    Q_OBJECT
public:
    explicit DownloadMusicThread(const DownloadMusicTask &task);
    ~DownloadMusicThread() override;

    // How long the destructor waits for a thread that still runs.
    static constexpr int kEndWaitMs = 3000;

    QString downloadMusicId() const { return m_id; }
    quint64 generation() const { return m_generation; }
    // Sets the state of the thread's own copy of the task and reports it.
    void setStatus(int state);

    void pauseDownload();
    void continueDownload();

signals:
    void signalDownloadFinished(DownloadMusicThread *thread);
    void signalLatestData(DownloadMusicTask task);
    // The same report with the generation of the thread that sent it.
    void signalReport(quint64 generation, DownloadMusicTask task);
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
    const quint64 m_generation;
};
