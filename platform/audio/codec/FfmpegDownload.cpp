// The download of one URL stream with FFmpeg's network protocols, run on the
// download's own thread (Downloader.h).

#include "platform/audio/codec/FfmpegDownload.h"

#include "platform/audio/ByteSource.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <atomic>
#include <chrono>

namespace HarmovoAudio {

namespace {

struct InterruptState
{
    NetBuffer *buffer;
    std::atomic<bool> opening{true};
    std::chrono::steady_clock::time_point deadline;
};

// FFmpeg polls this while it connects and reads: give up once cancelled, or
// when the server has not answered within the time-out.
int interrupted(void *opaque)
{
    auto *state = static_cast<InterruptState *>(opaque);
    if (state->buffer->cancelled())
        return 1;
    return state->opening.load() && std::chrono::steady_clock::now() > state->deadline;
}

} // namespace

void runDownload(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer, std::shared_ptr<CallbackGate> gate)
{
    InterruptState state;
    state.buffer = buffer.get();
    state.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
    const AVIOInterruptCB interrupt = {interrupted, &state};

    AVDictionary *options = nullptr;
    // Redirects and nested protocols stay on the network: never file:, pipe:, concat: …
    av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls", 0);
    av_dict_set(&options, "icy", "0", 0);  // no metadata mixed into the bytes
    av_dict_set(&options, "tls_verify", "1", 0);  // https: the peer's certificate and name, against the system's CAs
    if (request.offset > 0)
        av_dict_set_int(&options, "offset", request.offset, 0);

    AVIOContext *io = nullptr;
    const int opened = avio_open2(&io, request.url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    av_dict_free(&options);
    if (opened < 0) {
        buffer->failed(opened);
        return;
    }
    state.opening = false;
    const int64_t size = avio_size(io);
    buffer->answered(size > 0 ? size : -1);

    static const int kChunk = 64 * 1024;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
    while (!buffer->cancelled()) {
        const int n = avio_read_partial(io, chunk.get(), kChunk);
        if (n < 0)
            break;
        if (n == 0)
            continue;
        buffer->append(chunk.get(), size_t(n));
        if (request.proc)
            gate->call([&] { request.proc(chunk.get(), DWORD(n), request.user); });
    }
    buffer->finish();
    avio_closep(&io);
    if (request.proc)
        gate->call([&] { request.proc(nullptr, 0, request.user); });
}

} // namespace HarmovoAudio
