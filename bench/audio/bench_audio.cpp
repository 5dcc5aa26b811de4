// The audio engine's cost: the CPU time of playing a minute of a 320 kbit/s
// MP3 and of a FLAC file in real time, beside the floor (FFmpeg alone
// decoding the same file to 16-bit samples), the wake-ups per second of each
// thread, and the time setSource takes for a cached 10 MB song.
//
// With HARMOVO_AUDIO_OUTPUT=pulse and HARMOVO_BENCH_SERVER_PID naming the
// PulseAudio server (tools/audio-bench.sh starts a private one with a null
// sink), the server's CPU time is counted beside the process's, and a
// general-purpose player (ffplay, headless) plays the same file through the
// same server as the yardstick. The seek and pause latencies are the time
// from the call until the heard position shows it.

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/engine/MusicCacheMgr.h"
#include "tests/audio/AudioFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <map>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString g_fixtures;

double processCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double clockHz()
{
    static const double hz = double(sysconf(_SC_CLK_TCK));
    return hz;
}

// The CPU time of a process (user + system) from /proc, in milliseconds.
double processCpuMsOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / clockHz();
}

pid_t serverPid()
{
    return pid_t(qEnvironmentVariableIntValue("HARMOVO_BENCH_SERVER_PID"));
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Context switches (voluntary and not) of every thread of this process, by
// thread id, with the thread's name.
struct ThreadCount
{
    std::string name;
    double switches = 0;
};
std::map<std::string, ThreadCount> threadSwitches()
{
    std::map<std::string, ThreadCount> out;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadCount count;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                count.name = line.mid(5).trimmed().toStdString();
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                count.switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        out[tid.toStdString()] = count;
    }
    return out;
}

// Wake-ups per second of each thread name over a run (threads of one name
// added up; a thread that began during the run counts from zero).
void countWakeups(benchmark::State &state, const std::map<std::string, ThreadCount> &before,
                  const std::map<std::string, ThreadCount> &after, double seconds)
{
    std::map<std::string, double> perName;
    for (const auto &entry : after) {
        const auto old = before.find(entry.first);
        const double since = old == before.end() ? 0 : old->second.switches;
        perName[entry.second.name] += entry.second.switches - since;
    }
    for (const auto &entry : perName) {
        if (entry.second > 0)
            state.counters["wake/s " + entry.first] = entry.second / seconds;
    }
}

QString fixture(const QString &format, double seconds, int kbps)
{
    AudioFixtures::Tone tone;
    tone.format = format;
    tone.seconds = seconds;
    tone.kbps = kbps;
    tone.frequency = 1000;
    return AudioFixtures::tone(g_fixtures, tone);
}

// FFmpeg alone: demux, decode and convert to interleaved 16-bit, nothing else.
double decodeCpuMs(const QString &path)
{
    const double start = processCpuMs();
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(format, nullptr);
    const AVCodec *codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    avcodec_open2(context, codec, nullptr);
    SwrContext *swr = nullptr;
    swr_alloc_set_opts2(&swr, &context->ch_layout, AV_SAMPLE_FMT_S16, context->sample_rate, &context->ch_layout,
                        context->sample_fmt, context->sample_rate, 0, nullptr);
    swr_init(swr);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    std::vector<int16_t> out;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            out.resize(size_t(frame->nb_samples) * size_t(context->ch_layout.nb_channels) + 64);
            auto *dst = reinterpret_cast<uint8_t *>(out.data());
            swr_convert(swr, &dst, frame->nb_samples, const_cast<const uint8_t **>(frame->extended_data),
                        frame->nb_samples);
            benchmark::DoNotOptimize(out.data());
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return processCpuMs() - start;
}

void BM_PlayOneMinute(benchmark::State &state, const char *format, int kbps)
{
    const QString path = fixture(QString::fromLatin1(format), 60, kbps);
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the fixture");
        return;
    }
    const double floorMs = decodeCpuMs(path);
    double engineMs = 0;
    double serverMs = -1;
    double rss = 0;
    for (auto _ : state) {
        CBassPlayer engine;
        QEventLoop loop;
        QObject::connect(&engine, &PlayEngineBaseClass::finished, &loop, &QEventLoop::quit);
        // Half-way through, what the process holds while it plays.
        QTimer::singleShot(30000, &loop, [&rss] { rss = residentMiB(); });
        engine.setVolume(0.8);
        const auto threadsBefore = threadSwitches();
        const double serverStart = processCpuMsOf(serverPid());
        QElapsedTimer wall;
        wall.start();
        const double start = processCpuMs();
        engine.setSource(path);
        engine.play();
        loop.exec();
        engineMs = processCpuMs() - start;
        countWakeups(state, threadsBefore, threadSwitches(), wall.elapsed() / 1000.0);
        if (serverStart >= 0)
            serverMs = processCpuMsOf(serverPid()) - serverStart;
        engine.stop();
    }
    state.counters["engine_cpu_ms"] = engineMs;
    state.counters["floor_cpu_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? engineMs / floorMs : 0;
    state.counters["rss_MiB"] = rss;
    if (serverMs >= 0)
        state.counters["server_cpu_ms"] = serverMs;
}

