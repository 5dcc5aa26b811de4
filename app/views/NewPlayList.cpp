/*
 * Shows a play list as a table with a row per song and an empty tail row below the songs. Filling
 * slots insert a row, note it in m_fillRow and let insertNewRow() write the cells. Mouse, menu and
 * drop handlers turn gestures into signals carrying row numbers; the owner changes the list and
 * answers through the resp slots. Play and error marks are held by row number, not by song, so
 * they must be cleared or set again when rows move. Selection, m_currentSongRow and m_pressPos
 * carry state from one mouse event to the next.
 */
#include "app/views/NewPlayList.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/TipInfo.h"
#include "app/menus/ListRightMenu.h"
#include "app/views/TipCardTexts.h"

#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Marks a drag begun by startDrag(). The enter, move and drop handlers tell the list's own rows
// from outside files by this format.
const QString kDragFormat = QStringLiteral("userformat");
// The format Qt's item models give to dragged rows; dragEnterEvent() turns it away, so rows from
// other item views do not land here.
const QString kRowsFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
const QString kRefusedFormat = QStringLiteral("hello");
const QString kRingTip = QStringLiteral("定制产品");
const QString kDefaultSkin = QStringLiteral("Resource/pottery");
// Number, title, artist, time and ring, in that order. Selections made in code run from column 0
// to kColumns - 1 so that they cover the whole row.
const int kColumns = 5;

// A skin folder as the list is given it ("Resource/pottery", a skin name or
// an absolute folder), resolved inside the bundle, never the working folder.
QString resolveSkin(const QString &folder)
{
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    // The prefix is cut before the rest is looked up: "Resource/pottery" becomes "pottery" inside
    // the skin resource folder.
    const QString prefix = QStringLiteral("Resource/");
    if (folder.startsWith(prefix))
        return QDir(BundlePaths::skinResourceDir()).filePath(folder.mid(prefix.size()));
    return BundlePaths::skinFolder(folder);
}

QString lineStyle(const QString &folder)
{
    return QStringLiteral("border-image:url(%1/out/line.png);").arg(resolveSkin(folder));
}

bool isAudioExtension(const QString &extension)
{
    // The comparison is exact, so the caller passes the extension in lower case and without its
    // dot.
    static const QStringList audio{QStringLiteral("m4a"), QStringLiteral("m4b"), QStringLiteral("m4p"),
                                   QStringLiteral("mp1"), QStringLiteral("mp2"), QStringLiteral("mp3"),
                                   QStringLiteral("caf"), QStringLiteral("aiff"), QStringLiteral("au"),
                                   QStringLiteral("sd2"), QStringLiteral("wav"), QStringLiteral("snd"),
                                   QStringLiteral("amr"), QStringLiteral("aac")};
    return audio.contains(extension);
}

// Only files on this machine may be dropped: a list holding any other
// address (http, https, ftp, smb …) is refused whole.
bool allLocalFiles(const QList<QUrl> &urls)
{
    // An empty list passes this test, which is why both drag handlers check for emptiness first.
    for (const QUrl &url : urls)
        if (!url.isLocalFile())
            return false;
    return true;
}

} // namespace

// The unplayable-row delegate.

CErrorDelegate::CErrorDelegate(QString skinFolder, QObject *parent)
    : QItemDelegate(parent)
{
    setSkinFolder(skinFolder);
}

// Used by the constructor and again by NewPlayList::setBGPic(), so one delegate lives through skin
// changes and just reloads its picture.
void CErrorDelegate::setSkinFolder(const QString &skinFolder)
{
    m_ring = QPixmap(resolveSkin(skinFolder) + QStringLiteral("/main/ring.png"));
}

void CErrorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Background and selection only.
    QItemDelegate::paint(painter, option, QModelIndex());
    // QTableView sets showDecorationSelected in its view options, so unselected rows in the list
    // get past this test too and have their text drawn.
    if (!(option.state & QStyle::State_Selected) && !option.showDecorationSelected)
        return;
    // The view paints its cells with one shared painter; without save and restore the red pen
    // would carry over to the cells drawn next.
    painter->save();
    painter->setPen(QColor(255, 0, 0, 255));
    const QRect rect = option.rect;
    if (index.column() == NewPlayList::RingColumn) {
        // The table keeps its ring icon under DecorationRole, so a row filled by insertNewRow()
        // has no pixmap here and gets m_ring instead.
        const QPixmap picture = index.data(Qt::DisplayRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(rect.x() + 6, rect.y() + 22, picture);
        else
            painter->drawPixmap(rect.x() + 3, rect.y() + 11, m_ring);
    } else {
        // Matches the centred numbers set by insertNewRow(); the other text columns start at the
        // left.
        const Qt::Alignment align =
            (index.column() == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        painter->drawText(rect, int(align), index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

// Construction.

NewPlayList::NewPlayList(QList<QString> names, QWidget *parent)
    : QTableWidget(parent)
    , m_skinPath(kDefaultSkin)
{
    m_initialNames = names;
    setColumnCount(kColumns);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    // One line per song; long texts are cut, not wrapped.
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // Needed for move events without a pressed button: cellEntered, which brings up the song card,
    // and the hand cursor over the ring depend on them.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setAutoScroll(true);
    resize(240, 200);
    const int widths[kColumns] = {10, 100, 80, 55, 35};
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, widths[column]);

    // The insertion mark shown during a drag. Its width here is provisional, as dragEnterEvent()
    // fits it to the list each time.
    m_dropLine = new QLabel(this);
    m_dropLine->resize(300, 2);
    m_dropLine->setStyleSheet(lineStyle(kDefaultSkin));
    m_dropLine->hide();

    m_tailCover = new QLabel(this);
    m_tailCover->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0);"));
    // A cover to look at, not to click: presses reach the list below it.
    m_tailCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tailCover->hide();

    m_tipCard = new TipInfo(this);
    // These flags make the card a window of its own although the table is its parent, so
    // respTipInfo() places it in screen coordinates.
    m_tipCard->setWindowFlags(Qt::SplashScreen | Qt::NoDropShadowWindowHint);
    m_tipCard->move(0, 0);
    m_tipCard->hide();

    m_rightMenu = new ListRightMenu(this);
    m_rightMenu->setParent(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_rightMenu->move(0, 0);
    m_rightMenu->hideAllMenu();
    m_rightMenu->setBGPic(QString());

    // Main menu entries pass through respCommand(), which picks out play and delete; search and
    // add entries go straight to the owner as sendCommand.
    connect(m_rightMenu, &ListRightMenu::sendMainMenuCommand, this, &NewPlayList::respCommand);
    connect(m_rightMenu, &ListRightMenu::sendSearch, this, &NewPlayList::sendCommand);
    connect(m_rightMenu, &ListRightMenu::sendRBAddCommand, this, &NewPlayList::sendCommand);
    connect(m_rightMenu, &ListRightMenu::sendAddTo, this, &NewPlayList::respAddTo);
    connect(m_rightMenu, &ListRightMenu::sendMoveTo, this, &NewPlayList::respMoveTo);

    // Queued, so the card is filled and placed after the mouse event has been handled, not in the
    // middle of it.
    connect(this, &QTableWidget::cellEntered, this, &NewPlayList::respTipInfo, Qt::QueuedConnection);
    connect(this, &QTableWidget::cellClicked, this, &NewPlayList::respItemActived);
    connect(this, &QTableWidget::cellClicked, this, &NewPlayList::itemClick);
    connect(this, &QTableWidget::cellDoubleClicked, this, &NewPlayList::itemDoubleClicked);
    connect(this, &QTableWidget::itemSelectionChanged, this, &NewPlayList::respItemSelectionChanged);

    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, &NewPlayList::sendHideMenus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &NewPlayList::respVerticalBarValueChanged);

    connect(&m_tipTimer, &QTimer::timeout, this, &NewPlayList::respTimeEnd);
}

// Rows and geometry helpers.

int NewPlayList::songRowCount() const
{
    // The tail row follows the songs whenever there are rows.
    return qMax(0, rowCount() - 1);
}

bool NewPlayList::isSongRow(int row) const
{
    // With 5 songs rowCount() is 6: rows 0 to 4 pass, while the tail row 5 and the -1 that rowAt()
    // gives for no row fail.
    return row >= 0 && row < songRowCount();
}

// Takes row 0 as the measure for all rows. It is not const because an empty table has to be given
// a row for a moment.
int NewPlayList::rowPitch()
{
    if (rowCount() > 0)
        return rowHeight(0);
    // Measured with a row that goes again at once.
    insertRow(0);
    const int height = rowHeight(0);
    removeRow(0);
    return height;
}

bool NewPlayList::rowsOverflow()
{
    // The tail row counts here, and the height compared is that of the whole widget.
    return rowCount() > 0 && rowCount() * rowPitch() > height();
}

int NewPlayList::widthLeftForTitle(int less)
{
    return width() - columnWidth(0) - columnWidth(2) - columnWidth(3) - columnWidth(4) - less;
}

// The title column takes what the others leave, less room for the scroll
// bar when rowsToShow rows (with the tail) overflow the list.
void NewPlayList::fitTitleColumn(int rowsToShow)
{
    // The added 1 is the tail row, so callers pass songs only. In a 240 px list with the widths
    // from initList() (10, 80, 55 and 15) the title gets 76 px, or 61 px when the rows overflow.
    const bool overflow = (rowsToShow + 1) * rowPitch() > height();
    setColumnWidth(1, widthLeftForTitle(overflow ? 19 : 4));
}

QRect NewPlayList::cellRect(int row, int column) const
{
    // Cells without an item, such as those of the tail row, give a null rectangle at 0,0; callers
    // either test for that or accept the origin.
    QTableWidgetItem *cell = item(row, column);
    return cell ? visualItemRect(cell) : QRect();
}

QString NewPlayList::skinDir() const
{
    return resolveSkin(m_skinPath);
}

// Filling.

void NewPlayList::setTextCells(int row, const QString &number, const QString &title, const QString &artist,
                               const QString &time)
{
    // The table owns its items and deletes the one a new item replaces, so a row can be filled
    // again without cleaning it first.
    setItem(row, 0, new QTableWidgetItem(number));
    setItem(row, 1, new QTableWidgetItem(title));
    setItem(row, 2, new QTableWidgetItem(artist));
    setItem(row, 3, new QTableWidgetItem(time));
}

// Fills row m_fillRow and inserts nothing: the caller must have inserted the row and set
// m_fillRow. The number is the 1-based text to show.
void NewPlayList::insertNewRow(QString number, QString title, QString artist, QString time)
{
    // While this is set respTipInfo() keeps the song card hidden, so rows sliding under a resting
    // pointer do not make it pop up.
    m_addingRows = true;
    setTextCells(m_fillRow, number, title, artist, time);
    auto *ring = new QTableWidgetItem;
    ring->setToolTip(kRingTip);
    if (!number.trimmed().isEmpty())
        ring->setData(Qt::DecorationRole, m_ringIcon);
    setItem(m_fillRow, RingColumn, ring);

    // The number column grows with the numbers; the title column pays.
    const auto setNumberWidth = [this](int width) {
        // Taken before the column changes; the title column then gives up the same amount and the
        // total width stays as it was.
        const int change = width - columnWidth(0);
        setColumnWidth(0, width);
        setColumnWidth(1, columnWidth(1) - change);
    };
    // From the starting width of 10 px any visible number triggers the first widening: a 7 px text
    // makes the column 19 px, and later texts up to 9 px fit without another change.
    const int textWidth = fontMetrics().horizontalAdvance(number);
    if (textWidth > columnWidth(0) - 10)
        setNumberWidth(textWidth + 12);
    // Makes room one row early when the next number has another digit: at "9" the following 10 is
    // longer, so the column grows already here.
    if (QString::number(number.toInt() + 1).size() > number.size())
        setNumberWidth(textWidth + 19);

    // Row delegates stay with the row number when rows are inserted or removed, so an error
    // delegate left at this number would paint the new song red.
    setItemDelegateForRow(m_fillRow, nullptr);
    item(m_fillRow, 0)->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The 1-based number is also the 0-based index of the row below, so filling row 2 with "3"
    // renumbers from row 3 on.
    changeRowNum(number.toInt());
}

void NewPlayList::changeRowNum(int from)
{
    // Takes a 0-based row and treats negatives as 0. The tail row has no number cell and so stays
    // blank.
    for (int row = qMax(0, from); row < rowCount(); ++row)
        if (QTableWidgetItem *cell = item(row, 0))
            cell->setText(QString::number(row + 1));
}

void NewPlayList::insertNewNode(int row, QString title, QString artist, QString time)
{
    // Writes into a row that must already exist. The 0-based row is shown as row + 1, and the rows
    // below keep their numbers.
    setTextCells(row, QString::number(row + 1), title, artist, time);
    auto *ring = new QTableWidgetItem;
    ring->setData(Qt::DecorationRole, m_ringIcon);
    setItem(row, RingColumn, ring);
}

void NewPlayList::initList(QList<MainLabelNode> rows)
{
    m_addingRows = true;
    clearSelection();
    setRowCount(0);
    clearContents();
    setColumnWidth(0, 10);
    setColumnWidth(2, 80);
    setColumnWidth(3, 55);
    setColumnWidth(4, 15);
    // Has to follow the four widths above, because the title column is worked out from them.
    fitTitleColumn(rows.size());
    if (!rows.isEmpty())
        emit sendHideNoSongPromptUI();
    for (int i = 0; i < rows.size(); ++i) {
        insertRow(i);
        // insertNewRow() reads its target from here, so this is set before each call.
        m_fillRow = i;
        const MainLabelNode &node = rows.at(i);
        insertNewRow(QString::number(i + 1), node.title, node.artist, node.duration);
    }
    if (!rows.isEmpty()) {
        // The tail row gets no items. itemAt() therefore finds nothing on it, which the release
        // handler takes as a click beside the songs.
        insertRow(rowCount());
        setItemDelegateForRow(rowCount() - 1, nullptr);
    }
    viewport()->update();
    // Starting the timer again pushes back the moment when respTimeEnd() lets song cards appear.
    m_tipTimer.start(TipTimerInitMs);
}

void NewPlayList::respAddSong(MainLabelNode row)
{
    // In a filled list rowCount() already equals the number of songs after this one is added: 3
    // songs make 4 rows, and there will be 4 songs.
    fitTitleColumn(rowCount());
    if (rowCount() == 0) {
        insertRow(0);
        m_fillRow = 0;
        insertNewRow(QStringLiteral("1"), row.title, row.artist, row.duration);
        insertRow(1);
    } else {
        m_fillRow = rowCount() - 1;
        // Inserting at the tail's index pushes the tail down, so it stays last.
        insertRow(m_fillRow);
        // The text passed is the 0-based index, and changeRowNum() puts it right: with 3 songs
        // m_fillRow is 3, the cell gets "3", and renumbering from row 3 turns it into "4".
        insertNewRow(QString::number(m_fillRow), row.title, row.artist, row.duration);
    }
    m_tipTimer.start(TipTimerAddMs);
}

void NewPlayList::respAddSongs(QList<MainLabelNode> rows)
{
    if (rows.isEmpty())
        return;
    m_addingRows = true;
    for (const MainLabelNode &node : rows)
        respAddSong(node);
    m_addingRows = false;
}

void NewPlayList::respBatchAdd(int at, QList<MainLabelNode> rows)
{
    for (const MainLabelNode &node : rows) {
        insertRow(at);
        m_fillRow = at;
        insertNewRow(QString::number(at + 1), node.title, node.artist, node.duration);
        // Moving on by one keeps the given order: two songs added at row 2 land in rows 2 and 3 as
        // numbers 3 and 4.
        ++at;
    }
}

void NewPlayList::respModifiedTime(MainLabelNode row, int index)
{
    // The owner may answer late with a duration for a row that has gone; such an index is ignored,
    // and so is the tail row.
    if (!isSongRow(index))
        return;
    if (QTableWidgetItem *cell = item(index, 3))
        cell->setText(row.duration);
    else
        setItem(index, 3, new QTableWidgetItem(row.duration));
}

void NewPlayList::respDel(QList<int> rows)
{
    // Rows go in the order given, and each removal moves the later ones up, so numbers must come
    // highest first: {5, 2} removes those two rows, but {2, 5} would take row 2 and then the
    // former row 6. Number cells keep their texts until changeRowNum() runs.
    for (int row : rows)
        removeRow(row);
}

void NewPlayList::respClearList()
{
    clearSelection();
    setRowCount(0);
    clearContents();
    m_fillRow = m_pressRow = m_dropRow = 0;
    m_dragStarted = m_forbinDrop = false;
    m_playingRow = m_playingType = -1;
    // Neither a row nor the -1 that stands for no item, so the first move of the next drag counts
    // as a change of row.
    m_dragHoverRow = -2;
}

// Marks.

void NewPlayList::setPlayState(int row, int type)
{
    // Types 1 and 2 put the play or pause icon in place of the number, 3 brings the number back,
    // and 4 marks the song as unplayable. The type is stored even if the row is refused.
    m_playingType = type;
    if (!isSongRow(row))
        return;
    QTableWidgetItem *number = item(row, 0);
    switch (type) {
    case 1:
    case 2:
        if (number) {
            number->setData(Qt::DecorationRole, type == 1 ? m_playIcon : m_pauseIcon);
            number->setText(QString());
            // The error delegate draws text and no icons, so it has to go or the play mark would
            // not be seen.
            setNormalSong(row);
        }
        break;
    case 3:
        if (number) {
            number->setData(Qt::DecorationRole, QIcon());
            number->setText(QString::number(row + 1));
        }
        break;
    case 4:
        // Error is not kept as a play type, so the setPlayState() call in setBGPic() does not mark
        // the row as unplayable again.
        m_playingType = -1;
        setErrorSong(row);
        break;
    case -1:
        m_playingType = -1;
        break;
    default:
        break;
    }
    m_playingRow = row;
}

void NewPlayList::respPlayState(int row, int type)
{
    if (row < 0 || row >= rowCount())
        return;
    // Gives the previously marked row its number back, so that one row at most carries the play
    // mark.
    if (m_playingRow >= 0)
        setPlayState(m_playingRow, 3);
    // Set after the reset, because setPlayState() has just written the old row and type 3 into
    // both members.
    m_playingRow = row;
    m_playingType = type;
    setPlayState(row, type);
}

// Next from the last song goes to the first, previous from the first to
// the last: the tail row is never a step.
void NewPlayList::respNext(int)
{
    setPlayState(m_currentSongRow, 3);
    const int songs = songRowCount();
    if (songs == 0)
        return;
    // Steps from the table's current row, not from m_currentSongRow. With 5 songs, row 4 leads to
    // 5, which wraps to 0; no current row (-1) also leads to 0.
    const int next = currentRow() + 1;
    m_currentSongRow = next >= songs || next < 0 ? 0 : next;
    selectRow(m_currentSongRow);
    setPlayState(m_currentSongRow, 1);
}

void NewPlayList::respPre(int)
{
    setPlayState(m_currentSongRow, 3);
    const int songs = songRowCount();
    if (songs == 0)
        return;
    // With 5 songs, row 0 leads to -1, which wraps to row 4; no current row gives -2 and ends
    // there as well.
    const int previous = currentRow() - 1;
    m_currentSongRow = previous < 0 || previous >= songs ? songs - 1 : previous;
    selectRow(m_currentSongRow);
    setPlayState(m_currentSongRow, 1);
}

void NewPlayList::setErrorSong(int row)
{
    if (row < 0 || row > rowCount() - 1)
        return;
    // Created at the first error and shared by all error rows. The view does not own row
    // delegates, so the table is made its parent.
    if (!m_errorDelegate)
        m_errorDelegate = new CErrorDelegate(m_skinPath, this);
    setItemDelegateForRow(row, m_errorDelegate);
    if (!m_errorRows.contains(row))
        m_errorRows.append(row);
}

void NewPlayList::setNormalSong(int row)
{
    if (m_curStyle < 0)
        return;
    // A null delegate hands the row back to the table's usual one. Rows that were not marked pass
    // through unchanged.
    setItemDelegateForRow(row, nullptr);
    m_errorRows.removeAll(row);
}

void NewPlayList::restoreAllColor()
{
    for (int row = 0; row < songRowCount(); ++row)
        setNormalSong(row);
}

void NewPlayList::respSetErrorSong(QList<int> rows)
{
    for (int row : rows)
        setErrorSong(row);
}

void NewPlayList::respSetNormalSong(QList<int> rows)
{
    for (int row : rows)
        setNormalSong(row);
}

// Selection.

QList<int> NewPlayList::getMultiSelectedIndex() const
{
    QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // Ranges need not come in row order, so they are sorted first: 6-7 and 2-3 give 2, 3, 6, 7.
    // The result can contain the tail row, which respCommand() takes out.
    std::sort(ranges.begin(), ranges.end(),
              [](const QTableWidgetSelectionRange &a, const QTableWidgetSelectionRange &b) {
                  return a.topRow() < b.topRow();
              });
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : qAsConst(ranges))
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            if (!rows.contains(row))
                rows.append(row);
    return rows;
}

void NewPlayList::respItemSelectionChanged()
{
    // An emptied selection is not reported from here; a double click on the tail row sends the
    // empty list itself.
    if (!selectedRanges().isEmpty())
        emit sendSelectedItems(getMultiSelectedIndex());
}

void NewPlayList::respItemActived(int, int)
{
    if (!selectedRanges().isEmpty())
        m_errorRows.removeAll(rowCount() - 1);
}

void NewPlayList::respUpdateMultiSelection(QList<int> rows)
{
    // An unchanged selection is left alone, so a list echoed back after sendSelectedItems does not
    // start another round. The comparison needs ascending rows, as getMultiSelectedIndex() returns
    // them.
    if (rows.isEmpty() || rows == getMultiSelectedIndex())
        return;
    clearSelection();
    const auto selectRun = [this](int first, int last) {
        if (first >= 0)
            setRangeSelected(QTableWidgetSelectionRange(first, 0, last, kColumns - 1), true);
    };
    int first = -1;
    int last = -1;
    // Neighbouring rows are joined into one range: {2, 3, 4, 7} is selected as 2-4 and 7. A row
    // outside the table ends the current run and is skipped.
    for (int row : qAsConst(rows)) {
        if (row < 0 || row >= rowCount()) {
            selectRun(first, last);
            first = last = -1;
            continue;
        }
        if (first >= 0 && row == last + 1) {
            last = row;
            continue;
        }
        selectRun(first, last);
        first = last = row;
    }
    // The last run is still open when the loop ends, so it is selected here.
    selectRun(first, last);
    showSelectedItemAtCenter(rows.first());
}

void NewPlayList::showSelectedItemAtCenter(int row)
{
    const int pitch = rowPitch();
    // Nothing to scroll when the rows fit, and the test on pitch keeps the division below from
    // dividing by zero.
    if (rowCount() == 0 || rowCount() * pitch < height() || pitch <= 0)
        return;
    const int shown = height() / pitch;
    // Worked out in rows: 6 visible rows put row 20 under a scroll value of 17, and 7 visible rows
    // give 16. The scroll bar itself limits values below its minimum.
    verticalScrollBar()->setValue(row - (shown / 2 + shown % 2));
}

// Mouse.

void NewPlayList::mousePressEvent(QMouseEvent *event)
{
    emit sendHideMenus();
    m_pressOnTail = false;
    const int row = rowAt(event->pos().y());

    if (event->button() == Qt::LeftButton) {
        if (rowCount() == 0 || row == rowCount() - 1) {
            // The tail row starts no selection.
            m_pressOnTail = true;
            // mouseMoveEvent() compares this with the tail's index so that no drag starts there;
            // in an empty list both are -1.
            m_pressRow = row;
            m_pressPos = event->pos();
            QTableWidget::mouseReleaseEvent(event);
            return;
        }
        if (rowCount() > 1) {
            // Row rowCount() - 2 is the last song, because the tail row comes after it. The cover
            // goes directly below.
            const QRect last = cellRect(rowCount() - 2, 0);
            m_tailCover->move(last.x(), last.bottom() + 1);
            m_tailCover->show();
            const QRect band(0, last.bottom() + 1, width(), rowPitch());
            if (band.contains(event->pos())) {
                QWidget::mouseReleaseEvent(event);
                return;
            }
        }
        m_dragStarted = false;
        // Used three times later: the move handler checks that an item was pressed, startDrag()
        // finds the row by it, and the release handler recognises a click without movement.
        m_pressPos = event->pos();
        m_pressRow = row;
        QTableWidget::mousePressEvent(event);
        return;
    }

    if (event->button() == Qt::RightButton) {
        m_tailCover->hide();
        if (row >= 0) {
            // The base class selects whatever row is pressed. For the tail row the earlier
            // selection is put back, so a right-click there does not lose it.
            const QList<QTableWidgetSelectionRange> before = selectedRanges();
            QTableWidget::mousePressEvent(event);
            if (row == rowCount() - 1) {
                clearSelection();
                for (const QTableWidgetSelectionRange &range : before)
                    setRangeSelected(range, true);
            }
            emit sendCurrentRow(row);
        }
    }
    QWidget::mousePressEvent(event);
}

void NewPlayList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressOnTail && m_pressRow == rowCount() - 1)
        return;
    QTableWidget::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    // The tail row and empty space have no item, so the hand cursor shows over the rings of songs
    // alone.
    const bool onRing = itemAt(pos) && columnAt(pos.x()) == RingColumn;
    viewport()->setCursor(onRing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (verticalScrollBar()->isVisible() && pos.x() > x() + width() - 10)
        setHideTipInfo();
    if (event->buttons() == Qt::LeftButton && itemAt(m_pressPos) && !m_dragStarted) {
        // Runs until the drop is over and clears m_dragStarted at its end; the flag is set again
        // afterwards so that the same press starts no second drag.
        startDrag();
        m_dragStarted = true;
    }
}

