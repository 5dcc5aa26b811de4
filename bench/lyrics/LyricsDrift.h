#pragma once

// What the lyric windows' drift benchmarks share: a generated 3-minute song
// playing through the real engine on the null output, its 60-line lyrics,
// the once-a-second position pushes, and the sampling of the time a window
// shows against the engine's position, phase by phase (playing, after a
// pause and resume, after a seek, after a drag).

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsPanelSpeedControl.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "app/lyrics/LyricsWidget.h"
#include "interfaces/LRCSentenceNode.h"
#include "tests/audio/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace LyricsDrift {

const int kSongMs = 180000;
const int kLines = 60;
const int kFirstLineMs = 1000;
const int kLineMs = 2950;

inline QList<LRCSentenceNode> sixtyLines()
{
    QList<LRCSentenceNode> lines;
    for (int i = 0; i < kLines; ++i) {
        LRCSentenceNode line;
        line.index = i;
        line.text = QStringLiteral("第%1行 the line of the song").arg(i + 1);
        line.startMs = kFirstLineMs + kLineMs * i;
        line.endMs = line.startMs + kLineMs;
        line.durationMs = kLineMs;
        lines << line;
    }
    return lines;
}

// The lines as an LRC file: a tag per line, and a last tag closing the
// last line.
inline QByteArray lrcOf(const QList<LRCSentenceNode> &lines)
{
    auto tag = [](int ms) {
        const int cs = ms / 10;
        return QStringLiteral("[%1:%2.%3]")
            .arg(cs / 6000, 2, 10, QLatin1Char('0'))
            .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
            .arg(cs % 100, 2, 10, QLatin1Char('0'));
    };
    QString text;
    for (const LRCSentenceNode &line : lines)
        text += tag(line.startMs) + line.text + QLatin1Char('\n');
    text += tag(lines.last().endMs) + QLatin1Char('\n');
    return text.toUtf8();
}

inline QString song(const QString &folder)
{
    AudioFixtures::Tone tone;
    tone.seconds = kSongMs / 1000.0;
    tone.kbps = 128;
    return AudioFixtures::tone(folder, tone);
}

struct Stats
{
    double sum = 0;
    double sumAbs = 0;
    double maxAbs = 0;
    int count = 0;

    void add(double drift)
    {
        sum += drift;
        sumAbs += std::fabs(drift);
        maxAbs = std::max(maxAbs, std::fabs(drift));
        ++count;
    }
};

// Plays the song once: a pause at 60 s for 2 s, a seek from 100 s to 130 s
// and, when the window offers one, a drag at 118 s. The window's hook calls
// sample() at every animation step with the song time it shows.
//
// By default the rig drives an engine of its own and pushes the position
// once a second and after each step (push). A player given instead
// (engine, startSong, pauseSong, resumeSong, seekSong) is driven through
// its own controls and pushes the position the real way.
class Run
{
public:
    // push(positionMs, status): how the position and status reach the window.
    std::function<void(int, int)> push;
    // drag(): the window's own seek by dragging; it returns the song time it
    // asked for, or -1 for none.
    std::function<int()> drag;

    PlayEngineBaseClass *engine = nullptr;
    std::function<void(const QString &)> startSong;
    std::function<void()> pauseSong;
    std::function<void()> resumeSong;
    std::function<void(int)> seekSong;

    std::map<std::string, Stats> phases;
    int engineStepMs = 0; // the smallest move of the engine's position seen

    void sample(int shownMs)
    {
        if (!m_playing || !m_active)
            return;
        const int engineMs = m_active->currentTime();
        // After the last line the windows rest on it: nothing follows the song.
        if (engineMs >= kFirstLineMs + kLines * kLineMs)
            return;
        if (m_lastEngineMs >= 0 && engineMs > m_lastEngineMs) {
            const int step = engineMs - m_lastEngineMs;
            engineStepMs = engineStepMs == 0 ? step : std::min(engineStepMs, step);
        }
        m_lastEngineMs = engineMs;
        phases[m_phase].add(shownMs - engineMs);
        // Large misses are printed, to tell the window's from the engine's.
        if (std::abs(shownMs - engineMs) > 100 && m_misses++ < 5)
            qWarning("drift: %s: shown %d, engine %d", m_phase.c_str(), shownMs, engineMs);
    }

