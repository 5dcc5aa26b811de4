#include "app/downloads/DownloadMusicControl.h"

#include "app/downloads/DownloadMusicThreadManager.h"
#include "app/downloads/DownloadTaskStore.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/downloads/DownloadTaskTool.h"
#include "app/playlists/CListControler.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

DownloadMusicControl *DownloadMusicControl::m_ptr = nullptr;
int DownloadMusicControl::reportIntervalMs = 100;
int DownloadMusicControl::storeIntervalMs = 2000;

namespace {
// How long the exit waits for all download threads together.
const int kExitWaitMs = 3000;

// What tells one state of the task file from another.
QPair<qint64, qint64> stampOf(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? qMakePair(info.size(), info.lastModified().toMSecsSinceEpoch()) : qMakePair(-1LL, -1LL);
}
} // namespace

struct DownloadMusicControl::Preload
{
    QPair<qint64, qint64> stamp;
    DownloadMusicXmlManager::Read read = DownloadMusicXmlManager::Read::Missing;
    QList<DownloadMusicTask> tasks;
};

DownloadMusicControl::DownloadMusicControl()
    : m_taskStore(new DownloadTaskStore(DownloadMusicXmlManager::taskFilePath(), &DownloadMusicControl::storedForm)),
      m_scheduler(new DownloadMusicThreadManager(this)),
      m_flush(new QTimer(this)), m_store(new QTimer(this))
{
    qRegisterMetaType<DownloadMusicTask>("DownloadMusicTask");
    qRegisterMetaType<QList<DownloadMusicTask>>("QList<DownloadMusicTask>");
    qRegisterMetaType<QList<int>>("QList<int>");
    // Reports are taken in the GUI thread, after the row they concern exists.
    connect(m_scheduler, &DownloadMusicThreadManager::signalLatestData, this,
            &DownloadMusicControl::slotSongDataUpdate, Qt::QueuedConnection);
    m_flush->setSingleShot(true);
    connect(m_flush, &QTimer::timeout, this, &DownloadMusicControl::flushReports);
    m_store->setSingleShot(true);
    connect(m_store, &QTimer::timeout, this, &DownloadMusicControl::storeChanged);
    m_clock.start();
    const QString path = DownloadMusicXmlManager::taskFilePath();
    m_preload = std::async(std::launch::async, [path] {
        auto preload = std::make_shared<Preload>();
        preload->stamp = stampOf(path);
        preload->read = DownloadMusicXmlManager::readFile(path, &preload->tasks);
        return preload;
    });
}

DownloadMusicControl::~DownloadMusicControl() = default;

DownloadMusicControl *DownloadMusicControl::GetDownLoadMusicControlPtr()
{
    if (!m_ptr)
        m_ptr = new DownloadMusicControl;
    return m_ptr;
}

void DownloadMusicControl::ReleaseAllResource()
{
    if (!m_ptr)
        return;
    m_ptr->StopDownloadTaskList();
    delete m_ptr;
    m_ptr = nullptr;
}

QStringList DownloadMusicControl::FavListNames()
{
    // Asked of no controller (none yet, or after the exit) it makes none.
    if (!m_ptr || !m_ptr->m_loggedIn)
        return QStringList();
    return CListControler::GetCtrlInstance()->GetCollectionListName();
}

void DownloadMusicControl::SlotLoginStatus(bool loggedIn)
{
    m_loggedIn = loggedIn;
}

void DownloadMusicControl::SlotAddDownloadTasks(const QList<DownloadMusicTask> &tasks)
{
    AddNewTask(tasks);
}

// The file names that unfinished tasks in dir will take.
QStringList DownloadMusicControl::unfinishedNames(const QString &dir) const
{
    QStringList names;
    for (const DownloadMusicTask &task : m_tasks) {
        if (task.dir == dir && task.state != DownloadMusicTask::Finished)
            names.append(task.filename);
    }
    return names;
}

