// The block-wise downloader against the local service, in real download
// threads: the blocks it asks for, pause and resume, the faults of a
// server, and the requests it refuses to send.

#include "tests/downloads/DownloadTestSupport.h"

#include <QTemporaryDir>

#include <atomic>

using namespace DownloadTest;
using HarmovoService::Fault;
using HarmovoService::TestService;

namespace {

// Warnings of Qt's network layer that a reply was ended twice, counted
// from every download thread.
std::atomic<int> g_endedTwice{0};
// Filled by initTestCase and put back by cleanupTestCase. Between the two, countEndedTwice hands
// it every message, so the normal test output is kept.
QtMessageHandler g_previousHandler = nullptr;

// Qt calls a message handler in the thread that logs, so this runs in download threads as well as
// the test's own. It therefore touches no shared state but the atomic counter and a pointer set
// before the first download.
void countEndedTwice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The warning is recognised by its wording alone; a message phrased differently passes through
    // uncounted.
    if (text.contains(QLatin1String("must only be called once")))
        ++g_endedTwice;
    g_previousHandler(type, context, text);
}

} // namespace

// All tests share one service and one scratch folder. They stay apart because serve() numbers each
// song afresh and cleanup() drops faults and recorded requests after each data row.
class TestHttpDownload : public QObject
{
    Q_OBJECT

    TestService m_service;
    QString m_dir;
    // Raised before use, so the first song is s1. The same number goes into the URL path, the task
    // id and the file name, so no two tasks from serve() share a target or a partial file.
    int m_serial = 0;

    // A task for a song served under a fresh path.
    DownloadMusicTask serve(const QByteArray &bytes, std::string *pathOut = nullptr)
    {
        const std::string path = "/songs/s" + std::to_string(++m_serial) + ".mp3";
        m_service.serveBytes(path, bytes.toStdString(), "audio/mpeg");
        if (pathOut)
            *pathOut = path;
        DownloadMusicTask task;
        task.id = QString::number(m_serial);
        task.url = QString::fromStdString(m_service.baseUrl() + path);
        task.dir = m_dir;
        task.filename = QStringLiteral("s%1.mp3").arg(m_serial);
        task.title = task.filename;
        return task;
    }

    // Where the finished song lands. The partial download sits beside it under the same name plus
    // ".tmp", which is how the tests below look at what was kept.
    QString target(const DownloadMusicTask &task) const { return task.dir + QLatin1Char('/') + task.filename; }

private slots:
    void initTestCase()
    {
        // Needed before any signal carrying a task is queued between threads or recorded by a
        // QSignalSpy; Qt cannot copy the argument of an unregistered type.
        qRegisterMetaType<DownloadMusicTask>("DownloadMusicTask");
        QVERIFY(m_service.start());
        m_dir = HarmovoTest::scratchDir(QStringLiteral("songs"));
        // A static setting, so it holds for every downloader made afterwards. Rates and stalls in
        // the tests are chosen against these 400 ms.
        iHttpDownloadS::timeOutMs = 400;
        g_previousHandler = qInstallMessageHandler(countEndedTwice);
    }

    // Replies are ended outside their own signals, so none ends twice.
    void cleanupTestCase()
    {
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the counting handler installed.
        qInstallMessageHandler(g_previousHandler);
        QCOMPARE(g_endedTwice.load(), 0);
    }

    // Qt Test runs this after every test function and every data row, so rangesAsked and
    // requests() see only the current row's traffic.
    void cleanup()
    {
        m_service.clearFaults();
        m_service.clearRequests();
    }

