#include "app/core/SettingsRepair.h"

#include "app/core/AtomicWrite.h"
#include "app/core/HexDigit.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QSaveFile>

namespace {

// Larger files are not settings the program wrote; Qt reads them whole
// either way.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The first bytes of an INI-escaped text from `from`, as Qt's INI reader
// unescapes them (\xH..., \ooo, \n and the other C escapes).
QByteArray unescapedPrefix(const QByteArray &text, int from, int wanted)
{
    QByteArray out;
    int i = from;
    while (i < text.size() && out.size() < wanted) {
        const char c = text.at(i++);
        if (c != '\\' || i >= text.size()) {
            out += c;
            continue;
        }
        const char e = text.at(i++);
        if (e == 'x') {
            uint value = 0;
            while (i < text.size() && hexDigit(text.at(i)) >= 0)
                value = value * 16 + uint(hexDigit(text.at(i++)));
            out += char(value & 0xff);
        } else if (isOctal(e)) {
            uint value = uint(e - '0');
            while (i < text.size() && isOctal(text.at(i)))
                value = value * 8 + uint(text.at(i++) - '0');
            out += char(value & 0xff);
        } else {
            static const QByteArray from("abfnrtv"), to("\a\b\f\n\r\t\v");
            const int k = from.indexOf(e);
            out += k >= 0 ? to.at(k) : e;
        }
    }
    return out;
}

// Whether every "@Variant(" in a stored value names a type the program
// stores (a colour or a font) or too few bytes to be read at all.
bool variantsReadable(const QByteArray &value)
{
    static const QByteArray marker("@Variant(");
    for (int at = value.indexOf(marker); at >= 0; at = value.indexOf(marker, at + 1)) {
        if (at > 0 && value.at(at - 1) == '@')
            continue; // "@@Variant(" is a plain text
        const QByteArray head = unescapedPrefix(value, at + marker.size(), 4);
        if (head.size() < 4)
            continue;
        const uint type = (uint(uchar(head[0])) << 24) | (uint(uchar(head[1])) << 16)
                          | (uint(uchar(head[2])) << 8) | uint(uchar(head[3]));
        if (type != QMetaType::QColor && type != QMetaType::QFont)
            return false;
    }
    return true;
}

} // namespace

QStringList SettingsRepair::setAsideUnreadable(const QString &path)
{
    QFile file(path);
    if (file.size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();

    QStringList removed;
    QByteArray kept;
    QByteArray section;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            section = trimmed.mid(1, trimmed.indexOf(']') - 1);
        const int equals = line.indexOf('=');
        if (equals > 0 && !variantsReadable(line.mid(equals + 1))) {
            const QString key = QString::fromUtf8(line.left(equals).trimmed());
            removed << (section.isEmpty() ? key : QString::fromUtf8(section) + QLatin1Char('/') + key);
            continue;
        }
        kept += line;
        if (n + 1 < lines.size())
            kept += '\n';
    }
    if (removed.isEmpty())
        return {};

    // The original stays whole beside the store; the store loses only the
    // lines that would end the program.
    const QString aside = moveAside(path);
    if (aside.isEmpty())
        return {};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !commitChecked(out, out.write(kept) == kept.size())) {
        QFile::rename(aside, path);
        return {};
    }
    return removed;
}
