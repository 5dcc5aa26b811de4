#include "app/playlists/MusicXmlParse.h"

#include "app/core/DesBase64.h"
#include "app/core/AtomicWrite.h"
#include "app/core/XmlDocument.h"
#include "app/core/ParallelFor.h"
#include "app/playlists/ListFileWriter.h"
#include "app/playlists/PlayListPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QHash>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <mutex>

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMddhhmmsszzz");

struct SetAsideFiles
{
    QMutex lock;
    QStringList paths;
};

SetAsideFiles &setAside()
{
    static SetAsideFiles files;
    return files;
}

QString now17()
{
    return QDateTime::currentDateTime().toString(kTimeFormat);
}

// Which attributes a song element carries: the list files leave out empty
// values and derive the type; web.xml keeps every field as it is.
enum class SongForm { ListFile, FullRecord };

// A UTF-16 unit that XML 1.0 allows on its own (surrogates count only in pairs).
bool isXmlUnit(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
}

// Characters XML cannot carry (control characters from a damaged tag, lone
// surrogates) would make the whole file unreadable; they become U+FFFD.
QString xmlSafe(const QString &text)
{
    QString out;
    bool changed = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const bool bad = !pair && !isXmlUnit(c);
        if (bad && !changed) {
            out.reserve(text.size());
            out = text.left(i);
            changed = true;
        }
        if (changed) {
            out += bad ? QChar(QChar::ReplacementCharacter) : c;
            if (pair)
                out += text.at(i + 1);
        }
        if (pair)
            ++i;
    }
    return changed ? out : text;
}

// The stored text of every path and URL read or written lately: the cipher is
// deterministic, so a list written again needs no song enciphered again.
// Shared by every parser, and by the list writer's thread.
class StoredTexts
{
public:
    static StoredTexts &instance()
    {
        static StoredTexts texts;
        return texts;
    }

    QString find(const QString &plain) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stored.value(plain);
    }

    void remember(const QString &plain, const QString &stored)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        forgetWhenFull(1);
        m_stored.insert(plain, stored);
    }

    // Pairs of plain and stored texts, in one go.
    void remember(const QVector<QPair<QString, QString>> &pairs)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        forgetWhenFull(pairs.size());
        m_stored.reserve(m_stored.size() + pairs.size());
        for (const auto &pair : pairs)
            m_stored.insert(pair.first, pair.second);
    }

private:
    // Songs long gone from every list are forgotten now and then.
    void forgetWhenFull(int coming)
    {
        if (m_stored.size() + coming > kMostRemembered)
            m_stored.clear();
    }

    static const int kMostRemembered = 1 << 18;
    mutable std::mutex m_lock;
    QHash<QString, QString> m_stored;
};

// A value that cannot be enciphered (no key) clears ok: writing the bare
// mark would lose the value for good.
QString enciphered(const QString &plain, bool &ok)
{
    QString stored = StoredTexts::instance().find(plain);
    if (stored.isEmpty()) {
        const QString cipher = DesBase64::PlainText2CipherText(plain);
        if (cipher.isEmpty() && !plain.isEmpty()) {
            ok = false;
            return MURL_MARK;
        }
        stored = MURL_MARK + cipher;
        StoredTexts::instance().remember(plain, stored);
    }
    return stored;
}

// A stored URL or path: deciphered only behind the mark; any other value is
// plain text already.
QString deciphered(const QString &stored)
{
    if (!stored.startsWith(MURL_MARK))
        return stored;
    return DesBase64::CipherText2PlainText(stored.mid(MURL_MARK.size()));
}

// The tag texts on a song's info element, in the order they are written.
struct TagField
{
    QLatin1String name;
    QString MB::MusicInfor::*field;
};
const TagField kTags[] = {
    {QLatin1String("Album"), &MB::MusicInfor::Album},       {QLatin1String("Artist"), &MB::MusicInfor::Artist},
    {QLatin1String("Bitrate"), &MB::MusicInfor::Bitrate},   {QLatin1String("Comment"), &MB::MusicInfor::Comment},
    {QLatin1String("Duration"), &MB::MusicInfor::Duration}, {QLatin1String("FormatName"), &MB::MusicInfor::FormatName},
    {QLatin1String("Genre"), &MB::MusicInfor::Genre},       {QLatin1String("Title"), &MB::MusicInfor::Title},
    {QLatin1String("Year"), &MB::MusicInfor::Year},
};

