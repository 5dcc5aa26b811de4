// What a lyric window costs while a song plays: the staged program plays a
// song with a lyrics file through the null audio output, with no lyrics
// window, with the lyrics panel open, or with the desktop lyrics, and the
// program's CPU time (user + system, every thread, from /proc) is taken
// over a fixed stretch of playing. The three cases take turns round by
// round, so a load that comes and goes on the machine falls on all of them.
// Runs under Xvfb: the windows' work with the X server is part of the cost.
//
// HARMOVO_BENCH_ROUNDS (3) and HARMOVO_BENCH_SECONDS (40) set the rounds
// and the measured stretch of each case; HARMOVO_BENCH_PROGRAM names another
// staged program, and HARMOVO_BENCH_BEFORE an earlier build whose three
// cases then take their turns in the same rounds (figures before a change).

#include "bench/common/ProgramRun.h"
#include "bench/lyrics/LyricsDrift.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ProgramRun::Clock;
using ProgramRun::Launch;

const int kReadyTimeoutMs = 60000;
// A song of usual length and lines: 70 lines of 3.4 s.
const int kSongSeconds = 240;
const int kLineMs = 3400;
const char *const kTitle = "CPU";
const char *const kArtist = "Bench";
// After the window opens: the song has started and the window is laid out.
const std::chrono::seconds kSettle(4);

int envInt(const char *name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// A tagged tone long enough for every round, made once.
QString song(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("cpu.mp3"));
    if (QFile::exists(path))
        return path;
    const int made = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=%1").arg(kSongSeconds), QStringLiteral("-b:a"),
         QStringLiteral("128k"), QStringLiteral("-metadata"), QStringLiteral("title=%1").arg(QLatin1String(kTitle)),
         QStringLiteral("-metadata"), QStringLiteral("artist=%1").arg(QLatin1String(kArtist)), QStringLiteral("-y"),
         path});
    return made == 0 ? path : QString();
}

// Lines of a usual length over the whole song.
QByteArray lyrics()
{
    QList<LRCSentenceNode> lines;
    for (int i = 0; i < kSongSeconds * 1000 / kLineMs - 1; ++i) {
        LRCSentenceNode line;
        line.text = QStringLiteral("第%1行 the line of the song 的歌词").arg(i + 1);
        line.startMs = 1000 + i * kLineMs;
        line.endMs = line.startMs + kLineMs;
        lines << line;
    }
    return LyricsDrift::lrcOf(lines);
}

// utime + stime of every thread of the process, in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the name: state is 3, utime 14, stime 15.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < all.size() && fields.size() < 13) {
        const size_t end = all.find(' ', at);
        fields.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    if (fields.size() < 13)
        return -1;
    return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

enum Window { NoWindow, Panel, Desk };

// One case: CPU seconds per minute of playing, or a negative value.
double playOnce(const QByteArray &program, const QString &path, Window window, int seconds)
{
    ProgramRun::Home home;
    const QString lrcFolder = home.path() + QStringLiteral("/.local/share/Harmovo/LRC");
    QDir().mkpath(lrcFolder);
    QFile lrc(lrcFolder + QStringLiteral("/%1-%2.lrc").arg(QLatin1String(kArtist), QLatin1String(kTitle)));
    if (!lrc.open(QIODevice::WriteOnly) || lrc.write(lyrics()) < 0)
        return -1;
    lrc.close();
    std::vector<std::string> env = home.environment("xcb", HARMOVO_BENCH_INSTALLATION);
    Launch launch = ProgramRun::spawn(program.constData(), {path.toStdString()}, env, true);
    if (launch.pid <= 0)
        return -1;
    double perMinute = -1;
    // The commands are read once the event loop runs; the report hook (and
    // its event filter on every event) stays off.
    if (ProgramRun::command(launch, "windows")
        && ProgramRun::waitForReport(launch, "done windows", nullptr, kReadyTimeoutMs)) {
        bool opened = true;
        if (window == Panel) {
            opened = ProgramRun::command(launch, "LyricsBE::SlotOpenOrCloseLabelLyrics:true")
                     && ProgramRun::waitForReport(launch, "done LyricsBE::", nullptr, kReadyTimeoutMs);
        } else if (window == Desk) {
            opened = ProgramRun::command(launch, "LyricsBE::SlotOpenOrCloseDeskLyrics:true")
                     && ProgramRun::waitForReport(launch, "done LyricsBE::", nullptr, kReadyTimeoutMs);
        }
        std::this_thread::sleep_for(kSettle);
        const double before = cpuSeconds(launch.pid);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double after = cpuSeconds(launch.pid);
        const double minutes = std::chrono::duration<double>(Clock::now() - from).count() / 60.0;
        if (opened && before >= 0 && after >= 0)
            perMinute = (after - before) / minutes;
    }
    ProgramRun::quitPlayer(launch);
    return perMinute;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_LyricWindowsCpu(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    static QTemporaryDir folder;
    const QString path = song(folder);
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the song");
        return;
    }
    const int rounds = envInt("HARMOVO_BENCH_ROUNDS", 3);
    const int seconds = envInt("HARMOVO_BENCH_SECONDS", 40);
    struct Build
    {
        std::string name;
        QByteArray program;
        std::vector<double> costs[3];
    };
    std::vector<Build> builds;
    if (!qEnvironmentVariableIsEmpty("HARMOVO_BENCH_BEFORE"))
        builds.push_back({"before_", qgetenv("HARMOVO_BENCH_BEFORE"), {}});
    builds.push_back({"", qEnvironmentVariableIsEmpty("HARMOVO_BENCH_PROGRAM") ? QByteArray(HARMOVO_BENCH_PROGRAM)
                                                                                 : qgetenv("HARMOVO_BENCH_PROGRAM"),
                      {}});
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Build &build : builds) {
                for (Window window : {NoWindow, Panel, Desk}) {
                    const double cost = playOnce(build.program, path, window, seconds);
                    if (cost < 0) {
                        state.SkipWithError("the program did not play the song");
                        return;
                    }
                    build.costs[window].push_back(cost);
                }
            }
        }
    }
    for (const Build &build : builds) {
        const double none = median(build.costs[NoWindow]);
        const double panel = median(build.costs[Panel]);
        const double desk = median(build.costs[Desk]);
        state.counters[build.name + "none_s_per_min"] = none;
        state.counters[build.name + "panel_s_per_min"] = panel;
        state.counters[build.name + "desk_s_per_min"] = desk;
        state.counters[build.name + "panel_ratio"] = panel / none;
        state.counters[build.name + "desk_ratio"] = desk / none;
        // Each round's own ratios: the cases of one round ran side by side.
        for (int round = 0; round < int(build.costs[NoWindow].size()); ++round) {
            const std::string suffix = std::to_string(round + 1);
            state.counters[build.name + "panel_ratio_" + suffix] =
                build.costs[Panel][round] / build.costs[NoWindow][round];
            state.counters[build.name + "desk_ratio_" + suffix] =
                build.costs[Desk][round] / build.costs[NoWindow][round];
        }
    }
}

} // namespace

BENCHMARK(BM_LyricWindowsCpu)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
