#include "app/lyrics/DeskLyrics.h"

#include "app/core/BundlePaths.h"
#include "app/core/ProductTexts.h"
#include "app/lyrics/LyricSettings.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "app/shell/DeskTray.h"
#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "platform/desktop/DesktopGeometry.h"
#include "platform/desktop/Placement.h"
#include "ui_DeskLyrics.h"

#include <QAction>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The toolbar's colour buttons: the colour scheme each picks and the
// command that reports it.
struct ColourButton
{
    const char *name;
    int scheme;
    int command;
};
const ColourButton kColourButtons[] = {
    {"pushButton_color_white", 4, DeskLyrics::WhiteCommand},
    {"pushButton_color_green", 5, DeskLyrics::GreenCommand},
    {"pushButton_color_orange", 3, DeskLyrics::OrangeCommand},
    {"pushButton_color_purple", 1, DeskLyrics::PurpleCommand},
    {"pushButton_color_red", 2, DeskLyrics::RedCommand},
};

const ColourButton *colourButtonOf(const QString &text)
{
    for (const ColourButton &button : kColourButtons)
        if (text.contains(QLatin1String(button.name)))
            return &button;
    return nullptr;
}

// A first sentence that starts this early gets no lead-in.
const int kNoLeadInMs = 100;
// A press this close to the top (where the toolbar shows) starts no drag.
const int kTopBand = 50;
// The window may stand this far beyond the desktop's top and bottom.
const int kVerticalOverhang = 50;
// The lines' font pixel size is the window's height less this (one line).
const int kLineFontMargin = 90;
// The lyrics start this far below the window's top.
const int kLinesTop = 50;
// The background frame starts below the toolbar and reaches past the lines.
const int kBackgroundTop = 30;
const int kBackgroundExtra = 40;
// The grip's place from the window's right edge and the frame's bottom.
const int kGripFromRight = 28;
const int kGripFromBottom = 26;
// The lines' container leaves this margin on either side.
const int kSideMargin = 14;
// A toolbar this wide or wider is centred as if it were 495 wide.
const int kWideToolBar = 601;
const int kWideToolBarShown = 495;
// The size buttons' steps, and the tallest window for one and two lines.
const int kSizeStepWidth = 120;
const int kSizeStepHeight = 20;
const int kOneLineMaxHeight = 185;
const int kTwoLineMaxHeight = 280;
const int kFrameAlpha = 40;

QTimer *preciseTimer(QObject *parent)
{
    // A coarse timer may fire 5 % off: 150 ms on a 3 s sentence.
    auto *timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

QString key(const char *name)
{
    return QStringLiteral("UI_DeskLyrics/") + QLatin1String(name);
}

} // namespace

