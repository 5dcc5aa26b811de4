// The layer's calls: the stream registry, initialisation and the per-thread
// error code. The work is done by Stream, Decoder, the outputs and the
// downloader.

#include "platform/audio/HarmovoAudio.h"

#include "platform/audio/ByteSource.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Downloader.h"
#include "platform/audio/Output.h"
#include "platform/audio/Stream.h"
#include "platform/audio/SyncDispatcher.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

using namespace HarmovoAudio;

namespace {

const DWORD kVersion = 0x02040000;  // version 2.4 of the calls above, the one the engine checks for
// The limit that BASS_Free passes when it waits for downloads still running.
const int kDownloadWindDownMs = 1000;
// Added to the network time-out: with the default 5000 ms, BASS_StreamCreateURL waits up to 5500
// ms for the server's answer.
const int kAnswerMarginMs = 500;

// One code per thread, so a call failing in one thread does not disturb what BASS_ErrorGetCode
// answers in another.
thread_local int t_error = BASS_OK;

// The state behind all calls. The mutex guards everything except netTimeoutMs, which is atomic
// because it is read and written without the lock. device and syncs are set together with
// initialised and dropped together with it.
struct Layer
{
    std::mutex mutex;
    bool initialised = false;
    std::shared_ptr<OutputDevice> device;
    std::shared_ptr<SyncDispatcher> syncs;
    // The map holds one reference and find() hands out another, so a stream freed in one thread
    // stays in memory until calls running in others have finished with it.
    std::unordered_map<DWORD, std::shared_ptr<Stream>> streams;
    DWORD nextHandle = 0x10000;  // handles are never reused
    std::atomic<DWORD> netTimeoutMs{5000};
};

// Lives until the process ends: threads that outlive main never meet a
// destroyed registry.
Layer &layer()
{
    static Layer *instance = new Layer;
    return *instance;
}

// Records the error for this thread and passes the caller's failure value through, so a call can
// fail in a single return statement.
template <typename T>
T fail(int error, T result)
{
    t_error = error;
    return result;
}

// Clears the thread's error code, so a code left by an earlier failure cannot be taken for this
// call's result.
template <typename T>
T ok(T result)
{
    t_error = BASS_OK;
    return result;
}

// Looks the handle up under the lock and returns a shared reference that is used after the lock is
// gone. On null the error code is already set, so callers just return their own failure value; an
// unknown handle counts as BASS_ERROR_INIT while the layer is not initialised.
std::shared_ptr<Stream> find(DWORD handle)
{
    Layer &l = layer();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.streams.find(handle);
    if (it == l.streams.end()) {
        t_error = l.initialised ? BASS_ERROR_HANDLE : BASS_ERROR_INIT;
        return nullptr;
    }
    return it->second;
}

// Runs a control call that answers a BOOL on the handle's stream.
template <typename Call>
BOOL control(DWORD handle, Call call)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return FALSE;
    // The call fills error when it answers false; on success the value is ignored and ok() clears
    // the thread's code.
    int error = BASS_OK;
    return call(*stream, error) ? ok(TRUE) : fail(error, FALSE);
}

