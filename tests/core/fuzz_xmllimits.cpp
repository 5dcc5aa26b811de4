// Feeds arbitrary bytes to the byte pass and the nesting check, and holds
// what they let through to the limits: no element of a document judged Ok
// has more attributes, or is nested deeper, than allowed.
#include "app/core/XmlLimits.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const XmlLimits::Verdict scanned = XmlLimits::scan(bytes);
    const XmlLimits::Verdict checked = XmlLimits::check(bytes);
    if (scanned == XmlLimits::Verdict::Malformed || (scanned != XmlLimits::Verdict::Ok && checked != scanned))
        __builtin_trap();
    if (checked != XmlLimits::Verdict::Ok)
        return 0;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (++depth > XmlLimits::kMaxDepth || reader.attributes().size() > XmlLimits::kMaxAttributes)
                __builtin_trap();
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (reader.hasError())
        __builtin_trap();
    return 0;
}
