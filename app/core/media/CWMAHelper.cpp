#include "app/core/media/CWMAHelper.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// ASF object identifiers as they are stored (GUIDs in little-endian form).
const uchar WMA_HEAD[16] = {  // Header Object 75B22630-668E-11CF-A6D9-00AA0062CE6C
    0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uchar WMA_STANDTAG[16] = {  // Content Description 75B22633-668E-11CF-A6D9-00AA0062CE6C
    0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uchar WMA_EXTAG[16] = {  // Extended Content Description D2D0A440-E307-11D2-97F0-00A0C95EA850
    0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

// "WM/AlbumTitle" and "WM/Year" in UTF-16LE, without terminator.
const char ALBUM[26] = {'W', 0, 'M', 0, '/', 0, 'A', 0, 'l', 0, 'b', 0, 'u', 0,
                        'm', 0, 'T', 0, 'i', 0, 't', 0, 'l', 0, 'e', 0};
const char YEAR[14] = {'W', 0, 'M', 0, '/', 0, 'Y', 0, 'e', 0, 'a', 0, 'r', 0};

const int kObjectHeader = 24;  // identifier and 64-bit size
const int kTextLimit = 256;

// Sequential reads inside one object: nothing past the object's stated end
// is read, so a length from the file can only make the reader stop early.
class ObjectReader
{
public:
    ObjectReader(QIODevice &in, qint64 end) : m_in(in), m_end(end) {}

    bool bytes(char *out, qint64 n)
    {
        if (!fits(n))
            return false;
        return m_in.read(out, n) == n;
    }
    bool u16(quint16 &value)
    {
        uchar b[2];
        if (!bytes(reinterpret_cast<char *>(b), 2))
            return false;
        value = quint16(b[0] | b[1] << 8);
        return true;
    }
    bool skip(qint64 n)
    {
        return fits(n) && m_in.seek(m_in.pos() + n);
    }
    // A text of `length` bytes of which at most `limit` are kept.
    bool text(quint16 length, char *out, quint32 &stored, int limit)
    {
        const int keep = std::min<int>(length, limit);
        if (!bytes(out, keep) || !skip(length - keep))
            return false;
        stored = quint32(keep);
        return true;
    }

private:
    bool fits(qint64 n) const { return n >= 0 && m_in.pos() + n <= m_end; }

    QIODevice &m_in;
    qint64 m_end;
};

bool readRaw(QIODevice &in, uchar *out, qint64 n)
{
    return in.read(reinterpret_cast<char *>(out), n) == n;
}

quint32 low32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void readContentDescription(ObjectReader &object, _FTag_ *tag)
{
    quint16 lengths[5];  // title, author, copyright, description, rating
    for (quint16 &length : lengths) {
        if (!object.u16(length))
            return;
    }
    if (!object.text(lengths[0], tag->title, tag->titleLength, kTextLimit))
        return;
    object.text(lengths[1], tag->artist, tag->artistLength, kTextLimit);
}

void readExtendedContentDescription(ObjectReader &object, _FTag_ *tag)
{
    quint16 count = 0;
    if (!object.u16(count))
        return;
    for (int i = 0; i < count; ++i) {
        char name[kTextLimit];
        quint32 nameStored = 0;
        quint16 nameLength = 0, type = 0, valueLength = 0;
        if (!object.u16(nameLength) || !object.text(nameLength, name, nameStored, kTextLimit)
            || !object.u16(type) || !object.u16(valueLength))
            return;
        if (type == 3) {  // a 32-bit number
            if (!object.skip(4))
                return;
            continue;
        }
        if (valueLength == 0)
            continue;
        // Only the leading bytes of the name are compared, so
        // "WM/AlbumTitleSort" counts as the album too.
        bool ok;
        if (nameStored >= sizeof ALBUM && std::memcmp(name, ALBUM, sizeof ALBUM) == 0)
            ok = object.text(valueLength, tag->album, tag->albumLength, kTextLimit);
        else if (nameStored >= sizeof YEAR && std::memcmp(name, YEAR, sizeof YEAR) == 0)
            ok = object.text(valueLength, tag->year, tag->yearLength, int(sizeof tag->year));
        else
            ok = object.skip(valueLength);
        if (!ok)
            return;
    }
}

} // namespace

int CWMAHelper::ReadWMAID3(const char *path, _FTag_ *tag)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    return ReadWMAID3(file, tag);
}

int CWMAHelper::ReadWMAID3(QIODevice &in, _FTag_ *tag)
{
    const qint64 start = in.pos();
    uchar id[16];
    if (!readRaw(in, id, 16))
        return Unreadable;
    if (std::memcmp(id, WMA_HEAD, 16) != 0)
        return NotAsf;

    uchar size[8];
    if (!readRaw(in, size, 8))
        return Read;
    const qint64 headerEnd = start + low32(size);
    qint64 position = start + 30;  // after the object count and two reserved bytes
    while (position < headerEnd && in.seek(position)) {
        uchar object[kObjectHeader];
        if (!readRaw(in, object, kObjectHeader))
            break;
        const quint32 objectSize = low32(object + 16);
        if (objectSize < quint32(kObjectHeader))
            break;
        ObjectReader reader(in, position + objectSize);
        if (std::memcmp(object, WMA_STANDTAG, 16) == 0)
            readContentDescription(reader, tag);
        else if (std::memcmp(object, WMA_EXTAG, 16) == 0)
            readExtendedContentDescription(reader, tag);
        position += objectSize;
    }
    return Read;
}
