#pragma once

// The download of a URL stream: one detached thread per stream fetches the
// whole file over HTTP(S) with FFmpeg's network protocols, fills the
// stream's NetBuffer and hands every chunk to the stream's DOWNLOADPROC.

#include "platform/audio/CallbackGate.h"
#include "platform/audio/HarmovoAudio.h"

#include <memory>
#include <string>

namespace HarmovoAudio {

class NetBuffer;

struct DownloadRequest
{
    std::string url;           // UTF-8, http or https
    int64_t offset = 0;        // where the download starts
    int timeoutMs = 5000;      // for the server's answer
    DOWNLOADPROC *proc = nullptr;
    void *user = nullptr;
};

// Starts the download thread. The buffer reports the answer, the data and
// the end; cancelling it ends the thread soon after. The gate guards calls
// of proc.
void startDownload(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer,
                   std::shared_ptr<CallbackGate> gate);

// Waits up to timeoutMs for download threads that are still winding down.
void waitForDownloads(int timeoutMs);

// Whether a URL names a scheme that streams may use.
bool isStreamUrl(const std::string &url);

} // namespace HarmovoAudio
