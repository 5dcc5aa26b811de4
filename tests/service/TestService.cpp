#include "tests/service/TestService.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace HarmovoService {

namespace {

namespace fs = std::filesystem;

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter because tolower is undefined for negative char values.
bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

// State of the connection that the current worker thread serves. The
// handlers need the socket (to drop it) and the byte ranges, which are
// taken out of the request before httplib would apply them itself.
struct Connection
{
    int socket = -1;
    httplib::Ranges ranges;
    bool closed = false;

    // Shuts the connection down but leaves the descriptor open. process_and_close_socket closes it
    // at the end, so its number cannot be reused by another connection while this worker still
    // holds it.
    void close()
    {
        if (!closed)
            ::shutdown(socket, SHUT_RDWR);
        closed = true;
    }
};

// Set while process_and_close_socket runs on this thread and null otherwise, which is why users
// test it first.
thread_local Connection *t_connection = nullptr;

// How often blocked waits look at the stop flag.
constexpr int kPollSliceMs = 20;

struct StaticEntry
{
    bool isFile = false;
    std::string data;        // the bytes, or the file path
    std::string contentType;
};

struct DirectoryEntry
{
    std::string urlPrefix;
    std::string dir;
};

std::string contentTypeFor(const fs::path &file)
{
    static const std::map<std::string, std::string> types = {
        {".mp3", "audio/mpeg"}, {".m4a", "audio/mp4"}, {".ogg", "audio/ogg"},
        {".flac", "audio/flac"}, {".wav", "audio/wav"}, {".xml", "text/xml; charset=utf-8"},
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".lrc", "text/plain; charset=utf-8"},
        {".json", "application/json"}, {".js", "application/javascript"},
        {".css", "text/css"}, {".png", "image/png"}, {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".zip", "application/zip"},
    };
    std::string ext = file.extension().string();
    // Lower case lets "SONG.MP3" find ".mp3"; an unknown or missing extension falls back to
    // application/octet-stream.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto it = types.find(ext);
    return it == types.end() ? std::string("application/octet-stream") : it->second;
}

// The bytes of a static entry: held in memory, or a file read only where asked.
struct Content
{
    int64_t size = -1;                          // -1: not there
    std::function<std::string(int64_t, int64_t)> slice; // (first, count)
};

Content memoryContent(std::shared_ptr<const std::string> bytes)
{
    Content content;
    content.size = static_cast<int64_t>(bytes->size());
    // The closure shares ownership of the bytes, so they live as long as the Content. substr
    // throws when first is beyond the end, so callers check the range before they ask for a slice.
    content.slice = [bytes](int64_t first, int64_t count) {
        return bytes->substr(static_cast<size_t>(first), static_cast<size_t>(count));
    };
    return content;
}

Content fileContent(const std::string &path)
{
    Content content;
    std::error_code ec;
    // A missing path or a directory leaves size at -1, which callers turn into a 404 or a try at
    // the next directory.
    if (!fs::is_regular_file(path, ec))
        return content;
    const auto size = fs::file_size(path, ec);
    if (ec)
        return content;
    content.size = static_cast<int64_t>(size);
    // The file is opened anew for each slice, so a small range of a large file costs only that
    // range in memory.
    content.slice = [path](int64_t first, int64_t count) {
        std::string out;
        std::ifstream in(path, std::ios::binary);
        if (!in || !in.seekg(first))
            return out;
        out.resize(static_cast<size_t>(count));
        in.read(&out[0], count);
        // Cuts the buffer to what was really read, in case the file became shorter after its size
        // was taken.
        out.resize(static_cast<size_t>(in.gcount()));
        return out;
    };
    return content;
}

