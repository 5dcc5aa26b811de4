/*
 * Decodes raw tag bytes into QString, ending at the length or the first zero. The 8-bit decoders
 * share untilZeroByte(), while UTF-16 is put together unit by unit.
 */
#include "app/core/media/TagText.h"

#include <QTextCodec>

#include <cstring>

namespace Harmovo {
namespace TagText {

namespace {

// A zero or negative length gives 0 without touching the bytes; the cap keeps the result within
// the int that Qt takes.
int untilZeroByte(const char *bytes, qint64 length)
{
    if (length <= 0)
        return 0;
    const void *zero = std::memchr(bytes, 0, size_t(length));
    const qint64 n = zero ? static_cast<const char *>(zero) - bytes : length;
    return int(qMin<qint64>(n, INT_MAX));
}

} // namespace

QString fromGb18030(const char *bytes, qint64 length)
{
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec->toUnicode(bytes, untilZeroByte(bytes, length));
}

QString fromUtf16(const char *bytes, qint64 length, bool bigEndian)
{
    QString text;
    // Five bytes make 2 units. Big-endian 4E 2D gives 0x4E2D, as does little-endian 2D 4E.
    const qint64 units = length > 0 ? length / 2 : 0;
    text.reserve(int(qMin<qint64>(units, INT_MAX / 2)));
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    for (qint64 i = 0; i < units; ++i) {
        const ushort unit = bigEndian ? ushort(p[2 * i] << 8 | p[2 * i + 1])
                                      : ushort(p[2 * i + 1] << 8 | p[2 * i]);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString fromUtf8(const char *bytes, qint64 length)
{
    return QString::fromUtf8(bytes, untilZeroByte(bytes, length));
}

} // namespace TagText
} // namespace Harmovo
