#include "XmlLimits.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstring>

namespace XmlLimits {

namespace {

constexpr qint64 kReadBlock = 64 * 1024;

// Where needle starts at or after from, or end when it does not.
qint64 find(const QByteArray &bytes, const char *needle, qint64 from)
{
    const int at = bytes.indexOf(needle, int(from));
    return at < 0 ? bytes.size() : at;
}

bool startsWith(const char *p, qint64 left, const char *prefix)
{
    const size_t size = std::strlen(prefix);
    return left >= qint64(size) && std::memcmp(p, prefix, size) == 0;
}

// The end (one past ">") of a declaration such as <!DOCTYPE ...>, whose
// internal subset holds markup of its own between brackets; *subset tells
// whether it has one.
qint64 declarationEnd(const QByteArray &bytes, qint64 from, bool *subset)
{
    *subset = false;
    const char *p = bytes.constData();
    const qint64 n = bytes.size();
    int brackets = 0;
    char quote = 0;
    for (qint64 i = from; i < n; ++i) {
        const char c = p[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
            *subset = true;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return n;
}

// One start tag from its "<": its length, its attributes (one "=" outside
// quotes each) and each value. Sets *end one past its ">".
bool startTagWithin(const QByteArray &bytes, qint64 from, qint64 *end)
{
    const char *p = bytes.constData();
    const qint64 n = bytes.size();
    int attributes = 0;
    qint64 i = from + 1;
    while (i < n) {
        if (i - from > kMaxTagBytes)
            return false;
        const char c = p[i];
        if (c == '"' || c == '\'') {
            const void *close = std::memchr(p + i + 1, c, size_t(n - i - 1));
            const qint64 closeAt = close ? static_cast<const char *>(close) - p : n;
            if (closeAt - (i + 1) > kMaxValueBytes)
                return false;
            i = closeAt + 1;
        } else if (c == '=') {
            if (++attributes > kMaxAttributes)
                return false;
            ++i;
        } else if (c == '>') {
            ++i;
            break;
        } else {
            ++i;
        }
    }
    *end = qMin(i, n);
    return qMin(i, n) - from <= kMaxTagBytes;
}

} // namespace

// Bytes, not characters: the markup characters are ASCII in every encoding a
// reader accepts (in UTF-16 each is followed or preceded by a zero byte), so
// the pass needs no decoding and counts a UTF-16 document's lengths double.
Verdict scan(const QByteArray &bytes, qint64 maxBytes)
{
    if (bytes.size() > maxBytes)
        return Verdict::TooLarge;
    const char *p = bytes.constData();
    const qint64 n = bytes.size();
    qint64 i = 0;
    while (i < n) {
        const void *open = std::memchr(p + i, '<', size_t(n - i));
        const qint64 at = open ? static_cast<const char *>(open) - p : n;
        if (at - i > kMaxValueBytes)
            return Verdict::TooWide;
        if (at == n)
            break;
        const char *here = p + at;
        const qint64 left = n - at;
        qint64 end;
        qint64 limit = kMaxValueBytes;
        if (startsWith(here, left, "<!--")) {
            end = qMin(find(bytes, "-->", at + 4) + 3, n);
        } else if (startsWith(here, left, "<![CDATA[")) {
            end = qMin(find(bytes, "]]>", at + 9) + 3, n);
        } else if (startsWith(here, left, "<?")) {
            end = qMin(find(bytes, "?>", at + 2) + 2, n);
        } else if (startsWith(here, left, "<!")) {
            // No document the program reads declares anything; declared
            // default attributes and entities would reach every element,
            // past the limits counted here.
            bool subset;
            end = declarationEnd(bytes, at + 2, &subset);
            if (subset)
                return Verdict::TooWide;
        } else if (startsWith(here, left, "</")) {
            end = qMin(find(bytes, ">", at + 2) + 1, n);
            limit = kMaxTagBytes;
        } else {
            if (!startTagWithin(bytes, at, &end))
                return Verdict::TooWide;
            limit = kMaxTagBytes;
        }
        if (end - at > limit)
            return Verdict::TooWide;
        i = end;
    }
    return Verdict::Ok;
}

Verdict check(const QByteArray &bytes, int maxDepth, qint64 maxBytes)
{
    const Verdict limits = scan(bytes, maxBytes);
    if (limits != Verdict::Ok)
        return limits;
    BlockReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return Verdict::TooDeep;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? Verdict::Malformed : Verdict::Ok;
}

QString elementText(QXmlStreamReader &reader)
{
    QString text;
    if (!reader.isStartElement())
        return text;
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

bool readCapped(const QString &path, QByteArray *bytes, qint64 maxBytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!file.isSequential() && file.size() > maxBytes)
        return false;
    return readCapped(file, bytes, maxBytes) && file.error() == QFileDevice::NoError;
}

bool readCapped(QIODevice &device, QByteArray *bytes, qint64 maxBytes)
{
    bytes->clear();
    // A device file or a pipe reports size 0, so what arrives is counted to
    // one byte past the cap. In blocks: QIODevice::read(n) sets aside all n
    // bytes before it reads, 64 MiB for every small file.
    QByteArray read;
    while (read.size() <= maxBytes) {
        const QByteArray block = device.read(qMin<qint64>(kReadBlock, maxBytes + 1 - read.size()));
        if (block.isEmpty())
            break;
        read += block;
    }
    if (read.size() > maxBytes)
        return false;
    *bytes = read;
    return true;
}

} // namespace XmlLimits
