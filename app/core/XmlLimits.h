#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

// QDomDocument recurses once per nesting level while it builds its tree, so a
// deeply nested reply or file overflows the stack; QXmlStreamReader compares
// every attribute with each earlier one of its element, so one element of
// 100,000 attributes holds a reader for a minute. Every document from the
// service or from disk passes these checks before any reader sees it.
namespace XmlLimits {

// Far deeper than any document the program reads or writes (lists nest four
// levels), far shallower than what exhausts an 8 MiB stack.
constexpr int kMaxDepth = 256;
// Larger than any list, task file or reply the program meets; reading more
// than this on the GUI thread would hang the window.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
// A song element carries eleven attributes, a task twenty-odd; a few hundred
// keep the readers' pairwise attribute check to a few tens of thousands of
// comparisons.
constexpr int kMaxAttributes = 256;
// One text (or CDATA section, comment, processing instruction) or one
// attribute value. A lyrics reply carries its whole LRC file in Base64 as
// one text: LRC files are a few kilobytes, the largest a few tens.
constexpr qint64 kMaxValueBytes = 1024 * 1024;
// One start tag, from "<" to ">", names and values included: room for one
// value at its limit and the rest of an ordinary tag.
constexpr qint64 kMaxTagBytes = kMaxValueBytes + 64 * 1024;

// TooWide: a start tag, the attributes of one element or a single text or
// value past its limit, or a document type with declarations of its own.
enum class Verdict { Ok, TooLarge, TooDeep, TooWide, Malformed };

// The size and the byte pass first, then one stream over the bytes for the
// nesting and the syntax; nothing is built.
Verdict check(const QByteArray &bytes, int maxDepth = kMaxDepth, qint64 maxBytes = kMaxBytes);

// Only the size and the byte pass: Ok or a limit broken, never Malformed.
// Linear in the length; it does not judge the syntax, so a stream reader
// that follows it still reports a broken document as such.
Verdict scan(const QByteArray &bytes, qint64 maxBytes = kMaxBytes);

inline bool acceptable(const QByteArray &bytes, int maxDepth = kMaxDepth, qint64 maxBytes = kMaxBytes)
{
    return check(bytes, maxDepth, maxBytes) == Verdict::Ok;
}

// A verdict of a limit, as against one of syntax: the document is refused
// whatever its content, and a stored one is set aside.
inline bool refused(Verdict verdict)
{
    return verdict == Verdict::TooLarge || verdict == Verdict::TooDeep || verdict == Verdict::TooWide;
}

// Reads a whole file of at most maxBytes. False when it cannot be opened or is
// larger, without reading it.
bool readCapped(const QString &path, QByteArray *bytes, qint64 maxBytes = kMaxBytes);
// The rest of an open device, likewise; a larger one is read to one byte
// past the cap.
bool readCapped(QIODevice &device, QByteArray *bytes, qint64 maxBytes = kMaxBytes);

// The texts inside the element the reader is at, joined, as
// readElementText(IncludeChildElements) gives them, leaving the reader at its
// end; that call recurses once per level and overflows the stack on a
// document the byte pass alone let through.
QString elementText(QXmlStreamReader &reader);

// A stream reader over bytes through a device, read in blocks: given the
// bytes themselves, the reader decodes the whole document into one string
// first.
class BlockReader : public QXmlStreamReader
{
public:
    explicit BlockReader(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        setDevice(&m_buffer);
    }

private:
    QByteArray m_bytes; // shared with the caller's, not copied
    QBuffer m_buffer;
};

} // namespace XmlLimits
