/*
 * Shows one play list as a table and turns mouse, drag and menu input into signals that carry row
 * numbers; deleting songs and moving dropped rows is left to whoever receives them. Lists come in
 * through initModel, setRows and addSongs, and setPlayState says which row plays. A covered row
 * spans its columns and carries a widget: the playing row has a persistent editor of its own,
 * while other rows share one hover widget that moves with the pointer. Open, tall, kept and
 * playing rows are all remembered by number, so these records must be dropped before the rows
 * behind them change. Hover work goes through a timer, and coverRow does the actual switching.
 */
#include "app/views/CPlayListTableView.h"

#include "app/core/BundlePaths.h"
#include "app/core/ListReorder.h"
#include "app/dialogs/CLoginWarningPrompt.h"
#include "app/dialogs/TipInfo.h"
#include "app/menus/ListRightMenu.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/PlayListDelegate.h"
#include "app/views/PlayListModel.h"
#include "app/views/TipCardTexts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Qt's item views put this format on a drag of their rows. Its presence tells a row move from a
// file drop in both acceptsDrag and dropEvent.
const QString kRowsFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
const QString kUrlsFormat = QStringLiteral("text/uri-list");
// Grace time after the pointer leaves: enterEvent stops the timer, so a short trip outside does
// not take the row's widget away.
const int kLeaveDelayMs = 200;
// After the song menus' panels, which are made from 1.5 s after start on.
const int kWarmRowWidgetDelayMs = 2500;
const int kArtistWidth = 80;
const int kMinNumberWidth = 20;

// Keeps the order and drops remote addresses: one local file and one web address give a list of
// one. An empty result means the drop holds nothing usable.
QList<QUrl> localFiles(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files.append(url);
    return files;
}

} // namespace

// A cell's size depends on its text alone (the model gives no font,
// picture or check state, and its colours do not count): while a column is
// measured over many rows, each text is measured once.
class CPlayListTableView::TextCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Without a Measuring in scope nothing is cached, since a remembered size would outlive a
        // change of font or style.
        if (!m_measuring)
            return QStyledItemDelegate::sizeHint(option, index);
        // The text is the whole key, so the first cell with a given text answers for the others:
        // 300 songs of "03:45" cost one measurement.
        const QString text = index.data(Qt::DisplayRole).toString();
        auto it = m_sizes.constFind(text);
        if (it == m_sizes.constEnd())
            it = m_sizes.insert(text, QStyledItemDelegate::sizeHint(option, index));
        return *it;
    }

    // Sizes are remembered only while a measuring lasts.
    class Measuring
    {
    public:
        // Not made for nesting: the end of an inner guard would switch caching off and empty the
        // sizes for the outer one too.
        explicit Measuring(TextCellDelegate *delegate)
            : m_delegate(delegate)
        {
            m_delegate->m_measuring = true;
        }
        ~Measuring()
        {
            m_delegate->m_measuring = false;
            m_delegate->m_sizes.clear();
        }

    private:
        TextCellDelegate *m_delegate;
    };

private:
    bool m_measuring = false;
    // Mutable because the const sizeHint fills it.
    mutable QHash<QString, QSize> m_sizes;
};

CPlayListTableView::CPlayListTableView(QWidget *parent, QList<MainLabelNode> rows, int type)
    : QTableView(parent)
{
    resize(298, 215);
    horizontalHeader()->setSectionsMovable(true);
    verticalHeader()->setSectionsMovable(true);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setVerticalScrollMode(ScrollPerItem);
    setDragEnabled(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setDragDropMode(DragDrop);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setShowGrid(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAlternatingRowColors(true);
    // The table scrolls itself during a drag it started.
    setAutoScroll(false);
    // Must exist before initModel runs, because its column measuring goes through this delegate.
    // Column 0 gets a PlayListDelegate there, which leaves this one for the text columns.
    m_textDelegate = new TextCellDelegate(this);
    setItemDelegate(m_textDelegate);

    m_dropLine = new QLabel(this);
    m_dropLine->setGeometry(0, 0, width(), 2);
    m_dropLine->setStyleSheet(QStringLiteral("background-image:url(%1);")
                                  .arg(BundlePaths::path(QStringLiteral("Resource/pottery/out/line.png"))));
    m_dropLine->hide();

    createMenu();

    // The card and the row widget follow the last row a burst of wheel
    // notches or pointer moves passed over, once the events queued are
    // behind them: the card first, then the widget.
    connect(this, &QAbstractItemView::doubleClicked, this,
            QOverload<QModelIndex>::of(&CPlayListTableView::slotDoubleClicked));
    connect(this, &QAbstractItemView::entered, this, &CPlayListTableView::slotHoverEntered);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(0);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        if (!m_model)
            return;
        // The rows may have been replaced by fewer since.
        if (m_pendingHoverRow < 0 || m_pendingHoverRow >= rowCount()) {
            setHideTipInfo();
            return;
        }
        slotTipInfo(m_model->index(m_pendingHoverRow, 0));
        slotEnteredItem(m_model->index(m_pendingHoverRow, 0));
    });

    initModel(rows, type);

    // A top-level window of its own, so it can lie outside the table. Having no parent, it is
    // deleted in the destructor.
    m_tipInfo = new TipInfo(nullptr);
    m_tipInfo->move(0, 0);
    // No shadow around the round card; set before it first shows.
    m_tipInfo->setWindowFlags(m_tipInfo->windowFlags() | Qt::NoDropShadowWindowHint);
    m_tipInfo->hide();

    setStyleSheet(QStringLiteral("alternate-background-color:red;"));
    connect(&m_leaveTimer, &QTimer::timeout, this, &CPlayListTableView::slotLeaveSet);
    QTimer::singleShot(kWarmRowWidgetDelayMs, this, &CPlayListTableView::warmRowWidget);
}

