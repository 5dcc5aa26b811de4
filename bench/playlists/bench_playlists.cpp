// Song lists: saving and loading play-list files (with a plain
// QXmlStreamReader pass over the same file as the floor), duplicate removal,
// sorting by title and the shuffle order.
//
// Peak memory is measured once per case outside the timed loop: freed heap is
// returned to the system, the kernel's peak resident size is reset, the
// operation runs, and the rise of the peak is reported as peak_MiB.

#include "app/core/XmlLimits.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/RandomList.h"
#include "app/playlists/SortList.h"
#include "bench/common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <string>

namespace {

QTemporaryDir *g_dir = nullptr;

using PeakMemory::peakMiB;

const QStringList &titleWords()
{
    static const QStringList words{QStringLiteral("长城"), QStringLiteral("海阔天空"), QStringLiteral("光辉岁月"),
                                   QStringLiteral("月亮代表我的心"), QStringLiteral("一无所有"), QStringLiteral("茉莉花"),
                                   "Yesterday", "Hotel California", "let it be", "Bohemian Rhapsody",
                                   QStringLiteral("Über den Wolken"), "Zombie", QStringLiteral("阿里山的姑娘"),
                                   QStringLiteral("八月照相馆"), "Imagine", QStringLiteral("重逢")};
    return words;
}

// A realistic list: local files below home and library streams, Chinese and
// Latin titles, every tag a real list carries.
QList<MB::MusicInfor> makeSongs(int count, quint32 seed = 1)
{
    QRandomGenerator random(seed);
    const QString home = QDir::homePath();
    QList<MB::MusicInfor> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString title = titleWords().at(int(random.bounded(titleWords().size()))) + QStringLiteral(" ")
            + QString::number(random.bounded(1000));
        MB::MusicInfor s;
        s.Title = title;
        s.Artist = titleWords().at(int(random.bounded(titleWords().size())));
        s.Album = QStringLiteral("专辑 ") + QString::number(i / 12);
        s.Genre = QStringLiteral("Pop");
        s.Year = QString::number(1980 + int(random.bounded(40)));
        s.Bitrate = QStringLiteral("320");
        s.Duration = QStringLiteral("04:05");
        s.FormatName = QStringLiteral("MP3");
        s.length = 180000 + int(random.bounded(120000));
        s.createTime = QStringLiteral("2024%1").arg(qulonglong(random.generate64() % 10000000000000ull), 13, 10, QChar('0'));
        s.playNumber = int(random.bounded(50));
        if (i % 3 == 0) {
            s.libID = QString::number(100000 + i);
            s.src = QStringLiteral("http://127.0.0.1:18081/stream/%1.mp3").arg(s.libID);
            s.libUrl = QStringLiteral("http://127.0.0.1:18081/song?id=%1").arg(s.libID);
            s.lrcUrl = QStringLiteral("http://127.0.0.1:18081/lrc/%1.lrc").arg(s.libID);
            s.type = QStringLiteral("LIB");
        } else {
            s.src = home + QStringLiteral("/Music/%1/%2 %3.mp3").arg(s.Artist).arg(i).arg(title);
            s.type = QStringLiteral("LOC");
        }
        songs << s;
    }
    return songs;
}

QString listFile(int count)
{
    return g_dir->path() + QStringLiteral("/list-%1.xml").arg(count);
}

// The file that the load cases read, written once.
const QString &savedList(int count)
{
    static QHash<int, QString> made;
    if (!made.contains(count)) {
        const QString path = g_dir->path() + QStringLiteral("/saved-%1.xml").arg(count);
        MusicXmlParse parser;
        parser.SaveListMode(makeSongs(count), path, QStringLiteral("bench"), 0, false, QDateTime::currentDateTime());
        made.insert(count, path);
    }
    return made[count];
}

