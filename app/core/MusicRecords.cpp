/*
 * Derives a row's source from a song's library identifier and type, words it for display, and
 * registers the record types with Qt's meta-object system.
 */
#include "app/core/MusicRecords.h"

MainLabelNode::SourceCode MainLabelNode::sourceCodeOf(const MB::MusicInfor &song)
{
    if (!song.libID.isEmpty())
        return LibrarySong;
    if (song.type == QLatin1String("WEB"))
        return InternetSong;
    return LocalSong;
}

QString MainLabelNode::sourceLabelOf(SourceCode code)
{
    switch (code) {
    case LibrarySong:
        return QStringLiteral("苇音曲库歌曲");
    case InternetSong:
        return QStringLiteral("互联网歌曲");
    case LocalSong:
        // Leaves for the shared return below, so a number outside the enumeration also gets the
        // local label. Without a default case, compilers can warn about an unhandled source.
        break;
    }
    return QStringLiteral("本地歌曲");
}

namespace Harmovo {

void registerCoreMetaTypes()
{
    qRegisterMetaType<MB::MusicInfor>("MB::MusicInfor");
    qRegisterMetaType<QList<MB::MusicInfor>>("QList<MB::MusicInfor>");
    qRegisterMetaType<MusicInfoNode>("MusicInfoNode");
    qRegisterMetaType<QList<MusicInfoNode>>("QList<MusicInfoNode>");
    qRegisterMetaType<MainLabelNode>("MainLabelNode");
    qRegisterMetaType<QList<MainLabelNode>>("QList<MainLabelNode>");
    qRegisterMetaType<MyFavoriteNode>("MyFavoriteNode");
    qRegisterMetaType<QList<MyFavoriteNode>>("QList<MyFavoriteNode>");
}

} // namespace Harmovo
