#pragma once

// Demuxes and decodes one audio stream into interleaved 16-bit samples at the
// stream's own rate and channel count. The work is FFmpeg's, in the codec
// module (CodecModule.h), which is loaded when the first stream opens, so a
// program that has played nothing yet has not loaded FFmpeg.

#include "platform/audio/ByteSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HarmovoAudio {

class Decoder
{
public:
    // Opens the source; null with the layer's error code in error when it holds
    // no audio that FFmpeg can decode (or the codec module cannot be loaded).
    static std::unique_ptr<Decoder> open(std::unique_ptr<ByteSource> source, int &error);
    virtual ~Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // The length in frames as the container states it, -1 when unknown.
    virtual int64_t lengthFrames() const = 0;

    // Appends the next decoded samples to out and answers how many frames;
    // 0 with eof set at the end; a negative AVERROR when a read was
    // interrupted.
    virtual int decodeNext(std::vector<int16_t> &out, bool &eof) = 0;

    // Positions the decoder so that the next samples start at frame.
    virtual void seek(int64_t frame) = 0;

    // The frame that the next decoded samples start at, when decoding has run
    // from the start or from an exact seek.
    virtual int64_t nextFrame() const = 0;
    virtual bool exact() const = 0;

protected:
    Decoder() = default;
};

} // namespace HarmovoAudio