// A gzip member of stored (uncompressed) deflate blocks: enough for a
// client to see a real gzip body.
std::string gzipStored(const std::string &data)
{
    // The lookup table for the CRC-32 that a gzip trailer requires, with one entry per byte value,
    // filled on the first call.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : data)
        crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    // The length is given explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    size_t at = 0;
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465. The loop
    // tests at its end so that empty data still produces one final block, without which the stream
    // would be invalid.
    do {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        const bool last = at + n == data.size();
        // The first byte marks the last block and selects the stored type. The length follows, low
        // byte first, and then its complement, which decoders compare with it.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(data, at, n);
        at += n;
    } while (at < data.size());
    const uint32_t length = static_cast<uint32_t>(data.size());
    // The trailer holds the CRC and then the uncompressed length modulo 2^32, both low byte first.
    for (uint32_t v : {crc, length})
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return out;
}

Reply plainReply(int status, const std::string &text)
{
    Reply reply;
    reply.status = status;
    reply.body = text;
    return reply;
}

// A whole body answered for the byte ranges asked: 200 without a range (or
// with several, which a server may ignore), 206 for one satisfiable range,
// 416 for one that starts beyond the end. A range fault may shift the
// start that Content-Range names or add bytes beyond the range.
Reply rangedReply(const Content &content, const std::string &contentType,
                  const httplib::Ranges &ranges, const Fault &fault)
{
    Reply reply;
    reply.contentType = contentType;
    reply.headers["Accept-Ranges"] = "bytes";
    const int64_t size = content.size;
    // With ignoreRange the server still announces Accept-Ranges but sends the whole body, as one
    // that disregards the Range header would.
    if (fault.ignoreRange || ranges.size() != 1) {
        reply.body = content.slice(0, size);
        return reply;
    }
    int64_t first = ranges.front().first;
    int64_t last = ranges.front().second;
    // httplib gives a suffix range as a negative first with N in last. For 1000 bytes and
    // "bytes=-200" this yields 800 to 999; an N above the size selects the whole content.
    if (first < 0) { // suffix range: the last N bytes
        const int64_t count = std::min(last, size);
        first = size - count;
        last = size - 1;
        if (count <= 0)
            first = size; // nothing to send: unsatisfiable
    } else if (last < 0 || last >= size) {
        // An open end arrives as -1. With 1000 bytes, both "bytes=900-" and "bytes=900-5000" end
        // at 999.
        last = size - 1;
    }
    // Empty content ends up here for any single range, since even a start of 0 is not below the
    // size.
    if (first >= size || last < first) {
        reply.status = 416;
        reply.headers["Content-Range"] = "bytes */" + std::to_string(size);
        return reply;
    }
    reply.status = 206;
    // Only the header is shifted, not the bytes: with a shift of 10, a request for 100-199 is
    // labelled 110-209 while the body still starts at byte 100.
    const int64_t named = first + fault.shiftRangeStart;
    reply.headers["Content-Range"] = "bytes " + std::to_string(named) + "-"
        + std::to_string(last + fault.shiftRangeStart) + "/" + std::to_string(size);
    const int64_t extra = std::max<int64_t>(0, fault.extraBytes);
    // Extra bytes come from the content while it lasts and are then filled with 'x'. Of 1000 bytes
    // with 10 extra, range 100-199 gets 110 real bytes, while 900-999 gets 100 real ones and 10
    // fillers.
    const int64_t available = std::min(last + extra, size - 1) - first + 1;
    reply.body = content.slice(first, available);
    if (last + extra > size - 1)
        reply.body.append(static_cast<size_t>(last + extra - (size - 1)), 'x');
    return reply;
}

} // namespace

// A missing header and an empty one both give an empty string.
std::string RequestRecord::header(const std::string &name) const
{
    for (const auto &entry : headers) {
        if (equalsIgnoringCase(entry.first, name))
            return entry.second;
    }
    return std::string();
}

