/*
 * Supplies encoded bytes to the decoder from a file window, a memory block or a download in
 * progress, with read and seek results in the form FFmpeg's I/O callbacks expect. Each source
 * keeps its own position; a seek merely moves it, and the next read finds out whether data is
 * there. For URLs, the download thread fills a NetBuffer while a NetSource reads from it. Both
 * work under the buffer's mutex, and changes are announced through its condition variable, which
 * readers sleep on when they have caught up.
 */
#include "platform/audio/ByteSource.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace HarmovoAudio {

namespace {

// The position that a seek asks for, or -1 when it is not valid.
int64_t seekTarget(int64_t offset, int whence, int64_t pos, int64_t size)
{
    // FFmpeg may add AVSEEK_FORCE to whence as a hint, so it is masked out.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: return offset;
    case SEEK_CUR: return pos + offset;
    // With size 1000 and offset -128 the target is 872. Without a known size there is no end to
    // count from.
    case SEEK_END: return size < 0 ? -1 : size + offset;
    default: return -1;
    }
}

} // namespace

// ---- SizedSource, FileSource

int64_t SizedSource::seek(int64_t offset, int whence)
{
    if (whence == AVSEEK_SIZE)
        return m_size;
    const int64_t target = seekTarget(offset, whence, m_pos, m_size);
    if (target < 0)
        return AVERROR(EINVAL);
    // A target past the end is accepted; the next read then answers AVERROR_EOF.
    m_pos = target;
    return m_pos;
}


std::unique_ptr<FileSource> FileSource::open(const std::string &path, uint64_t offset, uint64_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Directories, pipes and devices are refused because the window needs a fixed size. An offset
    // equal to the file size passes and gives an empty window.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || int64_t(offset) > st.st_size) {
        ::close(fd);
        return nullptr;
    }
    // For a 1000-byte file and offset 200, length 0 gives 800 bytes, length 300 gives 300 and
    // length 900 is cut to 800.
    int64_t size = st.st_size - int64_t(offset);
    if (length > 0 && int64_t(length) < size)
        size = int64_t(length);
    // The new object owns the descriptor and closes it in its destructor.
    return std::unique_ptr<FileSource>(new FileSource(fd, int64_t(offset), size));
}

FileSource::~FileSource()
{
    ::close(m_fd);
}

int FileSource::read(uint8_t *buffer, int size)
{
    const int64_t left = m_size - m_pos;
    if (left <= 0)
        return AVERROR_EOF;
    const size_t want = size_t(std::min<int64_t>(size, left));
    ssize_t got;
    do {
        // pread takes the position explicitly, so the descriptor's own offset plays no part. A
        // call interrupted by a signal is repeated.
        got = ::pread(m_fd, buffer, want, m_start + m_pos);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return AVERROR(errno);
    // The file became shorter after it was opened. A read must not answer 0 bytes, so this counts
    // as the end.
    if (got == 0)
        return AVERROR_EOF;
    m_pos += got;
    return int(got);
}

// ---- MemorySource

int MemorySource::read(uint8_t *buffer, int size)
{
    const int64_t left = m_size - m_pos;
    if (left <= 0)
        return AVERROR_EOF;
    const int n = int(std::min<int64_t>(size, left));
    std::memcpy(buffer, m_data + m_pos, size_t(n));
    m_pos += n;
    return n;
}

// ---- NetBuffer

void NetBuffer::answered(int64_t contentLength)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contentLength = contentLength;
    // Reserving the announced size avoids repeated copying as the buffer grows; the length may
    // also be absent, which is negative.
    if (contentLength > 0)
        m_data.reserve(size_t(contentLength));
    m_answered = true;
    m_changed.notify_all();
}

void NetBuffer::failed(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // waitForAnswer uses 0 for success, so a failure without a code needs a nonzero one.
    m_error = error ? error : AVERROR_UNKNOWN;
    m_answered = true;
    // Also ends the data, so that readers stop waiting for more.
    m_ended = true;
    m_changed.notify_all();
}

void NetBuffer::append(const uint8_t *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data.insert(m_data.end(), data, data + length);
    m_changed.notify_all();
}

void NetBuffer::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

void NetBuffer::cancel()
{
    // The flag is set before wake() takes the mutex: a waiter either sees it when it checks or is
    // already asleep and gets the notification.
    m_cancelled = true;
    wake();
}

void NetBuffer::wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

int NetBuffer::waitForAnswer(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool answered = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                             [&] { return m_answered || m_cancelled.load(); });
    // Cancellation wins even if an answer has arrived.
    if (!answered || m_cancelled)
        return AVERROR_EXIT;
    return m_error;
}

int64_t NetBuffer::fileLength() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_contentLength >= 0)
        return m_contentLength;
    return m_ended ? int64_t(m_data.size()) : 0;
}

int64_t NetBuffer::downloaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int64_t(m_data.size());
}

bool NetBuffer::ended() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

// ---- NetSource

void NetSource::setOpening(bool opening, int timeoutMs)
{
    // These fields are not guarded by the buffer's mutex, so the call must not overlap a read.
    m_opening = opening;
    m_timeoutMs = timeoutMs;
}

int NetSource::read(uint8_t *buffer, int size)
{
    NetBuffer &b = *m_buffer;
    std::unique_lock<std::mutex> lock(b.m_mutex);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
    for (;;) {
        const int64_t have = int64_t(b.m_data.size());
        // Data already here is served first, even after the download has ended or was cancelled.
        if (m_pos < have) {
            const int n = int(std::min<int64_t>(size, have - m_pos));
            std::memcpy(buffer, b.m_data.data() + m_pos, size_t(n));
            m_pos += n;
            return n;
        }
        if (b.m_ended || (m_opening && m_pos > have))
            return AVERROR_EOF;
        if (b.m_cancelled || (m_interrupt && m_interrupt->load()))
            return AVERROR_EXIT;
        if (m_opening) {
            // A time-out counts when nothing changed; bytes or an end that arrived right at the
            // deadline are handled by another round of the loop.
            if (b.m_changed.wait_until(lock, deadline) == std::cv_status::timeout
                && int64_t(b.m_data.size()) == have && !b.m_ended)
                return AVERROR(ETIMEDOUT);
            if (int64_t(b.m_data.size()) > have)
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
        } else {
            // No limit during playback: new data, the end, a cancellation or wake() ends the wait,
            // and the loop then checks the flags again.
            b.m_changed.wait(lock);
        }
    }
}

int64_t NetSource::seek(int64_t offset, int whence)
{
    const int64_t size = m_buffer->fileLength();
    // fileLength() answers 0 while the length is unknown, which must not pass for an empty source.
    const int64_t known = size > 0 ? size : -1;
    if (whence == AVSEEK_SIZE)
        return known >= 0 ? known : AVERROR(ENOSYS);
    const int64_t target = seekTarget(offset, whence, m_pos, known);
    if (target < 0)
        return AVERROR(EINVAL);
    m_pos = target;
    return m_pos;
}

} // namespace HarmovoAudio
