/*
 * Turns arbitrary text into single file names and tests whether a path stays below a folder.
 * component() loses information by replacing and cutting, while encodeComponent() can be undone
 * and so gives nothing rather than a cut name. The folder tests compare cleaned path texts.
 */
#include "app/core/SafeFileName.h"

#include <QDir>
#include <QUrl>

namespace {

bool isUnsafeChar(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Longest prefix of text that fits in maxBytes of UTF-8, never splitting a
// surrogate pair.
QString cutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured as one unit of four bytes: with maxBytes 5, "ab" and an
        // emoji stop at i = 2.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = text.mid(i, width).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += width;
    }
    return text.left(i);
}

} // namespace

QString SafeFileName::component(const QString &name, int maxBytes)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        out += isUnsafeChar(c) ? QChar(QLatin1Char('_')) : c;
    if (out.isEmpty() || out == QLatin1String("."))
        out = QStringLiteral("_");
    else if (out == QLatin1String(".."))
        out = QStringLiteral("__");
    return cutToBytes(out, qBound(1, maxBytes, int(kMaxBytes)));
}

QString SafeFileName::component(const QString &name, const QString &extension)
{
    // For ".lrc" the name may take 255 - 4 = 251 bytes.
    return component(name, kMaxBytes - extension.toUtf8().size()) + extension;
}

QString SafeFileName::encodeComponent(const QString &name)
{
    if (name.isEmpty())
        return QString();
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // "%" is encoded too, or decoding would be ambiguous: "50%" becomes "50%25", and ".."
        // becomes "%2E.".
        if (isUnsafeChar(c) || c == QLatin1Char('%') || (i == 0 && c == QLatin1Char('.')))
            out += QString::asprintf("%%%02X", c.unicode());
        else
            out += c;
    }
    if (out.toUtf8().size() > kMaxBytes)
        return QString();
    return out;
}

QString SafeFileName::decodeComponent(const QString &fileName)
{
    return QUrl::fromPercentEncoding(fileName.toUtf8());
}

bool SafeFileName::isInside(const QString &folder, const QString &path)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The added "/" keeps "/music2/a" from counting as inside "/music".
    return target.startsWith(base + QLatin1Char('/')) && target.size() > base.size() + 1;
}

QString SafeFileName::pathInside(const QString &folder, const QString &fileName)
{
    // Cleaning resolves ".." before the test: "/music" with "../x" becomes "/x", which isInside()
    // refuses.
    const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    return isInside(folder, candidate) ? candidate : QString();
}
