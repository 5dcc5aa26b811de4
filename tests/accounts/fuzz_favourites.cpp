// Feeds arbitrary bytes to the favourites documents' readers: the
// service's download reply (lists, songs, upload time) and the upload
// filter, which must leave a document that still parses as one.
#include "app/core/XmlLimits.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "tests/fuzz/FuzzApplication.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureFuzzApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FavoriteMusicXmlParse parser;
    for (MB::MusicList &list : parser.GetCollectList(QStringLiteral("fuzz"), bytes))
        delete list.model;
    parser.GetDateTime(QStringLiteral("fuzz"), bytes);

    QByteArray upload = bytes;
    parser.GetUploadData(upload);
    QDomDocument before, after;
    if (XmlLimits::acceptable(bytes) && before.setContent(bytes) && !after.setContent(upload))
        __builtin_trap();
    return 0;
}
