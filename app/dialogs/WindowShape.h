#pragma once

// Cuts a frameless window to a rounded rectangle, and moves one by hand.

#include <QPoint>
#include <QRect>
#include <QString>

class QMouseEvent;
class QWidget;

namespace WindowShape {

// Masks the window to the rounded rectangle (vertical radius: the
// horizontal one when negative); nothing on the offscreen platform, which
// draws no window shapes (and says so).
void setRounded(QWidget *window, const QRect &rect, int radius, int verticalRadius = -1);

// A picture button's style: border images of the folder's pictures for the
// normal, hover and pressed states.
QString pictureButtonStyle(const QString &folder, const QString &normal, const QString &hover,
                           const QString &pressed);

} // namespace WindowShape

// Dragging a frameless window by pressing anywhere on it: the closed hand
// while dragging, the pointing hand after.
class HandDrag
{
public:
    void press(QWidget *window, QMouseEvent *event);
    void move(QWidget *window, QMouseEvent *event);
    void release(QWidget *window);

private:
    QPoint m_pressPos;
    bool m_dragging = false;
};
