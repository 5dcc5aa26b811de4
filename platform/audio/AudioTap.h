#pragma once

// A seam for tests: sees every block of samples that an output takes from a
// stream, after the volume has been applied, in the output's thread. With the
// null output these are the samples as they are "heard".

#include "platform/audio/HarmovoAudio.h"

namespace HarmovoAudio {

typedef void (*OutputTap)(DWORD handle, const int16_t *samples, DWORD frames, DWORD channels,
                          DWORD rate, void *user);

// Installs the tap (null removes it). Runs with a stream lock held: the tap
// must not call the layer.
void setOutputTap(OutputTap tap, void *user);

} // namespace HarmovoAudio