DeskLyrics::DeskLyrics(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
{
    ui->setupUi(this);
    settings = LyricSettings::newStore(this);

    // No shadow: the window is only text over the desktop.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    sentenceTimer = preciseTimer(this);
    delayTimer = preciseTimer(this);
    setWindowTitle(QStringLiteral("歌词面板"));
    setAttribute(Qt::WA_StaticContents);

    lyricsContainer.setParent(this);
    firstLine = new LyricsShowWidet(&lyricsContainer);
    firstLine->setAttribute(Qt::WA_TranslucentBackground);
    firstLine->move(0, kLinesTop);
    firstLine->raise();
    firstLine->show();

    connect(sentenceTimer, &QTimer::timeout, this, &DeskLyrics::ChangeSentence);
    connect(delayTimer, &QTimer::timeout, this, &DeskLyrics::DelayTime);

    loadToolBar();
    readSettings();

    if (!backgroundAlways)
        ui->backGrouand->hide();
    ui->DragLabel->raise();
    ui->DragLabel->hide();
    firstLine->raise();
    setMaximumWidth(DesktopGeometry::primaryVirtual().width());
}

DeskLyrics::~DeskLyrics()
{
    delete ui;
}

// ---- settings ----

// Every appearance setting, once: the settings page writes the same keys
// and the back-end then builds a new window.
void DeskLyrics::readSettings()
{
    auto value = [this](const char *name) { return LyricSettings::value(*settings, key(name)); };
    SetShowFlag(value("ShowFlag").toBool());
    SetKaraOKFlag(value("KaraOK").toBool());
    SetTheAlignment(value("Alignment").toInt());
    setWindowOpacity(value("Opaque").toReal());
    backgroundAlways = value("backGrouandFlag").toBool();
    SetBackGroundColor(value("backgroundColor").value<QColor>());
    SetTheFont(value("font").value<QFont>());
    resize(value("size").toSize());
    // The stored place counts only while the whole window lies where a
    // drag may put it (on the desktop, up to 50 px over its top or bottom
    // edge): a screen may have gone since. Else the bottom centre, 100 px
    // above the desktop's bottom.
    const QRect area = Placement::desktopArea();
    const QRect reach = area.adjusted(0, -kVerticalOverhang, 0, kVerticalOverhang);
    const QPoint bottomCentre(area.x() + (area.width() - width()) / 2,
                              area.y() + area.height() - height() - 100);
    const QPoint stored = settings->value(key("pos"), bottomCentre).toPoint();
    move(Placement::fits(QRect(stored, size()), reach) ? stored
                                                       : Placement::inside(QRect(bottomCentre, size()), area));
    savedColor = value("color").toInt();
}

void DeskLyrics::SetShowFlag(bool one)
{
    oneLine = one;
    if (one) {
        if (secondLine)
            secondLine->deleteLater();
        secondLine = nullptr;
    } else {
        if (!secondLine)
            secondLine = new LyricsShowWidet(&lyricsContainer);
        secondLine->setAttribute(Qt::WA_TranslucentBackground);
        secondLine->show();
        secondLine->SetColor(LyricSettings::value(*settings, key("color")).toInt());
        if (!sentences.isEmpty())
            secondLine->SetTheCurrentLyrics(sentences.first());
    }
    settings->setValue(key("ShowFlag"), one);
}

void DeskLyrics::SetKaraOKFlag(bool on)
{
    firstLine->SetKaraOKFlag(on);
    if (!oneLine && secondLine)
        secondLine->SetKaraOKFlag(on);
    setMaximumHeight(oneLine ? kOneLineMaxHeight : kTwoLineMaxHeight);
    settings->setValue(key("KaraOK"), on);
}

void DeskLyrics::OpenCloseKaraOK()
{
    SetKaraOKFlag(!LyricSettings::value(*settings, key("KaraOK")).toBool());
}

void DeskLyrics::SetTheAlignment(int code)
{
    Qt::Alignment upper;
    Qt::Alignment lower;
    switch (code) {
    case 101:
        upper = lower = Qt::AlignLeft;
        break;
    case 102:
        upper = lower = Qt::AlignHCenter;
        break;
    case 103:
        upper = lower = Qt::AlignRight;
        break;
    case 104:
        upper = Qt::AlignLeft;
        lower = Qt::AlignRight;
        break;
    default:
        break;
    }
    const bool applies = (code >= 101 && code <= 103) || (code == 104 && !oneLine);
    if (applies) {
        firstLine->SetAlignment(upper);
        if (secondLine)
            secondLine->SetAlignment(lower);
    }
    settings->setValue(key("Alignment"), code);
}

void DeskLyrics::SetBackGroundColor(const QColor &colour)
{
    // The frame's own alpha, whatever the colour's.
    ui->backGrouand->setOptionStyleSheet(QStringLiteral("background-color: rgba(%1,%2,%3, %4);")
                                             .arg(colour.red())
                                             .arg(colour.green())
                                             .arg(colour.blue())
                                             .arg(kFrameAlpha));
}

void DeskLyrics::SetTheFont(const QFont &font)
{
    setFont(font);
    settings->setValue(key("font"), font);
}

void DeskLyrics::UpdateColor()
{
    SetColor(savedColor);
}

void DeskLyrics::SetColor(int scheme)
{
    if (scheme < 1 || scheme > 5)
        return;
    if (DeskLyricsToolbarWidgetInterface *bar = toolBarOps())
        bar->setColor(scheme);
    firstLine->SetColor(scheme);
    if (!oneLine && secondLine)
        secondLine->SetColor(scheme);
    settings->setValue(key("color"), scheme);
}

void DeskLyrics::SetSkin(const QString &)
{
}

void DeskLyrics::CloseWindowShadow()
{
}

// ---- toolbar ----

// The toolbar is code run inside the program: it loads only from the
// bundle's own folder, never from the working directory or a path the
// environment names, and is kept only when it offers the toolbar interface.
void DeskLyrics::loadToolBar()
{
    const QString file = BundlePaths::lyricsBarPluginDir() + QStringLiteral("/libLyricsBarPlugin.so");
    if (!QFileInfo::exists(file))
        return;
    QPluginLoader loader(file);
    QObject *root = loader.instance();
    auto *bar = qobject_cast<DeskLyricsToolbarWidgetInterface *>(root);
    QWidget *widget = bar ? bar->widget() : nullptr;
    if (!widget) {
        qWarning("DeskLyrics: no desktop-lyrics toolbar in %s %s", qPrintable(file), qPrintable(loader.errorString()));
        if (loader.isLoaded())
            loader.unload();
        return;
    }
    // The plug-in stays loaded; the toolbar dies with this window and the
    // next window gets a new one.
    toolBar = widget;
    toolBarInterface = bar;
    toolBar->setParent(this);
    toolBar->setFixedSize(ToolBarWidth, ToolBarHeight);
    toolBar->hide();
    toolBar->setCursor(Qt::ArrowCursor);
    // Direct: the action lives only during the toolbar's emission, and the
    // answers must reach the toolbar before it returns.
    connect(toolBar, SIGNAL(signalWidgetAction(QAction)), this, SLOT(SlotDesklyricsToolbarAction(QAction)),
            Qt::DirectConnection);
}

DeskLyricsToolbarWidgetInterface *DeskLyrics::toolBarOps() const
{
    return toolBar ? toolBarInterface : nullptr;
}

QWidget *DeskLyrics::LyricToolBar() const
{
    return toolBar;
}

void DeskLyrics::respPlayPause(int status)
{
    if (DeskLyricsToolbarWidgetInterface *bar = toolBarOps())
        bar->respPlayPause(status);
}

void DeskLyrics::respVolumeChanged(double volume)
{
    if (DeskLyricsToolbarWidgetInterface *bar = toolBarOps())
        bar->respVolumeChanged(volume);
}

void DeskLyrics::respSetSilence(bool mute)
{
    if (DeskLyricsToolbarWidgetInterface *bar = toolBarOps())
        bar->respSetSilence(mute);
}

// The first name the action's text contains decides.
void DeskLyrics::SlotDesklyricsToolbarAction(const QAction &action)
{
    const QString text = action.text();
    auto is = [&text](const char *name) { return text.contains(QLatin1String(name)); };
    if (is("pushButton_close")) {
        emit sendCommand(CloseCommand);
    } else if (is("pushButton_swap")) {
        emit sendCommand(SwapCommand);
    } else if (is("pushButton_lock")) {
        // Only the status area's menu unlocks: without one, no lock.
        if (DeskTray::isLockOffered()) {
            LockWidget(true);
            emit sendCommand(LockCommand);
        }
    } else if (is("pushButton_option")) {
        emit sendCommand(OptionCommand);
    } else if (const ColourButton *colour = colourButtonOf(text)) {
        SetColor(colour->scheme);
        emit sendCommand(colour->command);
    } else if (is("pushButton_pre")) {
        emit sendCommand(PreviousCommand);
    } else if (is("pushButton_play")) {
        emit sendCommand(PlayCommand);
    } else if (is("pushButton_next")) {
        emit sendCommand(NextCommand);
    } else if (is("pushButton_lyrics_pre")) {
        emit EditLyricsTime(ToolBarLyricsStep);
    } else if (is("pushButton_lyrics_next")) {
        emit EditLyricsTime(-ToolBarLyricsStep);
    } else if (is("pushButton_enlarge")) {
        EnhanceSize();
    } else if (is("pushButton_reduce")) {
        ReduceSize();
    } else if (is("loudspeaker")) {
        emit sendCommand(MuteCommand);
    } else if (is("volumeChanged")) {
        // The engine takes 0..1.
        emit sendCurrentVolumn(qBound(0.0, action.data().toReal(), 1.0));
    } else if (is("pushButton_karaOk")) {
        OpenCloseKaraOK();
    }
}

// ---- lock ----

void DeskLyrics::LockWidget(bool lock)
{
    locked = lock;
    // The pointer is over the window when the toolbar locks it.
    if (lock)
        hideHoverParts();
    setAttribute(Qt::WA_TransparentForMouseEvents, lock);
    if (bool(windowFlags() & Qt::WindowTransparentForInput) == lock)
        return;
    // Changing a window flag takes the window down: show it again in place.
    const bool shown = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowTransparentForInput, lock);
    move(at);
    if (shown)
        show();
}

