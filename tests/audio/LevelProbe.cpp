/*
 * Measures the loudest sample of each output block and files it under a running frame count, which
 * serves as the clock for peakBetween. The mutex guards the blocks, count and rate, as the tap may
 * run outside the test's thread.
 */
#include "tests/audio/LevelProbe.h"

#include "platform/audio/AudioTap.h"

#include <QMutexLocker>

#include <cstdlib>

LevelProbe::LevelProbe()
{
    HarmovoAudio::setOutputTap(&LevelProbe::tap, this);
}

LevelProbe::~LevelProbe()
{
    HarmovoAudio::setOutputTap(nullptr, nullptr);
}

void LevelProbe::tap(uint32_t, const int16_t *samples, uint32_t frames, uint32_t channels, uint32_t rate, void *user)
{
    auto *self = static_cast<LevelProbe *>(user);
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    for (uint32_t i = 0; i < frames * channels; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    QMutexLocker lock(&self->m_mutex);
    self->m_blocks.append(Block{self->m_frames, int(frames), peak});
    self->m_frames += frames;
    self->m_rate = int(rate);
}

void LevelProbe::clear()
{
    QMutexLocker lock(&m_mutex);
    m_blocks.clear();
    m_frames = 0;
}

QVector<LevelProbe::Block> LevelProbe::blocks() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocks;
}

int64_t LevelProbe::frames() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

int LevelProbe::rate() const
{
    QMutexLocker lock(&m_mutex);
    return m_rate;
}

int LevelProbe::peakBetween(double from, double to) const
{
    QMutexLocker lock(&m_mutex);
    int peak = 0;
    for (const Block &b : m_blocks) {
        // A block counts by its start alone: at 44100 Hz, frame 22050 lies at 0.5 s.
        const double at = double(b.frame) / (m_rate ? m_rate : 44100);
        if (at >= from && at < to)
            peak = std::max(peak, b.peak);
    }
    return peak;
}
