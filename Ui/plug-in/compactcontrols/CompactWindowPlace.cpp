/*
 * Restores, limits and saves the corner that the compact windows share. Restoring and dragging
 * both measure against availableDesktop() and take their lower limit from lowestTop(), so they
 * agree on how low a window may stand.
 */
#include "Ui/plug-in/compactcontrols/CompactWindowPlace.h"

#include "app/core/SettingsStore.h"
#include "platform/desktop/DesktopGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace CompactWindowPlace {

namespace {

const char kPositionKey[] = "MINIMODEL/POS";
const QPoint kDefaultCorner(200, 200);
// The strip keeps this much of the desktop above and below itself.
constexpr int kTopMargin = 20;
constexpr int kBottomMargin = 110;

int lowestTop(const QRect &desktop)
{
    return desktop.y() + desktop.height() - kBottomMargin;
}

} // namespace

QRect availableDesktop(const QPoint &point)
{
    const QRect injected = DesktopGeometry::injected();
    if (injected.isValid())
        return injected;
    // A point on no screen, such as a corner stored on a monitor since unplugged, falls to the
    // primary screen. Without any screen the result is a null rectangle, which contains no point,
    // so restoredPosition() then gives the default corner.
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint restoredPosition()
{
    QSettings settings = SettingsStore::open();
    QPoint corner = settings.value(QLatin1String(kPositionKey), kDefaultCorner).toPoint();
    const QRect desktop = availableDesktop(corner);
    if (!desktop.contains(corner))
        return kDefaultCorner;
    corner.setY(qMin(corner.y(), lowestTop(desktop)));
    return corner;
}

QPoint clampedDragTarget(const QPoint &target, int skinWidth, const QPoint &pointer)
{
    // The pointer and not the target picks the screen, so a drag takes over the next monitor's
    // limits once the pointer is there. On a 1920 by 1080 desktop at (0, 0), a skin 400 wide gets
    // x from 0 to 1520 and y from 20 to 970.
    const QRect desktop = availableDesktop(pointer);
    QPoint corner = target;
    if (corner.x() < desktop.x())
        corner.setX(desktop.x());
    if (corner.x() > desktop.x() + desktop.width() - skinWidth)
        corner.setX(desktop.x() + desktop.width() - skinWidth);
    if (corner.y() < desktop.y() + kTopMargin)
        corner.setY(desktop.y() + kTopMargin);
    if (corner.y() > lowestTop(desktop))
        corner.setY(lowestTop(desktop));
    return corner;
}

void store(const QPoint &corner)
{
    QSettings settings = SettingsStore::open();
    settings.setValue(QLatin1String(kPositionKey), corner);
}

} // namespace CompactWindowPlace
