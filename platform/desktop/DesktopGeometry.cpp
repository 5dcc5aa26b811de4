/*
 * Answers which rectangle counts as the desktop: the one from the environment if valid, else the
 * primary screen's. The variable is read anew on each call.
 */
#include "platform/desktop/DesktopGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace DesktopGeometry {

QRect injected()
{
    const QStringList parts = QString::fromLocal8Bit(qgetenv("HARMOVO_DESKTOP_GEOMETRY")).split(QLatin1Char(','));
    // An unset variable gives a single part and fails here.
    if (parts.size() != 4)
        return QRect();
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    // A size such as 0 by 600 makes an invalid QRect, so primary() falls back to the screen.
    return QRect(values[0], values[1], values[2], values[3]);
}

namespace {

// The injected rectangle, else that geometry of the primary screen.
QRect primary(QRect (QScreen::*geometry)() const)
{
    const QRect fixed = injected();
    if (fixed.isValid())
        return fixed;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the result is invalid, which Placement takes as no limit.
    return screen ? (screen->*geometry)() : QRect();
}

} // namespace

QRect primaryVirtual()
{
    return primary(&QScreen::virtualGeometry);
}

QRect primaryAvailable()
{
    return primary(&QScreen::availableVirtualGeometry);
}

} // namespace DesktopGeometry