CPlayListTableView::~CPlayListTableView()
{
    // Neither window has a parent that would delete it. The prompt is often null here, which
    // delete accepts.
    delete m_tipInfo;
    delete m_loginPrompt;
    // The model has no parent.
    setModel(nullptr);
    delete m_model;
}

// Contents.

void CPlayListTableView::initModel(QList<MainLabelNode> rows, int type)
{
    // Records that name rows of the old list go first. An open row 12 carried over into a list of
    // five songs would lead to an index that does not exist.
    m_keepOpenRows.clear();
    m_openRows.clear();
    m_editorRows.clear();
    hideHoverWidget();
    m_playState = Stopped;
    m_playingRow = -1;
    m_listType = type;

    // A queued entered() may still name the old model: it goes later, and
    // the slots take only the row from an index.
    PlayListModel *old = m_model;
    m_model = new PlayListModel(rows, type, nullptr);
    // Kept so that setRows can recognise the same list, or the same songs in another order, and
    // spare the rebuild. Whatever changes the model's songs by another way has to empty it.
    m_shownRows = rows;
    clearSpans();
    setModel(m_model);
    if (old)
        old->deleteLater();
    // The header keeps the heights of rows that keep their number: the
    // playing row's must not look as if it still had its widget, or the
    // play state that the back-end announces again would not rebuild it.
    for (int row : m_tallRows.values())
        if (row < rowCount())
            setRowHeight(row, RowHeight);
    m_tallRows.clear();
    resetColumnWidth(size());

    PlayListDelegate *oldDelegate = m_delegate;
    m_delegate = new PlayListDelegate(QString(), QList<QString>(), this);
    m_delegate->setBGPic(m_pictureDir);
    connect(m_delegate, &PlayListDelegate::sendEntered, this, &CPlayListTableView::sendSongInfo);
    connect(m_delegate, &PlayListDelegate::sendOrderRing, this, &CPlayListTableView::sendOrderRing);
    connect(m_delegate, &PlayListDelegate::sendAddTo, this, &CPlayListTableView::slotAddTo);
    connect(m_delegate, &PlayListDelegate::sendMoveTo, this, &CPlayListTableView::slotMoveTo);
    connect(m_delegate, &PlayListDelegate::sendDel, this, &CPlayListTableView::slotDel);
    // Slots run in the order they were connected: receivers outside hear of the play button first,
    // then the next connection updates this view's own play state.
    connect(m_delegate, &PlayListDelegate::sendPlayPause, this, &CPlayListTableView::sendPlayPause);
    connect(m_delegate, &PlayListDelegate::sendPlayPause, this,
            QOverload<int, int>::of(&CPlayListTableView::slotDoubleClicked));
    connect(m_delegate, &PlayListDelegate::sendSearch, this, &CPlayListTableView::slotSearch);
    connect(m_delegate, &PlayListDelegate::sendBigSize, this, &CPlayListTableView::slotChangeRowHeight);
    connect(this, &CPlayListTableView::sigInfoState, m_delegate, &PlayListDelegate::sigInfoState);
    connect(this, &CPlayListTableView::sigchangeTotalTime, m_delegate, &PlayListDelegate::sigTotalTime);
    connect(this, &CPlayListTableView::sigResize, m_delegate, &PlayListDelegate::sigNewSize);
    connect(this, &CPlayListTableView::sigSetWhichList, m_delegate, &PlayListDelegate::slotSetWhichList);
    setItemDelegateForColumn(0, m_delegate);
    // The hover widget outlives a change of list, so its connections move from the old delegate to
    // the new one. The old delegate is deleted later, from the event loop.
    if (m_hoverWidget) {
        if (oldDelegate)
            oldDelegate->detach(m_hoverWidget);
        m_delegate->attach(m_hoverWidget);
    }
    if (oldDelegate)
        oldDelegate->deleteLater();

    resize(size());
    emit sigSetWhichList(QString::number(type));
}

// Takes the cheapest of three ways: the same list only loses its marks and selection, the same
// songs in another order are moved within the model, and anything else is rebuilt by initModel. A
// first call, another list type and an empty list are rebuilt too.
void CPlayListTableView::setRows(QList<MainLabelNode> rows, int type)
{
    if (!m_model || type != m_listType || rows.isEmpty()) {
        initModel(rows, type);
        return;
    }
    // Stays null when the list is unchanged, so the code below moves rows only when there is an
    // order to apply.
    const QVector<int> *order = nullptr;
    // Lists that share their data are equal without comparing a song. An equal list that was built
    // separately does not pass this test and is compared by find.
    if (!rows.isSharedWith(m_shownRows)) {
        order = Harmovo::ListReorder<MainLabelNode>::find(m_shownRows, rows);
        if (!order) {
            initModel(rows, type);
            return;
        }
    }
    // Editors and spans name rows: they go before the rows move.
    m_keepOpenRows.clear();
    clearSpansExpect({});
    if (order) {
        if (!m_model->moveRows(*order)) {
            initModel(rows, type);
            return;
        }
        m_shownRows = rows;
    }
    // With the old values left in place, setPlayState would take the next announcement for the
    // same row and state as a repeat and return early, leaving the row without its widget.
    m_playState = Stopped;
    m_playingRow = -1;
    m_model->forgetMarks();
    clearSelection();
}

