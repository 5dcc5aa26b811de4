/*
 * Drives the scroller and the karaoke overlay from two sides: the back end sends lines, play
 * states and song positions in, and a drag in the scroller goes back out as a new song position.
 * Both directions shift by lyricsStartMs, since the scroller counts from the first line, and
 * delayTimer covers the gap before that line. SetLyric sets the span that the later position calls
 * depend on. The look is read from the settings store at construction, and each setter writes its
 * value back. Dragging emits WidgetMove and leaves the move itself to the receiver.
 */
#include "app/lyrics/LyricsWidget.h"

#include "app/core/BundlePaths.h"
#include "app/core/ProductTexts.h"
#include "app/lyrics/HighLightWidget.h"
#include "app/lyrics/LyricSettings.h"
#include "app/lyrics/LyricsBE.h"
#include "ui_LyricsWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace {

// The grip in the bottom-right corner that resizes the panel.
const int kGripSide = 19;

QString panelFolder()
{
    return BundlePaths::thirdPartyDir() + QStringLiteral("/Lyrics/");
}

QString picture(const QString &name)
{
    return panelFolder() + name;
}

// Gives "10,20,30" without the alpha, because the callers add an alpha of their own. An invalid
// colour comes out as 0,0,0.
QString rgb(const QColor &c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Builds one rule for each of the states normal, hover and pressed. With QPushButton, border-image
// and lyrics/l_02 the pictures are l_02_nor.png, l_02_over.png and l_02_click.png. The
// three-argument arg fills all markers in one pass, so a percent sign in the folder's path is not
// taken for a marker.
QString stateStyle(const QString &selector, const QString &property, const QString &stem)
{
    return QStringLiteral("%1{%2:url(%3_nor.png);}%1:hover{%2:url(%3_over.png);}%1:pressed{%2:url(%3_click.png);}")
        .arg(selector, property, picture(stem));
}

// The tint behind the lines is a label that fills the scroller; its own
// paint draws only the form's text, far below the lines (in the middle of
// its 2000 pixels). A paint that does not reach that text is passed over:
// the tint is its background, drawn before, and the text was shaped anew on
// every step of the lines.
class TextOutOfReach : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        // Size, text and font are the key of the cached rectangle. A fresh QSize is -1 by -1,
        // which no widget has, so the first paint fills the cache.
        if (label->size() != m_size || label->text() != m_text || label->font() != m_font) {
            m_size = label->size();
            m_text = label->text();
            m_font = label->font();
            m_textRect = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(),
                                                      label->isEnabled(), m_text);
        }
        // True swallows the event, so the label's own paint handler does not run for this region.
        return !static_cast<QPaintEvent *>(event)->rect().intersects(m_textRect);
    }

private:
    QSize m_size;
    QString m_text;
    QFont m_font;
    QRect m_textRect;
};

} // namespace

// The form comes first, since the overlay, the scroller's wiring and the signals use its widgets.
// A null back end is allowed: the two header buttons then stay unconnected, and setLyric and
// TimeChange return at once.
LyricsWidget::LyricsWidget(LyricsBE *backEnd, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_LyricsWidget)
    , lyricsBE(backEnd)
    , settings(LyricSettings::newStore())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("歌词面板"));
    setWindowFlags(panelFlags(false));
    setAttribute(Qt::WA_TranslucentBackground);

    highLight = new HighLightWidget(ui->LrcDsplyLabel);
    delayTimer = new QTimer(this);
    // A coarse timer may fire 5 % late: 600 ms on a 12 s lead-in.
    delayTimer->setTimerType(Qt::PreciseTimer);
    delayTimer->setSingleShot(true);
    ui->LyricsControlWidget->init(ui->LrcDsplyLabel, highLight, ui->TimeLine, ui->bottomLabel,
                                  ui->LyricsMessageLabel);
    highLight->hide();
    ui->label_2->installEventFilter(new TextOutOfReach(ui->label_2));
    // As a child of the panel the store is deleted with it; the destructor frees only the form
    // object.
    settings->setParent(this);

    connect(ui->LyricsControlWidget, &LyricsPanelSpeedControl::TimeChange, this, &LyricsWidget::TimeChange);
    connect(delayTimer, &QTimer::timeout, this, &LyricsWidget::DelayTime);
    if (lyricsBE) {
        connect(ui->ToggleButton, &QPushButton::clicked, lyricsBE, &LyricsBE::SlotSwapLyricsUI);
        connect(ui->CloseButton, &QPushButton::clicked, lyricsBE, &LyricsBE::SlotCloseLyricsWindow);
    }
    // There is nothing to scroll yet; SetLyric enables the scroller once it has lines.
    ui->LyricsControlWidget->setEnabled(false);

    backgroundLabel = new QLabel(this);
    cornerLabel = new QLabel(this);
    cornerLabel->resize(12, 11);
    ui->logoLabel->setPixmap(QPixmap(picture(QStringLiteral("lyrics/lyrics_title.png"))));
    cornerPixmap.load(picture(QStringLiteral("lyrics/corner.png")));
    // Init calls SetSkin, which styles backgroundLabel and cornerLabel, so both must exist by now.
    Init();
    ui->bottomLabel->raise();
    ui->toplabel->raise();
    setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(245,245,181);color:rgb(0,0,0);border:none;}"));
    ui->toplabel->hide();
    ui->bottomLabel->hide();
    // A label created after setupUi lies on top of its siblings; lowered, the frame picture goes
    // behind them.
    backgroundLabel->lower();
}

