/*
 * Checks the import of local music: which extensions count, the order a folder is scanned in, the
 * song records built from paths and tags, and the progress label shown meanwhile. Most inputs are
 * real files written to scratch folders. Audio fixtures start as one ffmpeg tone per length, which
 * is copied, tagged through TagLib and then read back through LocalSongTool. The label and the
 * running state are reached through static calls and outlive a single test, so the last two tests
 * also check that both return to idle.
 */
#include "app/core/TypeConvert.h"
#include "app/core/media/LocalSongTool.h"

#include "tests/common/TestSupport.h"
#include "tests/localmusic/TagFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

// Both texts are compared character by character: this one has a full-width comma followed by a
// blank, the next an ASCII comma and a trailing blank.
const QString kScanningText = QStringLiteral("正在扫描音乐文件， 请等待-----");
const QString kAddingText = QStringLiteral("正在将音乐文件添加入列表, 请等待----- ");

// What mp3() writes into a file. An empty member is not written at all, and latin1Title takes the
// place of title when both are set.
struct Tags
{
    QString title, artist, album;
    TagLib::String::Type type = TagLib::String::UTF8;
    QByteArray latin1Title;  // raw bytes stored as a Latin-1 title
};

// Every field of a song, so that records compare whole.
QStringList fieldsOf(const MB::MusicInfor &s)
{
    // Numbers become text so that one QCOMPARE covers the record and reports the first differing
    // entry. A field missing from this list would go uncompared.
    return {s.createTime, s.lastPlayTime, QString::number(s.index), QString::number(s.length), s.libID,
            s.libUrl, s.lrcUrl, s.lrcFilePath, s.reserved1, s.src, s.type, s.Album, s.Artist, s.Bitrate,
            s.Duration, s.Comment, s.FormatName, s.Genre, s.Title, s.Year, s.reserved2,
            QString::number(s.playNumber), QString::number(s.error), QString::number(s.playing),
            QString::number(s.selected)};
}

// The fields not set here keep the defaults of MusicInfor, so comparing against this record also
// shows that the import left them alone. createTime comes from the clock, and callers copy it over
// before comparing.
MB::MusicInfor localSong(const QString &path, const QString &title, int length = 0,
                         const QString &artist = QString(), const QString &album = QString())
{
    MB::MusicInfor s;
    s.src = path;
    s.type = QStringLiteral("LOC");
    s.Title = title;
    s.length = length;
    s.Artist = artist;
    s.Album = album;
    return s;
}

// Shows of the progress label, in order: text and position.
class LabelWatcher : public QObject
{
public:
    QStringList texts;
    QList<QPoint> positions;
    QList<bool> frameless;

protected:
    // Installed on the application, the filter sees a Show event before the label itself handles
    // it. Text, position and flags must therefore be set before the label is shown, and TipLabel()
    // must already return it. Returning false lets the event go on.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *label = qobject_cast<QLabel *>(object); label && label == LocalSongTool::TipLabel()) {
                texts << label->text();
                positions << label->pos();
                // An exact comparison: one more window flag on the label would record false.
                frameless << (label->windowFlags() == Qt::WindowFlags(Qt::FramelessWindowHint | Qt::Window));
            }
        }
        return false;
    }
};

} // namespace

class TestLocalSongTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptedExtensions_data();
    void acceptedExtensions();
    void scanOrder();
    void pathListConversion();
    void folderImportGivesExactRecords();
    void tagTextRule();
    void lengthIsTheLibrarysMilliseconds();
    void progressLabels();
    void secondImportIsRefused();

private:
    QString silence(double seconds);
    QString mp3(const QString &path, double seconds, const Tags *tags = nullptr);

    QString m_fixtures;
};

void TestLocalSongTool::initTestCase()
{
    // Qt Test runs this before the other tests, and silence() needs the folder to keep its tones
    // in.
    m_fixtures = HarmovoTest::scratchDir(QStringLiteral("fixtures"));
}