    bool play(const QString &path)
    {
        CBassPlayer::InitBass();
        m_active = engine ? engine : &m_engine;
        QEventLoop loop;
        QObject::connect(m_active, &PlayEngineBaseClass::finished, &loop, &QEventLoop::quit);
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, [this] {
            if (m_playing && push)
                push(m_active->currentTime(), 1);
        });
        // HARMOVO_DRIFT_TRACE=1 prints the engine's state once a second.
        QTimer trace;
        QObject::connect(&trace, &QTimer::timeout, [this] {
            qWarning("drift: engine state %d at %d ms, %d samples", int(m_active->state()), m_active->currentTime(),
                     phases[m_phase].count);
        });
        if (qEnvironmentVariableIsSet("HARMOVO_DRIFT_TRACE"))
            trace.start(1000);
        if (startSong) {
            startSong(path);
        } else {
            m_active->setSource(path);
            m_active->play();
        }
        m_playing = true;
        if (push) {
            push(0, 1);
            tick.start();
        }
        QTimer::singleShot(60000, [this] {
            m_playing = false;
            if (pauseSong) {
                pauseSong();
                return;
            }
            m_active->pause();
            push(m_active->currentTime(), 2);
        });
        QTimer::singleShot(62000, [this] {
            m_phase = "after pause";
            m_playing = true;
            if (resumeSong) {
                resumeSong();
                return;
            }
            m_active->play();
            push(m_active->currentTime(), 1);
        });
        QTimer::singleShot(98000, [this] {
            m_phase = "after seek";
            if (seekSong) {
                seekSong(130000);
                return;
            }
            m_active->setSeek(130000);
            push(130000, 1);
        });
        QTimer::singleShot(118000, [this] {
            if (!drag)
                return;
            const int to = drag();
            if (to < 0)
                return;
            m_phase = "after drag";
            // A player seeks by itself on the window's request.
            if (seekSong)
                return;
            m_active->setSeek(to);
            push(to, 1);
        });
        QTimer::singleShot(kSongMs + 10000, &loop, &QEventLoop::quit);
        loop.exec();
        m_playing = false;
        m_active->stop();
        return true;
    }

private:
    CBassPlayer m_engine;
    PlayEngineBaseClass *m_active = nullptr;
    std::string m_phase = "playing";
    bool m_playing = false;
    int m_lastEngineMs = -1;
    int m_misses = 0;
};

// The desktop window's sweep, sampled at every step of the line that
// sweeps the current sentence while it runs.
inline void sampleSweeps(DeskLyrics &window, const QList<LRCSentenceNode> &lines, Run &run)
{
    for (LyricsShowWidet *line : {window.upperLine(), window.lowerLine()}) {
        if (!line)
            continue;
        QObject::connect(line->sweepTimeLine(), &QTimeLine::valueChanged, [&window, &lines, &run, line] {
            const int index = window.currentSentenceIndex();
            if (index < 0 || index >= lines.size() || line->currentSentence().text != lines.at(index).text)
                return;
            if (line->sweepTimeLine()->state() != QTimeLine::Running || window.delayTimerObject()->isActive())
                return;
            run.sample(lines.at(index).startMs + line->sweepTimeLine()->currentTime());
        });
    }
}

// The panel's scroll, sampled every 16 ms (the animation driver's step):
// the panel shows the line group's time at its last step.
inline void sampleScroll(QTimer &frames, LyricsWidget &panel, LyricsPanelSpeedControl *scroller, Run &run)
{
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, [&panel, scroller, &run] {
        const QAbstractAnimation &lines = scroller->linesGroup();
        if (lines.state() != QAbstractAnimation::Running || panel.leadInTimer()->isActive())
            return;
        run.sample(panel.lyricsStart() + lines.currentTime());
    });
    frames.start(16);
}

// The panel's lines pulled up by two lines' pitch and let go.
inline void dragLinesUp(QWidget *scroller)
{
    auto mouse = [scroller](QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, scroller->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(scroller, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(100, 120));
    mouse(QEvent::MouseMove, QPoint(100, 90));
    mouse(QEvent::MouseMove, QPoint(100, 60));
    mouse(QEvent::MouseButtonRelease, QPoint(100, 60));
}

// The figures of a run as the benchmark's counters, phase by phase.
inline void report(benchmark::State &state, const Run &run)
{
    for (const auto &phase : run.phases) {
        const std::string name = phase.first;
        const Stats &s = phase.second;
        state.counters[name + " mean_ms"] = s.count ? s.sum / s.count : 0;
        state.counters[name + " mean_abs_ms"] = s.count ? s.sumAbs / s.count : 0;
        state.counters[name + " max_abs_ms"] = s.maxAbs;
        state.counters[name + " samples"] = s.count;
    }
    state.counters["engine_step_ms"] = run.engineStepMs;
}

// The benchmarks' main: a private home, the null output, offscreen unless
// a display is there.
inline int benchMain(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QByteArray(home.path().toUtf8() + "/" + name));
    qputenv("HOME", home.path().toUtf8());
    qputenv("HARMOVO_AUDIO_OUTPUT", "null");
    if (qEnvironmentVariableIsEmpty("HARMOVO_INSTALLATION"))
        qputenv("HARMOVO_INSTALLATION", HARMOVO_BENCH_INSTALLATION);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::ensureFolders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CBassPlayer::FreeBass();
    return 0;
}

// The generated song's folder, kept between runs.
inline QString fixtures()
{
    return QStringLiteral(HARMOVO_BENCH_FIXTURES);
}

} // namespace LyricsDrift
