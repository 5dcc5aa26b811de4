/*
 * Runs the picture and song-list worker threads against a test service and checks which answers
 * come back and in which thread. The service is made anew for each test, while the slots that fill
 * the two receipt lists are connected once to the shared picture manager, so init clears the lists
 * between tests. A typical test asks a question, lets QTRY_COMPARE spin the event loop until the
 * answer arrives, then waits a little longer to show that nothing further follows. Later tests
 * drive the thread manager, worker threads that are asked before their loop runs, and a helper
 * process that shows how threads end with the application.
 */
#include "app/core/AppPaths.h"
#include "app/online/CThreadMgr.h"
#include "app/online/OnlineFiles.h"
#include "app/online/PicDownloadThread.h"
#include "app/online/PicMgr.h"
#include "app/online/RecRandThread.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

namespace Paths = HarmovoService::Paths;

namespace {

// Records a signal's arguments together with the thread the slot ran in.
struct Receipt
{
    // In the order of the signal's parameters: path or reason first, then the song id.
    QStringList args;
    // Read with QThread::currentThread() inside the slot, so it names the receiving thread, not
    // the one that emitted.
    QThread *thread;
};

} // namespace

class TestThreads : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;
    QList<Receipt> m_pictures;
    QList<Receipt> m_noPictures;

