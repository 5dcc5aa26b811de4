#pragma once

// What the usage-log tests share: records to add, and a second connection
// to db/log.db that counts and writes rows behind the store's back.

#include "app/core/AppPaths.h"
#include "app/housekeeping/LogDataBase.h"
#include "tests/common/UsageLogQueue.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace UsageLogTest {

inline LogData record(int n, const QString &option = QStringLiteral("Start"))
{
    LogData r;
    r.logID = QStringLiteral("id%1").arg(n, 6, 10, QLatin1Char('0'));
    r.logTime = QStringLiteral("20260101120000");
    r.option = option;
    r.userName = QStringLiteral("tovel");
    r.dsec0 = QString::number(n);
    return r;
}

inline QList<LogData> records(int from, int count)
{
    QList<LogData> list;
    for (int i = 0; i < count; ++i)
        list << record(from + i);
    return list;
}

// The table as the store makes it, for tables made behind its back.
inline QString createTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS LogTable (logID VARCHAR PRIMARY KEY, logTime varchar, "
                          "option varchar, userName varchar, dsec0 varchar, dsec1 varchar, dsec2 varchar, "
                          "dsec3 varchar, dsec4 varchar, dsec5 varchar, dsec6 varchar, dsec7 varchar, "
                          "dsec8 varchar, dsec9 varchar)");
}

inline QString databasePath()
{
    return AppPaths::databaseDir() + QStringLiteral("log.db");
}

// A connection of its own to the store's file.
class Probe
{
public:
    Probe()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(databasePath());
            db.open();
        }
    }
    ~Probe()
    {
        QSqlDatabase::database(QStringLiteral("probe")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    }
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("probe")); }

    int rows() const
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM LogTable")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // The ids in the table's order.
    QStringList ids() const
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT logID FROM LogTable ORDER BY rowid"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Fills the table as an earlier run would have left it.
    void seed(const QList<LogData> &list)
    {
        QSqlQuery q(db());
        q.exec(createTableStatement());
        db().transaction();
        for (const LogData &r : list) {
            q.prepare(QStringLiteral("INSERT INTO LogTable VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            for (int i = 0; i < LogData::kFieldCount; ++i)
                q.addBindValue(r.field(i));
            q.exec();
        }
        db().commit();
    }
};

// Drops the store and its file: the next getInstance() starts afresh.
inline void freshStore()
{
    delete LogDataBase::getInstance();
    QFile::remove(databasePath());
}

inline QList<LogData> queued()
{
    return HarmovoTest::recordedEvents();
}

inline QStringList idsOf(const QList<LogData> &list)
{
    QStringList out;
    for (const LogData &r : list)
        out << r.logID;
    return out;
}

} // namespace UsageLogTest