void CPlayListTableView::addSongs(QList<MainLabelNode> rows)
{
    // The copy no longer matches what the table shows once songs are appended, so setRows must not
    // compare against it.
    m_shownRows.clear();
    // Read before the model grows: it is the index of the first appended row, and resetColumnWidth
    // measures durations from there on.
    const int firstNewRow = rowCount();
    m_model->addSongs(rows);
    resetColumnWidth(size(), firstNewRow);
    // The playing row gets its cover and height again, and then its play or pause state. The
    // second argument of sigInfoState is true for paused.
    if (m_playingRow >= 0) {
        coverRow(m_playingRow, true);
        setTallRow(m_playingRow, PlayingRowHeight);
    }
    if (m_playState == Playing)
        emit sigInfoState(m_playingRow, false);
    else if (m_playState == Paused)
        emit sigInfoState(m_playingRow, true);
    viewport()->update();
}

void CPlayListTableView::modifySongTime(MainLabelNode node, int row)
{
    // A blank duration is ignored, so it cannot wipe out one already shown.
    if (node.duration.trimmed().isEmpty() || row < 0)
        return;
    m_shownRows.clear();
    m_model->modifySongTime(node.duration, row);
    emit sigchangeTotalTime(node.duration);
}

void CPlayListTableView::setErrorState(QList<int> rows)
{
    if (!rows.isEmpty())
        m_model->setErrorSongs(rows);
}

void CPlayListTableView::clear()
{
    if (rowCount() > 0) {
        hideHoverWidget();
        m_shownRows.clear();
        m_model->delAll();
        m_openRows.clear();
        m_editorRows.clear();
        m_tallRows.clear();
    }
}

int CPlayListTableView::rowCount() const
{
    // Counts are 0 without a model, so the range checks made against them turn every row away.
    return m_model ? m_model->rowCount() : 0;
}

int CPlayListTableView::columnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

int CPlayListTableView::getRowNumberWidth() const
{
    // The row count is the largest number shown, so its width serves for the whole column: 250
    // songs measure "250". An empty list gives 10, which resetColumnWidth raises to
    // kMinNumberWidth.
    if (rowCount() == 0)
        return 10;
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(21);
    return QFontMetrics(font).horizontalAdvance(QString::number(rowCount()));
}

void CPlayListTableView::setBGPic(QString skinFolder)
{
    // Does not depend on skinFolder: the row widgets' pictures come from here even when the folder
    // is blank, and initModel passes the same directory to each new delegate. The skin folder
    // itself serves the drop line, the menu and the model.
    m_pictureDir = BundlePaths::thirdPartyDir();
    if (m_delegate)
        m_delegate->setBGPic(m_pictureDir);
    if (skinFolder.trimmed().isEmpty())
        return;
    m_dropLine->setStyleSheet(
        QStringLiteral("border-image:url(%1/Playlist/playlistframe/drag_line.png);").arg(skinFolder));
    m_menu->setBGPic(skinFolder);
    m_model->changePicPath(skinFolder);
}

// Column widths.

bool CPlayListTableView::rowsOverflow() const
{
    // Worked out from the row count, with the extra height of one playing row, so the answer does
    // not depend on whether the scroll bar has been laid out yet. Rows that fill the height
    // exactly do not overflow.
    const int rows = rowCount();
    if (rows == 0)
        return false;
    const int extra = m_playingRow >= 0 ? PlayingRowHeight - RowHeight : 0;
    return rows * RowHeight + extra > height();
}

// The number and duration columns take what their texts need, the artist column is fixed, and
// column 1 gets the rest, so it has to be set last. For a width of 298, a number column of 30 and
// a duration of 45, four columns leave 298 - 30 - 80 - 45 = 143 for the title; three columns leave
// 298 - 30 - 45 = 223. A negative firstNewRow measures all rows.
void CPlayListTableView::resetColumnWidth(QSize size, int firstNewRow)
{
    if (!m_model)
        return;
    // Lives until the function returns, so every measurement below shares the cached sizes.
    const TextCellDelegate::Measuring measuring(m_textDelegate);
    setColumnWidth(0, qMax(getRowNumberWidth(), kMinNumberWidth));
    const int scrollBar = rowsOverflow() ? verticalScrollBar()->sizeHint().width() : 0;
    // The duration is the last column in both layouts: 3 when the artist has a column, 2 when
    // title and artist share one.
    const int duration = columnCount() - 1;
    if (firstNewRow < 0) {
        resizeColumnToContents(duration);
    } else {
        // Appended rows widen the duration column when they need it; the
        // rows already there were measured before.
        int width = columnWidth(duration);
        for (int row = firstNewRow; row < rowCount(); ++row)
            width = qMax(width, sizeHintForIndex(m_model->index(row, duration)).width());
        setColumnWidth(duration, width);
    }
    if (columnCount() == 4) {
        setColumnWidth(2, kArtistWidth);
        setColumnWidth(1, size.width() - columnWidth(0) - columnWidth(2) - columnWidth(3) - scrollBar);
    } else {
        setColumnWidth(1, size.width() - columnWidth(0) - columnWidth(2) - scrollBar);
    }
    viewport()->update();
}

void CPlayListTableView::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the viewport first; then the columns are divided anew, since Qt does
    // not stretch them to the new width.
    QTableView::resizeEvent(event);
    resetColumnWidth(event->size());
    const bool overflow = rowCount() > 0 && rowCount() * RowHeight > height();
    m_dropLine->resize(width() - (overflow ? verticalScrollBar()->sizeHint().width() : 0), m_dropLine->height());
    emit sigResize(event->size());
}

// Row widgets.

