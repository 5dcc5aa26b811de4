/*
 * Computes where windows and pop-ups go so that they stay on the desktop. Most functions first
 * choose a preferred side, then let inside() push the rectangle into the area. An invalid area
 * means no limit.
 */
#include "platform/desktop/Placement.h"

#include "platform/desktop/DesktopGeometry.h"

namespace Placement {

namespace {

// The first coordinate of a span of `length` that lies in [low, high).
int clampSpan(int start, int length, int low, int high)
{
    // The low end is checked last and wins: in [0, 1920) a length of 300 at 1800 moves to 1620,
    // but a length of 2000 gives -80 and then 0, keeping the start visible.
    if (start + length > high)
        start = high - length;
    return start < low ? low : start;
}

// One past the last pixel; QRect::right() is one less.
int rightEnd(const QRect &rect)
{
    return rect.x() + rect.width();
}

int bottomEnd(const QRect &rect)
{
    return rect.y() + rect.height();
}

} // namespace

QRect desktopArea()
{
    return DesktopGeometry::primaryAvailable();
}

bool fits(const QRect &rect, const QRect &area)
{
    return !area.isValid() || area.contains(rect);
}

QPoint inside(const QRect &rect, const QRect &area)
{
    if (!area.isValid())
        return rect.topLeft();
    return QPoint(clampSpan(rect.x(), rect.width(), area.x(), rightEnd(area)),
                  clampSpan(rect.y(), rect.height(), area.y(), bottomEnd(area)));
}

// Opens to the right and below the point, and flips each axis on its own: 300 wide at x 1800 with
// the edge at 1920 opens at 1500.
QPoint atPoint(const QPoint &point, const QSize &size, const QRect &area)
{
    if (!area.isValid())
        return point;
    QPoint corner = point;
    if (corner.x() + size.width() > rightEnd(area))
        corner.setX(point.x() - size.width());
    if (corner.y() + size.height() > bottomEnd(area))
        corner.setY(point.y() - size.height());
    return inside(QRect(corner, size), area);
}

QPoint beside(const QRect &parent, const QPoint &place, const QSize &size, const QRect &area)
{
    QPoint corner = place;
    // A place within the parent's width would cover it, so it moves to the parent's right edge.
    if (corner.x() >= parent.x() && corner.x() < rightEnd(parent))
        corner.setX(rightEnd(parent));
    if (!area.isValid())
        return corner;
    // Flips to the left only if there is room; otherwise inside() slides it back over the parent.
    if (corner.x() + size.width() > rightEnd(area) && parent.x() - size.width() >= area.x())
        corner.setX(parent.x() - size.width());
    if (corner.y() + size.height() > bottomEnd(area))
        corner.setY(bottomEnd(area) - size.height());
    return inside(QRect(corner, size), area);
}

QPoint lifted(const QPoint &place, int height, int margin, const QRect &area)
{
    // Only the bottom counts: a place beyond the right edge is beside()'s.
    if (!area.isValid() || place.y() + height < bottomEnd(area))
        return place;
    // With a bottom of 1080, height 200 and margin 10, a place at y 900 moves to 870. Just
    // touching the bottom counts as too low.
    return QPoint(place.x(), bottomEnd(area) - height - margin);
}

QPoint below(const QRect &anchor, const QPoint &place, const QSize &size, const QRect &area)
{
    if (!area.isValid())
        return place;
    QPoint corner = place;
    // Goes above the anchor only if it fits there whole.
    if (corner.y() + size.height() > bottomEnd(area) && anchor.y() - size.height() >= area.y())
        corner.setY(anchor.y() - size.height());
    // Lines up the right edges: an anchor ending at 1900 puts a 300 wide pop-up at 1600.
    if (corner.x() + size.width() > rightEnd(area))
        corner.setX(rightEnd(anchor) - size.width());
    return inside(QRect(corner, size), area);
}

QPoint centredOver(const QRect &over, const QSize &size, const QRect &area)
{
    // Without a valid rectangle to cover, the area itself is used.
    const QRect centre = over.isValid() ? over : area;
    const QPoint corner(centre.x() + (centre.width() - size.width()) / 2,
                        centre.y() + (centre.height() - size.height()) / 2);
    return inside(QRect(corner, size), area);
}

} // namespace Placement