void NewPlayList::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    QTableWidgetItem *released = itemAt(event->pos());
    // Later menu commands act on this row. It is -1 when no item lies under the pointer, as on the
    // tail row.
    m_currentSongRow = released ? released->row() : -1;

    if (event->button() == Qt::RightButton) {
        m_rightMenu->hideAllMenu();
        if (!isSongRow(m_currentSongRow)) {
            if (rect().contains(mapFromGlobal(QCursor::pos())) && m_leisureFlag != 3)
                m_rightMenu->setAddMenuShow(QCursor::pos());
        } else {
            const QList<int> selected = getMultiSelectedIndex();
            if (selected.contains(m_currentSongRow)) {
                // A right-click inside a selection keeps it, and play then acts on its first row;
                // a click outside selects the clicked song alone.
                m_currentSongRow = selected.first();
            } else {
                clearSelection();
                setRangeSelected(QTableWidgetSelectionRange(m_currentSongRow, 0, m_currentSongRow, kColumns - 1),
                                 true);
            }
            if (getMultiSelectedIndex().size() <= 1) {
                m_rightMenu->setMainItemEnable(QStringLiteral("rmorderring"), true);
            } else {
                m_rightMenu->setMainItemEnable(QStringLiteral("rmorderring"), false);
                m_rightMenu->setMainItemEnable(QStringLiteral("rmopendirectory"), false);
            }
            // Answered at once: the panels list the current names.
            emit sendMyFavoriteList();
            m_rightMenu->updateMoveToAddToMenu(m_favoriteListNames);
            // Comes before the menu is shown, so a directly connected owner can still adjust
            // entries through the menu slots of this class.
            emit sendUnableItem();
            m_rightMenu->setMenuShow(QCursor::pos());
        }
    } else {
        m_rightMenu->hideAllMenu();
        // A click in the ring column is reported once, by itemClick().
        if (m_currentSongRow >= 0 && event->pos() == m_pressPos) {
            // A release that ends a drag is not a click and must not change the selection.
            if (m_dragStarted) {
                event->ignore();
                return;
            }
            // Selecting may scroll the table, so the position is saved and put back to keep the
            // clicked row under the pointer.
            const int scroll = verticalScrollBar()->value();
            setRangeSelected(QTableWidgetSelectionRange(m_currentSongRow, 0, m_currentSongRow, kColumns - 1), true);
            verticalScrollBar()->setValue(scroll);
        }
    }
    m_dragStarted = false;
}