std::string RequestRecord::param(const std::string &name) const
{
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// Tells a parameter that is present but empty from one that is absent, which param() cannot do.
bool RequestRecord::hasParam(const std::string &name) const
{
    return params.find(name) != params.end();
}

struct TestService::Impl
{
    class Server;

    // Guards the tables, the counters and the log. The two atomics below are also read without it,
    // by the connection loop and the fault check.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopping{false};
    std::atomic<int> answering{0};   // connections inside a request

    std::map<std::string, Fault> faults;
    // Uses the key of the fault that matched, so requests that fall under "*" share one count
    // whatever their paths.
    std::map<std::string, int> faultCounts; // requests seen since the fault was set
    std::map<std::string, StaticEntry> statics;
    std::vector<DirectoryEntry> directories;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    std::vector<RequestRecord> log;
    std::string logFile;             // one line per request is appended here

    // Non-null from a successful start() until stop(), which resets it only after the thread has
    // been joined.
    std::unique_ptr<Server> server;
    std::thread thread;
    int port = 0;

    // Waits up to ms (forever when negative); false when the service stops.
    bool sleepFor(int ms)
    {
        // The predicate is tested before blocking, so a wait that begins after stop() has set the
        // flag returns at once. wait_for yields the predicate's value, hence the negation: a full
        // wait gives true.
        std::unique_lock<std::mutex> lock(mutex);
        if (ms < 0) {
            wake.wait(lock, [this] { return stopping.load(); });
            return false;
        }
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
    }

    // The fault this request suffers; counts it against the fault's window.
    Fault faultFor(const std::string &path)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A fault set for the exact path wins over the "*" one, even when its own window does not
        // cover this request.
        auto it = faults.find(path);
        if (it == faults.end())
            it = faults.find("*");
        if (it == faults.end())
            return Fault();
        // The count rises outside the window too, since it is what moves the window along. With
        // firstHit 2 and hitCount 3, requests 2, 3 and 4 are hit; a negative hitCount leaves the
        // window open.
        const int n = ++faultCounts[it->first];
        const Fault &fault = it->second;
        const bool hit = n >= fault.firstHit && (fault.hitCount < 0 || n < fault.firstHit + fault.hitCount);
        return hit ? fault : Fault();
    }

    RequestRecord record(const httplib::Request &req) const
    {
        RequestRecord rec;
        rec.method = req.method;
        rec.target = req.target;
        rec.path = req.path;
        rec.body = req.body;
        for (const auto &h : req.headers) {
            // httplib adds the peer's address as pseudo headers; they are not the client's.
            if (h.first == "REMOTE_ADDR" || h.first == "REMOTE_PORT"
                || h.first == "LOCAL_ADDR" || h.first == "LOCAL_PORT")
                continue;
            // When a header is repeated, the last value read replaces the earlier ones.
            rec.headers[h.first] = h.second;
        }
        for (const auto &p : req.params)
            rec.params.emplace(p.first, p.second);
        return rec;
    }

    // Looks for an answer in a fixed order: a handler for this method and path, then a static
    // entry, then the directories, then 404. The range and fault arguments affect static and
    // directory content only; a handler's reply is passed on as it is.
    Reply produce(const RequestRecord &rec, const httplib::Ranges &ranges, const Fault &fault)
    {
        Handler handler;
        StaticEntry entry;
        bool haveStatic = false;
        std::vector<DirectoryEntry> dirs;
        {
            // What is needed is copied under the lock and used after its release. A handler may
            // therefore call back into this service, for example to set a fault, and a slow one
            // does not hold up other requests.
            std::lock_guard<std::mutex> lock(mutex);
            const auto h = handlers.find({rec.method, rec.path});
            if (h != handlers.end())
                handler = h->second;
            const auto s = statics.find(rec.path);
            if (s != statics.end()) {
                entry = s->second;
                haveStatic = true;
            }
            dirs = directories;
        }
        if (handler) {
            // Turns a handler's exception into a 500 that carries its message, so the cause shows
            // up in the client's response.
            try {
                return handler(rec);
            } catch (const std::exception &e) {
                return plainReply(500, std::string("handler failed: ") + e.what());
            }
        }
        // Other methods, such as POST, get a 404 for static paths.
        const bool readOnly = rec.method == "GET" || rec.method == "HEAD";
        if (haveStatic && readOnly) {
            if (!entry.isFile)
                return rangedReply(memoryContent(std::make_shared<const std::string>(entry.data)),
                                   entry.contentType, ranges, fault);
            // The file is looked up at request time, so it may be created or changed after
            // serveFile(). If it is missing, the answer is 404 without a try at the directories.
            const Content content = fileContent(entry.data);
            if (content.size < 0)
                return plainReply(404, "not found");
            return rangedReply(content, entry.contentType, ranges, fault);
        }
        if (readOnly) {
            for (const auto &d : dirs) {
                if (rec.path.compare(0, d.urlPrefix.size(), d.urlPrefix) != 0)
                    continue;
                // relative_path() drops the leading slash. With it, joining to d.dir would treat
                // the part as absolute and discard the directory.
                const fs::path relative = fs::path(rec.path.substr(d.urlPrefix.size())).relative_path();
                bool safe = !relative.empty();
                // A ".." part could climb out of the directory, so such a path is passed over, as
                // is one with nothing after the prefix.
                for (const auto &part : relative)
                    safe = safe && part != "..";
                const fs::path file = fs::path(d.dir) / relative;
                if (!safe)
                    continue;
                // A file missing here lets the search go on, so several directories can share a
                // prefix and the one added first wins.
                const Content content = fileContent(file.string());
                if (content.size >= 0)
                    return rangedReply(content, contentTypeFor(file), ranges, fault);
            }
        }
        return plainReply(404, "not found");
    }

    // Waits until the peer closes the connection or the service stops.
    void waitForPeerClose()
    {
        const int socket = t_connection ? t_connection->socket : -1;
        while (sleepFor(kPollSliceMs)) {
            if (socket < 0)
                continue;
            pollfd fd{socket, POLLIN, 0};
            if (::poll(&fd, 1, 0) > 0) {
                char byte;
                // Zero means that the peer has closed, and a negative result is treated as the end
                // as well. MSG_PEEK leaves any byte that did arrive in the socket.
                if (::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                    return;
            }
        }
    }

    // Puts the reply into the response; a truncating or throttled fault
    // sends the body through a provider that paces and cuts it.
    void respond(httplib::Response &res, const Reply &reply, const Fault &fault)
    {
        res.status = reply.status;
        for (const auto &h : reply.headers)
            res.set_header(h.first, h.second);
        // The body goes out chunked, but sink.done() is not called, so the client receives the
        // bytes without the closing chunk and then loses the connection. This case comes before
        // pacing and cutting, which do not apply to it.
        if (fault.dropAfterBody) {
            // httplib calls the provider after respond() has returned, when the reply may be gone,
            // so the closure shares ownership of a copy.
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink &sink) {
                if (offset < body->size() && !sink.write(body->data() + offset, body->size() - offset))
                    return false;
                if (t_connection)
                    t_connection->close();
                return false;
            });
            return;
        }
        // A chunked reply announces no length. It returns before the pacing, cutting and stalling
        // below, so those faults leave it unchanged.
        if (reply.chunked) {
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink &sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                const size_t chunk = std::min<size_t>(body->size() - offset, 64 * 1024);
                return sink.write(body->data() + offset, chunk);
            });
            return;
        }
        const bool paced = fault.throttleBytesPerSec > 0;
        const int64_t bodySize = static_cast<int64_t>(reply.body.size());
        // A limit at or beyond the body's size has no effect: truncateAfter 100 on a body of 100
        // bytes sends it whole. The stall test below follows the same rule.
        const bool cut = fault.truncateAfter >= 0 && fault.truncateAfter < bodySize;
        const bool stall = fault.stallAfter >= 0 && fault.stallAfter < bodySize;
        if (!paced && !cut && !stall) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        auto body = std::make_shared<std::string>(reply.body);
        // When both are set, the stall point takes precedence over the cut.
        const int64_t limit = stall ? fault.stallAfter : cut ? fault.truncateAfter : bodySize;
        const int64_t rate = fault.throttleBytesPerSec;
        // The full size is announced even when less will be sent, so the client can tell that the
        // transfer broke off early.
        res.set_content_provider(
            body->size(), reply.contentType,
            [this, body, limit, rate, stall](size_t offset, size_t length, httplib::DataSink &sink) {
                // A cut closes the connection at once, while a stall first keeps it open and
                // silent until the peer gives up or the service stops.
                if (static_cast<int64_t>(offset) >= limit) {
                    if (stall)
                        waitForPeerClose();
                    if (t_connection)
                        t_connection->close();
                    return false;
                }
                size_t chunk = std::min<size_t>(length, static_cast<size_t>(limit) - offset);
                if (rate > 0) {
                    // About twenty slices a second.
                    chunk = std::min<size_t>(chunk, std::max<int64_t>(1, rate / 20));
                    // The wait is worked out from the slice just chosen: at 100000 bytes a second,
                    // 5000 bytes take 50 ms; at 10 a second, single bytes go out 100 ms apart.
                    // Waiting before the write holds back the first bytes as well.
                    const int ms = static_cast<int>(chunk * 1000 / rate);
                    if (!sleepFor(std::max(ms, 1)))
                        return false;
                } else {
                    chunk = std::min<size_t>(chunk, 64 * 1024);
                }
                return sink.write(body->data() + offset, chunk);
            });
    }

    // Faults are tried in a fixed order: hang, delay, drop, status, required header. A delay can
    // thus be combined with a later one, and a request that one of them ends does not reach a
    // handler.
    void answer(const httplib::Request &req, httplib::Response &res)
    {
        const RequestRecord rec = record(req);
        {
            // The request is logged before any fault acts, so hung and dropped ones are recorded
            // too. Writing under the lock keeps the lines of concurrent requests apart, and
            // closing the file each time makes a line readable at once.
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(rec);
            if (!logFile.empty()) {
                std::ofstream out(logFile, std::ios::app);
                out << rec.method << ' ' << rec.target << '\n';
            }
        }
        // Called once per request, because the call itself advances the fault's counter.
        const Fault fault = faultFor(req.path);
        Connection *connection = t_connection;
        const auto dropConnection = [connection] {
            if (connection)
                connection->close();
        };
        // Holds this worker until the service stops.
        if (fault.hang) {
            sleepFor(-1);
            dropConnection();
            return;
        }
        if (fault.delayMs > 0 && !sleepFor(fault.delayMs)) {
            dropConnection();
            return;
        }
        // The count includes this request, so more than one means that another connection is being
        // answered at the same moment.
        if (fault.drop || (fault.oneConnection && answering.load() > 1)) {
            dropConnection();
            return;
        }
        // The substitute reply still goes through respond() with the fault, so it can be throttled
        // or cut as well.
        if (fault.status != 0) {
            respond(res, plainReply(fault.status, "status " + std::to_string(fault.status)), fault);
            return;
        }
        if (!fault.requireHeader.empty()) {
            // The form is "Name: value", with blanks before the value removed. Without a colon the
            // required value is empty, so only a request that lacks the header or sends it empty
            // passes.
            const size_t colon = fault.requireHeader.find(':');
            const std::string name = fault.requireHeader.substr(0, colon);
            std::string value = colon == std::string::npos ? std::string() : fault.requireHeader.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            if (rec.header(name) != value) {
                respond(res, plainReply(403, "forbidden"), fault);
                return;
            }
        }
        static const httplib::Ranges noRanges;
        Reply reply = produce(rec, connection ? connection->ranges : noRanges, fault);
        if (fault.gzip) {
            // Encoding comes before respond(), so its limits and rate count gzip bytes, not those
            // of the original body.
            reply.body = gzipStored(reply.body);
            reply.headers["Content-Encoding"] = "gzip";
        }
        respond(res, reply, fault);
    }
};

