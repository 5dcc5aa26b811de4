// The playlist back-end on a 10k-song local list: making the table's rows,
// refreshing the shown list, handing the list to the play queue when a row
// is played, and marking the current song at a song start (which rewrites
// the list's file in the GUI thread).
//
// The program runs in a private home (a temporary folder), so the lists it
// writes never touch the real data folder.

#include "app/core/AppPaths.h"
#include "app/core/TypeConvert.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/ListFileWriter.h"
#include "app/playlists/backend/MainLabelBE.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

const QString kLocal = QStringLiteral("def");

QList<MB::MusicInfor> makeSongs(int count)
{
    static const QStringList words{QStringLiteral("长城"), QStringLiteral("海阔天空"), QStringLiteral("光辉岁月"),
                                   "Yesterday", "Hotel California", "let it be", QStringLiteral("茉莉花"),
                                   QStringLiteral("Über den Wolken"), "Zombie", QStringLiteral("重逢")};
    QRandomGenerator random(7);
    const QString home = QDir::homePath();
    const QDateTime imported(QDate(2024, 1, 1), QTime(20, 15));
    QList<MB::MusicInfor> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i) {
        MB::MusicInfor s;
        s.Title = words.at(int(random.bounded(words.size()))) + QLatin1Char(' ') + QString::number(i);
        s.Artist = words.at(int(random.bounded(words.size())));
        s.Album = QStringLiteral("专辑 ") + QString::number(i / 12);
        s.length = 180000 + int(random.bounded(120000));
        // Songs come in imports of 50, one import every day or two.
        s.createTime = imported.addDays(i / 50 + (i / 50) % 2).addMSecs((i % 50) * 37)
                           .toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        if (i % 3 == 0) {
            s.libID = QString::number(100000 + i);
            s.src = QStringLiteral("http://127.0.0.1:18081/stream/%1.mp3").arg(s.libID);
            s.libUrl = QStringLiteral("http://127.0.0.1:18081/song?id=%1").arg(s.libID);
            s.type = QStringLiteral("LIB");
        } else {
            s.src = home + QStringLiteral("/Music/%1/%2.mp3").arg(s.Artist).arg(i);
            s.type = QStringLiteral("LOC");
        }
        songs << s;
    }
    return songs;
}

CListControler *ctl()
{
    return CListControler::GetCtrlInstance();
}

// The local list holds exactly count songs.
void fillLocal(int count)
{
    QList<MB::MusicInfor> songs;
    ctl()->GetSongList(songs, kLocal);
    if (songs.size() == count)
        return;
    ctl()->DelNode(kLocal, 4, -1);
    ctl()->InsertList(kLocal, makeSongs(count), -1);
}

// Receives the list as the play queue does: it keeps a copy.
struct Queue
{
    QList<MB::MusicInfor> songs;
};

void BM_RowsForTheTable(benchmark::State &state)
{
    const QList<MB::MusicInfor> songs = makeSongs(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MainLabelBE::MusicInforList2MainLabelNodeList(songs));
}

// The part of a row that asks the time zone, its relative add time: one
// text at a time (as the hover card does) and for a whole table.
void BM_AddTimeTextOneAtATime(benchmark::State &state)
{
    const QList<MB::MusicInfor> songs = makeSongs(int(state.range(0)));
    for (auto _ : state) {
        for (const MB::MusicInfor &song : songs)
            benchmark::DoNotOptimize(TypeConvert::ConvertLocalTimeToStr(song.createTime));
    }
}

void BM_AddTimeTextsOfATable(benchmark::State &state)
{
    const QList<MB::MusicInfor> songs = makeSongs(int(state.range(0)));
    for (auto _ : state) {
        TypeConvert::AddTimeTexts texts;
        for (const MB::MusicInfor &song : songs)
            benchmark::DoNotOptimize(texts.text(song.createTime));
    }
}

void BM_RefreshShownList(benchmark::State &state)
{
    fillLocal(int(state.range(0)));
    MainLabelBE be;
    be.SlotSwapWindowFrame(MainLabelBE::LocalFrame);
    for (auto _ : state)
        be.RefreshMainLabel();
}

void BM_PlayRowHandsTheListToTheQueue(benchmark::State &state)
{
    fillLocal(int(state.range(0)));
    MainLabelBE be;
    Queue queue;
    QObject::connect(&be, &MainLabelBE::SignalBEUpdateList,
                     [&queue](const QString &, const QList<MB::MusicInfor> &songs, int) { queue.songs = songs; });
    be.SlotSwapWindowFrame(MainLabelBE::LocalFrame);
    for (auto _ : state)
        be.SlotPlay(5, MainLabelBE::QueuePlayRow);
    benchmark::DoNotOptimize(queue.songs.size());
}

// The GUI thread's part of a song start's mark: the list file is written
// on the list writer's thread, as in the program (range 1 = 0: at once, in
// the GUI thread, as before).
void BM_CurrentPlayAtSongStart(benchmark::State &state)
{
    fillLocal(int(state.range(0)));
    ListFileWriter::instance().setDeferred(state.range(1) != 0);
    int row = 0;
    for (auto _ : state)
        ctl()->CurrentPlay(kLocal, row++ % 100);
    ListFileWriter::instance().setDeferred(false);
}

// The floor of a list write: the same document from a plain writer pass,
// without the cipher, into memory.
void BM_PlainXmlWriterPass(benchmark::State &state)
{
    fillLocal(int(state.range(0)));
    QList<MB::MusicInfor> songs;
    ctl()->GetSongList(songs, kLocal);
    for (auto _ : state) {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(1);
        writer.writeStartElement(QStringLiteral("playlist"));
        writer.writeStartElement(QStringLiteral("songs"));
        for (const MB::MusicInfor &s : songs) {
            writer.writeStartElement(QStringLiteral("song"));
            writer.writeAttribute(QStringLiteral("createTime"), s.createTime);
            writer.writeAttribute(QStringLiteral("length"), QString::number(s.length));
            writer.writeAttribute(QStringLiteral("playNumber"), QString::number(s.playNumber));
            writer.writeAttribute(QStringLiteral("src"), s.src);
            writer.writeAttribute(QStringLiteral("type"), s.type);
            writer.writeEmptyElement(QStringLiteral("info"));
            writer.writeAttribute(QStringLiteral("Album"), s.Album);
            writer.writeAttribute(QStringLiteral("Artist"), s.Artist);
            writer.writeAttribute(QStringLiteral("Title"), s.Title);
            writer.writeEndElement();
        }
        writer.writeEndDocument();
        benchmark::DoNotOptimize(bytes.size());
    }
}

// The queue's report at a song start: the row mark and CurrentPlay.
void BM_SongStartReport(benchmark::State &state)
{
    fillLocal(int(state.range(0)));
    MainLabelBE be;
    be.SlotSwapWindowFrame(MainLabelBE::LocalFrame);
    ListFileWriter::instance().setDeferred(true);
    int row = 0;
    for (auto _ : state)
        be.SlotBEPlay(row++ % 100, MainLabelBE::MarkPlaying);
    ListFileWriter::instance().setDeferred(false);
}

} // namespace

BENCHMARK(BM_RowsForTheTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddTimeTextOneAtATime)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddTimeTextsOfATable)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshShownList)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayRowHandsTheListToTheQueue)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentPlayAtSongStart)->ArgNames({"songs", "deferred"})->Args({10000, 0})->Args({10000, 1})
    ->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainXmlWriterPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongStartReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#include "bench/PrivateHomeMain.h"
