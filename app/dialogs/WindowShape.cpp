#include "app/dialogs/WindowShape.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

void WindowShape::setRounded(QWidget *window, const QRect &rect, int radius)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QBitmap shape(window->size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect, radius, radius);
    painter.end();
    window->setMask(shape);
}