void DownloadMusicControl::AddNewTask(const QList<DownloadMusicTask> &tasks)
{
    // The stored tasks come first, or the next snapshot would lose them.
    loadStored();
    const int first = m_tasks.size();
    for (DownloadMusicTask task : tasks) {
        if (!task.filename.isEmpty())
            task.filename = DownloadTaskTool::savedFileName(task.filename);
        // One target path serves at most one unfinished task.
        DownloadTaskTool::CheckAndMidifySavingName(task, unfinishedNames(task.dir));
        m_tasks.append(task);
    }
    // One snapshot for the whole request, before any starts.
    storeList();
    for (int row = first; row < first + tasks.size() && row < m_tasks.size(); ++row) {
        DownloadMusicTask &stored = m_tasks[row];
        m_scheduler->addDownload(stored);
        emit SignalAddTask(stored);
    }
}

void DownloadMusicControl::UpdateData()
{
    loadStored();
    // One signal for the whole list: the panel fills its rows in one go.
    emit SignalAddTasks(m_tasks);
}

void DownloadMusicControl::loadStored()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString path = DownloadMusicXmlManager::taskFilePath();
    std::shared_ptr<Preload> preload = m_preload.get();
    if (preload->stamp != stampOf(path)) {
        preload->tasks.clear();
        preload->read = DownloadMusicXmlManager::readFile(path, &preload->tasks);
    }
    m_writable = DownloadMusicXmlManager::settle(path, preload->read);
    m_tasks = preload->tasks + m_tasks;
}

void DownloadMusicControl::storeList()
{
    if (m_writable)
        m_taskStore->store(m_tasks);
    m_unstored.clear();
    m_lastStore = m_clock.elapsed();
}

bool DownloadMusicControl::flushStore(int ms)
{
    return m_taskStore->flush(ms);
}

int DownloadMusicControl::rowOf(const QString &id) const
{
    if (id.isEmpty())
        return -1;
    for (int row = 0; row < m_tasks.size(); ++row) {
        if (m_tasks.at(row).id == id)
            return row;
    }
    return -1;
}

// Progress of a task goes out at most once per reportIntervalMs; a change
// of state goes out at once.
void DownloadMusicControl::slotSongDataUpdate(const DownloadMusicTask &report)
{
    const int row = rowOf(report.id);
    if (row < 0)
        return; // deleted meanwhile
    const bool stateChanged = m_tasks.at(row).state != report.state;
    m_tasks[row] = report;
    // The scheduler changes a task's state in place before its report
    // arrives: a change is told from the state that was stored.
    m_unstored.insert(report.id);
    scheduleStore(m_storedStates.value(report.id, -1) != report.state);
    const qint64 now = m_clock.elapsed();
    const auto last = m_lastReport.constFind(report.id);
    if (!stateChanged && last != m_lastReport.constEnd() && now - last.value() < reportIntervalMs) {
        m_pending.insert(report.id);
        if (!m_flush->isActive())
            m_flush->start(int(reportIntervalMs - (now - last.value())));
        return;
    }
    m_pending.remove(report.id);
    m_lastReport[report.id] = now;
    emit SignalTaskStatusData(row, report);
}

// A change of state is stored on the next turn of the event loop (a page's
// many tasks starting together make one write); progress waits until
// storeIntervalMs have passed since the last write.
void DownloadMusicControl::scheduleStore(bool stateChanged)
{
    const qint64 due = stateChanged ? 0 : qMax<qint64>(0, m_lastStore + storeIntervalMs - m_clock.elapsed());
    if (!m_store->isActive() || m_store->remainingTime() > due)
        m_store->start(int(due));
}

// The writer takes a snapshot of the list (shared, not copied, until the
// list next changes) and writes it in its own thread.
void DownloadMusicControl::storeChanged()
{
    bool changed = false;
    for (const QString &id : qAsConst(m_unstored)) {
        const int row = rowOf(id);
        if (row < 0)
            continue;
        m_storedStates.insert(id, m_tasks.at(row).state);
        changed = true;
    }
    if (changed)
        storeList();
    m_unstored.clear();
}

DownloadMusicTask DownloadMusicControl::storedForm(DownloadMusicTask task)
{
    switch (task.state) {
    case DownloadMusicTask::New:
    case DownloadMusicTask::Downloading:
    case DownloadMusicTask::Stopped:
    case DownloadMusicTask::Waiting:
        task.state = DownloadMusicTask::Paused;
        break;
    default:
        break;
    }
    return task;
}

