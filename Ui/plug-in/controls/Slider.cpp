#include "Ui/plug-in/controls/Slider.h"

#include "Ui/plug-in/controls/SliderFraction.h"

#include <QMouseEvent>
#include <cmath>

Slider::Slider(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    // A hidden slider gets its first resize event only when it is shown;
    // until then the track keeps the size of its own form, and pictures
    // and download fills set before that would be cut to it.
    layOut();
    connect(progress, &VolumeWidget::value, this, &Slider::revValue);
    connect(progress, &VolumeWidget::MouseEvent, this, &Slider::MouseEvent);
}

void Slider::SetBackGround(const QString &back, const QString &front)
{
    progress->SetBackGround(back, front);
}

void Slider::SetBackGroundValue(int percent)
{
    progress->SetBackGroundValue(percent);
}

int Slider::handleXFor(qreal fraction) const
{
    return static_cast<int>(std::trunc(progress->width() * fraction));
}

void Slider::SetValue(qreal fraction)
{
    lbdot->move(handleXFor(fraction), 0);
    progress->SetValue(fraction);
}

void Slider::movie(bool animate)
{
    lbdot->flashswitch(animate);
}

void Slider::revValue(qreal fraction)
{
    lbdot->move(handleXFor(fraction), 0);
    emit value(fraction);
}

// Handle position and fraction for a pointer at x; outside the track the
// handle stops at its ends.
Slider::HandlePlace Slider::placeFor(int x) const
{
    const int trackWidth = progress->width();
    if (x < 0)
        return {0, 0.0, false};
    if (x > trackWidth)
        return {trackWidth, 1.0, false};
    return {x, barFractionSingle(x, trackWidth), true};
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    // Only a press on the handle starts a drag; the handle passes its
    // presses on to us. Anything else goes on to the skin's parents.
    if (lbdot->geometry().contains(event->pos()))
        m_dragging = true;
    else
        event->ignore();
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const HandlePlace place = placeFor(event->pos().x());
    lbdot->move(place.x, 0);
    progress->SetValue(place.fraction);
    if (place.inside)
        emit value(place.fraction);
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_dragging) {
        event->ignore();
        return;
    }
    m_dragging = false;
    const HandlePlace place = placeFor(event->pos().x());
    progress->SetValue(place.fraction);
    lbdot->move(place.x, 0);
    emit MouseEvent(true);
    emit value(place.fraction);
}

void Slider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Slider::layOut()
{
    const int w = width();
    const int h = height();
    lbdot->resize(HandleWidth, h);
    lbdot->move(0, 0);
    frm->resize(w - 2 * TrackInset, TrackHeight);
    progress->resize(w - 2 * TrackInset, TrackHeight);
    frm->move(TrackInset, (h - TrackHeight) / 2 + 2);
    frm->lower();
    lbdot->raise();
}

void Slider::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        progress->setEnabled(isEnabled());
}
