// Feeds arbitrary bytes to the WMA reader as a whole file.
#include "app/core/media/CWMAHelper.h"
#include "app/core/media/TagText.h"

#include "tests/localmusic/MemoryFile.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryFile file(data, size);
    _FTag_ tag;
    // Zeroed lengths keep the checks below meaningful when the reader returns before it has stored
    // any text.
    std::memset(&tag, 0, sizeof tag);
    CWMAHelper::ReadWMAID3(file, &tag);
    // A text may fill its array completely, so only a length beyond the array's size traps.
    if (tag.titleLength > sizeof tag.title || tag.artistLength > sizeof tag.artist
        || tag.albumLength > sizeof tag.album || tag.yearLength > sizeof tag.year)
        __builtin_trap();
    Harmovo::TagText::fromUtf16(tag.title, tag.titleLength, false);
    Harmovo::TagText::fromUtf16(tag.year, tag.yearLength, false);
    return 0;
}
