// The null output: every channel has a thread that takes samples at the
// stream's rate and drops them, so that positions, stalls and ends behave as
// with a sound device.

#include "platform/audio/Output.h"
#include "platform/audio/ThreadName.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace HarmovoAudio {

namespace {

using Clock = std::chrono::steady_clock;
const auto kTick = std::chrono::milliseconds(20);  // like a device period

class NullChannel : public OutputChannel
{
public:
    NullChannel(RenderSource *source, int rate, int channels)
        : m_source(source), m_rate(rate), m_channels(channels)
    {
        m_thread = std::thread([this] {
            nameThisThread("harmovo-output");
            run();
        });
    }

    ~NullChannel() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        m_thread.join();
    }

    void start() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_playing) {
            m_playing = true;
            m_last = Clock::now();
            m_carry = 0;
        }
        m_wake.notify_all();
    }

    void pause() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playing = false;
    }

    void flush() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard = 0;
        m_carry = 0;
        m_last = Clock::now();
    }

    int64_t heardFrames() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    void run()
    {
        const size_t block = size_t(m_rate) / 50 + 1;  // 20 ms at most per call
        std::vector<int16_t> scratch(block * size_t(m_channels));
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_quit) {
            // A channel that is not playing sleeps until it is told more.
            if (m_playing)
                m_wake.wait_for(lock, kTick);
            else
                m_wake.wait(lock);
            if (m_quit || !m_playing)
                continue;
            const Clock::time_point now = Clock::now();
            const double due = std::chrono::duration<double>(now - m_last).count() * m_rate + m_carry;
            m_last = now;
            int64_t frames = int64_t(due);
            m_carry = due - double(frames);
            bool ended = false;
            while (frames > 0) {
                bool endOfData = false;
                const size_t n = m_source->render(scratch.data(), size_t(std::min<int64_t>(frames, int64_t(block))), endOfData);
                if (n == 0) {
                    // A stall lets the time pass in silence; it is not made up later.
                    ended = endOfData;
                    break;
                }
                m_heard += int64_t(n);
                frames -= int64_t(n);
            }
            if (ended) {
                lock.unlock();
                m_source->endHeard();
                lock.lock();
            }
        }
    }

    RenderSource *m_source;
    const int m_rate;
    const int m_channels;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false;
    bool m_playing = false;
    Clock::time_point m_last;
    double m_carry = 0;
    int64_t m_heard = 0;
};

class NullDevice : public OutputDevice
{
public:
    std::unique_ptr<OutputChannel> createChannel(RenderSource *source, int rate, int channels) override
    {
        return std::unique_ptr<OutputChannel>(new NullChannel(source, rate, channels));
    }
};

} // namespace

std::unique_ptr<OutputDevice> openNullDevice()
{
    return std::unique_ptr<OutputDevice>(new NullDevice);
}

} // namespace HarmovoAudio
