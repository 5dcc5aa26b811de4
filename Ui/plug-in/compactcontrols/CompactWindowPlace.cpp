#include "Ui/plug-in/compactcontrols/CompactWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStringList>

namespace CompactWindowPlace {

namespace {

const char kPositionKey[] = "MINIMODEL/POS";
const QPoint kDefaultCorner(200, 200);
// The strip keeps this much of the desktop above and below itself.
constexpr int kTopMargin = 20;
constexpr int kBottomMargin = 110;

QRect injectedDesktop()
{
    const QStringList parts = QString::fromLocal8Bit(qgetenv("HARMOVO_DESKTOP_GEOMETRY")).split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

int lowestTop(const QRect &desktop)
{
    return desktop.y() + desktop.height() - kBottomMargin;
}

} // namespace

QRect availableDesktop(const QPoint &point)
{
    const QRect injected = injectedDesktop();
    if (injected.isValid())
        return injected;
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint restoredPosition()
{
    QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    QPoint corner = settings.value(QLatin1String(kPositionKey), kDefaultCorner).toPoint();
    const QRect desktop = availableDesktop(corner);
    if (!desktop.contains(corner))
        return kDefaultCorner;
    corner.setY(qMin(corner.y(), lowestTop(desktop)));
    return corner;
}

QPoint clampedDragTarget(const QPoint &target, int skinWidth, const QPoint &pointer)
{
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
    QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    settings.setValue(QLatin1String(kPositionKey), corner);
}

} // namespace CompactWindowPlace
