#pragma once

// The decoder of the codec module: demuxes and decodes one audio stream with
// FFmpeg into interleaved 16-bit samples at the stream's own rate and
// channel count.

#include "platform/audio/Decoder.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace HarmovoAudio {

class FfmpegDecoder : public Decoder
{
public:
    static std::unique_ptr<Decoder> open(std::unique_ptr<ByteSource> source, int &error);
    ~FfmpegDecoder() override;

    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    int64_t lengthFrames() const override { return m_length; }
    int decodeNext(std::vector<int16_t> &out, bool &eof) override;
    void seek(int64_t frame) override;
    int64_t nextFrame() const override { return m_next; }
    bool exact() const override { return m_exact; }

private:
    FfmpegDecoder() = default;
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
