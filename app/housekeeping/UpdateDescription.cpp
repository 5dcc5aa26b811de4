#include "app/housekeeping/UpdateDescription.h"

#include <QTextCodec>
#include <QList>

bool UpdateDescription::parse(const QByteArray &body, UpdateDescription *out)
{
    const QString text = QTextCodec::codecForName("GB18030")->toUnicode(body);
    if (text.isEmpty())
        return false;

    static const QString descriptionKey = QStringLiteral("description=");
    static const QString urlKey = QStringLiteral("url=");
    static const QString versionKey = QStringLiteral("version=");
    static const QString minimumKey = QStringLiteral("minimumversion=");

    // A description at the very start leaves no room for the other keys.
    const int description = text.indexOf(descriptionKey);
    if (description <= 0)
        return false;

    const int url = text.indexOf(urlKey);
    if (url < 0)
        return false;
    const int urlStart = url + urlKey.size();
    const int urlEnd = text.indexOf(descriptionKey, urlStart);

    // "version=" also matches inside "minimumversion=", so the plain key
    // must come first; its value ends where "minimumversion=" starts.
    const int version = text.indexOf(versionKey);
    if (version < 0)
        return false;
    const QString rest = text.mid(version + versionKey.size());
    const int minimum = rest.indexOf(minimumKey);
    if (minimum < 0)
        return false;

    out->version = rest.left(minimum).trimmed();
    out->url = (urlEnd < 0 ? text.mid(urlStart) : text.mid(urlStart, urlEnd - urlStart)).trimmed();
    out->description = text.mid(description + descriptionKey.size()).trimmed();
    return true;
}

namespace {
// The components of a dotted number ("2.0.10"), or none when the text is
// anything else. (QVersionNumber is not used: copies of it lose their
// inline components under GCC 12's optimiser.)
QList<qulonglong> dottedNumber(const QString &text)
{
    QList<qulonglong> parts;
    for (const QString &part : text.split(QLatin1Char('.'))) {
        bool ok = !part.isEmpty() && part.size() <= 18;
        for (const QChar c : part)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok)
            return {};
        parts << part.toULongLong();
    }
    return parts;
}
} // namespace

bool isNewerVersion(const QString &announced, const QString &running)
{
    QList<qulonglong> a = dottedNumber(announced);
    QList<qulonglong> r = dottedNumber(running);
    if (a.isEmpty() || r.isEmpty())
        return QString::compare(announced, running) > 0;
    // Missing components count as 0: "2.1" equals "2.1.0".
    while (a.size() < r.size())
        a << 0;
    while (r.size() < a.size())
        r << 0;
    return a > r;
}
