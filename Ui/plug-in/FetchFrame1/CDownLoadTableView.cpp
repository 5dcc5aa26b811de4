/*
 * Shows the download tasks in five fixed columns and turns clicks into signals for the panel. The
 * display value of column 0 is taken as the task's state number, both to count running tasks and
 * to choose the double-click action.
 */
#include "Ui/plug-in/FetchFrame1/CDownLoadTableView.h"

#include "Ui/plug-in/FetchFrame1/DownLoadStaeDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

const int CDownLoadTableView::kColumnWidths[5] = {35, 112, 80, 107, 63};

CDownLoadTableView::CDownLoadTableView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(false);
    setAcceptDrops(false);
    setShowGrid(false);
    verticalHeader()->hide();
    // The narrowest column is 35 pixels, below the header's font-based minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    setItemDelegate(new DownLoadStaeDelegate(this));
    connect(this, &QAbstractItemView::doubleClicked, this, &CDownLoadTableView::slotDoubleCliced);
}

QList<int> CDownLoadTableView::getSelectRows() const
{
    QList<int> rows;
    // A view without a model has no selection model yet; the answer is then an empty list.
    if (!selectionModel())
        return rows;
    // The selection lists cells, so a fully selected row comes up once per column.
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    return rows;
}

void CDownLoadTableView::delMusics(QList<int> rows)
{
    if (!model())
        return;
    // Removing row 2 before row 5 would shift 5 to 4 and take the wrong task. The rows must
    // differ, as those from getSelectRows do: a repeated one would remove its successor too.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        model()->removeRows(row, 1);
}

int CDownLoadTableView::getDownLoadSpeet() const
{
    // The invalid index asks for a value of the whole table rather than of one row.
    return model() ? model()->data(QModelIndex(), DLTotalSpeedRole).toInt() : 0;
}

int CDownLoadTableView::downloadNum() const
{
    int running = 0;
    for (int row = 0; model() && row < model()->rowCount(); ++row)
        running += model()->index(row, 0).data(Qt::DisplayRole).toInt() == 1;
    return running;
}

void CDownLoadTableView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    QTableView::mousePressEvent(event);
    // Sent after the base class has handled the press, so receivers see the selection it made.
    if (event->button() == Qt::RightButton)
        emit showMenu();
}

void CDownLoadTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    m_pressed = false;
}

void CDownLoadTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    QHeaderView *header = horizontalHeader();
    // Done here because the header has no columns until a model is set; the count check covers a
    // model with fewer than five.
    for (int column = 0; column < 5 && column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        setColumnWidth(column, kColumnWidths[column]);
    }
}

void CDownLoadTableView::slotDoubleCliced(const QModelIndex &index)
{
    // Column 0 is read whichever cell was hit. State 4 plays, 1 pauses, and the rest continue.
    const int state = model()->index(index.row(), 0).data(Qt::DisplayRole).toInt();
    const DLACTION action = state == 4 ? DLPlay : state == 1 ? DLPause : DLContinue;
    emit downLoadAction(index.row(), action);
}