// Reports play for a song and an empty selection for the tail row. The table's own double-click
// handling is not called, so cellDoubleClicked does not send a second play request.
void NewPlayList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos().y());
    if (row >= 0) {
        clearSelection();
        QTableWidgetItem *clicked = itemAt(event->pos());
        m_currentSongRow = clicked ? clicked->row() : -1;
        if (row == rowCount() - 1) {
            emit sendSelectedItems(QList<int>());
        } else {
            respPlayState(row, 1);
            selectRow(row);
            // Draws the play mark at once, before the receivers of sendPlay get to work.
            viewport()->repaint();
            emit sendPlay(row);
        }
    }
    // The widget's handling passes the event to the press handler.
    QWidget::mouseDoubleClickEvent(event);
}

void NewPlayList::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

void NewPlayList::leaveEvent(QEvent *event)
{
    QTableWidget::leaveEvent(event);
    m_tipCard->hide();
    emit sendLeaveEvent();
}

void NewPlayList::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FocusOut)
        m_tipCard->hide();
    if (hasFocus())
        emit sendHideMenus();
}

void NewPlayList::itemClick(int row, int column)
{
    if (column == columnCount() - 1)
        emit sendOrderRing(row);
}

void NewPlayList::itemDoubleClicked(int row, int)
{
    emit sendPlay(row);
}

