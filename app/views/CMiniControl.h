#pragma once

// The compact-mode list: the songs queued for playing, shown beside the
// compact skin. Each row holds the song's number (or its play state), title
// and duration and a delete button; failed songs are written in red. The
// list never changes the play queue itself: a double-click asks it to play
// the row, the delete button asks it to drop the row.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;

class CMiniControl : public QWidget
{
    Q_OBJECT

public:
    // Row states the play queue reports.
    enum State { Stopped = 0, Playing = 1, Paused = 2, Failed = 4 };

    // A frameless window that deletes itself when it is closed. rows: titles
    // and duration texts, alternately (the play queue gives none).
    CMiniControl(QWidget *parent, const QList<QString> &rows);

    void setModelList(const QList<MusicInfoNode> &songs);
    // 1 playing and 2 paused move the play mark to the row, 4 marks it
    // failed; any other state, or a row outside the list, changes nothing.
    void setPlayPauseState(int row, int state);

    // What the rows show, for tests: number or state, title, duration.
    int rowCount() const;
    QString cellText(int row, int column) const;
    bool isFailed(int row) const { return m_failedRows.contains(row); }

signals:
    void sigPlayRow(int row);
    void sigRemoveRow(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setRows(const QList<QPair<QString, QString>> &rows);
    void removeRow(int row);
    void refresh();

    QTableWidget *m_view;
    // The row that plays or pauses, and its state; it follows removals.
    int m_markedRow = -1;
    int m_markedState = Stopped;
    QList<int> m_failedRows;
};
