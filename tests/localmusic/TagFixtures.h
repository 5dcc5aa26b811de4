/*
 * Builds ID3v2 and ASF tag bytes from small parts that nest: a text becomes a frame body, frames
 * join into a tag, and descriptors or descriptions become objects inside an ASF header. Sizes are
 * computed from the content given, so broken input has to be asked for, through asfObject's
 * statedSize or by changing the bytes afterwards. Nothing here checks that its arguments form a
 * valid tag.
 */
#pragma once

// Byte builders for tag fixtures: ID3v2 tags and frames, ASF headers.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>
#include <QtEndian>

namespace Fixture {

// Seven bits go into each byte, lowest group last: 300 = 2 * 128 + 44 gives 00 00 02 2C. Bits
// above the 28th are dropped.
inline QByteArray syncsafe(quint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        b[i] = char(n & 0x7F);
    return b;
}

inline QByteArray bigEndian32(quint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian(n, b.data());
    return b;
}

// Adds neither a byte order mark nor a terminator; callers append those where the format has them.
inline QByteArray utf16le(const QString &s)
{
    QByteArray b;
    for (QChar c : s)
        b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

inline QByteArray utf16be(const QString &s)
{
    QByteArray b;
    for (QChar c : s)
        b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return b;
}

inline QByteArray gbk(const QString &s)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(s);
}

// A version 2.3 frame (big-endian size) or 2.4 frame (syncsafe size).
inline QByteArray frame(const char *id, const QByteArray &body, int version = 3)
{
    // The size counts the body alone, so a 6-byte body makes a 16-byte frame.
    return QByteArray(id, 4) + (version == 4 ? syncsafe(quint32(body.size())) : bigEndian32(quint32(body.size())))
           + QByteArray(2, '\0') + body;
}

// A text frame body: the encoding byte, then the bytes as given.
inline QByteArray text(int encoding, const QByteArray &bytes)
{
    return QByteArray(1, char(encoding)) + bytes;
}

inline QByteArray utf16Text(const QString &s, bool bigEndian = false)
{
    return text(1, (bigEndian ? QByteArray("\xFE\xFF") + utf16be(s) : QByteArray("\xFF\xFE") + utf16le(s))
                       + QByteArray(2, '\0'));
}

// Header, frames and zero padding; the size counts frames and padding.
inline QByteArray tag(const QByteArray &frames, int version = 3, int flags = 0, int padding = 16)
{
    return QByteArray("ID3") + char(version) + char(0) + char(flags)
           + syncsafe(quint32(frames.size() + padding)) + frames + QByteArray(padding, '\0');
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    // Opening for writing empties an existing file, and leaving the function closes it, so a
    // reader sees the complete bytes.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ASF: little-endian numbers and the three objects the WMA reader knows.
inline QByteArray le16(quint16 n) { QByteArray b(2, '\0'); qToLittleEndian(n, b.data()); return b; }
inline QByteArray le32(quint32 n) { QByteArray b(4, '\0'); qToLittleEndian(n, b.data()); return b; }
inline QByteArray le64(quint64 n) { QByteArray b(8, '\0'); qToLittleEndian(n, b.data()); return b; }

inline QByteArray guid(const char *hex)
{
    // The hex digits are already in stored byte order; nothing is swapped.
    return QByteArray::fromHex(hex);
}
const char kHeaderGuid[] = "3026B2758E66CF11A6D900AA0062CE6C";
const char kContentGuid[] = "3326B2758E66CF11A6D900AA0062CE6C";
const char kExtendedGuid[] = "40A4D0D207E3D21197F000A0C95EA850";
const char kOtherGuid[] = "A1DCAB8C47A9CF118EE400C00C205365";  // file properties

inline QByteArray asfObject(const char *guidHex, const QByteArray &content, qint64 statedSize = -1)
{
    // The size includes the 24 bytes of identifier and size field. A statedSize of 0 or more
    // replaces it, even when false.
    return guid(guidHex) + le64(quint64(statedSize >= 0 ? statedSize : 24 + content.size())) + content;
}

inline QByteArray asfHeader(const QByteArray &objects, int count)
{
    // The fixed part is 16 + 8 + 4 + 2 = 30 bytes; count is written without comparing it to the
    // objects.
    return guid(kHeaderGuid) + le64(quint64(30 + objects.size())) + le32(quint32(count)) + QByteArray("\x01\x02", 2)
           + objects;
}

// The five texts of a content description object, stored as given.
inline QByteArray contentDescription(const QByteArray &title, const QByteArray &author,
                                     const QByteArray &copyright = {}, const QByteArray &description = {},
                                     const QByteArray &rating = {})
{
    QByteArray c;
    // All five byte lengths come first, 10 bytes together, then the texts.
    for (const QByteArray *t : {&title, &author, &copyright, &description, &rating})
        c += le16(quint16(t->size()));
    return c + title + author + copyright + description + rating;
}

inline QByteArray descriptor(const QString &name, quint16 type, const QByteArray &value)
{
    // The name's length includes its terminator: "WM/Year" takes 16 bytes.
    const QByteArray n = utf16le(name) + QByteArray(2, '\0');
    return le16(quint16(n.size())) + n + le16(type) + le16(quint16(value.size())) + value;
}

} // namespace Fixture
