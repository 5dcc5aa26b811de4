// The task store's writer: snapshots written off the calling thread in the
// order they were taken, collapsed while the writer is busy, never replaced
// by an older one, and a bounded wait for a write that is stuck.

#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/downloads/DownloadTaskStore.h"
#include "tests/common/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

namespace {

DownloadMusicTask task(int n, int state = DownloadMusicTask::Finished)
{
    DownloadMusicTask t;
    t.dir = QStringLiteral("/music");
    t.filename = QStringLiteral("%1.mp3").arg(n);
    t.url = QStringLiteral("http://127.0.0.1/%1.mp3").arg(n);
    t.title = QString::number(n);
    t.state = state;
    return t;
}

QList<DownloadMusicTask> tasks(int count)
{
    QList<DownloadMusicTask> list;
    for (int i = 0; i < count; ++i)
        list << task(i);
    return list;
}

DownloadMusicTask asIs(DownloadMusicTask t)
{
    return t;
}

DownloadMusicTask paused(DownloadMusicTask t)
{
    t.state = DownloadMusicTask::Paused;
    return t;
}

// Holds the writer before it writes the snapshot of one serial.
struct Gate
{
    quint64 serial = 0;
    int holdMs = -1; // -1: until opened
    QSemaphore entered;
    QSemaphore open;

    void install()
    {
        DownloadTaskStore::beforeWrite = [this](quint64 s) {
            if (s != serial)
                return;
            entered.release();
            if (holdMs < 0)
                open.acquire();
            else
                QThread::msleep(ulong(holdMs));
        };
    }
};

} // namespace

class TestTaskStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath(QStringLiteral("download.xml")); }

    // The titles in the file, or "unreadable".
    QStringList stored() const
    {
        QFile file(path());
        QList<DownloadMusicTask> list;
        if (!file.open(QIODevice::ReadOnly) || !DownloadMusicXmlManager::parseTasks(file.readAll(), &list))
            return {QStringLiteral("unreadable")};
        QStringList titles;
        for (const DownloadMusicTask &t : list)
            titles << QStringLiteral("%1:%2").arg(t.title).arg(t.state);
        return titles;
    }

private slots:
    void cleanup()
    {
        DownloadTaskStore::beforeWrite = nullptr;
        QFile::remove(path());
    }

    // Snapshots handed over while the writer is busy collapse into the
    // newest; each is stored in the form given.
    void busyWriterTakesOnlyTheNewest()
    {
        Gate gate;
        gate.serial = 1;
        gate.install();
        DownloadTaskStore store(path(), &paused);
        QCOMPARE(store.store(tasks(1)), quint64(1));
        gate.entered.acquire();
        store.store(tasks(2));
        store.store(tasks(3));
        QVERIFY(!store.flush(50));
        gate.open.release();
        QVERIFY(store.flush(5000));
        QCOMPARE(stored(), (QStringList{"0:2", "1:2", "2:2"}));
        QCOMPARE(store.writeCount(), 2);
        QCOMPARE(store.writtenSerial(), quint64(3));
    }

    // A write in the calling thread (the exit) is never undone by an older
    // snapshot, whether the writer holds it already or it still waits.
    void anOlderSnapshotNeverReplacesANewerOne_data()
    {
        QTest::addColumn<bool>("secondWaits");
        QTest::newRow("writer holds the older") << false;
        QTest::newRow("an older one also waits") << true;
    }
    void anOlderSnapshotNeverReplacesANewerOne()
    {
        QFETCH(bool, secondWaits);
        Gate gate;
        gate.serial = 1;
        gate.install();
        DownloadTaskStore store(path(), &asIs);
        store.store(tasks(1));
        gate.entered.acquire();
        if (secondWaits)
            store.store(tasks(2));
        QVERIFY(store.storeNow(tasks(4)));
        QCOMPARE(stored().size(), 4);
        gate.open.release();
        QVERIFY(store.flush(5000));
        QCOMPARE(stored().size(), 4);
        QCOMPARE(store.writeCount(), 1);
    }

    // The store goes after a bounded wait while a write is stuck; the write
    // still ends whole afterwards.
    void aStuckWriteHoldsTheEndOnlySoLong()
    {
        Gate gate;
        gate.serial = 1;
        gate.holdMs = DownloadTaskStore::kEndWaitMs + 1000;
        gate.install();
        QElapsedTimer clock;
        {
            DownloadTaskStore store(path(), &asIs);
            store.store(tasks(3));
            gate.entered.acquire();
            clock.start();
        }
        QVERIFY2(clock.elapsed() < DownloadTaskStore::kEndWaitMs + 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!QFile::exists(path()));
        QTRY_COMPARE_WITH_TIMEOUT(stored().size(), 3, 5000);
    }

    // The whole-list writer gives the file that record-by-record adding
    // gives, every field of every task included.
    void theWholeListIsTheSameFile()
    {
        QList<DownloadMusicTask> list;
        for (int i = 0; i < 3; ++i) {
            DownloadMusicTask t = task(i, i);
            t.artist = QStringLiteral("歌手 <&> \"%1\"").arg(i);
            t.sha = i == 1 ? QStringLiteral("X-Key:v") : QString();
            t.length = 240000 + i;
            t.size = 5000000000LL + i;
            t.downloaded = 512000 * i;
            t.addtime = QStringLiteral("2026122610101012%1").arg(i);
            t.completetime = i == 2 ? t.addtime : QString();
            list << t;
        }
        QFile::remove(DownloadMusicXmlManager::taskFilePath());
        QVERIFY(DownloadMusicXmlManager::writeTasks(path(), list));
        DownloadMusicXmlManager manager;
        QVERIFY(manager.addNewRecords(list));
        QFile a(path());
        QFile b(DownloadMusicXmlManager::taskFilePath());
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The same layout, and the same tasks read back (the two writers
        // escape characters differently).
        const QByteArray written = a.readAll();
        const QByteArray added = b.readAll();
        QCOMPARE(written.count('\n'), added.count('\n'));
        QVERIFY(written.contains("\n<downloadmanager>\n   <downloadtask>\n      <songinfo>\n         <dir>"));
        QList<DownloadMusicTask> back, expected;
        QVERIFY(DownloadMusicXmlManager::parseTasks(written, &back));
        QVERIFY(DownloadMusicXmlManager::parseTasks(added, &expected));
        QCOMPARE(back.size(), 3);
        QCOMPARE(expected.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const DownloadMusicTask &x = back.at(i);
            const DownloadMusicTask &y = expected.at(i);
            QCOMPARE(QStringList({x.dir, x.filename, x.title, x.artist, x.url, x.sha, x.addtime, x.completetime,
                                  x.cachepath}),
                     QStringList({y.dir, y.filename, y.title, y.artist, y.url, y.sha, y.addtime, y.completetime,
                                  y.cachepath}));
            QCOMPARE(QList<qint64>({x.length, x.size, x.autorename, x.state, x.downloaded}),
                     QList<qint64>({y.length, y.size, y.autorename, y.state, y.downloaded}));
            QCOMPARE(x.artist, list.at(i).artist);
        }
    }

    // Thousands of tasks are written by the writer; the caller only hands
    // them over.
    void aLargeListIsWrittenWhole()
    {
        DownloadTaskStore store(path(), &asIs);
        store.store(tasks(5000));
        QVERIFY(store.flush(20000));
        const QStringList titles = stored();
        QCOMPARE(titles.size(), 5000);
        QCOMPARE(titles.last(), QStringLiteral("4999:4"));
    }
};

HARMOVO_TEST_MAIN_CORE(TestTaskStore)
#include "tst_taskstore.moc"
