#pragma once

// The scheduler: gives each task its id and its thread, lets at most
// kRunningLimit downloads run at once, queues the others and promotes the
// first waiting one whenever a running place frees. Lives in the GUI thread.

#include "app/downloads/DownloadMusicTask.h"

#include <QList>
#include <QObject>

class DownloadMusicThread;
class QUrl;

class DownloadMusicThreadManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRunningLimit = 3;

    explicit DownloadMusicThreadManager(QObject *parent = nullptr);
    ~DownloadMusicThreadManager() override;

    // Base64 of the MD5 of the URL text, the folder and the file name.
    static QString generateID(const QUrl &url, const QString &dir, const QString &fileName);

    void addDownload(DownloadMusicTask &task);
    void pauseDownload(DownloadMusicTask &task);
    void continueDownload(DownloadMusicTask &task);
    // Stops the task's download in any state and frees its thread.
    void deleteDownload(DownloadMusicTask &task);

    // Ends every thread, waiting at most waitMs for all of them together;
    // those that have ended are deleted, any other is left running and is
    // never deleted (the exit: the process ends with it).
    void stopAll(int waitMs);

    // For checks: the threads held and those of each list.
    int heldCount() const { return m_all.size(); }
    QList<DownloadMusicThread *> running() const { return m_running; }
    QList<DownloadMusicThread *> paused() const { return m_paused; }
    QList<DownloadMusicThread *> waiting() const { return m_waiting; }
    QList<DownloadMusicThread *> all() const { return m_all; }
    bool isHeld(const QString &id) const { return find(id) != nullptr; }

signals:
    void signalLatestData(DownloadMusicTask task);

public slots:
    void slotDownloadFinished(DownloadMusicThread *thread);
    void slotAutoUpdateStateProcess();

    // For checks: threads let go of that have not yet finished.
    int endingCount() const { return m_ending.size(); }

private slots:
    void slotThreadReport(quint64 generation, const DownloadMusicTask &task);

private:
    DownloadMusicThread *find(const QString &id) const;
    bool isEnding(const QString &id) const;
    void release(DownloadMusicThread *thread);
    void threadEnded(DownloadMusicThread *thread);
    void startHeldBack(const QString &id);
    void startOrContinue(DownloadMusicThread *thread);

    QList<DownloadMusicThread *> m_all;
    QList<DownloadMusicThread *> m_running;
    QList<DownloadMusicThread *> m_paused;
    QList<DownloadMusicThread *> m_waiting;
    // Told to end, deleted when they have finished.
    QList<DownloadMusicThread *> m_ending;
};
