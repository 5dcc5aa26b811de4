#include "app/downloads/DownloadTaskStore.h"

#include "app/downloads/DownloadMusicXmlManager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::function<void(quint64)> DownloadTaskStore::beforeWrite;

// Held by the store and by its writer thread, so that a writer left to
// finish after the store is gone still has what it works on.
struct DownloadTaskStore::Shared
{
    QString path;
    Form form;

    std::mutex mutex; // everything below
    std::condition_variable changed;
    quint64 issued = 0;
    quint64 pendingSerial = 0; // 0: nothing waits
    QList<DownloadMusicTask> pending;
    bool busy = false;
    bool stop = false;
    bool ended = false;

    std::mutex writeMutex; // one write at a time, and written below
    quint64 written = 0;
    int writes = 0;

    // Writes unless the file already holds this snapshot or a newer one.
    bool write(quint64 serial, QList<DownloadMusicTask> tasks)
    {
        for (DownloadMusicTask &task : tasks)
            task = form(task);
        std::lock_guard<std::mutex> lock(writeMutex);
        if (serial <= written)
            return true;
        if (!DownloadMusicXmlManager::writeTasks(path, tasks))
            return false;
        written = serial;
        ++writes;
        return true;
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stop || pendingSerial != 0; });
            if (pendingSerial == 0)
                break; // stopped with nothing left
            const quint64 serial = pendingSerial;
            QList<DownloadMusicTask> tasks;
            tasks.swap(pending);
            pendingSerial = 0;
            busy = true;
            lock.unlock();
            if (beforeWrite)
                beforeWrite(serial);
            write(serial, tasks);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
        ended = true;
        changed.notify_all();
    }
};

DownloadTaskStore::DownloadTaskStore(const QString &path, Form form)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->path = path;
    m_shared->form = form;
    std::shared_ptr<Shared> shared = m_shared;
    std::thread([shared] { shared->run(); }).detach();
}

DownloadTaskStore::~DownloadTaskStore()
{
    // The thread is detached: when a slow disk keeps it past the wait, it
    // ends by itself after its write, and the exit does not hang on it.
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->changed.notify_all();
    m_shared->changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [this] { return m_shared->ended; });
}

quint64 DownloadTaskStore::store(const QList<DownloadMusicTask> &tasks)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    const quint64 serial = ++m_shared->issued;
    m_shared->pending = tasks;
    m_shared->pendingSerial = serial;
    m_shared->changed.notify_all();
    return serial;
}

bool DownloadTaskStore::storeNow(const QList<DownloadMusicTask> &tasks)
{
    quint64 serial;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        serial = ++m_shared->issued;
        // What waits is older than this; the writer need not take it.
        m_shared->pending.clear();
        m_shared->pendingSerial = 0;
    }
    return m_shared->write(serial, tasks);
}

bool DownloadTaskStore::flush(int ms)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] {
        return m_shared->pendingSerial == 0 && !m_shared->busy;
    });
}

quint64 DownloadTaskStore::writtenSerial() const
{
    std::lock_guard<std::mutex> lock(m_shared->writeMutex);
    return m_shared->written;
}

int DownloadTaskStore::writeCount() const
{
    std::lock_guard<std::mutex> lock(m_shared->writeMutex);
    return m_shared->writes;
}
