#pragma once

#include <QRect>

// The desktop that windows and pop-ups are placed on. The variable
// HARMOVO_DESKTOP_GEOMETRY="x,y,width,height" puts one fixed rectangle in
// place of the screens, so tests and odd displays see the same desktop.
namespace DesktopGeometry {

// The rectangle the variable names, or an invalid one when it is unset or
// not four integers with a positive size.
QRect injected();

// The primary screen's virtual geometry (all screens of its group), or the
// injected rectangle.
QRect primaryVirtual();

// The same without the desktop's panels and docks: what pop-ups and windows
// are kept inside. The injected rectangle stands for it too.
QRect primaryAvailable();

} // namespace DesktopGeometry
