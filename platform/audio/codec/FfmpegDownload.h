#pragma once

#include "platform/audio/CallbackGate.h"
#include "platform/audio/Downloader.h"

#include <memory>

namespace HarmovoAudio {

class NetBuffer;

// Fetches the URL into the buffer until the end or a cancel, handing every
// chunk to the request's DOWNLOADPROC through the gate.
void runDownload(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer,
                 std::shared_ptr<CallbackGate> gate);

} // namespace HarmovoAudio
