#pragma once

// Where decoded samples go: PulseAudio, or the null output that consumes
// them in real time. Each stream has a channel of its own; the channel pulls
// samples from its stream in the output's thread.

#include "platform/audio/HarmovoAudio.h"

#include <cstdint>
#include <memory>

namespace HarmovoAudio {

class RenderSource
{
public:
    virtual ~RenderSource() = default;
    // Fills at most frames frames of interleaved samples and answers how many.
    // endOfData is set when nothing will come any more.
    virtual size_t render(int16_t *out, size_t frames, bool &endOfData) = 0;
    // The output has played the last frame that it was given.
    virtual void endHeard() = 0;
};

class OutputChannel
{
public:
    // After the destructor returns, the channel calls its source no more.
    virtual ~OutputChannel() = default;
    virtual void start() = 0;            // take samples (again)
    virtual void pause() = 0;            // stop at once, keeping what is buffered
    virtual void flush() = 0;            // drop what is buffered; heard count restarts
    virtual int64_t heardFrames() = 0;   // frames played since the last flush
};

class OutputDevice
{
public:
    virtual ~OutputDevice() = default;
    // Null when the output cannot take this format.
    virtual std::unique_ptr<OutputChannel> createChannel(RenderSource *source, int rate, int channels) = 0;
};

std::unique_ptr<OutputDevice> openNullDevice();
// Null when no PulseAudio server can be reached.
std::unique_ptr<OutputDevice> openPulseDevice();

} // namespace HarmovoAudio
