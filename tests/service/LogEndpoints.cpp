// The log server: takes the usage-log batches and answers each post with
// the next status of a programmable sequence.

#include "tests/service/ServiceProtocol.h"

namespace HarmovoService {

// Replaces whatever is left of an earlier sequence.
void ServiceProtocol::setLogStatuses(const std::vector<int> &statuses)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logStatuses = statuses;
}

// Returns a copy made under the lock, so a test can read it while further posts arrive.
std::vector<ServiceProtocol::LogPost> ServiceProtocol::logPosts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logPosts;
}

// The statuses still waiting are kept.
void ServiceProtocol::clearLogPosts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logPosts.clear();
}

// With {500, 200} set, the first post gets 500, the second 200 and later ones the default 200.
Reply ServiceProtocol::answerLogUpload(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int status = 200;
    if (!m_logStatuses.empty()) {
        status = m_logStatuses.front();
        m_logStatuses.erase(m_logStatuses.begin());
    }
    // Refused posts are recorded too, with the status they were given.
    m_logPosts.push_back(LogPost{rec.header("Content-Type"), rec.body, status});
    Reply reply;
    reply.status = status;
    reply.body = status >= 200 && status < 300 ? "ok\n" : "not taken\n";
    if (status >= 300 && status < 400)
        reply.headers["Location"] = "/";
    return reply;
}

} // namespace HarmovoService
