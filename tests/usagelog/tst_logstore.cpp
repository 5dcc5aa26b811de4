// The usage-log store over a real db/log.db and the recorder that fills it.

#include "app/housekeeping/LogDataBase.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/TestSupport.h"
#include "tests/usagelog/UsageLogTestSupport.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>

using namespace UsageLogTest;

namespace {

// Copies the queue over and over while the GUI thread appends, checking
// that every copy is a whole prefix of the records in recording order.
class Copier : public QThread
{
public:
    // Set by the main thread to end the loop. The other two are written by the copying thread and
    // read after wait().
    QAtomicInt stop{0};
    QAtomicInt copies{0};
    QAtomicInt broken{0};

protected:
    void run() override
    {
        int last = 0;
        while (!stop.loadAcquire()) {
            QQueue<LogData> copy;
            LogDataBase::getInstance()->readRecord(copy);
            // Nothing is removed while this thread runs, so a copy shorter than the one before
            // means it caught the queue in an incomplete state.
            if (copy.size() < last)
                broken.storeRelease(1);
            for (int i = 0; i < copy.size(); ++i) {
                // Records are appended with dsec0 counting up from 0, so position and number must
                // agree: a copy of four has to read 0, 1, 2, 3.
                if (copy.at(i).dsec0 != QString::number(i))
                    broken.storeRelease(1);
            }
            last = copy.size();
            copies.fetchAndAddRelaxed(1);
        }
    }
};

} // namespace

