#pragma once

// Saves a picture of a shown window on a checkerboard, so that its
// translucent corners show, for the developer's picture tools.

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

inline bool saveWindowShot(QWidget *window, const QString &file)
{
    window->show();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(100);
    QPixmap shot(window->size());
    QPainter painter(&shot);
    for (int y = 0; y < shot.height(); y += 16)
        for (int x = 0; x < shot.width(); x += 16)
            painter.fillRect(x, y, 16, 16, ((x + y) / 16) % 2 ? QColor(200, 200, 200) : QColor(240, 240, 240));
    painter.drawPixmap(0, 0, window->grab());
    painter.end();
    return shot.save(file);
}
