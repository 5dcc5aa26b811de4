#pragma once

// Cuts a frameless window to a rounded rectangle.

#include <QRect>

class QWidget;

namespace WindowShape {

// Masks the window to the rounded rectangle; nothing on the offscreen
// platform, which draws no window shapes (and says so).
void setRounded(QWidget *window, const QRect &rect, int radius);

} // namespace WindowShape
