#pragma once

// Demuxes and decodes one audio stream with FFmpeg into interleaved 16-bit
// samples at the stream's own rate and channel count.

#include "platform/audio/ByteSource.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace HarmovoAudio {

class Decoder
{
public:
    // Opens the source; null with the layer's error code in error when it holds
    // no audio that FFmpeg can decode.
    static std::unique_ptr<Decoder> open(std::unique_ptr<ByteSource> source, int &error);
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // The length in frames as the container states it, -1 when unknown.
    int64_t lengthFrames() const { return m_length; }

    // Appends the next decoded samples to out and answers how many frames;
    // 0 with eof set at the end; a negative AVERROR when a read was
    // interrupted.
    int decodeNext(std::vector<int16_t> &out, bool &eof);

    // Positions the decoder so that the next samples start at frame.
    void seek(int64_t frame);

    // The frame that the next decoded samples start at, when decoding has run
    // from the start or from an exact seek.
    int64_t nextFrame() const { return m_next; }
    bool exact() const { return m_exact; }

private:
    Decoder() = default;
    int convert(AVFrame *frame, std::vector<int16_t> &out);

    std::unique_ptr<ByteSource> m_source;
    AVIOContext *m_io = nullptr;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    SwrContext *m_swr = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    int m_streamIndex = -1;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_length = -1;
    int64_t m_next = 0;
    bool m_exact = true;
    int64_t m_skipTo = -1;  // after a seek: drop samples before this frame
    bool m_draining = false;
};

} // namespace HarmovoAudio
