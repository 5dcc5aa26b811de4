/*
 * Runs a frameless strip that turns its buttons and slider into signals of the base class and
 * passes incoming state on to the slider and the lyric widget. All placing goes through
 * applyLayout, which works from the current width(), so a resize has to come before a layout. A
 * press chooses between dragging and resizing, moves act on that choice, and the release clears
 * it. The list widget in m_external is shown, hidden, moved and widened here but not deleted; the
 * pointer is dropped when the widget is destroyed.
 */
#include "Ui/plug-in/CompactSkinB/CompactSkinB.h"

#include "Ui/plug-in/compactcontrols/CompactWindowPlace.h"
#include "ui_CompactSkinB.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// The height is used again for each pull on the grip, so only the width changes there.
const QSize kStripSize(350, 63);
constexpr int kListHeight = 200;
// Wider than this, the strip spreads its controls further apart.
constexpr int kBigLayoutFrom = 1000;
// The grip cannot make the strip this narrow or narrower.
constexpr int kNarrowest = 349;

} // namespace

// Filled by position in smallLayout and bigLayout, so the order of the fields matters: in {130, 8,
// 137, ...} 130 is rightMidWidth, 8 is windowButtonsX and 137 is pre.
struct CompactSkinB::Layout {
    int rightMidWidth;
    int windowButtonsX;
    // Distances from the right edge.
    int pre, play, next, list, silence, slider, maxVoice;
    // The slider's y relative to the mute button's.
    int sliderDy;
};

CompactSkinB::CompactSkinB(QWidget *parent)
    : QuzoPlayerUibaseClass(parent)
    , ui(new Ui::CompactSkinB)
{
    ui->setupUi(this);
    // Must come before smallLayout, which measures everything from width() and height().
    resize(kStripSize);
    smallLayout();

    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    connectSignals();
    move(CompactWindowPlace::restoredPosition());

    // The two end pieces take the outline of their pictures.
    ui->left_label->setMask(QPixmap(QStringLiteral(":/CompactSkinB/Resource/mini_left.png")).mask());
    ui->right_label->setMask(QPixmap(QStringLiteral(":/CompactSkinB/Resource/mini_right.png")).mask());
}

CompactSkinB::~CompactSkinB()
{
    delete ui;
}

void CompactSkinB::connectSignals()
{
    connect(ui->close_btn, &QPushButton::clicked, this, &CompactSkinB::slotClose);
    connect(ui->normal_btn, &QPushButton::clicked, this, &CompactSkinB::slotNormal);
    connect(ui->min_btn, &QPushButton::clicked, this, &CompactSkinB::slotMin);
    connect(ui->pre_btn, &QPushButton::clicked, this, &CompactSkinB::slotPre);
    connect(ui->play_btn, &QPushButton::clicked, this, &CompactSkinB::slotPlay);
    connect(ui->pause_btn, &QPushButton::clicked, this, &CompactSkinB::slotPause);
    connect(ui->next_btn, &QPushButton::clicked, this, &CompactSkinB::slotNext);
    connect(ui->list_btn, &QPushButton::clicked, this, &CompactSkinB::slotList);
    connect(ui->silence_btn, &QPushButton::clicked, this, &CompactSkinB::slotSilence);
    connect(ui->maxvoice_btn, &QPushButton::clicked, this, &CompactSkinB::slotMaxVoice);
    // Signal to signal: a value from the slider leaves as VolumeChange without a slot in between.
    connect(ui->volumn_widget, &CVoiceSlider::value, this, &QuzoPlayerUibaseClass::VolumeChange);
    connect(ui->lyrics_widget, &DynamicLyric::sendHideLyric, this, &QuzoPlayerUibaseClass::Lyrics);
}

// ---- skin operations ----

void CompactSkinB::SetPix(const QPixmap &)
{
}

