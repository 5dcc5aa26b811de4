#pragma once

// The usage-log store: every usage event until the log server has accepted
// it, kept as a row of "LogTable" in db/log.db (so it survives restarts) and
// in a queue in recording order, from which the uploader takes its batches.
// The queue is shared with the uploader's worker, which copies it while the
// GUI thread appends: one mutex guards it.

#include "app/housekeeping/LogData.h"

#include <mutex>
#include <QObject>
#include <QQueue>
#include <QSqlDatabase>
#include <QThread>

class LogDataBase : public QObject
{
    Q_OBJECT
public:
    // More queued records than this ask for an upload at once.
    static constexpr int kUploadThreshold = 50;
    static constexpr int kDefaultUploadIntervalMs = 300000;
    // The repeating upload tick while records are queued; tests shorten it
    // before the store is made.
    static void setUploadIntervalMs(int ms);

    static LogDataBase *getInstance();
    ~LogDataBase() override;

    // Append to the queue and store the row(s). False when the row could
    // not be stored; the record stays queued all the same, for this run.
    bool addRecord(const LogData &record);
    bool addRecord(const QList<LogData> &records);
    // A copy of the whole queue, oldest first.
    bool readRecord(QQueue<LogData> &copy) const;
    // Removes the count oldest records from queue and table; false, with
    // nothing changed, when the count does not fit the queue.
    bool delSendData(const int &count);

    QString databasePath() const { return m_path; }

signals:
    // A batch should be sent.
    void upload();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    LogDataBase();
    void createDataBase();
    // A file that cannot be opened or fails SQLite's integrity check is
    // moved aside (log.db.broken) with its journal; the rows SQLite can
    // still read from it come back.
    QList<LogData> setAsideIfBroken();
    void carryOver(const QList<LogData> &records);
    void createTable();
    bool addDataToDB(const LogData &record);
    bool delItem(QString &logID);
    bool delAllItem();
    bool insertAll(const QList<LogData> &records);
    int queueLength() const;

    QSqlDatabase m_db;
    QString m_path;
    QQueue<LogData> m_queue;
    mutable std::mutex m_mutex;
    int m_timerId = 0;

    static LogDataBase *instance;
    static int s_intervalMs;
};

// Marks the lifetime of the usage-event recorder and hands its records to
// the store, in the calling thread. It owns the store.
class LogThread : public QThread
{
    Q_OBJECT
public:
    LogThread();
    ~LogThread() override;

    bool addRecord(const LogData &record);
    bool addRecord(const QList<LogData> &records);

protected:
    void run() override;

private:
    LogDataBase *m_pDataBase;
};
