/*
 * Turns the list of download tasks into XML and back along two routes. Adding, updating and
 * removing records load the file into a QDom tree, change the tree and save it whole; reading or
 * writing a complete list streams it, with no tree. Both routes use the same element names and
 * field order, so each reads what the other wrote. A read goes from readFile through parseTasks to
 * settle, which is the step that moves a broken file away. The object holds no data between calls:
 * the file on disk is the one shared state.
 */
#include "app/downloads/DownloadMusicXmlManager.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"
#include "app/core/XmlDocument.h"
#include "app/playlists/MusicXmlParse.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <future>
#include <vector>

namespace {

// Both routes take these names from here, and a file whose root is not kRoot counts as broken. The
// readers take any child element of the root as a record; kTask matters for writing and for
// finding the cuts in streamTasksInPieces.
const QString kRoot = QStringLiteral("downloadmanager");
const QString kTask = QStringLiteral("downloadtask");
const QString kSong = QStringLiteral("songinfo");
const QString kProgress = QStringLiteral("taskinfo");
// Task files from this size on are read in pieces at once.
const int kPiecesFromBytes = 1 << 20;

// A QDomElement is a handle to a shared node, so appending to parent changes the caller's tree.
void appendField(QDomDocument &document, QDomElement &parent, const QString &name, const QString &value)
{
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(value));
    parent.appendChild(element);
}

// Appends without clearing, so the record must come in empty; replaceContent empties it first.
// Keep dir and filename ahead of url, because matches() decides as soon as it meets an equal url.
// The task's id and speed are not stored. A field added here also belongs in writeTasks and in the
// setter for its group.
void fillRecord(QDomDocument &document, QDomElement &record, const DownloadMusicTask &task)
{
    QDomElement song = document.createElement(kSong);
    appendField(document, song, QStringLiteral("dir"), task.dir);
    appendField(document, song, QStringLiteral("filename"), task.filename);
    appendField(document, song, QStringLiteral("title"), task.title);
    appendField(document, song, QStringLiteral("artist"), task.artist);
    appendField(document, song, QStringLiteral("url"), task.url);
    appendField(document, song, QStringLiteral("sha"), task.sha);
    appendField(document, song, QStringLiteral("length"), QString::number(task.length));
    appendField(document, song, QStringLiteral("size"), QString::number(task.size));
    appendField(document, song, QStringLiteral("autorename"), QString::number(task.autorename));
    record.appendChild(song);

    QDomElement progress = document.createElement(kProgress);
    appendField(document, progress, QStringLiteral("state"), QString::number(task.state));
    appendField(document, progress, QStringLiteral("downloaded"), QString::number(task.downloaded));
    appendField(document, progress, QStringLiteral("addtime"), task.addtime);
    appendField(document, progress, QStringLiteral("completetime"), task.completetime);
    appendField(document, progress, QStringLiteral("cachepath"), task.cachepath);
    record.appendChild(progress);
}

// Text that is no number, or one out of range, gives 0 and not a wrapped value: "3000000000" does
// not fit 32 bits and reads as 0.
qint32 toInt32(const QString &text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value : 0;
}

