/*
 * Keeps each usage record twice, as a row of an SQLite table and as an entry of a queue in memory.
 * The constructor checks the file, fills the queue from the table, trims a long backlog and starts
 * the timer, in that order. A new record enters the queue first and the table second; a long queue
 * or a timer tick then emits upload(). Sent records leave through delSendData(), oldest first. The
 * mutex guards the queue, while the connection must stay in the thread that created it, as Qt SQL
 * demands.
 */
#include "app/housekeeping/LogDataBase.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTimerEvent>
#include <QVariant>

LogDataBase *LogDataBase::instance = nullptr;
int LogDataBase::s_intervalMs = LogDataBase::kDefaultUploadIntervalMs;

namespace {

// Same order as LogData::field(): column i and field(i) are paired by index when rows are read and
// bound, so changing one order alone would mix up the values.
const char *const kColumns[LogData::kFieldCount] = {"logID", "logTime", "option", "userName",
                                                   "dsec0", "dsec1", "dsec2", "dsec3", "dsec4",
                                                   "dsec5", "dsec6", "dsec7", "dsec8", "dsec9"};

QString columnList()
{
    QStringList names;
    for (const char *name : kColumns)
        names << QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
    return names.join(QLatin1Char(','));
}

// A usage log may lose its last events to a power cut, not to a crash of
// the program: in write-ahead mode a commit then needs no flush to disk.
bool openDatabase(QSqlDatabase &db)
{
    if (!db.open())
        return false;
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}

// One operation on the database: its statements run in one transaction, so
// that a list of rows costs one write to disk. The connection stays open
// between operations (opening reads the schema anew each time); one that
// could not be opened is tried again by the next operation.
class Session
{
public:
    explicit Session(QSqlDatabase &db)
        : m_db(db)
        , m_open(db.isOpen() || openDatabase(db))
    {
        if (m_open)
            m_db.transaction();
    }
    // Without a commit nothing of the operation is kept.
    ~Session()
    {
        if (m_open && !m_done)
            m_db.rollback();
    }
    bool isOpen() const { return m_open; }
    bool commit()
    {
        // A failed commit leaves m_done false, so the destructor still rolls back.
        m_done = m_open && m_db.commit();
        return m_done;
    }

private:
    QSqlDatabase &m_db;
    bool m_open;
    bool m_done = false;
};

} // namespace

void LogDataBase::setUploadIntervalMs(int ms)
{
    // Read once, when the constructor starts the timer; a running store keeps its interval.
    s_intervalMs = ms;
}

LogDataBase *LogDataBase::getInstance()
{
    // Creation takes no lock, so the first call must not run in two threads at once. The
    // destructor clears the pointer, and a later call then makes a new store.
    if (!instance)
        instance = new LogDataBase;
    return instance;
}

LogDataBase::LogDataBase()
{
    qRegisterMetaType<LogData>("LogData");
    // The order matters: a damaged file must be out of the way before the table is created, and
    // createTable() clears the queue, so rows are carried over after it.
    createDataBase();
    const QList<LogData> readable = setAsideIfBroken();
    createTable();
    carryOver(readable);
    const int length = queueLength();
    // Integer division drops whole hundreds of the oldest records: 250 queued lose 200 and keep
    // 50, 101 keep 1, and exactly 100 are left alone.
    if (length > 100)
        delSendData(length / 100 * 100);
    m_timerId = startTimer(s_intervalMs);
}

LogDataBase::~LogDataBase()
{
    if (m_timerId)
        killTimer(m_timerId);
    // removeDatabase() wants no QSqlDatabase object left on the connection, so m_db is emptied
    // first, and the name has to be read before that.
    const QString connection = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
    if (instance == this)
        instance = nullptr;
}

void LogDataBase::createDataBase()
{
    const QString folder = AppPaths::databaseDir();
    QDir().mkpath(folder);
    // Joined without a separator, so the folder must end with one. Nothing is opened yet.
    m_path = folder + QStringLiteral("log.db");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_db.setDatabaseName(m_path);
}

namespace {

// The rows SQLite can read, in the table's order, up to the first it cannot.
QList<LogData> readableRows(QSqlDatabase &db)
{
    QList<LogData> rows;
    // The text primary key leaves SQLite's rowid separate, and it grows with each insert, so this
    // order is the order of recording.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM LogTable ORDER BY rowid").arg(columnList())))
        return rows;
    while (query.next()) {
        LogData record;
        for (int i = 0; i < LogData::kFieldCount; ++i)
            record.field(i) = query.value(i).toString();
        rows.append(record);
    }
    return rows;
}

bool passesIntegrityCheck(QSqlDatabase &db)
{
    // A sound file yields the single row "ok"; a damaged one yields a row for each problem, hence
    // the test that no second row follows.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()
        && query.value(0).toString() == QLatin1String("ok") && !query.next();
}

} // namespace

QList<LogData> LogDataBase::setAsideIfBroken()
{
    QList<LogData> readable;
    // No file means a first start, not damage; opening would create an empty one.
    if (!QFileInfo::exists(m_path))
        return readable;
    const bool opened = openDatabase(m_db);
    if (opened && passesIntegrityCheck(m_db)) {
        m_db.close();
        return readable;
    }
    if (opened)
        readable = readableRows(m_db);
    // Closed before the move, so that the connection does not go on using the moved file.
    m_db.close();
    const QString kept = moveAside(m_path);
    if (kept.isEmpty()) {
        qWarning("The usage log %s is damaged and could not be moved aside", qPrintable(m_path));
        // The file stays in place and createTable() reads its rows itself, so nothing is handed
        // over.
        return QList<LogData>();
    }
    // A journal left beside the new file would be played into it.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString journal = m_path + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !QFile::rename(journal, kept + QLatin1String(suffix)))
            QFile::remove(journal);
    }
    qWarning("The usage log was damaged; kept as %s, %d records carried over", qPrintable(kept),
             int(readable.size()));
    return readable;
}

