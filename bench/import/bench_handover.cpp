// Files handed to the running program, as a file manager hands them: the
// staged player runs with an empty local list, and a second start names 1k,
// 10k or 100k MP3 files on its command line. Timed from the second start's
// spawn until def.xml holds every song ("list_ms") and until the program
// answers a command after that (the iteration time); "stall_ms" is the
// longest lateness of a 10 ms timer in the player's GUI thread meanwhile
// (the test hooks' "stalls"). The floor is a plain TagLib loop reading the
// same files.
//
//   build/bench/bench_handover
//
// The files are 1,000 tagged MP3s and hard links to them under further
// names; the program runs on the offscreen platform with the null output.

#include "bench/common/ProgramRun.h"
#include "bench/common/TagLibFloor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include <cstdio>
#include <cstdlib>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ProgramRun::Clock;

const int kDistinctFiles = 1000;
const int kFilesPerFolder = 500;
const int kReadyTimeoutMs = 30000;
const int kListTimeoutMs = 600000;
const std::chrono::milliseconds kPollPause(5);

// kDistinctFiles tagged songs, then hard links under new names up to the
// largest count asked for; the paths in hand-over order.
class Files
{
public:
    static Files &instance()
    {
        static Files files;
        return files;
    }

    // The paths as the hand-over names them: relative to root(), so that
    // 100,000 of them fit on a command line.
    std::vector<std::string> first(int count)
    {
        grow(count);
        return std::vector<std::string>(m_paths.begin(), m_paths.begin() + count);
    }
    std::string root() const { return QFile::encodeName(m_dir.path()).toStdString(); }

private:
    Files()
    {
        m_tone = m_dir.filePath(QStringLiteral("tone.mp3"));
        TagLibFloor::makeTone(m_tone);
    }

    static QString nameOf(int i)
    {
        return QStringLiteral("Music/Folder %1/%2 歌曲.mp3")
            .arg(i / kFilesPerFolder, 3, 10, QLatin1Char('0'))
            .arg(i, 6, 10, QLatin1Char('0'));
    }
    QString pathOf(int i) const { return m_dir.filePath(nameOf(i)); }

    void grow(int count)
    {
        for (int i = int(m_paths.size()); i < count; ++i) {
            const QString path = pathOf(i);
            if (i % kFilesPerFolder == 0)
                QDir().mkpath(QFileInfo(path).absolutePath());
            if (i < kDistinctFiles) {
                TagLibFloor::copyTagged(m_tone, path, QStringLiteral("月亮代表我的心 %1").arg(i),
                                        QStringLiteral("歌手 %1").arg(i % 40), QStringLiteral("Album %1").arg(i % 40));
            } else if (link(QFile::encodeName(pathOf(i % kDistinctFiles)).constData(),
                            QFile::encodeName(path).constData()) != 0) {
                std::fprintf(stderr, "cannot link %s\n", qPrintable(path));
                std::exit(1);
            }
            m_paths.push_back(QFile::encodeName(nameOf(i)).toStdString());
        }
    }

    QTemporaryDir m_dir;
    QString m_tone;
    std::vector<std::string> m_paths;
};

// Songs in the file: its song elements, counted without parsing.
int songsIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    int count = 0;
    for (int at = bytes.indexOf("<song "); at >= 0; at = bytes.indexOf("<song ", at + 6))
        ++count;
    return count;
}

qint64 stallsReported(ProgramRun::Launch &player, bool *ok)
{
    std::string line;
    *ok = ProgramRun::command(player, "stalls") && ProgramRun::waitForReport(player, "stalls ", &line, kReadyTimeoutMs);
    return *ok ? std::atoll(line.c_str() + 7) : -1;
}

void BM_HandOverFiles(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::vector<std::string> paths = Files::instance().first(count);
    double listMs = 0, stallMs = 0;
    for (auto _ : state) {
        const ProgramRun::Home home;
        const std::vector<std::string> env = home.environment("offscreen", HARMOVO_BENCH_INSTALLATION);
        ProgramRun::Launch player = ProgramRun::spawn(HARMOVO_BENCH_PROGRAM, {}, env, true);
        bool ok = false;
        stallsReported(player, &ok);  // the window is up, and the meter runs
        if (!ok) {
            state.SkipWithError("the player did not start");
            ProgramRun::quitPlayer(player);
            return;
        }
        const Clock::time_point begin = Clock::now();
        const std::string root = Files::instance().root();
        ProgramRun::Launch second = ProgramRun::spawn(HARMOVO_BENCH_PROGRAM, paths, env, false, root.c_str());
        int status = 0;
        waitpid(second.pid, &status, 0);
        close(second.input);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the second start failed");
            ProgramRun::quitPlayer(player);
            return;
        }
        const Clock::time_point deadline = begin + std::chrono::milliseconds(kListTimeoutMs);
        while (songsIn(home.localList()) < count && Clock::now() < deadline)
            std::this_thread::sleep_for(kPollPause);
        const Clock::time_point listed = Clock::now();
        const qint64 stall = stallsReported(player, &ok);
        const Clock::time_point answered = Clock::now();
        ProgramRun::quitPlayer(player);
        if (!ok || listed >= deadline) {
            state.SkipWithError("the songs did not all arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(answered - begin).count());
        listMs += std::chrono::duration<double, std::milli>(listed - begin).count();
        stallMs = std::max(stallMs, double(stall));
    }
    state.counters["files"] = count;
    state.counters["list_ms"] = listMs / double(state.iterations());
    state.counters["stall_ms"] = stallMs;
}

void BM_TagLibFloor(benchmark::State &state)
{
    const std::vector<std::string> names = Files::instance().first(int(state.range(0)));
    std::vector<std::string> paths;
    for (const std::string &name : names)
        paths.push_back(Files::instance().root() + "/" + name);
    for (auto _ : state) {
        for (const std::string &path : paths)
            TagLibFloor::readFile(path.c_str());
    }
    state.counters["files"] = double(paths.size());
}

} // namespace

BENCHMARK(BM_TagLibFloor)->ArgName("files")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_HandOverFiles)->ArgName("files")->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
