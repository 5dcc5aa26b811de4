#pragma once

// Builds a DOM tree only from a document that passes XmlLimits. Header-only,
// so that the core library need not link Qt XML: it serves the libraries
// that do.

#include "app/core/XmlLimits.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace XmlLimits {

// False for a document nested too deeply, too large or malformed.
inline bool setContent(QDomDocument &document, const QByteArray &bytes)
{
    return acceptable(bytes) && document.setContent(bytes);
}

// Reads a file within kMaxBytes and builds its tree, as setContent does.
inline bool setContentFromFile(QDomDocument &document, const QString &path)
{
    QByteArray bytes;
    return readCapped(path, &bytes) && setContent(document, bytes);
}

} // namespace XmlLimits