void CPlayListTableView::warmRowWidget()
{
    // The first playing row's widget was most of a first song start: its
    // style sheets' pictures decoded and its texts shaped (a font of their
    // script loaded) for the first time. Both are kept by the process; the
    // widget made here, hidden, is dropped again.
    static bool warmed = false;
    // The flag is static and so shared by all tables: the first one whose timer finds a delegate
    // does the work, and the others return here.
    if (warmed || !m_delegate)
        return;
    warmed = true;
    CPlayListDelegateUi row(0, m_pictureDir, viewport());
    m_delegate->prepare(&row, 0);
    // Chinese and Latin letters together, so that the fonts of both scripts get loaded.
    row.setSongName(QStringLiteral("歌曲 Song"));
    row.setSingerName(QStringLiteral("歌手 Singer"));
    row.setTotalTime(QStringLiteral("03:00"));
    row.resize(viewport()->width(), PlayingRowHeight);
    row.setPlayPauseState(false);
    row.ensurePolished();
    // Renders the hidden widget into a pixmap, which forces the painting that would otherwise wait
    // for the first show. The picture itself is thrown away.
    row.grab();
}

// Gives the delegate the texts of one row at a time. coverRow calls it before it covers a row, and
// again for the playing row at its end, so that the playing song's texts are the last ones given.
void CPlayListTableView::handTexts(int row)
{
    const auto cell = [this, row](int column) { return m_model->getItemData(row, column).toString(); };
    if (columnCount() == 4) {
        m_delegate->setSongName(cell(1));
        m_delegate->setSingerName(cell(2));
        m_delegate->setTotalTime(cell(3));
        return;
    }
    // Title and artist share one cell here and are split at the last separator: "A ~ B ~ C" has it
    // at 5, so the song is "A ~ B" and the singer, from 5 + 3 on, is "C". Without a separator both
    // get the whole text.
    const QString joined = cell(1);
    const int at = joined.lastIndexOf(QStringLiteral(" ~ "));
    m_delegate->setSongName(at < 0 ? joined : joined.left(at));
    m_delegate->setSingerName(at < 0 ? joined : joined.mid(at + 3));
    m_delegate->setTotalTime(cell(2));
}

// Row heights should be changed through here: m_tallRows then names the rows that differ from
// RowHeight, and these are the only ones visited when heights are reset.
void CPlayListTableView::setTallRow(int row, int height)
{
    setRowHeight(row, height);
    if (height == RowHeight)
        m_tallRows.remove(row);
    else
        m_tallRows.insert(row);
}

// The editor belongs to column 0, and the span stretches that cell, and with it the editor, over
// the whole row. m_openRows holds every covered row; m_editorRows holds those with an editor of
// their own, so the hover row is in the first set only.
void CPlayListTableView::openRow(int row)
{
    if (columnSpan(row, 0) != columnCount())
        setSpan(row, 0, 1, columnCount());
    openPersistentEditor(m_model->index(row, 0));
    m_openRows.insert(row);
    m_editorRows.insert(row);
}

// Undoes openRow or the hover cover. Each step checks whether there is something to undo, so
// calling it for a row that is not open does no harm. The height is left alone; callers reset it
// with setTallRow.
void CPlayListTableView::collapseRow(int row)
{
    if (columnSpan(row, 0) > 1)
        setSpan(row, 0, 1, 1);
    if (m_editorRows.remove(row))
        closePersistentEditor(m_model->index(row, 0));
    if (row == m_hoverWidgetRow)
        hideHoverWidget();
    m_openRows.remove(row);
}

// One widget is made on first use and then moved from row to row. The row must already span its
// columns, because visualRect then returns the full row's rectangle. The contents are replaced
// before show(), so the previous row's song does not appear at the new place.
void CPlayListTableView::showHoverWidget(int row)
{
    if (!m_hoverWidget) {
        m_hoverWidget = new CPlayListDelegateUi(row, m_pictureDir, viewport());
        m_delegate->attach(m_hoverWidget);
    }
    m_hoverWidget->resetForRow(row);
    m_hoverWidgetRow = row;
    m_hoverWidget->setGeometry(visualRect(m_model->index(row, 0)));
    m_delegate->prepare(m_hoverWidget, row);
    m_hoverWidget->show();
}

void CPlayListTableView::hideHoverWidget()
{
    // A row number of 0 or more implies that the widget exists, which is why there is no null
    // check on it below.
    if (m_hoverWidgetRow < 0)
        return;
    m_hoverWidgetRow = -1;
    m_hoverWidget->hide();
}

void CPlayListTableView::updateEditorGeometries()
{
    // Qt moves the editors it opened itself, on scrolling and on layout changes. The hover widget
    // is not one of them and would stay behind if it were not placed here. The row is checked
    // because the list may have become shorter.
    QTableView::updateEditorGeometries();
    if (m_hoverWidgetRow >= 0 && m_hoverWidgetRow < rowCount())
        m_hoverWidget->setGeometry(visualRect(m_model->index(m_hoverWidgetRow, 0)));
}

CPlayListDelegateUi *CPlayListTableView::rowWidget(int row) const
{
    // Without a hover row m_hoverWidgetRow is -1, so a caller's row of -1 would match it; the
    // first test rules that out.
    if (row >= 0 && row == m_hoverWidgetRow)
        return m_hoverWidget;
    if (!m_model || !m_editorRows.contains(row))
        return nullptr;
    return qobject_cast<CPlayListDelegateUi *>(indexWidget(m_model->index(row, 0)));
}

