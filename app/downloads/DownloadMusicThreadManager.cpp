#include "app/downloads/DownloadMusicThreadManager.h"

#include "app/downloads/DownloadMusicThread.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QUrl>

DownloadMusicThreadManager::DownloadMusicThreadManager(QObject *parent) : QObject(parent) {}

DownloadMusicThreadManager::~DownloadMusicThreadManager()
{
    stopAll(3000);
}

QString DownloadMusicThreadManager::generateID(const QUrl &url, const QString &dir, const QString &fileName)
{
    // The folder takes part: one song saved into two folders is two tasks.
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(url.toString().toUtf8());
    hash.addData(QByteArray(1, '\0'));
    hash.addData(dir.toUtf8());
    hash.addData(QByteArray(1, '\0'));
    hash.addData(fileName.toUtf8());
    return QString::fromLatin1(hash.result().toBase64());
}

DownloadMusicThread *DownloadMusicThreadManager::find(const QString &id) const
{
    for (DownloadMusicThread *thread : m_all) {
        if (thread->downloadMusicId() == id)
            return thread;
    }
    return nullptr;
}

bool DownloadMusicThreadManager::isEnding(const QString &id) const
{
    for (DownloadMusicThread *thread : m_ending) {
        if (thread->downloadMusicId() == id)
            return true;
    }
    return false;
}

// A task made again while its previous thread still ends (a restart) starts
// once that one has finished: both would write the same partial file.
void DownloadMusicThreadManager::startOrContinue(DownloadMusicThread *thread)
{
    if (thread->isRunning())
        thread->continueDownload();
    else if (!isEnding(thread->downloadMusicId()))
        thread->start();
}

void DownloadMusicThreadManager::addDownload(DownloadMusicTask &task)
{
    if (task.url.isEmpty() && task.title.isEmpty())
        return;
    task.id = generateID(QUrl(task.url), task.dir, task.filename);
    if (find(task.id))
        return;
    // No number before the first sample: the panel shows "0kb/s".
    task.speed = QStringLiteral("0");
    DownloadMusicThread *thread = new DownloadMusicThread(task);
    connect(thread, &DownloadMusicThread::signalDownloadFinished, this,
            &DownloadMusicThreadManager::slotDownloadFinished);
    connect(thread, &DownloadMusicThread::signalReport, this, &DownloadMusicThreadManager::slotThreadReport);
    m_all.append(thread);
    if (m_running.size() < kRunningLimit) {
        m_running.append(thread);
        task.state = DownloadMusicTask::Downloading;
        startOrContinue(thread);
    } else {
        m_waiting.append(thread);
        task.state = DownloadMusicTask::Waiting;
    }
    emit signalLatestData(task);
}

// Reports of a thread that is no longer held (ended, or replaced by a new
// thread for the same task) are dropped. A report that a thread sent before
// it saw a pause must not show the task running again: progress passes only
// while the thread holds a running place; the end of a download always
// passes.
void DownloadMusicThreadManager::slotThreadReport(quint64 generation, const DownloadMusicTask &task)
{
    DownloadMusicThread *thread = find(task.id);
    if (!thread || thread->generation() != generation)
        return;
    const bool end = task.state == DownloadMusicTask::Finished || task.state == DownloadMusicTask::Error;
    if (!end && !m_running.contains(thread))
        return;
    emit signalLatestData(task);
}

void DownloadMusicThreadManager::slotAutoUpdateStateProcess()
{
    if (m_running.size() >= kRunningLimit || m_waiting.isEmpty())
        return;
    DownloadMusicThread *thread = m_waiting.takeFirst();
    m_running.append(thread);
    thread->setStatus(DownloadMusicTask::Downloading);
    startOrContinue(thread);
}

void DownloadMusicThreadManager::pauseDownload(DownloadMusicTask &task)
{
    DownloadMusicThread *thread = find(task.id);
    if (!thread)
        return;
    // A thread not started yet (held back behind its previous one) has
    // nothing to pause; a pause queued for it would stop its first run.
    if (m_running.removeAll(thread) > 0 && thread->isRunning())
        thread->pauseDownload();
    m_waiting.removeAll(thread);
    if (!m_paused.contains(thread))
        m_paused.append(thread);
    task.state = DownloadMusicTask::Paused;
    task.speed = QStringLiteral("0");
    emit signalLatestData(task);
    slotAutoUpdateStateProcess();
}