// A general-purpose player without its window on the same file and the
// same server: its CPU, the server's CPU meanwhile and its peak memory.
void BM_YardstickPlayer(benchmark::State &state, const char *player)
{
    if (serverPid() <= 0) {
        state.SkipWithError("no PulseAudio server named (tools/audio-bench.sh)");
        return;
    }
    const QString path = fixture(QStringLiteral("mp3"), 60, 320);
    const QByteArray file = QFile::encodeName(path);
    double playerMs = 0, serverMs = 0, peak = 0;
    for (auto _ : state) {
        const char *ffplay[] = {"ffplay", "-nodisp", "-autoexit", "-loglevel", "quiet", file.constData(), nullptr};
        const char *mpv[] = {"mpv", "--no-config", "--no-video", "--really-quiet", "--ao=pulse", file.constData(), nullptr};
        const char **argv = std::string(player) == "mpv" ? mpv : ffplay;
        const double serverStart = processCpuMsOf(serverPid());
        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
            state.SkipWithError("the player could not be started");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        serverMs = processCpuMsOf(serverPid()) - serverStart;
        playerMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        peak = usage.ru_maxrss / 1024.0;
    }
    state.counters["player_cpu_ms"] = playerMs;
    state.counters["server_cpu_ms"] = serverMs;
    state.counters["peak_MiB"] = peak;
}

// The time from a call until the heard position shows it: a seek until the
// position is past the target, a pause until it stands still.
void BM_SeekAndPauseLatency(benchmark::State &state)
{
    const QString path = fixture(QStringLiteral("mp3"), 60, 320);
    CBassPlayer engine;
    engine.setVolume(0.8);
    engine.setSource(path);
    engine.play();
    QTest::qWait(1500);
    QList<double> seeks, pauses;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            const int target = 5000 + round * 4000;
            clock.start();
            engine.seek(target);
            engine.play();
            while (engine.currentTime() <= target + 5 && clock.elapsed() < 3000)
                QThread::usleep(200);
            seeks << clock.nsecsElapsed() / 1e6;
            QTest::qWait(300);

            clock.start();
            engine.pause();
            int last = engine.currentTime();
            QElapsedTimer still;
            still.start();
            double stopped = 0;
            // Still for 100 ms: it stopped when it last moved.
            while (still.elapsed() < 100 && clock.elapsed() < 3000) {
                QThread::usleep(200);
                const int now = engine.currentTime();
                if (now != last) {
                    last = now;
                    still.restart();
                    stopped = clock.nsecsElapsed() / 1e6;
                }
            }
            pauses << stopped;
            engine.play();
            QTest::qWait(300);
        }
    }
    engine.stop();
    std::sort(seeks.begin(), seeks.end());
    std::sort(pauses.begin(), pauses.end());
    state.counters["seek_median_ms"] = seeks.at(seeks.size() / 2);
    state.counters["seek_max_ms"] = seeks.last();
    state.counters["pause_median_ms"] = pauses.at(pauses.size() / 2);
    state.counters["pause_max_ms"] = pauses.last();
}

void BM_SetSourceCached10MB(benchmark::State &state)
{
    // 320 kbit/s for 256 s: about 10 MB.
    const QString path = fixture(QStringLiteral("mp3"), 256, 320);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no fixture");
        return;
    }
    const QByteArray song = file.readAll();
    const QString url = QStringLiteral("http://127.0.0.1:9/bench/cached.mp3");
    MusicCacheMgr::getMusCacheMgrPtr()->SavaMusic(url, song);
    CBassPlayer engine;
    for (auto _ : state) {
        engine.setSource(url);
        benchmark::DoNotOptimize(engine.totalTime());
    }
    engine.stop();
    state.counters["MiB"] = song.size() / 1048576.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_PlayOneMinute, mp3_320k, "mp3", 320)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayOneMinute, flac, "flac", 0)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_YardstickPlayer, mpv, "mpv")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_YardstickPlayer, ffplay, "ffplay")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeekAndPauseLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetSourceCached10MB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv)
{
    // A private data folder for the cache, and the null output.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    if (qEnvironmentVariableIsEmpty("HARMOVO_AUDIO_OUTPUT"))
        qputenv("HARMOVO_AUDIO_OUTPUT", "null");
    QCoreApplication app(argc, argv);
    g_fixtures = QStringLiteral(HARMOVO_BENCH_FIXTURES);
    AppPaths::ensureFolders();
    if (!CBassPlayer::InitBass())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CBassPlayer::FreeBass();
    return 0;
}
