/*
 * Loads the codec module at most once and passes decoder requests on to it. All users go through
 * codecModule(), whose once-flag makes threads arriving during a load wait for its result; loading
 * ahead just makes that call early on another thread.
 */
#include "platform/audio/CodecModule.h"

#include "platform/audio/HarmovoAudio.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <string>

namespace HarmovoAudio {

namespace {

const char kModuleName[] = "libharmovo-codec.so";

// The module lies in the folder of this library.
std::string modulePath()
{
    Dl_info info;
    // Without a known path the bare name is used, which leaves the search to dlopen.
    if (dladdr(reinterpret_cast<void *>(&codecModule), &info) == 0 || !info.dli_fname)
        return kModuleName;
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(kModuleName) : self.substr(0, slash + 1) + kModuleName;
}

} // namespace

const CodecEntry *codecModule()
{
    static std::once_flag once;
    static const CodecEntry *entry = nullptr;
    // A failed load is not tried again: entry stays null and later calls answer null at once.
    std::call_once(once, [] {
        void *module = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "harmovo: no audio decoding: %s\n", dlerror());
            return;
        }
        using Entry = const CodecEntry *(*)();
        if (auto find = reinterpret_cast<Entry>(dlsym(module, "harmovo_codec_entry")))
            entry = find();
    });
    return entry;
}

void loadCodecModuleAhead()
{
    static std::once_flag once;
    std::call_once(once, [] { std::thread([] { codecModule(); }).detach(); });
}

std::unique_ptr<Decoder> Decoder::open(std::unique_ptr<ByteSource> source, int &error)
{
    const CodecEntry *codec = codecModule();
    if (!codec) {
        // Without the module, opening fails like an undecodable format.
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    return codec->openDecoder(std::move(source), error);
}

} // namespace HarmovoAudio