void CompactSkinB::SetPlayPause(bool playing)
{
    // One of the two buttons shows at a time, as both lie on the same spot. The lyric widget takes
    // the opposite flag: for playing = true it gets false, meaning not paused.
    ui->pause_btn->setVisible(playing);
    ui->play_btn->setVisible(!playing);
    ui->lyrics_widget->respPausePlay(!playing);
}

void CompactSkinB::SetSongName(const QString &title)
{
    ui->lyrics_widget->setSongName(title);
}

void CompactSkinB::init()
{
    smallLayout();
}

void CompactSkinB::ShowLyrics(bool shown)
{
    // The lyric widget asks whether to hide, hence the negation.
    ui->lyrics_widget->respHideDynamicLyric(!shown);
}

void CompactSkinB::SetExternalWidget(QWidget *widget)
{
    // The old widget is disconnected first; otherwise its later destruction would clear the
    // pointer to the new one. Null is accepted and leaves the strip without a list.
    if (m_external)
        disconnect(m_external, &QObject::destroyed, this, &CompactSkinB::slotDelExternalWidget);
    m_external = widget;
    if (m_external)
        connect(m_external, &QObject::destroyed, this, &CompactSkinB::slotDelExternalWidget);
}

void CompactSkinB::SetLyrcs(const QList<LRCSentenceNode> &sentences)
{
    ui->lyrics_widget->setDynamicLyric(sentences);
}

void CompactSkinB::setTotalTime(qint64)
{
}

void CompactSkinB::SetCurrentTime(qint64 ms)
{
    // The lyric widget takes an int, which holds about 24.8 days of milliseconds.
    ui->lyrics_widget->respTimeDot(int(ms));
}

void CompactSkinB::SetDownLoadValue(int)
{
}

void CompactSkinB::SetVolume(qreal volume)
{
    ui->volumn_widget->SetValue(volume);
}

// ---- controls ----

void CompactSkinB::slotClose()
{
    emit Close();
}

void CompactSkinB::slotNormal()
{
    // Hidden before the signal goes out, so receivers find the list already gone.
    if (m_external)
        m_external->hide();
    emit Mini();
}

void CompactSkinB::slotMin()
{
    if (m_external)
        m_external->hide();
    emit Minimize();
}

void CompactSkinB::slotPre()
{
    emit PreMusic();
}

void CompactSkinB::slotPlay()
{
    // The buttons and lyrics switch at once, without waiting for the program to answer. A
    // SetPlayPause(true) that follows leads to the same look.
    ui->play_btn->hide();
    ui->pause_btn->show();
    ui->lyrics_widget->respPausePlay(false);
    emit PlayPause(true);
}

void CompactSkinB::slotPause()
{
    ui->play_btn->show();
    ui->pause_btn->hide();
    ui->lyrics_widget->respPausePlay(true);
    emit PlayPause(false);
}

void CompactSkinB::slotNext()
{
    emit NextMusic();
}

void CompactSkinB::slotList()
{
    // The program answers at once and, the first time, hands over its list
    // widget, so it may be here already on the first press.
    emit openViewList();
    if (!m_external)
        return;
    // The button toggles: a second press closes the list.
    if (m_external->isVisible()) {
        m_external->hide();
        return;
    }
    // Size and place are set at each opening. For a 350 x 63 strip at (100, 50) the list opens at
    // (100, 113) and is 350 x 200.
    m_external->resize(width(), kListHeight);
    m_external->move(x(), y() + height());
    m_external->show();
}

void CompactSkinB::slotSilence()
{
    ui->volumn_widget->SetValue(0);
    emit VolumeChange(0);
}

void CompactSkinB::slotMaxVoice()
{
    ui->volumn_widget->SetValue(1);
    emit VolumeChange(1);
}

void CompactSkinB::slotDelExternalWidget()
{
    // The widget is already being destroyed, so only the pointer is dropped and nothing is called
    // on it.
    m_external = nullptr;
}

// ---- layouts ----