// Used for the byte counts, which may pass 2 GB: "3000000000" is kept whole here.
qint64 toInt64(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

// An unknown name is ignored, so a file with extra fields still loads. When a field occurs twice,
// the later one wins.
void setSongField(DownloadMusicTask *task, const QStringRef &name, const QString &text)
{
    if (name == QLatin1String("dir")) task->dir = text;
    else if (name == QLatin1String("filename")) task->filename = text;
    else if (name == QLatin1String("title")) task->title = text;
    else if (name == QLatin1String("artist")) task->artist = text;
    else if (name == QLatin1String("url")) task->url = text;
    else if (name == QLatin1String("sha")) task->sha = text;
    else if (name == QLatin1String("length")) task->length = toInt32(text);
    else if (name == QLatin1String("size")) task->size = toInt64(text);
    else if (name == QLatin1String("autorename")) task->autorename = toInt32(text);
}

// Has the same signature as setSongField, so that streamTasks can choose between the two through
// one function pointer. The state number is taken as it stands, with no range check.
void setProgressField(DownloadMusicTask *task, const QStringRef &name, const QString &text)
{
    if (name == QLatin1String("state")) task->state = toInt32(text);
    else if (name == QLatin1String("downloaded")) task->downloaded = toInt64(text);
    else if (name == QLatin1String("addtime")) task->addtime = text;
    else if (name == QLatin1String("completetime")) task->completetime = text;
    else if (name == QLatin1String("cachepath")) task->cachepath = text;
}

// A record matches on its dir and filename texts, then its url text.
bool matches(const QDomElement &record, const DownloadMusicTask &task)
{
    const QDomElement song = record.firstChildElement(kSong);
    if (song.isNull())
        return false;
    // Walks the fields in file order: a different dir or filename ends the search at once, an
    // equal url accepts the record. A record without an equal url never matches.
    for (QDomElement e = song.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (name == QLatin1String("dir") && e.text() != task.dir)
            return false;
        if (name == QLatin1String("filename") && e.text() != task.filename)
            return false;
        if (name == QLatin1String("url") && e.text() == task.url)
            return true;
    }
    return false;
}

// The zero characters keep the parts apart: dir "a" with filename "bc" and dir "ab" with filename
// "c" would otherwise give one key. XML text cannot contain that character, so no field read from
// a file can imitate the separator.
QString taskKey(const DownloadMusicTask &task)
{
    return task.dir + QChar(0) + task.filename + QChar(0) + task.url;
}

// The dir, filename and url texts of a record that matches some task.
bool recordKey(const QDomElement &record, QString *key)
{
    const QDomElement song = record.firstChildElement(kSong);
    if (song.isNull())
        return false;
    DownloadMusicTask task;
    // A missing element has an empty text(), so the key is built even from an incomplete record;
    // updateRecords therefore confirms each hit with matches().
    task.dir = song.firstChildElement(QStringLiteral("dir")).text();
    task.filename = song.firstChildElement(QStringLiteral("filename")).text();
    task.url = song.firstChildElement(QStringLiteral("url")).text();
    *key = taskKey(task);
    return true;
}

// Gives the first match in file order, or a null element when there is none or the document has no
// root.
QDomElement findRecord(const QDomDocument &document, const DownloadMusicTask &task)
{
    const QDomElement root = document.firstChildElement(kRoot);
    for (QDomElement record = root.firstChildElement(); !record.isNull(); record = record.nextSiblingElement()) {
        if (matches(record, task))
            return record;
    }
    return QDomElement();
}

// The text of the element the reader is at, as a tree's text() gives it:
// the texts inside it joined, and one of blanks alone read as empty.
QString elementText(QXmlStreamReader &xml)
{
    const QString text = XmlLimits::elementText(xml);
    // One non-blank character is enough to return the text untouched, outer blanks included: " a "
    // stays " a ", while "  " becomes empty.
    for (const QChar c : text) {
        if (!c.isSpace())
            return text;
    }
    return QString();
}

// Reads the records as the tree reader does, in one pass and without a
// tree: tens of thousands of tasks would otherwise take a second to build
// and hundreds of megabytes to hold. False when the bytes are not a well-
// formed task file.
bool streamTasks(const QByteArray &bytes, QList<DownloadMusicTask> *tasks)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        return false;
    // Collected apart, so that the caller's list stays as it was if an error turns up later in the
    // bytes.
    QList<DownloadMusicTask> read;
    while (xml.readNextStartElement()) {
        DownloadMusicTask task;
        // Only the first songinfo and the first taskinfo of a record count, as firstChildElement
        // would pick them in the tree; repeats are skipped.
        bool song = false;
        bool progress = false;
        while (xml.readNextStartElement()) {
            using Setter = void (*)(DownloadMusicTask *, const QStringRef &, const QString &);
            Setter setter = nullptr;
            if (!song && xml.name() == kSong) {
                song = true;
                setter = setSongField;
            } else if (!progress && xml.name() == kProgress) {
                progress = true;
                setter = setProgressField;
            }
            if (!setter) {
                // The whole element has to be consumed here, or the loop would step into its
                // children and could take one of them for the record's own songinfo or taskinfo.
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                // The name is copied because xml.name() refers to the reader's own buffer, which
                // changes when elementText moves the reader on.
                const QString name = xml.name().toString();
                setter(&task, QStringRef(&name), elementText(xml));
            }
        }
        // A record without songinfo is dropped; one without taskinfo is kept with the default
        // progress values.
        if (song)
            read.append(task);
    }
    // The loops above also stop at an error or at the root's end tag. Reading on to the end finds
    // damage after the root as well, such as a second root element, before hasError() is asked.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;
    tasks->append(read);
    return true;
}