// Drag and drop.

void NewPlayList::startDrag()
{
    // The tail row has no title cell, so a press there starts no drag.
    QTableWidgetItem *title = item(rowAt(m_pressPos.y()), 1);
    if (title) {
        auto *data = new QMimeData;
        // The title is just a payload for the format: dropEvent() checks that the format is there
        // and takes the rows from the selection.
        data->setData(kDragFormat, title->text().toUtf8());
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
    m_dragStarted = false;
}

bool NewPlayList::filterSongFile(const QList<QUrl> &urls) const
{
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        // The number of dots is the index of the last section: "a.b.mp3" has 2 dots, and section 2
        // is "mp3". One audio file is enough to accept the drag, and the drop then passes on the
        // whole list.
        const int dots = path.count(QLatin1Char('.'));
        if (isAudioExtension(path.section(QLatin1Char('.'), dots, dots).toLower()))
            return true;
    }
    return false;
}

void NewPlayList::dragEnterEvent(QDragEnterEvent *event)
{
    int lineWidth = width();
    if (rowCount() > 1 && rowsOverflow())
        lineWidth -= 15;
    m_dropLine->resize(lineWidth - 4, m_dropLine->height());

    const QMimeData *data = event->mimeData();
    // Tested before anything else, so a drag with one of these formats is refused even if it
    // carries files too.
    if (data->hasFormat(kRefusedFormat) || data->hasFormat(kRowsFormat)) {
        event->setAccepted(false);
        return;
    }
    const bool ours = data->hasFormat(kDragFormat);
    if (!data->hasUrls() && !ours) {
        event->ignore();
        QTableWidget::dragEnterEvent(event);
        return;
    }
    bool songs = false;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (urls.isEmpty()) {
            event->setAccepted(false);
            return;
        }
        if (!allLocalFiles(urls)) {
            event->ignore();
            return;
        }
        songs = filterSongFile(urls);
    }
    if (!songs && !ours) {
        event->setAccepted(false);
        return;
    }
    event->acceptProposedAction();
    viewport()->setCursor(Qt::CrossCursor);
    // With no known hover row the rectangle is null, and the line starts one row height below the
    // top until the first move places it.
    const QRect hover = cellRect(m_dragHoverRow, 0);
    m_dropLine->move(hover.x(), hover.top() + rowPitch());
    m_dropLine->show();
}