// Converts zero-terminated UTF-16 to UTF-8. Looking at text[1] stays within the string because the
// current unit is not the terminator, so the next one is at worst the terminator itself.
std::string fromUtf16(const char16_t *text)
{
    std::string out;
    for (; *text; ++text) {
        uint32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // which is written below as F0 9F 98 80. The extra increment skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[1]) - 0xDC00);
            ++text;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner has no UTF-8 form, so it becomes the replacement
            // character U+FFFD.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// BASS_UNICODE marks the text as UTF-16; without it the bytes are taken unchanged.
std::string textArgument(const void *text, DWORD flags)
{
    if (flags & BASS_UNICODE)
        return fromUtf16(static_cast<const char16_t *>(text));
    return std::string(static_cast<const char *>(text));
}

// Receives the stream because the URL source needs its interrupt flag. fileSize starts at 0 and
// stays so when the maker does not set it.
typedef std::function<std::unique_ptr<ByteSource>(Stream &stream, int64_t &fileSize)> SourceMaker;

// Builds a stream around the byte source that makeSource gives it (null:
// the file cannot be opened). opened runs once the decoder has opened it.
HSTREAM createStream(Stream::Kind kind, const SourceMaker &makeSource, std::shared_ptr<NetBuffer> net,
                     std::shared_ptr<CallbackGate> gate, const std::function<void()> &opened = nullptr)
{
    Layer &l = layer();
    std::shared_ptr<OutputDevice> device;
    std::shared_ptr<SyncDispatcher> syncs;
    DWORD handle;
    {
        // The lock covers just the copying of the shared state. Opening the source and the decoder
        // may block for long, and other calls must be able to use the registry meanwhile. A handle
        // taken here is used up even if the creation fails.
        std::lock_guard<std::mutex> lock(l.mutex);
        if (!l.initialised)
            return fail(BASS_ERROR_INIT, HSTREAM(0));
        device = l.device;
        syncs = l.syncs;
        handle = l.nextHandle++;
    }
    auto stream = std::make_shared<Stream>(handle, kind, syncs, gate);
    int error = BASS_OK;
    int64_t fileSize = 0;
    std::unique_ptr<ByteSource> source = makeSource(*stream, fileSize);
    if (!source)
        return fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
    std::unique_ptr<Decoder> decoder = Decoder::open(std::move(source), error);
    if (!decoder) {
        stream->shutdown();
        return fail(error, HSTREAM(0));
    }
    // Must come after the decoder has opened and before start(): the decoder still owns the source
    // at this point, so a raw pointer the caller kept to it is valid, and playback begins with the
    // source already out of its opening mode.
    if (opened)
        opened();
    error = stream->start(std::move(decoder), device, fileSize, std::move(net));
    if (error != BASS_OK) {
        stream->shutdown();
        return fail(error, HSTREAM(0));
    }
    std::lock_guard<std::mutex> lock(l.mutex);
    // BASS_Free may have run while the lock was released. The stream would then miss the shutdown
    // of the registered ones, so it is shut down here and not registered.
    if (!l.initialised) {
        stream->shutdown();
        return fail(BASS_ERROR_INIT, HSTREAM(0));
    }
    // From here on other calls can find the handle.
    l.streams[handle] = stream;
    return ok(handle);
}

} // namespace

extern "C" {

DWORD BASS_GetVersion()
{
    return kVersion;
}

// Opens the output and marks the layer initialised as the last step, so a failed attempt leaves
// the state untouched and can be repeated. A second call without BASS_Free in between answers
// BASS_ERROR_ALREADY. The device numbers accepted are -1 and 1.
BOOL BASS_Init(int device, DWORD, DWORD, void *, void *)
{
    Layer &l = layer();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.initialised)
        return fail(BASS_ERROR_ALREADY, FALSE);
    if (device != -1 && device != 1)
        return fail(BASS_ERROR_DEVICE, FALSE);
    // The environment picks the output: "null" for the null device, "pulse" or an empty value for
    // the Pulse device. Other values are refused instead of falling back to a default.
    const char *choice = std::getenv("HARMOVO_AUDIO_OUTPUT");
    const std::string output = choice ? choice : "";
    std::shared_ptr<OutputDevice> opened;
    if (output == "null")
        opened = openNullDevice();
    else if (output.empty() || output == "pulse")
        opened = openPulseDevice();
    else
        return fail(BASS_ERROR_DEVICE, FALSE);
    if (!opened)
        return fail(BASS_ERROR_DRIVER, FALSE);
    l.device = std::move(opened);
    l.syncs = std::make_shared<SyncDispatcher>();
    l.initialised = true;
    return ok(TRUE);
}

// Takes the registry out under the lock, then shuts the streams down without it, so that other
// threads' calls get a quick BASS_ERROR_INIT instead of waiting for the shutdowns.
BOOL BASS_Free()
{
    Layer &l = layer();
    std::unordered_map<DWORD, std::shared_ptr<Stream>> streams;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        if (!l.initialised)
            return fail(BASS_ERROR_INIT, FALSE);
        l.initialised = false;
        streams.swap(l.streams);
        l.device.reset();
        l.syncs.reset();
    }
    for (auto &entry : streams)
        entry.second->shutdown();
    // Drops the registry's references before waiting for the downloads.
    streams.clear();
    waitForDownloads(kDownloadWindDownMs);
    return ok(TRUE);
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    // No add-ons exist: freeing all of them always succeeds.
    if (handle != 0)
        return fail(BASS_ERROR_HANDLE, FALSE);
    return ok(TRUE);
}