// A generated MP3 of the given length, made once and copied.
QString TestLocalSongTool::silence(double seconds)
{
    // The length is part of the name, so 0.5 gives tone-0.5.mp3 and 3 gives tone-3.mp3, and each
    // length is encoded once.
    const QString path = m_fixtures + QStringLiteral("/tone-%1.mp3").arg(seconds);
    if (!QFile::exists(path)) {
        // The ID3v2 version 0 keeps ffmpeg from writing a tag of its own, so that a copy made
        // without Tags really is untagged.
        const int status = QProcess::execute(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
             QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-ac", "1", "-ar", "44100",
             "-b:a", "64k", "-id3v2_version", "0", "-fflags", "+bitexact", "-y", path});
        // QProcess::execute returns a negative number when ffmpeg cannot start or crashes, so this
        // covers those cases as well as a failed encode.
        if (status != 0)
            qFatal("ffmpeg could not make %s", qPrintable(path));
    }
    return path;
}

QString TestLocalSongTool::mp3(const QString &path, double seconds, const Tags *tags)
{
    // QFile::copy neither creates folders nor overwrites a file, hence the mkpath and the remove
    // before it.
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile::copy(silence(seconds), path);
    if (tags) {
        // The file lives only in this block, so it is closed before the caller hands the path to
        // the import.
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        // The tone has no ID3v2 tag; true makes TagLib create one instead of returning null.
        TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
        const auto text = [](const QString &s) { return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8); };
        // Latin1 turns each byte into one character, so the bytes of another encoding get into the
        // title unconverted.
        if (!tags->latin1Title.isEmpty())
            tag->setTitle(TagLib::String(tags->latin1Title.constData(), TagLib::String::Latin1));
        else if (!tags->title.isEmpty())
            tag->setTitle(text(tags->title));
        if (!tags->artist.isEmpty())
            tag->setArtist(text(tags->artist));
        if (!tags->album.isEmpty())
            tag->setAlbum(text(tags->album));
        // Only the ID3v2 tag is kept, in version 2.3, and its values are not copied to an ID3v1
        // tag, so the reader has a single source for the texts.
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                       TagLib::File::DoNotDuplicate))
            qFatal("TagLib could not tag %s", qPrintable(path));
    }
    return path;
}

void TestLocalSongTool::acceptedExtensions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    const char *const accepted[] = {"aac", "amr", "snd", "wav", "sd2", "au", "aiff",
                                    "caf", "mp3", "mp2", "mp1", "m4p", "m4b", "m4a"};
    for (const char *e : accepted)
        QTest::newRow(e) << QStringLiteral("/Music/a.") + QLatin1String(e) << true;
    // The case of the extension does not matter.
    QTest::newRow("Song.MP3") << "/Music/Song.MP3" << true;
    QTest::newRow("a.AiFf") << "a.AiFf" << true;
    QTest::newRow("several dots") << "/Music/a.b.mp3" << true;
    // This row and the next fit one rule: the extension is the text after the last dot, or the
    // whole path when there is none. "/Music/track" is no known extension, but "mp3" is.
    QTest::newRow("no dot at all") << "/Music/track" << false;
    QTest::newRow("the whole path is the extension") << "mp3" << true;
    // The last dot is in the folder name, so the text after it is "2009/track".
    QTest::newRow("dot in a folder name") << "/Music/live.2009/track" << false;
    QTest::newRow("wma") << "/Music/a.wma" << false;
    QTest::newRow("flac") << "/Music/a.flac" << false;
    // The path is not trimmed: "mp3 " with its blank is not "mp3".
    QTest::newRow("trailing blank") << "/Music/a.mp3 " << false;
    QTest::newRow("empty") << "" << false;
}

void TestLocalSongTool::acceptedExtensions()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(IsValidMusicFormat(path), accepted);
}

