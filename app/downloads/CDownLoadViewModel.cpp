/*
 * Keeps one SongRecord per download and serves it to views as a table. Tasks become records
 * through recordOf, and records enter by addNewData or setModelList. Later changes arrive through
 * the single-field setters, each of which checks the row, stores its value and reports the cell by
 * cellChanged; setSongData runs them all for one row. Rows leave through removeRows, which also
 * announces the row by removeMusics. Rows are addressed by position alone, so the caller's order
 * has to match m_records.
 */
#include "app/downloads/CDownLoadViewModel.h"

#include "app/core/TypeConvert.h"

#include <cmath>

namespace {
const int kColumns = 5;

SongRecord recordOf(const DownloadMusicTask &task, const QString &addTime)
{
    SongRecord record;
    record.state = task.state;
    record.name = task.filename;
    record.speed = task.speed;
    // An unknown size must not be divided by. 999 of 1000 bytes give 99, so 100 appears only when
    // everything has arrived.
    record.progress = task.size > 0 ? int(double(task.downloaded) * 100.0 / double(task.size)) : 0;
    record.addTime = addTime;
    record.size = task.size;
    return record;
}
} // namespace

SongRecord SongRecord::fromTask(const DownloadMusicTask &task)
{
    return recordOf(task, TypeConvert::ConvertLocalTimeToStr(task.addtime));
}

QList<SongRecord> SongRecord::fromTasks(const QList<DownloadMusicTask> &tasks)
{
    TypeConvert::AddTimeTexts times;
    QList<SongRecord> records;
    records.reserve(tasks.size());
    for (const DownloadMusicTask &task : tasks)
        records.append(recordOf(task, times.text(task.addtime)));
    return records;
}

CDownLoadViewModel::CDownLoadViewModel(QObject *parent) : QAbstractTableModel(parent) {}

// A flat table: cells have no children, or views would recurse into them.
int CDownLoadViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_records.size();
}

int CDownLoadViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

int CDownLoadViewModel::dlSpeed() const
{
    // Each row's speed joins the total, which keeps its whole part only.
    double total = 0;
    for (const SongRecord &record : m_records) {
        bool ok = false;
        const double speed = record.speed.toDouble(&ok);
        // The fraction is cut after each row, not once at the end: 120.7 and 30.6 give 120, then
        // 150, while the plain sum is 151.3. Text that is no number adds 0.
        total = std::trunc(total + (ok ? speed : 0.0));
    }
    return int(total);
}

QVariant CDownLoadViewModel::data(const QModelIndex &index, int role) const
{
    if (role == kTotalSpeedRole)
        return dlSpeed();
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !hasRow(index.row()))
        return QVariant();
    const SongRecord &record = m_records.at(index.row());
    switch (index.column()) {
    case 0:
        return record.state;
    case 1:
        return record.name;
    case 2:
        switch (record.state) {
        case DownloadMusicTask::Finished:
        case DownloadMusicTask::Paused:
        case DownloadMusicTask::Error:
            // Whole mebibytes, rounded down: 5767168 bytes show as 5M, less than 1048576 as 0M.
            return QString::number(record.size / 1048576) + QLatin1Char('M');
        case DownloadMusicTask::Waiting:
            return QStringLiteral("等待下载");
        default:
            return record.speed + QStringLiteral("kb/s");
        }
    case 3:
        return record.progress;
    case 4:
        return record.addTime;
    default:
        return QVariant();
    }
}

QVariant CDownLoadViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QStringLiteral("状态");
    case 1: return QStringLiteral("名称");
    case 2: return QStringLiteral("速度\\大小");
    case 3: return QStringLiteral("进度");
    case 4: return QStringLiteral("加入时间");
    default: return QVariant();
    }
}

Qt::ItemFlags CDownLoadViewModel::flags(const QModelIndex &index) const
{
    // The invalid index is the root of the table: drops are accepted there and not on a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
}

bool CDownLoadViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the state column is stored, and under DisplayRole instead of the usual EditRole;
    // setDownLoadState ignores a bad row.
    if (index.column() == 0 && role == Qt::DisplayRole)
        setDownLoadState(index.row(), value.toInt());
    emit dataChanged(index, index);
    return false;
}

bool CDownLoadViewModel::removeRows(int row, int, const QModelIndex &)
{
    const bool removed = hasRow(row);
    if (removed) {
        beginRemoveRows(QModelIndex(), row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }
    // An empty list has no last row, so the range would end in an invalid index.
    if (!m_records.isEmpty())
        emit dataChanged(index(0, 0), index(m_records.size() - 1, kColumns - 1));
    // Sent after the removal: listeners find the shorter table, while row still names the old
    // position.
    emit removeMusics({row});
    return removed;
}

void CDownLoadViewModel::addNewData(const SongRecord &record)
{
    addNewData(QList<SongRecord>{record});
}

void CDownLoadViewModel::addNewData(const QList<SongRecord> &records)
{
    // beginInsertRows needs a last row that is not before the first; an empty list would give
    // first - 1.
    if (records.isEmpty())
        return;
    const int first = m_records.size();
    // With three rows present, two new ones are announced as rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + records.size() - 1);
    // An empty table takes the list over by implicit sharing, without copying its records.
    if (m_records.isEmpty())
        m_records = records;
    else
        m_records.append(records);
    endInsertRows();
}

void CDownLoadViewModel::setModelList(const QList<SongRecord> &records)
{
    // A reset makes views read everything anew and drop their selection, unlike an insertion.
    beginResetModel();
    m_records = records;
    endResetModel();
}

void CDownLoadViewModel::setSongData(int row, const SongRecord &record)
{
    setDownLoadState(row, record.state);
    setSongName(row, record.name);
    setProgress(row, record.progress);
    setSpeed(row, record.speed);
    setAddTime(row, record.addTime);
    // A page's task is added before the server has told its size; the row
    // takes the size the download found, or a finished song would read 0M.
    if (hasRow(row))
        m_records[row].size = record.size;
    // The size has no setter and no signal of its own; this one lets column 2 show it.
    if (!m_records.isEmpty())
        emit dataChanged(index(0, 0), index(m_records.size() - 1, kColumns - 1));
}

void CDownLoadViewModel::cellChanged(int row, int column)
{
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void CDownLoadViewModel::setDownLoadState(int row, int state)
{
    if (!hasRow(row))
        return;
    m_records[row].state = state;
    cellChanged(row, 0);
}

void CDownLoadViewModel::setSongName(int row, const QString &name)
{
    if (!hasRow(row))
        return;
    m_records[row].name = name;
    cellChanged(row, 1);
}

void CDownLoadViewModel::setSpeed(int row, const QString &speed)
{
    if (!hasRow(row))
        return;
    m_records[row].speed = speed;
    cellChanged(row, 2);
}

void CDownLoadViewModel::setAddTime(int row, const QString &text)
{
    if (!hasRow(row))
        return;
    m_records[row].addTime = text;
    cellChanged(row, 4);
}

void CDownLoadViewModel::setProgress(int row, int percent)
{
    // hasRow comes first because at() needs a valid row. Values over 100 are dropped, and an
    // unchanged one sends no signal, so repeated reports cause no repaint.
    if (!hasRow(row) || percent > 100 || m_records.at(row).progress == percent)
        return;
    m_records[row].progress = percent;
    cellChanged(row, 3);
}
