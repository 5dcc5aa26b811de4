#include "app/core/media/LocalSongTool.h"

#include "app/core/ParallelFor.h"
#include "app/core/SettingsStore.h"
#include "app/core/media/CWMAHelper.h"
#include "app/core/media/QtUTF16ID3.h"
#include "app/core/media/SongConversion.h"
#include "app/core/media/TagText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPoint>
#include <QSettings>
#include <QVector>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstring>

namespace {

const char *const kExtensions[] = {
    "aac", "amr", "snd", "wav", "sd2", "au", "aiff", "caf", "mp3", "mp2", "mp1", "m4p", "m4b", "m4a",
};

const char kScanningText[] = "正在扫描音乐文件， 请等待-----";
const char kAddingText[] = "正在将音乐文件添加入列表, 请等待----- ";

QLabel *globalLabel = nullptr;
bool importRunning = false;

QStringList filePatterns()
{
    QStringList patterns;
    for (const char *extension : kExtensions)
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    return patterns;
}

QString extensionOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
}

QString childPath(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// Latin-1 texts are read as GB18030 (Chinese tags are often stored in GBK
// but declared Latin-1); any other text is taken as it is.
QString tagText(const TagLib::String &text)
{
    if (text.isAscii() || text.isLatin1()) {
        const std::string bytes = text.to8Bit(false);
        return Harmovo::TagText::fromGb18030(bytes.data(), qint64(bytes.size()));
    }
    return QString::fromStdString(text.to8Bit(true));
}

// A stored WMA text: UTF-16LE up to its terminating zero, trimmed.
void setWmaText(QString &field, const char *bytes, quint32 length)
{
    if (length >= 1 && length <= 1023)
        field = Harmovo::TagText::fromUtf16(bytes, length, false).trimmed();
}

// Stamps of the local time of each conversion, "yyyyMMddhhmmsszzz". Asking
// the time zone costs more than reading a file's tags, so a batch asks once
// and follows the monotonic clock from there.
class CreateTimeClock
{
public:
    CreateTimeClock()
    {
        const QDateTime now = QDateTime::currentDateTime();
        m_startMs = now.toMSecsSinceEpoch();
        m_offset = now.offsetFromUtc();
        m_elapsed.start();
    }

    QString stamp() const
    {
        return QDateTime::fromMSecsSinceEpoch(m_startMs + m_elapsed.elapsed(), Qt::OffsetFromUTC, m_offset)
            .toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    }

private:
    qint64 m_startMs = 0;
    int m_offset = 0;
    QElapsedTimer m_elapsed;
};

// The song of one file, without its add time.
MB::MusicInfor readSong(const QString &path)
{
    MB::MusicInfor song;
    if (extensionOf(path).toLower() == QLatin1String("mp3"))
        song = LocalSongTool::CovertMP3PathToMusicNode(path);
    if (song.Title.isEmpty()) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        song.Title = path.mid(slash + 1, dot - slash - 1);
    }
    song.src = path;
    song.type = QStringLiteral("LOC");
    return song;
}

MB::MusicInfor convertPath(const QString &path, const CreateTimeClock &clock)
{
    MB::MusicInfor song = readSong(path);
    song.createTime = clock.stamp();
    return song;
}

// Reading tags waits mostly for the files: a long list is read by a few
// threads at once.
QVector<MB::MusicInfor> readSongs(const QStringList &paths)
{
    QVector<MB::MusicInfor> songs(paths.size());
    Harmovo::parallelFor(paths.size(), [&](int i) { songs[i] = readSong(paths.at(i)); });
    return songs;
}

class ImportGuard
{
public:
    ImportGuard() { importRunning = true; }
    ~ImportGuard() { importRunning = false; }
};

} // namespace

