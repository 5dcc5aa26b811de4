// The PulseAudio output over the asynchronous API: one playback stream per
// channel with a quarter of a second buffered ahead, so that the server
// wakes the sink and asks for data only a few times a second. Pausing corks the stream
// at once, a flush drops what is buffered, and the heard position takes the
// stream's latency off what was written.

#include "platform/audio/Output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>

namespace HarmovoAudio {

namespace {

// What is buffered ahead of the speaker. The server sizes the sink's own
// buffer from it: a quarter of a second lets it wake only a few times a
// second and still plays a seek within some 20 ms (with half a second a
// seek sounded only after 170 ms).
const pa_usec_t kTargetLatency = 250 * 1000;
const pa_usec_t kStartLatency = 20 * 1000;    // what a flushed or new stream needs to start playing
const pa_usec_t kRefillInterval = 10 * 1000;  // how soon a channel short of data tries again

class PulseDevice;

class PulseChannel : public OutputChannel
{
public:
    PulseChannel(PulseDevice *device, RenderSource *source, int rate, int channels);
    ~PulseChannel() override;
    bool ready() const { return m_stream != nullptr; }

    void start() override;
    void pause() override;
    void flush() override;
    int64_t heardFrames() override;

    // Writes what the server asks for; runs with the main loop locked.
    void fill();
    // The last fill could not give all that the server asked for.
    bool wanting() const { return m_wanting; }

private:
    static void streamState(pa_stream *stream, void *user);
    static void writeRequested(pa_stream *stream, size_t bytes, void *user);
    static void drained(pa_stream *stream, int success, void *user);
    void cancelDrain();

    PulseDevice *m_device;
    RenderSource *m_source;
    const int m_rate;
    const int m_frameBytes;
    pa_stream *m_stream = nullptr;
    pa_operation *m_drain = nullptr;
    bool m_playing = false;
    bool m_drained = false;
    bool m_wanting = false;
    int64_t m_written = 0;
    int64_t m_lastHeard = 0;
};

class PulseDevice : public OutputDevice
{
public:
    bool open();
    ~PulseDevice() override;
    std::unique_ptr<OutputChannel> createChannel(RenderSource *source, int rate, int channels) override;

    pa_threaded_mainloop *loop() const { return m_loop; }
    pa_context *context() const { return m_context; }
    void add(PulseChannel *channel) { m_channels.push_back(channel); }
    // Arms the refill timer (main loop locked).
    void wantRefill();
    void remove(PulseChannel *channel)
    {
        m_channels.erase(std::remove(m_channels.begin(), m_channels.end(), channel), m_channels.end());
    }

private:
    static void contextState(pa_context *context, void *user);
    static void refill(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *user);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_time_event *m_timer = nullptr;
    bool m_timerArmed = false;
    std::vector<PulseChannel *> m_channels;  // guarded by the main loop lock
};

struct LoopLock
{
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    pa_threaded_mainloop *m_loop;
};

void unref(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

// ---- PulseChannel

PulseChannel::PulseChannel(PulseDevice *device, RenderSource *source, int rate, int channels)
    : m_device(device), m_source(source), m_rate(rate), m_frameBytes(channels * 2)
{
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = uint32_t(rate);
    spec.channels = uint8_t(channels);
    if (channels <= 0 || channels > int(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&spec))
        return;
    pa_channel_map map;
    pa_channel_map_init_extend(&map, unsigned(channels), PA_CHANNEL_MAP_WAVEEX);

    LoopLock lock(device->loop());
    pa_stream *stream = pa_stream_new(device->context(), "Harmovo", &spec, &map);
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, streamState, device->loop());
    pa_stream_set_write_callback(stream, writeRequested, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kTargetLatency, &spec));
    // Playback starts (and resumes after running dry) once a little has
    // arrived, not the whole target: a seek or a new song sounds at once.
    attr.prebuf = uint32_t(pa_usec_to_bytes(kStartLatency, &spec));
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING
                                         | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        pa_stream_unref(stream);
        return;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            return;
        }
        pa_threaded_mainloop_wait(device->loop());
    }
    m_stream = stream;
    device->add(this);
}

PulseChannel::~PulseChannel()
{
    if (!m_stream)
        return;
    LoopLock lock(m_device->loop());
    m_device->remove(this);
    cancelDrain();
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
}

void PulseChannel::streamState(pa_stream *, void *user)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(user), 0);
}

void PulseChannel::writeRequested(pa_stream *, size_t, void *user)
{
    static_cast<PulseChannel *>(user)->fill();
}

