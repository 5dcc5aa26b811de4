/*
 * Shows the rows of a MiniViewModel and turns mouse actions into row signals. A mouse move records
 * the row in m_hoverRow, then Qt's entered signal leads to slotEntered, which opens a persistent
 * editor in the duration column of that row and closes the previous one. The model holds an
 * entered row too, and the two are updated at different moments, so the order of steps in the
 * mouse handlers matters. Both setMiniViewModel overloads end in rowsReplaced, which renews the
 * hover state, the delegate and the column widths.
 */
#include "app/views/CMiniTableView.h"

#include "app/views/MiniDelegate.h"
#include "app/views/MiniViewModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const int kMinNumberWidth = 28;

} // namespace

CMiniTableView::CMiniTableView(QWidget *parent, const QList<QString> &rows)
    : QTableView(parent)
    , m_model(new MiniViewModel(this, rows))
{
    // Without tracking, Qt reports moves, and with them entered, only while a mouse button is
    // held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionBehavior(SelectRows);
    resize(500, 500);
    setModel(m_model);
    installDelegate();
    connect(this, &QAbstractItemView::entered, this, &CMiniTableView::slotEntered);
    setAlternatingRowColors(true);
}

// The new delegate is set before the old one goes, so the column never points at a deleted object;
// deleteLater also lets a call still running inside the old delegate finish.
void CMiniTableView::installDelegate()
{
    MiniDelegate *old = m_delegate;
    m_delegate = new MiniDelegate(this);
    connect(m_delegate, &MiniDelegate::sendDel, this, &CMiniTableView::slotDel);
    setItemDelegateForColumn(MiniViewModel::DurationColumn, m_delegate);
    if (old)
        old->deleteLater();
}

void CMiniTableView::setMiniViewModel(const QList<MusicInfoNode> &songs)
{
    m_model->setModelList(songs);
    rowsReplaced();
}

void CMiniTableView::setMiniViewModel(const QList<QString> &texts)
{
    m_model->setModelList(texts);
    rowsReplaced();
}

void CMiniTableView::rowsReplaced()
{
    m_hoverRow = -1;
    installDelegate();
    fitColumns();
}

void CMiniTableView::setPlayPauseState(int row, int state)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (state == 1 || state == 2)
        m_model->setPlayState(row, state);
    else if (state == 4)
        m_model->setErrorSongs({row});
}

void CMiniTableView::setErrorSongs(const QList<int> &rows)
{
    m_model->setErrorSongs(rows);
}

void CMiniTableView::slotDel(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // After the removal this number belongs to the row that moved up, so it is forgotten. The
    // signal still carries the place the row had before the removal.
    if (row == m_hoverRow)
        m_hoverRow = -1;
    m_model->removeRow(row);
    emit sigRemoveRow(row);
}

void CMiniTableView::closeRowWidget(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        closePersistentEditor(m_model->index(row, MiniViewModel::DurationColumn));
}

void CMiniTableView::slotEntered(QModelIndex index)
{
    const int row = index.row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Only the hovered row carries the widget.
    closeRowWidget(m_model->enteredRow());
    closeRowWidget(m_hoverRow);
    openPersistentEditor(m_model->index(row, MiniViewModel::DurationColumn));
    m_model->setEnteredIndex(row);
}

void CMiniTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos().y());
    if (row < 0)
        return;
    // The red mark and the old play picture go at once; the queue's report
    // of the start brings the play picture.
    m_model->setPlayState(row, 0);
    QTableView::mouseDoubleClickEvent(event);
    emit sigPlayRow(row);
}

void CMiniTableView::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos().y());
    // m_hoverRow still holds the previous row here, and that is the row whose editor must close,
    // so it is overwritten only afterwards. It is set before the base call because that call can
    // emit entered and so run slotEntered.
    if (row < 0) {
        m_model->setEnteredIndex(-1);
        closeRowWidget(m_hoverRow);
    }
    m_hoverRow = row;
    QTableView::mouseMoveEvent(event);
}

void CMiniTableView::leaveEvent(QEvent *event)
{
    m_model->setEnteredIndex(-1);
    closeRowWidget(m_hoverRow);
    QTableView::leaveEvent(event);
}

void CMiniTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void CMiniTableView::fitColumns()
{
    if (m_model->columnCount() == 0)
        return;
    // In a 500 px viewport, a number column of 20 px is raised to 28; with a duration column of 60
    // px the title gets 500 - 28 - 60 = 412.
    resizeColumnToContents(MiniViewModel::NumberColumn);
    setColumnWidth(MiniViewModel::NumberColumn, qMax(columnWidth(MiniViewModel::NumberColumn), kMinNumberWidth));
    resizeColumnToContents(MiniViewModel::DurationColumn);
    // The title takes what the frame and a shown scroll bar leave.
    setColumnWidth(MiniViewModel::TitleColumn, viewport()->width() - columnWidth(MiniViewModel::NumberColumn) -
                                                   columnWidth(MiniViewModel::DurationColumn));
}
