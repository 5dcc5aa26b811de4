/*
 * Keeps one colour, paints it over the picture, and lets either the owner or the colour dialog
 * replace it.
 */
#include "Ui/plug-in/PrefsPane1/ColorSelectBt.h"

#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"

#include <QColorDialog>
#include <QPainter>

ColorSelectBt::ColorSelectBt(QWidget *parent)
    : QWidget(parent)
    , m_picture(settingsPicture("inputbg.png"))
{
    resize(m_picture.isNull() ? QSize(73, 25) : m_picture.size());
}

void ColorSelectBt::setColor(const QColor &color)
{
    m_color = color;
    repaint();
}

void ColorSelectBt::changeColor(const QColor &color)
{
    // Stored before the signal, which carries no colour: a receiver has to read it back through
    // color().
    m_color = color;
    emit colorChange();
    repaint();
}

void ColorSelectBt::showColorDialog()
{
    // Only a confirmed colour arrives; cancelling changes nothing.
    QColorDialog dialog;
    connect(&dialog, &QColorDialog::colorSelected, this, &ColorSelectBt::changeColor);
    dialog.exec();
    dialog.disconnect();
}

void ColorSelectBt::mousePressEvent(QMouseEvent *)
{
    showColorDialog();
}

void ColorSelectBt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At the fallback size of 73 by 25 the swatch runs from (5, 5) to (49, 19), which is 45 by 15
    // pixels.
    painter.drawPixmap(0, 0, m_picture);
    // Both corners belong to the swatch.
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 24, height() - 6)), m_color);
}
