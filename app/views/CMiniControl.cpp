/*
 * Puts one table view into a frameless window and passes calls through: songs and play states go
 * down to the view, its two row signals come back out unchanged, and the read-outs ask the view's
 * model, so no row data is kept here.
 */
#include "app/views/CMiniControl.h"

#include "app/views/CMiniTableView.h"
#include "app/views/MiniViewModel.h"

#include <QResizeEvent>

CMiniControl::CMiniControl(QWidget *parent, const QList<QString> &rows)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is still hidden, so Qt holds its resize event back until it is shown; resizeEvent
    // needs m_view, which is created just below.
    resize(500, 500);
    m_view = new CMiniTableView(this, rows);
    m_view->setGeometry(0, 0, width(), height());
    m_view->show();
    connect(m_view, &CMiniTableView::sigPlayRow, this, &CMiniControl::sigPlayRow);
    connect(m_view, &CMiniTableView::sigRemoveRow, this, &CMiniControl::sigRemoveRow);
}

void CMiniControl::setModelList(const QList<MusicInfoNode> &songs)
{
    m_view->setMiniViewModel(songs);
}

void CMiniControl::setPlayPauseState(int row, int state)
{
    m_view->setPlayPauseState(row, state);
}

int CMiniControl::rowCount() const
{
    return m_view->miniModel()->rowCount();
}

QString CMiniControl::cellText(int row, int column) const
{
    const MiniViewModel *model = m_view->miniModel();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

QString CMiniControl::playState(int row) const
{
    return m_view->miniModel()->playState(row);
}

bool CMiniControl::isFailed(int row) const
{
    return m_view->miniModel()->isFailed(row);
}

void CMiniControl::resizeEvent(QResizeEvent *event)
{
    // No layout manages the view, so it has to be resized by hand.
    m_view->resize(event->size());
    QWidget::resizeEvent(event);
}
