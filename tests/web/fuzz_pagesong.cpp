// Feeds arbitrary text to the page song decoder, as a page's AddSong
// argument would arrive: one descriptor, or a list split on spaces.
#include "app/online/CParseMusic.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const CParseMusic parser;
    for (const QString &item : text.split(QLatin1Char(' '))) {
        const WEBBASE::MusicInfor song = parser.GetMusicInfor(item);
        if (item.split(QLatin1Char(':')).size() < 2 && !song.src.isEmpty())
            __builtin_trap();
    }
    return 0;
}
