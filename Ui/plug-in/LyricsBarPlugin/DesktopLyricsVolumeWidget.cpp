#include "Ui/plug-in/LyricsBarPlugin/DesktopLyricsVolumeWidget.h"

#include "ui_DesktopLyricsVolumeWidget.h"

#include <QMouseEvent>
#include <QtGlobal>

DesktopLyricsVolumeWidget::DesktopLyricsVolumeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DesktopLyricsVolumeWidget)
{
    ui->setupUi(this);
}

DesktopLyricsVolumeWidget::~DesktopLyricsVolumeWidget()
{
    delete ui;
}

void DesktopLyricsVolumeWidget::SetVolume(double volume)
{
    if (!(volume >= 0.0 && volume <= 1.0))
        return;
    ui->widget->resize(static_cast<int>(volume * ui->label->width()), ui->label->height());
}

// The host sets whatever volume the bar reports as the player's, so a drag
// past either end reports the end, not a volume outside 0..1.
void DesktopLyricsVolumeWidget::volumeAt(int x)
{
    const qreal volume = qBound(0.0, qreal(x) / width(), 1.0);
    SetVolume(volume);
    emit signalVolume(volume);
}

void DesktopLyricsVolumeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        volumeAt(event->pos().x());
}

void DesktopLyricsVolumeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    volumeAt(event->pos().x());
}

void DesktopLyricsVolumeWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
