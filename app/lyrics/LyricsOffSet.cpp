#include "app/lyrics/LyricsOffSet.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"
#include "app/core/XmlLimits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString elementName(const QString &songId)
{
    return QStringLiteral("lyric") + songId;
}

// Copies the document with the first element of that name below the root
// holding the value (appended to the root when there is none), one-space
// indented and without a declaration. False when the bytes are not a
// well-formed document.
bool rewrite(const QByteArray &in, const QString &name, const QString &value, QByteArray *out)
{
    QXmlStreamReader reader(in);
    QXmlStreamWriter writer(out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    int depth = 0;
    bool hasRoot = false;
    bool stored = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::Characters:
            // The writer indents afresh.
            if (!reader.isWhitespace())
                writer.writeCurrentToken(reader);
            break;
        case QXmlStreamReader::StartElement:
            if (depth > 0 && !stored && reader.name() == name) {
                // The element's whole text becomes the value, also when it had none.
                writer.writeStartElement(name);
                writer.writeAttributes(reader.attributes());
                writer.writeCharacters(value);
                writer.writeEndElement();
                reader.skipCurrentElement();
                stored = true;
                break;
            }
            hasRoot = true;
            ++depth;
            writer.writeCurrentToken(reader);
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 1 && !stored) {
                writer.writeTextElement(name, value);
                stored = true;
            }
            --depth;
            writer.writeCurrentToken(reader);
            break;
        default:
            writer.writeCurrentToken(reader);
            break;
        }
    }
    if (reader.hasError() || !hasRoot)
        return false;
    writer.writeEndDocument();
    return true;
}

} // namespace

QString LyricsOffSet::filePath()
{
    return AppPaths::dataDir() + QStringLiteral("LyricsOffset.xml");
}

bool LyricsOffSet::isStorableId(const QString &songId)
{
    // The id becomes part of an element name: anything else would write a
    // document that no later read could parse.
    static const QRegularExpression nameChars(QStringLiteral("^[A-Za-z0-9_.-]*$"));
    return nameChars.match(songId).hasMatch();
}

int LyricsOffSet::GetLyricsOffset(QString songId)
{
    if (!isStorableId(songId))
        return 0;
    // Every wheel notch reads the value back: a streaming pass instead of a
    // whole document. The file must still be well-formed, and within the
    // byte pass's limits, to count.
    QByteArray bytes;
    if (!XmlLimits::readCapped(filePath(), &bytes) || XmlLimits::scan(bytes) != XmlLimits::Verdict::Ok)
        return 0;
    const QString name = elementName(songId);
    QXmlStreamReader reader(bytes);
    int depth = 0;
    QString found;
    bool seen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (!seen && depth > 0 && reader.name() == name) {
                seen = true;
                found = XmlLimits::elementText(reader);
                continue;
            }
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (reader.hasError() || !seen)
        return 0;
    bool ok = false;
    const int offset = found.toInt(&ok, 10);
    return ok ? offset : 0;
}

bool LyricsOffSet::SetLyricsTimeOffset(QString songId, int offsetMs)
{
    if (!isStorableId(songId))
        return false;
    const QString path = filePath();
    QByteArray before;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        before = file.readAll();
        file.close();
    }
    const QString name = elementName(songId);
    const QString value = QString::number(offsetMs);
    QByteArray after;
    // The copy indents every level anew, so a file nested past the limit
    // would grow with the square of its depth: it counts as damaged.
    if (!XmlLimits::acceptable(before) || !rewrite(before, name, value, &after)) {
        if (!before.isEmpty() && moveAside(path).isEmpty())
            return false;
        after.clear();
        rewrite(QByteArrayLiteral("<offset/>"), name, value, &after);
    }

    if (!QDir().mkpath(AppPaths::dataDir()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return commitChecked(out, out.write(after) == after.size());
}