// Reading the code does not clear it; the thread's next call that goes through ok() or fail()
// replaces it.
int BASS_ErrorGetCode()
{
    return t_error;
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    if (option != BASS_CONFIG_NET_TIMEOUT)
        return fail(BASS_ERROR_ILLTYPE, FALSE);
    // Needs no initialised layer. The value applies to URL streams created later, since each
    // request copies it when it starts.
    layer().netTimeoutMs = value;
    return ok(TRUE);
}

// For memory, file is the address of the data; otherwise it is a path, in UTF-16 when BASS_UNICODE
// is set.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void *file, QWORD offset, QWORD length, DWORD flags)
{
    if (!file)
        return fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
    if (mem) {
        // A memory block has no end that could be found out, so its length is required; for a
        // file, 0 means up to its end.
        if (length == 0)
            return fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
        // The bytes are not copied, so the caller's block must outlive the stream.
        const auto *data = static_cast<const uint8_t *>(file) + offset;
        return createStream(Stream::Kind::Memory,
                            [&](Stream &, int64_t &fileSize) {
                                fileSize = int64_t(length);
                                return std::unique_ptr<ByteSource>(new MemorySource(data, int64_t(length)));
                            },
                            nullptr, std::make_shared<CallbackGate>());
    }
    const std::string path = textArgument(file, flags);
    return createStream(Stream::Kind::File,
                        [&](Stream &, int64_t &fileSize) -> std::unique_ptr<ByteSource> {
                            std::unique_ptr<FileSource> source = FileSource::open(path, offset, length);
                            if (source)
                                fileSize = source->size();
                            return source;
                        },
                        nullptr, std::make_shared<CallbackGate>());
}

// Starts the download, waits for the server's answer and then builds a stream on the growing
// buffer. The download thread and the stream share net and gate, and each failure after the start
// closes the gate and cancels the buffer.
HSTREAM BASS_StreamCreateURL(const void *url, DWORD offset, DWORD flags, DOWNLOADPROC *proc, void *user)
{
    if (!url)
        return fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
    {
        // Checked before the download starts, so that no request goes out for an uninitialised
        // layer; createStream checks again later.
        Layer &l = layer();
        std::lock_guard<std::mutex> lock(l.mutex);
        if (!l.initialised)
            return fail(BASS_ERROR_INIT, HSTREAM(0));
    }
    DownloadRequest request;
    request.url = textArgument(url, flags);
    if (!isStreamUrl(request.url))
        return fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
    request.offset = offset;
    request.timeoutMs = int(layer().netTimeoutMs.load());
    request.proc = proc;
    request.user = user;

    auto net = std::make_shared<NetBuffer>();
    auto gate = std::make_shared<CallbackGate>();
    startDownload(request, net, gate);
    // The download gives up after the time-out itself; the margin covers
    // what it cannot interrupt (a name lookup).
    const int answer = net->waitForAnswer(request.timeoutMs + kAnswerMarginMs);
    if (answer != 0) {
        // Closing the gate first means that no user callback begins after this call has returned,
        // even if the download thread needs a while to notice the cancellation.
        gate->close();
        net->cancel();
        return fail(answer == AVERROR_EXIT ? BASS_ERROR_TIMEOUT : BASS_ERROR_FILEOPEN, HSTREAM(0));
    }
    // A borrowed pointer: the unique_ptr handed to createStream owns the source. It is used again
    // in the opened callback alone, which runs while the decoder holds the source.
    NetSource *reader = nullptr;
    const HSTREAM handle = createStream(
        Stream::Kind::Url,
        [&](Stream &stream, int64_t &) {
            reader = new NetSource(net, stream.interruptFlag());
            // Limits each wait for data while the format is being probed, so a stalled server
            // cannot block the calling thread forever.
            reader->setOpening(true, request.timeoutMs);
            return std::unique_ptr<ByteSource>(reader);
        },
        net, gate, [&] { reader->setOpening(false, 0); });
    // createStream has already set the error code, and nothing here changes it.
    if (!handle) {
        gate->close();
        net->cancel();
    }
    return handle;
}

// Removing the entry under the lock lets one caller win: a second free of the same handle answers
// BASS_ERROR_HANDLE. The shutdown runs without the lock, so other streams stay usable meanwhile.
BOOL BASS_StreamFree(HSTREAM handle)
{
    std::shared_ptr<Stream> stream;
    {
        Layer &l = layer();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.streams.find(handle);
        if (it == l.streams.end())
            return fail(l.initialised ? BASS_ERROR_HANDLE : BASS_ERROR_INIT, FALSE);
        stream = std::move(it->second);
        l.streams.erase(it);
    }
    stream->shutdown();
    return ok(TRUE);
}

QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return QWORD(-1);
    int error = BASS_OK;
    const int64_t value = stream->filePosition(mode, error);
    // A negative position means failure, and QWORD(-1) reports it to the caller.
    return value < 0 ? fail(error, QWORD(-1)) : ok(QWORD(value));
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC *proc, void *user)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return 0;
    int error = BASS_OK;
    const HSYNC sync = stream->addSync(type, proc, user, error);
    return sync ? ok(sync) : fail(error, HSYNC(0));
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    return control(handle, [&](Stream &s, int &error) { return s.play(restart != FALSE, error); });
}

BOOL BASS_ChannelPause(DWORD handle)
{
    return control(handle, [](Stream &s, int &error) { return s.pause(error); });
}

BOOL BASS_ChannelStop(DWORD handle)
{
    return control(handle, [](Stream &s, int &error) { return s.stop(error); });
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    std::shared_ptr<Stream> stream = find(handle);
    // A stream that has stopped may answer the same value; the error code tells the cases apart,
    // since ok() clears it and find() sets it.
    if (!stream)
        return BASS_ACTIVE_STOPPED;
    return ok(stream->activity());
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return QWORD(-1);
    if (mode != BASS_POS_BYTE)
        return fail(BASS_ERROR_NOTAVAIL, QWORD(-1));
    const int64_t frames = stream->lengthFrames();
    if (frames < 0)
        return fail(BASS_ERROR_NOTAVAIL, QWORD(-1));
    // Lengths are given in bytes of decoded samples: 44100 frames of 4 bytes are 176400.
    return ok(QWORD(frames) * QWORD(stream->frameBytes()));
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return QWORD(-1);
    if (mode != BASS_POS_BYTE)
        return fail(BASS_ERROR_NOTAVAIL, QWORD(-1));
    int error = BASS_OK;
    // Negative means failure here, with the reason in error.
    const int64_t frames = stream->positionFrames(error);
    if (frames < 0)
        return fail(error, QWORD(-1));
    return ok(QWORD(frames) * QWORD(stream->frameBytes()));
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode)
{
    return control(handle, [&](Stream &s, int &error) {
        // QWORD(-1) is what the position and length calls answer on failure, so passing such a
        // result on is refused.
        if (mode != BASS_POS_BYTE || pos == QWORD(-1)) {
            error = mode != BASS_POS_BYTE ? BASS_ERROR_NOTAVAIL : BASS_ERROR_POSITION;
            return false;
        }
        // Rounds down to a whole frame: with 4 bytes per frame, byte 4099 becomes frame 1024.
        return s.setPositionFrames(int64_t(pos / QWORD(s.frameBytes())), error);
    });
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return -1;
    // -1 is the error value of the position and length calls.
    if (pos == QWORD(-1))
        return fail(BASS_ERROR_ILLPARAM, -1.0);
    // The integer division drops a partial frame first: 176400 bytes at 4 per frame are 44100
    // frames, which is 1.0 s at 44100 Hz.
    return ok(double(pos / QWORD(stream->frameBytes())) / stream->rate());
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos)
{
    std::shared_ptr<Stream> stream = find(handle);
    if (!stream)
        return QWORD(-1);
    // Written as a negation so that NaN is refused along with negative values.
    if (!(pos >= 0))
        return fail(BASS_ERROR_ILLPARAM, QWORD(-1));
    // Truncates to whole frames before multiplying, so the result lies on a frame boundary: 0.5 s
    // at 44100 Hz and 4 bytes per frame is 22050 frames, or 88200 bytes.
    return ok(QWORD(pos * stream->rate()) * QWORD(stream->frameBytes()));
}

// Volume is the one attribute supported; others fail with BASS_ERROR_ILLTYPE.
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value)
{
    return control(handle, [&](Stream &s, int &error) {
        if (attrib != BASS_ATTRIB_VOL) {
            error = BASS_ERROR_ILLTYPE;
            return false;
        }
        return s.setVolume(value, error);
    });
}

// Like BASS_ChannelSetAttribute, but the stream is also given the time for the change.
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time)
{
    return control(handle, [&](Stream &s, int &error) {
        if (attrib != BASS_ATTRIB_VOL) {
            error = BASS_ERROR_ILLTYPE;
            return false;
        }
        return s.slideVolume(value, time, error);
    });
}

} // extern "C"