// The type a list file gives a song: derived from its source, not taken
// from the record.
QString listFileType(const MB::MusicInfor &song, const QString &home)
{
    if (song.src.isEmpty())
        return QString();
    if (song.type == QLatin1String("WEB"))
        return QStringLiteral("WEB");
    if (song.src.startsWith(QLatin1String("http://")))
        return QStringLiteral("LIB");
    if (song.src.startsWith(home))
        return QStringLiteral("LOC");
    return QString();
}

// Calls add(name, value) for every attribute of a song element, in the
// order the files have always listed them.
template <typename Add>
void songAttributes(const MB::MusicInfor &song, SongForm form, const QString &home, bool &ok, Add add)
{
    const bool all = form == SongForm::FullRecord;
    if (all || !song.createTime.isEmpty())
        add(QStringLiteral("createTime"), xmlSafe(song.createTime));
    if (all || song.index == -1)
        add(QStringLiteral("index"), QString::number(song.index));
    if (all || !song.lastPlayTime.isEmpty())
        add(QStringLiteral("lastPlayTime"), xmlSafe(song.lastPlayTime));
    if (all || song.length >= 0)
        add(QStringLiteral("length"), QString::number(song.length));
    if (all || !song.libID.isEmpty())
        add(QStringLiteral("libID"), xmlSafe(song.libID));
    if (all || !song.libUrl.isEmpty())
        add(QStringLiteral("libUrl"), enciphered(song.libUrl, ok));
    if (all || !song.lrcFilePath.isEmpty())
        add(QStringLiteral("lrcFilePath"), xmlSafe(song.lrcFilePath));
    if (all || !song.lrcUrl.isEmpty())
        add(QStringLiteral("lrcUrl"), enciphered(song.lrcUrl, ok));
    if (all || song.playNumber >= 0)
        add(QStringLiteral("playNumber"), QString::number(song.playNumber));
    if (all) {
        add(QStringLiteral("src"), enciphered(song.src, ok));
        add(QStringLiteral("type"), xmlSafe(song.type));
    } else if (!song.src.isEmpty()) {
        add(QStringLiteral("src"), enciphered(song.src, ok));
        const QString type = listFileType(song, home);
        if (!type.isEmpty())
            add(QStringLiteral("type"), type);
    }
}

template <typename Add>
void infoAttributes(const MB::MusicInfor &song, SongForm form, Add add)
{
    for (const TagField &tag : kTags) {
        const QString &value = song.*tag.field;
        if (form == SongForm::FullRecord || !value.isEmpty())
            add(QString(tag.name), xmlSafe(value));
    }
}

// One attribute of a song element; absent and empty values were skipped by
// the caller. Name is a QString or a QStringRef.
template <typename Name>
void setSongField(MB::MusicInfor &song, const Name &name, const QString &value, bool decipher)
{
    if (name == QLatin1String("createTime"))
        song.createTime = value;
    else if (name == QLatin1String("index"))
        song.index = value.toInt();
    else if (name == QLatin1String("lastPlayTime"))
        song.lastPlayTime = value;
    else if (name == QLatin1String("length"))
        song.length = value.toInt();
    else if (name == QLatin1String("libID"))
        song.libID = value;
    else if (name == QLatin1String("libUrl"))
        song.libUrl = decipher ? deciphered(value) : value;
    else if (name == QLatin1String("lrcFilePath"))
        song.lrcFilePath = value;
    else if (name == QLatin1String("lrcUrl"))
        song.lrcUrl = decipher ? deciphered(value) : value;
    else if (name == QLatin1String("playNumber"))
        song.playNumber = value.toInt();
    else if (name == QLatin1String("src"))
        song.src = decipher ? deciphered(value) : value;
    else if (name == QLatin1String("type"))
        song.type = value;
}

template <typename Name>
void setTagField(MB::MusicInfor &song, const Name &name, const QString &value)
{
    for (const TagField &tag : kTags) {
        if (name == tag.name) {
            song.*tag.field = value;
            return;
        }
    }
}

// The record a per-song reader starts from: every text empty, not null.
MB::MusicInfor emptySong()
{
    MB::MusicInfor song;
    const QString empty(QLatin1String(""));
    for (QString *text : {&song.createTime, &song.lastPlayTime, &song.libID, &song.libUrl, &song.lrcUrl,
                          &song.lrcFilePath, &song.src, &song.type, &song.Album, &song.Artist, &song.Bitrate,
                          &song.Duration, &song.Comment, &song.FormatName, &song.Genre, &song.Title, &song.Year})
        *text = empty;
    return song;
}