LyricsWidget::~LyricsWidget()
{
    delete ui;
}

// setWindowFlags replaces the whole set, so the always-on-top switch must name the frameless and
// no-shadow flags again, or they would be lost.
Qt::WindowFlags LyricsWidget::panelFlags(bool onTop) const
{
    // No system shadow, set together with the other flags: re-flagging a
    // shown window would hide it.
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// Restores the stored look. The setters save what they are given, so every key read here is also
// written back; size and KaraOK have no such setter and are written by hand.
void LyricsWidget::Init()
{
    SetSkin(QString());
    backgroundLabel->setGeometry(0, 0, width(), height());
    SetFont(LyricSettings::value(*settings, QStringLiteral("LyricsWidget/font")).value<QFont>());
    SetTextColor(LyricSettings::value(*settings, QStringLiteral("LyricsWidget/TextColor")).value<QColor>());
    SetHighLightColor(LyricSettings::value(*settings, QStringLiteral("LyricsWidget/HighLightColor")).value<QColor>());
    SetBackGrouandColor(LyricSettings::value(*settings, QStringLiteral("LyricsWidget/BackGrouandColor")).value<QColor>());
    const QSize size = LyricSettings::value(*settings, QStringLiteral("LyricsWidget/size")).toSize();
    settings->setValue(QStringLiteral("LyricsWidget/size"), size);
    resize(size);
    const bool karaOK = LyricSettings::value(*settings, QStringLiteral("LyricsWidget/KaraOK")).toBool();
    settings->setValue(QStringLiteral("LyricsWidget/KaraOK"), karaOK);
    ui->LyricsControlWidget->SetKaraOK(karaOK);
}

// The slices of 100, 15, 15 and 15 pixels match the border widths, so the frame's corners keep
// their size and the parts between them stretch. On a panel 300 pixels wide, 15 at each side stay
// fixed and 270 stretch.
void LyricsWidget::SetSkin(QString)
{
    backgroundLabel->setStyleSheet(
        QStringLiteral("border-image: url(%1) 100 15 15 15; border-top: 100px transparent; "
                       "border-bottom: 15px transparent; border-right: 15px transparent; border-left: 15px transparent;")
            .arg(picture(QStringLiteral("lyrics/bg.png"))));
    cornerLabel->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(picture(QStringLiteral("lyrics/coner.png"))));
    ui->TopSetButton->setStyleSheet(
        QStringLiteral("QCheckBox::indicator{width:32px;height:28px;}")
        + stateStyle(QStringLiteral("QCheckBox::indicator:unchecked"), QStringLiteral("image"), QStringLiteral("lyrics/l_03"))
        + stateStyle(QStringLiteral("QCheckBox::indicator:checked"), QStringLiteral("image"), QStringLiteral("lyrics/l_04")));
    ui->ToggleButton->setStyleSheet(stateStyle(QStringLiteral("QPushButton"), QStringLiteral("border-image"), QStringLiteral("lyrics/l_02")));
    ui->CloseButton->setStyleSheet(stateStyle(QStringLiteral("QPushButton"), QStringLiteral("border-image"), QStringLiteral("lyrics/l_01")));
}

// The overlay lies over the label's text, so both need the same font, or the swept glyphs would
// not cover the ones below. The overlay is asked for its height after it has the new font.
void LyricsWidget::SetFont(QFont font)
{
    ui->LyricsControlWidget->setFont(font);
    highLight->setFont(font);
    highLight->resize(highLight->width(), highLight->getHeight());
    ui->LrcDsplyLabel->setFont(font);
    settings->setValue(QStringLiteral("LyricsWidget/font"), font);
}

void LyricsWidget::SetTextColor(QColor color)
{
    QPalette palette = ui->LrcDsplyLabel->palette();
    // Setting all colour groups keeps the text's colour when the label is inactive or disabled, as
    // the scroller is while a message shows.
    palette.setColor(QPalette::All, QPalette::WindowText, color);
    ui->LrcDsplyLabel->setPalette(palette);
    settings->setValue(QStringLiteral("LyricsWidget/TextColor"), color);
}