void PulseChannel::drained(pa_stream *, int success, void *user)
{
    auto *self = static_cast<PulseChannel *>(user);
    unref(self->m_drain);
    self->m_drain = nullptr;
    if (success) {
        self->m_drained = true;
        self->m_source->endHeard();
    }
}

void PulseChannel::cancelDrain()
{
    if (m_drain) {
        pa_operation_cancel(m_drain);
        unref(m_drain);
        m_drain = nullptr;
    }
}

void PulseChannel::fill()
{
    m_wanting = false;
    if (!m_playing || m_drain || m_drained || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    const size_t writable = pa_stream_writable_size(m_stream);
    if (writable == size_t(-1) || writable < size_t(m_frameBytes))
        return;
    void *data = nullptr;
    size_t bytes = writable - writable % size_t(m_frameBytes);
    if (pa_stream_begin_write(m_stream, &data, &bytes) < 0 || !data)
        return;
    bytes -= bytes % size_t(m_frameBytes);
    bool endOfData = false;
    const size_t frames = m_source->render(static_cast<int16_t *>(data), bytes / size_t(m_frameBytes), endOfData);
    // The server asks again only for what it has played since; a channel
    // that could not give enough (start, stall) is retried by the timer.
    if (frames < bytes / size_t(m_frameBytes) && !endOfData) {
        m_wanting = true;
        m_device->wantRefill();
    }
    if (frames == 0) {
        pa_stream_cancel_write(m_stream);
        if (endOfData)
            m_drain = pa_stream_drain(m_stream, drained, this);
        return;
    }
    pa_stream_write(m_stream, data, frames * size_t(m_frameBytes), nullptr, 0, PA_SEEK_RELATIVE);
    m_written += int64_t(frames);
}

void PulseChannel::start()
{
    if (!m_stream)
        return;
    LoopLock lock(m_device->loop());
    m_playing = true;
    m_drained = false;  // a stream played again after its end drains (and ends) again
    unref(pa_stream_cork(m_stream, 0, nullptr, nullptr));
    fill();
}

void PulseChannel::pause()
{
    if (!m_stream)
        return;
    LoopLock lock(m_device->loop());
    m_playing = false;
    unref(pa_stream_cork(m_stream, 1, nullptr, nullptr));
}

void PulseChannel::flush()
{
    if (!m_stream)
        return;
    LoopLock lock(m_device->loop());
    cancelDrain();
    unref(pa_stream_flush(m_stream, nullptr, nullptr));
    m_written = 0;
    m_lastHeard = 0;
    m_drained = false;
}

int64_t PulseChannel::heardFrames()
{
    if (!m_stream)
        return 0;
    LoopLock lock(m_device->loop());
    if (m_drained)
        return m_written;
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(m_stream, &latency, &negative) < 0)
        return m_lastHeard;
    const int64_t pending = negative ? 0 : int64_t(latency * pa_usec_t(m_rate) / PA_USEC_PER_SEC);
    const int64_t heard = std::min(m_written, std::max(m_lastHeard, m_written - pending));
    m_lastHeard = heard;
    return heard;
}

// ---- PulseDevice

bool PulseDevice::open()
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Harmovo");
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, contextState, m_loop);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(m_loop) < 0)
        return false;
    LoopLock lock(m_loop);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(m_loop);
    }
    m_timer = pa_context_rttime_new(m_context, PA_USEC_INVALID, refill, this);
    return m_timer != nullptr;
}

PulseDevice::~PulseDevice()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        if (m_timer)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_timer);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void PulseDevice::contextState(pa_context *, void *user)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(user), 0);
}

void PulseDevice::wantRefill()
{
    if (!m_timerArmed) {
        m_timerArmed = true;
        pa_context_rttime_restart(m_context, m_timer, pa_rtclock_now() + kRefillInterval);
    }
}

void PulseDevice::refill(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *user)
{
    auto *self = static_cast<PulseDevice *>(user);
    self->m_timerArmed = false;
    for (PulseChannel *channel : self->m_channels) {
        if (channel->wanting())
            channel->fill();  // arms the timer again while it stays short
    }
}

std::unique_ptr<OutputChannel> PulseDevice::createChannel(RenderSource *source, int rate, int channels)
{
    std::unique_ptr<PulseChannel> channel(new PulseChannel(this, source, rate, channels));
    if (!channel->ready())
        return nullptr;
    return channel;
}

} // namespace

std::unique_ptr<OutputDevice> openPulseDevice()
{
    std::unique_ptr<PulseDevice> device(new PulseDevice);
    if (!device->open())
        return nullptr;
    return device;
}

} // namespace HarmovoAudio