void DownloadMusicThreadManager::continueDownload(DownloadMusicTask &task)
{
    DownloadMusicThread *thread = find(task.id);
    if (!thread) {
        addDownload(task);
        return;
    }
    if (m_running.contains(thread)) {
        // Already running: it keeps its place.
        task.state = DownloadMusicTask::Downloading;
    } else if (m_running.size() < kRunningLimit) {
        m_paused.removeAll(thread);
        m_waiting.removeAll(thread);
        m_running.append(thread);
        task.state = DownloadMusicTask::Downloading;
        startOrContinue(thread);
    } else {
        if (m_paused.removeAll(thread) > 0)
            m_waiting.append(thread);
        task.state = DownloadMusicTask::Waiting;
    }
    emit signalLatestData(task);
}

// Takes a thread out of every list and tells it to end; its downloader
// keeps the partial file's whole blocks as it goes. The GUI thread does not
// wait for it (a write to a slow disk would freeze the window): the thread
// is deleted when its finished() arrives.
void DownloadMusicThreadManager::release(DownloadMusicThread *thread)
{
    m_running.removeAll(thread);
    m_paused.removeAll(thread);
    m_waiting.removeAll(thread);
    m_all.removeAll(thread);
    disconnect(thread, nullptr, this, nullptr);
    m_ending.append(thread);
    // Another owner's deleteLater() may delete it once it has ended, before
    // its queued finished() arrives here: the pointer goes with the thread.
    const QString id = thread->downloadMusicId();
    connect(thread, &QObject::destroyed, this, [this, thread, id] {
        if (m_ending.removeAll(thread) > 0)
            startHeldBack(id);
    });
    connect(thread, &QThread::finished, this, [this, thread] { threadEnded(thread); });
    thread->quit();
    if (!thread->isRunning())
        threadEnded(thread); // never started, or already over
}

void DownloadMusicThreadManager::threadEnded(DownloadMusicThread *thread)
{
    if (m_ending.removeAll(thread) == 0)
        return;
    const QString id = thread->downloadMusicId();
    thread->deleteLater();
    startHeldBack(id);
}

// The task's new thread, held back until its previous one was over.
void DownloadMusicThreadManager::startHeldBack(const QString &id)
{
    DownloadMusicThread *next = find(id);
    if (next && m_running.contains(next) && !next->isRunning() && !isEnding(id))
        next->start();
}

void DownloadMusicThreadManager::deleteDownload(DownloadMusicTask &task)
{
    DownloadMusicThread *thread = find(task.id);
    if (!thread)
        return;
    release(thread);
    task.state = DownloadMusicTask::Stopped;
    slotAutoUpdateStateProcess();
}

void DownloadMusicThreadManager::slotDownloadFinished(DownloadMusicThread *thread)
{
    if (!m_all.contains(thread))
        return;
    release(thread);
    slotAutoUpdateStateProcess();
}

void DownloadMusicThreadManager::stopAll(int waitMs)
{
    const QList<DownloadMusicThread *> threads = m_all + m_ending;
    m_all.clear();
    m_ending.clear();
    m_running.clear();
    m_paused.clear();
    m_waiting.clear();
    for (DownloadMusicThread *thread : threads) {
        disconnect(thread, nullptr, this, nullptr);
        thread->quit();
    }
    // All together wait at most waitMs. A thread that has not ended by then
    // (a write stuck on a slow disk) is left to run until the process ends:
    // nothing deletes it, as a QThread destroyed running ends the process.
    const QDeadlineTimer deadline(waitMs);
    for (DownloadMusicThread *thread : threads) {
        if (thread->wait(deadline))
            delete thread;
        else
            qWarning("A download thread did not end in time; it is left to the end of the program");
    }
}