    void blocks_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("ranges");
        // A block B is 512000 bytes. The song has 768000, yet the second range still runs to
        // 1023999: a full block is asked for and the server's reply ends early.
        QTest::newRow("1.5 blocks") << qint64(B * 3 / 2)
                                    << QStringList{"bytes=0-511999", "bytes=512000-1023999"};
        // The song ends exactly on a block border at 1024000 bytes, and no third, empty range may
        // be asked to find that out.
        QTest::newRow("2 blocks") << 2 * B << QStringList{"bytes=0-511999", "bytes=512000-1023999"};
        QTest::newRow("under a block") << qint64(1000) << QStringList{"bytes=0-511999"};
    }
    void blocks()
    {
        QFETCH(qint64, size);
        QFETCH(QStringList, ranges);
        const QByteArray bytes = song(size, 7);
        std::string path;
        const DownloadMusicTask task = serve(bytes, &path);
        // Removes any file already at the target, so the hash below can only match through this
        // download.
        QFile::remove(target(task));
        Run run(task);
        QVERIFY(run.waitFinished());
        // Compares the whole list, so a repeated, missing or reordered request fails too.
        QCOMPARE(rangesAsked(m_service, path), ranges);
        QCOMPARE(run.count(DownloadMusicTask::Finished), 1);
        // A number from the first report on, before any speed sample.
        QCOMPARE(run.reports.first().at(0).value<DownloadMusicTask>().speed, QStringLiteral("0"));
        const DownloadMusicTask last = run.last();
        QCOMPARE(last.state, int(DownloadMusicTask::Finished));
        QCOMPARE(last.size, size);
        QCOMPARE(last.downloaded, size);
        QCOMPARE(last.speed, QStringLiteral("0"));
        QVERIFY(!last.completetime.isEmpty());
        QCOMPARE(fileSha256(target(task)), sha256(bytes));
        QVERIFY(!QFileInfo::exists(target(task) + ".tmp"));
        QCOMPARE(run.count(DownloadMusicTask::Error), 0);
        // Qt otherwise asks for gzip by itself and unpacks the reply, and then byte ranges and
        // received lengths would no longer count the song's own bytes.
        for (const auto &request : m_service.requests())
            QCOMPARE(QString::fromStdString(request.header("Accept-Encoding")), QStringLiteral("identity"));
    }

    void finishedDownloadReplacesAnExistingFile()
    {
        const QByteArray bytes = song(B + 10, 8);
        const DownloadMusicTask task = serve(bytes);
        QFile old(target(task));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Eight bytes that differ from the song, so the hash fails if the old file is kept or
        // appended to.
        old.write("old song");
        old.close();
        Run run(task);
        QVERIFY(run.waitFinished());
        QCOMPARE(run.last().state, int(DownloadMusicTask::Finished));
        QCOMPARE(fileSha256(target(task)), sha256(bytes));
    }

    void pauseKeepsWholeBlocksAndContinueResumes()
    {
        const QByteArray bytes = song(B * 5 / 2, 9);
        std::string path;
        const DownloadMusicTask task = serve(bytes, &path);
        // The first block comes at once, the later ones slowly (the block
        // asked ahead arrives beside the current one).
        Fault slow;
        slow.throttleBytesPerSec = 200000;
        // Hits count from 1, so the first request runs at full speed. A later block of 512000
        // bytes at 200000 bytes per second takes about two and a half seconds, which leaves time
        // to pause inside it.
        slow.firstHit = 2;
        m_service.setFault(path, slow);
        Run run(task);
        // 1.4 blocks are 716800 bytes: the first block is complete and the second has only partly
        // arrived when the pause comes.
        QVERIFY(run.waitDownloaded(B * 14 / 10));
        run.thread.pauseDownload();
        // Polled, because the download works in its own thread. The partial file must settle at
        // 512000 bytes, with the incomplete second block dropped.
        QTRY_COMPARE(fileSize(target(task) + ".tmp"), B);
        QTest::qWait(100); // a block asked ahead may still be on its way
        const int asked = rangesAsked(m_service, path).size();
        QTest::qWait(300);
        QCOMPARE(rangesAsked(m_service, path).size(), asked); // nothing asked while paused
        QCOMPARE(fileSize(target(task) + ".tmp"), B);
        // Lifts the throttle before resuming, so the rest arrives quickly.
        m_service.clearFaults();
        run.thread.continueDownload();
        QVERIFY(run.waitFinished());
        // With a zero-based list, the index equal to the earlier count is the first request after
        // resuming. It starts at 512000, so the second block is asked again from its beginning and
        // not from where it broke off.
        QCOMPARE(rangesAsked(m_service, path).at(asked), QStringLiteral("bytes=512000-1023999"));
        QCOMPARE(run.last().state, int(DownloadMusicTask::Finished));
        QCOMPARE(fileSha256(target(task)), sha256(bytes));
    }

    // The start is the smaller of recorded and stored bytes, rounded down to a whole block. With
    // 1228800 recorded and 1126400 on disk, 1126400 holds two blocks, so the range starts at
    // 1024000. With 972800 recorded, one block counts and it starts at 512000. Without a partial
    // file the record is worth nothing and it starts at 0.
    void resumesFromTheSmallerWholeBlock_data()
    {
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<qint64>("partial"); // -1: no partial file
        QTest::addColumn<QString>("firstRange");
        QTest::newRow("2.4B recorded, 2.2B kept") << qint64(B * 24 / 10) << qint64(B * 22 / 10)
                                                  << QStringLiteral("bytes=1024000-1535999");
        QTest::newRow("1.9B recorded, 2.2B kept") << qint64(B * 19 / 10) << qint64(B * 22 / 10)
                                                  << QStringLiteral("bytes=512000-1023999");
        QTest::newRow("no partial file") << qint64(B * 2) << qint64(-1) << QStringLiteral("bytes=0-511999");
    }
    void resumesFromTheSmallerWholeBlock()
    {
        QFETCH(qint64, recorded);
        QFETCH(qint64, partial);
        QFETCH(QString, firstRange);
        const QByteArray bytes = song(B * 3, 10);
        std::string path;
        DownloadMusicTask task = serve(bytes, &path);
        task.downloaded = recorded;
        if (partial >= 0) {
            // The file object's scope ends before the run starts, so the bytes are flushed and the
            // file is closed when the downloader opens it. They are a true prefix of the song, so
            // the final hash also checks that they are joined at the right place.
            QFile tmp(target(task) + ".tmp");
            QVERIFY(tmp.open(QIODevice::WriteOnly));
            tmp.write(bytes.left(int(partial)));
        }
        Run run(task);
        QVERIFY(run.waitFinished());
        // value(0) yields an empty string if nothing was asked, so the comparison fails cleanly
        // where at(0) would assert.
        QCOMPARE(rangesAsked(m_service, path).value(0), firstRange);
        QCOMPARE(fileSha256(target(task)), sha256(bytes));
    }

    // Each fault hits one block request; the user's continue then resumes,
    // and the song ends byte-exact.
    void faultsThenContinue_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"drop", "stall", "throttle", "404", "whole body", "shifted range",
                                 "too many bytes", "gzip", "late error"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void faultsThenContinue()
    {
        QFETCH(QString, kind);
        // The fixed seed gives every kind the same sequence of blocks on each run, so a failing
        // round can be repeated.
        QRandomGenerator random(1234);
        const QByteArray bytes = song(B * 5 / 2, 11);
        for (int round = 0; round < 20; ++round) {
            std::string path;
            DownloadMusicTask task = serve(bytes, &path);
            Fault fault;
            // Gives 1 to 3, one for each of the three blocks of a song of 2.5 blocks.
            fault.firstHit = 1 + int(random.bounded(3)); // the block it hits
            // One hit only, so the request made on continuing is answered properly.
            fault.hitCount = 1;
            // 100000 bytes is less than even the last half block of 256000, so the cut or stall
            // falls inside the reply whichever block is hit.
            if (kind == "drop") fault.truncateAfter = 100000;
            else if (kind == "stall") fault.stallAfter = 100000;
            else if (kind == "throttle") fault.throttleBytesPerSec = 20000000;
            else if (kind == "404") fault.status = 404;
            else if (kind == "whole body") fault.ignoreRange = true;
            else if (kind == "shifted range") fault.shiftRangeStart = 1000;
            else if (kind == "too many bytes") fault.extraBytes = 1000;
            else if (kind == "gzip") fault.gzip = true;
            else if (kind == "late error") fault.dropAfterBody = true;
            m_service.setFault(path, fault);

            DownloadMusicTask last;
            {
                // The inner scope destroys the first run before a second one opens the same
                // partial file.
                Run run(task);
                QVERIFY2(run.waitFinished(), qPrintable(kind));
                last = run.last();
                // Exactly one closing report: a fault must not be announced twice, nor be followed
                // by a finish.
                QCOMPARE(run.count(DownloadMusicTask::Finished) + run.count(DownloadMusicTask::Error), 1);
            }
            // In these two kinds the whole block still arrives: one is only slow, the other breaks
            // off after the body is complete. The download must then finish without a continue.
            const bool harmless = kind == "throttle" || kind == "late error";
            QCOMPARE(last.state, int(harmless ? DownloadMusicTask::Finished : DownloadMusicTask::Error));
            if (!harmless) {
                QCOMPARE(last.speed, QStringLiteral("0"));
                const qint64 kept = fileSize(target(task) + ".tmp");
                QCOMPARE(kept % B, qint64(0));          // whole blocks only
                // For example, a fault on the third request leaves 1024000 bytes, and one on the
                // first leaves 0.
                QCOMPARE(kept, B * (fault.firstHit - 1)); // nothing of the faulty reply
                // The last reported task is passed on as it is, so the new run resumes from the
                // downloaded count that the error report carried.
                Run again(last);
                QVERIFY(again.waitFinished());
                QCOMPARE(again.last().state, int(DownloadMusicTask::Finished));
            }
            QCOMPARE(fileSha256(target(task)), sha256(bytes));
        }
    }

    // A server that answers one connection at a time refuses the block
    // asked ahead; that block is asked again once it is current, and the
    // rest of the song comes one request at a time.
    void aServerOfOneConnectionServesEveryBlock()
    {
        const QByteArray bytes = song(B * 7 / 2, 14);
        std::string path;
        const DownloadMusicTask task = serve(bytes, &path);
        Fault one;
        one.oneConnection = true;
        // A block takes about 128 ms at this rate, long enough for the next request to meet a busy
        // connection.
        one.throttleBytesPerSec = 4000000; // the block ahead is asked while one arrives
        m_service.setFault(path, one);
        Run run(task);
        QVERIFY(run.waitFinished());
        QCOMPARE(run.count(DownloadMusicTask::Error), 0);
        QCOMPARE(run.last().state, int(DownloadMusicTask::Finished));
        QCOMPARE(fileSha256(target(task)), sha256(bytes));
        const QStringList asked = rangesAsked(m_service, path);
        const QStringList blocks{"bytes=0-511999", "bytes=512000-1023999", "bytes=1024000-1535999",
                                 "bytes=1536000-2047999"};
        QVERIFY2(asked.count(blocks.at(1)) >= 2, qPrintable(asked.join(' '))); // refused, then asked again
        // After the refusal each later block is asked once, in turn.
        const int again = asked.lastIndexOf(blocks.at(1));
        QCOMPARE(asked.mid(again), blocks.mid(1));
    }

    // The speed of two samples one second apart, in whole kilobytes.
    void speedSamples_data()
    {
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("speed");
        // A kilobyte is 1000 bytes here: 250000 bytes in 1000 ms give 250. The fraction is cut
        // off, so 999 bytes give 0.
        QTest::newRow("250 x 1000 bytes") << qint64(B) << B + 250 * 1000 << qint64(1000) << "250";
        QTest::newRow("999 bytes") << qint64(B) << B + 999 << qint64(1000) << "0";
        // A previous length of 0 means there is nothing to compare with, and the result is an
        // empty string, not "0". The same holds when the file has become shorter, as in the next
        // row.
        QTest::newRow("first sample") << qint64(0) << qint64(250000) << qint64(1000) << QString();
        QTest::newRow("file cut back") << B + 1000 << B << qint64(1000) << QString();
        // The real elapsed time is divided out: 750000 bytes over 3000 ms are 250 per second,
        // where assuming one second would give 750.
        QTest::newRow("a tick two seconds late") << qint64(B) << B + 750 * 1000 << qint64(3000) << "250";
    }
    void speedSamples()
    {
        QFETCH(qint64, previous);
        QFETCH(qint64, length);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, speed);
        QCOMPARE(iHttpDownloadS::speedBetween(previous, length, elapsedMs), speed);
    }

    // A file name that is a path names a file of the task's folder: its last
    // component, made safe; no folder is made for the rest.
    void namesKeepToTheTaskFolder_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("saved");
        QTest::newRow("absolute path") << "/home/someone/Music/x1.mp3" << "x1.mp3";
        QTest::newRow("leaves the folder") << "../x2.mp3" << "x2.mp3";
        QTest::newRow("sub-folder") << "a/b/x3.mp3" << "x3.mp3";
        // The last component is itself "..", which would name the parent folder, so each dot
        // becomes an underscore.
        QTest::newRow("dot dot last") << "a/.." << "__";
    }
    void namesKeepToTheTaskFolder()
    {
        QFETCH(QString, filename);
        QFETCH(QString, saved);
        const QByteArray bytes = song(1000, 15);
        DownloadMusicTask task = serve(bytes);
        // A folder per row, named after the row's tag, so the listing below holds nothing from
        // other rows.
        task.dir = HarmovoTest::scratchDir(QStringLiteral("named/") + QString::fromLatin1(QTest::currentDataTag()));
        task.filename = filename;
        Run run(task);
        QVERIFY(run.waitFinished());
        QCOMPARE(run.last().state, int(DownloadMusicTask::Finished));
        // Exactly one entry, which also rules out a left-over partial file and a sub-folder such
        // as "a".
        QCOMPARE(QDir(task.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{saved});
        QCOMPARE(fileSha256(task.dir + QLatin1Char('/') + saved), sha256(bytes));
        // The parent may hold the rows' folders but no file; "../x2.mp3" would have landed here if
        // it were followed as a path.
        QCOMPARE(QDir(task.dir + "/..").entryList(QDir::Files), QStringList());
    }

    void extraHeaderGoesWithEveryBlock()
    {
        const QByteArray bytes = song(B * 5 / 2, 12);
        std::string path;
        DownloadMusicTask task = serve(bytes, &path);
        // The field holds one header as name and value parted by a colon; it must arrive as header
        // X-A with value b.
        task.sha = QStringLiteral("X-A:b");
        Fault guarded;
        guarded.requireHeader = "X-A: b";
        m_service.setFault(path, guarded);
        Run run(task);
        QVERIFY(run.waitFinished());
        QCOMPARE(run.last().state, int(DownloadMusicTask::Finished));
        const auto requests = m_service.requests();
        // 2.5 blocks make three requests. The exact count shows that none was turned away for lack
        // of the header and asked again.
        QCOMPARE(int(requests.size()), 3);
        for (const auto &request : requests)
            QCOMPARE(request.header("X-A"), std::string("b"));
    }

    // An empty url or filename keeps the one from serve(), so each row spoils a single field. An
    // empty error means that only the refusal is checked, not its wording.
    void refusedRequests_data()
    {
        QTest::addColumn<QString>("sha");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("error");
        QTest::newRow("two colons") << "a:b:c" << QString() << QString() << QString();
        QTest::newRow("CR LF in the value") << "X-A:b\r\nHost: evil" << QString() << QString() << QString();
        QTest::newRow("reserved name") << "Host:x" << QString() << QString() << QString();
        QTest::newRow("name not a token") << "X A:b" << QString() << QString() << QString();
        QTest::newRow("https") << QString() << "https://127.0.0.1/x.mp3" << QString()
                               << "Error:URL must start with 'http:'";
        QTest::newRow("no path") << QString() << "http://127.0.0.1" << QString() << "Error:URL's path is empty.";
        // The name is what follows the last slash, here nothing, so there is no file to write to.
        QTest::newRow("nothing after the last slash") << QString() << QString() << "songs/" << "Error:invalid filePath.";
    }
    void refusedRequests()
    {
        QFETCH(QString, sha);
        QFETCH(QString, url);
        QFETCH(QString, filename);
        QFETCH(QString, error);
        DownloadMusicTask task = serve(song(1000, 13));
        task.sha = sha;
        if (!url.isEmpty())
            task.url = url;
        if (!filename.isEmpty())
            task.filename = filename;
        // Taken before the attempt and compared afterwards, so files already in the parent folder
        // do not matter.
        const QStringList before = QDir(m_dir + "/..").entryList(QDir::Files);

        // Called directly in the test's thread, without Run, so that the return value can be
        // checked. The spies are attached first because the signals may come during the call
        // itself.
        iHttpDownloadS downloader;
        QSignalSpy reports(&downloader, &iHttpDownloadS::signalLatestData);
        QSignalSpy finished(&downloader, &iHttpDownloadS::signalDownloadFinished);
        QVERIFY(!downloader.getFileFromTask(task));
        // A refusal ends like any other download, with one finished signal and one report in the
        // Error state, so a listener is not left waiting.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(reports.count(), 1);
        const DownloadMusicTask last = reports.last().at(0).value<DownloadMusicTask>();
        QCOMPARE(last.state, int(DownloadMusicTask::Error));
        QCOMPARE(last.speed, QStringLiteral("0"));
        if (!error.isEmpty())
            QCOMPARE(downloader.getLastErrorMessage(), error);
        // Runs the event loop briefly, so a request sent in spite of the refusal would have
        // reached the service before the check.
        QTest::qWait(50);
        QVERIFY(m_service.requests().empty());
        QCOMPARE(QDir(m_dir + "/..").entryList(QDir::Files), before);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so moc's output has to be included after it;
// without that the meta-object code is missing at link time.
HARMOVO_TEST_MAIN_CORE(TestHttpDownload)
#include "tst_httpdownload.moc"
