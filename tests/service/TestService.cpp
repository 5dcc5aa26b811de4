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

    void close()
    {
        if (!closed)
            ::shutdown(socket, SHUT_RDWR);
        closed = true;
    }
};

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
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto it = types.find(ext);
    return it == types.end() ? std::string("application/octet-stream") : it->second;
}

bool readWholeFile(const std::string &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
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
// 416 for one that starts beyond the end.
Reply rangedReply(const std::string &body, const std::string &contentType,
                  const httplib::Ranges &ranges, bool ignoreRange)
{
    Reply reply;
    reply.contentType = contentType;
    reply.headers["Accept-Ranges"] = "bytes";
    const int64_t size = static_cast<int64_t>(body.size());
    if (ignoreRange || ranges.size() != 1) {
        reply.body = body;
        return reply;
    }
    int64_t first = ranges.front().first;
    int64_t last = ranges.front().second;
    if (first < 0) { // suffix range: the last N bytes
        const int64_t count = std::min(last, size);
        first = size - count;
        last = size - 1;
        if (count <= 0)
            first = size; // nothing to send: unsatisfiable
    } else if (last < 0 || last >= size) {
        last = size - 1;
    }
    if (first >= size || last < first) {
        reply.status = 416;
        reply.headers["Content-Range"] = "bytes */" + std::to_string(size);
        return reply;
    }
    reply.status = 206;
    reply.headers["Content-Range"] = "bytes " + std::to_string(first) + "-" + std::to_string(last)
        + "/" + std::to_string(size);
    reply.body = body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    return reply;
}

} // namespace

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

bool RequestRecord::hasParam(const std::string &name) const
{
    return params.find(name) != params.end();
}

struct TestService::Impl
{
    class Server;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopping{false};

    std::map<std::string, Fault> faults;
    std::map<std::string, StaticEntry> statics;
    std::vector<DirectoryEntry> directories;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    std::vector<RequestRecord> log;
    std::string logFile;             // one line per request is appended here

    std::unique_ptr<Server> server;
    std::thread thread;
    int port = 0;

    // Waits up to ms (forever when negative); false when the service stops.
    bool sleepFor(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (ms < 0) {
            wake.wait(lock, [this] { return stopping.load(); });
            return false;
        }
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
    }

    Fault faultFor(const std::string &path) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = faults.find(path);
        if (it == faults.end())
            it = faults.find("*");
        return it == faults.end() ? Fault() : it->second;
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
            rec.headers[h.first] = h.second;
        }
        for (const auto &p : req.params)
            rec.params.emplace(p.first, p.second);
        return rec;
    }

    Reply produce(const RequestRecord &rec, const httplib::Ranges &ranges, bool ignoreRange)
    {
        Handler handler;
        StaticEntry entry;
        bool haveStatic = false;
        std::vector<DirectoryEntry> dirs;
        {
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
            try {
                return handler(rec);
            } catch (const std::exception &e) {
                return plainReply(500, std::string("handler failed: ") + e.what());
            }
        }
        const bool readOnly = rec.method == "GET" || rec.method == "HEAD";
        if (haveStatic && readOnly) {
            if (!entry.isFile)
                return rangedReply(entry.data, entry.contentType, ranges, ignoreRange);
            std::string bytes;
            if (!readWholeFile(entry.data, bytes))
                return plainReply(404, "not found");
            return rangedReply(bytes, entry.contentType, ranges, ignoreRange);
        }
        if (readOnly) {
            for (const auto &d : dirs) {
                if (rec.path.compare(0, d.urlPrefix.size(), d.urlPrefix) != 0)
                    continue;
                const fs::path relative = fs::path(rec.path.substr(d.urlPrefix.size())).relative_path();
                bool safe = !relative.empty();
                for (const auto &part : relative)
                    safe = safe && part != "..";
                const fs::path file = fs::path(d.dir) / relative;
                std::error_code ec;
                std::string bytes;
                if (safe && fs::is_regular_file(file, ec) && readWholeFile(file.string(), bytes))
                    return rangedReply(bytes, contentTypeFor(file), ranges, ignoreRange);
            }
        }
        return plainReply(404, "not found");
    }

    // Puts the reply into the response; a truncating or throttled fault
    // sends the body through a provider that paces and cuts it.
    void respond(httplib::Response &res, const Reply &reply, const Fault &fault)
    {
        res.status = reply.status;
        for (const auto &h : reply.headers)
            res.set_header(h.first, h.second);
        const bool paced = fault.throttleBytesPerSec > 0;
        const bool cut = fault.truncateAfter >= 0
            && fault.truncateAfter < static_cast<int64_t>(reply.body.size());
        if (!paced && !cut) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        auto body = std::make_shared<std::string>(reply.body);
        const int64_t limit = cut ? fault.truncateAfter : static_cast<int64_t>(body->size());
        const int64_t rate = fault.throttleBytesPerSec;
        res.set_content_provider(
            body->size(), reply.contentType,
            [this, body, limit, rate](size_t offset, size_t length, httplib::DataSink &sink) {
                if (static_cast<int64_t>(offset) >= limit) {
                    if (t_connection)
                        t_connection->close();
                    return false;
                }
                size_t chunk = std::min<size_t>(length, static_cast<size_t>(limit) - offset);
                if (rate > 0) {
                    // About twenty slices a second.
                    chunk = std::min<size_t>(chunk, std::max<int64_t>(1, rate / 20));
                    const int ms = static_cast<int>(chunk * 1000 / rate);
                    if (!sleepFor(std::max(ms, 1)))
                        return false;
                } else {
                    chunk = std::min<size_t>(chunk, 64 * 1024);
                }
                return sink.write(body->data() + offset, chunk);
            });
    }

    void answer(const httplib::Request &req, httplib::Response &res)
    {
        const RequestRecord rec = record(req);
        {
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(rec);
            if (!logFile.empty()) {
                std::ofstream out(logFile, std::ios::app);
                out << rec.method << ' ' << rec.target << '\n';
            }
        }
        const Fault fault = faultFor(req.path);
        Connection *connection = t_connection;
        const auto dropConnection = [connection] {
            if (connection)
                connection->close();
        };
        if (fault.hang) {
            sleepFor(-1);
            dropConnection();
            return;
        }
        if (fault.delayMs > 0 && !sleepFor(fault.delayMs)) {
            dropConnection();
            return;
        }
        if (fault.drop) {
            dropConnection();
            return;
        }
        if (fault.status != 0) {
            respond(res, plainReply(fault.status, "status " + std::to_string(fault.status)), fault);
            return;
        }
        static const httplib::Ranges noRanges;
        respond(res, produce(rec, connection ? connection->ranges : noRanges, fault.ignoreRange), fault);
    }
};

