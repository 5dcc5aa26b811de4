#pragma once

// Listens to what the audio layer's output takes (the output tap) and keeps
// the peak level of every block, so tests can see fades, silence and pauses.

#include <QMutex>
#include <QVector>

#include <cstdint>

class LevelProbe
{
public:
    struct Block
    {
        int64_t frame;  // where the block starts, counted over all blocks seen
        int frames;
        int peak;       // largest absolute sample value
    };

    LevelProbe();   // installs the tap
    ~LevelProbe();  // removes it
    LevelProbe(const LevelProbe &) = delete;
    LevelProbe &operator=(const LevelProbe &) = delete;

    void clear();
    QVector<Block> blocks() const;
    int64_t frames() const;
    int rate() const;
    // The largest peak of the blocks that start in [from, to) seconds.
    int peakBetween(double from, double to) const;

private:
    static void tap(uint32_t handle, const int16_t *samples, uint32_t frames, uint32_t channels, uint32_t rate,
                    void *user);

    mutable QMutex m_mutex;
    QVector<Block> m_blocks;
    int64_t m_frames = 0;
    int m_rate = 0;
};