// Calls set(name, value) for every attribute that is present and not empty.
template <typename Set>
void forEachValue(const QXmlStreamAttributes &attributes, Set set)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (!attribute.value().isEmpty())
            set(attribute.qualifiedName(), attribute.value().toString());
    }
}

template <typename Set>
void forEachValue(const QDomNode &node, Set set)
{
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (!attribute.value().isEmpty())
            set(attribute.name(), attribute.value());
    }
}

// Deciphering is most of the reading of a long list: a few threads share it.
// The stored texts are remembered, so that the list is not enciphered again
// when it is next written.
void decipherStoredTexts(QList<MB::MusicInfor> &songs)
{
    QVector<MB::MusicInfor *> each;
    each.reserve(songs.size());
    for (MB::MusicInfor &song : songs)
        each.append(&song);
    const int fields = 3;
    QVector<QPair<QString, QString>> stored(each.size() * fields);
    Harmovo::parallelFor(each.size(), [&](int i) {
        MB::MusicInfor &song = *each.at(i);
        QString *const texts[fields] = {&song.src, &song.libUrl, &song.lrcUrl};
        for (int f = 0; f < fields; ++f) {
            if (!texts[f]->startsWith(MURL_MARK))
                continue;
            const QString plain = deciphered(*texts[f]);
            if (!plain.isEmpty())
                stored[i * fields + f] = qMakePair(plain, *texts[f]);
            *texts[f] = plain;
        }
    }, 512);
    stored.erase(std::remove_if(stored.begin(), stored.end(),
                                [](const QPair<QString, QString> &pair) { return pair.first.isEmpty(); }),
                 stored.end());
    StoredTexts::instance().remember(stored);
}

void writeSong(QXmlStreamWriter &writer, const MB::MusicInfor &song, SongForm form, const QString &home, bool &ok)
{
    const auto add = [&](const QString &name, const QString &value) { writer.writeAttribute(name, value); };
    writer.writeStartElement(QStringLiteral("song"));
    songAttributes(song, form, home, ok, add);
    writer.writeEmptyElement(QStringLiteral("info"));
    infoAttributes(song, form, add);
    writer.writeEndElement();
}

} // namespace

QString MusicXmlParse::ListFileType(const MB::MusicInfor &song)
{
    return listFileType(song, QDir::homePath());
}

MusicXmlParse::MusicXmlParse()
    : QObject(nullptr)
{
}

bool MusicXmlParse::SaveListMode(const QList<MB::MusicInfor> &songs, const QString &path, const QString &name,
                                 int index, bool isDefault, const QDateTime &time)
{
    ListFileWriter::instance().settle(path);
    return writeList(songs, path, &name, index, isDefault, time);
}

bool MusicXmlParse::SaveMusicList(const QList<MB::MusicInfor> &songs, const QString &path)
{
    ListFileWriter::instance().settle(path);
    return writeList(songs, path, nullptr, 0, false, QDateTime::currentDateTime());
}

