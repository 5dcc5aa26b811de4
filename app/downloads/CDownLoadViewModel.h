#pragma once

// The download panel's table: row r is task r of the download controller.
// Five columns (state, name, speed or size, progress, add time); the role
// kTotalSpeedRole gives the total speed of all rows for any index.

#include "app/downloads/DownloadMusicTask.h"
#include "interfaces/DownLoadBaseClass.h"

#include <QAbstractTableModel>
#include <QList>

struct SongRecord
{
    int state = 0;
    QString name;
    QString speed;    // whole kilobytes per second
    int progress = 0; // per cent
    QString addTime;  // display text
    qint64 size = 0;

    // The row of a task: progress truncated, 0 while the size is unknown.
    static SongRecord fromTask(const DownloadMusicTask &task);
    // The rows of many tasks, their add times read through one converter.
    static QList<SongRecord> fromTasks(const QList<DownloadMusicTask> &tasks);
};

class CDownLoadViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kTotalSpeedRole = DLTotalSpeedRole;

    explicit CDownLoadViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // Removes the one row `row`; count is not used.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Append at the end as one insertion: views keep their selection and
    // the rows already there are not copied.
    void addNewData(const SongRecord &record);
    void addNewData(const QList<SongRecord> &records);
    void setSongData(int row, const SongRecord &record);
    void setModelList(const QList<SongRecord> &records);
    void setDownLoadState(int row, int state);
    void setSongName(int row, const QString &name);
    void setSpeed(int row, const QString &speed);
    void setAddTime(int row, const QString &text);
    void setProgress(int row, int percent);
    int dlSpeed() const;

    const QList<SongRecord> &records() const { return m_records; }

signals:
    void removeMusics(QList<int> rows);

private:
    bool hasRow(int row) const { return row >= 0 && row < m_records.size(); }
    void cellChanged(int row, int column);

    QList<SongRecord> m_records;
};
