// The lyrics panel: drift of the scrolling lines and the karaoke wipe
// against the engine over a 3-minute song (after a pause, a seek and a
// drag too), and the cost of painting every line each frame, of loading
// 500 lines and of a seek, beside painting only the lines in view.
//
// Run under Xvfb or offscreen; the drift case plays in real time (3 min).

#include "app/core/AppPaths.h"
#include "app/lyrics/LyrcisDsplayWidget.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsPanelSpeedControl.h"
#include "app/lyrics/LyricsWidget.h"
#include "bench/lyrics/LyricsDrift.h"
#include "ui_LyricsWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Lines that reach the panel the real way: the back-end's lines, then the
// panel's setLyric.
class PanelRig
{
public:
    LyricsBE backEnd;
    LyricsWidget panel{&backEnd, nullptr};

    explicit PanelRig(const QList<LRCSentenceNode> &lines)
    {
        const QString path = AppPaths::lyricsDir() + QStringLiteral("bench.lrc");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(LyricsDrift::lrcOf(lines));
        file.close();
        MusicInfoNode song;
        song.Title = QStringLiteral("bench");
        backEnd.SetCurSongNode(song);
        backEnd.SlotBELyricSrc(path, QString());
        panel.resize(310, 300);
        panel.show();
        panel.setLyric();
    }

    LyricsPanelSpeedControl *scroller() const { return panel.form()->LyricsControlWidget; }
};

void BM_PanelDrift(benchmark::State &state)
{
    const QString path = LyricsDrift::song(LyricsDrift::fixtures());
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the song");
        return;
    }
    for (auto _ : state) {
        PanelRig rig(LyricsDrift::sixtyLines());
        LyricsDrift::Run run;
        // As the lyrics back-end pushes them: the position, then the status.
        run.push = [&](int ms, int status) {
            rig.panel.SetTimeChange(ms);
            rig.panel.setStatus(status);
        };
        int asked = -1;
        QObject::connect(&rig.backEnd, &LyricsBE::SignalBERateMsecs, [&](int ms) { asked = ms; });
        run.drag = [&] {
            asked = -1;
            LyricsDrift::dragLinesUp(rig.scroller());
            return asked;
        };
        QTimer frames;
        LyricsDrift::sampleScroll(frames, rig.panel, rig.scroller(), run);
        run.play(path);
        LyricsDrift::report(state, run);
    }
}

QList<LRCSentenceNode> manyLines(int count)
{
    QList<LRCSentenceNode> lines;
    for (int i = 0; i < count; ++i) {
        LRCSentenceNode line;
        line.index = i;
        line.text = QStringLiteral("第%1行 故事的小黄花 from the song").arg(i + 1);
        line.startMs = 1000 + 2000 * i;
        line.endMs = line.startMs + 2000;
        line.durationMs = 2000;
        lines << line;
    }
    return lines;
}

// One frame of the scrolling column: the painter repaints every line.
void BM_PaintColumn(benchmark::State &state)
{
    PanelRig rig(manyLines(int(state.range(0))));
    rig.panel.SetTimeChange(1000 + 2000 * int(state.range(0)) / 2);
    rig.panel.setStatus(2);
    LyrcisDsplayWidget *display = rig.panel.form()->LrcDsplyLabel;
    // What a frame repaints: the part of the column inside the panel.
    const QRect inView(0, -display->y(), display->width(), rig.scroller()->height());
    QImage target(inView.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        display->render(&target, QPoint(), QRegion(inView), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["column_px"] = display->height();
}

// The floor: the same frame drawing only the lines inside the panel.
void BM_PaintLinesInView(benchmark::State &state)
{
    PanelRig rig(manyLines(int(state.range(0))));
    rig.panel.SetTimeChange(1000 + 2000 * int(state.range(0)) / 2);
    rig.panel.setStatus(2);
    LyrcisDsplayWidget *display = rig.panel.form()->LrcDsplyLabel;
    const QStringList texts = display->lineTexts();
    const QFont font = display->font();
    const QFontMetrics metrics(font);
    const int pitch = LyrcisDsplayWidget::linePitch(font);
    const int viewTop = -display->y();
    const int viewHeight = rig.scroller()->height();
    QImage target(display->width(), viewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setOpacity(0.65);
        painter.setFont(font);
        const int first = qMax(0, (viewTop - 15) / pitch);
        const int last = qMin(texts.size() - 1, (viewTop + viewHeight) / pitch + 1);
        for (int i = first; i <= last; ++i)
            painter.drawText((target.width() - metrics.horizontalAdvance(texts.at(i))) / 2,
                             i * pitch + metrics.ascent() + 15 - viewTop, texts.at(i));
        benchmark::DoNotOptimize(target.bits());
    }
}

void BM_SetSpeed(benchmark::State &state)
{
    PanelRig rig(manyLines(2));
    const QList<LRCSentenceNode> lines = manyLines(int(state.range(0)));
    for (auto _ : state)
        rig.scroller()->SetSpeed(lines);
}

void BM_SetTimeChange(benchmark::State &state)
{
    PanelRig rig(manyLines(int(state.range(0))));
    int ms = 0;
    for (auto _ : state) {
        ms = (ms + 7919) % (2000 * int(state.range(0)));
        rig.scroller()->SetTimeChange(ms);
    }
}

} // namespace

BENCHMARK(BM_PanelDrift)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PaintColumn)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLinesInView)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetSpeed)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetTimeChange)->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return LyricsDrift::benchMain(argc, argv);
}
