// The lyric windows' drift once more, with the position coming the real
// way: the skin host's once-a-second tick, the player back-end and the
// lyrics back-end, as in the running program; pause, resume and seeks go
// through the player's own controls, and the panel's drag through the
// lyrics back-end's seek. The song's lyrics come from its file in the
// lyrics folder. Plays in real time (3 min per case).

#include "app/core/BundlePaths.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsPanelSpeedControl.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/online/OnlineFiles.h"
#include "bench/lyrics/LyricsDrift.h"
#include "tests/skinhost/PlayerRig.h"
#include "ui_LyricsWidget.h"

#include <memory>
#include <QSettings>
#include <QTimeLine>

using namespace SkinHostTest;

namespace {

const QString kTitle = QStringLiteral("Drift");

// The player with the song on its local list (the play queue loads the list
// when it is made) and its lyrics in the lyrics folder.
struct Player
{
    explicit Player(const QString &path)
    {
        setLocalList({localSong(path, kTitle)});
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("BE_UICTR"));
        // The skin host plays through the skins it hosts: the shipped ones.
        BundlePaths::setContentsDirForTesting(QStringLiteral(HARMOVO_BENCH_STAGE));
        rigHolder.reset(new PlayerRig(PlayerRig::WithSkins, QStringLiteral("QuzoPlayerUi"), QStringLiteral("CompactSkinB")));
    }

    void driveFrom(LyricsDrift::Run &run)
    {
        run.engine = rig().engine();
        run.startSong = [this](const QString &) {
            rig().queue.SlotBEPlay(0, UIControlShare::PlayRow, MainLabelBE::LocalFrame);
        };
        run.pauseSong = [this] { rig().control->SetPlayPause(); };
        run.resumeSong = [this] { rig().control->SetPlayPause(); };
        run.seekSong = [this](int ms) { rig().playBE.SlotBERateMsecs(ms); };
    }

    PlayerRig &rig() { return *rigHolder; }

    std::unique_ptr<PlayerRig> rigHolder;
};

void BM_PanelThroughThePlayer(benchmark::State &state)
{
    const QString path = LyricsDrift::song(LyricsDrift::fixtures());
    OnlineFiles::write(OnlineFiles::lyricsPath(QString(), kTitle), LyricsDrift::lrcOf(LyricsDrift::sixtyLines()));
    for (auto _ : state) {
        Player player(path);
        LyricsDrift::Run run;
        player.driveFrom(run);
        player.rig().lyrics.SlotOpenOrCloseLabelLyrics(true);
        LyricsWidget *panel = player.rig().lyrics.LyricsLabelWidget();
        LyricsPanelSpeedControl *scroller = panel->form()->LyricsControlWidget;
        run.drag = [&] {
            LyricsDrift::dragLinesUp(scroller);
            return 0;
        };
        QTimer frames;
        LyricsDrift::sampleScroll(frames, *panel, scroller, run);
        run.play(path);
        LyricsDrift::report(state, run);
    }
}

void BM_DeskThroughThePlayer(benchmark::State &state)
{
    const bool oneLine = state.range(0) == 1;
    const QString path = LyricsDrift::song(LyricsDrift::fixtures());
    const QList<LRCSentenceNode> lines = LyricsDrift::sixtyLines();
    OnlineFiles::write(OnlineFiles::lyricsPath(QString(), kTitle), LyricsDrift::lrcOf(lines));
    QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), oneLine);
    for (auto _ : state) {
        Player player(path);
        LyricsDrift::Run run;
        player.driveFrom(run);
        player.rig().lyrics.SlotOpenOrCloseDeskLyrics(true);
        DeskLyrics *window = player.rig().lyrics.DeskLyricsWidget();
        window->resize(900, oneLine ? 150 : 210);
        LyricsDrift::sampleSweeps(*window, lines, run);
        run.play(path);
        LyricsDrift::report(state, run);
    }
}

} // namespace

BENCHMARK(BM_PanelThroughThePlayer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DeskThroughThePlayer)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return LyricsDrift::benchMain(argc, argv);
}
