#include "app/views/CMiniControl.h"

#include "app/core/TypeConvert.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace {

enum Column { NumberColumn, TitleColumn, DurationColumn, DeleteColumn, ColumnCount };

const int kSide = 500;
const int kRowHeight = 26;
const int kNumberWidth = 28;
const int kDeleteWidth = 30;

} // namespace

CMiniControl::CMiniControl(QWidget *parent, const QList<QString> &rows)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_view(new QTableWidget(0, ColumnCount, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kSide, kSide);
    m_view->setGeometry(0, 0, kSide, kSide);
    m_view->setShowGrid(false);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    QHeaderView *columns = m_view->horizontalHeader();
    columns->setMinimumSectionSize(kNumberWidth);
    columns->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(DurationColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(DeleteColumn, QHeaderView::Fixed);
    m_view->setColumnWidth(DeleteColumn, kDeleteWidth);
    connect(m_view, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The row loses its failed mark; the queue's report of state 1 then
        // brings the play mark.
        m_failedRows.removeAll(row);
        refresh();
        emit sigPlayRow(row);
    });

    QList<QPair<QString, QString>> texts;
    for (int i = 0; i + 1 < rows.size(); i += 2)
        texts.append({rows.at(i), rows.at(i + 1)});
    setRows(texts);
}

void CMiniControl::setModelList(const QList<MusicInfoNode> &songs)
{
    QList<QPair<QString, QString>> rows;
    for (const MusicInfoNode &song : songs)
        rows.append({song.Title, TypeConvert::ConvertMsecsIntToStr(song.duration)});
    setRows(rows);
}

void CMiniControl::setRows(const QList<QPair<QString, QString>> &rows)
{
    m_markedRow = -1;
    m_view->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        m_view->setItem(row, NumberColumn, new QTableWidgetItem);
        m_view->setItem(row, TitleColumn, new QTableWidgetItem(rows.at(row).first));
        auto *duration = new QTableWidgetItem(rows.at(row).second);
        duration->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_view->setItem(row, DurationColumn, duration);
        auto *button = new QPushButton(QStringLiteral("×"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QStringLiteral("删除"));
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The button's row is wherever its cell is now.
            for (int r = 0; r < m_view->rowCount(); ++r) {
                if (m_view->cellWidget(r, DeleteColumn) == button) {
                    removeRow(r);
                    return;
                }
            }
        });
        m_view->setCellWidget(row, DeleteColumn, button);
    }
    refresh();
}

void CMiniControl::setPlayPauseState(int row, int state)
{
    if (row < 0 || row >= rowCount())
        return;
    if (state == Playing || state == Paused) {
        m_failedRows.removeAll(row);
        m_markedRow = row;
        m_markedState = state;
    } else if (state == Failed) {
        if (!m_failedRows.contains(row))
            m_failedRows.append(row);
    }
    refresh();
}

void CMiniControl::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The play mark stays with its song.
    if (row == m_markedRow)
        m_markedRow = -1;
    else if (row < m_markedRow)
        --m_markedRow;
    m_view->removeRow(row);
    refresh();
    emit sigRemoveRow(row);
}

void CMiniControl::refresh()
{
    for (int row = 0; row < rowCount(); ++row) {
        QString number = QString::number(row + 1);
        if (row == m_markedRow)
            number = m_markedState == Playing ? QStringLiteral("▶") : QStringLiteral("❚❚");
        m_view->item(row, NumberColumn)->setText(number);
        const QBrush colour = m_failedRows.contains(row) ? QBrush(Qt::red) : QBrush();
        for (int column = NumberColumn; column <= DurationColumn; ++column)
            m_view->item(row, column)->setForeground(colour);
    }
}

int CMiniControl::rowCount() const
{
    return m_view->rowCount();
}

QString CMiniControl::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_view->item(row, column);
    return item ? item->text() : QString();
}

void CMiniControl::resizeEvent(QResizeEvent *event)
{
    m_view->resize(event->size());
    QWidget::resizeEvent(event);
}
