/*
 * Plays one stream by linking two threads through a ring of decoded samples: the decoding thread
 * fills it, and the output empties it through render, which also applies the volume. m_mutex
 * guards the ring, play state, volume and syncs; m_control keeps play, pause, stop, seeks and
 * shutdown from overlapping and is taken first when both are needed. The output is called without
 * m_mutex held, since its thread may hold a lock of its own while render waits for m_mutex. A seek
 * empties the ring and leaves a request that the decoding thread carries out.
 */
#include "platform/audio/Stream.h"

#include "platform/audio/AudioTap.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/audio/ThreadName.h"

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace HarmovoAudio {

namespace {

std::atomic<OutputTap> g_tap{nullptr};
std::atomic<void *> g_tapUser{nullptr};
std::atomic<HSYNC> g_nextSync{1};

const double kRingSeconds = 2.0;     // decoded ahead of the output
const size_t kRefillParts = 2;       // the decoder wakes when this part of the ring is free
const double kResumeSeconds = 0.25;  // buffered before a stalled URL stream plays on
const double kUrlBatchSeconds = 0.25; // a URL stream's decoding batch

// Clamping comes before rounding so that the result fits 16 bits: 20000 at gain 2 gives 40000,
// which becomes 32767.
int16_t clampSample(float value)
{
    return int16_t(std::lrintf(std::max(-32768.0f, std::min(32767.0f, value))));
}

} // namespace

void setOutputTap(OutputTap tap, void *user)
{
    g_tapUser = user;
    g_tap = tap;
}

Stream::Stream(DWORD handle, Kind kind, std::shared_ptr<SyncDispatcher> syncs, std::shared_ptr<CallbackGate> gate)
    : m_handle(handle), m_kind(kind), m_syncs(std::move(syncs)), m_gate(std::move(gate))
{
}

Stream::~Stream()
{
    shutdown();
}

int Stream::start(std::unique_ptr<Decoder> decoder, std::shared_ptr<OutputDevice> device, int64_t fileSize,
                  std::shared_ptr<NetBuffer> net)
{
    m_device = std::move(device);
    m_decoder = std::move(decoder);
    m_net = std::move(net);
    m_fileSize = fileSize;
    m_rate = m_decoder->rate();
    m_channels = m_decoder->channels();
    m_length = m_decoder->lengthFrames();
    // At 44100 Hz the ring holds 88200 frames, and a stalled stream resumes at 11025. Rates under
    // 2048 Hz get the minimum of 4096 frames.
    m_ringFrames = size_t(std::max(4096.0, kRingSeconds * m_rate));
    m_resumeFrames = size_t(kResumeSeconds * m_rate);
    m_ring.assign(m_ringFrames * size_t(m_channels), 0);
    // The ring and format are set before the channel exists, because the channel calls render,
    // which uses them.
    m_output = m_device->createChannel(this, m_rate, m_channels);
    if (!m_output)
        return BASS_ERROR_FORMAT;
    m_decodeThread = std::thread([this] {
        nameThisThread("harmovo-decode");
        decodeLoop();
    });
    return BASS_OK;
}

void Stream::shutdown()
{
    m_gate->close();
    if (m_net)
        m_net->cancel();
    std::lock_guard<std::mutex> control(m_control);
    if (m_shut)
        return;
    m_shut = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_interruptReads = true;
        m_wake.notify_all();
    }
    // The flags are set before this wake, so a read that was waiting for network data finds them
    // when it looks again.
    if (m_net)
        m_net->wake();
    // m_mutex must be free here: the decoding thread and render both take it, so holding it while
    // waiting for either would deadlock.
    if (m_decodeThread.joinable())
        m_decodeThread.join();
    m_output.reset();
    m_decoder.reset();
}

// ---- decoding

