// Downloads through the scheduler: three 64 MB songs at once from
// harmovo-service on loopback, beside three parallel curl runs on the same
// files and server (the floor). Reported: throughput against curl
// (vs_curl), block requests (as the server logged them), GUI-thread CPU and
// the lag of a 10-ms timer in the GUI thread. Also the start-up load and
// exit write of stored tasks, a page's request of 100 songs added to them,
// and the GUI thread's longest stall while three songs download beside
// 10,000 finished tasks (the task file storing progress meanwhile).
//
// Runs in a private home (a temporary folder).

#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/downloads/iHttpDownloadS.h"
#include "tests/service/TestService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {

// Each song is written in chunks of 1 MiB, so this must stay a multiple of 1 MiB. A size in
// between would give files longer than the figure that the throughput and the request floor are
// worked out from.
const qint64 kSongBytes = 64LL * 1024 * 1024;
const int kSongs = 3;

// CPU time of the calling thread alone, without the time it sleeps in its event loop. Only the
// difference of two readings taken in the same thread means anything.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The server process and the folder it serves. Members are destroyed in reverse order, so the
// process object goes before the folder with the songs and the log.
struct Service
{
    QTemporaryDir root;
    QProcess process;
    // Stays empty until start() has succeeded, so url() is of use only after that.
    QString base;

    // Requests the service has answered so far, from its request log.
    qint64 requestsLogged() const
    {
        // The log is read afresh and its line ends are counted. A log that cannot be opened counts
        // as no requests, so callers should take the difference of two readings.
        QFile log(root.filePath(QStringLiteral("requests.log")));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return log.readAll().count('\n');
    }

