/*
 * Shapes a window by a one-bit mask, builds the style of a three-state picture button, and lets a
 * window follow the mouse. HandDrag needs press before move, since press records the grip point
 * that move keeps under the pointer.
 */
#include "app/dialogs/WindowShape.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

void WindowShape::setRounded(QWidget *window, const QRect &rect, int radius, int verticalRadius)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QBitmap shape(window->size());
    // Pixels left at color0 are cut from the window; those drawn in color1 stay.
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect, radius, verticalRadius < 0 ? radius : verticalRadius);
    painter.end();
    window->setMask(shape);
}

QString WindowShape::pictureButtonStyle(const QString &folder, const QString &normal, const QString &hover,
                                        const QString &pressed)
{
    // Folder and picture name are joined without a separator, so folder must bring its own slash.
    return QStringLiteral("QPushButton{border-image:url(%1%2);}"
                          "QPushButton:hover{border-image:url(%1%3);}"
                          "QPushButton:pressed{border-image:url(%1%4);}")
        .arg(folder, normal, hover, pressed);
}

void HandDrag::press(QWidget *window, QMouseEvent *event)
{
    m_pressPos = event->pos();
    m_dragging = true;
    window->setCursor(Qt::ClosedHandCursor);
}

void HandDrag::move(QWidget *window, QMouseEvent *event)
{
    // Pressed at (10, 10) and now at (15, 12), the window moves by (5, 2), which puts the pointer
    // back on (10, 10).
    if (m_dragging)
        window->move(window->pos() + event->pos() - m_pressPos);
}

void HandDrag::release(QWidget *window)
{
    m_dragging = false;
    window->setCursor(Qt::PointingHandCursor);
}
