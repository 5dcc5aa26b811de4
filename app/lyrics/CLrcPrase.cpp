#include "app/lyrics/CLrcPrase.h"

#include "app/core/XmlDocument.h"

#include <QDomDocument>

CLrcPrase::CLrcPrase(const QByteArray &reply)
{
    // A reply nested too deeply or too large gives no lyrics, like bad XML.
    QDomDocument doc;
    if (!XmlLimits::setContent(doc, reply))
        return;
    // Any depth below the root; the root itself does not count.
    const QDomNodeList lyrics = doc.documentElement().elementsByTagName(QStringLiteral("lyric"));
    if (lyrics.isEmpty())
        return;
    // fromBase64 skips characters outside the alphabet (line breaks, blanks).
    m_lrc = QByteArray::fromBase64(lyrics.at(0).toElement().text().toLatin1());
}
