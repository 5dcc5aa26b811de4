// The audio layer on its own, through the null output: formats, refused
// input, handles, real-time position, pause, seeking, end syncs and volume.

#include "platform/audio/HarmovoAudio.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/LevelProbe.h"
#include "tests/common/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>

namespace {

// Drives the BASS-style calls against short generated tones and checks handles, error codes,
// positions and output levels. initTestCase opens the output once and the tests that follow share
// it, each opening its own streams. Tests that play a stream wait in real time, so their limits
// are windows around the expected moment, not exact values. End syncs report through an
// EndCounter, and loudness is read from the blocks a LevelProbe holds. The last test closes the
// layer and must leave it initialised again for cleanupTestCase.
const int kFull = 32768 / 8;  // the fixtures' amplitude

// Passes a failed length or position straight through: those calls return QWORD(-1), which
// converts to a negative time, so a bad handle cannot look like 0.0 seconds.
double seconds(DWORD handle, QWORD bytes)
{
    return BASS_ChannelBytes2Seconds(handle, bytes);
}

double position(DWORD handle)
{
    return seconds(handle, BASS_ChannelGetPosition(handle, BASS_POS_BYTE));
}

double length(DWORD handle)
{
    return seconds(handle, BASS_ChannelGetLength(handle, BASS_POS_BYTE));
}

// The highest peak in the half-open range [from, to), clamped to the blocks that exist. Callers
// can therefore pass size() - 3 when fewer than three blocks were recorded; an empty range gives
// 0.
int peakOf(const QVector<LevelProbe::Block> &blocks, int from, int to)
{
    int peak = 0;
    for (int i = qMax(0, from); i < qMin(to, blocks.size()); ++i)
        peak = qMax(peak, blocks[i].peak);
    return peak;
}

// Counts end syncs. The count is atomic because a sync callback may run on another thread than the
// test that polls it. The address travels as the sync's user pointer, so the counter has to
// outlive the stream it is attached to.
struct EndCounter
{
    std::atomic<int> count{0};
    static void proc(HSYNC, DWORD, DWORD, void *user) { ++static_cast<EndCounter *>(user)->count; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls X_data first to supply
// the rows for X. The order matters here, since the last test shuts the layer down and starts it
// again.
class AudioLayerTest : public QObject
{
    Q_OBJECT

private:
    // Writes a tone and returns its path. The default of 0.6 s is what opensFormat compares
    // lengths with and what the 550 ms limit in playsEveryFormatToItsEnd rests on, so change them
    // together.
    QString fixture(const QString &format, double secs = 0.6)
    {
        AudioFixtures::Tone tone;
        tone.format = format;
        tone.seconds = secs;
        return AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("audio")), tone);
    }

    // Passes no flags, so the name goes in as an encoded byte string and not as UTF-16. Failure
    // returns 0, and the reason has to be read from BASS_ErrorGetCode before another call replaces
    // it.
    HSTREAM open(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        return BASS_StreamCreateFile(FALSE, name.constData(), 0, 0, 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
        // The high word of the version holds the major and minor number: 0x0204 is 2.4.
        QCOMPARE(BASS_GetVersion() >> 16, DWORD(0x0204));
    }

    void cleanupTestCase()
    {
        BASS_Free();
    }

    void opensFormat_data()
    {
        QTest::addColumn<QString>("format");
        for (const QString &format : AudioFixtures::formats())
            QTest::newRow(qPrintable(format)) << format;
    }

    // Opening alone must not start anything: the channel is stopped at position 0, yet its length
    // is already known. The length may be off by less than 30 ms, so 0.6 s passes from just above
    // 0.57 to just under 0.63.
    void opensFormat()
    {
        QFETCH(QString, format);
        const QString path = fixture(format);
        QVERIFY(!path.isEmpty());
        const HSTREAM h = open(path);
        QVERIFY2(h, qPrintable(QStringLiteral("error %1").arg(BASS_ErrorGetCode())));
        QVERIFY(qAbs(length(h) - 0.6) < 0.03);
        QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
        QCOMPARE(position(h), 0.0);
        QCOMPARE(BASS_StreamGetFilePosition(h, BASS_FILEPOS_END), QWORD(QFileInfo(path).size()));
        QVERIFY(BASS_StreamFree(h));
    }

    void playsEveryFormatToItsEnd()
    {
        // All formats at once: several streams share the output.
        QList<HSTREAM> streams;
        EndCounter ends;
        for (const QString &format : AudioFixtures::formats()) {
            const HSTREAM h = open(fixture(format));
            QVERIFY(h);
            QVERIFY(BASS_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_ONETIME, 0, EndCounter::proc, &ends));
            streams << h;
        }
        // Started before the first play call, so the time measured covers the whole of each tone.
        // The 550 ms limit leaves 50 ms of slack below the nominal 600.
        QElapsedTimer clock;
        clock.start();
        for (HSTREAM h : streams)
            QVERIFY(BASS_ChannelPlay(h, FALSE));
        QTRY_COMPARE_WITH_TIMEOUT(ends.count.load(), streams.size(), 3000);
        QVERIFY2(clock.elapsed() >= 550, "ended before its time");
        for (HSTREAM h : streams) {
            QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
            // A stream that has run out keeps its position at the end and does not jump back to 0.
            QVERIFY(qAbs(position(h) - length(h)) < 0.03);
            BASS_StreamFree(h);
        }
        // Gives a wrongly repeated sync time to arrive before the count is compared again.
        QTest::qWait(50);
        QCOMPARE(ends.count.load(), streams.size());  // one-time syncs fire once
    }

