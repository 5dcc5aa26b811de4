#pragma once

// Harmovo's audio layer: file, memory and URL streams decoded with FFmpeg and
// played through PulseAudio, or through a null output that consumes samples
// in real time (HARMOVO_AUDIO_OUTPUT=null). Streams, syncs and plug-ins are
// named by 32-bit handles; a call that fails answers 0, FALSE or -1 and
// leaves an error code that the calling thread reads with
// BASS_ErrorGetCode, and a call that succeeds sets it to BASS_OK. A stream
// decodes to 16-bit samples at its own rate and channel count; byte
// positions and lengths count those samples (frames x channels x 2).
//
// Threads: each stream decodes in a thread of its own; a URL stream
// downloads in another, which calls the stream's DOWNLOADPROC; end syncs run
// in one update thread shared by all streams. After BASS_StreamFree returns,
// no callback of that stream runs any more (a call already running in
// another thread is waited for), so a caller must not hold a lock there that
// its callbacks take.

#include <cstdint>

typedef uint32_t DWORD;
typedef uint64_t QWORD;
typedef int BOOL;
typedef DWORD HSTREAM;
typedef DWORD HSYNC;
typedef DWORD HPLUGIN;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Error codes (BASS_ErrorGetCode).
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;   // the file or URL could not be opened
constexpr int BASS_ERROR_DRIVER = 3;     // no output could be opened
constexpr int BASS_ERROR_HANDLE = 5;     // not a valid handle
constexpr int BASS_ERROR_FORMAT = 6;     // the output cannot take the stream's sample format
constexpr int BASS_ERROR_POSITION = 7;   // position outside the stream
constexpr int BASS_ERROR_INIT = 8;       // BASS_Init has not succeeded
constexpr int BASS_ERROR_ALREADY = 14;   // already initialised
constexpr int BASS_ERROR_ILLTYPE = 19;   // unknown attribute or sync type
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;    // no such device
constexpr int BASS_ERROR_NOPLAY = 24;    // the channel is not playing
constexpr int BASS_ERROR_NOTAVAIL = 37;  // the value is not available
constexpr int BASS_ERROR_TIMEOUT = 40;   // the server did not answer in time
constexpr int BASS_ERROR_FILEFORM = 41;  // unsupported or broken audio data
constexpr int BASS_ERROR_UNKNOWN = -1;

// BASS_SetConfig options.
constexpr DWORD BASS_CONFIG_NET_TIMEOUT = 11;  // ms to wait for a server to answer

// Stream flags.
constexpr DWORD BASS_UNICODE = 0x80000000u;    // file names and URLs are UTF-16

// Attributes.
constexpr DWORD BASS_ATTRIB_VOL = 2;

// Position modes.
constexpr DWORD BASS_POS_BYTE = 0;

// BASS_StreamGetFilePosition modes.
constexpr DWORD BASS_FILEPOS_END = 2;     // the file's length (a URL's once known)
constexpr DWORD BASS_FILEPOS_BUFFER = 5;  // what a URL stream has downloaded

// BASS_ChannelIsActive results.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;  // playing, waiting for network data
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Sync types.
constexpr DWORD BASS_SYNC_END = 2;               // the end has been played
constexpr DWORD BASS_SYNC_ONETIME = 0x80000000u; // flag: remove after it fired

typedef void(SYNCPROC)(HSYNC handle, DWORD channel, DWORD data, void *user);
// Called with each downloaded chunk, and once with a null buffer when the
// download has ended (complete or not).
typedef void(DOWNLOADPROC)(const void *buffer, DWORD length, void *user);

extern "C" {

DWORD BASS_GetVersion();
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void *win, void *clsid);
BOOL BASS_Free();
BOOL BASS_PluginFree(HPLUGIN handle);
int BASS_ErrorGetCode();
BOOL BASS_SetConfig(DWORD option, DWORD value);

HSTREAM BASS_StreamCreateFile(BOOL mem, const void *file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_StreamCreateURL(const void *url, DWORD offset, DWORD flags, DOWNLOADPROC *proc, void *user);
BOOL BASS_StreamFree(HSTREAM handle);
QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode);

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC *proc, void *user);
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time);

} // extern "C"
