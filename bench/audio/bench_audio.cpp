// The audio engine's cost: the CPU time of playing a minute of a 320 kbit/s
// MP3 and of a FLAC file through the null output in real time, beside the
// floor (FFmpeg alone decoding the same file to 16-bit samples), and the
// time setSource takes for a cached 10 MB song.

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
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

QString g_fixtures;

double processCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    for (auto _ : state) {
        CBassPlayer engine;
        QEventLoop loop;
        QObject::connect(&engine, &PlayEngineBaseClass::finished, &loop, &QEventLoop::quit);
        engine.setVolume(0.8);
        const double start = processCpuMs();
        engine.setSource(path);
        engine.play();
        loop.exec();
        engine.stop();
        engineMs = processCpuMs() - start;
    }
    state.counters["engine_cpu_ms"] = engineMs;
    state.counters["floor_cpu_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? engineMs / floorMs : 0;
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
BENCHMARK(BM_SetSourceCached10MB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv)
{
    // A private data folder for the cache, and the null output.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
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
