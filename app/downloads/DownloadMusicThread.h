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
    // Meant for a thread that has ended or never started: a QThread
    // destroyed while it runs takes the process down. The scheduler deletes
    // only threads it has seen end, others use deleteLater(), which waits
    // for the end without blocking. One still running here is told to end
    // and waited for kEndWaitMs at most.
    ~DownloadMusicThread() override;

    // How long the GUI thread ever waits for one thread to end.
    static constexpr int kEndWaitMs = 3000;
    // How often a deferred delete looks again at a thread still running.
    static constexpr int kDeleteRetryMs = 50;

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
    // A deferred delete of a thread that still runs is put off until it
    // has ended.
    bool event(QEvent *event) override;

private slots:
    void slotDownloadFinished();

private:
    iHttpDownloadS *m_downloader;
    QString m_id;
    DownloadMusicTask m_task;
    const quint64 m_generation;
};