int CompactSkinB::middleWidth(int stripWidth) const
{
    // Reads the labels' present widths, so the five pieces must have their sizes first. The extra
    // pixel matches the right piece, which starts at w - 12 + 1. Small layout at 350: 350 - (30 +
    // 8 + 8 + 130 + 12) + 1 = 163, and 38 + 163 + 8 + 130 = 339 is where the right piece starts.
    const int sides = ui->left_label->width() + ui->mid_left_label->width() + ui->mid_end_label->width()
        + ui->right_mid_label->width() + ui->right_label->width();
    return stripWidth - sides + 1;
}

void CompactSkinB::smallLayout()
{
    applyLayout({130, 8, 137, 105, 69, 37, 135, 120, 29, -2});
    // The lyric strip covers the middle piece's place.
    ui->mid_mid_label->hide();
}

void CompactSkinB::bigLayout()
{
    // At a width of 1000 the middle piece gets 1000 - 208 + 1 = 793 pixels, and the play button
    // stands at 1000 - 116 = 884.
    applyLayout({150, 10, 152, 116, 76, 41, 137, 120, 27, 0});
}

void CompactSkinB::applyLayout(const Layout &layout)
{
    const int w = width();
    const int h = height();
    // Taller than the strip's 63 pixels, so the lowest three rows of each piece are cut off.
    const int pieceHeight = 66;
    ui->left_label->resize(30, pieceHeight);
    ui->mid_left_label->resize(8, pieceHeight);
    ui->mid_end_label->resize(8, pieceHeight);
    ui->right_mid_label->resize(layout.rightMidWidth, pieceHeight);
    ui->right_label->resize(12, pieceHeight);
    ui->drag_label->resize(15, 14);

    // Only now, as middleWidth adds up the sizes set just above.
    const int middle = middleWidth(w);
    ui->mid_mid_label->resize(middle, pieceHeight);
    // Two pixels wider and, further down, moved one to the left, so the lyrics overlap the middle
    // piece by one pixel on both sides.
    ui->lyrics_widget->resize(middle + 2, pieceHeight);

    // The background pieces stand side by side.
    ui->left_label->move(0, 0);
    ui->mid_left_label->move(ui->left_label->x() + ui->left_label->width(), 0);
    ui->mid_mid_label->move(ui->mid_left_label->x() + ui->mid_left_label->width(), 0);
    ui->mid_end_label->move(ui->mid_mid_label->x() + ui->mid_mid_label->width(), 0);
    ui->right_mid_label->move(ui->mid_end_label->x() + ui->mid_end_label->width(), 0);
    ui->right_label->move(w - ui->right_label->width() + 1, 0);
    ui->lyrics_widget->move(ui->mid_mid_label->x() - 1, 0);
    // mousePressEvent tests this same rectangle, so the grip has to be placed again whenever the
    // width changes.
    ui->drag_label->move(w - 15, h - 14);

    ui->close_btn->move(layout.windowButtonsX, 6);
    ui->normal_btn->move(layout.windowButtonsX, 24);
    ui->min_btn->move(layout.windowButtonsX, 42);

    // Only x is computed. The y values passed in come from the controls themselves, so repeated
    // layouts do not shift them vertically.
    auto fromRight = [w](QWidget *control, int distance, int y) { control->move(w - distance, y); };
    fromRight(ui->pre_btn, layout.pre, ui->pre_btn->y());
    fromRight(ui->play_btn, layout.play, ui->play_btn->y());
    // Takes the play button's distance and y, so the two swap in place.
    fromRight(ui->pause_btn, layout.play, ui->play_btn->y());
    fromRight(ui->next_btn, layout.next, ui->next_btn->y());
    fromRight(ui->list_btn, layout.list, ui->list_btn->y());
    fromRight(ui->silence_btn, layout.silence, ui->silence_btn->y());
    fromRight(ui->volumn_widget, layout.slider, ui->silence_btn->y() + layout.sliderDy);
    fromRight(ui->maxvoice_btn, layout.maxVoice, ui->maxvoice_btn->y());

    const std::initializer_list<QWidget *> controls = {
        ui->close_btn, ui->normal_btn, ui->min_btn, ui->pre_btn, ui->play_btn, ui->pause_btn,
        ui->next_btn, ui->list_btn, ui->silence_btn, ui->maxvoice_btn, ui->volumn_widget};
    // Without this a clicked button would take the keyboard focus, and key presses would go to it
    // instead of the strip.
    for (QWidget *control : controls)
        control->setFocusPolicy(Qt::NoFocus);
}

