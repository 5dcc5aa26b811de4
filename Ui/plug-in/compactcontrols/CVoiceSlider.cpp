/*
 * Turns mouse positions on a track built of pictures into a volume from 0 to 1, and draws a volume
 * set from outside. The mouse handlers go through placeKnob(), which limits the knob's travel and
 * computes the volume; press and move then stretch the fill to the knob's centre before they emit.
 * SetValue() works the other way round and emits nothing, so a listener may hand the volume back
 * without a loop. SetBackGroundValue() draws the fill from a percentage and leaves the knob alone;
 * a resize uses it to rescale the fill.
 */
#include "Ui/plug-in/compactcontrols/CVoiceSlider.h"

#include "Ui/plug-in/controls/SliderFraction.h"
#include "ui_CVoiceSlider.h"

#include <QMouseEvent>
#include <QResizeEvent>

CVoiceSlider::CVoiceSlider(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CVoiceSlider)
{
    ui->setupUi(this);

    ui->SliderEnd->stackUnder(ui->SliderBar);
    ui->SliderHead->move(0, 5);
    ui->volumeBack->move(0, 5);
    ui->volume->resize(0, ui->volume->height());
    // The fill starts at x 3 but is later given the knob's centre as its width, so its right edge
    // lies 3 pixels past that centre.
    ui->volume->move(3, 5);
    ui->SliderBar->move(-3, 0);
    ui->SliderEnd->move(ui->volumeBack->x() + ui->volumeBack->width() - ui->SliderEnd->width(),
                        ui->volumeBack->y());
    ui->SliderEnd->hide();
    ui->volumeBack->lower();
    ui->SliderBar->setFocusPolicy(Qt::NoFocus);
}

CVoiceSlider::~CVoiceSlider()
{
    delete ui;
}

int CVoiceSlider::knobCentreOffset() const
{
    return int(ui->SliderBar->width() * 0.5);
}

void CVoiceSlider::setFillWidth(int width)
{
    ui->volume->resize(width, ui->volume->height());
}

qreal CVoiceSlider::placeKnob(int x, Gesture gesture)
{
    // The pointer stands for the knob's centre, so both limits are centres too. With a track of
    // 100 and a knob 20 wide, c is 10: a press keeps p within 8 to 90 and the knob's left edge
    // within -2 to 80, while a drag may reach 81. On a track so narrow that low exceeds high, low
    // wins.
    const int c = knobCentreOffset();
    const int track = ui->volumeBack->width();
    // A move or release may carry the knob one pixel further than a press,
    // which is what lets a drag reach the full volume.
    const int high = track - c + (gesture == Gesture::Press ? 0 : 1);
    const int low = c - 2;
    const int p = qMax(low, qMin(x, high));
    ui->SliderBar->move(p - c, ui->SliderBar->y());

    // A slider no wider than its knob has no travel: its volume is 0.
    const double v = barFraction(ui->SliderBar->x(), width() - ui->SliderBar->width());
    return qBound(0.0, v, 1.0);
}

void CVoiceSlider::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler ignores the event, so a right press travels on to the parent and
    // leaves the volume alone.
    if (event->button() == Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qreal v = placeKnob(event->pos().x(), Gesture::Press);
    if (v < 1)
        ui->SliderEnd->hide();
    setFillWidth(int(ui->SliderBar->x() + ui->SliderBar->width() * 0.5));
    emit value(v);
    emit MouseEvent(false);
}

void CVoiceSlider::mouseMoveEvent(QMouseEvent *event)
{
    const qreal v = placeKnob(event->pos().x(), Gesture::Move);
    ui->SliderEnd->setVisible(v >= 1);
    setFillWidth(int(ui->SliderBar->x() + ui->SliderBar->width() * 0.5));
    ui->SliderHead->show();
    ui->volume->stackUnder(ui->SliderHead);
    ui->SliderEnd->stackUnder(ui->SliderBar);
    emit value(v);
}

void CVoiceSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const qreal v = placeKnob(event->pos().x(), Gesture::Release);
    emit MouseEvent(true);
    emit value(v);
}

void CVoiceSlider::SetValue(double v)
{
    QPushButton *knob = ui->SliderBar;
    const int track = ui->volumeBack->width();
    // The two ends have fixed knob places, and what lies between is scaled. On a track of 100 with
    // a knob 20 wide, 0.5 puts the knob at x 40 with a fill of 50, while 1 puts it at x 83, 3
    // pixels over the track's end.
    if (v == 0) {
        knob->move(-2, knob->y());
        setFillWidth(0);
        ui->SliderHead->hide();
        ui->SliderEnd->hide();
        return;
    }
    if (v == 1) {
        knob->move(track - knob->width() + 3, knob->y());
        ui->SliderHead->show();
        ui->SliderEnd->stackUnder(knob);
        ui->SliderEnd->show();
    } else {
        knob->move(int(v * (track - knob->width())), knob->y());
        ui->SliderHead->show();
        ui->SliderHead->stackUnder(knob);
    }
    setFillWidth(int(knob->x() + knob->width() * 0.5));
}

void CVoiceSlider::SetBackGroundValue(int percent)
{
    // The full fill is 14 pixels shorter than the slider: at width 114, 50 percent gives 50.
    // Multiplying before dividing keeps the whole-number rounding below one pixel.
    setFillWidth(percent <= 0 ? 0 : int(percent * (width() - 14) / 100));
    if (percent >= 100) {
        ui->SliderEnd->move(width() - 11, ui->SliderEnd->y());
        ui->SliderEnd->stackUnder(ui->SliderBar);
        ui->SliderEnd->show();
        if (m_background)
            ui->SliderHead->show();
    } else if (percent >= 1) {
        ui->SliderEnd->hide();
        if (m_background)
            ui->SliderHead->show();
    } else {
        ui->SliderEnd->hide();
        ui->SliderHead->hide();
    }
}

void CVoiceSlider::SetBackGround(const QString &fillStyle, const QString &, const QString &)
{
    // Stays set from the first call on, and lets SetBackGroundValue() show SliderHead from 1
    // percent up.
    m_background = true;
    ui->volume->setStyleSheet(fillStyle);
}

void CVoiceSlider::resizeEvent(QResizeEvent *event)
{
    ui->volumeBack->resize(event->size().width(), ui->volumeBack->height());
    const int previous = event->oldSize().width();
    // The first resize reports an old width of -1, and an old width of 15 would divide by zero. A
    // fill of 50 in a slider 115 wide counts as 50 percent and becomes 100 at a new width of 214.
    if (previous > 15) {
        // Spread a fill of at least a fifth of the old track over the new one.
        const double q = ui->volume->width() * 100.0 / (previous - 15);
        if (q >= 20)
            SetBackGroundValue(int(q));
    }
    QWidget::resizeEvent(event);
}

void CVoiceSlider::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
