// The desktop lyrics: drift of the karaoke sweep against the engine over a
// 3-minute song on one and on two lines, and the cost and memory of
// loading a sentence (two ARGB pictures as wide as the text) and of seeking
// its sweep, beside a sweep step's strip and a full repaint.
//
// Run under Xvfb or offscreen; the drift cases play in real time (3 min each).

#include "app/core/AppPaths.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "bench/lyrics/LyricsDrift.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeLine>

#include <fstream>
#include <sys/resource.h>

namespace {

void BM_SweepDrift(benchmark::State &state)
{
    const bool oneLine = state.range(0) == 1;
    const QString path = LyricsDrift::song(LyricsDrift::fixtures());
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the song");
        return;
    }
    for (auto _ : state) {
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), oneLine);
        DeskLyrics window;
        window.resize(900, oneLine ? 150 : 210);
        window.show();
        window.UpdateColor();
        const QList<LRCSentenceNode> lines = LyricsDrift::sixtyLines();
        window.SetLyrics(lines);
        LyricsDrift::Run run;
        // As the lyrics back-end pushes them: the position, then the status.
        run.push = [&](int ms, int status) {
            window.SetTheCurrentTime(ms);
            window.SetStatus(status);
        };
        LyricsDrift::sampleSweeps(window, lines, run);
        run.play(path);
        LyricsDrift::report(state, run);
    }
}

QString cjkLine(int characters)
{
    QString text;
    const QString words = QStringLiteral("故事的小黄花从出生那年就飘着童年的荡秋千随记忆一直晃到现在");
    for (int i = 0; i < characters; ++i)
        text += words.at(i % words.size());
    return text;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One line at a font of the given pixel size in a 900-pixel window.
struct LineRig
{
    QWidget container;
    LyricsShowWidet *line;
    LRCSentenceNode sentence;

    LineRig(int characters, int pixels)
    {
        container.resize(872, 200);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(pixels);
        container.setFont(font);
        line = new LyricsShowWidet(&container);
        line->SetColor(1);
        sentence.text = cjkLine(characters);
        sentence.durationMs = 4000;
        sentence.endMs = 4000;
        container.show();
    }
};

void BM_LoadSentence(benchmark::State &state)
{
    LineRig rig(int(state.range(0)), int(state.range(1)));
    const long before = peakKiB();
    int n = 0;
    for (auto _ : state) {
        // A new sentence each time, as the song moves on.
        rig.sentence.text[0] = QChar(0x4e00 + (n++ % 64));
        rig.line->SetTheCurrentLyrics(rig.sentence);
    }
    state.counters["text_px"] = rig.line->MiniWidth();
    state.counters["peak_rise_KiB"] = double(peakKiB() - before);
}

// The same sentence again (every report after the song's lyrics end).
void BM_ReloadSameSentence(benchmark::State &state)
{
    LineRig rig(int(state.range(0)), int(state.range(1)));
    rig.line->SetTheCurrentLyrics(rig.sentence);
    for (auto _ : state)
        rig.line->SetTheCurrentLyrics(rig.sentence);
}

void BM_SeekSweep(benchmark::State &state)
{
    LineRig rig(int(state.range(0)), int(state.range(1)));
    rig.line->SetTheCurrentLyrics(rig.sentence);
    int ms = 0;
    for (auto _ : state) {
        ms = (ms + 997) % 4000;
        rig.line->SetCurrentTime(ms);
    }
    rig.line->sweepTimeLine()->stop();
}

// A sweep step repaints the strip it newly swept; a full repaint redraws
// the whole line.
void BM_Repaint(benchmark::State &state)
{
    LineRig rig(int(state.range(0)), int(state.range(1)));
    const bool strip = state.range(2) == 1;
    rig.line->SetTheCurrentLyrics(rig.sentence);
    rig.line->SetCurrentTime(2000);
    rig.line->sweepTimeLine()->stop();
    const int h = rig.line->height();
    const int x = int(rig.line->sweptWidth());
    QImage target(rig.line->size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion area = strip ? QRegion(qMax(0, x - 8), 0, 8, h) : QRegion(rig.line->rect());
    for (auto _ : state) {
        rig.line->render(&target, QPoint(), area, QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.bits());
    }
}

} // namespace

BENCHMARK(BM_SweepDrift)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LoadSentence)->Args({8, 60})->Args({8, 95})->Args({80, 60})->Args({80, 95})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReloadSameSentence)->Args({80, 95})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekSweep)->Args({8, 60})->Args({80, 95})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Repaint)->Args({80, 95, 1})->Args({80, 95, 0})->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return LyricsDrift::benchMain(argc, argv);
}
