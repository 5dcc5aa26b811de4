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

void DownloadMusicThreadManager::startOrContinue(DownloadMusicThread *thread)
{
    if (thread->isRunning())
        thread->continueDownload();
    else
        thread->start();
}

void DownloadMusicThreadManager::addDownload(DownloadMusicTask &task)
{
    if (task.url.isEmpty() && task.title.isEmpty())
        return;
    task.id = generateID(QUrl(task.url), task.dir, task.filename);
    if (find(task.id))
        return;
    DownloadMusicThread *thread = new DownloadMusicThread(task);
    connect(thread, &DownloadMusicThread::signalDownloadFinished, this,
            &DownloadMusicThreadManager::slotDownloadFinished);
    connect(thread, &DownloadMusicThread::signalLatestData, this, &DownloadMusicThreadManager::slotThreadReport);
    m_all.append(thread);
    if (m_running.size() < kRunningLimit) {
        m_running.append(thread);
        task.state = DownloadMusicTask::Downloading;
        thread->start();
    } else {
        m_waiting.append(thread);
        task.state = DownloadMusicTask::Waiting;
    }
    emit signalLatestData(task);
}

// A report that a thread sent before it saw a pause must not show the task
// running again: progress passes only while the thread holds a running
// place; the end of a download always passes.
void DownloadMusicThreadManager::slotThreadReport(const DownloadMusicTask &task)
{
    const bool end = task.state == DownloadMusicTask::Finished || task.state == DownloadMusicTask::Error;
    if (!end && !m_running.contains(find(task.id)))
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
    if (m_running.removeAll(thread) > 0)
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

// Takes a thread out of every list and ends it; its downloader keeps the
// partial file's whole blocks as it goes.
void DownloadMusicThreadManager::release(DownloadMusicThread *thread)
{
    m_running.removeAll(thread);
    m_paused.removeAll(thread);
    m_waiting.removeAll(thread);
    m_all.removeAll(thread);
    disconnect(thread, nullptr, this, nullptr);
    thread->quit();
    thread->wait();
    delete thread;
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
    const QList<DownloadMusicThread *> threads = m_all;
    m_all.clear();
    m_running.clear();
    m_paused.clear();
    m_waiting.clear();
    for (DownloadMusicThread *thread : threads) {
        disconnect(thread, nullptr, this, nullptr);
        thread->quit();
    }
    const QDeadlineTimer deadline(waitMs);
    for (DownloadMusicThread *thread : threads) {
        if (thread->wait(deadline))
            delete thread;
        else
            qWarning("A download thread did not end in time");
    }
}
