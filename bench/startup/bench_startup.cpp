// Start-up of the staged program, measured from outside the process: the time
// from the spawn to the X server mapping the program's first window, with an
// empty local list and with a 10k-song one, beside the same for a bare Qt
// widget program that shows one window (the floor) and, when installed, mpv
// with a 10k-song play list; BM_PlayerStartWithTasks starts the player over
// a task file of 10,000 or 40,000 downloads. Each case also reports the
// program's peak resident size one second after its window appeared.
//
// BM_BesideAudacious starts the player and Audacious with its Qt face
// (`audacious -Q`, installed by peer-setup.sh) by turns, each with an empty
// list or the same 10k songs, and reports both medians and their ratio, the
// shared libraries each had mapped when its window appeared (FFmpeg's among
// them) and each one's resident size 10 s after its start, with the FFmpeg
// libraries the player has mapped by then (none until something plays).
// A window's time is that of the first window that stays mapped (own_ms,
// peer_ms); the player maps its compact skin for a moment while making it,
// which own_first_ms, the first map of any window, counts.
// With HARMOVO_BENCH_BEFORE naming another build's staged program (for
// instance a copy of build/stage from before a change), that program is
// started by turns with the two in the same home: before_ms, before_first_ms
// and before_libs.
// compare-peer.sh installs Audacious when it is missing and runs that case
// under Xvfb at 1920x1080.
//
// Needs an X display: run it under Xvfb,
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_startup
// Every start runs in a private home folder (reused across a case's
// iterations, as a user's is); the program is ended the way the user quits.

#include "app/core/MusicRecords.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/playlists/MusicXmlParse.h"
#include "bench/common/ProgramRun.h"
#include "bench/common/TagLibFloor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <set>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ProgramRun::Clock;

const int kMapTimeoutMs = 30000;
const std::chrono::milliseconds kSettleTime(1000);

// A private home folder with the program's folders, and optionally a local
// list of that many songs.
class Home : public ProgramRun::Home
{
public:
    explicit Home(int songs, int tasks = 0)
    {
        if (songs > 0)
            writeLocalList(path(), songs);
        if (tasks > 0)
            writeTaskFile(path(), tasks);
    }

    std::vector<std::string> environment() const
    {
        return ProgramRun::Home::environment("xcb", HARMOVO_BENCH_INSTALLATION);
    }

private:
    // A task file of that many downloads, most finished, as years of use
    // leave it.
    static void writeTaskFile(const QString &home, int count)
    {
        QList<DownloadMusicTask> tasks;
        tasks.reserve(count);
        const QDateTime added = QDateTime::currentDateTime();
        for (int i = 0; i < count; ++i) {
            const bool finished = i % 10 != 0;
            DownloadMusicTask task;
            task.dir = home + QStringLiteral("/Music/QuzoDownload");
            task.filename = QStringLiteral("歌曲 %1.mp3").arg(i);
            task.title = QStringLiteral("歌曲 %1").arg(i);
            task.artist = QStringLiteral("Artist %1").arg(i % 50);
            task.url = QStringLiteral("http://127.0.0.1:9/song/%1.mp3").arg(i);
            task.length = 240000;
            task.size = 5000000 + i;
            task.state = finished ? 4 : 2;
            task.downloaded = finished ? 5000000 + i : 1024000;
            task.addtime = added.addSecs(-60 * i).toString(QStringLiteral("yyyyMMddhhmmsszzz"));
            if (finished)
                task.completetime = task.addtime;
            tasks.append(task);
        }
        DownloadMusicXmlManager::writeTasks(home + QStringLiteral("/.local/share/Harmovo/download/download.xml"), tasks);
    }

    // Local files below the home's music folder, with tags, durations and
    // add times, as an imported collection has them.
    static void writeLocalList(const QString &home, int count)
    {
        static const char *const titles[] = {"长城", "海阔天空", "光辉岁月", "月亮代表我的心", "Yesterday",
                                             "Hotel California", "Let It Be", "茉莉花", "Imagine", "重逢"};
        static const char *const artists[] = {"Beyond", "邓丽君", "The Beatles", "Eagles", "崔健", "王菲"};
        QList<MB::MusicInfor> songs;
        songs.reserve(count);
        const QDateTime added = QDateTime::currentDateTime();
        for (int i = 0; i < count; ++i) {
            MB::MusicInfor song;
            song.index = i;
            song.Title = QString::fromUtf8(titles[i % 10]) + QStringLiteral(" %1").arg(i);
            song.Artist = QString::fromUtf8(artists[i % 6]);
            song.Album = QStringLiteral("Album %1").arg(i % 97);
            song.length = 180000 + (i % 120) * 1000;
            song.Duration = QStringLiteral("0%1:%2").arg(song.length / 60000).arg(song.length / 1000 % 60, 2, 10, QLatin1Char('0'));
            song.Genre = QStringLiteral("Pop");
            song.Year = QStringLiteral("1993");
            song.type = QStringLiteral("LOC");
            song.src = home + QStringLiteral("/Music/%1/%2.mp3").arg(song.Artist, song.Title);
            song.createTime = added.addSecs(-i).toString(QStringLiteral("yyyyMMddhhmmsszzz"));
            songs << song;
        }
        MusicXmlParse().SaveMusicList(songs, home + QStringLiteral("/.local/share/Harmovo/playlist/def.xml"));
    }
};

