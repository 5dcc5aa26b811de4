#pragma once

// A read-only in-memory file over a fuzzer's input, without copying it.

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

class MemoryFile : public QBuffer
{
public:
    MemoryFile(const uint8_t *data, size_t size)
        : m_bytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)))
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly);
    }

private:
    QByteArray m_bytes;
};