bool IsValidMusicFormat(const QString &path)
{
    const QString extension = extensionOf(path);
    for (const char *accepted : kExtensions) {
        if (extension.compare(QLatin1String(accepted), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void LocalSongTool::ScanDirMusicPathList(const QString &dir, QList<QString> &paths)
{
    const QDir folder(dir);
    const QStringList folders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QString &name : folders) {
        const QString sub = childPath(dir, name);
        if (sub.endsWith(QLatin1String(".download"), Qt::CaseSensitive))
            continue;
        // Let the window and the label repaint; user input and sockets wait
        // until the import returns, so nothing can start a second import or
        // switch the list the songs land in.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                        | QEventLoop::ExcludeSocketNotifiers);
        ScanDirMusicPathList(sub, paths);
    }
    const QStringList files = folder.entryList(filePatterns(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files)
        paths.append(childPath(dir, name));
}

QList<MB::MusicInfor> LocalSongTool::CovertDirToMusicNodeList(const QString &dir)
{
    if (importRunning)
        return {};
    const ImportGuard guard;
    ShowTipLabel(QString());
    QList<QString> paths;
    ScanDirMusicPathList(dir, paths);
    HideTipLabel();
    ShowTipLabel(QString::fromUtf8(kAddingText));
    // The window keeps answering while the tags are read.
    const QList<MB::MusicInfor> songs =
        SongConversion::runWaiting([paths] { return CovertPathListToMusicNodeList(paths); });
    HideTipLabel();
    return songs;
}

QList<MB::MusicInfor> LocalSongTool::CovertPathListToMusicNodeList(const QStringList &paths)
{
    QStringList accepted;
    for (const QString &path : paths) {
        if (IsValidMusicFormat(path))
            accepted << path;
    }
    const QVector<MB::MusicInfor> read = readSongs(accepted);
    // The add times follow the order of the paths.
    const CreateTimeClock clock;
    QList<MB::MusicInfor> songs;
    songs.reserve(read.size());
    for (MB::MusicInfor song : read) {
        song.createTime = clock.stamp();
        songs.append(song);
    }
    return songs;
}

MB::MusicInfor LocalSongTool::CovertPathToMusicNode(const QString &path)
{
    return convertPath(path, CreateTimeClock());
}

MB::MusicInfor LocalSongTool::CovertMP3PathToMusicNode(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    const TagLib::Tag *tag = file.tag();
    MB::MusicInfor song;
    if (!tag || tag->isEmpty()) {
        song = QtUTF16ID3::CovertMP3PathToMusicNode(path);
    } else {
        song.Title = tagText(tag->title());
        song.Artist = tagText(tag->artist());
        song.Album = tagText(tag->album());
    }
    // The library's own milliseconds, with a tag or without one.
    if (const TagLib::AudioProperties *audio = file.audioProperties())
        song.length = qMax(0, audio->lengthInMilliseconds());
    return song;
}

MB::MusicInfor LocalSongTool::CovertWMAPathToMusicNode(const QString &path)
{
    MB::MusicInfor song;
    _FTag_ tag;
    std::memset(&tag, 0, sizeof tag);
    const QByteArray name = QFile::encodeName(path);
    if (CWMAHelper::ReadWMAID3(name.constData(), &tag) != CWMAHelper::Read)
        return song;
    setWmaText(song.Title, tag.title, tag.titleLength);
    setWmaText(song.Artist, tag.artist, tag.artistLength);
    setWmaText(song.Album, tag.album, tag.albumLength);
    setWmaText(song.Year, tag.year, tag.yearLength);
    return song;
}

void LocalSongTool::ShowTipLabel(const QString &text)
{
    if (!globalLabel)
        globalLabel = new QLabel;
    globalLabel->setWindowFlags(Qt::FramelessWindowHint);
    globalLabel->setText(text.isEmpty() ? QString::fromUtf8(kScanningText) : text);
    // Below the player window's last saved position.
    QSettings settings = SettingsStore::open();
    settings.beginGroup(QStringLiteral("BE_MAIN"));
    const QPoint pos = settings.value(QStringLiteral("XeluPlayerMainWindow/POS"), QPoint(0, 0)).toPoint();
    globalLabel->move(pos.x() + 15, pos.y() + 300);
    globalLabel->show();
}

void LocalSongTool::HideTipLabel()
{
    if (!globalLabel)
        return;
    globalLabel->hide();
    globalLabel->deleteLater();
    globalLabel = nullptr;
}

QLabel *LocalSongTool::TipLabel()
{
    return globalLabel;
}

bool LocalSongTool::IsImportRunning()
{
    return importRunning;
}