// ---- size ----

void DeskLyrics::EnhanceSize()
{
    if (width() + kSizeStepWidth >= maximumWidth())
        return;
    resize(width() + kSizeStepWidth, height() + kSizeStepHeight);
    move(x() - kSizeStepWidth / 2, y());
}

void DeskLyrics::ReduceSize()
{
    if (minimumWidth() + kSizeStepWidth >= width())
        return;
    resize(width() - kSizeStepWidth, height() - kSizeStepHeight);
    move(x() + kSizeStepWidth / 2, y());
}

int DeskLyrics::lyricsBottom() const
{
    const LyricsShowWidet *lowest = !oneLine && secondLine ? secondLine : firstLine;
    return lowest->y() + lowest->height();
}

void DeskLyrics::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int a = qMax(1, oneLine ? h - kLineFontMargin : (h - kLineFontMargin) / 2);
    QFont lineFont = font();
    lineFont.setPixelSize(a);
    setFont(lineFont);
    firstLine->setFont(lineFont);
    if (secondLine)
        secondLine->setFont(lineFont);
    firstLine->resize(qMax(w, firstLine->MiniWidth()), a);
    if (!oneLine && secondLine) {
        secondLine->setGeometry(secondLine->x(), kLinesTop + a, firstLine->width(), a);
        ui->backGrouand->resize(w, 2 * a + kBackgroundExtra);
        secondLine->ResizeInit();
    } else {
        ui->backGrouand->resize(w, a + kBackgroundExtra);
    }
    firstLine->ResizeInit();
    if (toolBar)
        toolBar->move((w - toolBar->width()) / 2, y() < 0 ? lyricsBottom() : 0);
    ui->DragLabel->move(w - kGripFromRight, ui->backGrouand->y() + ui->backGrouand->height() - kGripFromBottom);
    settings->setValue(key("size"), size());
    resetLines();
    // The lines were laid out against the container's previous width; they
    // take the new one at their next layout.
    lyricsContainer.resize(w - 2 * kSideMargin, h);
    lyricsContainer.move(kSideMargin, 0);
}

