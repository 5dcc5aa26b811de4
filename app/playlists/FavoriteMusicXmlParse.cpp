/*
 * Gathers a user's list files into one XML document and turns such a document back into list
 * records with models. Loading runs from ReadOneList for a file, through document(), to collect(),
 * which calls ParsePlayList for a playlist element and ParseData for its songs. A service reply
 * enters at collect() and is narrowed to streaming songs, while lists from disk keep songs of
 * every kind. Upload filtering works on the bytes of a finished document and replaces them in
 * place. The models made here have no parent object, so whoever receives the records must see to
 * their deletion.
 */
#include "app/playlists/FavoriteMusicXmlParse.h"

#include "app/core/XmlDocument.h"
#include "app/playlists/ListFileWriter.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/StreamSource.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Serves both as the element name in the document and as the model name of the unnamed list, so a
// change here alters both.
const QString kPlaylist = QStringLiteral("playlist");
const int kIndent = 1;

QDomDocument newDocument()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    document.appendChild(document.createElement(QStringLiteral("playlists")));
    return document;
}

// Every playlist element below the root, in document order.
QList<QDomElement> playlistsOf(const QDomDocument &document)
{
    // The handles are copied out of Qt's live node list, so a caller can change the tree while it
    // walks the result.
    QList<QDomElement> lists;
    const QDomNodeList nodes = document.documentElement().elementsByTagName(kPlaylist);
    for (int i = 0; i < nodes.count(); ++i)
        lists.append(nodes.item(i).toElement());
    return lists;
}

} // namespace

FavoriteMusicXmlParse::FavoriteMusicXmlParse() = default;

QByteArray FavoriteMusicXmlParse::document(const QString &loginName, bool withLocalList)
{
    QDomDocument document = newDocument();
    QDomElement root = document.documentElement();
    const auto append = [&](const QString &path) {
        const QDomNode list = ReadOneList(path);
        // The element belongs to the document parsed from its own file, so it is imported as a
        // deep copy, songs included. A file that gave no element adds nothing.
        if (!list.isNull())
            root.appendChild(document.importNode(list, true));
    };
    if (withLocalList)
        append(PlayListPaths::localListPath());

    int userLists = 0;
    const QString folder = PlayListPaths::userFolder(loginName);
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*") + PlayListPaths::suffix()}, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files) {
            append(file.absoluteFilePath());
            // Counts files, not lists read: when files exist but none is readable, the result is
            // still a document with a bare root. The empty result below is kept for the case that
            // no file was found.
            ++userLists;
        }
    }
    if (!withLocalList && userLists == 0)
        return QByteArray();
    return document.toByteArray(kIndent);
}

QByteArray FavoriteMusicXmlParse::GetUpdateData(const QString &loginName)
{
    return document(loginName, true);
}

QByteArray FavoriteMusicXmlParse::GetUserFavData(const QString &loginName)
{
    return document(loginName, false);
}

