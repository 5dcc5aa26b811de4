// The audio engine streaming URLs from the local service: download
// progress, caching of complete downloads, truncation, a server that never
// answers, stalls, replaced streams and damaged cache files.

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/engine/MusicCacheMgr.h"
#include "app/core/engine/MusicFileIO.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/EngineSignalLog.h"
#include "tests/common/TestSupport.h"
#include "tests/service/TestService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <memory>

using HarmovoService::Fault;
using HarmovoService::TestService;

// One local service and one song serve all tests. The tests give their songs different names,
// because the cache goes by URL: a name used twice could be answered from an earlier test's
// download, and the request counts would mix.
class AudioEngineNetTest : public QObject
{
    Q_OBJECT

private:
    TestService service;
    std::unique_ptr<CBassPlayer> engine;
    QByteArray song;       // a 2 s MP3 at 128 kbit/s
    QString songPath;

    // Publishes the shared song under a new path with the given fault, and returns its full URL.
    // The default fault is a plain Fault().
    QString serve(const QString &name, const Fault &fault = Fault())
    {
        const std::string path = "/music/" + name.toStdString();
        service.serveFile(path, songPath.toStdString(), "audio/mpeg");
        service.setFault(path, fault);
        return QString::fromStdString(service.baseUrl() + path);
    }

    static Fault throttled(int64_t bytesPerSecond)
    {
        Fault fault;
        fault.throttleBytesPerSec = bytesPerSecond;
        return fault;
    }

    // Lets tests look at the file on disk itself, which tells a missing cache file from one that
    // cannot be loaded.
    static QString cacheFile(const QString &url)
    {
        return MusicFileIO::pathOf(QString::fromLatin1(MusicCacheMgr::cryptFileName(url)));
    }

    // The array stays empty unless LoadMusic fills it, so callers can poll this until it equals
    // the song.
    static QByteArray cached(const QString &url)
    {
        QByteArray out;
        MusicCacheMgr::getMusCacheMgrPtr()->LoadMusic(url, out);
        return out;
    }

