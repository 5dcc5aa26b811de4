/*
 * Runs each download on a detached thread and counts the live ones, since a detached thread cannot
 * be joined. The count rises before a thread starts and falls, with a signal, when its work is
 * done; the wait blocks until it reaches zero or time runs out.
 */
#include "platform/audio/Downloader.h"

#include "platform/audio/ByteSource.h"
#include "platform/audio/ThreadName.h"

#include "platform/audio/CodecModule.h"

extern "C" {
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

} // namespace

void startDownload(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer,
                   std::shared_ptr<CallbackGate> gate)
{
    {
        // Counted before the thread exists, so a wait that begins right after this call cannot
        // miss it.
        std::lock_guard<std::mutex> lock(g_liveMutex);
        ++g_live;
    }
    std::thread([request, buffer, gate]() {
        nameThisThread("harmovo-fetch");
        if (const CodecEntry *codec = codecModule())
            codec->download(request, buffer, gate);
        else
            buffer->failed(AVERROR_PROTOCOL_NOT_FOUND);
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
            // Only the URL is lowered, so scheme must be given in lower case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        }
        return true;
    };
    return hasScheme("http://") || hasScheme("https://");
}

} // namespace HarmovoAudio