void NewPlayList::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    const bool ours = data->hasFormat(kDragFormat);
    if (!data->hasUrls() && !ours) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint pos = event->pos();
    if (ours && !rect().contains(pos)) {
        event->ignore();
        QTableWidget::dragMoveEvent(event);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();

    const int pitch = rowPitch();
    const int row = rowAt(pos.y());
    if (isSongRow(row)) {
        m_dropLine->move(cellRect(row, 0).topLeft());
    } else if (row >= 0 && row == rowCount() - 1) {
        // Over the tail row the line goes under the last song, which is where the drop will
        // insert.
        const QRect last = cellRect(row - 1, 0);
        m_dropLine->move(last.isNull() ? QPoint(0, pitch) : QPoint(last.x(), last.top() + pitch));
    } else if (row < 0 && rowCount() > 0) {
        // Below all rows, the height of the songs gives the place: 3 songs of 30 px make 4 rows,
        // and the line lies at 90. If that is beyond the list's height, one row height is used.
        const int below = (rowCount() - 1) * pitch;
        m_dropLine->move(0, below < height() ? below : pitch);
    }

    QTableWidgetItem *hovered = itemAt(pos);
    const int hoverRow = hovered ? hovered->row() : -1;
    if (hoverRow != m_dragHoverRow) {
        if (hoverRow == -1) {
            m_dragHoverRow = rowCount() - 1;
        } else {
            m_dragHoverRow = hoverRow;
            // Scrolls one row ahead of the pointer: hovering over row 5 below the press point
            // shows row 6, above it row 4. A row without an item, or -1, scrolls nothing.
            const int showRow = pos.y() > m_pressPos.y() ? (hoverRow >= 1 ? hoverRow + 1 : -1) : hoverRow - 1;
            if (QTableWidgetItem *target = item(showRow, 0))
                scrollToItem(target);
        }
    }
    QWidget::dragMoveEvent(event);
}

void NewPlayList::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
    m_dropLine->hide();
    QTableWidget::dragLeaveEvent(event);
}

