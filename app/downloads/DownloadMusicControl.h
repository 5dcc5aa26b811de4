#pragma once

// The download manager's one entry point: the task list (row r of the
// download panel is task r), the task file and the scheduler. Pages hand it
// new tasks, the panel acts on rows, finished tasks go to the play lists,
// and at exit every task's progress is stored.

#include "app/downloads/DownloadMusicTask.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <future>
#include <memory>

class DownloadMusicThreadManager;
class DownloadTaskStore;
class QTimer;

class DownloadMusicControl : public QObject
{
    Q_OBJECT
public:
    // Progress of one task reaches the panel at most this often.
    static int reportIntervalMs;
    // Progress reaches the task file at most this often; changes of state
    // are stored at once.
    static int storeIntervalMs;

    // A task as the task file keeps it: with no thread behind it after a
    // restart, a new, running, stopped or waiting task is paused.
    static DownloadMusicTask storedForm(DownloadMusicTask task);

    static DownloadMusicControl *GetDownLoadMusicControlPtr();
    // The exit sequence: stores every task (unfinished ones as paused),
    // ends the downloads and deletes the controller.
    static void ReleaseAllResource();

    // The user's favourite list names while a user is logged in, else none.
    static QStringList FavListNames();

    void AddNewTask(const QList<DownloadMusicTask> &tasks);
    // Loads the stored tasks (unless a new task already did) and announces
    // the whole list at once with SignalAddTasks.
    void UpdateData();
    void StopDownloadTaskList();

    const QList<DownloadMusicTask> &tasks() const { return m_tasks; }
    DownloadMusicThreadManager *scheduler() const { return m_scheduler; }
    bool isLoggedIn() const { return m_loggedIn; }
    // Waits at most ms until the task file holds the list as it is now.
    bool flushStore(int ms);

public slots:
    void SlotAddDownloadTasks(const QList<DownloadMusicTask> &tasks);
    void PauseTask(QList<int> rows);
    void ContinueTask(QList<int> rows);
    void RestartTask(QList<int> rows);
    void DelTask(QList<int> rows);
    void PlayTask(QList<int> rows);
    void AddToDefPlayList(QList<int> rows);
    void AddToFavPlayList(QList<int> rows, QString listName);
    void AddToNewPlayList(QList<int> rows);
    void SlotOpenTaskDir(int row);
    void SlotLoginStatus(bool loggedIn);

signals:
    void SignalAddTask(DownloadMusicTask task);
    // The list as loaded at start-up, in one piece.
    void SignalAddTasks(QList<DownloadMusicTask> tasks);
    void SignalTaskStatusData(int row, DownloadMusicTask task);
    void SignalAddDownloadTaskToDefList(QList<DownloadMusicTask> tasks);
    void SignalAddDownloadTaskToFavList(QList<DownloadMusicTask> tasks, QString listName);
    void SignalAddDownloadTaskToNewList(QList<DownloadMusicTask> tasks);
    void SignalPlayDownloadTaskToDefList(QList<DownloadMusicTask> tasks);

private slots:
    void slotSongDataUpdate(const DownloadMusicTask &report);
    void flushReports();
    void storeChanged();

private:
    DownloadMusicControl();
    ~DownloadMusicControl() override;

    int rowOf(const QString &id) const;
    QList<DownloadMusicTask> finishedTasksOf(const QList<int> &rows) const;
    QStringList unfinishedNames(const QString &dir) const;
    void scheduleStore(bool stateChanged);
    void loadStored();
    // Hands the list to the task store, when the stored tasks are known.
    void storeList();

    std::unique_ptr<DownloadTaskStore> m_taskStore;
    // The task file, read in a thread of its own from the moment the
    // controller is made (early at start-up) until the stored tasks are
    // asked for; read again then if the file has changed meanwhile.
    struct Preload;
    std::future<std::shared_ptr<Preload>> m_preload;
    DownloadMusicThreadManager *m_scheduler;
    QList<DownloadMusicTask> m_tasks;
    bool m_loggedIn = false;
    // Whether the stored tasks are in the list, and whether the task file
    // may be written (not when one was there that could not be read).
    bool m_loaded = false;
    bool m_writable = false;

    // Coalesced progress: when each task last went out, and which wait.
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_lastReport;
    QSet<QString> m_pending;
    QTimer *m_flush;

    // Tasks whose record is behind, the state each record holds, and when
    // the task file was last handed a snapshot.
    QSet<QString> m_unstored;
    QHash<QString, int> m_storedStates;
    qint64 m_lastStore = 0;
    QTimer *m_store;

    static DownloadMusicControl *m_ptr;
};
