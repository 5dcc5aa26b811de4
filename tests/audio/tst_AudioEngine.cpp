// The audio engine with local files and cached songs, through the null
// output: signals, states, positions, volume slides and replacing sources.

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/engine/MusicCacheMgr.h"
#include "app/core/engine/MusicFileIO.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/EngineSignalLog.h"
#include "tests/audio/LevelProbe.h"
#include "tests/common/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// 32768 / 8 = 4096, the peak expected at volume 1.0.
const int kFull = 32768 / 8;  // the fixtures' amplitude
// Nothing listens there: a URL that reaches no server fails at once.
const QString kDeadUrl = QStringLiteral("http://127.0.0.1:9/cached.mp3");

// The largest peak of the blocks with index in [from, to). Both ends are clamped to the list, so a
// caller may pass size() - 3 for a short one; an empty range gives 0.
int peakOf(const QVector<LevelProbe::Block> &blocks, int from, int to)
{
    int peak = 0;
    for (int i = qMax(0, from); i < qMin(to, blocks.size()); ++i)
        peak = qMax(peak, blocks[i].peak);
    return peak;
}

} // namespace

// The audio library is set up once for the whole run, while each test gets a new engine, so
// volume, source and state do not carry over from one test to the next.
class AudioEngineTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CBassPlayer> engine;

    // Only format and length vary; the rest keeps the defaults of Tone, so tests asking for the
    // same pair share one file.
    QString fixture(const QString &format, double secs)
    {
        AudioFixtures::Tone tone;
        tone.format = format;
        tone.seconds = secs;
        return AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("audio")), tone);
    }

    // Gives an empty array when the file cannot be opened.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(CBassPlayer::InitBass());
    }

    void cleanupTestCase()
    {
        QVERIFY(CBassPlayer::FreeBass());
    }

    void init()
    {
        engine.reset(new CBassPlayer);
    }

    void cleanup()
    {
        engine->stop();
        engine.reset();
    }

    // The "file url" row points at a file that does exist, so it shows that the form of the source
    // decides, not a missing file.
    void sourcesWithoutAStream_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing file") << QStringLiteral("/no/such/folder/song.mp3");
        // Only a leading "/" names a file; anything else is a network URL.
        QTest::newRow("file url") << QStringLiteral("file://") + fixture(QStringLiteral("mp3"), 0.5);
        QTest::newRow("relative path") << QStringLiteral("music/song.mp3");
    }

    void sourcesWithoutAStream()
    {
        QFETCH(QString, source);
        EngineSignalLog log(engine.get());
        engine->setSource(source);
        // Checked before play(), so these are the values left by setSource alone.
        QCOMPARE(engine->state(), StoppedState);
        QCOMPARE(engine->currentTime(), 0);
        QCOMPARE(engine->totalTime(), qint64(0));
        engine->play();
        // The single line comes from play(); setSource has signalled nothing for a source it could
        // not open.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
    }

    void playsALocalFileToItsEnd()
    {
        const QString path = fixture(QStringLiteral("mp3"), 1.0);
        engine->setVolume(1.0);
        EngineSignalLog log(engine.get());
        engine->setSource(path);
        // Delivers signals queued from other threads, so that the empty log below covers those
        // too.
        QCoreApplication::processEvents();
        QVERIFY(log.lines().isEmpty());  // a local file reports no download
        const qint64 total = engine->totalTime();
        // MP3 is coded in frames of 1152 samples, about 26 ms at 44100 Hz, so the length need not
        // be exactly 1000 ms.
        QVERIFY2(qAbs(total - 1000) <= 30, qPrintable(QString::number(total)));
        // Asked a second time to show that an unchanged length adds no further "total" line.
        QCOMPARE(engine->totalTime(), total);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("total %1").arg(total)});  // once, on the change

        QElapsedTimer clock;
        clock.start();
        engine->play();
        QCOMPARE(engine->state(), PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("finished")), 1, 3000);
        // The lower bound shows that the song runs in real time, and is not drained as fast as it
        // can be decoded.
        QVERIFY(clock.elapsed() >= 900);
        // "buffer 100" may still be on its way when "finished" is seen, so the full count is
        // awaited before the order is compared.
        QTRY_COMPARE(log.lines().size(), 3);
        QCOMPARE(log.lines().mid(1), (QStringList{QStringLiteral("finished"), QStringLiteral("buffer 100")}));
        QCOMPARE(engine->state(), StoppedState);
        // After a natural end the position stays at the end, unlike after stop(), which puts it
        // back to 0.
        QVERIFY(qAbs(engine->currentTime() - total) <= 30);
    }

    void volumeChangesAreSignalledOnce()
    {
        // A new engine starts silent, so tests that measure a level must set the volume first.
        QCOMPARE(engine->volume(), 0.0);
        EngineSignalLog log(engine.get());
        engine->setVolume(0.5);
        engine->setVolume(0.5);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("volume 0.5")});
        QCOMPARE(engine->volume(), 0.5);
    }

    // WAV keeps the samples uncompressed, so the measured peaks follow the fade closely. The
    // windows look at its start, its middle and the time just after its end.
    void playFadesInOverHalfASecond()
    {
        LevelProbe probe;
        engine->setVolume(0.8);
        engine->setSource(fixture(QStringLiteral("wav"), 2.0));
        engine->play();
        QTest::qWait(700);
        // 4096 * 8 / 10 = 3276. The start must stay below 655, the middle between 1092 and 2184 (a
        // straight slide passes 1638 at 0.25 s), and the end within 163 of the target.
        const int target = kFull * 8 / 10;
        QVERIFY2(probe.peakBetween(0, 0.05) < target / 5, qPrintable(QString::number(probe.peakBetween(0, 0.05))));
        const int middle = probe.peakBetween(0.22, 0.28);
        QVERIFY2(middle > target / 3 && middle < target * 2 / 3, qPrintable(QString::number(middle)));
        QVERIFY(qAbs(probe.peakBetween(0.52, 0.65) - target) < target / 20);
    }

    // The volume is left at its initial 0.
    void silentFromTheFirstSampleAtVolumeZero()
    {
        LevelProbe probe;
        engine->setSource(fixture(QStringLiteral("wav"), 2.0));
        engine->play();
        QTest::qWait(300);
        // Without this check the zero peak below would also pass if no block had arrived at all.
        QVERIFY(probe.frames() > 0);
        QCOMPARE(probe.peakBetween(0, 10), 0);
    }

    void pauseAndPlayResumeWhereItStood()
    {
        LevelProbe probe;
        engine->setVolume(1.0);
        engine->setSource(fixture(QStringLiteral("flac"), 2.0));
        engine->play();
        // Longer than the half-second fade, so the level has reached its full height before the
        // pause.
        QTest::qWait(600);
        engine->pause();
        QCOMPARE(engine->state(), PausedState);
        const int paused = engine->currentTime();
        QVERIFY2(paused > 450 && paused < 800, qPrintable(QString::number(paused)));
        const QVector<LevelProbe::Block> before = probe.blocks();
        QTest::qWait(300);
        QCOMPARE(engine->currentTime(), paused);

        engine->play();
        QCOMPARE(engine->state(), PlayingState);
        QTest::qWait(150);
        const int resumed = engine->currentTime();
        // A position that had run on during the 300 ms pause would be about 450 ms ahead here and
        // break the upper bound.
        QVERIFY2(resumed > paused && resumed <= paused + 300, qPrintable(QString::number(resumed - paused)));
        // The pause froze the level where it stood; playing slides on from there.
        const QVector<LevelProbe::Block> after = probe.blocks();
        // The probe only appends, so before.size() is the index of the first block after the
        // snapshot. The last three blocks before it are compared with the first three after it; a
        // fade started again from zero would fall short by far more than the 409 allowed.
        const int frozen = peakOf(before, before.size() - 3, before.size());
        QVERIFY(frozen > kFull * 9 / 10);
        QVERIFY(qAbs(peakOf(after, before.size(), before.size() + 3) - frozen) < kFull / 10);
    }

    // Both seek() and setSeek() are tried, each with a target past the end and one inside the
    // song. A target past the end, even by only 40 ms, leaves the position at 0.
    void seekStaysInsideTheSong()
    {
        engine->setSource(fixture(QStringLiteral("mp3"), 1.0));
        const qint64 total = engine->totalTime();
        engine->seek(int(total) + 1000);
        QCOMPARE(engine->currentTime(), 0);
        engine->setSeek(int(total) + 40);
        QCOMPARE(engine->currentTime(), 0);
        engine->seek(500);
        QCOMPARE(engine->currentTime(), 500);
        engine->setSeek(250);
        QCOMPARE(engine->currentTime(), 250);
        QCOMPARE(engine->state(), StoppedState);  // seeking does not start playing
    }

    void stopFreesTheStream()
    {
        engine->setSource(fixture(QStringLiteral("mp3"), 1.0));
        engine->play();
        QTest::qWait(100);
        // Attached after play(), so the log holds only what stop() and the second play() signal.
        EngineSignalLog log(engine.get());
        engine->stop();
        QCOMPARE(engine->state(), StoppedState);
        QCOMPARE(engine->currentTime(), 0);
        engine->play();
        // The same line as for an engine without a source: play() finds nothing to resume, so
        // stop() did more than rewind.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
    }

    void aNewSourceReplacesThePlayingOne()
    {
        engine->setVolume(1.0);
        engine->setSource(fixture(QStringLiteral("mp3"), 0.5));
        engine->play();
        QTest::qWait(200);
        // Attached before the switch, so a late "finished" or "buffer" of the first song would
        // show up.
        EngineSignalLog log(engine.get());
        engine->setSource(fixture(QStringLiteral("flac"), 2.0));
        QCOMPARE(engine->state(), StoppedState);
        QCOMPARE(engine->currentTime(), 0);
        QTest::qWait(500);  // past the first song's end
        QVERIFY(log.lines().isEmpty());
        // Asked last, because a newly found length would itself add a "total" line to the log
        // checked above.
        QVERIFY(qAbs(engine->totalTime() - 2000) <= 30);
    }

    // The song is stored under a URL that cannot be reached, so it can only play if the cache
    // supplies it.
    void cachedSongPlaysFromMemory()
    {
        const QByteArray song = bytesOf(fixture(QStringLiteral("mp3"), 0.8));
        QVERIFY(MusicCacheMgr::getMusCacheMgrPtr()->SavaMusic(kDeadUrl, song));
        engine->setVolume(1.0);
        EngineSignalLog log(engine.get());
        engine->setSource(kDeadUrl);
        // No event loop has run since setSource, so the line must have been signalled directly
        // within that call.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("buffer 100")});  // inside setSource
        engine->play();
        QCOMPARE(engine->state(), PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("finished")), 1, 3000);
        QTRY_COMPARE(log.lines().size(), 3);
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("buffer 100"), QStringLiteral("finished"),
                                           QStringLiteral("buffer 100")}));
        // The cache file is named after the URL, which other tests use too; left in place, it
        // would give them a playable song.
        QVERIFY(QFile::remove(MusicFileIO::pathOf(QString::fromLatin1(MusicCacheMgr::cryptFileName(kDeadUrl)))));
    }

    // Each row is the raw content of a cache file: one with its first four bytes changed, one with
    // a valid header in front of bytes that are no audio, and one that ends after the header.
    void damagedCacheFallsBackToTheUrl_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray song = bytesOf(fixture(QStringLiteral("mp3"), 0.5));
        QByteArray header = QByteArray::fromHex("514d4346000000001000000001000000");
        QTest::newRow("wrong tag") << QByteArray("XXXX") + header.mid(4);
        QByteArray noise(4000, '\x5a');
        QByteArray noiseHeader = header;
        const qint32 n = noise.size();
        // Bytes 4 to 7 of the header take the length of the data, here 4000, so the length agrees
        // with what follows and only the content is wrong.
        memcpy(noiseHeader.data() + 4, &n, 4);
        QTest::newRow("not audio") << noiseHeader + noise;
        QTest::newRow("header only") << header;
    }

    void damagedCacheFallsBackToTheUrl()
    {
        QFETCH(QByteArray, file);
        const QString path = MusicFileIO::pathOf(QString::fromLatin1(MusicCacheMgr::cryptFileName(kDeadUrl)));
        {
            // The inner block closes the file, which writes out buffered data before the engine
            // reads it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        EngineSignalLog log(engine.get());
        engine->setSource(kDeadUrl);  // no server there: no stream at all
        engine->play();
        // A "buffer 100" line here would mean that the damaged file had been accepted as a cached
        // song.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("state 5 2")});
        // Removing also checks that the file is still there, so the failed attempt did not delete
        // it.
        QVERIFY(QFile::remove(path));
    }

    void enginesPlayTogether()
    {
        // A second call reports false, and the engines below still play after it.
        QVERIFY(!CBassPlayer::InitBass());  // already initialised: harmless
        CBassPlayer second;
        // Only the second engine is logged; its volume stays at 0, which does not keep it from
        // reaching the end.
        EngineSignalLog log(&second);
        engine->setSource(fixture(QStringLiteral("wav"), 0.5));
        second.setSource(fixture(QStringLiteral("aac"), 0.5));
        engine->play();
        second.play();
        QCOMPARE(engine->state(), PlayingState);
        QCOMPARE(second.state(), PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("finished")), 1, 3000);
        second.stop();
    }
};

HARMOVO_TEST_MAIN_CORE(AudioEngineTest)
#include "tst_AudioEngine.moc"
