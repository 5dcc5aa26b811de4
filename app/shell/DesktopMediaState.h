#pragma once

// What the desktop's media controls show of the player, and how their
// writes map onto the player's own commands. The four play modes have no
// exact pair of loop status and shuffle: random repeats its shuffle order
// without end, so it shows as shuffle with the whole list looping, and a
// write changes the mode only as far as the desktop asked.

#include "app/core/MusicRecords.h"
#include "platform/dock/PlatformMediaControls.h"

namespace DesktopMediaState {

// Play modes as the playlist back-end's commands carry them.
enum PlayMode { SingleLoop = 60, ListLoop = 61, InOrder = 62, Random = 63 };

PlatformMediaControls::Loop loopOf(int mode);
bool shuffleOf(int mode);

// The play mode to choose when the desktop writes the loop status or the
// shuffle switch while mode holds; mode itself when nothing changes.
//   loop None → in order, Track → single loop, Playlist → list loop
//   (random stays random: it loops the whole list already);
//   shuffle on → random; shuffle off → list loop from random (the loop
//   status the desktop saw stays "Playlist"), else unchanged.
int modeForLoop(int mode, PlatformMediaControls::Loop loop);
int modeForShuffle(int mode, bool shuffle);

// The player back-end's status (0 stopped, 1 playing, 2 paused).
PlatformMediaControls::Playback playbackOf(int status);

// The now-playing song as the desktop sees it; engineLengthMs stands in
// while the song's own length is unknown. No source: no song.
PlatformMediaControls::Track trackOf(const MusicInfoNode &song, qint64 engineLengthMs);

} // namespace DesktopMediaState
