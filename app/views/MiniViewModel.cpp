/*
 * Feeds a three-column table from one flat list of strings, four per row, and keeps the playing
 * row, the row under the pointer and the failed rows beside it as row numbers. Both setModelList
 * forms end in setRows, which replaces all of this at once. Later changes alter a cell or a row
 * number and announce the rows concerned through repaintRows, after which the views ask data
 * again. Since the marks are row numbers, removeRow has to shift them with the songs.
 */
#include "app/views/MiniViewModel.h"

#include "app/core/TypeConvert.h"

#include <QColor>

namespace {

const QString kNothing = QStringLiteral("0");
const QString kPlaying = QStringLiteral("1");

} // namespace

MiniViewModel::MiniViewModel(QObject *parent, const QList<QString> &texts)
    : QAbstractTableModel(parent)
{
    m_playIcons[0] = QPixmap(QStringLiteral(":/miniListResource/Resource/play_over.png"));
    m_playIcons[1] = QPixmap(QStringLiteral(":/miniListResource/Resource/pause_over.png"));
    setModelList(texts);
}

void MiniViewModel::setModelList(const QList<MusicInfoNode> &songs)
{
    QList<QPair<QString, QString>> rows;
    QList<int> failed;
    rows.reserve(songs.size());
    for (int i = 0; i < songs.size(); ++i) {
        rows.append({songs.at(i).Title, TypeConvert::ConvertMsecsIntToStr(songs.at(i).duration)});
        if (songs.at(i).error)
            failed.append(i);
    }
    setRows(rows, failed);
}

void MiniViewModel::setModelList(const QList<QString> &texts)
{
    QList<QPair<QString, QString>> rows;
    // A title without a duration text after it is dropped: five texts give two rows.
    for (int i = 0; i + 1 < texts.size(); i += 2)
        rows.append({texts.at(i), texts.at(i + 1)});
    setRows(rows, {});
}

void MiniViewModel::setRows(const QList<QPair<QString, QString>> &rows, const QList<int> &failed)
{
    beginResetModel();
    // The marks are row numbers of the old list, so they are cleared inside the same reset.
    m_playingRow = -1;
    m_enteredRow = -1;
    m_cells.clear();
    m_cells.reserve(rows.size() * kCellsPerRow);
    for (int i = 0; i < rows.size(); ++i)
        m_cells << QString::number(i + 1) << rows.at(i).first << rows.at(i).second << kNothing;
    m_errorRows = failed;
    endResetModel();
}

void MiniViewModel::resetRowNum()
{
    // An empty list has no range for dataChanged. The column count also falls from 3 to 0 with the
    // last row, which a row removal does not announce, so views are told through a reset.
    if (rowCount() == 0) {
        beginResetModel();
        endResetModel();
        return;
    }
    for (int row = 0; row < rowCount(); ++row)
        m_cells[row * kCellsPerRow + NumberCell] = QString::number(row + 1);
    repaintRows(0, rowCount() - 1);
}

void MiniViewModel::repaintRows(int first, int last)
{
    if (first <= last && last < rowCount())
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void MiniViewModel::setPlayState(int row, int state)
{
    if (row < 0 || row >= rowCount() || state < 0 || state > 2)
        return;
    // Setting a state, even 0, takes the row's red mark off.
    restoreSingleErrorSong(row);
    const int previous = m_playingRow;
    // The old row is cleared before the new state is written. When both are the same row, as on a
    // change from playing to paused, the new state therefore survives.
    if (previous >= 0 && previous < rowCount())
        m_cells[previous * kCellsPerRow + StateCell] = kNothing;
    m_playingRow = row;
    m_cells[row * kCellsPerRow + StateCell] = QString::number(state);
    if (previous >= 0 && previous < rowCount())
        repaintRows(previous, previous);
    repaintRows(row, row);
}

void MiniViewModel::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The play mark and the red marks stay with their songs.
    if (row == m_playingRow)
        m_playingRow = -1;
    else if (row < m_playingRow)
        --m_playingRow;
    m_errorRows.removeAll(row);
    // With failed rows 2 and 5, removing row 3 leaves 2 and 4.
    for (int &failed : m_errorRows)
        if (failed > row)
            --failed;
    if (m_enteredRow == row)
        m_enteredRow = -1;
    else if (m_enteredRow > row)
        --m_enteredRow;

    beginRemoveRows(QModelIndex(), row, row);
    // Each removal moves the row's next cell to the same index. Row 2 holds cells 8 to 11 and goes
    // by removing index 8 four times.
    for (int i = 0; i < kCellsPerRow; ++i)
        m_cells.removeAt(row * kCellsPerRow);
    endRemoveRows();
    // The rows below still carry their old number texts. Announcing all rows also makes open
    // editors fetch their row again.
    resetRowNum();
}

void MiniViewModel::setEnteredIndex(int row)
{
    // -1 is allowed and means that the pointer is over no row.
    if (row < -1 || row >= rowCount())
        return;
    const int previous = m_enteredRow;
    m_enteredRow = row;
    if (previous >= 0)
        repaintRows(previous, previous);
    if (row >= 0)
        repaintRows(row, row);
}

void MiniViewModel::setErrorSongs(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    for (int row : rows) {
        if (row < 0 || row >= rowCount() || m_errorRows.contains(row))
            continue;
        m_errorRows.append(row);
        repaintRows(row, row);
    }
}

void MiniViewModel::restoreSingleErrorSong(int row)
{
    if (row < 0 || row >= rowCount() || !m_errorRows.contains(row))
        return;
    m_errorRows.removeAll(row);
    repaintRows(row, row);
}

int MiniViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cells.size() / kCellsPerRow;
}

int MiniViewModel::columnCount(const QModelIndex &parent) const
{
    // The fourth cell of a row, the play state, has no column; it shows as the icon in the number
    // column.
    return parent.isValid() || m_cells.isEmpty() ? 0 : 3;
}

QString MiniViewModel::playState(int row) const
{
    return row >= 0 && row < rowCount() ? cell(row, StateCell) : QString();
}

QVariant MiniViewModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const QString state = cell(row, StateCell);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn:
            // The number gives way to the icon that DecorationRole returns for a playing or paused
            // row.
            return state == kNothing ? QVariant(cell(row, NumberCell)) : QVariant();
        case TitleColumn:
            return cell(row, TitleCell);
        default:
            // The duration is left empty under the pointer, where the delete button takes its
            // place.
            return row == m_enteredRow ? QVariant() : QVariant(cell(row, DurationCell));
        }
    case Qt::DecorationRole:
        if (index.column() == NumberColumn && state != kNothing)
            return m_playIcons[state == kPlaying ? 0 : 1];
        return QVariant();
    case Qt::ForegroundRole:
        return m_errorRows.contains(row) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::BackgroundRole:
        // The tints are nearly transparent, alpha 20 of 255 on even rows and 10 on odd ones, so
        // the background stays visible through them.
        return row % 2 == 0 ? QColor(149, 207, 255, 20) : QColor(18, 96, 248, 10);
    default:
        return QVariant();
    }
}

Qt::ItemFlags MiniViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions MiniViewModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool MiniViewModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    // The play queue knows its songs by their row numbers: the list never
    // reorders them.
    return false;
}