// ---- mouse ----

void DeskLyrics::mousePressEvent(QMouseEvent *event)
{
    if (locked || event->button() == Qt::RightButton || event->pos().y() < kTopBand) {
        event->ignore();
        return;
    }
    moving = true;
    setCursor(Qt::ClosedHandCursor);
    pressPos = event->pos();
    if (ui->DragLabel->geometry().contains(event->pos())) {
        resizing = true;
        pressWidth = width();
        pressHeight = height();
    }
    resetLines();
}

void DeskLyrics::mouseMoveEvent(QMouseEvent *event)
{
    if (!moving || locked)
        return;
    if (resizing) {
        resize(pressWidth + event->pos().x() - pressPos.x(), pressHeight + event->pos().y() - pressPos.y());
    } else {
        const QRect desktop = DesktopGeometry::primaryVirtual();
        QPoint to = pos() + event->pos() - pressPos;
        if (to.x() < 0)
            to.setX(0);
        if (to.x() + width() > desktop.width())
            to.setX(desktop.width() - width());
        if (to.y() < -kVerticalOverhang)
            to.setY(-kVerticalOverhang);
        if (to.y() + height() > desktop.height() + kVerticalOverhang)
            to.setY(desktop.height() + kVerticalOverhang - height());
        move(to);
        settings->setValue(key("pos"), to);
    }
    // Above the desktop's top the toolbar moves under the lyrics.
    if (toolBar)
        toolBar->move(toolBar->x(), y() < 0 ? lyricsBottom() : 0);
    resetLines();
}

