#pragma once

// The update thread: runs the end syncs of all streams one after another, so
// that no user callback runs in an output or decoding thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include "platform/audio/ThreadName.h"

#include <thread>

namespace HarmovoAudio {

class SyncDispatcher
{
public:
    SyncDispatcher() : m_thread([this] { run(); }) {}
    ~SyncDispatcher()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();  // the last stream was freed from one of its own syncs
        else
            m_thread.join();
    }

    void post(std::function<void()> task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_wake.notify_all();
    }

private:
    void run()
    {
        nameThisThread("harmovo-syncs");
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_quit || !m_tasks.empty(); });
            if (m_quit)
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace HarmovoAudio