void Stream::decodeLoop()
{
    const size_t ch = size_t(m_channels);
    // A URL stream decodes in small batches: its data arrives while it plays.
    const size_t urlBatch = size_t(kUrlBatchSeconds * m_rate);
    std::vector<int16_t> block;
    size_t done = 0;       // frames of block already in the ring
    bool ended = false;    // block holds the last frames of the stream
    uint64_t serial;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        serial = m_seekSerial;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // The decoder has nothing more once the last block is in the ring.
    const auto finishIfPushed = [&] {
        if (!ended || done * ch < block.size())
            return;
        m_decoderEnded = true;
        // A URL stream's data may end short of what its header promised:
        // decoding from the start tells its true length.
        if (m_kind == Kind::Url && m_decoder->exact() && m_decoder->nextFrame() > 0)
            m_length = m_decoder->nextFrame();
    };
    for (;;) {
        // The thread sleeps until a whole batch (a part of the ring) is free;
        // a leftover block goes in as soon as it fits.
        const size_t refill = m_ringFrames / kRefillParts;
        const size_t leftover = block.size() / ch - done;
        // Decoding can overshoot the free space. With 44100 frames free and blocks of 1152, 39
        // blocks give 44928 frames, so up to 828 stay in block, and need is then 828 instead of
        // half the ring.
        const size_t need = leftover > 0 ? std::min(refill, leftover) : refill;
        m_wake.wait(lock, [&] {
            return m_quit || m_seekPending || (!m_decoderEnded && m_ringFrames - m_ringCount >= need);
        });
        if (m_quit)
            return;
        if (m_seekPending) {
            const int64_t target = m_seekTarget;
            serial = m_seekSerial;
            // Both flags are cleared before the lock is released for the seek. A newer seek that
            // arrives meanwhile sets them again and is taken on the next round.
            m_seekPending = false;
            m_interruptReads = false;
            block.clear();
            done = 0;
            ended = false;
            lock.unlock();
            m_decoder->seek(target);
            lock.lock();
            continue;
        }
        if (leftover > 0) {
            pushLocked(block, done);
            finishIfPushed();
            continue;
        }
        // Decode what fills the free part in one go, without the lock: a
        // warm decoder costs less, and the output is not held up meanwhile.
        size_t want = m_ringFrames - m_ringCount;
        if (m_kind == Kind::Url)
            want = std::min(want, urlBatch);
        lock.unlock();
        block.clear();
        done = 0;
        bool eof = false;
        int n = 0;
        size_t frames = 0;
        while (frames < want && !m_interruptReads) {
            n = m_decoder->decodeNext(block, eof);
            if (n <= 0)
                break;
            frames += size_t(n);
        }
        lock.lock();
        if (m_quit)
            return;
        // A seek came while the lock was released, so these samples belong to the old position and
        // must not reach the emptied ring.
        if (m_seekPending || serial != m_seekSerial) {
            block.clear();
            continue;
        }
        // A decoding error ends the stream like the end of the data; frames decoded before it are
        // still pushed.
        ended = eof || n < 0;
        pushLocked(block, done);
        finishIfPushed();
    }
}

// Copies what fits and moves done past it, in two parts where the ring wraps. In a ring of 100
// frames with start 90 and count 5, 20 new frames go in as 5 at index 95 and 15 at index 0. The
// caller holds m_mutex.
void Stream::pushLocked(const std::vector<int16_t> &block, size_t &done)
{
    const size_t ch = size_t(m_channels);
    size_t left = block.size() / ch - done;
    while (left > 0 && m_ringCount < m_ringFrames) {
        const size_t end = (m_ringStart + m_ringCount) % m_ringFrames;
        const size_t n = std::min({left, m_ringFrames - m_ringCount, m_ringFrames - end});
        std::memcpy(&m_ring[end * ch], &block[done * ch], n * ch * sizeof(int16_t));
        m_ringCount += n;
        done += n;
        left -= n;
    }
}

// ---- output side