void DeskLyrics::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    setCursor(Qt::OpenHandCursor);
    moving = false;
    resizing = false;
    resetLines();
}

void DeskLyrics::wheelEvent(QWheelEvent *event)
{
    if (locked)
        return;
    emit EditLyricsTime(event->angleDelta().y() > 0 ? WheelLyricsStep : -WheelLyricsStep);
}

void DeskLyrics::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    if (locked)
        return;
    ui->backGrouand->show();
    ui->DragLabel->show();
    if (toolBar) {
        const int shownWidth = toolBar->width() >= kWideToolBar ? kWideToolBarShown : toolBar->width();
        toolBar->move((width() - shownWidth) / 2, y() <= 0 ? lyricsBottom() : 0);
        toolBar->show();
        toolBar->raise();
    }
    resetLines();
}

void DeskLyrics::hideHoverParts()
{
    ui->DragLabel->hide();
    if (toolBar)
        toolBar->hide();
    if (!backgroundAlways)
        ui->backGrouand->hide();
    update();
    resetLines();
}

void DeskLyrics::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hideHoverParts();
}

void DeskLyrics::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activateWindow();
}

void DeskLyrics::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->DragLabel->clear();
    } else if (event->type() == QEvent::ActivationChange) {
        resetLines();
    }
    QWidget::changeEvent(event);
}

// The whole window repaints after these events: a line paints its whole
// unsung picture again, not only the strip its sweep adds.
void DeskLyrics::resetLines()
{
    firstLine->ResetTextPath();
    if (secondLine)
        secondLine->ResetTextPath();
}

LyricsShowWidet *DeskLyrics::lineOf(int index) const
{
    if (oneLine || !secondLine)
        return firstLine;
    return index % 2 == 0 ? firstLine : secondLine;
}

LyricsShowWidet *DeskLyrics::otherLine(int index) const
{
    return lineOf(index) == firstLine && secondLine && !oneLine ? secondLine : firstLine;
}

void DeskLyrics::SetLyrics(const QList<LRCSentenceNode> &lyrics)
{
    // With nothing to show, the placeholder (a list without sentence 0
    // would be read past its end).
    if (lyrics.isEmpty()) {
        InitInfo();
        return;
    }
    firstStart = qMax(0, lyrics.first().startMs);
    currentIndex = 0;
    // With a lead-in the sentence timer runs beside the lead-in timer; the
    // next position update re-derives the current sentence.
    if (firstStart > kNoLeadInMs)
        delayTimer->start(firstStart);
    sentences = lyrics;
    firstLine->SetTheCurrentLyrics(sentences.first());
    if (!oneLine && secondLine && sentences.size() > 1)
        secondLine->SetTheCurrentLyrics(sentences.at(1));
    lyricsLoaded = true;
    sentenceTimer->start(sentences.first().durationMs);
}

void DeskLyrics::DelayTime()
{
    sentenceTimer->start(sentences.value(currentIndex).durationMs);
    firstLine->Start();
    delayTimer->stop();
}

void DeskLyrics::ChangeSentence()
{
    ++currentIndex;
    if (currentIndex < sentences.size()) {
        sentenceTimer->start(sentences.at(currentIndex).durationMs);
        SetTheCurrentLyrics(sentences.at(currentIndex));
    } else {
        sentenceTimer->stop();
    }
}

void DeskLyrics::SetTheCurrentLyrics(const LRCSentenceNode &sentence)
{
    if (oneLine || !secondLine) {
        firstLine->SetTheCurrentLyrics(sentence);
        firstLine->Start();
        return;
    }
    if (currentIndex + 1 < sentences.size())
        SetSecondLyrics(sentences.at(currentIndex + 1));
    else
        lineOf(currentIndex)->Start();
}