void BM_SaveList(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<MB::MusicInfor> songs = makeSongs(count);
    const QString path = listFile(count);
    MusicXmlParse parser;
    const auto save = [&] {
        if (!parser.SaveListMode(songs, path, QStringLiteral("bench"), 0, false, QDateTime::currentDateTime()))
            std::abort();
    };
    state.counters["peak_MiB"] = peakMiB(save);
    for (auto _ : state)
        save();
    state.counters["file_MiB"] = QFileInfo(path).size() / 1048576.0;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadList(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString path = savedList(count);
    const auto load = [&] {
        MusicXmlParse parser;
        if (parser.GetMusicList(path).size() != count)
            std::abort();
    };
    state.counters["peak_MiB"] = peakMiB(load);
    for (auto _ : state)
        load();
    state.SetItemsProcessed(state.iterations() * count);
}

// The floor of any reader: tokens and attributes of the same file, nothing kept.
void BM_StreamReaderFloor(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString path = savedList(count);
    const auto pass = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&file);
        qint64 attributes = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                attributes += reader.attributes().size();
        }
        benchmark::DoNotOptimize(attributes);
    };
    state.counters["peak_MiB"] = peakMiB(pass);
    for (auto _ : state)
        pass();
    state.SetItemsProcessed(state.iterations() * count);
}

// The document model the files were once read with, for comparison; with
// a second argument 1, as a tree reader pays now: the capped read and the
// stream check of XmlLimits before the same parse.
void BM_DomParse(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool checked = state.range(1) != 0;
    const QString path = savedList(count);
    const auto parse = [&] {
        QByteArray bytes;
        QDomDocument document;
        const bool read = checked ? XmlLimits::readCapped(path, &bytes) && XmlLimits::acceptable(bytes)
                                  : [&] {
                                        QFile file(path);
                                        file.open(QIODevice::ReadOnly);
                                        bytes = file.readAll();
                                        return true;
                                    }();
        if (!read || !document.setContent(bytes))
            std::abort();
    };
    state.counters["peak_MiB"] = peakMiB(parse);
    for (auto _ : state)
        parse();
    state.SetItemsProcessed(state.iterations() * count);
}

// A refused document: 100,000 levels, the depth at which the tree builder
// would overflow its stack.
void BM_CheckDeep(benchmark::State &state)
{
    const QByteArray deep = QByteArray("<n>").repeated(100000) + QByteArray("</n>").repeated(100000);
    for (auto _ : state) {
        if (XmlLimits::check(deep) != XmlLimits::Verdict::TooDeep)
            std::abort();
    }
}

// 10k songs, a third of them repeated copies; the model has no file, so only
// the removal is timed.
void BM_RemoveDuplicates(benchmark::State &state)
{
    const int count = int(state.range(0));
    QList<MB::MusicInfor> songs = makeSongs(count * 2 / 3);
    QRandomGenerator random(3);
    while (songs.size() < count)
        songs.insert(int(random.bounded(songs.size() + 1)), songs.at(int(random.bounded(songs.size()))));
    ListModel model(QStringLiteral("bench"), QString(), 0, false);
    const auto run = [&] {
        model.SetPlayList(songs);
        model.SetSelectedList({1, 5, 900});
        model.CurrentPlay(count / 2);
        model.DelOneSong(2, -1);
    };
    state.counters["peak_MiB"] = peakMiB(run);
    for (auto _ : state)
        run();
    state.counters["kept"] = model.GetServerMusicList().size();
}

void sortBench(benchmark::State &state, bool precomputed)
{
    const QList<MB::MusicInfor> songs = makeSongs(int(state.range(0)), 9);
    for (auto _ : state) {
        state.PauseTiming();
        QList<MB::MusicInfor> copy = songs;
        copy.detach();
        state.ResumeTiming();
        if (precomputed) {
            SortList::directSong = true;
            SortList::GetSortList(copy, SortList::ByTitle);
        } else {
            std::stable_sort(copy.begin(), copy.end(), SortList::SongLessThan);
        }
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// GetSortList: keys lowered once per song.
void BM_SortByTitle(benchmark::State &state)
{
    sortBench(state, true);
}

// The same stable sort with the comparator that lowers both titles in every
// comparison, for comparison.
void BM_SortByTitleLoweringPerComparison(benchmark::State &state)
{
    sortBench(state, false);
}

void BM_RandomList(benchmark::State &state)
{
    for (auto _ : state) {
        RandomList order(int(state.range(0)), int(state.range(1)));
        benchmark::DoNotOptimize(order.NextIndexOfRandomList());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SaveList)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadList)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamReaderFloor)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomParse)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveDuplicates)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitle)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitleLoweringPerComparison)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomList)->Args({10000, 0})->Args({10000, 5000})->Args({10000, -1})->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("HARMOVO_INSTALLATION"))
        qputenv("HARMOVO_INSTALLATION", HARMOVO_BENCH_INSTALLATION);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