// Exercises one store object at a time over the real file. Tests that need prepared contents
// delete the instance, change the file through Probe or QFile, and let the next getInstance() open
// the result.
class TestLogStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshStore();
        // Files set aside by an earlier test must go as well: aSoundDatabaseIsKept() requires that
        // none exists. This comes after freshStore(), which may itself open a damaged file and set
        // it aside.
        const QDir db(AppPaths::databaseDir());
        for (const QString &kept : db.entryList({QStringLiteral("log.db.broken*")}, QDir::Files))
            QFile::remove(db.filePath(kept));
    }
    void cleanupTestCase() { freshStore(); }

    void recordsSurviveARestart()
    {
        LogDataBase *store = LogDataBase::getInstance();
        QVERIFY(store->addRecord(record(1)));
        QVERIFY(store->addRecord(records(2, 3)));
        const QStringList before = idsOf(queued());
        QCOMPARE(before.size(), 4);
        // Stands for the end of a run: the queue in memory goes with the object, so what is read
        // next has to come from the file.
        delete store;
        QCOMPARE(idsOf(queued()), before);
        const LogData back = queued().first();
        for (int i = 0; i < LogData::kFieldCount; ++i)
            QCOMPARE(back.field(i), record(1).field(i));
        QCOMPARE(Probe().ids(), before);
    }

    void startPrunesWholeHundreds_data()
    {
        // Pruning begins above 100 rows and removes full hundreds: 101 loses 100 and keeps 1, 250
        // loses 200 and keeps 50, while 200 loses everything.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("kept");
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101") << 101 << 1;
        QTest::newRow("250") << 250 << 50;
        QTest::newRow("200") << 200 << 0;
    }
    void startPrunesWholeHundreds()
    {
        QFETCH(int, stored);
        QFETCH(int, kept);
        // The rows have to be in the file before a store opens it, since pruning happens at
        // opening.
        delete LogDataBase::getInstance();
        Probe probe;
        probe.seed(records(0, stored));
        const QList<LogData> queue = queued();
        QCOMPARE(queue.size(), kept);
        // Queue and table are pruned together; otherwise the dropped rows would come back at the
        // next start.
        QCOMPARE(probe.rows(), kept);
        // The newest stay.
        if (kept)
            QCOMPARE(queue.last().dsec0, QString::number(stored - 1));
        QCOMPARE(probe.ids(), idsOf(queue));
    }

    void moreThanFiftyQueuedAsksForAnUpload()
    {
        LogDataBase *store = LogDataBase::getInstance();
        QSignalSpy upload(store, &LogDataBase::upload);
        store->addRecord(records(0, 49));
        QCOMPARE(upload.count(), 0);
        store->addRecord(record(49));  // 50
        QCOMPARE(upload.count(), 0);
        // The limit has to be exceeded, so 50 records stay silent and the 51st asks. Nothing is
        // taken out here, so each later call asks again.
        store->addRecord(record(50));  // 51
        QCOMPARE(upload.count(), 1);
        store->addRecord(record(51));
        QCOMPARE(upload.count(), 2);
        store->addRecord(records(52, 10));  // a list asks once
        QCOMPARE(upload.count(), 3);
        QCOMPARE(Probe().rows(), 62);
    }

    // Counts from 0 up to the queue's size are accepted. Anything outside is refused whole, with
    // no partial removal.
    void removingFromTheQueue_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("left");
        QTest::newRow("none") << 0 << true << 5;
        QTest::newRow("some") << 2 << true << 3;
        QTest::newRow("all") << 5 << true << 0;
        QTest::newRow("too many") << 6 << false << 5;
        QTest::newRow("negative") << -1 << false << 5;
    }
    void removingFromTheQueue()
    {
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(int, left);
        LogDataBase *store = LogDataBase::getInstance();
        store->addRecord(records(0, 5));
        QCOMPARE(store->delSendData(count), result);
        const QList<LogData> queue = queued();
        QCOMPARE(queue.size(), left);
        // Removal is from the front, oldest first: taking 2 of 5 leaves records 2, 3 and 4, and 5
        // - 3 gives the first one's number.
        if (left)
            QCOMPARE(queue.first().dsec0, QString::number(5 - left));
        QCOMPARE(Probe().ids(), idsOf(queue));
    }

    void removingTheWholeQueueEmptiesTheTable()
    {
        LogDataBase *store = LogDataBase::getInstance();
        store->addRecord(records(0, 3));
        Probe probe;
        // seed() creates the table only if it is absent, so it can add to the live one. The stray
        // row shows that removing the full queue clears the table instead of deleting by queued
        // id.
        probe.seed({record(99)});  // a row that is not in the queue
        QVERIFY(store->delSendData(3));
        QCOMPARE(probe.rows(), 0);
    }

    void aFailedInsertAnswersFalseAndStaysQueued()
    {
        LogDataBase *store = LogDataBase::getInstance();
        QVERIFY(store->addRecord(record(1)));
        QVERIFY(!store->addRecord(record(1)));  // its id is taken
        // Queue and table part ways here: the refused record is still queued for upload but has no
        // row, so it would not survive a restart.
        QCOMPARE(queued().size(), 2);
        QCOMPARE(Probe().rows(), 1);
        // One bad record of a list keeps none of its rows.
        QVERIFY(!store->addRecord(QList<LogData>{record(2), record(1)}));
        // Both records of the list are queued, 2 + 2 = 4. Record 2 could have been stored alone,
        // but the duplicate beside it undoes the shared insert.
        QCOMPARE(queued().size(), 4);
        QCOMPARE(Probe().rows(), 1);
    }

    // A database that cannot be read, or fails SQLite's integrity check, is
    // kept aside byte for byte and a new one takes its place: the next
    // records are stored again, with those still readable carried over.
    void aDamagedDatabaseIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("readable"); // SQLite still reads some rows
        QTest::newRow("garbage") << "garbage" << false;
        QTest::newRow("truncated to its first third") << "truncated" << false;
        QTest::newRow("second half overwritten") << "overwritten" << true;
    }
    void aDamagedDatabaseIsSetAside()
    {
        QFETCH(QString, damage);
        QFETCH(bool, readable);
        // Closes the store's connection so that the file can be rewritten underneath it.
        delete LogDataBase::getInstance();
        QStringList seeded;
        if (damage != QLatin1String("garbage")) {
            // Rows long enough to fill some dozens of pages.
            QList<LogData> rows = records(1, 400);
            for (LogData &row : rows) {
                row.dsec9 = QString(200, QLatin1Char('x'));
                seeded << row.logID;
            }
            // The temporary Probe closes its connection at the end of the statement, before the
            // file's bytes are read.
            Probe().seed(rows);
        }
        QByteArray bytes;
        {
            // The block closes the file, and so flushes it, before the store opens it.
            QFile file(databasePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            bytes = file.readAll();
            if (damage == QLatin1String("garbage"))
                bytes = QByteArray("this is not an SQLite file\n");
            else if (damage == QLatin1String("truncated"))
                bytes.truncate(bytes.size() / 3);
            else
                bytes.replace(bytes.size() / 2, bytes.size() - bytes.size() / 2,
                              QByteArray(bytes.size() - bytes.size() / 2, '\xA5'));
            file.resize(0);
            // Reading has left the position at the old end; writing from there would put a gap in
            // front of the new bytes.
            file.seek(0);
            file.write(bytes);
        }
        LogDataBase *store = LogDataBase::getInstance();
        QFile kept(databasePath() + QStringLiteral(".broken"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // An exact match also means that the store wrote nothing into the damaged file before
        // setting it aside.
        QCOMPARE(kept.readAll(), bytes);
        const QStringList carried = idsOf(queued());
        if (readable)
            QVERIFY(!carried.isEmpty());
        // Carried rows must come from the seeded ones. For garbage nothing was seeded, so a single
        // carried record would fail here.
        for (const QString &id : carried)
            QVERIFY(seeded.contains(id));
        QCOMPARE(Probe().ids(), carried);
        QVERIFY(store->addRecord(record(1000)));
        QCOMPARE(Probe().ids(), carried + QStringList{record(1000).logID});
        {
            // Every Probe uses the same connection name, so two must not be alive at once. The
            // query is declared after the probe and is thus destroyed first, before the connection
            // is removed.
            Probe probe;
            QSqlQuery check(probe.db());
            QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        }
    }

    // A sound database is opened as it is.
    void aSoundDatabaseIsKept()
    {
        delete LogDataBase::getInstance();
        Probe().seed(records(1, 3));
        LogDataBase::getInstance();
        QCOMPARE(queued().size(), 3);
        QVERIFY(!QFileInfo::exists(databasePath() + QStringLiteral(".broken")));
    }

    void theTickAsksOnlyWhileRecordsAreQueued()
    {
        delete LogDataBase::getInstance();
        // The interval has to be in place before the store is created. It is put back straight
        // afterwards so that stores in later tests get the default.
        LogDataBase::setUploadIntervalMs(20);
        LogDataBase *store = LogDataBase::getInstance();
        LogDataBase::setUploadIntervalMs(LogDataBase::kDefaultUploadIntervalMs);
        QSignalSpy upload(store, &LogDataBase::upload);
        // Room for about six ticks of 20 ms, none of which may ask while the queue is empty.
        QTest::qWait(120);
        QCOMPARE(upload.count(), 0);
        store->addRecord(records(0, 3));
        // Three records are far below the limit of fifty, so only the tick can have asked.
        QVERIFY(upload.wait(1000));
    }

    void copyingWhileAppendingSeesWholePrefixes()
    {
        // Fetched before the thread starts, so the two threads do not both try to create the
        // instance.
        LogDataBase *store = LogDataBase::getInstance();
        Copier copier;
        copier.start();
        // Lists of three and single records alternate: i runs 0, 3, 4, 7, 8 and so on, reaching
        // exactly 300 after 75 rounds of four.
        for (int i = 0; i < 300;) {
            if (i % 2) {
                store->addRecord(record(i));
                i += 1;
            } else {
                store->addRecord(records(i, 3));
                i += 3;
            }
        }
        copier.stop.storeRelease(1);
        copier.wait();
        // Without at least one copy made, the zero in the next check would prove nothing.
        QVERIFY(copier.copies.loadRelaxed() > 0);
        QCOMPARE(copier.broken.loadRelaxed(), 0);
        QCOMPARE(queued().size(), 300);
    }

    // ---- the recorder -------------------------------------------------------

    void aListOfSongsIsOneCallWithOneRowEach()
    {
        LogManager *recorder = LogManager::getInstnce();
        QSignalSpy upload(LogDataBase::getInstance(), &LogDataBase::upload);
        QList<MB::MusicInfor> songs;
        for (int i = 0; i < 60; ++i) {
            MB::MusicInfor song;
            song.Title = QStringLiteral("Song %1").arg(i);
            songs << song;
        }
        recorder->OptionAddSong(QList<MB::MusicInfor>());
        QCOMPARE(Probe().rows(), 0);
        recorder->OptionAddSong(songs);
        // Sixty songs pass the limit of fifty, yet there is one signal, because the list reaches
        // the store in a single call.
        QCOMPARE(upload.count(), 1);
        const QList<LogData> queue = queued();
        QCOMPARE(queue.size(), 60);
        QCOMPARE(queue.at(59).dsec1, QStringLiteral("Song 59"));
        QCOMPARE(queue.at(0).dsec0, QString());  // not from the service's library
        QCOMPARE(Probe().rows(), 60);
        LogManager::DelLogManager();  // takes the store with it
        // Read straight from the file while no store exists. The next line reopens it, and 60 rows
        // are too few to be pruned.
        QCOMPARE(Probe().rows(), 60);
        QCOMPARE(queued().size(), 60);
    }
};

HARMOVO_TEST_MAIN_CORE(TestLogStore)
#include "tst_logstore.moc"