// Uncovers all rows except those in keep. An empty keep also brings tall rows back to RowHeight,
// while a list with entries leaves heights as they are. Because setRows calls it before moving
// rows, the editors are still closed under their right numbers.
void CPlayListTableView::clearSpansExpect(const QList<int> &keep)
{
    if (rowCount() == 0 || keep.size() > rowCount())
        return;
    if (keep.isEmpty()) {
        clearSpans();
        for (int row : qAsConst(m_editorRows))
            closePersistentEditor(m_model->index(row, 0));
        m_editorRows.clear();
        hideHoverWidget();
        m_openRows.clear();
        // values() makes a copy, which the loop needs because setTallRow removes rows from the
        // set. The loop over m_openRows below copies for the same reason: collapseRow edits that
        // set.
        for (int row : m_tallRows.values())
            setTallRow(row, RowHeight);
        return;
    }
    for (int row : m_openRows.values())
        if (!keep.contains(row))
            collapseRow(row);
}

void CPlayListTableView::slotHoverEntered(QModelIndex index)
{
    // Only the number is stored, since the model may be replaced before the timer fires.
    // Restarting the timer drops the earlier row: passing rows 3, 4 and 5 in one burst covers row
    // 5 alone.
    m_pendingHoverRow = index.row();
    m_hoverTimer.start();
}

void CPlayListTableView::slotEnteredItem(QModelIndex index)
{
    const int row = index.row();
    if (row < 0 || row >= rowCount())
        return;
    coverRow(row, false);
}

// playing: the playing row gets a widget of its own, kept while it plays;
// any other row the hover widget.
void CPlayListTableView::coverRow(int row, bool playing)
{
    // Another cell of the row the hover widget covers: the widget stays as
    // it is, also while it holds the mouse for a press or a drag.
    if (!playing && row == m_hoverWidgetRow && m_hoverWidget->isVisible()) {
        m_hoveredRow = row;
        return;
    }
    m_hoveredRow = row;
    // Takes the cover off the previous row before the new one gets its own. With row 7 playing and
    // the pointer going from 2 to 3, row 7 is in the keep list and stays, row 2 is collapsed, and
    // row 3 gets the hover widget.
    clearSpansExpect(m_keepOpenRows);
    m_model->resetRowNum();
    handTexts(row);
    if (row != m_playingRow)
        setTallRow(row, RowHeight);
    m_model->hideOneRowNum(row);
    // A row with its own editor is covered already, so pointing at the playing row brings no
    // second widget.
    if (!m_editorRows.contains(row)) {
        if (columnSpan(row, 0) != columnCount())
            setSpan(row, 0, 1, columnCount());
        m_openRows.insert(row);
        if (playing) {
            // A song started from the row under the pointer is still covered by the hover widget;
            // that goes first, or two widgets would lie on top of each other.
            if (row == m_hoverWidgetRow)
                hideHoverWidget();
            openRow(row);
        } else if (row != m_hoverWidgetRow || !m_hoverWidget->isVisible()) {
            showHoverWidget(row);
        }
    }
    if (m_playingRow >= 0)
        handTexts(m_playingRow);
}

void CPlayListTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    // Below the last row. The pending hover is stopped first, otherwise it would cover a row again
    // right after this clean-up.
    if (rowAt(pos.y()) < 0) {
        m_hoverTimer.stop();
        m_model->showOneRowNum(m_hoveredRow);
        clearSpansExpect(m_keepOpenRows);
        return;
    }
    int columnsEnd = columnWidth(0) + columnWidth(1) + columnWidth(2);
    if (m_listType != FavouriteLists)
        columnsEnd += columnWidth(3);
    if (viewport()->rect().contains(pos) && pos.x() >= columnsEnd)
        QToolTip::showText(event->globalPos(), QStringLiteral("定制产品"));
}

// Answers a row widget's wish for more or less height. At most one row is meant to be tall, so
// enlarging another row shrinks the playing one; the playing row needs no enlarging.
void CPlayListTableView::slotChangeRowHeight(int row, bool big)
{
    if (row < 0 || row >= rowCount())
        return;
    if (!big) {
        setTallRow(row, RowHeight);
        return;
    }
    if (row == m_playingRow)
        return;
    if (m_playingRow >= 0)
        setTallRow(m_playingRow, RowHeight);
    setTallRow(row, PlayingRowHeight);
}

void CPlayListTableView::enterEvent(QEvent *event)
{
    m_leaveTimer.stop();
    QTableView::enterEvent(event);
}

void CPlayListTableView::leaveEvent(QEvent *event)
{
    m_leaveTimer.start(kLeaveDelayMs);
    QTableView::leaveEvent(event);
}

void CPlayListTableView::slotLeaveSet()
{
    setHideTipInfo();
    m_dropLine->hide();
    m_hoverTimer.stop();
    m_model->resetRowNum();
    clearSpansExpect(m_keepOpenRows);
    // This timer is not made single-shot as the hover timer is, so without the stop the clean-up
    // would repeat every kLeaveDelayMs.
    m_leaveTimer.stop();
}

// The playing row.

void CPlayListTableView::scrollToMiddle(int row)
{
    // The range follows a row just made tall only at the next layout: the
    // last rows would be scrolled to with its old height, and cut.
    updateGeometries();
    // With ScrollPerItem the scroll bar counts rows, and its value is the row at the top. If nine
    // whole rows fit, (9 + 1) / 2 = 5, so row 20 scrolls to 15. Row 2 would give -3, which the
    // scroll bar limits to its minimum.
    verticalScrollBar()->setValue(row - (height() / RowHeight + 1) / 2);
}