void DownloadMusicControl::flushReports()
{
    const QSet<QString> pending = m_pending;
    m_pending.clear();
    const qint64 now = m_clock.elapsed();
    for (const QString &id : pending) {
        const int row = rowOf(id);
        if (row < 0)
            continue;
        m_lastReport[id] = now;
        emit SignalTaskStatusData(row, m_tasks.at(row));
    }
}

void DownloadMusicControl::PauseTask(QList<int> rows)
{
    for (int row : rows) {
        if (row >= 0 && row < m_tasks.size())
            m_scheduler->pauseDownload(m_tasks[row]);
    }
}

void DownloadMusicControl::ContinueTask(QList<int> rows)
{
    for (int row : rows) {
        if (row >= 0 && row < m_tasks.size())
            m_scheduler->continueDownload(m_tasks[row]);
    }
}

void DownloadMusicControl::RestartTask(QList<int> rows)
{
    for (int row : rows) {
        if (row < 0 || row >= m_tasks.size())
            continue;
        DownloadMusicTask &task = m_tasks[row];
        // A held thread is ended first, so the download really starts anew.
        m_scheduler->deleteDownload(task);
        task.state = DownloadMusicTask::New;
        task.downloaded = 0;
        task.speed.clear();
        task.completetime.clear();
        m_scheduler->addDownload(task);
    }
}

void DownloadMusicControl::DelTask(QList<int> rows)
{
    bool removed = false;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (row < 0 || row >= m_tasks.size())
            continue;
        DownloadMusicTask task = m_tasks.takeAt(row);
        m_scheduler->deleteDownload(task);
        m_pending.remove(task.id);
        m_lastReport.remove(task.id);
        m_unstored.remove(task.id);
        m_storedStates.remove(task.id);
        removed = true;
    }
    if (removed)
        storeList();
}

// Only finished tasks become songs: the file of any other does not exist
// yet under its name.
QList<DownloadMusicTask> DownloadMusicControl::finishedTasksOf(const QList<int> &rows) const
{
    QList<DownloadMusicTask> chosen;
    for (int row : rows) {
        if (row >= 0 && row < m_tasks.size() && m_tasks.at(row).state == DownloadMusicTask::Finished)
            chosen.append(m_tasks.at(row));
    }
    return chosen;
}

void DownloadMusicControl::PlayTask(QList<int> rows)
{
    const QList<DownloadMusicTask> tasks = finishedTasksOf(rows);
    if (!tasks.isEmpty())
        emit SignalPlayDownloadTaskToDefList(tasks);
}

void DownloadMusicControl::AddToDefPlayList(QList<int> rows)
{
    const QList<DownloadMusicTask> tasks = finishedTasksOf(rows);
    if (!tasks.isEmpty())
        emit SignalAddDownloadTaskToDefList(tasks);
}

void DownloadMusicControl::AddToFavPlayList(QList<int> rows, QString listName)
{
    const QList<DownloadMusicTask> tasks = finishedTasksOf(rows);
    if (m_loggedIn && !tasks.isEmpty())
        emit SignalAddDownloadTaskToFavList(tasks, listName);
}

void DownloadMusicControl::AddToNewPlayList(QList<int> rows)
{
    const QList<DownloadMusicTask> tasks = finishedTasksOf(rows);
    if (m_loggedIn && !tasks.isEmpty())
        emit SignalAddDownloadTaskToNewList(tasks);
}

void DownloadMusicControl::SlotOpenTaskDir(int row)
{
    if (row < 0 || row >= m_tasks.size())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_tasks.at(row).dir + QLatin1Char('/')));
}

void DownloadMusicControl::StopDownloadTaskList()
{
    disconnect(this, nullptr, nullptr, nullptr);
    m_scheduler->stopAll(kExitWaitMs);
    m_store->stop();
    m_unstored.clear();
    // Written here, in whole: a snapshot still waiting for the writer is
    // older and is then never written.
    if (m_loaded && m_writable)
        m_taskStore->storeNow(m_tasks);
}
