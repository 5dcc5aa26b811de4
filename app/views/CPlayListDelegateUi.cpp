/*
 * Draws one song row in two layouts built from the same child widgets, and turns clicks into
 * signals that carry m_row. The height drives the layout: resizeEvent takes exactly CompactHeight
 * as compact and any other height as expanded, and each layout method then resizes the widget to
 * its own height. After an expanded layout, layoutAccordingList and showPlayButton must run,
 * because that layout shows all action buttons and the play button whatever the list or play
 * state. Pictures come from the folder given to setBGPic, which also applies the current layout.
 */
#include "app/views/CPlayListDelegateUi.h"

#include "app/core/StyleSheets.h"
#include "app/views/ScrollText.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>

namespace {

const QSize kActionSize(18, 18);
// The button grows by 4 px to the right and downwards, since resizing keeps its top left corner.
const QSize kHoverSize(22, 22);
const int kRowNumMaxWidth = 100;
const int kRowNumMinWidth = 30;

// Distances of the action buttons from the right edge in frames 20 and 21;
// the free-listen frame shifts the first four one place right and hides
// the last.
const int kActionOffsets[] = {93, 76, 59, 42, 27};
const int kFreeListenLastOffset = 10;

// base: a button's picture path up to its state suffix (normal, over, click).
QString buttonStyle(const QString &base)
{
    // arg fills all three markers with the same base: skin/play gives skin/play_nor.png,
    // skin/play_over.png and skin/play_click.png.
    return QStringLiteral("QPushButton {border-image: url(%1_nor.png);}"
                          "QPushButton:hover {border-image: url(%1_over.png);}"
                          "QPushButton:pressed {border-image: url(%1_click.png); }")
        .arg(base);
}

} // namespace

