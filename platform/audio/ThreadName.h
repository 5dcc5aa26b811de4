#pragma once

// Names the calling thread (at most 15 characters show), so that the
// layer's threads can be told apart in /proc, a debugger or a profile.

#include <pthread.h>

namespace HarmovoAudio {

inline void nameThisThread(const char *name)
{
    pthread_setname_np(pthread_self(), name);
}

} // namespace HarmovoAudio
