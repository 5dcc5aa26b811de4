/*
 * Pulls compressed bytes from a ByteSource through FFmpeg's custom I/O and turns them into 16-bit
 * frames. open() builds the whole chain and hands out a decoder only once every part exists. Each
 * decodeNext() then takes frames from the codec, feeding it packets when it has none ready, and
 * convert() appends the samples to the caller's vector. seek() only moves the demuxer and notes a
 * target; the next convert() calls trim down to it, so m_skipTo, m_next and m_exact tie the two
 * together.
 */
#include "platform/audio/codec/FfmpegDecoder.h"

#include "platform/audio/HarmovoAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cerrno>

namespace HarmovoAudio {

namespace {

const int kIoBufferSize = 32 * 1024;
const int kMaxBadPackets = 200;

// FFmpeg hands back the raw source pointer given to avio_alloc_context, so the source has to live
// as long as m_io does.
int readBytes(void *opaque, uint8_t *buffer, int size)
{
    return static_cast<ByteSource *>(opaque)->read(buffer, size);
}

// The whence value goes on unchanged, and FFmpeg also passes AVSEEK_SIZE here, which asks for the
// total size and moves nothing.
int64_t seekBytes(void *opaque, int64_t offset, int whence)
{
    return static_cast<ByteSource *>(opaque)->seek(offset, whence);
}

// A stream's data never makes FFmpeg open anything else (playlists,
// references to other files).
int refuseNestedOpen(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **)
{
    return AVERROR(EPERM);
}

// Timestamps count from this value, frames from 0. With a time base of 1/1000, a start of 25 and a
// timestamp of 1025, 1000 ticks remain, which is frame 48000 at 48 kHz.
int64_t startTime(const AVStream *stream)
{
    return stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
}

} // namespace

std::unique_ptr<Decoder> FfmpegDecoder::open(std::unique_ptr<ByteSource> source, int &error)
{
    // The default for the bare failure returns below; only the memory and time-out cases replace
    // it, and BASS_OK is set last.
    error = BASS_ERROR_FILEFORM;
    // Owned from the start, so an early return runs the destructor on whatever has been built so
    // far.
    std::unique_ptr<FfmpegDecoder> d(new FfmpegDecoder);
    d->m_source = std::move(source);
    auto *ioBuffer = static_cast<uint8_t *>(av_malloc(kIoBufferSize));
    d->m_io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, d->m_source.get(), readBytes, nullptr, seekBytes);
    d->m_format = avformat_alloc_context();
    if (!d->m_io || !d->m_format) {
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    d->m_format->pb = d->m_io;
    // Marks m_io as the caller's: closing the format context leaves it alone, and the destructor
    // frees it.
    d->m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->m_format->io_open = refuseNestedOpen;

    const int opened = avformat_open_input(&d->m_format, "", nullptr, nullptr);
    if (opened < 0) {
        // avformat_open_input has freed the context.
        if (opened == AVERROR(ETIMEDOUT))
            error = BASS_ERROR_TIMEOUT;
        return nullptr;
    }
    // Enough to know the codec: a URL stream must not wait for seconds of data.
    d->m_format->max_analyze_duration = AV_TIME_BASE / 2;
    if (avformat_find_stream_info(d->m_format, nullptr) < 0)
        return nullptr;
    const AVCodec *codec = nullptr;
    d->m_streamIndex = av_find_best_stream(d->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->m_streamIndex < 0 || !codec)
        return nullptr;
    // Lets the demuxer skip packets of the other streams, such as cover pictures; decodeNext()
    // still checks the index of those that arrive.
    for (unsigned i = 0; i < d->m_format->nb_streams; ++i) {
        if (int(i) != d->m_streamIndex)
            d->m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream *stream = d->m_format->streams[d->m_streamIndex];
    d->m_codec = avcodec_alloc_context3(codec);
    if (!d->m_codec || avcodec_parameters_to_context(d->m_codec, stream->codecpar) < 0
        || avcodec_open2(d->m_codec, codec, nullptr) < 0)
        return nullptr;
    // These stay fixed as the output format: convert() resamples and remixes to them even if a
    // decoded frame differs from what the codec announced.
    d->m_rate = d->m_codec->sample_rate;
    d->m_channels = d->m_codec->ch_layout.nb_channels;
    if (d->m_rate <= 0 || d->m_channels <= 0)
        return nullptr;

    // An MP3's stated duration counts the encoder's delay, which the decoder
    // skips (the stream starts that late).
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > startTime(stream))
        d->m_length = av_rescale_q(stream->duration - startTime(stream), stream->time_base, AVRational{1, d->m_rate});
    else if (d->m_format->duration != AV_NOPTS_VALUE && d->m_format->duration > 0)
        d->m_length = av_rescale(d->m_format->duration, d->m_rate, AV_TIME_BASE);

    d->m_frame = av_frame_alloc();
    d->m_packet = av_packet_alloc();
    if (!d->m_frame || !d->m_packet) {
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    error = BASS_OK;
    return d;
}

FfmpegDecoder::~FfmpegDecoder()
{
    // The format context goes before m_io, which it reads through. m_source, a member, is
    // destroyed only after this body, when no FFmpeg object can call it.
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    swr_free(&m_swr);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    if (m_io) {
        // Freed through m_io because FFmpeg may have replaced the buffer that open() allocated.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

// Appends one block to out and returns its frame count. A return of 0 comes with eof set; a
// negative return means an interrupted read and leaves eof false.
int FfmpegDecoder::decodeNext(std::vector<int16_t> &out, bool &eof)
{
    eof = false;
    int badPackets = 0;
    for (;;) {
        int r = avcodec_receive_frame(m_codec, m_frame);
        if (r == 0) {
            const int n = convert(m_frame, out);
            av_frame_unref(m_frame);
            if (n > 0)
                return n;
            // Nothing came of this frame, for instance because it lies wholly before a seek
            // target, so decoding goes on.
            continue;
        }
        if (r == AVERROR_EOF || m_draining) {
            eof = true;
            return 0;
        }
        r = av_read_frame(m_format, m_packet);
        // An interrupted read is not the end of the data: m_draining stays false, so the codec is
        // not put into its end state.
        if (r == AVERROR_EXIT)
            return r;
        if (r < 0) {
            // The end, or data that cannot be read on: play out what the decoder holds.
            m_draining = true;
            // A null packet starts the drain: the codec gives out its held frames, then
            // AVERROR_EOF, which ends the loop above.
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index == m_streamIndex) {
            r = avcodec_send_packet(m_codec, m_packet);
            // Damaged packets are skipped, but the 201st rejected within one call ends the stream,
            // so a broken file cannot keep the loop busy to its end.
            if (r < 0 && r != AVERROR(EAGAIN) && ++badPackets > kMaxBadPackets) {
                av_packet_unref(m_packet);
                eof = true;
                return 0;
            }
        }
        av_packet_unref(m_packet);
    }
}

int FfmpegDecoder::convert(AVFrame *frame, std::vector<int16_t> &out)
{
    if (frame->nb_samples <= 0)
        return 0;
    // Set up by the first frame that holds samples, since the sample format and layout are taken
    // from the frame itself.
    if (!m_swr) {
        AVChannelLayout in;
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame->ch_layout) == 0)
            av_channel_layout_default(&in, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : m_channels);
        else
            av_channel_layout_copy(&in, &frame->ch_layout);
        AVChannelLayout outLayout;
        // With equal channel counts the layout is kept, so no channel is mixed or moved.
        if (in.nb_channels == m_channels)
            av_channel_layout_copy(&outLayout, &in);
        else
            av_channel_layout_default(&outLayout, m_channels);
        const int r = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_rate, &in,
                                          AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&outLayout);
        if (r < 0 || swr_init(m_swr) < 0) {
            // Leaves m_swr null, so the next frame tries the setup again.
            swr_free(&m_swr);
            return 0;
        }
    }
    // An upper bound that includes samples the resampler still holds; out grows by this much and
    // is cut back to the n frames really written.
    const int capacity = swr_get_out_samples(m_swr, frame->nb_samples);
    if (capacity <= 0)
        return 0;
    const size_t old = out.size();
    out.resize(old + size_t(capacity) * size_t(m_channels));
    auto *dst = reinterpret_cast<uint8_t *>(out.data() + old);
    int n = swr_convert(m_swr, &dst, capacity, const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    if (n <= 0) {
        out.resize(old);
        return 0;
    }
    out.resize(old + size_t(n) * size_t(m_channels));

    // First output after a seek. With m_skipTo 1000 and 576 frames a block, one starting at 0 ends
    // at 576 and is dropped whole. One starting at 800 ends at 1376: 200 frames are cut, 376 stay,
    // and m_next becomes 1376. A block starting beyond the target is kept, and m_next follows its
    // real start.
    if (m_skipTo >= 0) {
        const AVStream *stream = m_format->streams[m_streamIndex];
        const int64_t pts = frame->best_effort_timestamp;
        // Without a timestamp the block is taken to start at the target, and m_exact records that
        // this is a guess.
        int64_t start = m_skipTo;
        if (pts != AV_NOPTS_VALUE)
            start = av_rescale_q(pts - startTime(stream), stream->time_base, AVRational{1, m_rate});
        else
            m_exact = false;
        if (start + n <= m_skipTo) {
            out.resize(old);
            return 0;
        }
        if (start < m_skipTo) {
            const int drop = int(m_skipTo - start);
            out.erase(out.begin() + long(old), out.begin() + long(old + size_t(drop) * size_t(m_channels)));
            n -= drop;
            start = m_skipTo;
        }
        m_next = start;
        m_skipTo = -1;
    }
    m_next += n;
    return n;
}

// Repositions the demuxer without decoding. The result is reported only through exact(), and
// nextFrame() gives the target until a block has been converted.
void FfmpegDecoder::seek(int64_t frame)
{
    const AVStream *stream = m_format->streams[m_streamIndex];
    const int64_t ts = av_rescale_q(frame, AVRational{1, m_rate}, stream->time_base) + startTime(stream);
    // The upper limit equals the target, so the demuxer lands at or before it and convert() can
    // cut the surplus; a later landing would lose samples.
    int r = avformat_seek_file(m_format, m_streamIndex, INT64_MIN, ts, ts, 0);
    if (r < 0)
        r = av_seek_frame(m_format, m_streamIndex, ts, AVSEEK_FLAG_BACKWARD);
    // A return to the start can still work by byte position in formats that cannot seek by time.
    if (r < 0 && frame == 0)
        r = av_seek_frame(m_format, m_streamIndex, 0, AVSEEK_FLAG_BYTE);
    // Drops frames from the old position and also ends a drain, without which the codec would
    // refuse new packets after the end was reached.
    avcodec_flush_buffers(m_codec);
    m_draining = false;
    m_skipTo = frame;
    m_next = frame;
    m_exact = r >= 0;
}

} // namespace HarmovoAudio