bool MusicXmlParse::writeList(const QList<MB::MusicInfor> &songs, const QString &path, const QString *name,
                              int index, bool isDefault, const QDateTime &time)
{
    if (path.isEmpty() || !clearTheWay(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    const SongForm form = name ? SongForm::ListFile : SongForm::FullRecord;
    const QString home = QDir::homePath();
    // The declaration goes out by hand: the writer would put a line break
    // before it, and a declaration must open the document.
    file.write("<?xml version= '1.0'?>");
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(name ? 1 : 4);
    writer.writeStartElement(QStringLiteral("playlist"));
    writer.writeAttribute(QStringLiteral("createtime"), time.toString(kTimeFormat));
    if (name) {
        writer.writeAttribute(QStringLiteral("index"), QString::number(index));
        writer.writeAttribute(QStringLiteral("default"), isDefault ? QStringLiteral("true") : QStringLiteral("false"));
        writer.writeAttribute(QStringLiteral("name"), xmlSafe(*name));
    }
    writer.writeStartElement(QStringLiteral("songs"));
    bool enciphered = true;
    for (const MB::MusicInfor &song : songs)
        writeSong(writer, song, form, home, enciphered);
    writer.writeEndDocument();

    if (!commitChecked(file, enciphered && !writer.hasError()))
        return false;
    vouchFor(path);
    return true;
}

QDomElement MusicXmlParse::GetMusicData(const MB::MusicInfor &song)
{
    QDomElement element = m_scratch.createElement(QStringLiteral("song"));
    bool enciphered = true;  // the installation's key is checked at start
    songAttributes(song, SongForm::ListFile, QDir::homePath(), enciphered,
                   [&](const QString &name, const QString &value) { element.setAttribute(name, value); });
    QDomElement info = m_scratch.createElement(QStringLiteral("info"));
    infoAttributes(song, SongForm::ListFile,
                   [&](const QString &name, const QString &value) { info.setAttribute(name, value); });
    element.appendChild(info);
    return element;
}

QList<MB::MusicInfor> MusicXmlParse::GetMusicList(const QString &path)
{
    ListFileWriter::instance().settle(path);
    QFile file(path);
    if (!file.exists()) {
        // As before: asking for a list that has no file leaves an empty one.
        if (!path.isEmpty())
            QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
        return {};
    }
    QByteArray bytes;
    if (!XmlLimits::readCapped(path, &bytes)) {
        // Too large to read at start without hanging it: set aside and
        // reported as a broken list is. An unreadable file stays.
        if (QFileInfo(path).size() > XmlLimits::kMaxBytes) {
            m_brokenFile = MoveAside(path);
            m_vouched.remove(path);
        }
        return {};
    }
    bool wellFormed = false;
    QList<MB::MusicInfor> songs = readDocument(bytes, Reading::Deciphered, &wellFormed);
    if (wellFormed) {
        vouchFor(path);
    } else if (!bytes.isEmpty()) {
        m_brokenFile = MoveAside(path);
        m_vouched.remove(path);
    }
    return songs;
}

QList<MB::MusicInfor> MusicXmlParse::GetRandMusicList(const QByteArray &reply)
{
    return ParseData(reply);
}

QList<MB::MusicInfor> MusicXmlParse::GetMusicListforControl(const QString &listName, bool enabled)
{
    if (!enabled)
        return {};
    QString path;
    if (listName == QLatin1String("playList"))
        path = QStringLiteral("./Resource/def.xml");
    else if (listName == QLatin1String("randList"))
        path = QStringLiteral("./Resource/web.xml");
    else
        path = listName + PlayListPaths::suffix();
    return ParseData(OpenXmlFile(path));
}

QList<MB::MusicInfor> MusicXmlParse::ParseCrytionData(const QByteArray &document)
{
    return readDocument(document, Reading::Deciphered, nullptr);
}

QList<MB::MusicInfor> MusicXmlParse::ParseData(const QByteArray &document)
{
    return readDocument(document, Reading::Plain, nullptr);
}

// A document past XmlLimits (one element of thousands of attributes would
// hold the stream reader for minutes) counts as not well-formed.
QList<MB::MusicInfor> MusicXmlParse::readDocument(const QByteArray &document, Reading how, bool *wellFormed)
{
    if (XmlLimits::scan(document) != XmlLimits::Verdict::Ok) {
        if (wellFormed)
            *wellFormed = false;
        return {};
    }
    XmlLimits::BlockReader reader(document);
    return readSongs(reader, how, wellFormed);
}

// One streaming pass with the rules of the document reader: the songs are
// every "song" element below the root's first child element, and a song's
// tags are the attributes of its first child element. A document that is
// not well-formed gives no song at all.
QList<MB::MusicInfor> MusicXmlParse::readSongs(QXmlStreamReader &reader, Reading how, bool *wellFormed)
{
    struct Frame
    {
        int song = -1;         // row in the result when this element is a song
        bool hadChild = false; // a child element was seen already
    };
    const bool decipher = how == Reading::Deciphered;
    reader.setNamespaceProcessing(false);
    QList<MB::MusicInfor> songs;
    QVector<Frame> open;
    int zone = -1;         // depth of the root's first child element while it is open
    bool zoneSeen = false;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (!open.isEmpty() && !open.last().hadChild) {
                open.last().hadChild = true;
                if (open.last().song >= 0) {
                    MB::MusicInfor &parent = songs[open.last().song];
                    forEachValue(attributes, [&](const QStringRef &n, const QString &v) { setTagField(parent, n, v); });
                }
                if (open.size() == 1 && !zoneSeen) {
                    zoneSeen = true;
                    zone = 1;
                }
            }
            Frame frame;
            if (zone >= 0 && open.size() > zone && reader.qualifiedName() == QLatin1String("song")) {
                MB::MusicInfor song = emptySong();
                // The stored texts are deciphered once the document has been read.
                forEachValue(attributes,
                             [&](const QStringRef &n, const QString &v) { setSongField(song, n, v, false); });
                if (!decipher)
                    song.createTime = now17();
                frame.song = songs.size();
                songs.append(song);
            }
            open.append(frame);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            if (open.size() == zone)
                zone = -1;
        }
    }
    const bool ok = !reader.hasError();
    if (wellFormed)
        *wellFormed = ok;
    if (!ok)
        return {};
    if (decipher)
        decipherStoredTexts(songs);
    if (!songs.isEmpty())
        m_song = songs.last();
    return songs;
}

