#pragma once

// The rows of the compact-mode list: number text, title, duration text and
// play state per row ("0" nothing, "1" playing, "2" paused), the rows of
// failed songs, and the row under the pointer, whose duration gives way to
// the delete button.

#include "app/core/MusicRecords.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>
#include <QString>

class MiniViewModel : public QAbstractTableModel
{
public:
    enum Column { NumberColumn, TitleColumn, DurationColumn };

    MiniViewModel(QObject *parent, const QList<QString> &texts = {});

    // Songs in order; their failed flags become the red marks.
    void setModelList(const QList<MusicInfoNode> &songs);
    // Titles and duration texts, alternately.
    void setModelList(const QList<QString> &texts);

    void setPlayState(int row, int state);
    void removeRow(int row);
    void setEnteredIndex(int row);
    void setErrorSongs(const QList<int> &rows);
    void restoreSingleErrorSong(int row);
    void resetRowNum();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // What a row shows, for tests and tools.
    QString playState(int row) const;
    bool isFailed(int row) const { return m_errorRows.contains(row); }
    int playingRow() const { return m_playingRow; }
    int enteredRow() const { return m_enteredRow; }

private:
    static constexpr int kCellsPerRow = 4;
    enum Cell { NumberCell, TitleCell, DurationCell, StateCell };

    QString cell(int row, Cell which) const { return m_cells.at(row * kCellsPerRow + which); }
    void setRows(const QList<QPair<QString, QString>> &rows, const QList<int> &failed);
    void repaintRows(int first, int last);

    QList<QString> m_cells;
    QList<int> m_errorRows;
    QPixmap m_playIcons[2];
    int m_enteredRow = -1;
    int m_playingRow = -1;
};
