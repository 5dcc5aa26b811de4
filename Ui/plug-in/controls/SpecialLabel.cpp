/*
 * Turns a mouse press into change() and accepts it, so the parent widget does not receive it.
 */
#include "Ui/plug-in/controls/SpecialLabel.h"

#include <QMouseEvent>

SpecialLabel::SpecialLabel(QWidget *parent)
    : QLabel(parent)
{
}

void SpecialLabel::mousePressEvent(QMouseEvent *event)
{
    emit change();
    event->accept();
}