    void memoryStreamMatchesFile()
    {
        const QString path = fixture(QStringLiteral("mp3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The stream is given a pointer into bytes, so bytes stays in scope, unmodified, until the
        // stream has been freed.
        const HSTREAM fromMemory = BASS_StreamCreateFile(TRUE, bytes.constData(), 0, QWORD(bytes.size()), 0);
        const HSTREAM fromFile = open(path);
        QVERIFY(fromMemory && fromFile);
        QCOMPARE(BASS_ChannelGetLength(fromMemory, BASS_POS_BYTE), BASS_ChannelGetLength(fromFile, BASS_POS_BYTE));
        QCOMPARE(BASS_StreamGetFilePosition(fromMemory, BASS_FILEPOS_END), QWORD(bytes.size()));
        BASS_StreamFree(fromMemory);
        BASS_StreamFree(fromFile);
    }

    // Each row gives the content, the way it is opened and the expected error. A null QByteArray
    // and an empty one differ here: QByteArray() leaves the file unwritten and expects FILEOPEN,
    // while QByteArray("") creates a file of zero bytes and expects FILEFORM.
    void refusesWhatItCannotPlay_data()
    {
        QTest::addColumn<QByteArray>("content");  // written to a file first; null: no file
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<int>("error");
        QTest::newRow("missing file") << QByteArray() << false << BASS_ERROR_FILEOPEN;
        QTest::newRow("empty file") << QByteArray("") << false << BASS_ERROR_FILEFORM;
        QTest::newRow("text file") << QByteArray("not audio at all\n").repeated(40) << false << BASS_ERROR_FILEFORM;
        QByteArray noise;
        // A fixed formula instead of random numbers, so each run tests the same bytes: 13, 151, 38
        // and so on, with values from 0 to 250.
        for (int i = 0; i < 20000; ++i)
            noise.append(char((i * 7919 + 13) % 251));
        QTest::newRow("noise file") << noise << false << BASS_ERROR_FILEFORM;
        QTest::newRow("noise in memory") << noise << true << BASS_ERROR_FILEFORM;
        // The explicit length of 10 keeps the zero bytes; without it the array would end at the
        // first one, after four bytes.
        QTest::newRow("truncated mp3 header") << QByteArray("ID3\x04\x00\x00\x00\x00\x10\x00", 10) << false
                                              << BASS_ERROR_FILEFORM;
    }

    void refusesWhatItCannotPlay()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, inMemory);
        QFETCH(int, error);
        const QString path = HarmovoTest::scratchDir(QStringLiteral("refused")) + QStringLiteral("/")
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        HSTREAM h;
        if (inMemory) {
            h = BASS_StreamCreateFile(TRUE, content.constData(), 0, QWORD(content.size()), 0);
        } else {
            // The inner scope closes the file, and so flushes it, before open() reads it by path.
            if (!content.isNull()) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
            h = open(path);
        }
        QCOMPARE(h, HSTREAM(0));
        QCOMPARE(BASS_ErrorGetCode(), error);
    }

    void refusesUrlsThatAreNotHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file url") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("concat") << QStringLiteral("concat:/etc/passwd");
        QTest::newRow("no scheme") << QStringLiteral("song.mp3");
    }

    // The first two rows name a local path and the third has no scheme. They must fail with the
    // same error as a file that cannot be opened. BASS_UNICODE tells the call that the pointer is
    // to UTF-16 text.
    void refusesUrlsThatAreNotHttp()
    {
        QFETCH(QString, url);
        QCOMPARE(BASS_StreamCreateURL(url.utf16(), 0, BASS_UNICODE, nullptr, nullptr), HSTREAM(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    }

    void invalidHandlesFailQuietly()
    {
        const HSTREAM freed = open(fixture(QStringLiteral("wav")));
        QVERIFY(freed);
        QVERIFY(BASS_StreamFree(freed));
        // Zero was never a handle and freed used to be one; both must be treated alike. Each call
        // reports failure in its own return type: FALSE, QWORD(-1), a negative time or a zero
        // sync, while BASS_ChannelIsActive simply says stopped.
        for (DWORD h : {DWORD(0), freed}) {
            QVERIFY(!BASS_ChannelPlay(h, FALSE));
            QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
            QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
            QCOMPARE(BASS_ChannelGetPosition(h, BASS_POS_BYTE), QWORD(-1));
            QCOMPARE(BASS_ChannelGetLength(h, BASS_POS_BYTE), QWORD(-1));
            QVERIFY(BASS_ChannelBytes2Seconds(h, 1000) < 0);
            QVERIFY(!BASS_ChannelSetPosition(h, 0, BASS_POS_BYTE));
            QVERIFY(!BASS_ChannelSlideAttribute(h, BASS_ATTRIB_VOL, 0, 500));
            QVERIFY(!BASS_ChannelPause(h));
            QVERIFY(!BASS_ChannelStop(h));
            QCOMPARE(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, EndCounter::proc, nullptr), HSYNC(0));
            QVERIFY(!BASS_StreamFree(h));
            QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        }
    }

    void positionIsWhatHasBeenPlayed()
    {
        // Two seconds of tone outlast the waits of 300, 200 and 150 ms, so the end cannot
        // interfere.
        const HSTREAM h = open(fixture(QStringLiteral("flac"), 2.0));
        QVERIFY(h);
        // A stream that has not been played cannot be paused, and the error is NOPLAY, not HANDLE.
        QVERIFY(!BASS_ChannelPause(h));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
        QTest::qWait(300);
        const double playing = position(h);
        QVERIFY2(playing > 0.2 && playing < 0.5, qPrintable(QString::number(playing)));

        QVERIFY(BASS_ChannelPause(h));
        QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_PAUSED);
        const double paused = position(h);
        QTest::qWait(200);
        QCOMPARE(position(h), paused);  // the output stopped at once

        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QTest::qWait(150);
        const double resumed = position(h);
        // Proves that play with FALSE goes on from the pause. If paused is 0.30, about 0.45 is
        // expected and 0.35 to 0.65 accepted; a restart from zero would give about 0.15 and fail.
        QVERIFY2(resumed > paused + 0.05 && resumed < paused + 0.35, qPrintable(QString::number(resumed - paused)));
        BASS_StreamFree(h);
    }

    void seeksInsideTheStreamOnly()
    {
        const HSTREAM h = open(fixture(QStringLiteral("mp3"), 1.0));
        QVERIFY(h);
        EndCounter ends;
        BASS_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_ONETIME, 0, EndCounter::proc, &ends);
        const QWORD end = BASS_ChannelGetLength(h, BASS_POS_BYTE);
        // The end itself is already outside: valid positions run from 0 up to, but not including,
        // the length. The refused seeks must also leave the position at 0.
        QVERIFY(!BASS_ChannelSetPosition(h, end, BASS_POS_BYTE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
        QVERIFY(!BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, 5.0), BASS_POS_BYTE));
        QCOMPARE(position(h), 0.0);