void CPlayListTableView::setPlayState(int row, int state)
{
    // Repeated announcements end here. initModel and setRows reset both values, so the first
    // announcement after a reload gets through.
    if (row == m_playingRow && state == m_playState)
        return;
    m_playState = state;
    if (row < 0 || row >= rowCount())
        return;
    m_model->restoreSingleErrorSong(m_playingRow);

    if (state == Playing || state == Paused) {
        // The keep list swaps the old playing row for the new one before anything is collapsed.
        // Going from row 4 to row 9, it becomes {9}, and row 4 loses its cover and its height.
        m_keepOpenRows.removeAll(m_playingRow);
        if (!m_keepOpenRows.contains(row))
            m_keepOpenRows.append(row);
        clearSpansExpect(m_keepOpenRows);
        if (row != m_playingRow) {
            if (m_playingRow >= 0 && m_playingRow < rowCount()) {
                collapseRow(m_playingRow);
                setTallRow(m_playingRow, RowHeight);
            }
            // Set before coverRow, which brings every row but the playing one back to RowHeight.
            m_playingRow = row;
        }
        // Pausing or resuming a row that is already tall and has its editor skips the rebuild; the
        // signal below is enough to change its state.
        if (rowHeight(row) != PlayingRowHeight || !m_editorRows.contains(row))
            coverRow(row, true);
        m_playingRow = row;
        setTallRow(row, PlayingRowHeight);
        emit sigInfoState(row, state == Paused);
        scrollToMiddle(row);
    } else if (state == Stopped || state == Unplayable) {
        m_keepOpenRows.removeAll(m_playingRow);
        clearSpansExpect(m_keepOpenRows);
        collapseRow(row);
        setTallRow(row, RowHeight);
        m_model->showOneRowNum(row);
        if (state == Unplayable) {
            scrollToMiddle(row);
            setErrorState({row});
            m_model->showOneRowNum(row);
            // With no playing row left, a new double click on this song is not turned away as a
            // click on the row already playing.
            m_playingRow = -1;
        }
    }
    viewport()->update();
}

void CPlayListTableView::slotDoubleClicked(QModelIndex index)
{
    const int row = index.row();
    if (row == m_playingRow)
        return;
    // The play state moves the playing row: it collapses the old one.
    m_keepOpenRows = {row};
    setPlayState(row, Playing);
}

// Reached from the row widget's play button. It does not stop at the playing row as the overload
// above does, so a paused song can be set to Playing again.
void CPlayListTableView::slotDoubleClicked(int row, int)
{
    m_keepOpenRows = {row};
    setPlayState(row, Playing);
}

void CPlayListTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos().y());
    if (row < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Sent before the base class runs: that emits doubleClicked, whose slot makes this the playing
    // row, and the comparison would then fail.
    if (row != m_playingRow)
        emit sendPlayPause(row, Playing);
    QTableView::mouseDoubleClickEvent(event);
}

// Selection.

void CPlayListTableView::mousePressEvent(QMouseEvent *event)
{

    // Lets dragMoveEvent scroll at the edges. The release clears it, and so does the end of a
    // drag.
    m_mousePressed = 1;
    // A right press bypasses the table, so it leaves the selection alone; the release decides
    // which rows the menu is for.
    if (event->button() == Qt::RightButton)
        QWidget::mousePressEvent(event);
    else
        QTableView::mousePressEvent(event);
}

void CPlayListTableView::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the base class handles the release, which may change the selection.
    const QList<int> before = getSelectedRows();
    QTableView::mouseReleaseEvent(event);
    m_mousePressed = -1;
    if (event->button() == Qt::RightButton) {
        const int row = rowAt(event->pos().y());
        if (row >= 0) {
            if (before.size() <= 1) {
                m_menu->setMainItemEnable(QStringLiteral("rmorderring"), true);
            } else {
                m_menu->setMainItemEnable(QStringLiteral("rmorderring"), false);
                m_menu->setMainItemEnable(QStringLiteral("rmopendirectory"), false);
            }
            // The menu acts on the selected rows: on the song clicked, not on
            // another one selected before.
            if (!before.contains(row))
                selectRow(row);
            // The panel's ring-tone, folder and search captions act on it.
            emit sendCurrentRow(row);
            // The panels opened from here act on the selection.
            m_addToRow = -1;
            m_moveToRow = -1;
            m_menu->setMenuShow(QCursor::pos());
            m_menu->updateMoveToAddToMenu(m_favoriteNames);
            emit sendUnableItem();
        } else if (m_listType != FreeListenList) {
            m_menu->setAddMenuShow(QCursor::pos());
        }
        emit sendSelectedItems(before);
        return;
    }
    emit sendSelectedItems(getSelectedRows());
}

