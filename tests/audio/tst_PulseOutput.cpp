// The engine through a real PulseAudio server (started by
// tools/pulse-test.sh with a null sink): a tone is played, paused and played
// on, and the sink's monitor, recorded with parec, must hold the tone at its
// level, starting about when play() was called, with exactly as much tone
// before the pause as the engine's position said had been heard.

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/EngineSignalLog.h"
#include "tests/common/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cmath>

namespace {

const int kRate = 44100;
const int kWindow = kRate / 100;  // 10 ms windows
const double kToneRms = 32768.0 / 8 / std::sqrt(2.0);

// One RMS value per 10 ms window of interleaved stereo samples.
QVector<double> windowRms(const QByteArray &raw)
{
    const auto *samples = reinterpret_cast<const int16_t *>(raw.constData());
    const int frames = raw.size() / 4;
    QVector<double> rms;
    for (int start = 0; start + kWindow <= frames; start += kWindow) {
        double sum = 0;
        for (int i = start; i < start + kWindow; ++i)
            sum += double(samples[2 * i]) * samples[2 * i];
        rms << std::sqrt(sum / kWindow);
    }
    return rms;
}

// The first sample at or after from whose magnitude exceeds the threshold
// (or falls to silence, when silence is true), as a frame index.
int firstFrame(const QByteArray &raw, int from, bool silence)
{
    const auto *samples = reinterpret_cast<const int16_t *>(raw.constData());
    const int frames = raw.size() / 4;
    if (!silence) {
        for (int i = from; i < frames; ++i)
            if (std::abs(samples[2 * i]) > 2)
                return i;
        return -1;
    }
    // Silence: 20 ms without a sample above the threshold.
    int quiet = 0;
    for (int i = from; i < frames; ++i) {
        quiet = std::abs(samples[2 * i]) > 2 ? 0 : quiet + 1;
        if (quiet == kRate / 50)
            return i - quiet + 1;
    }
    return -1;
}

} // namespace

class PulseOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("HARMOVO_PULSE_MONITOR"))
            QSKIP("run by tools/pulse-test.sh, which starts its own PulseAudio server");
        QCOMPARE(qgetenv("HARMOVO_AUDIO_OUTPUT"), QByteArray("pulse"));
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY2(CBassPlayer::InitBass(), "no PulseAudio server");
    }

    void cleanupTestCase()
    {
        CBassPlayer::FreeBass();
    }

    void toneArrivesAsPlayedPausedAndResumed()
    {
        AudioFixtures::Tone tone;
        tone.format = QStringLiteral("wav");
        tone.seconds = 2.0;
        const QString song = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("audio")), tone);
        QVERIFY(!song.isEmpty());

        QProcess parec;
        parec.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=") + qEnvironmentVariable("HARMOVO_PULSE_MONITOR"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                     QStringLiteral("--latency-msec=10"), QStringLiteral("--raw")});
        QVERIFY(parec.waitForStarted(5000));
        QElapsedTimer clock;
        QByteArray raw;
        QVERIFY(parec.waitForReadyRead(5000));
        clock.start();  // the recording's first bytes: close to its frame 0
        raw += parec.readAllStandardOutput();
        auto record = [&](int ms) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < ms) {
                parec.waitForReadyRead(10);
                raw += parec.readAllStandardOutput();
                QCoreApplication::processEvents();
            }
        };
        record(300);

        CBassPlayer engine;
        EngineSignalLog log(&engine);
        engine.setVolume(1.0);
        engine.setSource(song);
        const qint64 playedAt = clock.elapsed();
        engine.play();
        record(1200);
        engine.pause();
        const int heardAtPause = engine.currentTime();
        record(500);
        QCOMPARE(engine.currentTime(), heardAtPause);
        engine.play();
        record(2000 - heardAtPause + 400);
        QCOMPARE(log.count(QStringLiteral("finished")), 1);
        engine.stop();
        parec.terminate();
        parec.waitForFinished(2000);
        raw += parec.readAllStandardOutput();

        const int onset = firstFrame(raw, 0, false);
        QVERIFY2(onset >= 0, "no tone reached the sink");
        const int gap = firstFrame(raw, onset, true);
        QVERIFY2(gap > onset, "the pause did not silence the sink");
        const int resumed = firstFrame(raw, gap, false);
        QVERIFY2(resumed > gap, "the tone did not resume");
        const int end = firstFrame(raw, resumed, true);
        QVERIFY(end > resumed);

        // Rough start: within a few tenths of a second of play().
        const double onsetMs = onset * 1000.0 / kRate;
        QVERIFY2(qAbs(onsetMs - playedAt) < 400, qPrintable(QStringLiteral("%1 %2").arg(onsetMs).arg(playedAt)));
        // Level, once the fade-in is over.
        const QVector<double> rms = windowRms(raw);
        const int steady = (onset + kRate * 6 / 10) / kWindow;
        QVERIFY(steady + 20 < rms.size());
        for (int w = steady; w < steady + 20; ++w)
            QVERIFY2(qAbs(rms[w] - kToneRms) < kToneRms * 0.05, qPrintable(QString::number(rms[w])));
        // The fade-in: quiet at first, half way after about 250 ms.
        QVERIFY(rms[onset / kWindow + 2] < kToneRms * 0.15);
        QVERIFY(qAbs(rms[(onset + kRate / 4) / kWindow] - kToneRms / 2) < kToneRms * 0.2);
        // The position counts what was heard, and pausing stopped the sound at once.
        const double beforePause = (gap - onset) * 1000.0 / kRate;
        QVERIFY2(qAbs(beforePause - heardAtPause) < 35,
                 qPrintable(QStringLiteral("heard %1 ms, position %2 ms").arg(beforePause).arg(heardAtPause)));
        const double total = (gap - onset + end - resumed) * 1000.0 / kRate;
        QVERIFY2(qAbs(total - 2000) < 80, qPrintable(QString::number(total)));
    }
};

HARMOVO_TEST_MAIN_CORE(PulseOutputTest)
#include "tst_PulseOutput.moc"