// Each row on its own: one that does not fit (a repeated id) is left out,
// not the rest with it.
void LogDataBase::carryOver(const QList<LogData> &records)
{
    if (records.isEmpty())
        return;
    // In SQLite a failed INSERT undoes only itself and the transaction goes on. The queue is
    // extended after the commit, so it gets just the rows that were really stored.
    Session session(m_db);
    if (!session.isOpen())
        return;
    QList<LogData> stored;
    for (const LogData &record : records) {
        if (addDataToDB(record))
            stored.append(record);
    }
    if (!session.commit())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const LogData &record : qAsConst(stored))
        m_queue.enqueue(record);
}

void LogDataBase::createTable()
{
    Session session(m_db);
    if (!session.isOpen())
        return;
    QStringList columns;
    // Gives "logID" VARCHAR PRIMARY KEY, "logTime" varchar and so on; the key is what refuses a
    // repeated id.
    for (int i = 0; i < LogData::kFieldCount; ++i)
        columns << QStringLiteral("\"%1\" %2").arg(QLatin1String(kColumns[i]), i == 0 ? "VARCHAR PRIMARY KEY" : "varchar");
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS LogTable (%1)").arg(columns.join(QLatin1Char(',')))))
        return;
    const QList<LogData> rows = readableRows(m_db);
    session.commit();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    for (const LogData &record : rows)
        m_queue.enqueue(record);
}

int LogDataBase::queueLength() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

bool LogDataBase::addDataToDB(const LogData &record)
{
    QSqlQuery query(m_db);
    // The number of question marks must equal kFieldCount. The callers hold the Session.
    query.prepare(QStringLiteral("INSERT INTO LogTable (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(columnList()));
    for (int i = 0; i < LogData::kFieldCount; ++i)
        query.addBindValue(record.field(i));
    return query.exec();
}

bool LogDataBase::insertAll(const QList<LogData> &records)
{
    Session session(m_db);
    if (!session.isOpen())
        return false;
    for (const LogData &record : records) {
        // Leaving without a commit makes the Session roll back, so the list is stored whole or not
        // at all.
        if (!addDataToDB(record))
            return false;
    }
    return session.commit();
}

bool LogDataBase::addRecord(const LogData &record)
{
    return addRecord(QList<LogData>{record});
}

bool LogDataBase::addRecord(const QList<LogData> &records)
{
    int length;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const LogData &record : records)
            m_queue.enqueue(record);
        length = m_queue.size();
    }
    const bool stored = records.isEmpty() || insertAll(records);
    // Emitted after the lock is released: a directly connected slot that calls readRecord() would
    // otherwise wait for this same mutex forever. With 50 queued nothing is sent, with 51 the
    // signal goes out.
    if (length > kUploadThreshold)
        emit upload();
    return stored;
}

// An element-wise copy: the worker's copy shares no list block with the
// queue, which the GUI thread then grows or shrinks in place.
bool LogDataBase::readRecord(QQueue<LogData> &copy) const
{
    // Declared before the lock, so destroyed after it: the caller's old content, swapped in here,
    // is freed with the mutex already released.
    QQueue<LogData> fresh;
    std::lock_guard<std::mutex> lock(m_mutex);
    fresh.reserve(m_queue.size());
    for (const LogData &record : m_queue)
        fresh.append(record);
    copy.swap(fresh);
    return true;
}

bool LogDataBase::delItem(QString &logID)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM LogTable WHERE \"logID\" = ?"));
    query.addBindValue(logID);
    return query.exec();
}

bool LogDataBase::delAllItem()
{
    QSqlQuery query(m_db);
    return query.exec(QStringLiteral("DELETE FROM LogTable"));
}

bool LogDataBase::delSendData(const int &count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int before = m_queue.size();
    if (count < 0 || count > before)
        return false;
    if (count == 0)
        return true;
    Session session(m_db);
    // Emptying the queue takes one DELETE for the whole table; otherwise rows go one by one by id,
    // all in one transaction.
    if (count == before) {
        m_queue.clear();
        if (session.isOpen())
            delAllItem();
    } else {
        for (int i = 0; i < count; ++i) {
            LogData record = m_queue.dequeue();
            if (session.isOpen())
                delItem(record.logID);
        }
    }
    session.commit();
    return m_queue.size() == before - count;
}

void LogDataBase::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return QObject::timerEvent(event);
    if (queueLength() > 0)
        emit upload();
}

// The store is fetched in the constructing thread and stays there; only this thread object moves
// itself into the new thread.
LogThread::LogThread()
    : m_pDataBase(LogDataBase::getInstance())
{
    start(QThread::InheritPriority);
    moveToThread(this);
}

LogThread::~LogThread()
{
    // quit() ends the loop in run() and wait() lets the thread finish before the store goes.
    // Delete this object in the store's own thread, since a timer can only be stopped there.
    quit();
    wait();
    delete m_pDataBase;
}

bool LogThread::addRecord(const LogData &record)
{
    return m_pDataBase->addRecord(record);
}

bool LogThread::addRecord(const QList<LogData> &records)
{
    return m_pDataBase->addRecord(records);
}

void LogThread::run()
{
    exec();
}