size_t Stream::render(int16_t *out, size_t frames, bool &endOfData)
{
    endOfData = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_play != Play::Playing || m_flushing || m_endPending)
        return 0;
    if (m_ringCount == 0) {
        if (m_decoderEnded) {
            m_endPending = true;
            endOfData = true;
        } else if (m_kind == Kind::Url) {
            m_stalled = true;
        }
        return 0;
    }
    // After a stall, playback waits for a quarter of a second of samples, so that it does not stop
    // again after each small arrival. A decoder that has ended will add no more, so what is left
    // plays at once.
    if (m_stalled && !m_decoderEnded && m_ringCount < m_resumeFrames)
        return 0;
    m_stalled = false;
    const size_t ch = size_t(m_channels);
    const size_t freeBefore = m_ringFrames - m_ringCount;
    size_t taken = 0;
    const size_t want = std::min(frames, m_ringCount);
    while (taken < want) {
        const size_t n = std::min(want - taken, m_ringFrames - m_ringStart);
        std::memcpy(out + taken * ch, &m_ring[m_ringStart * ch], n * ch * sizeof(int16_t));
        m_ringStart = (m_ringStart + n) % m_ringFrames;
        m_ringCount -= n;
        taken += n;
    }
    applyVolume(out, taken);
    // The tap gets the samples after the volume, with m_mutex held, so it must not call stream
    // methods that lock m_mutex.
    if (OutputTap tap = g_tap.load())
        tap(m_handle, out, DWORD(taken), DWORD(m_channels), DWORD(m_rate), g_tapUser.load());
    // The decoder thread waits for a part of the ring to be free.
    const size_t refill = m_ringFrames / kRefillParts;
    // One wake at the crossing is enough: a decoder waiting for space has found less than need
    // free, and need is never above refill.
    if (freeBefore < refill && m_ringFrames - m_ringCount >= refill)
        m_wake.notify_all();
    return taken;
}

// Changes the gain once per frame, so the channels of a frame stay balanced during a slide.
// Samples already handed to the output keep their old volume.
void Stream::applyVolume(int16_t *samples, size_t frames)
{
    const size_t ch = size_t(m_channels);
    if (m_slideLeft == 0 && m_level == 1.0f)
        return;
    for (size_t i = 0; i < frames; ++i) {
        const float gain = m_level;
        if (m_slideLeft > 0) {
            // The last step takes m_target itself, so rounding errors from the added steps do not
            // remain.
            m_level = --m_slideLeft == 0 ? m_target : m_level + m_step;
        }
        for (size_t c = 0; c < ch; ++c) {
            int16_t &s = samples[i * ch + c];
            s = clampSample(float(s) * gain);
        }
    }
}

void Stream::endHeard()
{
    std::vector<Sync> fire;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A seek clears m_endPending, so an end that was announced before it fires nothing.
        if (!m_endPending || m_play != Play::Playing)
            return;
        m_play = Play::Stopped;
        m_stalled = false;
        fire = m_syncList;
        m_syncList.erase(std::remove_if(m_syncList.begin(), m_syncList.end(), [](const Sync &s) { return s.oneTime; }),
                         m_syncList.end());
    }
    // The queued call holds copies and the gate instead of this, because it may run after the
    // stream is gone.
    const std::shared_ptr<CallbackGate> gate = m_gate;
    const DWORD handle = m_handle;
    for (const Sync &sync : fire) {
        m_syncs->post([gate, handle, sync] { gate->call([&] { sync.proc(sync.id, handle, 0, sync.user); }); });
    }
}

// ---- control

bool Stream::play(bool restart, int &error)
{
    std::lock_guard<std::mutex> control(m_control);
    if (m_shut) {
        error = BASS_ERROR_HANDLE;
        return false;
    }
    if (restart)
        seekAndFlush(0, Play::Stopped);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_play != Play::Playing) {
            m_play = Play::Playing;
            m_endPending = false;
        }
    }
    m_output->start();
    return true;
}

bool Stream::pause(int &error)
{
    std::lock_guard<std::mutex> control(m_control);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_shut || m_play != Play::Playing) {
            error = m_shut ? BASS_ERROR_HANDLE : BASS_ERROR_NOPLAY;
            return false;
        }
        m_play = Play::Paused;
    }
    m_output->pause();
    return true;
}

bool Stream::stop(int &error)
{
    std::lock_guard<std::mutex> control(m_control);
    if (m_shut) {
        error = BASS_ERROR_HANDLE;
        return false;
    }
    // Stopping keeps the position; what the output had buffered is dropped.
    const int64_t heard = m_output->heardFrames();
    int64_t position;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The heard count restarts at each flush, and m_base is the frame playback went on from:
        // base 44100 and 22050 frames heard give 66150.
        position = m_base + heard;
        if (m_length >= 0)
            position = std::min(position, m_length);
    }
    m_output->pause();
    seekAndFlush(position, Play::Stopped);
    return true;
}

DWORD Stream::activity()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (m_play) {
    case Play::Playing: return m_stalled ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case Play::Paused: return BASS_ACTIVE_PAUSED;
    case Play::Stopped: break;
    }
    return BASS_ACTIVE_STOPPED;
}

