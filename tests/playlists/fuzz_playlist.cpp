// Feeds arbitrary bytes to the play-list readers: the file reader (with the
// "MURL:" deciphering), the free-listen reply reader, the per-song DOM
// reader and a list's rename, and writes what was read back out.
#include "app/core/XmlLimits.h"
#include "app/playlists/MusicXmlParse.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_playlist-%1.xml")
                                    .arg(QString::number(qint64(::getpid())));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    MusicXmlParse parser;
    const QList<MB::MusicInfor> songs = parser.ParseCrytionData(bytes);
    parser.ParseData(bytes);

    QDomDocument document;
    if (XmlLimits::acceptable(bytes) && document.setContent(bytes)) {
        const QDomNodeList nodes = document.elementsByTagName(QStringLiteral("song"));
        for (int i = 0; i < nodes.count() && i < 16; ++i)
            parser.ParseXmlCrytiondata(nodes.item(i));
    }

    // A rename reads the file whole into a tree.
    static const QString renamed = QDir::tempPath() + QStringLiteral("/fuzz_playlist-%1-renamed.xml")
                                       .arg(QString::number(qint64(::getpid())));
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    parser.ChangeModelName(path, QFileInfo(renamed).completeBaseName());
    QFile::remove(path);
    QFile::remove(renamed);

    // Whatever was read must write back as a document that reads the same.
    if (!songs.isEmpty()) {
        QFile::remove(path);
        if (!parser.SaveListMode(songs, path, QStringLiteral("fuzz"), 0, false, QDateTime::currentDateTime()))
            __builtin_trap();
        if (parser.GetMusicList(path).size() != songs.size())
            __builtin_trap();
        QFile::remove(path);
    }
    return 0;
}