// Watches the X server for top-level windows being mapped.
class MapWatcher
{
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    bool ok() const { return m_ok; }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // The moment the next window was mapped; false on time-out.
    bool waitForMap(Clock::time_point *when)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kMapTimeoutMs);
        return nextEvent(deadline, [&](xcb_generic_event_t *event) {
            if ((event->response_type & ~0x80) != XCB_MAP_NOTIFY)
                return false;
            *when = Clock::now();
            return true;
        });
    }

    // Windows mapped and unmapped until a window has stayed mapped for
    // settle: the first one that did, and the first map of any window (a
    // window shown and hidden again at once, as the player's compact skin
    // is while it is made, counts only there). False on time-out.
    // onMap is called at each map, and what it returns is handed back for
    // the lasting window.
    template <class OnMap>
    bool waitForLastingMap(Clock::time_point *first, Clock::time_point *lasting, OnMap onMap,
                           decltype(onMap()) *atLasting, std::chrono::milliseconds settle = std::chrono::milliseconds(700))
    {
        struct Mapped
        {
            xcb_window_t window;
            Clock::time_point at;
            decltype(onMap()) seen;
        };
        std::vector<Mapped> shown;
        bool any = false;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kMapTimeoutMs);
        for (;;) {
            const Clock::time_point until = shown.empty() ? deadline : std::min(deadline, shown.front().at + settle);
            const bool got = nextEvent(until, [&](xcb_generic_event_t *event) {
                const int type = event->response_type & ~0x80;
                if (type == XCB_MAP_NOTIFY) {
                    const Clock::time_point now = Clock::now();
                    if (!any)
                        *first = now;
                    any = true;
                    shown.push_back({reinterpret_cast<xcb_map_notify_event_t *>(event)->window, now, onMap()});
                } else if (type == XCB_UNMAP_NOTIFY) {
                    const xcb_window_t gone = reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window;
                    shown.erase(std::remove_if(shown.begin(), shown.end(),
                                               [gone](const Mapped &m) { return m.window == gone; }),
                                shown.end());
                }
                return true;
            });
            if (!shown.empty() && (!got || Clock::now() >= shown.front().at + settle)) {
                *lasting = shown.front().at;
                *atLasting = shown.front().seen;
                return true;
            }
            if (!got)
                return false;
        }
    }

private:
    // Hands events to take until it takes one; false once deadline passes.
    template <class Take>
    bool nextEvent(Clock::time_point deadline, Take take)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool taken = take(event);
                std::free(event);
                if (taken)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, int(left.count()) + 1);
        }
    }

    xcb_connection_t *m_connection;
    bool m_ok = false;
};

using ProgramRun::Launch;

// Audacious' own home: the same folders, and its saved play list of that many
// songs (every entry the same short tone, with tags and length as a scanned
// entry has them).
class PeerHome : public ProgramRun::Home
{
public:
    PeerHome(int songs, const QString &tone)
    {
        const QString lists = path() + QStringLiteral("/.config/audacious/playlists");
        QDir().mkpath(lists);
        QFile order(lists + QStringLiteral("/order"));
        QFile list(lists + QStringLiteral("/1000.audpl"));
        if (!order.open(QIODevice::WriteOnly) || !list.open(QIODevice::WriteOnly))
            return;
        order.write("1000");
        list.write("title=Now%20Playing\n");
        const QByteArray uri = "uri=" + QUrl::fromLocalFile(tone).toEncoded() + "\n";
        for (int i = 0; i < songs; ++i) {
            list.write(uri);
            list.write(QByteArray("title=Song%20") + QByteArray::number(i) + "\nartist=Artist%20"
                       + QByteArray::number(i % 40) + "\nalbum=Album%20" + QByteArray::number(i % 97)
                       + "\nlength=" + QByteArray::number(180000 + (i % 120) * 1000)
                       + "\ncodec=MPEG-1%20layer%203\nchannels=1\n");
        }
    }

    std::vector<std::string> environment() const
    {
        return ProgramRun::Home::environment("xcb", HARMOVO_BENCH_INSTALLATION);
    }
};

// The player is quit through the tray; the bare program has no quit of its
// own and is terminated.
void stop(Launch &launch, bool player)
{
    if (player) {
        ProgramRun::quitPlayer(launch);
        return;
    }
    kill(launch.pid, SIGTERM);
    close(launch.input);
    int status = 0;
    waitpid(launch.pid, &status, 0);
}

