/*
 * Puts a fixed-size bar together on top of CompactBarSkin, whose beginPress, dragStep and endPress
 * do the dragging. The volume lives in the pop-up: SetVolume passes it in, and respSilence reads
 * it back when the mute is lifted.
 */
#include "Ui/plug-in/CompactSkinA/CompactSkinA.h"

#include "ui_CompactSkinA.h"

#include <QIcon>
#include <QMouseEvent>

CompactSkinA::CompactSkinA(QWidget *parent)
    : CompactBarSkin(parent)
    , ui(new Ui::CompactSkinA)
{
    ui->setupUi(this);
    addStripAndPopup(TickerLyric::CompactSkinA, QRect(118, 4, 100, 25), VoiceSlider::CompactSkinA,
                     QRect(248, 30, 82, 20));
    resize(380, 32);
    setWindowIcon(QIcon(QStringLiteral(":/mini/CompactSkinA/miniWindowIcon.png")));

    ui->pre_label->lower();
    ui->pre_label->move(0, 0);
    ui->middle_label->move(120, 0);
    ui->end_label->move(218, 0);

    finishConstruction(ui->play_btn, ui->pause_btn);
}

CompactSkinA::~CompactSkinA()
{
    delete ui;
}

void CompactSkinA::SetVolume(qreal volume)
{
    volumePopup()->respVolumeChanged(volume);
}

void CompactSkinA::respSilence(bool muted)
{
    // No muted flag is kept here; lifting the mute asks the pop-up for its volume.
    emit VolumeChange(muted ? 0.0 : volumePopup()->getVolume());
}

void CompactSkinA::on_voice_btn_clicked()
{
    VoiceSlider *popup = volumePopup();
    // Runs on every click, so without UniqueConnection a second opening would make one mute click
    // emit VolumeChange twice.
    connect(popup, &VoiceSlider::sendSilenceClick, this, &CompactSkinA::respSilence, Qt::UniqueConnection);
    popup->move(pos() + PopupOffset);
    popup->show();
}

// Every press drags: the bar has no resize corner.
void CompactSkinA::mousePressEvent(QMouseEvent *event)
{
    beginPress(event->pos(), true);
}

void CompactSkinA::mouseMoveEvent(QMouseEvent *event)
{
    if (isDragging())
        dragStep(event);
}

void CompactSkinA::mouseReleaseEvent(QMouseEvent *)
{
    endPress();
}

void CompactSkinA::retranslate()
{
    ui->retranslateUi(this);
}