// Joins neighbouring rows into ranges, so that a long selection stays a short list. {5, 2, 3, 3}
// is sorted to {2, 3, 3, 5}; the step from 3 to 5 closes the range 2 to 3, and the extra turn of
// the loop at i == size closes 5 to 5. A range that reaches outside the table is left out whole.
void CPlayListTableView::setSelectedRows(QList<int> rows)
{
    if (rows.isEmpty() || rowCount() == 0) {
        clearSelection();
        return;
    }
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = columnCount() - 1;
    int first = rows.first();
    for (int i = 1; i <= rows.size(); ++i) {
        if (i < rows.size() && rows.at(i) <= rows.at(i - 1) + 1)
            continue;
        const int last = rows.at(i - 1);
        if (first >= 0 && last < rowCount())
            selection.select(m_model->index(first, 0), m_model->index(last, lastColumn));
        if (i < rows.size())
            first = rows.at(i);
    }
    // One call replaces the old selection, so listeners are not told of states in between.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QList<int> CPlayListTableView::getSelectedRows() const
{
    if (!selectionModel())
        return {};
    // A set, because ranges may overlap or cover different columns of the same row. The result is
    // sorted, so first() is the topmost selected row, the one the menu's play command starts.
    QSet<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    QList<int> sorted = rows.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Drag and drop.

bool CPlayListTableView::acceptsDrag(const QDropEvent *event) const
{
    // Rows of a table come in Qt's own format, and are moved only within the
    // table they were dragged from: the other tables and the list names
    // carry the same format. A file manager offers its URL list beside
    // formats of its own, so the other formats do not count.
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(kRowsFormat))
        return event->source() == this;
    if (m_listType == FreeListenList || !data->hasFormat(kUrlsFormat))
        return false;
    return !localFiles(data->urls()).isEmpty();
}

int CPlayListTableView::dropLineY(int row) const
{
    // The drop line is a child of the table, while row positions count from the viewport, so the
    // viewport's offset is added. A negative row gives the top edge.
    return viewport()->y() + (row < 0 ? 0 : rowViewportPosition(row));
}

void CPlayListTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int row = rowAt(event->pos().y());
    m_dropLine->move(0, dropLineY(row));
    m_dropLine->show();
    m_dropLine->raise();
    m_dragEnterRow = row;
}

void CPlayListTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int row = rowAt(event->pos().y());
    if (row < 0 && rowCount() > 0) {
        // Below the last row, whatever the scroll position and row heights.
        const int last = rowCount() - 1;
        m_dropLine->move(0, dropLineY(last) + rowHeight(last));
    } else {
        m_dropLine->move(0, dropLineY(row));
    }
    m_dropLine->show();
    // The view's own auto-scrolling is off, so a drag begun here scrolls by one row for each move
    // event within four pixels of the top or bottom. Drags from elsewhere do not scroll, because
    // no button went down in this table.
    if (m_mousePressed == 1) {
        const int y = viewport()->y() + event->pos().y();
        if (y >= height() - 4)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
        else if (y <= 4)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    }
}

void CPlayListTableView::startDrag(Qt::DropActions supportedActions)
{
    // Returns only when the whole drag has ended, wherever that happened.
    QTableView::startDrag(supportedActions);
    // The drag took the button's release: the drag started here is over,
    // also when it ended outside or was cancelled.
    m_mousePressed = -1;
}

void CPlayListTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setHideTipInfo();
    m_dropLine->hide();
    QTableView::dragLeaveEvent(event);
}

void CPlayListTableView::dropEvent(QDropEvent *event)
{
    m_dropLine->hide();
    m_dropLine->move(0, 0);
    int target = rowAt(event->pos().y());
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->hasFormat(kRowsFormat)) {
        const QList<QUrl> files = localFiles(data->urls());
        if (m_listType == FreeListenList || files.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        emit dropFromOther(files, target);
        return;
    }
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    // The model takes no rows; the back-end moves them.
    event->setDropAction(Qt::CopyAction);
    // Unlike acceptProposedAction, accept() keeps the copy action just set. After a move action
    // the view's startDrag would remove the dragged rows by itself.
    event->accept();
    clearSpans();
    if (m_dragEnterRow == -1)
        return;
    // Used up by this drop: the next one needs a drag that enters the table again.
    m_dragEnterRow = -1;
    // A target equal to the row count means after the last song. A full table has no free space
    // below, so the bottom six pixels count as well: with ten songs, a drop on row 9 gives 10
    // there and 9 higher up.
    if (target == -1)
        target = rowCount();
    else if (target == rowCount() - 1 && viewport()->y() + event->pos().y() >= height() - 6)
        target = rowCount();
    emit sendDropFromTo(getSelectedRows(), target);
}

// The row menu.

