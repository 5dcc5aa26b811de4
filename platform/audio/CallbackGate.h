#pragma once

// Guards the calls a stream makes into its user's callbacks: once closed, no
// call begins, and close() waits for calls already running in other threads.

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace HarmovoAudio {

class CallbackGate
{
public:
    // True when the call may go ahead; pair with leave().
    bool enter()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed)
            return false;
        ++m_running;
        inside().push_back(this);
        return true;
    }

    void leave()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        inside().pop_back();
        m_idle.notify_all();
    }

    // Calls made by the closing thread itself (a callback that frees its own
    // stream) are not waited for.
    void close()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closed = true;
        const long own = std::count(inside().begin(), inside().end(), this);
        m_idle.wait(lock, [&] { return m_running <= own; });
    }

    template <typename F>
    void call(F &&f)
    {
        if (!enter())
            return;
        f();
        leave();
    }

private:
    // The gates whose calls the current thread is inside, innermost last.
    static std::vector<const CallbackGate *> &inside()
    {
        thread_local std::vector<const CallbackGate *> gates;
        return gates;
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    bool m_closed = false;
    long m_running = 0;
};

} // namespace HarmovoAudio
