/*
 * Keeps one sort record per table in memory and mirrors the whole set in a text file. The
 * constructor loads the file once; after that SetRcord changes the list and rewrites the file,
 * while GetRecord answers from memory alone. Loading and saving share the two separators and the
 * GB18030 codec, so a change to either must be made on both sides.
 */
#include "app/playlists/SortRecorder.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"

#include <QFile>
#include <QTextCodec>

QString glableSortRecorderPath;

namespace {

const QString kRecordEnd = QStringLiteral("|||");
const QString kFieldSeparator = QStringLiteral("||");

// A text that ends with its separator leaves one empty part behind, which is dropped here; an
// empty text yields an empty list. Other empty parts stay, so the field count remains meaningful.
QStringList splitDroppingEmptyLast(const QString &text, const QString &separator)
{
    QStringList parts = text.split(separator);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QTextCodec *gb18030()
{
    return QTextCodec::codecForName("GB18030");
}

} // namespace

SortRecorder::SortRecorder()
{
    LoadRecorder();
}

QString SortRecorder::filePath()
{
    return glableSortRecorderPath.isEmpty() ? AppPaths::dataDir() + QStringLiteral("tableSortRecorder.txt")
                                            : glableSortRecorderPath;
}

void SortRecorder::LoadRecorder()
{
    m_records.clear();
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = gb18030()->toUnicode(file.readAll());
    // Records are cut before fields because "|||" contains "||": in "a||50||55|||" a field split
    // first would break the record end apart.
    for (const QString &part : splitDroppingEmptyLast(text, kRecordEnd)) {
        const QStringList pieces = splitDroppingEmptyLast(part, kFieldSeparator);
        if (pieces.size() != 3)
            continue;
        TableSortNode node;
        node.tableName = pieces.at(0);
        node.sortColumn = pieces.at(1).toInt();
        node.sortOrder = pieces.at(2).toInt();
        node.fromFile = true;
        m_records.append(node);
    }
}

bool SortRecorder::SaveRecorder()
{
    QString text;
    for (const TableSortNode &node : qAsConst(m_records)) {
        // A name such as "a|" would be written as "a|||50", which reads back as a record end.
        if (node.tableName.contains(QLatin1Char('|')))
            continue;
        text += node.tableName + kFieldSeparator + QString::number(node.sortColumn) + kFieldSeparator
            + QString::number(node.sortOrder) + kRecordEnd;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = gb18030()->fromUnicode(text);
    // A short write must not replace the old file, so the byte count is checked as well.
    return commitChecked(file, file.write(bytes) == bytes.size());
}

void SortRecorder::SetRcord(const QString &table, int column, int)
{
    for (TableSortNode &node : m_records) {
        if (node.tableName != table)
            continue;
        if (node.sortColumn == column) {
            // A direction loaded from the file belongs to an earlier run, while SortList's flags
            // start ascending. With 50 and 56 loaded, the first request for column 50 therefore
            // gives 55 and the second 56.
            if (node.fromFile) {
                node.sortOrder = TableSortNode::Ascending;
                node.fromFile = false;
            } else {
                node.sortOrder = node.sortOrder == TableSortNode::Ascending ? TableSortNode::Descending
                                                                            : TableSortNode::Ascending;
            }
        } else {
            node.sortColumn = column;
            node.sortOrder = TableSortNode::Ascending;
        }
        SaveRecorder();
        return;
    }
    TableSortNode node;
    node.tableName = table;
    node.sortColumn = column;
    node.sortOrder = TableSortNode::Ascending;
    m_records.append(node);
    SaveRecorder();
}

TableSortNode SortRecorder::GetRecord(const QString &table) const
{
    for (const TableSortNode &node : m_records) {
        if (node.tableName == table)
            return node;
    }
    TableSortNode none;
    if (!m_records.isEmpty())
        none = m_records.last();
    none.sortOrder = TableSortNode::NoOrder;
    return none;
}

void SortRecorder::DelRecord(const QString &table)
{
    // Backwards, so that a removal does not shift rows still to be visited.
    for (int i = m_records.size() - 1; i >= 0; --i) {
        if (m_records.at(i).tableName == table)
            m_records.removeAt(i);
    }
}
