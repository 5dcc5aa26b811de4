#include "app/dialogs/MacSlider.h"

#include <QWheelEvent>

MacSlider::MacSlider(QWidget *parent)
    : QSlider(parent)
{
}

void MacSlider::wheelEvent(QWheelEvent *event)
{
    // A horizontal gesture to the left (negative delta) raises the value; a
    // vertical one raises it when turned away from the user.
    const QPoint angle = event->angleDelta();
    const bool horizontal = angle.y() == 0 && angle.x() != 0;
    const int delta = horizontal ? angle.x() : angle.y();
    event->accept();
    if (delta == 0)
        return;
    const bool up = horizontal ? delta < 0 : delta > 0;
    setValue(value() + (up ? kWheelStep : -kWheelStep));
}