    bool start()
    {
        // A fixed seed gives the same songs in every run. The one generator runs on through all
        // the files, so the three songs differ from each other.
        QRandomGenerator random(5);
        for (int i = 0; i < kSongs; ++i) {
            QFile file(root.filePath(QStringLiteral("big%1.bin").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            for (qint64 written = 0; written < kSongBytes; written += chunk.size()) {
                // The length is in 32-bit words, not bytes: 1,048,576 / 4 = 262,144 words fill the
                // chunk.
                random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
                file.write(chunk);
            }
        }
        // Listening on port 0 makes the system pick a free port. The probe has to close before the
        // service starts, or the service could not bind the same number.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        process.start(QStringLiteral(HARMOVO_BENCH_SERVICE),
                      {"--port", QString::number(port), "--root", root.path(), "--log",
                       root.filePath(QStringLiteral("requests.log"))});
        // The first output of the process is taken as the sign that it is up. If ten seconds pass
        // or the process ends without a word, the start has failed.
        if (!process.waitForReadyRead(10000))
            return false;
        base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        return true;
    }
    // Destroying a QProcess that still runs kills it, so the process is first asked to end and
    // given up to five seconds.
    ~Service()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
    QString url(int i) const { return base + QStringLiteral("/big%1.bin").arg(i); }
};

// The service starts on the first call, so a run filtered to other benchmarks does not write the
// 192 MiB of songs. A failed start is remembered as null and not tried again; callers must check
// for it before using url().
Service *service()
{
    static Service *s = [] {
        auto *made = new Service;
        if (!made->start()) {
            delete made;
            return static_cast<Service *>(nullptr);
        }
        return made;
    }();
    return s;
}

// The three songs through three parallel curl processes; seconds.
double curlSeconds(const QString &dir)
{
    QElapsedTimer clock;
    clock.start();
    QList<QProcess *> runs;
    // All processes are started before the first wait, which makes them run in parallel. Waiting
    // for them in turn then takes as long as the slowest, and the time includes starting the
    // processes.
    for (int i = 0; i < kSongs; ++i) {
        auto *curl = new QProcess;
        curl->start(QStringLiteral("curl"), {"-s", "-o", dir + QStringLiteral("/curl%1").arg(i), service()->url(i)});
        runs << curl;
    }
    for (QProcess *curl : runs) {
        curl->waitForFinished(-1);
        delete curl;
    }
    return clock.nsecsElapsed() / 1e9;
}

void BM_ThreeSongsAtOnce(benchmark::State &state)
{
    if (!service()) {
        state.SkipWithError("harmovo-service did not start");
        return;
    }
    double curlTotal = 0, oursTotal = 0, cpuTotal = 0, worstLag = 0;
    qint64 requests = 0;
    std::vector<double> lags;
    for (auto _ : state) {
        QTemporaryDir dir;
        curlTotal += curlSeconds(dir.path());
        // Read after the curl runs, so that their requests are not counted as the downloader's.
        const qint64 requestsBefore = service()->requestsLogged();

        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        QList<DownloadMusicTask> tasks;
        for (int i = 0; i < kSongs; ++i) {
            DownloadMusicTask task;
            task.url = service()->url(i);
            task.dir = dir.path();
            task.filename = QStringLiteral("ours%1.bin").arg(i);
            task.title = task.filename;
            tasks << task;
        }
        QElapsedTimer tick;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        // Lateness is the time since the last tick less the 10 ms interval: a tick after 37 ms
        // counts as 27 ms, and an early one as 0. The samples of all iterations are pooled in
        // lags.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const double lag = tick.nsecsElapsed() / 1e6 - 10.0;
            lags.push_back(std::max(0.0, lag));
            tick.restart();
        });
        QEventLoop loop;
        // Every status signal recounts the finished tasks. The test for exactly three needs a list
        // without finished tasks from before, which is why each iteration ends by deleting its
        // own.
        QObject::connect(control, &DownloadMusicControl::SignalTaskStatusData, &loop, [&] {
            int finished = 0;
            for (const DownloadMusicTask &task : control->tasks())
                finished += task.state == DownloadMusicTask::Finished;
            if (finished == kSongs)
                loop.quit();
        });
        const double cpu = threadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        // The tick clock must run before the timer does, because the first timeout already reads
        // it.
        tick.start();
        timer.start(10);
        control->AddNewTask(tasks);
        loop.exec();
        timer.stop();
        oursTotal += clock.nsecsElapsed() / 1e9;
        cpuTotal += threadCpuSeconds() - cpu;
        // With UseManualTime this is the time reported, so the curl runs and the clean-up in the
        // same iteration stay out of it.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        requests += service()->requestsLogged() - requestsBefore;
        // The highest number goes first, so that a list closing up after a removal cannot renumber
        // the tasks still to be deleted.
        control->DelTask({2});
        control->DelTask({1});
        control->DelTask({0});
        DownloadMusicControl::ReleaseAllResource();
        // The file is removed after the release, since releasing the controller writes the stored
        // tasks and would bring it back.
        QFile::remove(DownloadMusicXmlManager::taskFilePath());
    }
    std::sort(lags.begin(), lags.end());
    if (!lags.empty())
        worstLag = lags.back();
    const double bytes = double(kSongBytes) * kSongs * state.iterations();
    state.counters["MB_per_s"] = bytes / oursTotal / 1e6;
    state.counters["curl_MB_per_s"] = bytes / curlTotal / 1e6;
    // Curl's time over ours, so higher is better: 0.5 s for curl and 1 s for the downloader give
    // 0.5.
    state.counters["vs_curl"] = curlTotal / oursTotal;
    state.counters["requests"] = double(requests) / double(state.iterations());
    // Whole blocks per song, rounded up: a song of 25 bytes in blocks of 10 would need (25 + 9) /
    // 10 = 3 requests. Like "requests", it is a figure for one iteration.
    state.counters["requests_floor"] =
        double(kSongs * ((kSongBytes + iHttpDownloadS::kBlockSize - 1) / iHttpDownloadS::kBlockSize));
    state.counters["gui_cpu_s"] = cpuTotal / state.iterations();
    state.counters["lag_worst_ms"] = worstLag;
    // Needs the ascending sort above. The index is cut to a whole number: with 150 samples, 149 *
    // 0.99 = 147.51 picks lags[147].
    state.counters["lag_p99_ms"] = lags.empty() ? 0 : lags[size_t(double(lags.size() - 1) * 0.99)];
}
BENCHMARK(BM_ThreeSongsAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A task file of count records, written as the program writes it; with
// finished, every record is of a finished download.
void storeTasks(int count, bool finished = false)
{
    QList<DownloadMusicTask> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        DownloadMusicTask task;
        task.dir = QDir::homePath() + QStringLiteral("/Music/QuzoDownload");
        task.filename = QStringLiteral("歌曲 %1.mp3").arg(i);
        task.title = QStringLiteral("歌曲 %1").arg(i);
        task.artist = QStringLiteral("Artist");
        task.url = QStringLiteral("http://127.0.0.1:18080/song/%1.mp3").arg(i);
        task.length = 240000;
        task.size = 5000000 + i;
        // Unfinished lists cycle through the states 0 to 6, and the bytes follow the same
        // remainder: record 3 has 1,536,000 of 5,000,003. The most, 6 * 512,000 = 3,072,000, stays
        // below the smallest size. A finished record has exactly its size.
        task.state = finished ? 4 : i % 7;
        task.downloaded = finished ? 5000000 + i : i % 7 * 512000;
        task.addtime = QStringLiteral("20261226101010123");
        tasks.append(task);
    }
    DownloadMusicXmlManager::writeTasks(DownloadMusicXmlManager::taskFilePath(), tasks);
}