void TestLocalSongTool::scanOrder()
{
    const QString root = HarmovoTest::scratchDir(QStringLiteral("scan")) + QStringLiteral("/M");
    const QStringList files = {"x.mp3", "y.Mp3", "C.WAV", "._a.mp3", "notes.txt", "cover.jpg",
                               "b/b1.mp3", "A/a1.mp3", ".cache/h.mp3", "Album.download/d.mp3",
                               "Album.Download/e.mp3", "download/f.mp3", "A/deep/er/z.m4a",
                               "folder.mp3/inside.aac"};
    for (const QString &f : files) {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + f).path());
        // One byte is enough, because the scan goes by names and does not open the files as audio.
        QVERIFY(Fixture::write(root + QLatin1Char('/') + f, "x"));
    }
    // One link to a file and one to a folder; neither shows up in the expected list, although both
    // targets do under their own names.
    QVERIFY(QFile::link(root + QStringLiteral("/x.mp3"), root + QStringLiteral("/link.mp3")));
    QVERIFY(QFile::link(root + QStringLiteral("/b"), root + QStringLiteral("/linked")));
    QDir().mkpath(root + QStringLiteral("/empty"));

    QList<QString> paths;
    LocalSongTool::ScanDirMusicPathList(root, paths);
    // At each level the subfolders come before the folder's own files, and names sort without
    // regard to case, so "b" follows "Album.Download". The hidden folder ".cache" and
    // "Album.download" are left out, while "Album.Download", plain "download" and the hidden file
    // "._a.mp3" stay. A folder named like a song is still entered.
    const QStringList expected = {
        "A/deep/er/z.m4a", "A/a1.mp3", "Album.Download/e.mp3", "b/b1.mp3", "download/f.mp3",
        "folder.mp3/inside.aac", "._a.mp3", "C.WAV", "x.mp3", "y.Mp3"};
    QStringList relative;
    for (const QString &p : paths)
        relative << p.mid(root.size() + 1);
    QCOMPARE(relative, expected);
    QCOMPARE(paths.first(), root + QStringLiteral("/A/deep/er/z.m4a"));

    // Appends; a missing folder adds nothing.
    LocalSongTool::ScanDirMusicPathList(root + QStringLiteral("/nonexistent"), paths);
    // Still the ten paths of the first scan: the list was neither cleared nor extended.
    QCOMPARE(paths.size(), expected.size());
}

void TestLocalSongTool::pathListConversion()
{
    const QString dir = HarmovoTest::scratchDir(QStringLiteral("convert"));
    const QString m4a = dir + QStringLiteral("/a.m4a");
    QVERIFY(Fixture::write(m4a, "not really audio"));
    // Neither the file nor its folder exists, yet the path still gives a record, titled by the
    // file name without its extension.
    const QString missing = dir + QStringLiteral("/gone/Missing Song.mp3");

    // The bounds are widened by a millisecond on each side, since createTime holds whole
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // Two of the four paths are dropped for their extension, and the others keep their order.
    const QList<MB::MusicInfor> songs = LocalSongTool::CovertPathListToMusicNodeList(
        {missing, dir + QStringLiteral("/notes.txt"), m4a, dir + QStringLiteral("/noextension")});
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    QCOMPARE(songs.size(), 2);

    MB::MusicInfor expected = localSong(missing, QStringLiteral("Missing Song"));
    // Eight digits of date, six of time and three of milliseconds make 17.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}$")).match(songs[0].createTime).hasMatch());
    const QDateTime created = QDateTime::fromString(songs[0].createTime, QStringLiteral("yyyyMMddhhmmsszzz"));
    QVERIFY(created >= before && created <= after);
    expected.createTime = songs[0].createTime;
    QCOMPARE(fieldsOf(songs[0]), fieldsOf(expected));

    // The file exists but holds no audio: its title falls back to the file name and its length
    // stays 0.
    expected = localSong(m4a, QStringLiteral("a"));
    expected.createTime = songs[1].createTime;
    QCOMPARE(fieldsOf(songs[1]), fieldsOf(expected));
}

