#pragma once

// The local stand-in for the online music service: one HTTP server on
// 127.0.0.1 (cpp-httplib) that tests start in-process, with switchable
// faults and a log of every request. The command-line program
// harmovo-service runs the same server for development.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HarmovoService {

// What a request to a path suffers. Defaults: answer normally.
struct Fault
{
    int delayMs = 0;                 // wait before answering
    bool hang = false;               // accept and never answer (until stop())
    bool drop = false;               // close the connection without an answer
    int status = 0;                  // answer with this status instead (0: normal)
    int64_t truncateAfter = -1;      // send only this many body bytes, then close
    bool ignoreRange = false;        // answer a range request with the whole body (200)
    int64_t throttleBytesPerSec = 0; // pace the body (0: full speed)
    int64_t stallAfter = -1;         // send this many body bytes, then fall silent
    int64_t shiftRangeStart = 0;     // Content-Range names a start this far off
    int64_t extraBytes = 0;          // a range answer carries this many bytes more than asked
    bool gzip = false;               // gzip the body, also for a range
    bool dropAfterBody = false;      // send the body chunked, then close without its end
    std::string requireHeader;       // 403 unless the request carries "Name: value"
    bool oneConnection = false;      // close, unanswered, a request that comes while
                                     // another connection is being answered
    // Which requests of the path suffer, counted from 1 since setFault():
    // from the firstHit-th on, for hitCount requests (negative: all later).
    int firstHit = 1;
    int hitCount = -1;
};

struct RequestRecord
{
    std::string method;
    std::string target;              // the raw request target, query included
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
    std::multimap<std::string, std::string> params; // query values, decoded

    // Case-insensitive header lookup; empty when absent.
    std::string header(const std::string &name) const;
    // The first query value of that name; empty when absent.
    std::string param(const std::string &name) const;
    bool hasParam(const std::string &name) const;
};

// A reply that an endpoint gives.
struct Reply
{
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::map<std::string, std::string> headers;
    bool chunked = false;            // send the body chunked, without a length
};

class TestService
{
public:
    TestService();
    ~TestService();
    TestService(const TestService &) = delete;
    TestService &operator=(const TestService &) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) in a thread of its own.
    bool start(int port = 0);
    void stop();
    int port() const;
    std::string baseUrl() const;     // "http://127.0.0.1:<port>"

    // Static content, served with Content-Length and byte ranges.
    void serveBytes(const std::string &path, const std::string &body,
                    const std::string &contentType = "application/octet-stream");
    void serveFile(const std::string &path, const std::string &filePath,
                   const std::string &contentType = "application/octet-stream");
    // Every regular file below dir, under urlPrefix + its relative path.
    void serveDirectory(const std::string &urlPrefix, const std::string &dir);

    // An endpoint of the service for one method and path.
    typedef std::function<Reply(const RequestRecord &)> Handler;
    void handle(const std::string &method, const std::string &path, Handler handler);

    // Faults per path; the path "*" applies to every request. Setting a
    // fault restarts the path's request count.
    void setFault(const std::string &path, const Fault &fault);
    void clearFaults();

    std::vector<RequestRecord> requests() const;
    // Appends "METHOD target" for every request to the file (empty: none).
    void setLogFile(const std::string &path);
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace HarmovoService
