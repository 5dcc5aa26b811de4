#pragma once

// The part of the audio layer that needs FFmpeg (decoding, and the network
// protocols of URL streams) is a module of its own, libharmovo-codec.so
// beside this library, loaded on first use: FFmpeg and the hundred libraries
// it brings cost a start-up that has nothing to play yet some 45 ms.

#include "platform/audio/Decoder.h"
#include "platform/audio/Downloader.h"

#include <memory>

namespace HarmovoAudio {

class CallbackGate;
class NetBuffer;

// What the module offers; its entry function "harmovo_codec_entry" answers
// a pointer to one of these.
struct CodecEntry
{
    std::unique_ptr<Decoder> (*openDecoder)(std::unique_ptr<ByteSource> source, int &error);
    // Runs one download to its end (on the download's own thread).
    void (*download)(const DownloadRequest &request, std::shared_ptr<NetBuffer> buffer,
                     std::shared_ptr<CallbackGate> gate);
};

// The module, loaded on the first call; null when it cannot be loaded.
const CodecEntry *codecModule();

// Loads the module on a thread of its own, so that the first stream, when
// one is known to follow, finds it loaded instead of loading it in the
// calling thread; a later codecModule() waits for a load still running.
void loadCodecModuleAhead();

} // namespace HarmovoAudio
