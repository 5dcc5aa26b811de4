// Feeds arbitrary bytes to every judge of a service reply: the login
// reply, the favourites transfer reply, the lyrics reply (and the LRC text
// it carries, through the lyrics reader), the picture check and the
// free-listen list.
#include "app/lyrics/CLrcPrase.h"
#include "app/lyrics/LRCTransition.h"
#include "app/online/CommLogin.h"
#include "app/online/CommMusicList.h"
#include "app/playlists/MusicXmlParse.h"
#include "tests/fuzz/FuzzApplication.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureFuzzApplication();
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));

    CommLogin login;
    login.IsLoginSucc(body);
    CommMusicList transfer;
    transfer.IsXmlFile(body);

    const QByteArray lrc = CLrcPrase(body).getLRC();
    const QList<LRCSentenceNode> lines = LRCTransition::parse(QString::fromUtf8(lrc.isEmpty() ? body : lrc));
    // Lines come in time order and each lasts until the next one starts.
    for (int i = 0; i < lines.size(); ++i) {
        const LRCSentenceNode &line = lines[i];
        if (line.endMs < line.startMs || line.durationMs != line.endMs - line.startMs)
            __builtin_trap();
        if (i > 0 && (line.startMs < lines[i - 1].startMs || lines[i - 1].endMs != line.startMs))
            __builtin_trap();
    }

    QImage::fromData(body);
    MusicXmlParse parser;
    parser.GetRandMusicList(body);
    return 0;
}