void LyricsWidget::SetHighLightColor(QColor color)
{
    highLight->setColor(color);
    settings->setValue(QStringLiteral("LyricsWidget/HighLightColor"), color);
}

// The tint has alpha 50 of 255, about a fifth, so the frame behind it shows through.
void LyricsWidget::SetBackGrouandColor(QColor color)
{
    const QString c = rgb(color);
    ui->label_2->setStyleSheet(QStringLiteral("background-color: rgba(") + c + QStringLiteral(", 50);"));
    ui->label_2->lower();
    // The top and bottom edges fade the colour out towards the lines.
    const QString fade = QStringLiteral("background-color: qlineargradient(spread:pad, x1:0.506, y1:1, x2:0.505682, "
                                        "y2:0.023, stop:0 rgba(%1, %2), stop:1 rgba(%1, %3));");
    // The gradient runs upwards, from y 1 at the bottom to y 0.023 near the top. The top label
    // gets alpha 0 at its bottom and 255 at its top; the bottom label gets the reverse.
    ui->toplabel->setStyleSheet(fade.arg(c).arg(0).arg(255));
    ui->bottomLabel->setStyleSheet(fade.arg(c).arg(255).arg(0));
    settings->setValue(QStringLiteral("LyricsWidget/BackGrouandColor"), color);
}

// Puts the panel in its state without lines: the scroller is disabled and cleaned, the overlay
// emptied and the text shown in the message line. SetLyric undoes this when lines arrive.
void LyricsWidget::showMessage(const QString &text)
{
    ui->LyricsControlWidget->setEnabled(false);
    ui->LyricsMessageLabel->show();
    ui->LyricsMessageLabel->setText(text);
    highLight->clear();
    ui->LyricsControlWidget->Clean();
}

void LyricsWidget::LoadingLyric(QString text)
{
    showMessage(text);
}

void LyricsWidget::InitInfo()
{
    showMessage(ProductTexts::slogan());
}

// Fetches the lines from the back end and marks the song as playing. An empty list leaves the
// display as it was, yet playing is still set.
void LyricsWidget::setLyric()
{
    if (!lyricsBE)
        return;
    SetLyric(lyricsBE->GetLRC());
    playing = true;
}

// Takes the span from the first line's start and the last line's end, so the list must be in time
// order. The old lines are cleaned out before the new timings and text go in.
void LyricsWidget::SetLyric(const QList<LRCSentenceNode> &lines)
{
    if (lines.isEmpty())
        return;
    // A negative start counts as 0, which also keeps the timer's interval from being negative.
    lyricsStartMs = qMax(0, lines.first().startMs);
    lyricsEndMs = lines.last().endMs;
    LyricsPanelSpeedControl *scroller = ui->LyricsControlWidget;
    scroller->Clean();
    ui->LyricsMessageLabel->hide();
    scroller->setEnabled(true);
    scroller->SetSpeed(lines);
    // Each sentence ends with a line break, so one sentence follows another on a row of its own.
    QString text;
    for (const LRCSentenceNode &line : lines)
        text += line.text + QLatin1Char('\n');
    ui->LrcDsplyLabel->setText(text);
    scroller->LyricsStartPlay();
    // With a first line at 12000 ms the scroller is paused at once, and DelayTime starts it and
    // shows the overlay 12 seconds later. A first line at 0 needs no wait.
    if (lyricsStartMs != 0) {
        delayTimer->start(lyricsStartMs);
        scroller->Pause();
    } else {
        highLight->show();
    }
}

// Status 1 plays and 2 pauses; other values change nothing.
void LyricsWidget::setStatus(int status)
{
    if (status == 1) {
        // During the lead-in the scroller has to wait; starting it here would run the lines ahead
        // of the song. DelayTime starts it when the wait is over.
        if (!delayTimer->isActive())
            ui->LyricsControlWidget->LyricsStartPlay();
        playing = true;
    } else if (status == 2) {
        ui->LyricsControlWidget->Pause();
        delayTimer->stop();
        playing = false;
    }
}

// Takes a song position and picks one of three cases. With lines from 12000 to 200000 ms, position
// 5000 waits 7000 ms with the scroller at 0, position 15000 puts the scroller at 3000, and 200000
// or more counts as past the end. Before any lines are set both bounds are 0, so a position of 0
// or more takes the last case.
void LyricsWidget::SetTimeChange(int positionMs)
{
    LyricsPanelSpeedControl *scroller = ui->LyricsControlWidget;
    if (positionMs < lyricsStartMs) {
        delayTimer->start(lyricsStartMs - positionMs);
        scroller->SetTimeChange(0);
        scroller->Pause();
    } else if (positionMs < lyricsEndMs) {
        scroller->SetTimeChange(positionMs - lyricsStartMs);
        // While the song is paused the lines move to the new place but do not run.
        if (playing)
            scroller->LyricsStartPlay();
        highLight->show();
    } else {
        // Beyond the span: the scroller rests at the end.
        scroller->SetTimeChange(positionMs);
        scroller->Pause();
    }
}

