#include "XmlLimits.h"

#include <QFile>
#include <QXmlStreamReader>

namespace XmlLimits {

namespace {
constexpr qint64 kReadBlock = 64 * 1024;
}

Verdict check(const QByteArray &bytes, int maxDepth, qint64 maxBytes)
{
    if (bytes.size() > maxBytes)
        return Verdict::TooLarge;
    QXmlStreamReader reader(bytes);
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

bool readCapped(const QString &path, QByteArray *bytes, qint64 maxBytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!file.isSequential() && file.size() > maxBytes)
        return false;
    // A device file or a pipe reports size 0, so what arrives is counted to
    // one byte past the cap. In blocks: QIODevice::read(n) sets aside all n
    // bytes before it reads, 64 MiB for every small file.
    QByteArray read;
    while (read.size() <= maxBytes) {
        const QByteArray block = file.read(qMin<qint64>(kReadBlock, maxBytes + 1 - read.size()));
        if (block.isEmpty())
            break;
        read += block;
    }
    if (read.size() > maxBytes || file.error() != QFileDevice::NoError)
        return false;
    *bytes = read;
    return true;
}

} // namespace XmlLimits
