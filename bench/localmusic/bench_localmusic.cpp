// Folder import of a generated tree of 2,000 tagged MP3 files (40 folders of
// 50), beside a plain TagLib loop over the same files, the floor that the
// import cannot beat. Also reports the longest time the GUI thread goes
// without running its event loop during the import.
//
//   build/bench/bench_localmusic
//
// The tree is made once per run in a temporary folder (ffmpeg makes one
// 3-second MP3, TagLib tags each copy) and is read from the page cache.

#include "app/core/media/LocalSongTool.h"
#include "bench/common/TagLibFloor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const int kFolders = 40;
const int kFilesPerFolder = 50;

QTemporaryDir *tree = nullptr;
QStringList paths;  // in scan order

void makeTree()
{
    tree = new QTemporaryDir;
    const QString tone = tree->filePath(QStringLiteral("tone.mp3"));
    TagLibFloor::makeTone(tone);
    const QString root = tree->filePath(QStringLiteral("Music"));
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/Album %1").arg(f, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            TagLibFloor::copyTagged(tone, folder + QStringLiteral("/%1 歌曲.mp3").arg(i, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("月亮代表我的心 %1").arg(f * kFilesPerFolder + i),
                                    QStringLiteral("歌手 %1").arg(f), QStringLiteral("Album %1").arg(f));
        }
    }
    LocalSongTool::ScanDirMusicPathList(root, paths);
}

QString root()
{
    return tree->filePath(QStringLiteral("Music"));
}

void readWithTagLib(const QString &path)
{
    TagLibFloor::readFile(QFile::encodeName(path).constData());
}

void BM_TagLibFloor(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : paths)
            readWithTagLib(path);
    }
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_TagLibFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QList<QString> found;
        LocalSongTool::ScanDirMusicPathList(root(), found);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The import run from the event loop, as the program runs it; a 1 ms timer
// notes every gap between two turns of the loop.
void BM_ImportFolder(benchmark::State &state)
{
    qint64 longestStallNs = 0;
    int songs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QTimer::singleShot(0, [&] {
            sinceTick.start();
            ticker.start();
            songs = LocalSongTool::CovertDirToMusicNodeList(root()).size();
            longest = std::max(longest, sinceTick.nsecsElapsed());
            ticker.stop();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        longestStallNs = std::max(longestStallNs, longest);
    }
    if (songs != paths.size())
        state.SkipWithError("the import did not find every file");
    state.counters["files"] = double(songs);
    state.counters["longest_stall_ms"] = double(longestStallNs) / 1e6;
}
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Offscreen, and settings in a folder of our own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeTree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete tree;
    return 0;
}