// A long task file is read in pieces at once, each piece from one record's
// end to another's, wrapped in a root of its own. A piece that is not whole
// by itself (cut inside a comment, a CDATA section or a nested record, or
// using an entity the prolog declares) fails to parse, and the file is then
// read in one pass: the pieces give the records of a whole read or nothing.
bool streamTasksInPieces(const QByteArray &bytes, QList<DownloadMusicTask> *tasks)
{
    // Between 1 and 4 pieces: 8 cores give 4, a single core gives 1 and leaves the work to the
    // one-pass read. False from this function means only that nothing was read in pieces, not that
    // the file is broken.
    const int pieces = qBound(1, QThread::idealThreadCount(), 4);
    if (pieces < 2 || bytes.size() < kPiecesFromBytes)
        return false;
    // Pieces after the first have no declaration: UTF-8 only.
    const QByteArray prolog = bytes.left(200).toLower();
    // The offset 10 skips the 9 characters of "encoding=" and the opening quote, so the next 5 are
    // compared with "utf-8". Without a declared encoding the file is taken as UTF-8.
    const int declared = prolog.indexOf("encoding=");
    if (declared >= 0 && prolog.mid(declared + 10, 5) != "utf-8")
        return false;
    static const QByteArray recordEnd = "</" + kTask.toLatin1() + ">";
    QList<int> cuts{0};
    for (int i = 1; i < pieces; ++i) {
        // With 4 pieces, 4,000,000 bytes are searched from 1,000,000, 2,000,000 and 3,000,000 on.
        // The product is taken in 64 bits, since size times i can pass the int range. Starting no
        // earlier than the last cut keeps the cuts rising when one record spans several of these
        // points.
        const int at = bytes.indexOf(recordEnd, qMax(cuts.last(), int(qint64(bytes.size()) * i / pieces)));
        if (at < 0)
            break;
        // The cut falls just behind the end tag, so the record stays whole in the earlier piece.
        cuts << at + recordEnd.size();
    }
    cuts << bytes.size();
    const QByteArray open = "<" + kRoot.toLatin1() + ">";
    const QByteArray close = "</" + kRoot.toLatin1() + ">";
    std::vector<std::future<std::pair<bool, QList<DownloadMusicTask>>>> reads;
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const QByteArray middle = bytes.mid(cuts.at(i), cuts.at(i + 1) - cuts.at(i));
        // The first piece has the file's own prolog and opening root tag and lacks only the
        // closing one; the last has the real closing tag and lacks the opening one; those between
        // get both. If no cut was found, the single piece is the file unchanged.
        const QByteArray piece = (i == 0 ? QByteArray() : open) + middle + (i + 2 < cuts.size() ? close : QByteArray());
        // The async policy is asked for by name, as the default one may put the work off until
        // get() and run the pieces in turn. Each task holds its piece by value and fills a list of
        // its own, so the threads share nothing they change.
        reads.push_back(std::async(std::launch::async, [piece] {
            QList<DownloadMusicTask> read;
            const bool ok = streamTasks(piece, &read);
            return std::make_pair(ok, read);
        }));
    }
    QList<DownloadMusicTask> all;
    bool whole = true;
    for (auto &read : reads) {
        // Results are taken in piece order, which keeps the tasks in file order whichever thread
        // ends first.
        const auto result = read.get();
        whole = whole && result.first;
        all.append(result.second);
    }
    if (whole)
        tasks->append(all);
    return whole;
}

// The record element itself stays in the tree, so the task keeps its place in the list; only what
// is inside it is renewed.
void replaceContent(QDomDocument &document, QDomElement &record, const DownloadMusicTask &task)
{
    while (record.hasChildNodes())
        record.removeChild(record.firstChild());
    fillRecord(document, record, task);
}

// The document must already have its root, which a successful load and emptyDocument both ensure.
// Duplicates are not looked for.
void appendRecords(QDomDocument &document, const QList<DownloadMusicTask> &tasks)
{
    QDomElement root = document.firstChildElement(kRoot);
    for (const DownloadMusicTask &task : tasks) {
        QDomElement record = document.createElement(kTask);
        fillRecord(document, record, task);
        root.appendChild(record);
    }
}

QDomDocument emptyDocument()
{
    QDomImplementation implementation;
    QDomDocument document(implementation.createDocumentType(QStringLiteral("QuzoDownloadMusic"), QString(), QString()));
    // QDom writes no XML declaration by itself, so it is added as a processing instruction.
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    document.appendChild(document.createElement(kRoot));
    return document;
}

} // namespace

