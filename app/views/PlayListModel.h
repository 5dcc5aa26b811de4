#pragma once

// The rows of one song table as ready-made display strings: a row number
// and the texts of one MainLabelNode per row. Unplayable rows are painted
// red; row numbers can be blanked while a row widget covers them.

#include "app/core/MusicRecords.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

class PlayListModel : public QAbstractTableModel
{
public:
    // type 2 (favourite lists) gives 3 columns, the title and artist joined
    // in column 1; every other type 4.
    PlayListModel(QList<MainLabelNode> rows, int type, QObject *parent);

    void setListModel(QList<MainLabelNode> rows, int type);
    void addSongs(QList<MainLabelNode> rows);
    // The same songs in a new order: row i shows what row order[i] showed
    // (the numbers stay), reported as a change of layout with the
    // persistent indexes moved along. False when order is not one of rows.
    bool moveRows(const QVector<int> &order);
    void delAll();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QVariant getItemData(int row, int column) const;
    void resetRowNum();
    void showOneRowNum(int row);
    void hideOneRowNum(int row);
    void modifySongTime(QString text, int row);
    void setErrorSongs(QList<int> rows);
    void restoreSingleErrorSong(int row);
    void changePicPath(QString folder);
    // What refilling forgets, for rows kept as they are: the unplayable
    // marks (every model's) and the blanked numbers.
    void forgetMarks();

    // The unplayable rows shared by every song-table model, and the skin
    // folder last given to any of them.
    static const QVector<int> &errorSongs();
    static void clearErrorSongsForTesting();
    static QString picturePath();

private:
    void appendRows(const QList<MainLabelNode> &rows, int firstNumber);

    int m_columnCount;
    QList<QString> m_cells;
    QSet<int> m_blankedRows;
};