// ---- mouse, size and window events ----

void CompactSkinB::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
    if (ui->drag_label->geometry().contains(m_pressPos)) {
        m_resizing = true;
        m_dragging = false;
        // The width is later measured from this size, so rounding or skipped moves cannot add up
        // during a pull.
        m_sizeAtPress = size();
    } else {
        m_dragging = true;
        m_resizing = false;
    }
    QuzoPlayerUibaseClass::mousePressEvent(event);
}

void CompactSkinB::mouseMoveEvent(QMouseEvent *event)
{
    QuzoPlayerUibaseClass::mouseMoveEvent(event);
    if (m_dragging) {
        setCursor(Qt::ClosedHandCursor);
        // The grabbed point stays under the pointer, within the desktop.
        // Measured from the pointer's screen position, the target does not
        // depend on whether the window system has carried out the last move.
        const QPoint target = CompactWindowPlace::clampedDragTarget(event->globalPos() - m_pressPos, width(),
                                                                    event->globalPos());
        move(target);
        CompactWindowPlace::store(target);
        // Placed from target, not from pos(), which may still give the place before the move.
        if (m_external)
            m_external->move(target.x(), target.y() + height());
    } else {
        setCursor(Qt::ArrowCursor);
    }

    if (m_resizing) {
        // The left edge stays put while resizing, so the pointer's x can be compared with the
        // press. Pressed at 340 in a strip 350 wide and pulled to 400, it gives 400 - 340 + 350 =
        // 410. Results of 349 or less are ignored and the last width stays.
        const int newWidth = event->pos().x() - m_pressPos.x() + m_sizeAtPress.width();
        if (newWidth > kNarrowest) {
            resize(newWidth, kStripSize.height());
            // Asks width() rather than newWidth, since size limits on the widget can alter what
            // resize() was given.
            if (width() >= kBigLayoutFrom) {
                bigLayout();
            } else {
                ui->right_mid_label->resize(130, 66);
                smallLayout();
            }
            if (ui->play_btn->isHidden())
                ui->pause_btn->show();
            if (m_external) {
                // The list follows the width but keeps its own height; repaint() draws it at once
                // instead of waiting for the event loop.
                m_external->resize(width(), m_external->height());
                m_external->repaint();
            }
        }
    }
}

void CompactSkinB::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_resizing = false;
    setCursor(Qt::ArrowCursor);
    // Done on each release, so a plain click or a pull on the grip stores the position too.
    CompactWindowPlace::store(pos());
    QuzoPlayerUibaseClass::mouseReleaseEvent(event);
}

void CompactSkinB::keyPressEvent(QKeyEvent *event)
{
    QuzoPlayerUibaseClass::keyPressEvent(event);
}

void CompactSkinB::resizeEvent(QResizeEvent *event)
{
    QuzoPlayerUibaseClass::resizeEvent(event);
    // Refits only the two parts that stretch. The controls at the right end are moved by
    // applyLayout, which mouseMoveEvent calls after its resize.
    const int middle = middleWidth(width());
    ui->mid_mid_label->resize(middle, 66);
    ui->lyrics_widget->resize(middle + 2, 66);
    emit resetSize(size());
}

void CompactSkinB::changeEvent(QEvent *event)
{
    QuzoPlayerUibaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    // Tested on every change event, not just on activation, so an active strip can send the signal
    // repeatedly.
    if (isActiveWindow())
        emit SignalActiveWidow();
}
