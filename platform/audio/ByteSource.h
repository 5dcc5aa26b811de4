#pragma once

// Where a stream's encoded bytes come from: a file, a memory block or the
// buffer that a URL download fills. The decoder reads them through a custom
// FFmpeg I/O context, so FFmpeg never opens a path or URL itself.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HarmovoAudio {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Bytes read (at least 1), AVERROR_EOF at the end, or another AVERROR.
    virtual int read(uint8_t *buffer, int size) = 0;
    // The new position; the size for AVSEEK_SIZE; an AVERROR on failure.
    virtual int64_t seek(int64_t offset, int whence) = 0;
};

// Bytes of a known size, read at a position of its own.
class SizedSource : public ByteSource
{
public:
    int64_t size() const { return m_size; }
    int64_t seek(int64_t offset, int whence) override;

protected:
    explicit SizedSource(int64_t size) : m_size(size) {}
    const int64_t m_size;
    int64_t m_pos = 0;
};

// A window of a file: from offset, length bytes (0: to the end).
class FileSource : public SizedSource
{
public:
    static std::unique_ptr<FileSource> open(const std::string &path, uint64_t offset, uint64_t length);
    ~FileSource() override;
    int read(uint8_t *buffer, int size) override;

private:
    FileSource(int fd, int64_t start, int64_t size) : SizedSource(size), m_fd(fd), m_start(start) {}
    int m_fd;
    int64_t m_start;
};

// A memory block that the caller keeps alive while the stream exists.
class MemorySource : public SizedSource
{
public:
    MemorySource(const uint8_t *data, int64_t size) : SizedSource(size), m_data(data) {}
    int read(uint8_t *buffer, int size) override;

private:
    const uint8_t *m_data;
};

// What a URL download has brought so far; shared by the download thread and
// the stream that plays from it.
class NetBuffer
{
public:
    void answered(int64_t contentLength);
    void failed(int error);
    void append(const uint8_t *data, size_t length);
    void finish();
    void cancel();
    bool cancelled() const { return m_cancelled.load(); }
    // Wakes readers so that they look at their interrupt flag again.
    void wake();

    // Waits until the server has answered or the request failed; 0 or the
    // AVERROR of the failure (AVERROR_EXIT when timeoutMs passed first).
    int waitForAnswer(int timeoutMs);

    // The source's length (BASS_FILEPOS_END): the announced length; without
    // one, what arrived once the download has ended, and 0 before.
    int64_t fileLength() const;
    int64_t downloaded() const;
    bool ended() const;

private:
    friend class NetSource;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<uint8_t> m_data;
    int64_t m_contentLength = -1;
    bool m_answered = false;
    bool m_ended = false;
    int m_error = 0;
    std::atomic<bool> m_cancelled{false};
};

// Reads a URL stream's bytes as they arrive. A read past the downloaded part
// waits for more, unless interrupt is set. While the stream is being opened,
// a read that jumps ahead of the download (a demuxer looking for a tag at the
// end) meets the end at once, and a wait for data gives up after the
// network time-out.
class NetSource : public ByteSource
{
public:
    NetSource(std::shared_ptr<NetBuffer> buffer, const std::atomic<bool> *interrupt)
        : m_buffer(std::move(buffer)), m_interrupt(interrupt) {}
    void setOpening(bool opening, int timeoutMs);
    int read(uint8_t *buffer, int size) override;
    int64_t seek(int64_t offset, int whence) override;

private:
    std::shared_ptr<NetBuffer> m_buffer;
    const std::atomic<bool> *m_interrupt;
    int64_t m_pos = 0;
    bool m_opening = false;
    int m_timeoutMs = 0;
};

} // namespace HarmovoAudio