int64_t Stream::lengthFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_length;
}

int64_t Stream::positionFrames(int &error)
{
    // Held over both reads, so that no seek can fall between them and pair the old heard count
    // with a new m_base.
    std::lock_guard<std::mutex> control(m_control);
    if (m_shut) {
        error = BASS_ERROR_HANDLE;
        return -1;
    }
    const int64_t heard = m_output->heardFrames();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_base + heard;
}

bool Stream::setPositionFrames(int64_t frame, int &error)
{
    std::lock_guard<std::mutex> control(m_control);
    if (m_shut) {
        error = BASS_ERROR_HANDLE;
        return false;
    }
    const int64_t length = lengthFrames();
    // With a length of 1000, frames 0 to 999 are valid. A negative length means unknown, and then
    // only a return to 0 is accepted.
    if (frame < 0 || (length >= 0 && frame >= length) || (length < 0 && frame != 0)) {
        error = BASS_ERROR_POSITION;
        return false;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    const Play play = m_play;
    lock.unlock();
    return seekAndFlush(frame, play);
}

// With m_control held: drops what is decoded and buffered and goes on from frame.
bool Stream::seekAndFlush(int64_t frame, Play play)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Covers the gap until the output is flushed: the decoder may already be refilling the
        // ring from the new frame, and samples handed out now would be flushed away.
        m_flushing = true;
        m_play = play;
        seekLocked(frame);
    }
    if (m_net)
        m_net->wake();
    m_output->flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flushing = false;
    return true;
}

// The caller holds m_mutex. The pending flag and new serial make the decoding thread discard a
// block that it is still decoding for the old position.
void Stream::seekLocked(int64_t frame)
{
    m_ringStart = 0;
    m_ringCount = 0;
    m_seekTarget = frame;
    m_seekPending = true;
    m_interruptReads = true;
    ++m_seekSerial;
    m_decoderEnded = false;
    m_stalled = false;
    m_endPending = false;
    m_base = frame;
    m_wake.notify_all();
}

bool Stream::setVolume(float level, int &error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checks m_quit rather than m_shut, which is written under m_control, a lock this call does
    // not take.
    if (m_quit) {
        error = BASS_ERROR_HANDLE;
        return false;
    }
    m_level = m_target = std::max(0.0f, level);
    m_slideLeft = 0;
    return true;
}

bool Stream::slideVolume(float level, DWORD ms, int &error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_quit) {
        error = BASS_ERROR_HANDLE;
        return false;
    }
    m_target = std::max(0.0f, level);
    // 500 ms at 44100 Hz give 22050 frames, so a slide from 1 to 0 lowers the level by 1/22050 per
    // frame. The product needs 64 bits: 100000 ms make 4.41 billion before the division.
    m_slideLeft = int64_t(ms) * m_rate / 1000;
    if (m_slideLeft <= 0) {
        m_level = m_target;
        m_slideLeft = 0;
    } else {
        m_step = (m_target - m_level) / float(m_slideLeft);
    }
    return true;
}

HSYNC Stream::addSync(DWORD type, SYNCPROC *proc, void *user, int &error)
{
    // The one-time flag is masked off first, so 0x80000002 passes as an end sync.
    if ((type & ~BASS_SYNC_ONETIME) != BASS_SYNC_END) {
        error = BASS_ERROR_ILLTYPE;
        return 0;
    }
    if (!proc) {
        error = BASS_ERROR_ILLPARAM;
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_quit) {
        error = BASS_ERROR_HANDLE;
        return 0;
    }
    const HSYNC id = g_nextSync++;
    m_syncList.push_back(Sync{id, proc, user, (type & BASS_SYNC_ONETIME) != 0});
    return id;
}

int64_t Stream::filePosition(DWORD mode, int &error)
{
    if (mode == BASS_FILEPOS_END)
        return m_net ? m_net->fileLength() : m_fileSize;
    if (mode == BASS_FILEPOS_BUFFER && m_net)
        return m_net->downloaded();
    // A stream without a download has no buffered count to report; any other mode is a bad
    // parameter.
    error = mode == BASS_FILEPOS_BUFFER ? BASS_ERROR_NOTAVAIL : BASS_ERROR_ILLPARAM;
    return -1;
}

} // namespace HarmovoAudio
