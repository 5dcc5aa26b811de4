/*
 * Translates between the player's single play mode and the desktop's separate loop and shuffle
 * controls, and describes the current song for them. The results depend on the arguments alone,
 * except that trackOf also looks on the disk for the picture file.
 */
#include "app/shell/DesktopMediaState.h"

#include <QFileInfo>

namespace DesktopMediaState {

using Loop = PlatformMediaControls::Loop;

Loop loopOf(int mode)
{
    switch (mode) {
    case SingleLoop:
        return Loop::Track;
    case ListLoop:
    case Random:
        return Loop::Playlist;
    default:
        return Loop::None;
    }
}

bool shuffleOf(int mode)
{
    return mode == Random;
}

// Feeding loopOf's answer back with the same mode returns that mode: Random shows as Playlist and
// comes back as Random.
int modeForLoop(int mode, Loop loop)
{
    switch (loop) {
    case Loop::None:
        return InOrder;
    case Loop::Track:
        return SingleLoop;
    case Loop::Playlist:
        return mode == Random ? Random : ListLoop;
    }
    return mode;
}

int modeForShuffle(int mode, bool shuffle)
{
    if (shuffle)
        return Random;
    return mode == Random ? ListLoop : mode;
}

PlatformMediaControls::Playback playbackOf(int status)
{
    switch (status) {
    case 1:
        return PlatformMediaControls::Playback::Playing;
    case 2:
        return PlatformMediaControls::Playback::Paused;
    default:
        return PlatformMediaControls::Playback::Stopped;
    }
}

PlatformMediaControls::Track trackOf(const MusicInfoNode &song, qint64 engineLengthMs)
{
    PlatformMediaControls::Track track;
    if (song.src.isEmpty())
        return track;
    track.key = song.src + song.libID;
    track.title = song.Title;
    // Without an artist the list stays empty instead of holding one empty name.
    if (!song.Artist.isEmpty())
        track.artists = QStringList{song.Artist};
    track.album = song.Album;
    if (!song.online)
        track.localFile = song.src;
    // With duration 0 and an engine length of -1 this gives 0, not a negative length.
    track.lengthMs = song.duration > 0 ? song.duration : qMax<qint64>(0, engineLengthMs);
    // The picture path names a file once the artist picture has been fetched.
    if (!song.picturePath.isEmpty() && QFileInfo(song.picturePath).isFile())
        track.artFile = song.picturePath;
    return track;
}

} // namespace DesktopMediaState