void NewPlayList::dropEvent(QDropEvent *event)
{
    viewport()->setCursor(Qt::ArrowCursor);
    m_dropLine->hide();
    const QMimeData *data = event->mimeData();
    const QPoint pos = event->pos();

    if (data->hasUrls()) {
        event->acceptProposedAction();
        const QList<QUrl> urls = data->urls();
        if (urls.isEmpty())
            return;
        if (!allLocalFiles(urls)) {
            event->ignore();
            return;
        }
        emit sendDropEvent();
        if (m_forbinDrop)
            return;
        QTableWidgetItem *under = itemAt(pos);
        int target;
        if (under) {
            target = under->row();
        } else if (rowCount() < 2) {
            // Gives an empty list its tail row first: target is 0, this insert makes the tail, and
            // the insert below puts the new row above it.
            target = rowCount();
            insertRow(0);
        } else {
            target = rowCount() - 1;
        }
        // m_fillRow is set as well, so that insertNewRow() writes into the row opened here.
        m_dropRow = m_fillRow = target;
        // The owner fills or removes this row when it answers.
        insertRow(target);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit dropFromOther(urls, target);
        return;
    }

    if (data->hasFormat(kDragFormat)) {
        m_dragStarted = false;
        if (!rect().contains(pos)) {
            event->ignore();
            return;
        }
        // The owner moves the rows; the table moves nothing itself.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        const QList<int> rows = getMultiSelectedIndex();
        const int target = rowAt(pos.y());
        if (target >= 0) {
            m_dropRow = target;
            // Clears the error marks while the numbers still belong to the dragged songs; after
            // the owner has moved them, the same rows hold other songs.
            respSetNormalSong(rows);
            emit sendDropFromTo(rows, target);
        } else if (rowCount() > 0) {
            // A drop below all rows counts as a drop on the tail row, that is, at the end of the
            // list.
            m_dropRow = rowCount() - 1;
            emit sendDropFromTo(rows, rowCount() - 1);
        }
        return;
    }

    if (!data->hasFormat(kRefusedFormat) && !data->hasFormat(kRowsFormat)) {
        event->ignore();
        return;
    }
    m_dragStarted = false;
    QTableWidget::dropEvent(event);
}

// Menu commands.

void NewPlayList::respCommand(QString text)
{
    m_rightMenu->hideAllMenu();
    // Play uses m_currentSongRow from the last mouse release; the commands after it work on the
    // whole selection.
    if (text == QStringLiteral("播放")) {
        emit sendPlay(m_currentSongRow);
        respPlayState(m_currentSongRow, 1);
        selectRow(m_currentSongRow);
        return;
    }
    QList<int> rows = getMultiSelectedIndex();
    rows.removeAll(rowCount() - 1);
    if (!rows.isEmpty()) {
        // Row numbers change once the owner deletes rows.
        for (int row : qAsConst(m_errorRows))
            setItemDelegateForRow(row, nullptr);
        for (int row : qAsConst(rows))
            m_errorRows.removeAll(row);
    }
    // Entries are recognised by their exact text, which must match the menu's. The code tells the
    // owner what to delete: 40 the chosen songs, 41 duplicates, 42 faulty songs, 43 everything.
    // Other texts go on as sendCommand.
    static const QList<QPair<QString, int>> deletes{{QStringLiteral("删除"), 40},
                                                     {QStringLiteral("删除所选歌曲"), 40},
                                                     {QStringLiteral("删除重复歌曲"), 41},
                                                     {QStringLiteral("删除错误歌曲"), 42},
                                                     {QStringLiteral("清空当前列表"), 43}};
    for (const auto &entry : deletes) {
        if (entry.first == text) {
            emit sendDelete(rows, entry.second);
            return;
        }
    }
    emit sendCommand(text);
}

void NewPlayList::setMainMenuItemEnable(QString key, bool shown)
{
    // The flag shows or hides the entry; greying one out is done with setMainItemEnable(), as in
    // the release handler.
    m_rightMenu->setMainItemShown(key, shown);
}

void NewPlayList::respAddTo(int index)
{
    m_rightMenu->hideAllMenu();
    emit sendAddTo(getMultiSelectedIndex(), index);
}

void NewPlayList::respMoveTo(int index)
{
    m_rightMenu->hideAllMenu();
    emit sendMoveTo(getMultiSelectedIndex(), index);
}

void NewPlayList::respNoSongAdd()
{
    m_rightMenu->setAddMenuShow(QCursor::pos());
}

void NewPlayList::restoreLayout()
{
    m_rightMenu->restoreLayout();
}

void NewPlayList::setMoveAddToItemEnable(int index, bool enabled)
{
    m_rightMenu->setMoveAddItemEnable(index, enabled);
}

void NewPlayList::setAddMenuLogInState(bool loggedIn)
{
    m_rightMenu->setUpDownLoadItemEnabled(loggedIn);
}

void NewPlayList::respMyFavoriteList(QList<QString> names)
{
    m_favoriteListNames = names;
}

void NewPlayList::setAllList(QList<QString> names)
{
    m_favoriteListNames = names;
    // The extra entry for a new list comes last, so its position equals the number of real lists:
    // with 3 names it is 3.
    m_favoriteListNames.append(QStringLiteral("新建列表"));
}

void NewPlayList::respMyFavoriteListChanged(QList<MyFavoriteNode> lists)
{
    m_favoriteNodes = lists;
}

void NewPlayList::setLeisureFlag(int flag)
{
    // Zero and negative values leave the flag as it is. The value 3 keeps the add menu from
    // opening on a right-click beside the songs.
    if (flag > 0)
        m_leisureFlag = flag;
}

void NewPlayList::setCurStyle(int style)
{
    if (style <= 0)
        m_curStyle = 1;
}

int NewPlayList::calcBackSteps(QList<int> rows, int target) const
{
    // Counts the rows below the target: {1, 4, 6} with target 3 gives 2.
    return int(std::count_if(rows.cbegin(), rows.cend(), [target](int row) { return row > target; }));
}

void NewPlayList::restoreSBarValue(int value)
{
    if (value < 0 || value > rowCount() - 1)
        qWarning("void NewPlayList::restoreSBarValue(int vsBarvalue) out of range");
}

// The song card.

