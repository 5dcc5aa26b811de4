// Four downloads in the staged program, killed with SIGKILL four times while
// they run and started again each time: how many bytes the server was asked
// for against the songs' own, and whether every song ends byte-identical.
// The local service paces every answer (200 kB/s a request), so the kills
// fall in the middle of the transfers. Each start continues the rows that
// are not finished, as a user would; the last one runs until all are done.
//
// Runs the program offscreen in a private home (a temporary folder); part
// of bench_downloads (--benchmark_filter=Kills).

#include "app/downloads/DownloadMusicXmlManager.h"
#include "bench/common/ProgramRun.h"
#include "tests/service/TestService.h"

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <regex>

namespace {

const int kSongs = 4;
const qint64 kSongBytes = 8 * 1000 * 1000; // 3½ minutes at 320 kbit/s
const int kKills = 4;

// The rows of the downloads tab: row and state.
std::vector<std::pair<int, int>> downloadRows(ProgramRun::Launch &program)
{
    std::vector<std::pair<int, int>> rows;
    if (!ProgramRun::command(program, "downloads"))
        return rows;
    static const std::regex row("^download (\\d+) (\\d+) ");
    std::string line;
    while (ProgramRun::waitForReport(program, "", &line, 10000) && line != "done downloads") {
        std::smatch m;
        if (std::regex_search(line, m, row))
            rows.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
    }
    return rows;
}

// The bytes that the ranged requests for songs asked for.
qint64 bytesAsked(const HarmovoService::TestService &server)
{
    static const std::regex range("bytes=(\\d+)-(\\d+)");
    qint64 asked = 0;
    for (const auto &request : server.requests()) {
        std::smatch m;
        const std::string header = request.header("Range");
        if (request.path.compare(0, 5, "/song") == 0 && std::regex_search(header, m, range))
            asked += qMin<qint64>(std::stoll(m[2]), kSongBytes - 1) - std::stoll(m[1]) + 1;
    }
    return asked;
}

void BM_FourKillsDuringFourDownloads(benchmark::State &state)
{
    HarmovoService::TestService server;
    if (!server.start()) {
        state.SkipWithError("the local service did not start");
        return;
    }
    QRandomGenerator random(60);
    std::vector<QByteArray> digests;
    for (int i = 0; i < kSongs; ++i) {
        QByteArray bytes(int(kSongBytes), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        digests.push_back(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        const std::string path = "/song" + std::to_string(i) + ".mp3";
        server.serveBytes(path, bytes.toStdString(), "audio/mpeg");
        HarmovoService::Fault paced;
        paced.throttleBytesPerSec = 200000;
        server.setFault(path, paced);
    }
    double ratio = 0, seconds = 0, whole = 0;
    for (auto _ : state) {
        server.clearRequests();
        ProgramRun::Home home;
        const QString folder = home.path() + QStringLiteral("/Music/QuzoDownload");
        {
            // New tasks in the task file, as a page leaves them.
            const QByteArray own = qgetenv("XDG_DATA_HOME");
            qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
            QList<DownloadMusicTask> tasks;
            for (int i = 0; i < kSongs; ++i) {
                DownloadMusicTask task;
                task.dir = folder;
                task.filename = QStringLiteral("song%1.mp3").arg(i);
                task.title = task.filename;
                task.url = QString::fromStdString(server.baseUrl()) + QStringLiteral("/song%1.mp3").arg(i);
                tasks << task;
            }
            DownloadMusicXmlManager().addNewRecords(tasks);
            qputenv("XDG_DATA_HOME", own);
        }
        std::vector<std::string> env = home.environment("offscreen", HARMOVO_BENCH_INSTALLATION);
        env.push_back("HARMOVO_TEST_REPORT=1");
        env.push_back("HARMOVO_TEST_DISMISS=1");
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        for (int run = 0; run <= kKills && !done; ++run) {
            ProgramRun::Launch program = ProgramRun::spawn(HARMOVO_BENCH_PROGRAM, {}, env, true);
            if (!ProgramRun::waitForReport(program, "ready", nullptr, 30000)) {
                state.SkipWithError("the program did not start");
                kill(program.pid, SIGKILL);
                waitpid(program.pid, nullptr, 0);
                return;
            }
            for (const auto &row : downloadRows(program)) {
                if (row.second != DownloadMusicTask::Finished)
                    ProgramRun::command(program, "download continue " + std::to_string(row.first));
            }
            if (run < kKills) {
                QThread::msleep(2500 + random.bounded(2500));
                kill(program.pid, SIGKILL);
                waitpid(program.pid, nullptr, 0);
                close(program.input);
                close(program.errors);
                continue;
            }
            for (int tick = 0; tick < 600 && !done; ++tick) {
                int finished = 0;
                for (const auto &row : downloadRows(program))
                    finished += row.second == DownloadMusicTask::Finished;
                done = finished == kSongs;
                if (!done)
                    QThread::msleep(500);
            }
            ProgramRun::quitPlayer(program);
        }
        seconds = clock.elapsed() / 1000.0;
        ratio = double(bytesAsked(server)) / double(kSongs * kSongBytes);
        whole = done ? 1 : 0;
        for (int i = 0; i < kSongs; ++i) {
            QFile song(folder + QStringLiteral("/song%1.mp3").arg(i));
            if (!song.open(QIODevice::ReadOnly)
                || QCryptographicHash::hash(song.readAll(), QCryptographicHash::Sha256) != digests[size_t(i)])
                whole = 0;
        }
    }
    state.counters["asked_vs_songs"] = ratio;
    state.counters["seconds"] = seconds;
    state.counters["songs_whole"] = whole;
}
BENCHMARK(BM_FourKillsDuringFourDownloads)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
