/*
 * Keeps a song table as one flat list of strings, row after row: a cell is found at row *
 * m_columnCount + column, and the row count is the list's size divided by the column count. The
 * constructor fixes the column count, and all filling goes through appendRows, which must write
 * exactly that many cells per song. Filling, adding and reordering are bracketed by Qt's reset,
 * insert or layout signals so that views stay in step. Blanked numbers belong to one model, while
 * the unplayable marks and the picture folder are shared by all of them.
 */
#include "app/views/PlayListModel.h"

#include <QColor>

namespace {

// One list for every model: a row marked unplayable in one table shows red
// in each table that has that row, until any model is refilled.
QVector<int> m_errorSongList;
QString G_PICPATH;

const QString kJoin = QStringLiteral(" ~ ");

} // namespace

PlayListModel::PlayListModel(QList<MainLabelNode> rows, int type, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columnCount(type == 2 ? 3 : 4)
{
    setListModel(rows, type);
}

// Sends no signals itself: the caller opens and closes the reset or insert around it. Numbering
// continues from firstNumber, which counts from 1.
void PlayListModel::appendRows(const QList<MainLabelNode> &rows, int firstNumber)
{
    m_cells.reserve(m_cells.size() + rows.size() * m_columnCount);
    int number = firstNumber;
    for (const MainLabelNode &node : rows) {
        m_cells.append(QString::number(number++));
        if (m_columnCount == 3) {
            const QString title = node.title.trimmed();
            const QString artist = node.artist.trimmed();
            // Title "A" and artist "B" give "A ~ B"; when either is empty the other stands alone,
            // without the separator.
            m_cells.append(title.isEmpty() || artist.isEmpty() ? title + artist : title + kJoin + artist);
        } else {
            m_cells.append(node.title);
            m_cells.append(node.artist);
        }
        m_cells.append(node.duration);
    }
}

// The type is ignored here, because the column count was settled in the constructor and every cell
// position depends on it.
void PlayListModel::setListModel(QList<MainLabelNode> rows, int)
{
    beginResetModel();
    m_cells.clear();
    m_blankedRows.clear();
    m_errorSongList.clear();
    appendRows(rows, 1);
    endResetModel();
}

void PlayListModel::addSongs(QList<MainLabelNode> rows)
{
    if (rows.isEmpty())
        return;
    // Reported as inserted rows, not as a reset: the views keep their row
    // widgets, heights and spans, and a large list is not laid out again
    // for every song added.
    const int first = rowCount();
    // With 10 rows and 3 new songs this announces rows 10 to 12, which appendRows numbers 11 to
    // 13. It has to precede the append, since rowCount() grows as soon as cells are added.
    beginInsertRows(QModelIndex(), first, first + rows.size() - 1);
    appendRows(rows, first + 1);
    resetRowNum();
    endInsertRows();
}

bool PlayListModel::moveRows(const QVector<int> &order)
{
    const int rows = rowCount();
    if (order.size() != rows)
        return false;
    // The inverse of order, telling where each old row goes: order {2, 0, 1} gives {1, 2, 0}, so
    // old row 2 moves to row 0.
    QVector<int> newRowOf(rows, -1);
    for (int row = 0; row < rows; ++row) {
        const int from = order.at(row);
        // With the sizes equal, refusing out-of-range and repeated rows proves that order is a
        // full permutation. This runs before the first signal, so a refused order leaves the model
        // untouched.
        if (from < 0 || from >= rows || newRowOf.at(from) >= 0)
            return false;
        newRowOf[from] = row;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<QString> cells;
    cells.reserve(m_cells.size());
    for (int row = 0; row < rows; ++row) {
        // Column 0 stays in place, so a blanked number remains at its own row and m_blankedRows
        // stays right.
        cells.append(m_cells.at(row * m_columnCount));
        for (int column = 1; column < m_columnCount; ++column)
            cells.append(m_cells.at(order.at(row) * m_columnCount + column));
    }
    m_cells.swap(cells);
    // Read only after layoutAboutToBeChanged, because views and proxies may create persistent
    // indexes while handling that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf.at(old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

void PlayListModel::delAll()
{
    beginResetModel();
    m_cells.clear();
    m_blankedRows.clear();
    m_errorSongList.clear();
    endResetModel();
}

int PlayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cells.size() / m_columnCount;
}

int PlayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant PlayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0)
        return QVariant();
    const int cell = index.row() * m_columnCount + index.column();
    if (cell >= m_cells.size())
        return QVariant();
    switch (role) {
    case Qt::BackgroundRole:
        return index.row() % 2 == 0 ? QColor(149, 207, 255, 40) : QColor(41, 164, 228, 40);
    case Qt::ForegroundRole:
        // Marks are matched by row number alone, not by song.
        return m_errorSongList.contains(index.row()) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::DisplayRole:
        return m_cells.at(cell);
    default:
        return QVariant();
    }
}