double statusMiB(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size())) / 1024.0;
    }
    return -1;
}

// One connection for the whole run: Xvfb resets itself when its last client
// leaves, and refuses connections while it does.
MapWatcher &watcherInstance()
{
    static MapWatcher watcher;
    return watcher;
}

void runStarts(benchmark::State &state, const char *program, bool player, int songs,
               const std::vector<std::string> &args = {}, int tasks = 0)
{
    MapWatcher &watcher = watcherInstance();
    if (!watcher.ok()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    const Home home(songs, tasks);
    const std::vector<std::string> env = home.environment();

    // The first start makes the folders and settings: not timed.
    auto startOnce = [&](Clock::duration *took, double *peak, double *resident) {
        watcher.drain();
        const Clock::time_point begin = Clock::now();
        Launch launch = ProgramRun::spawn(program, args, env, false);
        Clock::time_point mapped;
        const bool shown = launch.pid > 0 && watcher.waitForMap(&mapped);
        if (shown && took)
            *took = mapped - begin;
        if (shown && peak) {
            std::this_thread::sleep_for(kSettleTime);
            *peak = statusMiB(launch.pid, "VmHWM");
            *resident = statusMiB(launch.pid, "VmRSS");
        }
        if (launch.pid > 0)
            stop(launch, player);
        return shown;
    };
    if (!startOnce(nullptr, nullptr, nullptr)) {
        state.SkipWithError("the program showed no window");
        return;
    }
    for (auto _ : state) {
        Clock::duration took{};
        if (!startOnce(&took, nullptr, nullptr)) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    double peak = -1, resident = -1;
    startOnce(nullptr, &peak, &resident);
    state.counters["peak_MiB"] = peak;
    state.counters["rss_MiB"] = resident;
}

// The shared libraries a process has mapped, and how many of them are FFmpeg's.
struct Libraries
{
    int all = 0;
    int ffmpeg = 0;
};

Libraries librariesOf(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            files.insert(line.substr(slash));
    }
    Libraries libraries;
    libraries.all = int(files.size());
    for (const std::string &file : files) {
        const std::string name = file.substr(file.rfind('/') + 1);
        for (const char *prefix : {"libavcodec", "libavformat", "libavutil", "libswresample", "libavfilter"})
            libraries.ffmpeg += name.compare(0, std::strlen(prefix), prefix) == 0;
    }
    return libraries;
}

// One start of a program: the time to its first window and what it had
// mapped then; with settle, its resident size that long after the spawn.
struct Start
{
    bool shown = false;
    double ms = 0;      // to the first window that stays mapped
    double firstMs = 0; // to the first map of any window
    Libraries libraries;
    double residentMiB = -1;
    Libraries settledLibraries;
};

Start startAndStop(const char *program, const std::vector<std::string> &args, const std::vector<std::string> &env,
                   bool player, std::chrono::milliseconds settle = std::chrono::milliseconds(0))
{
    MapWatcher &watcher = watcherInstance();
    watcher.drain();
    Start start;
    const Clock::time_point begin = Clock::now();
    Launch launch = ProgramRun::spawn(program, args, env, false);
    Clock::time_point first, mapped;
    const pid_t pid = launch.pid;
    start.shown = launch.pid > 0
        && watcher.waitForLastingMap(&first, &mapped, [pid] { return librariesOf(pid); }, &start.libraries);
    if (start.shown) {
        start.ms = std::chrono::duration<double, std::milli>(mapped - begin).count();
        start.firstMs = std::chrono::duration<double, std::milli>(first - begin).count();
        if (settle.count() > 0) {
            std::this_thread::sleep_until(begin + settle);
            start.residentMiB = statusMiB(launch.pid, "VmRSS");
            start.settledLibraries = librariesOf(launch.pid);
        }
    }
    if (launch.pid > 0)
        stop(launch, player);
    return start;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The player and Audacious, started by turns with the same number of songs.
void BM_BesideAudacious(benchmark::State &state)
{
    const char *const audacious = "/usr/bin/audacious";
    if (access(audacious, X_OK) != 0) {
        state.SkipWithError("audacious is not installed: run bench/startup/peer-setup.sh");
        return;
    }
    if (!watcherInstance().ok()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    const int songs = int(state.range(0));
    static QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.mp3"));
    if (!QFile::exists(tone))
        TagLibFloor::makeTone(tone);
    const Home home(songs);
    const PeerHome peerHome(songs, tone);
    const std::vector<std::string> env = home.environment();
    const std::vector<std::string> peerEnv = peerHome.environment();
    const std::vector<std::string> peerArgs{"-Q"};

    // The first starts make folders, settings and caches: not timed.
    if (!startAndStop(HARMOVO_BENCH_PROGRAM, {}, env, true).shown
        || !startAndStop(audacious, peerArgs, peerEnv, false).shown) {
        state.SkipWithError("a program showed no window");
        return;
    }
    const QByteArray before = qgetenv("HARMOVO_BENCH_BEFORE");
    if (!before.isEmpty() && !startAndStop(before.constData(), {}, env, true).shown) {
        state.SkipWithError("the program of before showed no window");
        return;
    }
    std::vector<double> own, peer, ownFirst, peerFirst, beforeMs, beforeFirst;
    Start ownLast, peerLast, beforeLast;
    for (auto _ : state) {
        const Start a = startAndStop(HARMOVO_BENCH_PROGRAM, {}, env, true);
        const Start b = startAndStop(audacious, peerArgs, peerEnv, false);
        if (!a.shown || !b.shown) {
            state.SkipWithError("a program showed no window");
            return;
        }
        if (!before.isEmpty()) {
            beforeLast = startAndStop(before.constData(), {}, env, true);
            beforeMs.push_back(beforeLast.ms);
            beforeFirst.push_back(beforeLast.firstMs);
        }
        own.push_back(a.ms);
        peer.push_back(b.ms);
        ownFirst.push_back(a.firstMs);
        peerFirst.push_back(b.firstMs);
        ownLast = a;
        peerLast = b;
        state.SetIterationTime(a.ms / 1000.0);
    }
    const std::chrono::milliseconds settle(10000);
    const Start ownSettled = startAndStop(HARMOVO_BENCH_PROGRAM, {}, env, true, settle);
    const Start peerSettled = startAndStop(audacious, peerArgs, peerEnv, false, settle);
    state.counters["own_ms"] = median(own);
    state.counters["peer_ms"] = median(peer);
    state.counters["ratio"] = median(own) / median(peer);
    state.counters["own_first_ms"] = median(ownFirst);
    state.counters["peer_first_ms"] = median(peerFirst);
    if (!before.isEmpty()) {
        state.counters["before_ms"] = median(beforeMs);
        state.counters["before_first_ms"] = median(beforeFirst);
        state.counters["before_libs"] = beforeLast.libraries.all;
    }
    state.counters["own_libs"] = ownLast.libraries.all;
    state.counters["own_ffmpeg"] = ownLast.libraries.ffmpeg;
    state.counters["peer_libs"] = peerLast.libraries.all;
    state.counters["own_10s_ffmpeg"] = ownSettled.settledLibraries.ffmpeg;
    state.counters["own_10s_MiB"] = ownSettled.residentMiB;
    state.counters["peer_10s_MiB"] = peerSettled.residentMiB;
    state.counters["mem_ratio"] = ownSettled.residentMiB / peerSettled.residentMiB;
}

void BM_BareQtWindow(benchmark::State &state)
{
    runStarts(state, HARMOVO_BENCH_BARE, false, 0);
}

void BM_PlayerStart(benchmark::State &state)
{
    runStarts(state, HARMOVO_BENCH_PROGRAM, true, int(state.range(0)));
}

// The player over a task file of that many downloads (9 in 10 finished).
void BM_PlayerStartWithTasks(benchmark::State &state)
{
    runStarts(state, HARMOVO_BENCH_PROGRAM, true, 0, {}, int(state.range(0)));
}

// A general-purpose player from Debian with a play list of 10,000 songs
// (every entry the same short tone), opening its window at once, paused.
void BM_GeneralPurposePlayer(benchmark::State &state)
{
    const char *const mpv = "/usr/bin/mpv";
    if (access(mpv, X_OK) != 0) {
        state.SkipWithError("mpv is not installed: no general-purpose player to compare with");
        return;
    }
    static QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.mp3"));
    const QString list = folder.filePath(QStringLiteral("10k.m3u"));
    if (!QFile::exists(list)) {
        TagLibFloor::makeTone(tone);
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the play list");
            return;
        }
        for (int i = 0; i < 10000; ++i)
            file.write(QFile::encodeName(tone) + '\n');
    }
    runStarts(state, mpv, false, 0,
              {"--no-config", "--force-window=immediate", "--idle=yes", "--pause", "--ao=null",
               "--playlist=" + QFile::encodeName(list).toStdString()});
}

} // namespace

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlayerStart)->ArgName("songs")->Arg(0)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlayerStartWithTasks)->ArgName("tasks")->Arg(0)->Arg(10000)->Arg(40000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GeneralPurposePlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BesideAudacious)->ArgName("songs")->Arg(0)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(12);

int main(int argc, char **argv)
{
    // The list is written with the same installation (cipher key) the
    // program reads.
    qputenv("HARMOVO_INSTALLATION", HARMOVO_BENCH_INSTALLATION);
    QCoreApplication app(argc, argv);
    watcherInstance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
