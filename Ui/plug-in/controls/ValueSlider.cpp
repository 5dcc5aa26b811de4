/*
 * Maps pointer positions to a handle offset and a fraction of the handle's travel, and download
 * percentages to the width of a fill. The mouse handlers end in placeHandle(), which moves the
 * handle and yields the fraction they emit, while SetValue() moves it without a signal. The fill's
 * current width is shared state: press and release read it as their limit, and a resize works the
 * percentage back out of it.
 */
#include "Ui/plug-in/controls/ValueSlider.h"

#include "Ui/plug-in/controls/SliderFraction.h"
#include "ui_ValueSlider.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

ValueSlider::ValueSlider(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ValueSlider)
{
    ui->setupUi(this);
    ui->SliderHead->hide();
    ui->SliderEnd->hide();
}

ValueSlider::~ValueSlider()
{
    delete ui;
}

void ValueSlider::SetBackGround(const QString &fill, const QString &, const QString &)
{
    m_pictured = true;
    ui->volume->setStyleSheet(fill);
}

void ValueSlider::SetBackGroundValue(int percent)
{
    const int w = width();
    // In a bar 214 pixels wide, 50 % gives (214 - 14) * 50 / 100 = 100 pixels.
    const int fill = percent <= 0 ? 0 : static_cast<int>(std::trunc((w - FillMargin) * percent / 100.0));
    ui->volume->resize(fill, ui->volume->height());

    if (percent >= 100) {
        ui->SliderEnd->move(w - 11, ui->SliderEnd->y());
        ui->SliderEnd->show();
    } else {
        ui->SliderEnd->hide();
    }
    // The left cap waits until SetBackGround() has supplied a style for the fill.
    if (percent <= 0)
        ui->SliderHead->hide();
    else if (m_pictured)
        ui->SliderHead->show();
}

void ValueSlider::SetValue(qreal fraction)
{
    const int travel = width() - ui->SliderBar->width();
    ui->SliderBar->move(static_cast<int>(std::trunc(travel * fraction)), ui->SliderBar->y());
}

// Moves the handle's left edge and gives the fraction of its travel.
qreal ValueSlider::placeHandle(int left)
{
    ui->SliderBar->move(left, ui->SliderBar->y());
    // Half the handle is rounded down, so an odd handle width can put left one pixel past the
    // travel; the cap keeps the fraction at 1.
    return std::min(1.0, barFraction(left, width() - ui->SliderBar->width()));
}

// Press and release: the handle centres on x within the bar, but not
// further than a little past the downloaded part.
qreal ValueSlider::snapHandleTo(int x)
{
    const int half = ui->SliderBar->width() / 2;
    // The inner max keeps the upper bound from falling below the lower one in a bar narrower than
    // the handle, which std::clamp does not allow.
    int centre = std::clamp(x, half, std::max(half, width() - half));
    // With a fill of 100 pixels, a centre at 114 stays and one at 115 goes back to 100.
    if (centre > ui->volume->width() + SnapAllowance)
        centre = ui->volume->width();
    return placeHandle(std::max(0, centre - half));
}

void ValueSlider::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int w = width();
    const int half = ui->SliderBar->width() / 2;
    int left;
    if (x < half)
        left = 0;
    else if (x > w - half)
        left = w - 2 * half;
    else
        left = x - half;
    // A drag is not held to the downloaded part; the release that ends it snaps the handle back.
    emit value(placeHandle(left));
}

void ValueSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    const qreal f = snapHandleTo(event->pos().x());
    emit value(f);
    emit MouseEvent(false);
}

void ValueSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    const qreal f = snapHandleTo(event->pos().x());
    emit MouseEvent(true);
    emit value(f);
}

void ValueSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    const int oldWidth = event->oldSize().width();
    ui->volumeBack->resize(w - 20, ui->volumeBack->height());

    // Keep the fill's share of the bar; small fills and a first layout
    // without an old size keep their pixel width.
    if (oldWidth > 15) {
        // A full fill in a bar of 214 is 200 pixels, and 200 * 100 / 199 truncates to 100, so the
        // right cap stays visible after the resize.
        const double pct = ui->volume->width() * 100.0 / (oldWidth - 15);
        if (pct >= 20)
            SetBackGroundValue(static_cast<int>(std::trunc(pct)));
    }
}

void ValueSlider::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
