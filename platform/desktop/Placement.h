#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where pop-up panels and windows go. Each caller first computes the place
// its own rule gives (a corner at the pointer, under a button, beside the
// panel that opened it); a place that lies wholly in the desktop area is
// kept, one that would leave it is moved back in, so every row of a menu
// and every edge of a window can be reached. The results are top-left
// corners in screen coordinates.
namespace Placement {

// The area everything is kept inside: the primary screen's available
// geometry, or the injected desktop (DesktopGeometry).
QRect desktopArea();

// The corner that puts `rect` inside `area` with the least move; a rectangle
// larger than the area keeps its top-left corner on the area's.
QPoint inside(const QRect &rect, const QRect &area = desktopArea());

// A panel with its top-left corner at `point` (the pointer): it opens
// upwards (bottom edge at the point) when its bottom would leave the area,
// leftwards (right edge at the point) when its right edge would.
QPoint atPoint(const QPoint &point, const QSize &size, const QRect &area = desktopArea());

// A second-level panel whose own rule puts it at `place`, normally right of
// `parent`, the panel that opened it. It never covers its parent: a place
// over the parent moves to the parent's right edge. When it would leave the
// area on the right it opens on the parent's left side; a bottom below the
// area moves up onto the area's bottom.
QPoint beside(const QRect &parent, const QPoint &place, const QSize &size, const QRect &area = desktopArea());

// The lift of the song tables' and the download panel's list panels: a
// panel at `place` whose bottom reaches the area's bottom edge moves up to
// end `margin` px above it.
QPoint lifted(const QPoint &place, int height, int margin, const QRect &area = desktopArea());

// A drop-down whose own rule puts it at `place`, normally under `anchor`,
// the button that opened it. When its bottom would leave the area it opens
// above the button; when its right edge would, it ends at the button's
// right edge.
QPoint below(const QRect &anchor, const QPoint &place, const QSize &size, const QRect &area = desktopArea());

// A window centred over `over` (the player's window), kept inside the area;
// centred on the area when `over` is invalid (no player known).
QPoint centredOver(const QRect &over, const QSize &size, const QRect &area = desktopArea());

// Whether `rect` lies wholly inside the area.
bool fits(const QRect &rect, const QRect &area = desktopArea());

} // namespace Placement