void NewPlayList::respTipInfo(int row, int column)
{
    if (row >= rowCount() - 1 && rowCount() >= 2) {
        m_tipCard->hide();
        return;
    }
    m_rightMenu->setSearchItemsAllEnabled(true);
    // The owner answers before the emit returns, through respSetTipInfo.
    emit sendSongInfo(row);

    const QPoint listAt = mapToGlobal(pos());
    // listAt holds this widget's offset in its parent twice, and subtracting it twice leaves the
    // parent's left edge. With the parent at 500, the list 40 px inside it and a 200 px card, 580
    // - 200 - 80 gives 300, so the card ends at 500. If that falls off the screen, it goes to the
    // right of the list.
    int x = listAt.x() - m_tipCard->width() - 2 * this->x();
    if (x < 0)
        x = mapToGlobal(QPoint(width(), this->y())).x();
    const int y = QCursor::pos().y();
    m_tipCard->move(x, y);
    // Filling the card shows it: while rows are added, or once the pointer
    // has gone, it goes again.
    const bool pointerInside = rect().contains(mapFromGlobal(QCursor::pos())) && testAttribute(Qt::WA_UnderMouse);
    if (!m_addingRows && pointerInside)
        m_tipCard->show();
    else
        m_tipCard->hide();
    if (y > listAt.y() + height() || y < listAt.y() - 30)
        m_tipCard->hide();
    // The ring's tooltip is shown by hand, with the text insertNewRow() stored in the cell.
    if (column == columnCount() - 1)
        if (QTableWidgetItem *cell = item(row, column))
            QToolTip::showText(QCursor::pos(), cell->toolTip());
}

void NewPlayList::respSetTipInfo(MainLabelNode row)
{
    QList<QString> texts = TipCardTexts::fill(row, m_rightMenu);
    m_tipCard->respSongInfo(texts);
}

void NewPlayList::setHideTipInfo()
{
    m_tipCard->move(-2000, -2000);
    m_tipCard->hide();
}

void NewPlayList::setAllHide()
{
    setHideTipInfo();
    m_rightMenu->hideAllMenu();
}

void NewPlayList::respTimeEnd()
{
    // The timer repeats by default, so it is stopped by hand; from here on song cards may show
    // again.
    m_tipTimer.stop();
    m_addingRows = false;
}

void NewPlayList::respVerticalBarValueChanged(int)
{
    viewport()->update();
}

// Skin and widths.

void NewPlayList::refreshRingIcons()
{
    for (int row = 0; row < songRowCount(); ++row) {
        if (QTableWidgetItem *ring = item(row, RingColumn))
            ring->setData(Qt::DecorationRole, m_ringIcon);
    }
}

void NewPlayList::setBGPic(QString folder)
{
    // A blank folder keeps the current skin. The ring, play and pause icons are loaded nowhere
    // else, so they stay empty until the first call with a folder.
    if (folder.trimmed().isEmpty())
        return;
    if (folder.contains(QLatin1String("pottery")))
        m_curStyle = 1;
    if (folder.contains(QLatin1String("deepgray")))
        m_curStyle = 2;
    // Stored before skinDir() is called, because that resolves m_skinPath.
    m_skinPath = folder;
    const QString dir = skinDir();
    m_ringIcon = QIcon(dir + QStringLiteral("/main/ring.png"));
    m_playIcon = QIcon(dir + QStringLiteral("/main/play_h.png"));
    m_pauseIcon = QIcon(dir + QStringLiteral("/main/pause_h.png"));
    // Rows already filled take the new skin's ring.
    refreshRingIcons();
    if (m_errorDelegate)
        m_errorDelegate->setSkinFolder(folder);
    setLinePic(folder);
    // Applies the current mark again so that the playing row takes the icon just loaded.
    setPlayState(m_playingRow, m_playingType);
    m_rightMenu->setBGPic(dir);
    const int scrollBar = rowsOverflow() ? verticalScrollBar()->sizeHint().width() : 0;
    setColumnWidth(1, widthLeftForTitle(4) - scrollBar);
}

void NewPlayList::setLinePic(QString folder)
{
    m_dropLine->setStyleSheet(lineStyle(folder));
}

void NewPlayList::changeSize(int width, int height)
{
    // Comes first, since rowsOverflow() below measures the widget's new height.
    resize(width, height);
    setColumnWidth(2, 0);
    setColumnWidth(3, 55);
    setColumnWidth(4, 20);
    const int scrollBar = rowsOverflow() ? verticalScrollBar()->sizeHint().width() : 0;
    // The artist column is closed and its place not given to the title: at a width of 400 with a
    // 20 px number column, 400 - 20 - 55 - 20 - 82 leaves 223 px, less the scroll bar if there is
    // one.
    setColumnWidth(1, width - columnWidth(0) - columnWidth(3) - columnWidth(4) - 82 - scrollBar);
}

void NewPlayList::setTwo2One()
{
    // Meant for one call per filling: the artist cells keep their text when their column is
    // closed, so another call would join the artist on once more.
    reSetSongInfor(mergeSongAndSinger());
}

QList<QString> NewPlayList::mergeSongAndSinger() const
{
    QList<QString> texts;
    for (int row = 0; row < songRowCount(); ++row) {
        const QString title = item(row, 1) ? item(row, 1)->text() : QString();
        const QString artist = item(row, 2) ? item(row, 2)->text() : QString();
        // "Song" and "Singer" become "Song - Singer"; a blank artist leaves the title alone,
        // without the dash.
        texts << (artist.trimmed().isEmpty() ? title : title + QStringLiteral(" - ") + artist);
    }
    return texts;
}

void NewPlayList::reSetSongInfor(QList<QString> texts)
{
    if (texts.isEmpty())
        return;
    const int scrollBar = rowsOverflow() ? verticalScrollBar()->sizeHint().width() : 0;
    setColumnWidth(1, width() - columnWidth(0) - columnWidth(3) - columnWidth(4) - 4 - scrollBar);
    setColumnWidth(2, 0);
    // Stops at the shorter of the two, so surplus texts are dropped and songs without a text keep
    // their title.
    for (int row = 0; row < songRowCount() && row < texts.size(); ++row)
        setItem(row, 1, new QTableWidgetItem(texts.at(row)));
}