// The file is written once, before the loop. Releasing the controller makes the next iteration
// load again, and it is done with the timing paused so that the exit write does not count as
// loading.
void BM_StoredTasksLoad(benchmark::State &state)
{
    storeTasks(int(state.range(0)));
    for (auto _ : state) {
        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        control->UpdateData();
        benchmark::DoNotOptimize(control->tasks().size());
        state.PauseTiming();
        DownloadMusicControl::ReleaseAllResource();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoredTasksLoad)->Arg(100)->Arg(1000)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The counterpart of the load benchmark: loading is paused and only the release, with its write,
// is timed.
void BM_StoredTasksExitWrite(benchmark::State &state)
{
    storeTasks(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        control->UpdateData();
        state.ResumeTiming();
        DownloadMusicControl::ReleaseAllResource();
    }
}
BENCHMARK(BM_StoredTasksExitWrite)->Arg(100)->Arg(1000)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A page's request of 100 songs (DownloadSong with 100 items) reaching the
// controller while range(0) tasks are stored: the GUI thread's time in
// AddNewTask, which names, stores, schedules and announces every task.
// The songs point at a closed port, so their threads end at once.
void BM_PageRequestOntoStoredTasks(benchmark::State &state)
{
    const int stored = int(state.range(0));
    QTemporaryDir dir;
    QList<DownloadMusicTask> page;
    for (int i = 0; i < 100; ++i) {
        DownloadMusicTask task;
        task.url = QStringLiteral("http://127.0.0.1:9/page/%1.mp3").arg(i);
        task.dir = dir.path();
        task.filename = QStringLiteral("页面歌曲 %1.mp3").arg(i);
        task.title = task.filename;
        page << task;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Written anew in each iteration, because the songs added by the one before are stored
        // too. Otherwise the list would grow by 100 each time.
        storeTasks(stored);
        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        control->UpdateData();
        state.ResumeTiming();
        control->AddNewTask(page);
        state.PauseTiming();
        // Paused, so that ending the songs' threads and the exit write are not charged to
        // AddNewTask.
        DownloadMusicControl::ReleaseAllResource();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageRequestOntoStoredTasks)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// 10,000 finished tasks in the list while three songs download, paced by
// the in-process service at 400 kB/s each: the longest the GUI thread went
// without turning its event loop (a 5-ms timer's worst lag) over 9 s, from
// the moment the three were added. Progress is stored every 2 s meanwhile.
void BM_ProgressStoreStall(benchmark::State &state)
{
    const int finished = int(state.range(0));
    HarmovoService::TestService server;
    if (!server.start()) {
        state.SkipWithError("the service did not start");
        return;
    }
    // At 400,000 bytes a second, 16 MiB take about 42 s. The songs therefore outlast the 9 s
    // window, and progress is still being stored when it closes. A shorter song or a faster pace
    // could leave part of the window idle.
    const QByteArray song(16 * 1024 * 1024, 'x');
    HarmovoService::Fault paced;
    paced.throttleBytesPerSec = 400000;
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/paced" + std::to_string(i) + ".mp3";
        server.serveBytes(path, song.toStdString(), "audio/mpeg");
        server.setFault(path, paced);
    }
    std::vector<double> worst;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        storeTasks(finished, true);
        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        control->UpdateData();
        QList<DownloadMusicTask> three;
        for (int i = 0; i < 3; ++i) {
            DownloadMusicTask task;
            task.url = QString::fromStdString(server.baseUrl()) + QStringLiteral("/paced%1.mp3").arg(i);
            task.dir = dir.path();
            task.filename = QStringLiteral("paced%1.mp3").arg(i);
            task.title = task.filename;
            three << task;
        }
        // The call itself lies outside the measurement: the tick clock starts only after it has
        // returned, so a stall inside it does not show in the counters.
        control->AddNewTask(three);
        state.ResumeTiming();
        double lagMax = 0;
        QElapsedTimer tick;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            lagMax = std::max(lagMax, tick.nsecsElapsed() / 1e6 - 5.0);
            tick.restart();
        });
        QEventLoop loop;
        // The window has a fixed length, so the iteration time is about 9 s whatever happens. The
        // result is in the stall counters.
        QTimer::singleShot(9000, &loop, &QEventLoop::quit);
        tick.start();
        timer.start(5);
        loop.exec();
        timer.stop();
        state.PauseTiming();
        // One figure per iteration, its longest stall. The counters below sort these, so with
        // three iterations worst[1] is the median.
        worst.push_back(lagMax);
        DownloadMusicControl::ReleaseAllResource();
        QFile::remove(DownloadMusicXmlManager::taskFilePath());
        state.ResumeTiming();
    }
    std::sort(worst.begin(), worst.end());
    state.counters["stall_worst_ms"] = worst.empty() ? 0 : worst.back();
    state.counters["stall_median_ms"] = worst.empty() ? 0 : worst[worst.size() / 2];
}
BENCHMARK(BM_ProgressStoreStall)->ArgName("finished")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // The environment is set before the application object and before the first task file path is
    // asked for. Set later, the benchmarks could write to and delete the user's own task file.
    // Processes started from here inherit it.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
