// The lyrics files: one offset step (every wheel notch on the desktop
// lyrics saves the new offset and reads it back) with 10,000 songs stored,
// and reading a 5,000-line LRC file (with the saved offset of a song among
// those 10,000) against reading and parsing the file alone.
//
// The program runs in a private home (a temporary folder).

#include "app/core/AppPaths.h"
#include "app/lyrics/LRCTransition.h"
#include "app/lyrics/LyricsOffSet.h"
#include "app/online/OnlineFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

void storeOffsets(int songs)
{
    QFile::remove(LyricsOffSet::filePath());
    QByteArray doc("<offset>\n");
    for (int i = 0; i < songs; ++i)
        doc += " <lyric" + QByteArray::number(100000 + i) + '>' + QByteArray::number(i % 7 * 100 - 300) + "</lyric"
               + QByteArray::number(100000 + i) + ">\n";
    doc += "</offset>\n";
    OnlineFiles::write(LyricsOffSet::filePath(), doc);
}

void BM_OffsetStep(benchmark::State &state)
{
    storeOffsets(int(state.range(0)));
    // A song in the middle of the file.
    const QString id = QString::number(100000 + state.range(0) / 2);
    int offset = 0;
    for (auto _ : state) {
        offset += 100;
        LyricsOffSet::SetLyricsTimeOffset(id, offset);
        benchmark::DoNotOptimize(LyricsOffSet::GetLyricsOffset(id));
    }
}

void BM_ReadOffset(benchmark::State &state)
{
    storeOffsets(int(state.range(0)));
    const QString id = QString::number(100000 + state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(LyricsOffSet::GetLyricsOffset(id));
}

QString lrcFile(int lines)
{
    const QString path = AppPaths::lyricsDir() + QStringLiteral("Singer-Long.lrc");
    QByteArray text("[ti:Long]\n[ar:Singer]\n");
    for (int i = 0; i < lines; ++i) {
        const int cs = i * 250;
        text += QStringLiteral("[%1:%2.%3]第%4行 a line of lyrics\n")
                    .arg(cs / 6000, 2, 10, QLatin1Char('0'))
                    .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
                    .arg(cs % 100, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    }
    OnlineFiles::write(path, text);
    return path;
}

void BM_GetLRC(benchmark::State &state)
{
    const QString path = lrcFile(int(state.range(0)));
    LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("42"), 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(LRCTransition().GetLRC(path, QStringLiteral("42")));
}

void BM_ParseTextAlone(benchmark::State &state)
{
    QFile file(lrcFile(int(state.range(0))));
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    for (auto _ : state)
        benchmark::DoNotOptimize(LRCTransition::parse(text));
}

void BM_ReadFileAlone(benchmark::State &state)
{
    const QString path = lrcFile(int(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
}

} // namespace

BENCHMARK(BM_OffsetStep)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOffset)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLRC)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTextAlone)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileAlone)->Arg(5000)->Unit(benchmark::kMillisecond);

#include "bench/PrivateHomeMain.h"
