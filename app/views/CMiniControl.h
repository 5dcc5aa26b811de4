#pragma once

// The compact-mode list: the songs queued for playing, shown beside the
// compact skin. Each row holds the song's number (or its play picture),
// title and duration; failed songs are written in red and the row under
// the pointer shows a delete button. The list never changes the play queue
// itself: a double-click asks it to play the row, the delete button asks it
// to drop the row.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

class CMiniTableView;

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
    // 1 playing and 2 paused move the play picture to the row, 4 marks it
    // failed; any other state, or a row outside the list, changes nothing.
    void setPlayPauseState(int row, int state);

    CMiniTableView *view() const { return m_view; }

    // What the rows show, for tests: the display texts, the play state
    // ("0", "1" playing, "2" paused) and the red mark.
    int rowCount() const;
    QString cellText(int row, int column) const;
    QString playState(int row) const;
    bool isFailed(int row) const;

signals:
    void sigPlayRow(int row);
    void sigRemoveRow(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CMiniTableView *m_view;
};