// Ends the lead-in and undoes the Pause that began it.
void LyricsWidget::DelayTime()
{
    delayTimer->stop();
    ui->LyricsControlWidget->LyricsStartPlay();
    highLight->show();
}

// The reverse of SetTimeChange: t counts from the first line, so with a start of 12000 ms a t of
// 3000 seeks the song to 15000. A t of 10 or less is taken as the very beginning, so that the
// lead-in can be reached from the scroller too.
void LyricsWidget::TimeChange(int t)
{
    if (!lyricsBE)
        return;
    if (t <= 10) {
        // Back to the song's start, and the wait before the first line again.
        lyricsBE->SlotRateMsecs(0);
        ui->LyricsControlWidget->Pause();
        // With a start of 0 the timer fires on the next pass of the event loop, so the scroller
        // resumes almost at once.
        delayTimer->start(lyricsStartMs);
    } else {
        lyricsBE->SlotRateMsecs(t + lyricsStartMs);
        highLight->show();
    }
}

// No connect call names this slot: setupUi links it by its name, so renaming the slot or the
// button would cut the link.
void LyricsWidget::on_TopSetButton_clicked(bool checked)
{
    // Changing the flags hides the window and may let the window manager
    // place it anew: it stays where it stands.
    const QPoint at = pos();
    setWindowFlags(panelFlags(checked));
    move(at);
    show();
    // The tip tells what the next click will do, not the present state.
    ui->TopSetButton->setToolTip(checked ? QStringLiteral("取消总在最前") : QStringLiteral("总在最前"));
}

// The second delta is worked out from the position after the first move. From (100,100) to
// (300,200) the first delta is (200,100); if snapping stops the panel at (290,200), the second is
// (10,0). This needs a receiver that moves the panel before emit returns.
void LyricsWidget::BmpMove(QPoint point)
{
    emit WidgetMove(point - pos());
    // Whatever the snapping changed on the first step is made up.
    emit WidgetMove(point - pos());
}

// The constructor's flags already hold the hint, so this returns without re-flagging unless
// something else has taken it off.
void LyricsWidget::removeShadow()
{
    if (windowFlags() & Qt::NoDropShadowWindowHint)
        return;
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
}

void LyricsWidget::mousePressEvent(QMouseEvent *event)
{
    // On a panel of 300 by 500 the grip begins at x 281 and y 481. A press there sets dragging as
    // well, but mouseMoveEvent tests resizing first.
    if (event->pos().x() >= width() - kGripSide && event->pos().y() >= height() - kGripSide) {
        resizing = true;
        pressSize = size();
    }
    dragging = true;
    lastMousePos = event->globalPos();
}

void LyricsWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (resizing) {
        const QPoint delta = event->globalPos() - lastMousePos;
        // The change is measured from the press, not from the last step, so the edge meets the
        // pointer again after the minimum size has held it back. From 300 by 500, a pull of 40
        // right and 10 up asks for 340 by 490.
        const QSize wanted = pressSize + QSize(delta.x(), delta.y());
        // The form's minimum holds for the window, not for the stored size.
        settings->setValue(QStringLiteral("LyricsWidget/size"), wanted);
        resize(wanted);
    } else if (dragging) {
        // The snapping manager moves the panel.
        emit WidgetMove(event->globalPos() - lastMousePos);
        // The next step counts from here; otherwise the distance already moved would be sent
        // again. Screen coordinates are used because the panel moves under the pointer.
        lastMousePos = event->globalPos();
    }
}

void LyricsWidget::mouseReleaseEvent(QMouseEvent *)
{
    resizing = false;
    dragging = false;
}

// Stores the position on every move, including moves by the snapping manager. Init does not read
// it back.
void LyricsWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    settings->setValue(QStringLiteral("LyricsWidget/pos"), pos());
}

void LyricsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both pointers are null until the constructor has made the labels, so they are tested before
    // use.
    if (backgroundLabel)
        backgroundLabel->resize(size());
    if (cornerLabel)
        cornerLabel->move(width() - 15, height() - 15);
}

void LyricsWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base handler runs.
        QPainter painter(this);
        painter.drawPixmap(width() - cornerPixmap.width(), height() - cornerPixmap.height(), cornerPixmap);
    }
    QWidget::paintEvent(event);
}

void LyricsWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This is not limited to activation: any change event, such as a new font or style, emits the
    // signal while the panel's window is active.
    if (isActiveWindow())
        emit ActiveWindow();
}
