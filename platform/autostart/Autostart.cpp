/*
 * Turns start at login on and off by writing or deleting one desktop entry. The file is the only
 * state: setEnabled() creates or removes it and isEnabled() looks for it, both at the path
 * entryPath() gives.
 */
#include "platform/autostart/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/harmovo.desktop");
}

// Two passes, in this order: a$b%c first becomes "a\$b%%c" in quotes, then "a\\$b%%c". A backslash
// in the path ends up as four.
QString execValue(const QString &program)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; % is the
    // field-code escape. Then the escapes of every string value apply, so a
    // backslash is finally written twice over.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

bool setEnabled(bool enabled, const QString &program)
{
    const QString path = entryPath();
    // An entry that is already absent counts as success.
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);

    const QString executable = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Harmovo\n"
        "Exec=%1\n"
        "Icon=harmovo\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n").arg(execValue(executable));
    // Writes to a temporary file that commit() renames over the entry, so a failure keeps the old
    // one. A failed write also makes commit() return false, which is why write() goes unchecked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool isEnabled()
{
    return QFileInfo::exists(entryPath());
}

} // namespace Autostart
