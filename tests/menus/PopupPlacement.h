#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

namespace MenuTest {

// Where a pop-up panel was moved to before it showed: the offscreen
// platform gives a framed window a 2-pixel frame once it shows and moves its
// contents by that much.
inline QPoint placedAt(QWidget *panel)
{
    const bool framed = QGuiApplication::platformName() == QLatin1String("offscreen") &&
                        !(panel->windowFlags() & Qt::FramelessWindowHint);
    return panel->pos() - (framed ? QPoint(2, 2) : QPoint());
}

} // namespace MenuTest
