#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a compact skin's window may stand. Every compact skin keeps its
// top-left corner under "MINIMODEL/POS" and keeps itself on the desktop
// with the same edge rules, so they live here once.
//
// The desktop is the available geometry (without panels and docks) of the
// screen at a given point; HARMOVO_DESKTOP_GEOMETRY="x,y,width,height"
// puts one fixed rectangle in its place, for tests and for trying the edge
// rules on any display.
namespace CompactWindowPlace {

// The corner a skin opens at: the stored one when it lies on the desktop
// (lifted to 110 px above its bottom when lower), otherwise (200, 200).
QPoint restoredPosition();

// The corner a drag to `target` may reach for a skin `skinWidth` wide,
// the pointer standing at `pointer`.
QPoint clampedDragTarget(const QPoint &target, int skinWidth, const QPoint &pointer);

// Writes the corner to the settings store.
void store(const QPoint &corner);

// The desktop rectangle that holds `point`: the available geometry of the
// screen under it, else of the primary screen.
QRect availableDesktop(const QPoint &point);

} // namespace CompactWindowPlace
