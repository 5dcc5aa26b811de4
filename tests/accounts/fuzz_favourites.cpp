// Feeds arbitrary bytes to the favourites documents' readers: the
// service's download reply (lists, songs, upload time), the upload
// filter, which must leave a document that still parses as one, and a
// stored list file read into the user's document.
#include "app/core/XmlLimits.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "tests/fuzz/FuzzApplication.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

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

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_favourites-%1.xml").arg(qint64(::getpid()));
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    parser.ReadOneList(path);
    for (const QString &kept : MusicXmlParse::TakeSetAsideFiles())
        QFile::remove(kept);
    QFile::remove(path);
    return 0;
}