// A stream over one accepted socket whose waits end when the service stops.
class ConnectionStream : public httplib::Stream
{
public:
    // The stop flag is kept by reference so that a change made during a wait is seen; it has to
    // outlive the stream.
    ConnectionStream(int socket, const std::atomic<bool> &stopping, int readTimeoutMs, int writeTimeoutMs)
        : m_socket(socket), m_stopping(stopping), m_readTimeoutMs(readTimeoutMs),
          m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return waitFor(POLLIN, m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char *ptr, size_t size) override
    {
        // A time-out and a stop both read as an error (-1), whereas a connection closed by the
        // peer gives recv's 0.
        if (!is_readable())
            return -1;
        ssize_t n;
        do {
            n = ::recv(m_socket, ptr, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL, writing to a connection that the client has closed would raise
            // SIGPIPE, which by default ends the process. The call may send less than size and
            // returns the count.
            n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_socket; }

    // Waits until the socket is ready; false on time-out, error or stop.
    bool waitFor(short events, int timeoutMs) const
    {
        // Waiting in short slices is what lets a stop be noticed within about 20 ms. Time is
        // counted in whole slices, so a limit of 50 ms may last 60, and a limit of 0 fails without
        // polling.
        for (int waited = 0; waited < timeoutMs && !m_stopping.load(); waited += kPollSliceMs) {
            pollfd fd{m_socket, events, 0};
            const int ready = ::poll(&fd, 1, kPollSliceMs);
            // A hang-up counts as ready, so that the following recv or send reports the closed
            // connection itself.
            if (ready > 0)
                return (fd.revents & (events | POLLHUP)) != 0;
            if (ready < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

private:
    // Query is getpeername or getsockname, which take the same arguments.
    template <typename Query>
    void address(Query query, std::string &ip, int &port) const
    {
        sockaddr_in addr{};
        socklen_t len = sizeof(addr);
        // Preset for failure: if the query fails or the address is not IPv4, the caller gets an
        // empty ip and port -1.
        ip.clear();
        port = -1;
        if (query(m_socket, reinterpret_cast<sockaddr *>(&addr), &len) != 0 || addr.sin_family != AF_INET)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text));
        ip = text;
        port = ntohs(addr.sin_port);
    }

    int m_socket;
    const std::atomic<bool> &m_stopping;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
};

// httplib's server with a connection loop of our own: it keeps the socket at
// hand for the faults and lets every wait end promptly when the service stops.
class TestService::Impl::Server : public httplib::Server
{
public:
    explicit Server(Impl &owner) : m_owner(owner)
    {
        // A connection occupies a worker for its whole life, including idle keep-alive time and
        // hangs, so at most 48 are served at once. httplib takes ownership of the pool.
        new_task_queue = [] { return new httplib::ThreadPool(48); };
        const auto route = [this](const httplib::Request &req, httplib::Response &res) {
            m_owner.answer(req, res);
        };
        // One pattern catches any path, and the real choice is made in produce(). httplib sends
        // HEAD requests to the Get route too.
        const std::string any = "(.*)";
        Get(any, route);
        Post(any, route);
        Put(any, route);
        Patch(any, route);
        Delete(any, route);
        Options(any, route);
    }

private:
    // httplib calls this on a pool worker for an accepted socket, and it has to close that socket
    // itself before returning.
    bool process_and_close_socket(socket_t sock) override
    {
        Connection connection;
        connection.socket = sock;
        t_connection = &connection;
        // httplib keeps seconds and microseconds apart; 5 s and 500000 us become 5500 ms.
        ConnectionStream stream(sock, m_owner.stopping,
                                static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                                static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
        const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        bool ok = true;
        // One turn serves one request on a kept-alive connection. On the last turn, left == 1
        // tells httplib to announce the close to the client.
        for (size_t left = keep_alive_max_count_; left > 0 && ok && !connection.closed; --left) {
            // Ends the loop when the listening socket is gone, or when no further request arrives
            // within the keep-alive time.
            if (svr_sock_ == INVALID_SOCKET || !stream.waitFor(POLLIN, keepAliveMs))
                break;
            bool connectionClosed = false;
            // Raised only around the request itself, so idle kept-alive connections do not count
            // for oneConnection.
            ++m_owner.answering;
            ok = process_request(stream, left == 1, connectionClosed, [&connection](httplib::Request &req) {
                // Assigned anew for each request that gets this far, so ranges do not carry over
                // from an earlier one on the same connection.
                connection.ranges = std::move(req.ranges);
                req.ranges.clear();
            });
            --m_owner.answering;
            if (connectionClosed)
                break;
        }
        // Cleared before the local Connection goes out of scope, because the worker thread lives
        // on to serve others.
        t_connection = nullptr;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    Impl &m_owner;
};

TestService::TestService() : d(new Impl) {}

TestService::~TestService()
{
    // A std::thread destroyed while still joinable would terminate the program, so a running
    // service is stopped first.
    stop();
}

// Port 0 picks any free port, which port() and baseUrl() then report. Returns false when already
// running or when the port cannot be bound, in which case no thread is started.
bool TestService::start(int port)
{
    if (d->server)
        return false;
    // Lets a stopped service start again; its handlers, static entries, faults and log are kept
    // from before.
    d->stopping = false;
    auto server = std::make_unique<Impl::Server>(*d);
    int bound = -1;
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (server->bind_to_port("127.0.0.1", port))
        bound = port;
    if (bound <= 0)
        return false;
    d->port = bound;
    Impl::Server *raw = server.get();
    d->server = std::move(server);
    // The raw pointer stays valid because stop() joins this thread before it destroys the server.
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() is lost on a server that has not begun to listen.
    while (!raw->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TestService::stop()
{
    if (!d->server)
        return;
    {
        // The flag is set under the mutex so that a waiter cannot test it, find it false and then
        // miss the notification that follows.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    // Sleeping requests are woken first: the accept loop waits for its workers when it ends, so a
    // hung one would otherwise keep the join below from returning.
    d->wake.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    d->port = 0;
}

int TestService::port() const
{
    // Zero while the service is not running.
    return d->port;
}

std::string TestService::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(d->port);
}

void TestService::serveBytes(const std::string &path, const std::string &body, const std::string &contentType)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->statics[path] = StaticEntry{false, body, contentType};
}

void TestService::serveFile(const std::string &path, const std::string &filePath, const std::string &contentType)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->statics[path] = StaticEntry{true, filePath, contentType};
}

void TestService::serveDirectory(const std::string &urlPrefix, const std::string &dir)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->directories.push_back(DirectoryEntry{urlPrefix, dir});
}

void TestService::handle(const std::string &method, const std::string &path, Handler handler)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The match is on the exact method and path, so a GET handler is not used for HEAD. Installing
    // the same pair again replaces the handler.
    d->handlers[{method, path}] = std::move(handler);
}

void TestService::setFault(const std::string &path, const Fault &fault)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults[path] = fault;
    // Restarting the count makes firstHit refer to requests from now on, even when the same fault
    // is set again.
    d->faultCounts[path] = 0;
}

void TestService::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.clear();
    d->faultCounts.clear();
}

void TestService::setLogFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // An empty path turns the file log off.
    d->logFile = path;
}

std::vector<RequestRecord> TestService::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Returns a copy, so a test can read it while workers go on logging. A request is logged
    // before it is answered, so once a client has its reply the entry is here.
    return d->log;
}

void TestService::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

} // namespace HarmovoService
