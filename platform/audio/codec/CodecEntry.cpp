// The codec module's one entry: what the audio layer asks of FFmpeg.

#include "platform/audio/CodecModule.h"
#include "platform/audio/codec/FfmpegDecoder.h"
#include "platform/audio/codec/FfmpegDownload.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" __attribute__((visibility("default"))) const HarmovoAudio::CodecEntry *harmovo_codec_entry()
{
    static const HarmovoAudio::CodecEntry entry{&HarmovoAudio::FfmpegDecoder::open, &HarmovoAudio::runDownload};
    av_log_set_level(AV_LOG_QUIET);
    return &entry;
}