        QVERIFY(BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, 0.7), BASS_POS_BYTE));
        QVERIFY(qAbs(position(h) - 0.7) < 0.001);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QTRY_COMPARE_WITH_TIMEOUT(ends.count.load(), 1, 2000);
        // From 0.7 s of a 1.0 s tone about 300 ms remain. An end after less than 200 ms or more
        // than 600 ms means playback did not start at the place sought.
        QVERIFY2(clock.elapsed() > 200 && clock.elapsed() < 600, qPrintable(QString::number(clock.elapsed())));
        BASS_StreamFree(h);
    }

    void newStreamFadesInAndSlidesFreezeOnPause()
    {
        LevelProbe probe;
        const HSTREAM h = open(fixture(QStringLiteral("wav"), 2.0));
        QVERIFY(h);
        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QTest::qWait(150);
        QCOMPARE(probe.peakBetween(0, 0.1), 0);  // a new stream starts at level 0

        probe.clear();
        QVERIFY(BASS_ChannelSlideAttribute(h, BASS_ATTRIB_VOL, 1.0f, 400));
        QTest::qWait(200);
        QVERIFY(BASS_ChannelPause(h));
        const QVector<LevelProbe::Block> before = probe.blocks();
        QVERIFY(!before.isEmpty());
        // Peaks over three blocks: a block may hold only a few frames.
        const int frozen = peakOf(before, before.size() - 3, before.size());
        // Half of a 400 ms slide to full level should stand near 2048 of 4096; anything between
        // 1024 and 3072 passes, to allow for timing.
        QVERIFY2(frozen > kFull / 4 && frozen < kFull * 3 / 4, qPrintable(QString::number(frozen)));
        QTest::qWait(300);
        QCOMPARE(probe.blocks().size(), before.size());  // nothing taken while paused

        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QTest::qWait(300);
        const QVector<LevelProbe::Block> after = probe.blocks();
        QVERIFY(after.size() > before.size());
        // The slide goes on from where it stood and reaches full level.
        const int resumedAt = peakOf(after, before.size(), before.size() + 3);
        QVERIFY2(qAbs(resumedAt - frozen) < kFull / 8, qPrintable(QStringLiteral("%1 %2").arg(frozen).arg(resumedAt)));
        // About 200 ms of the slide were left at the pause, so 300 ms of playing completes it. The
        // limit is 3891 of 4096.
        QVERIFY(peakOf(after, after.size() - 3, after.size()) > kFull * 95 / 100);

        QVERIFY(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0.0f));
        // Drops the loud blocks recorded so far, so that only sound made after the volume went to
        // 0 is judged.
        probe.clear();
        QTest::qWait(100);
        QCOMPARE(probe.peakBetween(0, 1), 0);
        QVERIFY(!BASS_ChannelSetAttribute(h, 99, 1.0f));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
        BASS_StreamFree(h);
    }

    // Goes through the whole life of the layer: a second BASS_Init is refused, and BASS_Free takes
    // a playing stream with it. From then on calls fail with INIT and not with HANDLE, because the
    // layer itself is gone.
    void initialisesOnceAndFreesEverything()
    {
        QVERIFY(!BASS_Init(-1, 44100, 0, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);

        const HSTREAM h = open(fixture(QStringLiteral("wav")));
        QVERIFY(h);
        QVERIFY(BASS_ChannelPlay(h, FALSE));
        QVERIFY(BASS_PluginFree(0));
        QVERIFY(BASS_Free());
        QCOMPARE(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
        QVERIFY(!BASS_ChannelPlay(h, FALSE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        QCOMPARE(open(fixture(QStringLiteral("wav"))), HSTREAM(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        QVERIFY(!BASS_Free());

        // An output that cannot be opened fails the initialisation.
        qputenv("HARMOVO_AUDIO_OUTPUT", "speakers");
        QVERIFY(!BASS_Init(-1, 44100, 0, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
        qputenv("HARMOVO_AUDIO_OUTPUT", "pulse");
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + HarmovoTest::homeDir() + QStringLiteral("/no-such-socket")));
        QVERIFY(!BASS_Init(-1, 44100, 0, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);

        // Goes back to the null output and initialises again, which shows that failed attempts do
        // not block a later one and leaves cleanupTestCase a layer to free.
        qputenv("HARMOVO_AUDIO_OUTPUT", "null");
        QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
        QVERIFY(open(fixture(QStringLiteral("wav"))) != 0);
    }
};

HARMOVO_TEST_MAIN_CORE(AudioLayerTest)
#include "tst_AudioLayer.moc"
