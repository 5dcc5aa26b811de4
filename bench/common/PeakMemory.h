#pragma once

// The rise of this process's peak resident size while an operation runs:
// freed heap is returned to the system, the kernel's peak is reset, the
// operation runs, and the new peak is read.

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>

namespace PeakMemory {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
inline long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

// In MiB; -1 when the kernel cannot reset the peak.
inline double peakMiB(const std::function<void()> &op)
{
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5" << std::flush;
    if (!reset)
        return -1;
    const long before = statusKiB("VmRSS");
    op();
    return (statusKiB("VmHWM") - before) / 1024.0;
}

} // namespace PeakMemory
