#include "platform/audio/Downloader.h"

#include "platform/audio/ByteSource.h"
#include "platform/audio/ThreadName.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace HarmovoAudio {

namespace {

std::mutex g_liveMutex;
std::condition_variable g_liveChanged;
int g_live = 0;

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

void run(DownloadRequest request, std::shared_ptr<NetBuffer> buffer, std::shared_ptr<CallbackGate> gate)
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

} // namespace

void startDownload(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer,
                   std::shared_ptr<CallbackGate> gate)
{
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        ++g_live;
    }
    std::thread([request, buffer, gate]() {
        nameThisThread("harmovo-fetch");
        run(request, buffer, gate);
        std::lock_guard<std::mutex> lock(g_liveMutex);
        --g_live;
        g_liveChanged.notify_all();
    }).detach();
}

void waitForDownloads(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_liveMutex);
    g_liveChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_live == 0; });
}

bool isStreamUrl(const std::string &url)
{
    auto hasScheme = [&](const char *scheme) {
        const size_t n = std::char_traits<char>::length(scheme);
        if (url.size() <= n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        }
        return true;
    };
    return hasScheme("http://") || hasScheme("https://");
}

} // namespace HarmovoAudio