void DeskLyrics::SetSecondLyrics(const LRCSentenceNode &next)
{
    if (currentIndex % 2 == 1) {
        firstLine->SetTheCurrentLyrics(next);
        secondLine->Start();
    } else {
        secondLine->SetTheCurrentLyrics(next);
        firstLine->Start();
    }
}

int DeskLyrics::sentenceAt(int t) const
{
    // Strictly inside: a time on the boundary of two sentences is in neither.
    for (int i = 0; i < sentences.size(); ++i) {
        if (sentences.at(i).startMs < t && t < sentences.at(i).endMs)
            return i;
    }
    return -1;
}

void DeskLyrics::SetTheCurrentTime(int t)
{
    if (!lyricsLoaded)
        return;
    if (!oneLine && secondLine) {
        SetTowLyricsTime(t);
        return;
    }
    const int n = sentences.size();
    if (t <= firstStart) {
        currentIndex = 0;
        delayTimer->start(firstStart - t);
        firstLine->SetTheCurrentLyrics(sentences.first());
        sentenceTimer->stop();
        return;
    }
    const int i = sentenceAt(t);
    if (i >= 0) {
        const LRCSentenceNode &s = sentences.at(i);
        sentenceTimer->start(s.endMs - t);
        if (i != currentIndex) {
            currentIndex = i;
            firstLine->SetTheCurrentLyrics(s);
        }
        firstLine->SetCurrentTime(t - s.startMs);
        return;
    }
    // After the last sentence, in a gap, or exactly on a boundary: the last
    // sentence, fully swept.
    currentIndex = n - 1;
    firstLine->SetTheCurrentLyrics(sentences.last());
    sentenceTimer->stop();
    firstLine->SetCurrentTime(sentences.last().durationMs - 1);
}

void DeskLyrics::SetTowLyricsTime(int t)
{
    const int n = sentences.size();
    if (t <= firstStart) {
        currentIndex = 0;
        delayTimer->start(firstStart - t);
        firstLine->SetTheCurrentLyrics(sentences.first());
        if (n > 1)
            secondLine->SetTheCurrentLyrics(sentences.at(1));
        sentenceTimer->stop();
        return;
    }
    const int i = sentenceAt(t);
    if (i >= 0) {
        const LRCSentenceNode &s = sentences.at(i);
        sentenceTimer->start(s.endMs - t);
        if (i != currentIndex) {
            currentIndex = i;
            lineOf(i)->SetTheCurrentLyrics(s);
            if (i + 1 < n)
                otherLine(i)->SetTheCurrentLyrics(sentences.at(i + 1));
            else if (i > 0)
                otherLine(i)->SetTheCurrentLyrics(sentences.at(i - 1));
        }
        lineOf(currentIndex)->SetCurrentTime(t - s.startMs);
        return;
    }
    currentIndex = n - 1;
    // The last sentence goes above for an odd last index and below for an
    // even one, its predecessor to the other line.
    LyricsShowWidet *last = (n - 1) % 2 == 1 ? firstLine : secondLine;
    LyricsShowWidet *partner = last == firstLine ? secondLine : firstLine;
    last->SetTheCurrentLyrics(sentences.last());
    if (n > 1)
        partner->SetTheCurrentLyrics(sentences.at(n - 2));
    sentenceTimer->stop();
    // The line that holds the sung last sentence shows it fully swept.
    last->SetCurrentTime(sentences.last().durationMs - 1);
}

void DeskLyrics::SetStatus(int status)
{
    if (status == 1) {
        if (delayTimer->isActive())
            return;
        sentenceTimer->start();
        firstLine->setPaused(false);
        if (!oneLine && secondLine)
            secondLine->setPaused(false);
    } else if (status == 2) {
        sentenceTimer->stop();
        firstLine->setPaused(true);
        if (!oneLine && secondLine)
            secondLine->setPaused(true);
    }
}

void DeskLyrics::InitInfo()
{
    LRCSentenceNode placeholder;
    placeholder.text = ProductTexts::slogan();
    placeholder.startMs = 0;
    placeholder.endMs = 0;
    placeholder.durationMs = 1;
    SetLyrics({placeholder, placeholder});
    lyricsLoaded = false;
    SetStatus(2);
}