private slots:
    // Connects once for the whole run, because the tests share one manager; connecting in init
    // would add a further receipt per signal with each test. As no connection type is given, a
    // signal emitted in this object's thread runs the lambda before the emit returns, and one from
    // another thread is queued until the event loop spins. The tests use this to tell immediate
    // answers from later ones.
    void initTestCase()
    {
        PicMgr *mgr = PicMgr::GetPicMgrInstance();
        connect(mgr, &PicMgr::ArtistPic, this, [this](const QString &path, const QString &id) {
            m_pictures.append({{path, id}, QThread::currentThread()});
        });
        connect(mgr, &PicMgr::NoArtistPic, this, [this](const QString &reason, const QString &id) {
            m_noPictures.append({{reason, id}, QThread::currentThread()});
        });
    }

    void init()
    {
        // Clears stored pictures as well, so that a file saved by an earlier test cannot answer in
        // place of a download.
        QDir(AppPaths::dataDir()).removeRecursively();
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        // Cleared last, to drop receipts that arrived late from the test before.
        m_pictures.clear();
        m_noPictures.clear();
    }

    void cleanup()
    {
        // Let replies of this test settle before its service goes.
        QTest::qWait(50);
        m_service.reset();
    }

    void cachedPictureAnswersAtOnce()
    {
        // Stored before the question is asked, under the path the answer is expected to carry.
        QVERIFY(OnlineFiles::write(OnlineFiles::picturePath(QStringLiteral("Cached")), OnlineTest::pngBytes()));
        PicMgr::GetPicMgrInstance()->GetThePic(QStringLiteral("7"), QStringLiteral("T"), QStringLiteral("Cached"),
                                               QString());
        QCOMPARE(m_pictures.size(), 1); // before GetThePic returned
        QCOMPARE(m_pictures.at(0).args,
                 QStringList({OnlineFiles::picturePath(QStringLiteral("Cached")), QStringLiteral("7")}));
        // Gives a stray request time to reach the service; with none seen, the stored file alone
        // gave the answer.
        QTest::qWait(100);
        QVERIFY(m_service->requestsTo(Paths::artistPicture).empty());
    }

    void downloadedPictureArrivesInTheGuiThread()
    {
        m_service->protocol.addPicture("Fresh", OnlineTest::pngBytes().toStdString());
        PicMgr::GetPicMgrInstance()->GetThePic(QStringLiteral("8"), QStringLiteral("T"), QStringLiteral("Fresh"),
                                               QStringLiteral("A"));
        // With nothing stored, the answer needs a download and can only come once the event loop
        // spins.
        QCOMPARE(m_pictures.size(), 0);
        QTRY_COMPARE(m_pictures.size(), 1);
        QCOMPARE(m_pictures.at(0).args,
                 QStringList({OnlineFiles::picturePath(QStringLiteral("Fresh")), QStringLiteral("8")}));
        QCOMPARE(m_pictures.at(0).thread, QCoreApplication::instance()->thread());
        QVERIFY(QFileInfo::exists(OnlineFiles::picturePath(QStringLiteral("Fresh"))));
    }

    // A stored picture too large to show (kept by an older version) is not
    // shown; it is fetched again and a good one takes its place.
    void storedHostilePictureIsFetchedAgain()
    {
        const QString path = OnlineFiles::picturePath(QStringLiteral("Huge"));
        // The stored file declares 60000 by 60000, which is 3,600,000,000 pixels, although the
        // data itself can be small.
        QVERIFY(OnlineFiles::write(path, OnlineTest::pngDeclaring(60000, 60000)));
        m_service->protocol.addPicture("Huge", OnlineTest::pngBytes().toStdString());
        PicMgr::GetPicMgrInstance()->GetThePic(QStringLiteral("9"), QStringLiteral("T"), QStringLiteral("Huge"),
                                               QString());
        // Unlike the cached picture above, the stored file gives no answer before the call
        // returns.
        QCOMPARE(m_pictures.size(), 0);
        QTRY_COMPARE(m_pictures.size(), 1);
        // The path is the same for the old and the new picture, so only the bytes show that the
        // file was replaced.
        QFile stored(path);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), OnlineTest::pngBytes());
    }

    void missingPictureReportsOnce()
    {
        PicMgr::GetPicMgrInstance()->GetThePic(QStringLiteral("9"), QStringLiteral("T"), QStringLiteral("Nobody"),
                                               QString());
        // First waits for the one report, then a further 100 ms so that a second one would be
        // counted.
        QTRY_COMPARE(m_noPictures.size(), 1);
        QTest::qWait(100);
        QCOMPARE(m_noPictures.size(), 1);
        QCOMPARE(m_noPictures.at(0).args, QStringList({QStringLiteral("No PIC"), QStringLiteral("9")}));
        QCOMPARE(m_noPictures.at(0).thread, QCoreApplication::instance()->thread());
    }

    void onlyTheLatestSongIsAnswered()
    {
        m_service->protocol.addPicture("First", OnlineTest::pngBytes().toStdString());
        m_service->protocol.addPicture("Second", OnlineTest::pngBytes().toStdString());
        // Holds back the reply to the first question so that the second is asked while the first
        // is still open.
        m_service->delay(Paths::artistPicture, 400);
        PicMgr *mgr = PicMgr::GetPicMgrInstance();
        mgr->GetThePic(QStringLiteral("11"), QStringLiteral("T"), QStringLiteral("First"), QString());
        // The first request has to reach the service before the faults are cleared, or it would be
        // answered without the delay and the two questions would not overlap.
        QTRY_COMPARE(m_service->requestsTo(Paths::artistPicture).size(), size_t(1));
        m_service->server.clearFaults();
        mgr->GetThePic(QStringLiteral("12"), QStringLiteral("T"), QStringLiteral("Second"), QString());
        QTRY_COMPARE(m_pictures.size(), 1);
        // Set longer than the delay above, so that a late answer for song 11 would still fall
        // inside the wait.
        QTest::qWait(600);
        QCOMPARE(m_pictures.size(), 1);
        QCOMPARE(m_pictures.at(0).args.at(1), QStringLiteral("12"));
        // The overtaken question is dropped in silence and is not reported as a missing picture.
        QVERIFY(m_noPictures.isEmpty());
    }

    void questionsWithoutAnAnswer()
    {
        PicMgr *mgr = PicMgr::GetPicMgrInstance();
        // All empty: no picture, at once.
        mgr->GetThePic(QString(), QString(), QString(), QString());
        // No event loop has run since the call, so the signal was delivered before GetThePic
        // returned.
        QCOMPARE(m_noPictures.size(), 1);
        // A singer that names no file: no picture, at once, nothing sent.
        mgr->GetThePic(QStringLiteral("3"), QStringLiteral("T"), QStringLiteral(".."), QString());
        QCOMPARE(m_noPictures.size(), 2);
        QCOMPARE(m_noPictures.at(1).args.at(1), QStringLiteral("3"));
        // No title: no answer at all; no song id: dropped in the picture thread.
        mgr->GetThePic(QStringLiteral("4"), QString(), QStringLiteral("Singer"), QString());
        mgr->GetThePic(QString(), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTest::qWait(300);
        // Still the two reports from above: neither of the last two questions added one.
        QCOMPARE(m_noPictures.size(), 2);
        QVERIFY(m_pictures.isEmpty());
        QVERIFY(m_service->requestsTo(Paths::artistPicture).empty());
    }

    void advertPicturesStayWithTheThreadManager()
    {
        CThreadMgr *threads = CThreadMgr::GetThreadMgr();
        // The spies exist before the request is made, since a spy records only what is emitted
        // after its construction.
        QSignalSpy advert(threads, &CThreadMgr::SendADPic);
        QSignalSpy noAdvert(threads, &CThreadMgr::NoADPic);
        m_service->protocol.addPicture("Singer", OnlineTest::pngBytes().toStdString());
        threads->DownArtistPic(QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTRY_COMPARE(advert.count(), 1);
        // The answer names the one advert path, not the path that belongs to the singer.
        QCOMPARE(advert.at(0).at(0).toString(), OnlineFiles::advertPicturePath());
        // The same question is asked again, now against a 404. It has to end in NoADPic, so the
        // picture fetched just before does not stand in for the failed download.
        m_service->fail(Paths::artistPicture, 404);
        threads->DownArtistPic(QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTRY_COMPARE(noAdvert.count(), 1);
        QTest::qWait(100);
        // These lists listen to the picture manager, so empty lists show that advert answers do
        // not leak into it.
        QVERIFY(m_pictures.isEmpty());
        QVERIFY(m_noPictures.isEmpty());
    }

    void freeListenThroughTheThreadManager()
    {
        HarmovoService::Song song;
        song.libId = "5";
        song.title = "Only";
        song.src = "http://127.0.0.1/only.mp3";
        m_service->protocol.setSongs({song});
        CThreadMgr *threads = CThreadMgr::GetThreadMgr();
        QSignalSpy songs(threads, &CThreadMgr::SendRandMusicLst);
        QSignalSpy error(threads, &CThreadMgr::NetworkError);
        // The reply is read and parsed in the list's own thread; the
        // thread manager passes the results on in the GUI thread.
        QList<QThread *> parsedIn, deliveredIn;
        // Makes a slot that appends the thread it runs in. The list is captured by reference, so
        // the connections must be gone before the local lists are.
        const auto record = [](QList<QThread *> &into) { return [&into] { into << QThread::currentThread(); }; };
        // A direct connection runs the slot in the emitting thread. The default type would queue
        // it to this object's thread and record the GUI thread for the worker's signals too.
        connect(threads->randThread(), &RecRandThread::SendRandMusicLst, this, record(parsedIn), Qt::DirectConnection);
        connect(threads->randThread(), &RecRandThread::NetwkError, this, record(parsedIn), Qt::DirectConnection);
        connect(threads, &CThreadMgr::SendRandMusicLst, this, record(deliveredIn), Qt::DirectConnection);
        connect(threads, &CThreadMgr::NetworkError, this, record(deliveredIn), Qt::DirectConnection);

        threads->DownRandMusicLst(QStringLiteral("en"), 20);
        QTRY_COMPARE(songs.count(), 1);
        QCOMPARE(songs.at(0).at(0).value<QList<MB::MusicInfor>>().at(0).Title, QStringLiteral("Only"));
        m_service->fail(Paths::freeListen, 500);
        threads->DownRandMusicLst(QStringLiteral("en"), 20);
        QTRY_COMPARE(error.count(), 1);
        QCOMPARE(songs.count(), 1);
        // Two entries, one for the song list and one for the error, both from the worker.
        QCOMPARE(parsedIn, (QList<QThread *>{threads->randThread(), threads->randThread()}));
        QCOMPARE(deliveredIn, (QList<QThread *>{qApp->thread(), qApp->thread()}));
        // The manager and its thread outlive this function, while the recording slots refer to its
        // local lists.
        disconnect(threads->randThread(), nullptr, this, nullptr);
        disconnect(threads, nullptr, this, nullptr);
    }

    // Requests cross into the list's thread queued, so one made before its
    // loop runs is answered once it does.
    void freeListenRequestsBeforeTheLoopRuns()
    {
        HarmovoService::Song song;
        song.libId = "6";
        song.title = "Early";
        song.src = "http://127.0.0.1/early.mp3";
        m_service->protocol.setSongs({song});
        // The test does not call start(); the object has to get its loop running by itself.
        RecRandThread *thread = new RecRandThread;
        QStringList answers;
        // Queued, so that answers is touched in the test's thread alone. value(0) gives a default
        // entry for an empty list, so that case fails the comparison instead of reading out of
        // range.
        connect(thread, &RecRandThread::SendRandMusicLst, this,
                [&answers](const QList<MB::MusicInfor> &list) { answers << list.value(0).Title; }, Qt::QueuedConnection);
        connect(thread, &RecRandThread::NetwkError, this, [&answers](const QString &) { answers << "error"; },
                Qt::QueuedConnection);
        thread->DownLoadList(QStringLiteral("en"), 20);
        QTRY_COMPARE(answers, QStringList{"Early"});
        // quit() only asks the loop to end. The wait has to succeed before the delete, because Qt
        // aborts the program when a running QThread is destroyed.
        thread->quit();
        QVERIFY(thread->wait(5000));
        delete thread;
    }

    void questionBeforeTheLoopRuns()
    {
        m_service->protocol.addPicture("Early", OnlineTest::pngBytes().toStdString());
        QStringList answer;
        PicDownloadThread *thread = new PicDownloadThread;
        // Queued for the same reason as the song list above: the lambda writes a local of the
        // test's thread.
        connect(thread, &PicDownloadThread::SendArtPic, this,
                [&answer](const QString &path, const QString &id) { answer = QStringList({path, id}); },
                Qt::QueuedConnection);
        thread->GetArtPic(QStringLiteral("21"), QStringLiteral("T"), QStringLiteral("Early"), QString());
        QTRY_COMPARE(answer, QStringList({OnlineFiles::picturePath(QStringLiteral("Early")), QStringLiteral("21")}));
        thread->quit();
        QVERIFY(thread->wait(5000));
        delete thread;
    }

    void threadsEndWithTheApplication_data()
    {
        // The text is handed to the helper program as its single argument.
        QTest::addColumn<QString>("mode");
        QTest::newRow("event loop quits") << "exec";
        QTest::newRow("application object destroyed") << "destroy";
    }
    void threadsEndWithTheApplication()
    {
        QFETCH(QString, mode);
        QProcess probe;
        // A separate process is needed because the end of the application object is under test,
        // and this process needs its own until the run is over.
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/online_quitprobe"), {mode});
        QVERIFY(probe.waitForFinished(30000));
        // Kept in a variable because reading empties the channel and both checks below use the
        // text.
        const QByteArray errors = probe.readAllStandardError();
        // The exit code has a meaning only after a normal exit, so the status is checked first; a
        // crash or abort fails here.
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 probe.readAllStandardOutput() + errors);
        // Qt reports faults such as a thread destroyed while running, or a timer stopped from the
        // wrong thread, as messages on standard error. Some of these leave the exit code at 0, so
        // the text is searched as well.
        QVERIFY2(!errors.contains("QThread") && !errors.contains("QObject") && !errors.contains("Timers"),
                 errors.constData());
    }

    void killPicThreadAbandonsADownload()
    {
        m_service->hang(Paths::artistPicture);
        CThreadMgr *threads = CThreadMgr::GetThreadMgr();
        QSignalSpy answers(threads, &CThreadMgr::NoArtPic);
        threads->DownArtistPic(QStringLiteral("31"), QStringLiteral("T"), QStringLiteral("Hung"), QString());
        // The download has to be under way at the service, or KillPicThread would meet an idle
        // thread and prove nothing.
        QTRY_COMPARE(m_service->requestsTo(Paths::artistPicture).size(), size_t(1));
        threads->KillPicThread();
        // Checked with no wait in between: KillPicThread returns only after the thread has ended.
        QVERIFY(threads->picThread()->isFinished());
        QTest::qWait(100);
        QCOMPARE(answers.count(), 0);
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output is included here, after
// the class is complete.
HARMOVO_TEST_MAIN_CORE(TestThreads)
#include "tst_threads.moc"
