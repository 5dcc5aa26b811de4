/*
 * Turns presses, drags and releases into the width of the front label and emits that width as a
 * share of the whole bar. The mouse handlers share fillTo(), which is bounded by the back label,
 * so SetBackGroundValue() also limits how far the user can go. SetValue() sets the front label
 * directly, without that bound and without a signal.
 */
#include "Ui/plug-in/controls/VolumeWidget.h"

#include "Ui/plug-in/controls/SliderFraction.h"
#include "ui_VolumeWidget.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

VolumeWidget::VolumeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::VolumeWidget)
{
    ui->setupUi(this);
}

VolumeWidget::~VolumeWidget()
{
    delete ui;
}

void VolumeWidget::SetBackGround(const QString &back, const QString &front)
{
    ui->volumeBack->setStyleSheet(back);
    ui->Volume->setStyleSheet(front);
    // Both labels return to the full width here, so a percentage or value set earlier has to be
    // set again afterwards.
    ui->volumeBack->resize(size());
    ui->Volume->resize(size());
}

void VolumeWidget::SetBackGroundValue(int percent)
{
    ui->volumeBack->resize(width() * percent / 100, ui->Volume->height());
}

void VolumeWidget::SetValue(qreal fraction)
{
    ui->Volume->resize(static_cast<int>(std::trunc(width() * fraction)), ui->Volume->height());
}

// The fill follows the pointer up to the back label; the result is the
// filled part of the whole bar, clamped to 0..1.
qreal VolumeWidget::fillTo(int x)
{
    // With a bar of 200, a back label of 100 and x at 150, the fill stops at 100 and the result is
    // 0.5. Left of the bar x is negative, hence the clamps below.
    const int filled = std::min(x, ui->volumeBack->width());
    ui->Volume->resize(std::max(filled, 0), ui->Volume->height());
    return std::clamp(barFractionSingle(filled, width()), 0.0, 1.0);
}

void VolumeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    const qreal f = fillTo(event->pos().x());
    emit value(f);
    emit MouseEvent(false);
}

void VolumeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    emit value(fillTo(event->pos().x()));
}

void VolumeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const qreal f = fillTo(event->pos().x());
    // On release MouseEvent goes out before the value; on a press it is the other way round.
    emit MouseEvent(true);
    emit value(f);
}

void VolumeWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