Qt::ItemFlags PlayListModel::flags(const QModelIndex &index) const
{
    // An invalid index stands for the area outside the rows; this lets songs be dropped there too.
    if (index.row() < 0)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
                          Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
    // Qt's edit triggers open a delegate's editor only on an editable cell, and the row widgets
    // live in column 0.
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// A blanked number comes back as an empty text, a position outside the table as an invalid
// QVariant.
QVariant PlayListModel::getItemData(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columnCount || row >= rowCount())
        return QVariant();
    return m_cells.at(row * m_columnCount + column);
}

void PlayListModel::resetRowNum()
{
    // Every number is its row's but the blanked ones: writing those back
    // renumbers the rows without touching a large list whole.
    for (int row : qAsConst(m_blankedRows))
        if (row < rowCount())
            m_cells[row * m_columnCount] = QString::number(row + 1);
    m_blankedRows.clear();
}

void PlayListModel::showOneRowNum(int row)
{
    if (row >= 0 && row < rowCount()) {
        m_cells[row * m_columnCount] = QString::number(row + 1);
        m_blankedRows.remove(row);
    }
}

// The row is remembered so that resetRowNum can restore its number later; blanking it twice does
// no harm.
void PlayListModel::hideOneRowNum(int row)
{
    if (row >= 0 && row < rowCount()) {
        m_cells[row * m_columnCount] = QString();
        m_blankedRows.insert(row);
    }
}

void PlayListModel::modifySongTime(QString text, int row)
{
    if (text.trimmed().isEmpty() || row < 0 || row >= rowCount())
        return;
    // The time is the last column in both layouts: for row 2 that is cell 11 with four columns and
    // cell 8 with three.
    m_cells[row * m_columnCount + m_columnCount - 1] = text;
    emit dataChanged(index(row, 0), index(row, m_columnCount - 1));
}

void PlayListModel::setErrorSongs(QList<int> rows)
{
    if (rows.isEmpty())
        return;
    for (int row : rows)
        if (!m_errorSongList.contains(row))
            m_errorSongList.append(row);
    // An empty table has no valid first or last index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void PlayListModel::restoreSingleErrorSong(int row)
{
    if (row < 0 || !m_errorSongList.contains(row))
        return;
    m_errorSongList.removeAll(row);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1));
}

void PlayListModel::changePicPath(QString folder)
{
    G_PICPATH = folder;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1));
}

// The closing signal covers both the red text and the numbers, as resetRowNum sends none of its
// own.
void PlayListModel::forgetMarks()
{
    m_errorSongList.clear();
    resetRowNum();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columnCount - 1));
}

// Returns the live shared list, not a copy, so its content changes with the next mark or refill.
const QVector<int> &PlayListModel::errorSongs()
{
    return m_errorSongList;
}

void PlayListModel::clearErrorSongsForTesting()
{
    m_errorSongList.clear();
}

QString PlayListModel::picturePath()
{
    return G_PICPATH;
}
