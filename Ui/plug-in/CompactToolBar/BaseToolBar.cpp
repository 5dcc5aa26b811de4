/*
 * Keeps a bar of fixed height and at least 380 pixels width on top of CompactBarSkin, which
 * supplies the lyric strip, the volume pop-up and the dragging. A press in the corner starts a
 * pull, any other press a drag, and the moves follow that choice. Width changes end in
 * resizeEvent, which places the right-hand controls from the right edge. m_muted only records the
 * button's state; the volume itself is kept by the pop-up.
 */
#include "Ui/plug-in/CompactToolBar/BaseToolBar.h"

#include "ui_BaseToolBar.h"

#include <QIcon>
#include <QMouseEvent>

namespace {

// The two styles mirror each other: the picture shown at rest in one is the pressed picture of the
// other.
const char kSoundStyle[] = "QPushButton{border-image: url(:/MiniResource/vocie.png);}"
                           "QPushButton:hover{border-image: url(:/MiniResource/vocie_h.png);}"
                           "QPushButton:pressed{border-image: url(:/MiniResource/vocie_d.png);}";
const char kMutedStyle[] = "QPushButton{border-image: url(:/MiniResource/vocie_d.png);}"
                           "QPushButton:hover{border-image: url(:/MiniResource/vocie_h.png);}"
                           "QPushButton:pressed{border-image: url(:/MiniResource/vocie.png);}";

} // namespace

BaseToolBar::BaseToolBar(QWidget *parent)
    : CompactBarSkin(parent)
    , ui(new Ui::BaseToolBar)
{
    ui->setupUi(this);
    addStripAndPopup(TickerLyric::BaseToolBar, QRect(100, 4, 100, 25), VoiceSlider::BaseToolBar,
                     QRect(270, 35, 82, 20));
    resize(NarrowestWidth, BarHeight);
    setWindowIcon(QIcon(QStringLiteral(":/MiniResource/miniWindowIcon.png")));
    m_muted = false;

    emptyBackgroundTexts();
    // The buttons and the lyric strip overlap these pieces, which would cover them if they lay
    // higher in the stacking order.
    for (QLabel *piece : {ui->pre_label, ui->middle_label, ui->end_label})
        piece->lower();
    ui->pre_label->move(0, 0);
    ui->middle_label->move(75, 0);
    ui->end_label->move(217, 0);
    // Replaces the x of 100 given above, so the strip starts with the middle piece.
    lyricStrip()->move(75, 4);

    finishConstruction(ui->play_btn, ui->pause_btn);
}

BaseToolBar::~BaseToolBar()
{
    delete ui;
}

void BaseToolBar::emptyBackgroundTexts()
{
    for (QLabel *label : {ui->pre_label, ui->middle_label, ui->end_label, ui->lyricbg_label})
        label->clear();
}

// ---- volume ----

void BaseToolBar::SetVolume(qreal volume)
{
    // Zero or less counts as muted, so a mute made elsewhere changes this button as well.
    respSilence(volume <= 0);
    volumePopup()->respVolumeChanged(volume);
}

void BaseToolBar::respSilence(bool muted)
{
    m_muted = muted;
    ui->silence_btn->setStyleSheet(QLatin1String(muted ? kMutedStyle : kSoundStyle));
    ui->silence_btn->setToolTip(muted ? QStringLiteral("取消静音") : QStringLiteral("静音"));
}

void BaseToolBar::on_silence_btn_clicked()
{
    if (!m_muted) {
        respSilence(true);
        volumePopup()->respVolumeChanged(0);
        emit VolumeChange(0);
    } else {
        // The pop-up keeps the last audible volume while it shows 0.
        respSilence(false);
        emit VolumeChange(volumePopup()->getVolume());
    }
}

void BaseToolBar::on_voice_btn_clicked()
{
    VoiceSlider *popup = volumePopup();
    // Lines up the right edges: a bar 380 wide at x = 100 puts a pop-up 82 wide at 100 + 380 - 82
    // = 398.
    popup->move(x() + width() - popup->width(), y() + 30);
    popup->show();
}

// ---- size ----

void BaseToolBar::resizeEvent(QResizeEvent *event)
{
    CompactBarSkin::resizeEvent(event);
    const int w = width();
    // Distances from the right edge keep the group together at any width; at 380 the play button
    // stands at 251.
    ui->pre_btn->move(w - 155, 7);
    ui->play_btn->move(w - 129, 7);
    ui->pause_btn->move(w - 129, 7);
    ui->next_btn->move(w - 104, 7);
    ui->silence_btn->move(w - 79, 7);
    ui->voice_btn->move(w - 50, 7);
    ui->end_label->move(w - 163, 0);

    // A narrower bar is set back to 380 in the other branch. That resize brings another
    // resizeEvent, which passes this test, so the nesting ends there.
    if (w >= NarrowestWidth) {
        ui->lyricbg_label->resize(middleWidth(), BarHeight);
        lyricStrip()->resize(middleWidth(), 25);
    } else {
        // Never narrower than the fixed pieces and the strip's least width.
        resize(NarrowestWidth, BarHeight);
        // 142 is the gap between the middle piece at 75 and the end piece at 217 in a bar 380
        // wide.
        ui->lyricbg_label->resize(142, BarHeight);
        lyricStrip()->resize(142, 25);
    }
}

// The width between the bar's fixed left and right pieces.
int BaseToolBar::middleWidth() const
{
    return width() - ui->end_label->width() - ui->pre_label->width();
}

// ---- mouse ----

bool BaseToolBar::inCorner(const QPoint &pos) const
{
    // In a bar of 380 x 32 this means x above 370 and y above 22.
    return pos.x() > width() - CornerGrip && pos.y() > height() - CornerGrip;
}

void BaseToolBar::mousePressEvent(QMouseEvent *event)
{
    const bool corner = inCorner(event->pos());
    // Called for a corner press too, with dragging off, because the pull needs the press point
    // later through pressPos().
    beginPress(event->pos(), !corner);
    m_resizing = corner;
    if (corner)
        m_sizeAtPress = size();
}

void BaseToolBar::mouseMoveEvent(QMouseEvent *event)
{
    if (isDragging())
        dragStep(event);
    else
        setCursor(Qt::ArrowCursor);

    if (!m_resizing)
        return;
    // Pressed at 375 in a bar 380 wide and pulled to 435, it gives 435 - 375 + 380 = 440. Anything
    // below 380 is dropped and the last width stays.
    const int newWidth = event->pos().x() - pressPos().x() + m_sizeAtPress.width();
    if (newWidth < NarrowestWidth)
        return;
    // Comes first, as middleWidth() reads the new width.
    resize(newWidth, BarHeight);
    ui->middle_label->resize(middleWidth(), BarHeight);
    lyricStrip()->resize(ui->middle_label->size());
    ui->end_label->move(width() - 163, 0);
}

void BaseToolBar::mouseReleaseEvent(QMouseEvent *)
{
    m_resizing = false;
    endPress();
}

void BaseToolBar::retranslate()
{
    ui->retranslateUi(this);
}