void TestLocalSongTool::folderImportGivesExactRecords()
{
    const QString root = HarmovoTest::scratchDir(QStringLiteral("import"));
    Tags first{QStringLiteral("月亮代表我的心"), QStringLiteral("邓丽君"), QStringLiteral("Album One")};
    Tags second{QStringLiteral("Second Song"), QStringLiteral("Band"), QString()};
    // Without a title in the tag, the file name serves as title while the artist is still taken
    // from the tag.
    Tags artistOnly{QString(), QStringLiteral("Only Artist"), QString()};
    const QString a = mp3(root + QStringLiteral("/CD1/01 first.mp3"), 3, &first);
    const QString b = mp3(root + QStringLiteral("/CD1/02 second.MP3"), 3, &second);
    const QString c = mp3(root + QStringLiteral("/artist only.mp3"), 3, &artistOnly);
    const QString d = mp3(root + QStringLiteral("/untagged.mp3"), 3);

    const QList<MB::MusicInfor> songs = LocalSongTool::CovertDirToMusicNodeList(root);
    // The same 3-second tone in each: its milliseconds, give or take the
    // encoder's padding, with a tag and without one.
    QVERIFY(!songs.isEmpty());
    // Only the first length is checked against a range. The other records must match it exactly,
    // as all four files hold the same audio.
    const int length = songs.first().length;
    QVERIFY2(length >= 2950 && length <= 3150, qPrintable(QString::number(length)));
    // The order is that of the scan: the songs in CD1 first, then the files of the root by name.
    const QList<MB::MusicInfor> expected = {
        localSong(a, first.title, length, first.artist, first.album),
        localSong(b, second.title, length, second.artist, QString()),
        localSong(c, QStringLiteral("artist only"), length, artistOnly.artist),
        localSong(d, QStringLiteral("untagged"), length),  // no tag: the fallback reader's texts
    };
    QCOMPARE(songs.size(), expected.size());
    for (int i = 0; i < songs.size(); ++i) {
        MB::MusicInfor e = expected[i];
        e.createTime = songs[i].createTime;
        QCOMPARE(fieldsOf(songs[i]), fieldsOf(e));
    }
}

void TestLocalSongTool::tagTextRule()
{
    const QString dir = HarmovoTest::scratchDir(QStringLiteral("rule"));
    Tags gbkAsLatin1;
    // Three Chinese characters are six bytes in GBK, so TagLib holds a title of six Latin-1
    // characters, which the import has to turn back into the three.
    gbkAsLatin1.latin1Title = Fixture::gbk(QStringLiteral("甜蜜蜜"));
    const QString song = mp3(dir + QStringLiteral("/gbk.mp3"), 3, &gbkAsLatin1);
    QCOMPARE(LocalSongTool::CovertPathToMusicNode(song).Title, QStringLiteral("甜蜜蜜"));

    // Accented Latin-1 is read as GB18030 too, so it does not come back as it was.
    Tags accented;
    // In Latin-1 the é is the single byte E9. GB18030 takes it as the start of a longer character,
    // and nothing follows it here.
    accented.latin1Title = QStringLiteral("Café").toLatin1();
    const QString cafe = mp3(dir + QStringLiteral("/cafe.mp3"), 3, &accented);
    const QString title = LocalSongTool::CovertPathToMusicNode(cafe).Title;
    QVERIFY(title.startsWith(QStringLiteral("Caf")));
    QVERIFY(title != QStringLiteral("Café"));

    // ASCII is unchanged.
    Tags ascii{QStringLiteral("Plain Title"), QString(), QString()};
    QCOMPARE(LocalSongTool::CovertPathToMusicNode(mp3(dir + QStringLiteral("/ascii.mp3"), 3, &ascii)).Title,
             QStringLiteral("Plain Title"));
}

void TestLocalSongTool::lengthIsTheLibrarysMilliseconds()
{
    // Shorter than a second, and a little over one: the milliseconds, and the
    // duration text of the whole seconds.
    const QString dir = HarmovoTest::scratchDir(QStringLiteral("short"));
    Tags tags{QStringLiteral("Short"), QString(), QString()};
    const MB::MusicInfor half = LocalSongTool::CovertPathToMusicNode(mp3(dir + QStringLiteral("/half.mp3"), 0.5, &tags));
    QCOMPARE(half.Title, QStringLiteral("Short"));
    // A length rounded to whole seconds would be 0 or 1000, and both fall outside this range.
    QVERIFY2(half.length >= 450 && half.length <= 650, qPrintable(QString::number(half.length)));
    const MB::MusicInfor over = LocalSongTool::CovertPathToMusicNode(mp3(dir + QStringLiteral("/over.mp3"), 1.04, &tags));
    // Encoder padding can only lengthen the 1.04 seconds a little, so the length stays within the
    // second that the text below shows.
    QVERIFY2(over.length >= 1000 && over.length < 2000, qPrintable(QString::number(over.length)));
    QCOMPARE(TypeConvert::ConvertMsecsIntToStr(over.length), QStringLiteral("00:01"));
}

