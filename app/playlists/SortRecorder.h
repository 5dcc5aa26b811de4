#pragma once

// Remembers, per table (list name), the column and order by which the list
// was last sorted, for the sort marks of the list menus, and keeps them in
// tableSortRecorder.txt in the data folder: GB18030 text of records
// "name||column||order|||" one after another.

#include <QList>
#include <QString>

struct TableSortNode
{
    enum Order { Ascending = 55, Descending = 56, NoOrder = 57 };

    QString tableName;
    int sortColumn = 0;   // 50 title, 51 artist, 52 creation time
    int sortOrder = NoOrder;
    bool fromFile = false; // read from the file, until its column is repeated
};

// The sort-state file; empty means the data folder's tableSortRecorder.txt.
extern QString glableSortRecorderPath;

class SortRecorder
{
public:
    SortRecorder();

    void LoadRecorder();
    // Rewrites the file atomically; false when it could not be written (the
    // old file then stays). Names containing "|" cannot be stored in the
    // format and are kept in memory only.
    bool SaveRecorder();
    // Records a sort request and saves. The third argument is not used.
    void SetRcord(const QString &table, int column, int order = TableSortNode::Ascending);
    // The table's record; without one, the last record with order 57, or an
    // empty record with order 57 when there is none.
    TableSortNode GetRecord(const QString &table) const;
    void DelRecord(const QString &table);

    const QList<TableSortNode> &records() const { return m_records; }
    static QString filePath();

private:
    QList<TableSortNode> m_records;
};