// A stream over one accepted socket whose waits end when the service stops.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(int socket, const std::atomic<bool> &stopping, int readTimeoutMs, int writeTimeoutMs)
        : m_socket(socket), m_stopping(stopping), m_readTimeoutMs(readTimeoutMs),
          m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return waitFor(POLLIN, m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char *ptr, size_t size) override
    {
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
        for (int waited = 0; waited < timeoutMs && !m_stopping.load(); waited += kPollSliceMs) {
            pollfd fd{m_socket, events, 0};
            const int ready = ::poll(&fd, 1, kPollSliceMs);
            if (ready > 0)
                return (fd.revents & (events | POLLHUP)) != 0;
            if (ready < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

private:
    template <typename Query>
    void address(Query query, std::string &ip, int &port) const
    {
        sockaddr_in addr{};
        socklen_t len = sizeof(addr);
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
        new_task_queue = [] { return new httplib::ThreadPool(48); };
        const auto route = [this](const httplib::Request &req, httplib::Response &res) {
            m_owner.answer(req, res);
        };
        const std::string any = "(.*)";
        Get(any, route);
        Post(any, route);
        Put(any, route);
        Patch(any, route);
        Delete(any, route);
        Options(any, route);
    }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        Connection connection;
        connection.socket = sock;
        t_connection = &connection;
        ConnectionStream stream(sock, m_owner.stopping,
                                static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                                static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
        const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        bool ok = true;
        for (size_t left = keep_alive_max_count_; left > 0 && ok && !connection.closed; --left) {
            if (svr_sock_ == INVALID_SOCKET || !stream.waitFor(POLLIN, keepAliveMs))
                break;
            bool connectionClosed = false;
            ok = process_request(stream, left == 1, connectionClosed, [&connection](httplib::Request &req) {
                connection.ranges = std::move(req.ranges);
                req.ranges.clear();
            });
            if (connectionClosed)
                break;
        }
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
    stop();
}

bool TestService::start(int port)
{
    if (d->server)
        return false;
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
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    d->port = 0;
}

int TestService::port() const
{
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
    d->handlers[{method, path}] = std::move(handler);
}

void TestService::setFault(const std::string &path, const Fault &fault)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults[path] = fault;
}

void TestService::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.clear();
}

void TestService::setLogFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->logFile = path;
}

std::vector<RequestRecord> TestService::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

void TestService::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

} // namespace HarmovoService