void TestLocalSongTool::progressLabels()
{
    LabelWatcher watcher;
    // The import creates the label itself, so there is no object to watch beforehand; a filter on
    // the application catches it anyway.
    qApp->installEventFilter(&watcher);
    const QString empty = HarmovoTest::scratchDir(QStringLiteral("empty-import"));

    QVERIFY(LocalSongTool::CovertDirToMusicNodeList(empty).isEmpty());
    // Even an empty folder goes through both stages, each with its own text.
    QCOMPARE(watcher.texts, QStringList({kScanningText, kAddingText}));
    // With no saved window position the label stands at the bare offset of 15 and 300.
    QCOMPARE(watcher.positions, QList<QPoint>({QPoint(15, 300), QPoint(15, 300)}));
    QCOMPARE(watcher.frameless, QList<bool>({true, true}));
    QVERIFY(!LocalSongTool::TipLabel());

    // Placed below the player window's saved position.
    {
        // The inner block destroys the settings object, which writes the value out before the
        // label is placed.
        QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        settings.setValue(QStringLiteral("BE_MAIN/XeluPlayerMainWindow/POS"), QPoint(100, 50));
    }
    watcher.positions.clear();
    LocalSongTool::ShowTipLabel(QStringLiteral("其他"));
    // The saved position plus the offset: 100 + 15 and 50 + 300.
    QCOMPARE(watcher.positions, QList<QPoint>({QPoint(115, 350)}));
    QCOMPARE(watcher.texts.last(), QStringLiteral("其他"));
    // A QPointer turns null once the label is destroyed, which the check after hiding relies on.
    QPointer<QLabel> label = LocalSongTool::TipLabel();
    LocalSongTool::ShowTipLabel(QString());  // the same label, now with the scanning text
    QCOMPARE(LocalSongTool::TipLabel(), label.data());
    QCOMPARE(label->text(), kScanningText);
    LocalSongTool::HideTipLabel();
    LocalSongTool::HideTipLabel();  // nothing left to hide
    // TipLabel() forgets the label at once, while the object itself lives on until the event loop
    // runs.
    QVERIFY(!LocalSongTool::TipLabel());
    QTRY_VERIFY(label.isNull());  // deleted by the event loop
    qApp->removeEventFilter(&watcher);
    // Removes the saved position again, since the bare offset expected at the start of this test
    // holds only without one.
    QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("BE_MAIN"));
}

void TestLocalSongTool::secondImportIsRefused()
{
    const QString root = HarmovoTest::scratchDir(QStringLiteral("reentry"));
    mp3(root + QStringLiteral("/sub/one.mp3"), 3);
    mp3(root + QStringLiteral("/two.mp3"), 3);

    bool ranDuringScan = false;
    bool runningDuringScan = false;
    // Starts with one entry, so that finding it empty later proves the nested call returned an
    // empty list.
    QList<MB::MusicInfor> nested = {MB::MusicInfor()};
    QString labelDuringScan;
    // Runs from the scan's event processing, before "sub" is entered.
    QTimer::singleShot(0, [&] {
        ranDuringScan = true;
        runningDuringScan = LocalSongTool::IsImportRunning();
        labelDuringScan = LocalSongTool::TipLabel() ? LocalSongTool::TipLabel()->text() : QString();
        nested = LocalSongTool::CovertDirToMusicNodeList(root);
    });
    QVERIFY(!LocalSongTool::IsImportRunning());
    const QList<MB::MusicInfor> songs = LocalSongTool::CovertDirToMusicNodeList(root);
    // Checked first, because the values the timer records mean nothing if it never fired.
    QVERIFY(ranDuringScan);
    QVERIFY(runningDuringScan);
    QCOMPARE(labelDuringScan, kScanningText);
    QVERIFY(nested.isEmpty());
    // The refused call did not disturb the running import, which still finds both songs.
    QCOMPARE(songs.size(), 2);
    QVERIFY(!LocalSongTool::IsImportRunning());

    // Once it has returned, the next import runs.
    QCOMPARE(LocalSongTool::CovertDirToMusicNodeList(root).size(), 2);
}

HARMOVO_TEST_MAIN(TestLocalSongTool)
#include "tst_localsongtool.moc"
