#pragma once

// One playing stream: its decoder thread fills a ring of decoded samples, its
// output channel takes them in real time, and the stream keeps the play
// state, the volume ramp, the position and the end syncs.
//
// Locks, always taken in this order: m_control (one control call at a time),
// the output's own lock, m_mutex (ring, state, volume). The output's thread
// holds its lock while it renders; the decoder thread takes only m_mutex.

#include "platform/audio/ByteSource.h"
#include "platform/audio/CallbackGate.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/HarmovoAudio.h"
#include "platform/audio/Output.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace HarmovoAudio {

class SyncDispatcher;

class Stream : public RenderSource
{
public:
    enum class Kind { File, Memory, Url };

    Stream(DWORD handle, Kind kind, std::shared_ptr<SyncDispatcher> syncs, std::shared_ptr<CallbackGate> gate);
    ~Stream() override;

    // Completes the stream: decoder, output channel, decoding thread. The
    // layer's error code, BASS_OK on success.
    int start(std::unique_ptr<Decoder> decoder, std::shared_ptr<OutputDevice> device, int64_t fileSize,
              std::shared_ptr<NetBuffer> net);
    // Stops every thread and callback of the stream; idempotent.
    void shutdown();

    DWORD handle() const { return m_handle; }
    // Set while a seek or the shutdown waits: a URL read stops waiting for data.
    const std::atomic<bool> *interruptFlag() const { return &m_interruptReads; }
    int frameBytes() const { return m_channels * 2; }
    int rate() const { return m_rate; }

    // The control calls; false or -1 with error set on failure.
    bool play(bool restart, int &error);
    bool pause(int &error);
    bool stop(int &error);
    DWORD activity();
    int64_t lengthFrames();              // -1 when unknown
    int64_t positionFrames(int &error);
    bool setPositionFrames(int64_t frame, int &error);
    bool setVolume(float level, int &error);
    bool slideVolume(float level, DWORD ms, int &error);
    HSYNC addSync(DWORD type, SYNCPROC *proc, void *user, int &error);
    int64_t filePosition(DWORD mode, int &error);

    size_t render(int16_t *out, size_t frames, bool &endOfData) override;
    void endHeard() override;

private:
    enum class Play { Stopped, Playing, Paused };
    struct Sync
    {
        HSYNC id;
        SYNCPROC *proc;
        void *user;
        bool oneTime;
    };

    void decodeLoop();
    void pushLocked(const std::vector<int16_t> &block, size_t &done);
    void seekLocked(int64_t frame);
    bool seekAndFlush(int64_t frame, Play play);
    void applyVolume(int16_t *samples, size_t frames);

    const DWORD m_handle;
    const Kind m_kind;
    const std::shared_ptr<SyncDispatcher> m_syncs;
    std::shared_ptr<OutputDevice> m_device;  // outlives the channel
    const std::shared_ptr<CallbackGate> m_gate;
    std::shared_ptr<NetBuffer> m_net;
    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<OutputChannel> m_output;
    std::thread m_decodeThread;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_fileSize = 0;

    std::mutex m_control;
    bool m_shut = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;   // the decoder thread waits here
    std::vector<int16_t> m_ring;      // interleaved frames
    size_t m_ringFrames = 0;          // capacity
    size_t m_ringStart = 0;           // first frame
    size_t m_ringCount = 0;           // frames held
    size_t m_resumeFrames = 0;        // a stalled URL stream resumes with this much
    bool m_decoderEnded = false;
    bool m_quit = false;
    std::atomic<bool> m_interruptReads{false};  // a seek or the end is waiting
    bool m_seekPending = false;
    int64_t m_seekTarget = 0;
    uint64_t m_seekSerial = 0;
    bool m_flushing = false;
    Play m_play = Play::Stopped;
    bool m_stalled = false;
    bool m_endPending = false;        // render has reported the end to the output
    int64_t m_base = 0;               // the frame that the output's heard count starts at
    int64_t m_length = -1;
    float m_level = 0.0f;             // a new stream starts silent
    float m_target = 0.0f;
    float m_step = 0.0f;
    int64_t m_slideLeft = 0;          // frames until the slide reaches its target
    std::vector<Sync> m_syncList;
};

} // namespace HarmovoAudio
