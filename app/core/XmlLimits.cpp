#include "XmlLimits.h"

#include <QFile>
#include <QXmlStreamReader>

namespace XmlLimits {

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
    // A device file or a pipe reports size 0; read one byte past the cap to tell.
    const QByteArray read = file.read(maxBytes + 1);
    if (read.size() > maxBytes || file.error() != QFileDevice::NoError)
        return false;
    *bytes = read;
    return true;
}

} // namespace XmlLimits