void CPlayListTableView::createMenu()
{
    m_menu = new ListRightMenu(this);
    // The window flags make the menu a separate frameless window that may reach beyond the table,
    // while the table still owns and deletes it.
    m_menu->setParent(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_menu->move(0, 0);
    m_menu->hideAllMenu();
    m_menu->setBGPic(QString());
    connect(m_menu, &ListRightMenu::sendMainMenuCommand, this, &CPlayListTableView::slotMainMenuCommand);
    connect(m_menu, &ListRightMenu::sendAddTo, this, &CPlayListTableView::slotAddToCommand);
    connect(m_menu, &ListRightMenu::sendMoveTo, this, &CPlayListTableView::slotMoveToCommand);
    connect(m_menu, &ListRightMenu::sendSearch, this, &CPlayListTableView::sendCommand);
    connect(m_menu, &ListRightMenu::sendRBAddCommand, this, &CPlayListTableView::sendCommand);
}

void CPlayListTableView::respMyFavoriteList(QList<QString> names)
{
    // Kept because each right click on a row fills the panels again from these names.
    m_favoriteNames = names;
    m_menu->updateMoveToAddToMenu(names);
}

void CPlayListTableView::setMainMenuItemEnable(QString key, bool visible)
{
    m_menu->setMainItemShown(key, visible);
}

void CPlayListTableView::setMoveAddToItemEnable(int index, bool enabled)
{
    m_menu->setMoveAddItemEnable(index, enabled);
}

void CPlayListTableView::setAddMenuLogInState(bool loggedIn)
{
    m_menu->setUpDownLoadItemEnabled(loggedIn);
}

void CPlayListTableView::restoreLayout()
{
    m_menu->restoreLayout();
}

void CPlayListTableView::respNoSongAdd()
{
    m_menu->setAddMenuShow(QCursor::pos());
}

void CPlayListTableView::slotMainMenuCommand(QString caption)
{
    m_menu->hideAllMenu();
    const QList<int> selected = getSelectedRows();
    // Commands are told apart by their caption. Play and delete need the selected rows and are
    // handled here; any other caption, including one that was reworded, is passed on as text.
    if (caption == QStringLiteral("播放")) {
        if (!selected.isEmpty())
            emit sendPlayPause(selected.first(), Playing);
    } else if (caption == QStringLiteral("删除")) {
        emit sendDelete(selected, 40);
    } else {
        emit sendCommand(caption);
    }
}

void CPlayListTableView::slotSearch(int row)
{
    emit sendCurrentRow(row);
    m_menu->respEnteredSearch();
}

void CPlayListTableView::slotDel(int row)
{
    emit sendDelete({row}, 40);
}

// Add to and move to.

void CPlayListTableView::slotAddTo(int row)
{
    // Without m_networkState the user gets the log-in prompt and no panel, and the remembered row
    // is not touched.
    if (!m_networkState) {
        showLoginPrompt();
        return;
    }
    // Holds the button's row until the panel's answer reaches slotAddToCommand, which uses it to
    // choose the rows and then sets it back to -1.
    m_addToRow = row;
    // Answered at once: the panels list the current names.
    emit sendMyFavoriteList(row);
    emit sendUnableItem();
    m_menu->respEnteredAddTo();
}

void CPlayListTableView::slotMoveTo(int row)
{
    if (!m_networkState) {
        showLoginPrompt();
        return;
    }
    if (m_listType == FreeListenList)
        return;
    m_moveToRow = row;
    emit sendMyFavoriteList(row);
    emit sendUnableItem();
    m_menu->respEnteredMoveTo();
}

// A row's button acts on its row, and on the selection only when the row is
// part of it; the row menu acts on the selection.
QList<int> CPlayListTableView::rowsForPanel(int buttonRow) const
{
    // With rows 2 and 5 selected, the button of row 5 gives both, the button of row 7 gives 7
    // alone, and -1, set by the row menu, gives both again.
    const QList<int> selected = getSelectedRows();
    if (buttonRow == -1 || selected.contains(buttonRow))
        return selected;
    return {buttonRow};
}

void CPlayListTableView::slotAddToCommand(int target)
{
    m_menu->hideAllMenu();
    const QList<int> rows = rowsForPanel(m_addToRow);
    // Nothing is sent when the menu was used without a selection.
    if (!rows.isEmpty())
        emit sendAddTo(rows, target);
    m_addToRow = -1;
}

void CPlayListTableView::slotMoveToCommand(int target)
{
    m_menu->hideAllMenu();
    const QList<int> rows = rowsForPanel(m_moveToRow);
    if (!rows.isEmpty())
        emit sendMoveTo(rows, target);
    m_moveToRow = -1;
}

// The log-in-first prompt.

void CPlayListTableView::closeLoginPrompt()
{
    if (!m_loginPrompt)
        return;
    CLoginWarningPrompt *prompt = m_loginPrompt;
    m_loginPrompt = nullptr;
    // Cuts the connection before hiding, so a late answer from a closed prompt cannot reach
    // slotLoginPrompt.
    prompt->disconnect(this);
    prompt->hide();
    // Its signal may be running: it goes when control is back in the loop.
    prompt->deleteLater();
}

CLoginWarningPrompt *CPlayListTableView::loginPrompt() const
{
    return m_loginPrompt;
}

void CPlayListTableView::showLoginPrompt()
{
    // Keeps to one prompt at a time: asking again replaces the old one at the new pointer
    // position.
    closeLoginPrompt();
    m_loginPrompt = new CLoginWarningPrompt(nullptr);
    connect(m_loginPrompt, &CLoginWarningPrompt::sigLogin, this, &CPlayListTableView::slotLoginPrompt);
    const QPoint pointer = QCursor::pos();
    m_loginPrompt->move(pointer.x() - m_loginPrompt->width(), pointer.y());
    m_loginPrompt->show();
}

void CPlayListTableView::slotLoginPrompt(bool login)
{
    closeLoginPrompt();
    if (login)
        emit sigLogin();
}

// The hover card.

void CPlayListTableView::slotTipInfo(QModelIndex index)
{
    const int row = index.row();
    if (row >= rowCount() && rowCount() >= 2) {
        setHideTipInfo();
        return;
    }
    m_menu->setSearchItemsAllEnabled(true);
    // The back-end answers before the emit returns, through respSetTipInfo.
    emit sendSongInfo(row);

    // Positions are in screen coordinates, as the card is a window. It goes left of the table's
    // parent, overlapping it by 6: with the table at 300, its x() at 20 and a card 200 wide, x =
    // 300 - 20 - 200 + 6 = 86. With the table at 150 that gives -64, off the screen, so the card
    // goes to the table's right edge instead.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    int x = topLeft.x() - this->x() - m_tipInfo->width() + 6;
    if (x < 0)
        x = topLeft.x() + width();
    const int y = QCursor::pos().y() - m_tipInfo->height() / 2;
    m_tipInfo->move(x, y);
    if (y > topLeft.y() + this->y() + height())
        m_tipInfo->hide();
}

void CPlayListTableView::respSetTipInfo(MainLabelNode node)
{
    QList<QString> texts = TipCardTexts::fill(node, m_menu);
    m_tipInfo->respSongInfo(texts);
}

void CPlayListTableView::setHideTipInfo()
{
    m_tipInfo->move(-2000, -2000);
    m_tipInfo->hide();
}

void CPlayListTableView::setAllHide()
{
    setHideTipInfo();
    m_menu->hideAllMenu();
}
