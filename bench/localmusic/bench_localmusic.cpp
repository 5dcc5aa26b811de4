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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const int kFolders = 40;
const int kFilesPerFolder = 50;

QTemporaryDir *tree = nullptr;
QStringList paths;  // in scan order

TagLib::String utf8(const QString &s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

void makeTree()
{
    tree = new QTemporaryDir;
    const QString tone = tree->filePath(QStringLiteral("tone.mp3"));
    const int status = QProcess::execute(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
         "-ac", "1", "-ar", "44100", "-b:a", "64k", "-id3v2_version", "0", "-y", tone});
    if (status != 0) {
        std::fprintf(stderr, "ffmpeg could not make the fixture\n");
        std::exit(1);
    }
    const QString root = tree->filePath(QStringLiteral("Music"));
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/Album %1").arg(f, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const QString path = folder + QStringLiteral("/%1 歌曲.mp3").arg(i, 2, 10, QLatin1Char('0'));
            QFile::copy(tone, path);
            TagLib::MPEG::File file(QFile::encodeName(path).constData());
            TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
            tag->setTitle(utf8(QStringLiteral("月亮代表我的心 %1").arg(f * kFilesPerFolder + i)));
            tag->setArtist(utf8(QStringLiteral("歌手 %1").arg(f)));
            tag->setAlbum(utf8(QStringLiteral("Album %1").arg(f)));
            file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                      TagLib::File::DoNotDuplicate);
        }
    }
    LocalSongTool::ScanDirMusicPathList(root, paths);
}

QString root()
{
    return tree->filePath(QStringLiteral("Music"));
}

// What the import does per file, with TagLib alone.
void readWithTagLib(const QString &path)
{
    const TagLib::FileRef file(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
    if (const TagLib::Tag *tag = file.tag()) {
        benchmark::DoNotOptimize(tag->title().to8Bit(true));
        benchmark::DoNotOptimize(tag->artist().to8Bit(true));
        benchmark::DoNotOptimize(tag->album().to8Bit(true));
    }
    if (const TagLib::AudioProperties *audio = file.audioProperties())
        benchmark::DoNotOptimize(audio->lengthInSeconds());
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