DownloadMusicXmlManager::DownloadMusicXmlManager(QObject *parent) : QObject(parent) {}

// The folder is joined as it is, so it has to end with its separator.
QString DownloadMusicXmlManager::taskFilePath()
{
    return AppPaths::downloadTaskDir() + QStringLiteral("download.xml");
}

// Broken covers two cases: the file was moved aside, or it could not be read and is still in
// place. addNewRecords tells them apart by checking whether the file still exists.
DownloadMusicXmlManager::Load DownloadMusicXmlManager::load(QDomDocument *document)
{
    const QString path = taskFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return Load::Missing;
    // An empty file counts as missing, so an add starts a new list and nothing is set aside.
    if (info.size() == 0)
        return Load::Missing;
    // Too large to read without hanging the window: broken, as one that
    // does not parse. One that cannot be opened is left where it is.
    const bool tooLarge = info.size() > XmlLimits::kMaxBytes;
    QByteArray bytes;
    if (!tooLarge && !XmlLimits::readCapped(path, &bytes))
        return Load::Broken;
    if (!tooLarge && setDocument(bytes, document))
        return Load::Loaded;
    // Kept aside for the user, never overwritten; the next add starts anew.
    MusicXmlParse::MoveAside(path);
    return Load::Broken;
}

bool DownloadMusicXmlManager::setDocument(const QByteArray &bytes, QDomDocument *document)
{
    // The depth is checked first: the tree builder recurses once per level.
    return XmlLimits::setContent(*document, bytes) && !document->firstChildElement(kRoot).isNull();
}

// Compares the folder and then the start of the name, so "download.xml.broken" followed by any
// suffix also passes.
bool DownloadMusicXmlManager::isSetAsideTaskFile(const QString &kept)
{
    const QFileInfo info(kept);
    return info.absolutePath() == QFileInfo(taskFilePath()).absolutePath()
        && info.fileName().startsWith(QFileInfo(taskFilePath()).fileName() + QStringLiteral(".broken"));
}

bool DownloadMusicXmlManager::save(const QDomDocument &document)
{
    const QString path = taskFilePath();
    // QSaveFile does not create folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = document.toByteArray(3);
    // The byte count is compared so that a short write, as on a full disk, reaches commitChecked
    // as false.
    return commitChecked(file, file.write(bytes) == bytes.size());
}

bool DownloadMusicXmlManager::addNewRecord(const DownloadMusicTask &task)
{
    return addNewRecords({task});
}

bool DownloadMusicXmlManager::addNewRecords(const QList<DownloadMusicTask> &tasks)
{
    // Nothing to add is a success, and the file is neither read nor created.
    if (tasks.isEmpty())
        return true;
    QDomDocument document;
    const Load loaded = load(&document);
    if (loaded == Load::Broken && QFileInfo::exists(taskFilePath()))
        return false; // present but unreadable: left alone
    // Reached when the file was missing, empty or has just been moved aside.
    if (loaded != Load::Loaded)
        document = emptyDocument();
    appendRecords(document, tasks);
    return save(document);
}

bool DownloadMusicXmlManager::updateRecord(const DownloadMusicTask &task)
{
    return updateRecords({task});
}

bool DownloadMusicXmlManager::updateRecords(const QList<DownloadMusicTask> &tasks)
{
    QDomDocument document;
    if (load(&document) != Load::Loaded)
        return false;
    // One pass over the records finds each task's first match, so storing
    // thousands of tasks at exit stays linear.
    QHash<QString, QDomElement> firstMatch;
    const QDomElement root = document.firstChildElement(kRoot);
    for (QDomElement record = root.firstChildElement(); !record.isNull(); record = record.nextSiblingElement()) {
        QString key;
        // Later duplicates are left out, so the first record wins, as in findRecord. The hash
        // holds handles to the tree's own nodes, so a change made through them lands in the
        // document.
        if (recordKey(record, &key) && !firstMatch.contains(key))
            firstMatch.insert(key, record);
    }
    bool changed = false;
    for (const DownloadMusicTask &task : tasks) {
        auto found = firstMatch.find(taskKey(task));
        // Equal keys are not enough: a record with no url element has the same key as a task with
        // an empty url, yet matches() refuses it. A task without a record is passed over and does
        // not stop the others.
        if (found == firstMatch.end() || !matches(found.value(), task))
            continue;
        replaceContent(document, found.value(), task);
        changed = true;
    }
    // When no task matched, the file is not rewritten and the result is false.
    return changed && save(document);
}