void FavoriteMusicXmlParse::GetUploadData(QByteArray &bytes)
{
    QDomDocument document;
    if (!XmlLimits::setContent(document, bytes))
        return;
    // The elements are handles into the document, so songs removed through them are missing when
    // it is written out below.
    for (QDomElement list : playlistsOf(document)) {
        QDomNode node = list;
        ProcessUploadList(node);
    }
    // The document goes out as UTF-8 under a declaration of our own: Qt
    // writes a declaration back as it read it, and one with an odd encoding
    // name would come out unreadable.
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        document.removeChild(first);
    document.insertBefore(document.createProcessingInstruction(QStringLiteral("xml"),
                                                               QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")),
                          document.firstChild());
    bytes = document.toByteArray(kIndent);
}

void FavoriteMusicXmlParse::ProcessUploadList(QDomNode &playlist)
{
    if (!playlist.isElement())
        return;
    const QDomElement songs = playlist.firstChildElement(QStringLiteral("songs"));
    // A live list: it shrinks as songs go, so a removal stays at its place.
    const QDomNodeList items = songs.elementsByTagName(QStringLiteral("song"));
    // With the types LIB, X and none, place 0 is kept, the song at place 1 is removed, and the
    // third song moves to place 1 and is looked at next. Advancing after a removal would skip it.
    for (int i = 0; i < items.count();) {
        QDomElement song = items.item(i).toElement();
        if (song.hasAttribute(QStringLiteral("type")) && song.attribute(QStringLiteral("type")) != QLatin1String("LIB"))
            song.parentNode().removeChild(song);
        else
            ++i;
    }
}

bool FavoriteMusicXmlParse::ComesBackFromService(const MB::MusicInfor &song)
{
    const QString type = ListFileType(song);
    return (type.isEmpty() || type == QLatin1String("LIB")) && StreamSource::IsStreamSource(song.src);
}

QDomNode FavoriteMusicXmlParse::ReadOneList(const QString &path)
{
    // A deferred write may still hold newer songs than the file, so it has to reach the disk
    // before the read.
    ListFileWriter::instance().settle(path);
    QFile file(path);
    if (!file.exists()) {
        // As a list read does: asking for a list that has no file leaves an empty one.
        QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
        return QDomNode();
    }
    QByteArray bytes;
    // Only a file over the size limit is set aside; one that could not be read for another reason
    // stays where it is.
    if (!XmlLimits::readCapped(path, &bytes)) {
        if (QFileInfo(path).size() > XmlLimits::kMaxBytes)
            MoveAside(path);
        return QDomNode();
    }
    // A list past a limit goes aside now, and is reported, before a write
    // of the same list could replace it. A list that does not parse is
    // left out; a write sets it aside before replacing it.
    const XmlLimits::Verdict verdict = XmlLimits::check(bytes);
    if (XmlLimits::refused(verdict)) {
        MoveAside(path);
        return QDomNode();
    }
    QDomDocument document;
    if (verdict != XmlLimits::Verdict::Ok || !document.setContent(bytes))
        return QDomNode();
    return document.documentElement();
}

QList<MB::MusicList> FavoriteMusicXmlParse::GetCollectList(const QString &loginName, const QByteArray &document)
{
    return collect(loginName, document, Source::Service);
}

QList<MB::MusicList> FavoriteMusicXmlParse::collect(const QString &loginName, const QByteArray &bytes, Source source)
{
    QList<MB::MusicList> lists;
    QDomDocument document;
    if (!XmlLimits::setContent(document, bytes))
        return lists;
    // One record serves the whole document. ParsePlayList resets its name, index, default flag,
    // songs and model but not its user or time, so the lists of one call share the time at which
    // this record was made.
    MB::MusicList record;
    for (const QDomElement &element : playlistsOf(document)) {
        if (!ParsePlayList(loginName, element, record))
            continue;
        if (source == Source::Service) {
            record.songs = StreamSource::StreamSongsOnly(record.songs);
            // ParsePlayList has already given the model the unfiltered songs; without this second
            // call the record and its model would disagree.
            record.model->SetPlayList(record.songs);
        }
        lists.append(record);
    }
    return lists;
}

bool FavoriteMusicXmlParse::ParsePlayList(const QString &loginName, const QDomNode &playlist, MB::MusicList &record)
{
    if (!playlist.isElement())
        return false;
    const QDomElement element = playlist.toElement();
    // A missing index gives -1, while one that is not a number gives 0, as toInt() does.
    record.index = element.hasAttribute(QStringLiteral("index")) ? element.attribute(QStringLiteral("index")).toInt() : -1;
    record.isDefault = element.attribute(QStringLiteral("default")) == QLatin1String("true");
    record.name = element.attribute(QStringLiteral("name"));
    record.songs = ParseData(element);
    // The caller reuses the record, so the previous list's model is cleared first; a false return
    // must not leave it behind.
    record.model = nullptr;
    // An element without a name stands for the local list, whichever user the document belongs to.
    // In both branches the model gets index 0 and no default flag; the values from the element
    // stay in the record.
    if (record.name.isEmpty()) {
        record.name = QString(QLatin1String(""));
        record.model = new ListModel(kPlaylist, PlayListPaths::localListPath(), 0, false);
    } else {
        const QString path = PlayListPaths::favouriteListPath(loginName, record.name);
        if (path.isEmpty())
            return false;
        record.model = new ListModel(record.name, path, 0, false);
    }
    record.model->SetPlayList(record.songs);
    return true;
}

QList<MB::MusicInfor> FavoriteMusicXmlParse::ParseData(const QDomNode &playlist)
{
    QList<MB::MusicInfor> songs;
    // The songs are looked for below the first child element, whatever its tag. A playlist without
    // a child element gives an empty list.
    const QDomElement first = playlist.firstChildElement();
    const QDomNodeList items = first.elementsByTagName(QStringLiteral("song"));
    for (int i = 0; i < items.count(); ++i) {
        MB::MusicInfor song;
        ParseXmldata(items.item(i), song);
        songs.append(song);
    }
    return songs;
}

void FavoriteMusicXmlParse::ParseXmldata(const QDomNode &song, MB::MusicInfor &record)
{
    if (song.isNull())
        return;
    // The parsed song is fetched through CurrentSong(), so the two calls belong together in this
    // order.
    ParseXmlCrytiondata(song);
    record = CurrentSong();
}

QString FavoriteMusicXmlParse::GetDateTime(const QString &, const QByteArray &bytes)
{
    QDomDocument document;
    if (!XmlLimits::setContent(document, bytes))
        return QString(QLatin1String(""));
    return document.documentElement().attribute(QStringLiteral("uploadtime"));
}

void FavoriteMusicXmlParse::ReadFavoriteData(const QString &loginName, QList<MB::MusicList> &lists)
{
    const QByteArray bytes = GetUpdateData(loginName);
    // The document has its root even when no list file could be read, so lists then becomes empty
    // rather than staying as it was. The models of the replaced records are not deleted here.
    if (!bytes.isEmpty())
        lists = collect(loginName, bytes, Source::Disk);
}

bool FavoriteMusicXmlParse::SaveCollectList(const QString &, const QList<MB::MusicList> &lists)
{
    bool saved = true;
    for (const MB::MusicList &list : lists) {
        if (!list.model)
            continue;
        // The unnamed list is written with its model's own index and default flag, a named one
        // with those of the record. The write stands left of && so that one failure does not keep
        // the later lists from being written.
        if (list.name.isEmpty())
            saved = list.model->Save() && saved;
        else
            saved = SaveListMode(list.model->GetMusicList(), list.model->GetModelPath(), list.model->GetModelName(),
                                 list.index, list.isDefault, list.time) && saved;
    }
    return saved;
}