bool MusicXmlParse::ParseXmlCrytiondata(const QDomNode &song)
{
    return readDomSong(song, Reading::Deciphered);
}

bool MusicXmlParse::ParseXmldata(const QDomNode &song)
{
    return readDomSong(song, Reading::Plain);
}

bool MusicXmlParse::readDomSong(const QDomNode &song, Reading how)
{
    const bool decipher = how == Reading::Deciphered;
    m_song = emptySong();
    forEachValue(song, [&](const QString &n, const QString &v) { setSongField(m_song, n, v, decipher); });
    if (!decipher)
        m_song.createTime = now17();
    forEachValue(song.firstChildElement(), [&](const QString &n, const QString &v) { setTagField(m_song, n, v); });
    return true;
}

QByteArray MusicXmlParse::OpenXmlFile(const QString &path)
{
    ListFileWriter::instance().settle(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool MusicXmlParse::DelFile(const QString &path)
{
    ListFileWriter::instance().settle(path);
    m_vouched.remove(path);
    return QFile::remove(path);
}

bool MusicXmlParse::DelMusicList(const QString &path)
{
    ListFileWriter::instance().settle(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    m_vouched.remove(path);
    return commitChecked(file, true);
}

bool MusicXmlParse::ChangeModelName(const QString &path, const QString &newName, QString *newPath)
{
    if (newName.trimmed().isEmpty())
        return false;
    const QString target = PlayListPaths::listFileIn(QFileInfo(path).absolutePath(), newName);
    if (target.isEmpty() || QFileInfo::exists(target))
        return false;
    ListFileWriter::instance().settle(path);

    // A file nested too deeply or too large fails the rename as a broken one does.
    QDomDocument document;
    if (!XmlLimits::setContentFromFile(document, path))
        return false;
    QDomElement list = document.elementsByTagName(QStringLiteral("playlist")).item(0).toElement();
    if (list.isNull())
        return false;
    list.removeAttribute(QStringLiteral("name"));
    list.setAttribute(QStringLiteral("name"), xmlSafe(newName));

    // The file moves first, so a clash or a failure leaves file and name
    // together; the inner name follows, and the move is undone when it
    // cannot be written.
    if (!QFile::rename(path, target))
        return false;
    QSaveFile file(target);
    const QByteArray bytes = document.toByteArray(1);
    if (!file.open(QIODevice::WriteOnly) || !commitChecked(file, file.write(bytes) == bytes.size())) {
        QFile::rename(target, path);
        return false;
    }
    m_vouched.remove(path);
    vouchFor(target);
    if (newPath)
        *newPath = target;
    return true;
}

QString MusicXmlParse::TakeBrokenFilePath()
{
    QString path;
    path.swap(m_brokenFile);
    return path;
}

QString MusicXmlParse::MoveAside(const QString &path)
{
    const QString candidate = moveAside(path);
    if (candidate.isEmpty())
        return QString();
    SetAsideFiles &files = setAside();
    QMutexLocker lock(&files.lock);
    files.paths << candidate;
    return candidate;
}

QStringList MusicXmlParse::TakeSetAsideFiles()
{
    SetAsideFiles &files = setAside();
    QMutexLocker lock(&files.lock);
    QStringList paths;
    paths.swap(files.paths);
    return paths;
}

bool MusicXmlParse::IsWellFormed(QIODevice *device)
{
    QByteArray bytes;
    if (!XmlLimits::readCapped(*device, &bytes) || XmlLimits::scan(bytes) != XmlLimits::Verdict::Ok)
        return false;
    XmlLimits::BlockReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// A file in the way of a write that is not known to be a sound document is
// checked; when it is not well-formed it is kept aside, never overwritten.
bool MusicXmlParse::clearTheWay(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0 || isVouched(path))
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && IsWellFormed(&file))
        return true;
    file.close();
    m_brokenFile = MoveAside(path);
    return !m_brokenFile.isEmpty();
}

MusicXmlParse::FileStamp MusicXmlParse::stampOf(const QString &path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    if (info.exists()) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

void MusicXmlParse::vouchFor(const QString &path)
{
    m_vouched.insert(path, stampOf(path));
}

bool MusicXmlParse::isVouched(const QString &path) const
{
    const auto it = m_vouched.constFind(path);
    return it != m_vouched.constEnd() && *it == stampOf(path);
}