bool DownloadMusicXmlManager::removeRecord(const DownloadMusicTask &task)
{
    QDomDocument document;
    if (load(&document) != Load::Loaded)
        return false;
    QDomElement record = findRecord(document, task);
    if (record.isNull())
        return false;
    // Removes the first match alone; a duplicate further down stays.
    document.firstChildElement(kRoot).removeChild(record);
    return save(document);
}

// Drops the result of readRecords, so an empty list may also mean a broken or unreadable file. A
// caller that will write the file afterwards needs readRecords.
QList<DownloadMusicTask> DownloadMusicXmlManager::readRecord()
{
    QList<DownloadMusicTask> tasks;
    readRecords(&tasks);
    return tasks;
}

bool DownloadMusicXmlManager::readRecords(QList<DownloadMusicTask> *tasks)
{
    const QString path = taskFilePath();
    // A missing or broken file gives true with no tasks added, and a later write may start a new
    // one.
    return settle(path, readFile(path, tasks));
}

// Tells Unreadable from Broken, which load does not, because only a broken file may be moved away.
// The tasks are appended, and only after a complete parse.
DownloadMusicXmlManager::Read DownloadMusicXmlManager::readFile(const QString &path, QList<DownloadMusicTask> *tasks)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return Read::Missing;
    if (info.size() > XmlLimits::kMaxBytes)
        return Read::Broken;
    QByteArray bytes;
    if (!XmlLimits::readCapped(path, &bytes))
        return Read::Unreadable;
    QList<DownloadMusicTask> read;
    if (!parseTasks(bytes, &read))
        return Read::Broken;
    tasks->append(read);
    return Read::Loaded;
}

bool DownloadMusicXmlManager::settle(const QString &path, Read read)
{
    // Kept aside for the user, never overwritten; the next write starts anew.
    if (read == Read::Broken)
        MusicXmlParse::MoveAside(path);
    return read != Read::Unreadable;
}

// Streamed straight into the file, in the layout the tree writer gives: a
// list of tens of thousands of tasks never stands in memory as a tree.
bool DownloadMusicXmlManager::writeTasks(const QString &path, const QList<DownloadMusicTask> &tasks)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(3);
    xml.writeStartDocument();
    // The same document type name as in emptyDocument, so both writers produce the same kind of
    // file.
    xml.writeDTD(QStringLiteral("<!DOCTYPE QuzoDownloadMusic>"));
    xml.writeStartElement(kRoot);
    for (const DownloadMusicTask &task : tasks) {
        // The fields and their order mirror fillRecord, with dir and filename before url as
        // matches() needs.
        xml.writeStartElement(kTask);
        xml.writeStartElement(kSong);
        xml.writeTextElement(QStringLiteral("dir"), task.dir);
        xml.writeTextElement(QStringLiteral("filename"), task.filename);
        xml.writeTextElement(QStringLiteral("title"), task.title);
        xml.writeTextElement(QStringLiteral("artist"), task.artist);
        xml.writeTextElement(QStringLiteral("url"), task.url);
        xml.writeTextElement(QStringLiteral("sha"), task.sha);
        xml.writeTextElement(QStringLiteral("length"), QString::number(task.length));
        xml.writeTextElement(QStringLiteral("size"), QString::number(task.size));
        xml.writeTextElement(QStringLiteral("autorename"), QString::number(task.autorename));
        xml.writeEndElement();
        xml.writeStartElement(kProgress);
        xml.writeTextElement(QStringLiteral("state"), QString::number(task.state));
        xml.writeTextElement(QStringLiteral("downloaded"), QString::number(task.downloaded));
        xml.writeTextElement(QStringLiteral("addtime"), task.addtime);
        xml.writeTextElement(QStringLiteral("completetime"), task.completetime);
        xml.writeTextElement(QStringLiteral("cachepath"), task.cachepath);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Also closes the root element, which the loop leaves open.
    xml.writeEndDocument();
    // The stream writer remembers a failed write to the device, so one check at the end covers
    // every element before it.
    return commitChecked(file, !xml.hasError());
}

// The limits are checked before any parsing. The one-pass read follows whenever the read in pieces
// gives false, and since that leaves the list untouched, no task can come in twice.
bool DownloadMusicXmlManager::parseTasks(const QByteArray &bytes, QList<DownloadMusicTask> *tasks)
{
    return XmlLimits::acceptable(bytes) && (streamTasksInPieces(bytes, tasks) || streamTasks(bytes, tasks));
}
