#pragma once

// The table of the compact-mode list: numbers or play pictures, titles,
// durations, red rows for failed songs, and a delete button on the row
// under the pointer. It answers the play queue with row numbers only.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>
#include <QTableView>

class MiniDelegate;
class MiniViewModel;

class CMiniTableView : public QTableView
{
    Q_OBJECT

public:
    CMiniTableView(QWidget *parent, const QList<QString> &rows);

    void setMiniViewModel(const QList<MusicInfoNode> &songs);
    void setMiniViewModel(const QList<QString> &texts);
    void setPlayPauseState(int row, int state);
    void setErrorSongs(const QList<int> &rows);

    MiniViewModel *miniModel() const { return m_model; }

public slots:
    void slotDel(int row);

signals:
    void sigPlayRow(int row);
    void sigRemoveRow(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotEntered(QModelIndex index);

private:
    void installDelegate();
    void rowsReplaced();
    void closeRowWidget(int row);
    void fitColumns();

    MiniViewModel *m_model;
    MiniDelegate *m_delegate = nullptr;
    int m_hoverRow = -1;
};