CPlayListDelegateUi::CPlayListDelegateUi(int row, QString pictureFolder, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_picFolder(pictureFolder)
{
    // The widget is hidden while it is built, so the resize event waits for the first show and no
    // layout code runs before the children exist. Without a parent the row starts at 298 x 25.
    resize(parent ? parent->size() : QSize(298, CompactHeight));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    const int w = width();

    m_compactBg = new QLabel(this);
    m_compactBg->setGeometry(0, 0, w, CompactHeight);
    m_expandedBg = new QLabel(this);
    m_expandedBg->setGeometry(-1, 0, w, 47);

    m_rowNum = new QLabel(this);
    m_rowNum->setIndent(4);
    m_rowNum->setGeometry(0, 0, 25, 25);

    m_compactTitle = new ScrollText(this, 13, QColor(0, 0, 0, 255));
    m_compactTitle->setGeometry(m_rowNum->width() + 7, 0, 140, 25);
    m_expandedTitle = new ScrollText(this, 14, QColor(255, 255, 255, 255));
    m_expandedTitle->setGeometry(30, 0, w - m_rowNum->width() - 102, 30);

    m_singer = new QLabel(this);
    m_singer->resize(60, 25);
    m_time = new QLabel(this);
    m_time->resize(120, 20);
    setStyleSheetIfChanged(m_time, QStringLiteral("color:black;"));

    m_play = makeButton(QStringLiteral("播放"), QSize(25, 25));
    m_pause = makeButton(QStringLiteral("暂停"), QSize(25, 25));
    // Both buttons share one place, so only one of them may be visible at a time.
    m_play->move(0, 10);
    m_pause->move(0, 10);
    m_del = makeButton(QStringLiteral("删除"), kActionSize);
    m_orderRing = makeButton(QStringLiteral("定制产品"), kActionSize);
    m_search = makeButton(QStringLiteral("在曲库中搜索"), kActionSize);
    m_addTo = makeButton(QStringLiteral("收藏到"), kActionSize);
    m_moveTo = makeButton(QStringLiteral("移动到"), kActionSize);

    m_compactBg->setObjectName(QStringLiteral("compactBackground"));
    m_expandedBg->setObjectName(QStringLiteral("expandedBackground"));
    m_rowNum->setObjectName(QStringLiteral("rowNumber"));
    m_compactTitle->setObjectName(QStringLiteral("compactTitle"));
    m_expandedTitle->setObjectName(QStringLiteral("expandedTitle"));
    m_singer->setObjectName(QStringLiteral("singer"));
    m_time->setObjectName(QStringLiteral("time"));
    m_play->setObjectName(QStringLiteral("play"));
    m_pause->setObjectName(QStringLiteral("pause"));
    m_del->setObjectName(QStringLiteral("del"));
    m_orderRing->setObjectName(QStringLiteral("orderRing"));
    m_search->setObjectName(QStringLiteral("search"));
    m_addTo->setObjectName(QStringLiteral("addTo"));
    m_moveTo->setObjectName(QStringLiteral("moveTo"));

    // Mouse tracking is not inherited. Without it on the children, moves with no button held would
    // stop arriving while the pointer is over them, and the hover handling in mouseMoveEvent would
    // stall.
    for (QWidget *child : {static_cast<QWidget *>(m_compactBg), static_cast<QWidget *>(m_expandedBg),
                           static_cast<QWidget *>(m_rowNum), static_cast<QWidget *>(m_compactTitle),
                           static_cast<QWidget *>(m_singer), static_cast<QWidget *>(m_time)})
        child->setMouseTracking(true);
    m_compactTitle->setFocusPolicy(Qt::NoFocus);
    m_expandedTitle->setFocusPolicy(Qt::NoFocus);

    m_play->hide();
    m_pause->hide();
    m_expandedTitle->hide();
    m_time->hide();
    m_singer->hide();
    // Each lower() puts its widget at the very bottom, so both backgrounds end up under the texts
    // and buttons.
    m_expandedBg->lower();
    m_compactBg->lower();

    connect(m_play, &QPushButton::clicked, this, &CPlayListDelegateUi::slotPlayBtn);
    connect(m_pause, &QPushButton::clicked, this, &CPlayListDelegateUi::slotPauseBtn);
    connect(m_del, &QPushButton::clicked, this, &CPlayListDelegateUi::slotDelBtn);
    connect(m_orderRing, &QPushButton::clicked, this, &CPlayListDelegateUi::slotOrderRingBtn);
    connect(m_search, &QPushButton::clicked, this, &CPlayListDelegateUi::slotSearchBtn);
    connect(m_addTo, &QPushButton::clicked, this, &CPlayListDelegateUi::slotAddToBtn);
    connect(m_moveTo, &QPushButton::clicked, this, &CPlayListDelegateUi::slotMoveToBtn);
}

QPushButton *CPlayListDelegateUi::makeButton(const QString &tooltip, QSize size)
{
    auto *button = new QPushButton(this);
    button->resize(size);
    button->setToolTip(tooltip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMouseTracking(true);
    return button;
}

// The order is fixed: the button at index i is placed with kActionOffsets[i], and m_moveTo must
// stay last because the free-listen layout treats the last place separately.
QList<QPushButton *> CPlayListDelegateUi::actionButtons() const
{
    return {m_del, m_orderRing, m_search, m_addTo, m_moveTo};
}

QString CPlayListDelegateUi::picture(const QString &name) const
{
    return m_picFolder + QStringLiteral("/Playlist/delegate/") + name;
}

// Texts.

void CPlayListDelegateUi::setRowNum(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    m_rowNum->setText(text.trimmed());
    // Measured in the row numbers' design font, which the label itself
    // does not use.
    QFont measure(QStringLiteral("Helvetical Neue"));
    measure.setPixelSize(14);
    const int width = QFontMetrics(measure).horizontalAdvance(text);
    // Numbers up to 30 px wide leave the geometry alone, even if an earlier, wider number has
    // stretched the label; resetForRow brings back the 25 px box.
    if (width > kRowNumMinWidth)
        setRowNumWidth(width);
}

// Widens the number label, up to 100 px, and shifts both titles to the right of it. It reads the x
// of m_del, so the action buttons must have been placed before. With a 298 px widget, m_del at 205
// and a width of 40, the compact title starts at 47 and is 205 - 40 - 30 = 135 px wide, and the
// expanded one starts at 42 with 156 px.
void CPlayListDelegateUi::setRowNumWidth(int width)
{
    if (width <= kRowNumMinWidth)
        return;
    const int n = qMin(width, kRowNumMaxWidth);
    m_rowNum->resize(n, m_rowNum->height());
    const int x = m_rowNum->x();
    m_compactTitle->setGeometry(x + n + 7, 0, m_del->x() - x - n - 30, m_compactTitle->height());
    m_expandedTitle->setGeometry(n + 2, 0, this->width() - n - 102, m_expandedTitle->height());
}

// Resets texts, flags and text geometry only. No layout is applied and no signal is sent: the look
// follows with the next resize or setBGPic. The list frame and the picture folder are kept from
// the previous row.
void CPlayListDelegateUi::resetForRow(int row)
{
    m_row = row;
    m_compact = true;
    m_paused = true;
    // The text setters keep the previous text for a blank one: cleared here.
    m_rowNum->clear();
    m_rowNum->setGeometry(0, 0, 25, 25);
    m_compactTitle->setText(QString());
    m_compactTitle->setGeometry(m_rowNum->width() + 7, 0, 140, 25);
    m_expandedTitle->setText(QString());
    m_expandedTitle->setGeometry(30, 0, width() - m_rowNum->width() - 102, 30);
    m_singer->clear();
    m_singer->setGeometry(0, 0, 60, 25);
    m_time->clear();
}

// Both titles get the text because either layout may be shown next; getSongName reads the compact
// one.
void CPlayListDelegateUi::setSongName(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    m_compactTitle->setText(text);
    m_expandedTitle->setText(text);
}

void CPlayListDelegateUi::setSingerName(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    m_singer->setText(text);
}

void CPlayListDelegateUi::setTotalTime(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    m_time->setText(text);
}

// The format has no hours, so 1:02:05 is shown as 02:05. An invalid time gives an empty text and
// clears the label, unlike the string overload, which ignores blanks.
void CPlayListDelegateUi::setTotalTime(QTime time)
{
    m_time->setText(time.toString(QStringLiteral("mm:ss")));
}

void CPlayListDelegateUi::setSongInfo(QString rowNumber, QString song, QString singer, QString time)
{
    setRowNum(rowNumber);
    setSongName(song);
    setSingerName(singer);
    setTotalTime(time);
}

void CPlayListDelegateUi::setSongInfo(QString rowNumber, QString song, QString singer, QTime time)
{
    setRowNum(rowNumber);
    setSongName(song);
    setSingerName(singer);
    setTotalTime(time);
}

void CPlayListDelegateUi::slotSongInfo(QString rowNumber, QString song, QString singer, QString time)
{
    setSongInfo(rowNumber, song, singer, time);
}

void CPlayListDelegateUi::slotSongInfo(QString rowNumber, QString song, QString singer, QTime time)
{
    setSongInfo(rowNumber, song, singer, time);
}

void CPlayListDelegateUi::slotChangeSongName(QString text) { setSongName(text); }
void CPlayListDelegateUi::slotChangeSingerName(QString text) { setSingerName(text); }
void CPlayListDelegateUi::slotChangeTotalTime(QString text) { setTotalTime(text); }

QString CPlayListDelegateUi::getRowNum() const { return m_rowNum->text(); }
QString CPlayListDelegateUi::getSingerName() const { return m_singer->text(); }
QString CPlayListDelegateUi::getSongName() const { return m_compactTitle->text(); }

// Pictures and layouts.

void CPlayListDelegateUi::setBGPic(QString folder)
{
    // The folder is stored first because picture() builds each path below from it.
    m_picFolder = folder;
    setStyleSheetIfChanged(m_expandedBg, QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_selected.png"))));
    setStyleSheetIfChanged(m_compactBg,
        QStringLiteral("border-image:url(%1) 10 10 10 10;").arg(picture(QStringLiteral("list_over.png"))));
    setStyleSheetIfChanged(m_play, buttonStyle(picture(QStringLiteral("play"))));
    setStyleSheetIfChanged(m_pause, buttonStyle(picture(QStringLiteral("pause"))));
    setStyleSheetIfChanged(m_del, buttonStyle(picture(QStringLiteral("del"))));
    setStyleSheetIfChanged(m_orderRing, buttonStyle(picture(QStringLiteral("orderRing"))));
    setStyleSheetIfChanged(m_search, buttonStyle(picture(QStringLiteral("search"))));
    setStyleSheetIfChanged(m_addTo, buttonStyle(picture(QStringLiteral("addTo"))));
    setStyleSheetIfChanged(m_moveTo, buttonStyle(picture(QStringLiteral("moveTo"))));
    if (m_compact) {
        restoreLayout();
    } else {
        doubleClickedLayout();
        // doubleClickedLayout has just cleared m_compact, so this call sends no sendBigSize; it
        // only puts the right play or pause button and the list's button places back.
        setPlayPauseState(m_paused);
    }
}

// Setting the whole geometry also returns a button enlarged by hovering to 18 px. In a 298 px
// widget the five buttons land at x 205, 222, 239, 256 and 271, and the duration at 238.
void CPlayListDelegateUi::placeActionButtons(int y)
{
    const QList<QPushButton *> buttons = actionButtons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setGeometry(width() - kActionOffsets[i], y, kActionSize.width(), kActionSize.height());
    m_time->move(width() - 60, 2);
}

void CPlayListDelegateUi::restoreLayout()
{
    m_expandedBg->hide();
    m_expandedTitle->hide();
    m_time->hide();
    m_play->hide();
    m_pause->hide();

    placeActionButtons(5);
    // The title runs right up to the first action button: with its x at 32 and m_del at 205 it
    // gets 173 px.
    m_compactTitle->resize(m_del->x() - m_compactTitle->x(), m_compactTitle->height());

    m_rowNum->show();
    m_compactTitle->show();
    setStyleSheetIfChanged(m_singer, QString());
    m_compactBg->show();
    // This replaces the sliced border image from setBGPic and leaveEvent with an unsliced one.
    setStyleSheetIfChanged(m_compactBg, QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_over.png"))));

    for (QPushButton *button : actionButtons())
        button->raise();
    m_singer->raise();
    resize(width(), CompactHeight);
    m_singer->hide();
    setStyleSheetIfChanged(m_time, QStringLiteral("color:black;"));
}

void CPlayListDelegateUi::doubleClickedLayout()
{
    m_compact = false;
    m_compactBg->hide();
    m_rowNum->hide();
    m_compactTitle->hide();
    m_pause->hide();

    placeActionButtons(24);
    setStyleSheetIfChanged(m_expandedBg,
        QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_selected_over.png"))));
    setStyleSheetIfChanged(m_time, QStringLiteral("color:white;"));

    // The number label is hidden here, but its width still sets the left edge. With n = 25 and a
    // 298 px widget the title starts at 27, clear of the 25 px play button, and is 173 px wide, so
    // it ends at 200, 5 px before m_del. The singer line sits at y 27 and ends at 42, inside the
    // 44 px row.
    const int n = m_rowNum->width();
    m_expandedTitle->setGeometry(n + 2, 0, width() - n - 100, m_expandedTitle->height());
    m_singer->setGeometry(m_expandedTitle->x(), m_expandedTitle->height() - 3, 155, 15);
    setStyleSheetIfChanged(m_singer, QStringLiteral("color: rgb(255, 255, 255);"));

    m_expandedTitle->raise();
    m_expandedBg->show();
    m_expandedTitle->show();
    m_singer->show();
    m_time->show();
    m_play->show();
    for (QPushButton *button : actionButtons())
        button->show();
    m_time->raise();
    m_singer->raise();
    // The buttons are raised last so that they stay clickable: with a number label of 100 px the
    // singer line spans x 102 to 257 and crosses m_del at 205.
    for (QPushButton *button : actionButtons())
        button->raise();
    // On a visible widget of another height this runs resizeEvent at once, which calls this method
    // again; the second pass finds the size already right, so it ends there. Callers therefore set
    // the play or pause button after this method returns.
    resize(width(), ExpandedHeight);
}

// Fits the action buttons to the list type without changing the layout, taking their y from the
// current height. With NoFrame they stay where placeActionButtons put them.
void CPlayListDelegateUi::layoutAccordingList()
{
    const int y = height() == ExpandedHeight ? 24 : 5;
    const QList<QPushButton *> buttons = actionButtons();
    switch (m_listFrame) {
    case LocalFrame:
    case FavouritesFrame:
        for (int i = 0; i < buttons.size(); ++i)
            buttons.at(i)->move(width() - kActionOffsets[i], y);
        m_moveTo->show();
        break;
    case FreeListenFrame:
        // The loop stops one short so that index i + 1 stays inside kActionOffsets. In a 298 px
        // widget the first four buttons move to 222, 239, 256 and 271.
        for (int i = 0; i + 1 < buttons.size(); ++i)
            buttons.at(i)->move(width() - kActionOffsets[i + 1], y);
        m_moveTo->move(width() - kFreeListenLastOffset, y);
        m_moveTo->hide();
        break;
    case NoFrame:
        break;
    default:
        m_listFrame = NoFrame;
        break;
    }
}

// The button shows the action on offer, not the state: a paused song gets the play button, a
// playing one the pause button.
void CPlayListDelegateUi::showPlayButton(bool paused)
{
    m_play->setVisible(paused);
    m_pause->setVisible(!paused);
}

// List types 1, 2 and 3 become frames 20, 21 and 22; any other number becomes NoFrame. The buttons
// are moved at once.
void CPlayListDelegateUi::slotSetList(int type)
{
    switch (type) {
    case 1: m_listFrame = LocalFrame; break;
    case 2: m_listFrame = FavouritesFrame; break;
    case 3: m_listFrame = FreeListenFrame; break;
    default: m_listFrame = NoFrame; break;
    }
    layoutAccordingList();
}

// Expands the row and shows its play state. sendBigSize goes out only while m_compact is set, and
// the layout clears that flag, so repeated state reports do not ask for a bigger row again until
// resetForRow.
void CPlayListDelegateUi::setPlayPauseState(bool paused)
{
    if (m_compact)
        emit sendBigSize(m_row, true);
    doubleClickedLayout();
    m_paused = paused;
    layoutAccordingList();
    showPlayButton(paused);
}

// States for other rows are ignored, so one signal can serve several row widgets.
void CPlayListDelegateUi::slotPlayState(int row, bool paused)
{
    if (row == m_row)
        setPlayPauseState(paused);
}

// The new height also picks the layout through resizeEvent: 298 x 25 gives the compact one, while
// 298 x 30 gives the expanded one, which then raises the height to 44.
void CPlayListDelegateUi::slotResizeParent(QSize size)
{
    resize(size);
}

void CPlayListDelegateUi::resizeEvent(QResizeEvent *event)
{
    if (event->size().height() == CompactHeight) {
        restoreLayout();
    } else {
        doubleClickedLayout();
        // doubleClickedLayout leaves the play button showing, so the remembered state has to be
        // applied after it.
        showPlayButton(m_paused);
    }
    const int w = event->size().width();
    m_compactBg->resize(w, CompactHeight);
    m_expandedBg->resize(w, ExpandedHeight);
    m_compactBg->lower();
    m_expandedBg->lower();
    // This comes last because the layouts above put the buttons at their standard places, and the
    // expanded one shows m_moveTo, which the free-listen list hides.
    layoutAccordingList();
}

// User actions.

void CPlayListDelegateUi::slotPlayBtn()
{
    // The buttons swap at once, without waiting for an answer, but m_paused keeps its value until
    // setPlayPauseState or a double-click writes it. The type tells the sources apart: 5 from this
    // button, 2 from the pause button and 1 from a double-click.
    m_play->hide();
    m_pause->show();
    emit sendPlayPause(m_row, 5);
}

void CPlayListDelegateUi::slotPauseBtn()
{
    m_play->show();
    m_pause->hide();
    emit sendPlayPause(m_row, 2);
}

void CPlayListDelegateUi::slotDelBtn() { emit sendDel(m_row); }
void CPlayListDelegateUi::slotOrderRingBtn() { emit sendOrderRing(m_row); }
void CPlayListDelegateUi::slotSearchBtn() { emit sendSearch(m_row); }
void CPlayListDelegateUi::slotAddToBtn() { emit sendAddTo(m_row); }
void CPlayListDelegateUi::slotMoveToBtn() { emit sendMoveTo(m_row); }

void CPlayListDelegateUi::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // An expanded row with the pause button is already in the playing layout, so only the request
    // is sent. isVisibleTo asks whether the button itself is hidden, whatever the visibility of
    // the windows above.
    if (height() == ExpandedHeight && m_pause->isVisibleTo(this)) {
        emit sendPlayPause(m_row, 1);
        return;
    }
    doubleClickedLayout();
    // A resize inside doubleClickedLayout has used the old m_paused, so the flag and the button
    // are both set again here.
    m_paused = false;
    showPlayButton(false);
    layoutAccordingList();
    emit sendBigSize(m_row, true);
    emit sendPlayPause(m_row, 1);
}

void CPlayListDelegateUi::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // All buttons shrink first, so the one just left loses its hover size and the test below works
    // on 18 px boxes. Neighbours 17 px apart share one pixel column; there both grow and the later
    // one's tooltip is shown last.
    for (QPushButton *button : actionButtons())
        button->resize(kActionSize);
    for (QPushButton *button : actionButtons()) {
        if (button->isVisibleTo(this) && button->geometry().contains(pointer)) {
            button->resize(kHoverSize);
            QToolTip::showText(QCursor::pos(), button->toolTip(), button);
        }
    }
    setStyleSheetIfChanged(m_expandedBg,
        QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_selected_over.png"))));
    setStyleSheetIfChanged(m_compactBg, QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_over.png"))));
    // The table under the widget follows the pointer too.
    QWidget::mouseMoveEvent(event);
}

void CPlayListDelegateUi::enterEvent(QEvent *event)
{
    emit sendEntered(m_row);
    QWidget::enterEvent(event);
}

// Puts back the resting pictures that mouseMoveEvent replaced, then reports the row. Both
// backgrounds are restyled, so the hidden one is also right when the layout changes.
void CPlayListDelegateUi::leaveEvent(QEvent *event)
{
    setStyleSheetIfChanged(m_expandedBg, QStringLiteral("border-image:url(%1);").arg(picture(QStringLiteral("list_selected.png"))));
    setStyleSheetIfChanged(m_compactBg,
        QStringLiteral("border-image:url(%1) 10 10 10 10 ;").arg(picture(QStringLiteral("list_over.png"))));
    emit sendLeave(m_row);
    QWidget::leaveEvent(event);
}
