// Feeds arbitrary bytes to the ID3v1 reader as a whole file and decodes the
// texts it copies.
#include "app/core/media/CMP3V1Helper.h"
#include "app/core/media/QtUTF16ID3.h"
#include "app/core/media/TagText.h"

#include "tests/localmusic/MemoryFile.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryFile file(data, size);
    TAGdata tag;
    std::memset(&tag, 0, sizeof tag);
    CMP3V1Helper::AnalysisID3V1Info(file, tag);
    if (size >= sizeof tag && std::memcmp(&tag, data + size - sizeof tag, sizeof tag) != 0)
        __builtin_trap();
    Harmovo::TagText::fromGb18030(tag.title, sizeof tag.title);
    Harmovo::TagText::fromGb18030(tag.artist, sizeof tag.artist);
    if (tag.genre < QtUTF16ID3::kGenreCount && !QtUTF16ID3::genre_table[tag.genre][0])
        __builtin_trap();
    return 0;
}
