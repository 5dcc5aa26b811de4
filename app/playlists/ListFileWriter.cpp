/*
 * Queues whole-file list writes and carries them out one by one on a worker thread, or writes in
 * the caller's thread while deferral is off. write() files a job under its path, run() takes the
 * oldest path, and settle() and discard() wait on the same condition variable for the outcome. The
 * queue, the running path and the flags share m_lock, which is released during the disk write so
 * that callers can go on queuing.
 */
#include "app/playlists/ListFileWriter.h"

#include "app/playlists/MusicXmlParse.h"

#include <pthread.h>

ListFileWriter &ListFileWriter::instance()
{
    static ListFileWriter writer;
    return writer;
}

ListFileWriter::ListFileWriter() = default;

ListFileWriter::~ListFileWriter()
{
    stopThread();
}

void ListFileWriter::setDeferred(bool on)
{
    if (!on) {
        stopThread();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_deferred)
        return;
    m_deferred = true;
    m_thread = std::thread([this] { run(); });
}

bool ListFileWriter::isDeferred() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_deferred;
}

void ListFileWriter::stopThread()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_deferred)
            return;
        m_stopping = true;
    }
    m_changed.notify_all();
    // Joined without holding the lock, because run() needs it to finish the pending jobs.
    m_thread.join();
    std::lock_guard<std::mutex> guard(m_lock);
    m_deferred = false;
    m_stopping = false;
}

bool ListFileWriter::write(Job job)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_deferred) {
            const QString path = job.path;
            // A path already waiting keeps its place: writes of A, B and A again leave the order
            // A, B, with A's newest songs.
            if (!m_pending.contains(path))
                m_order.append(path);
            m_pending.insert(path, std::move(job));
            m_changed.notify_all();
            return true;
        }
    }
    return MusicXmlParse().SaveListMode(job.songs, job.path, job.name, job.index, job.isDefault, job.time);
}

void ListFileWriter::discard(const QString &path)
{
    // The writer's own thread would wait here for the very job it is running, and never return.
    if (onWriterThread())
        return;
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_pending.remove(path) > 0)
        m_order.removeOne(path);
    m_changed.wait(guard, [&] { return !isRunning(path); });
}

void ListFileWriter::settle(const QString &path)
{
    if (onWriterThread())
        return;
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [&] { return !m_pending.contains(path) && !isRunning(path); });
}

void ListFileWriter::settleAll()
{
    if (onWriterThread())
        return;
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [&] { return m_pending.isEmpty() && !m_busy; });
}

QString ListFileWriter::takeBrokenFile(const QString &path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_broken.take(path);
}

bool ListFileWriter::onWriterThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void ListFileWriter::run()
{
    pthread_setname_np(pthread_self(), "list-writer");
    // Its own parser: it remembers the files it wrote, so they are not
    // checked again before the next write.
    MusicXmlParse parser;
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [&] { return !m_order.isEmpty() || m_stopping; });
        // Stopping ends the loop only once the order is empty, so jobs still waiting are written
        // first.
        if (m_order.isEmpty())
            break;
        // Leaving the queue and becoming the running path happen under one lock, so settle()
        // cannot see the job as neither pending nor running.
        m_running = m_order.takeFirst();
        m_busy = true;
        const Job job = m_pending.take(m_running);
        guard.unlock();
        parser.SaveListMode(job.songs, job.path, job.name, job.index, job.isDefault, job.time);
        const QString broken = parser.TakeBrokenFilePath();
        guard.lock();
        if (!broken.isEmpty())
            m_broken.insert(job.path, broken);
        m_running.clear();
        m_busy = false;
        m_changed.notify_all();
    }
}