    // Requests are recorded by path and the URL also holds the host, hence the comparison by
    // ending.
    int requestsFor(const QString &url) const
    {
        int n = 0;
        for (const auto &r : service.requests())
            n += url.endsWith(QString::fromStdString(r.path)) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(CBassPlayer::InitBass());
        QVERIFY(service.start());
        AudioFixtures::Tone tone;
        tone.seconds = 2.0;
        songPath = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("audio")), tone);
        QFile file(songPath);
        // Also fails when the tone could not be made, since its path is then empty.
        QVERIFY(file.open(QIODevice::ReadOnly));
        song = file.readAll();
        // Two seconds at 128 kbit/s are about 32000 bytes. The throttle rates and waits below
        // count on roughly that size.
        QVERIFY(song.size() > 20000);
    }

    void cleanupTestCase()
    {
        service.stop();
        QVERIFY(CBassPlayer::FreeBass());
    }

    void init()
    {
        engine.reset(new CBassPlayer);
        engine->setVolume(1.0);
    }

    void cleanup()
    {
        engine->stop();
        engine.reset();
    }

    // At 64 KiB/s the 32000 bytes take about half a second, well under the song's 2 s, so playback
    // does not run dry.
    void percentagesRiseToAHundredAndTheSongIsCached()
    {
        const QString url = serve(QStringLiteral("rising.mp3"), throttled(64 * 1024));
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        QTRY_VERIFY_WITH_TIMEOUT(log.bufferPercents().contains(100), 5000);
        const QList<int> percents = log.bufferPercents();
        // Strictly rising values from 0 to 100 allow at most 101 reports.
        QVERIFY2(percents.size() <= 101, qPrintable(QString::number(percents.size())));
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents[i] > percents[i - 1]);
        QVERIFY(percents.size() > 2);  // it played while it downloaded
        // Polled, because the cache file may be written a little after the report of 100.
        QTRY_COMPARE(cached(url), song);
        // The length is known once the download has ended.
        QVERIFY(qAbs(engine->totalTime() - 2000) <= 40);
        QCOMPARE(log.count(QStringLiteral("total")), 1);
        QCOMPARE(requestsFor(url), 1);
    }

    void aCompleteDownloadIsCachedWhilePaused()
    {
        const QString url = serve(QStringLiteral("paused.mp3"), throttled(64 * 1024));
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        // Paused at once, so nearly the whole download has to go on without playback asking for
        // data.
        engine->pause();
        QTRY_VERIFY_WITH_TIMEOUT(log.bufferPercents().contains(100), 5000);
        QCOMPARE(engine->state(), PausedState);
        QTRY_COMPARE(cached(url), song);

        // Played again, the song comes from the cache: no request, and 100 at once.
        CBassPlayer again;
        EngineSignalLog againLog(&again);
        again.setSource(url);
        QCOMPARE(againLog.lines(), QStringList{QStringLiteral("buffer 100")});
        // Still the one request of the first engine.
        QCOMPARE(requestsFor(url), 1);
        again.stop();
    }

    void aTruncatedDownloadIsNotCached()
    {
        Fault fault = throttled(64 * 1024);
        // Cut at about 16000 bytes, which is one second of sound.
        fault.truncateAfter = song.size() / 2;
        const QString url = serve(QStringLiteral("truncated.mp3"), fault);
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        // It plays as far as the data reaches, then ends.
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("finished")), 1, 5000);
        QVERIFY(!log.bufferPercents().isEmpty());
        QVERIFY(log.bufferPercents().last() == 100);  // the end of any stream reports 100
        // The report before the closing 100 shows how far the download really came: about 50
        // percent, with some room up to 60.
        QVERIFY(log.bufferPercents().mid(0, log.bufferPercents().size() - 1).last() < 60);
        // Looks for the file itself, as an incomplete one that merely fails to load would also be
        // wrong here.
        QVERIFY(!QFile::exists(cacheFile(url)));
    }

    void aStalledStreamBuffersAndResumes()
    {
        // Half the song's bit rate: playback catches up with the download.
        const QString url = serve(QStringLiteral("stalling.mp3"), throttled(8 * 1024));
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        QList<EngineState> seen;
        QElapsedTimer clock;
        clock.start();
        // The state is sampled every 20 ms and noted only when it changes. qWait runs the event
        // loop, without which "finished" would never reach the log; the 8 s limit ends the loop if
        // it does not come.
        while (log.count(QStringLiteral("finished")) == 0 && clock.elapsed() < 8000) {
            const EngineState state = engine->state();
            if (seen.isEmpty() || seen.last() != state)
                seen << state;
            QTest::qWait(20);
        }
        QCOMPARE(log.count(QStringLiteral("finished")), 1);
        const int firstStall = seen.indexOf(BufferingState);
        QVERIFY2(firstStall >= 0, "never buffered");
        // The search starts at the first stall, so the playing state from before it does not
        // count; indexOf gives -1 when there is none.
        QVERIFY2(seen.indexOf(PlayingState, firstStall) > firstStall, "never resumed");
        // The position ends at the full length, so the stalls cost time but no part of the song.
        QVERIFY(qAbs(engine->currentTime() - 2000) <= 40);
        QTRY_COMPARE(cached(url), song);
    }

    void progressOfAReplacedStreamChangesNothing()
    {
        // At 16 KiB/s the download needs about 2 s, so it is still under way when the source is
        // replaced.
        const QString url = serve(QStringLiteral("replaced.mp3"), throttled(16 * 1024));
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        QTRY_VERIFY_WITH_TIMEOUT(!log.bufferPercents().isEmpty(), 3000);
        // Sleeping does not run the event loop, so reports from other threads stay undelivered
        // until after the switch.
        QThread::msleep(300);  // the download's reports queue up meanwhile
        engine->setSource(songPath);
        log.clear();
        QTest::qWait(1500);  // the old download would have ended by now
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(QLatin1String(", "))));
        // The abandoned download must not leave a partial file in the cache either.
        QVERIFY(!QFile::exists(cacheFile(url)));
        QVERIFY(qAbs(engine->totalTime() - 2000) <= 40);
    }

    // Reports of a stream that arrives fast are still queued when the user
    // switches to a local song: none of them may reach the new song.
    void queuedReportsOfAReplacedStreamAreDropped()
    {
        // Whether a report is queued at the moment of the switch depends on timing, so the switch
        // is repeated. Each round has its own URL, so that none can be served from the cache.
        for (int round = 0; round < 8; ++round) {
            const QString url = serve(QStringLiteral("fast%1.mp3").arg(round), throttled(64 * 1024));
            EngineSignalLog log(engine.get());
            engine->setSource(url);
            engine->play();
            QTRY_VERIFY_WITH_TIMEOUT(!log.bufferPercents().isEmpty(), 3000);
            // About 7900 bytes arrive in this time, a quarter of the song, so many percentages can
            // be waiting.
            QThread::msleep(120);  // a busy GUI thread: the download's reports queue up
            engine->setSource(songPath);
            engine->play();
            log.clear();  // only what is already queued, nothing is delivered here
            // Here the event loop runs and delivers whatever is still queued.
            QTest::qWait(150);
            QVERIFY2(log.lines().isEmpty(), qPrintable(QStringLiteral("round %1: %2")
                                                           .arg(round)
                                                           .arg(log.lines().join(QLatin1String(", ")))));
            // An old report acting on the new song could also change its state without adding a
            // line to the log.
            QCOMPARE(engine->state(), PlayingState);
            QVERIFY(engine->currentTime() > 0);
        }
    }

    void aDamagedCacheFileIsReplacedByTheNextDownload()
    {
        const QString url = serve(QStringLiteral("damaged.mp3"));
        {
            QFile file(cacheFile(url));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray header = QByteArray::fromHex("514d4346000000001000000001000000");
            // The header states the full length while only half of the data follows.
            const qint32 length = song.size();
            memcpy(header.data() + 4, &length, 4);
            file.write(header + song.left(song.size() / 2));  // cut short
        }
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        QTRY_COMPARE_WITH_TIMEOUT(cached(url), song, 5000);
        // One request shows that the cut file was not played but the song fetched again.
        QCOMPARE(requestsFor(url), 1);
        QCOMPARE(log.bufferPercents().last(), 100);
    }

    void aMissingSongGivesNoStream()
    {
        // The service is running, but no test serves a file under this path.
        const QString url = QString::fromStdString(service.baseUrl()) + QStringLiteral("/music/none.mp3");
        EngineSignalLog log(engine.get());
        engine->setSource(url);
        engine->play();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
        QCOMPARE(engine->state(), StoppedState);
    }

    void aServerWithAnUntrustedCertificateIsRefused()
    {
        // openssl's own HTTPS file server, with a certificate that no CA signed.
        const QString dir = HarmovoTest::scratchDir(QStringLiteral("tls"));
        // copy() does not overwrite, so it fails when an earlier run has left the file; that copy
        // will do.
        QVERIFY(QFile::copy(songPath, dir + QStringLiteral("/song.mp3")) || QFile::exists(dir + QStringLiteral("/song.mp3")));
        QProcess req;
        req.setWorkingDirectory(dir);
        // -nodes leaves the key without a passphrase and -subj fills in the name, so openssl has
        // nothing to ask for.
        req.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                              "/CN=127.0.0.1", "-keyout", "key.pem", "-out", "cert.pem"});
        QVERIFY2(req.waitForFinished(20000) && req.exitCode() == 0, "openssl could not make a certificate");
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one; it is closed again so
        // that openssl can take that port.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        QProcess server;
        server.setWorkingDirectory(dir);
        // -WWW serves files relative to the working directory, which is why the song was copied
        // there.
        server.start(QStringLiteral("openssl"), {"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert",
                                                 "cert.pem", "-key", "key.pem", "-WWW", "-quiet"});
        QVERIFY(server.waitForStarted(5000));
        // A started process need not be listening yet, so connections are tried until one
        // succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                return socket.waitForConnected(200);
            }(),
            5000);

        EngineSignalLog log(engine.get());
        QElapsedTimer clock;
        clock.start();
        engine->setSource(QStringLiteral("https://127.0.0.1:%1/song.mp3").arg(port));
        // The bound lies below the 4.5 s or more that an unanswered request takes in the test
        // after this one.
        QVERIFY(clock.elapsed() < 4000);  // refused, not timed out
        engine->play();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
        server.kill();
        // Waits for the process to end, so the QProcess is not destroyed while it still runs.
        server.waitForFinished(2000);
    }

    void aServerThatNeverAnswersTimesOut()
    {
        // A service of its own: the hanging request holds its worker until stop.
        TestService silent;
        QVERIFY(silent.start());
        Fault fault;
        fault.hang = true;
        silent.setFault("*", fault);
        EngineSignalLog log(engine.get());
        QElapsedTimer clock;
        clock.start();
        engine->setSource(QString::fromStdString(silent.baseUrl()) + QStringLiteral("/music/song.mp3"));
        // setSource blocks until it gives up, so the time it took is the timeout itself: about 5
        // s, with room for a slow machine.
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 4500 && took < 7000, qPrintable(QString::number(took)));
        engine->play();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
        silent.stop();
    }
};

HARMOVO_TEST_MAIN_CORE(AudioEngineNetTest)
#include "tst_AudioEngineNet.moc"
