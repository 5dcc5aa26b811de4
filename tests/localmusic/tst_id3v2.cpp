/*
 * Runs the ID3v2 reader over tags placed in a zero-filled window of kReadSize bytes, then over
 * real files turned into song records. One shared test takes rows of tag bytes with the title,
 * artist and genre expected from them; years, tracks, comments and pictures have tests of their
 * own. Many rows put a good frame beside a bad one: a frame before it must survive, and a frame
 * after it shows whether the walk went on or ended.
 */
#include "app/core/media/QtUTF16ID3.h"

#include "tests/common/TestSupport.h"
#include "tests/localmusic/TagFixtures.h"

#include <QDir>

#include <cstring>

using namespace Fixture;

// Lets an _ID3 be a test data column; it must stand outside any namespace and before the first use
// in addColumn or QFETCH.
Q_DECLARE_METATYPE(_ID3)

namespace {

// Runs the reader over a read window holding `bytes`, as a file would fill it.
_ID3 readWindow(const QByteArray &bytes, const QString &picturePath = QString())
{
    // Zeros behind a short input read as padding, while input longer than the window is cut at its
    // end.
    QByteArray window(QtUTF16ID3::kReadSize, '\0');
    std::memcpy(window.data(), bytes.constData(), size_t(qMin(bytes.size(), window.size())));
    _ID3 tag;
    // Set before the call, because the reader writes the picture while it walks the frames.
    tag.picturePath = picturePath;
    char *buffer = window.data();
    QtUTF16ID3::read_id3v2(buffer, tag);
    return tag;
}

// Fields not given stay null, so a row also states which texts must not appear.
_ID3 expect(const QString &title, const QString &artist = QString(), const QString &genre = QString())
{
    _ID3 tag;
    tag.title = title;
    tag.artist = artist;
    tag.genre = genre;
    return tag;
}

// A body of 6 bytes, below 128, has the same size bytes in versions 2.3 and 2.4, so this frame can
// stand in tags of either version.
const QByteArray kTitle = frame("TIT2", text(0, "Title"));
const QByteArray kArtist = frame("TPE1", text(0, "Band"));

} // namespace

class TestId3v2 : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void yearTrackAndComment();
    void pictureFrames();
    void songRecordFromFile();
    void fileShorterThanWindow();
    void unreadableFileGivesEmptyRecord();
};

void TestId3v2::frames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<_ID3>("expected");

    // Text encodings.
    QTest::newRow("TIT2 UTF-16, mark FF FE")
        << tag(frame("TIT2", utf16Text(QStringLiteral("Song")))) << expect("Song");
    // The same text with its bytes swapped; only the mark tells the reader the order.
    QTest::newRow("TIT2 UTF-16, mark FE FF")
        << tag(frame("TIT2", utf16Text(QStringLiteral("Song"), true))) << expect("Song");
    QTest::newRow("UTF-16 text ends at its zero character")
        << tag(frame("TIT2", text(1, "\xFF\xFE" + utf16le("Song") + QByteArray(2, '\0') + utf16le("junk"))))
        << expect("Song");
    QTest::newRow("encoding 0, ASCII") << tag(kTitle) << expect("Title");
    QTest::newRow("encoding 0, GBK bytes read as Chinese")
        << tag(frame("TIT2", text(0, gbk(QStringLiteral("月亮代表我的心")))))
        << expect(QStringLiteral("月亮代表我的心"));
    // This encoding has a fixed byte order and carries no mark.
    QTest::newRow("encoding 2, UTF-16BE")
        << tag(frame("TIT2", text(2, utf16be(QStringLiteral("歌曲")) + QByteArray(2, '\0'))))
        << expect(QStringLiteral("歌曲"));
    QTest::newRow("encoding 3, UTF-8")
        << tag(frame("TIT2", text(3, QStringLiteral("歌曲 Song").toUtf8() + '\0'))) << expect(QStringLiteral("歌曲 Song"));
    // The artist after the bad title must be missing too, which shows that the walk ended and did
    // not just skip one frame.
    QTest::newRow("UTF-16 without mark ends the walk")
        << tag(frame("TIT2", text(1, utf16le("Song"))) + kArtist) << expect(QString());

    // Genre references.
    const auto genre = [](const char *t) { return tag(frame("TCON", text(0, t))); };
    QTest::newRow("(17)") << genre("(17)") << expect({}, {}, "Rock");
    // The number decides and the text behind it is not added.
    QTest::newRow("(17)Rock") << genre("(17)Rock") << expect({}, {}, "Rock");
    QTest::newRow("(9)") << genre("(9)") << expect({}, {}, "Metal");
    QTest::newRow("(100)") << genre("(100)") << expect({}, {}, "Humour");
    QTest::newRow("(147), last of the list") << genre("(147)") << expect({}, {}, "SynthPop");
    // Valid numbers end at 147. One beyond that sets nothing, and the next row shows that it does
    // not clear an earlier genre either.
    QTest::newRow("(200) is outside the list") << genre("(200)") << expect({}, {}, {});
    QTest::newRow("(200) keeps an earlier genre")
        << tag(frame("TCON", text(0, "Pop")) + frame("TCON", text(0, "(200)"))) << expect({}, {}, "Pop");
    QTest::newRow("Pop") << genre("Pop") << expect({}, {}, "Pop");
    // Brackets without a number inside are ordinary text and are kept as they stand.
    QTest::newRow("(RX) is no number") << genre("(RX)") << expect({}, {}, "(RX)");
    QTest::newRow("later frame replaces earlier")
        << tag(frame("TIT2", text(0, "One")) + frame("TIT2", text(0, "Two"))) << expect("Two");

    // Versions and flags.
    QTest::newRow("version 2.2 is not read")
        << tag(QByteArray("TT2") + QByteArray("\x00\x00\x06", 3) + text(0, "Title"), 2) << expect({});
    QTest::newRow("unsynchronised tag is not read") << tag(kTitle, 3, 0x80) << expect({});
    QTest::newRow("version 5 is not read") << tag(kTitle, 5) << expect({});
    QTest::newRow("lower-case marker is not read") << "id3" + tag(kTitle).mid(3) << expect({});
    // The album body is 301 bytes, stored as 00 00 02 2D. Read as a plain big-endian number that
    // would be 557, and the title would be missed.
    QTest::newRow("version 2.4, syncsafe frame sizes")
        << tag(frame("TALB", text(0, QByteArray(300, 'a')), 4) + frame("TIT2", text(0, "Title"), 4), 4)
        << expect("Title");
    // Here 301 is stored as 00 00 01 2D. Read as syncsafe it would be 173, which would land inside
    // the album text.
    QTest::newRow("version 2.3, big-endian sizes above 127")
        << tag(frame("TALB", text(0, QByteArray(300, 'a'))) + kTitle) << expect("Title");
    // In this version the stated 6 bytes do not count the size field, so the frames begin after 4
    // + 6 = 10 bytes.
    QTest::newRow("version 2.3 extended header of 6 bytes")
        << tag(bigEndian32(6) + QByteArray(6, '\0') + kTitle, 3, 0x40) << expect("Title");
    // In this version the size counts itself: 4 + 2 = 6 bytes, and the frames follow at once.
    QTest::newRow("version 2.4 extended header")
        << tag(syncsafe(6) + QByteArray("\x01\x00", 2) + kTitle, 4, 0x40) << expect("Title");
    QTest::newRow("2.4 extended header past the window")
        << tag(syncsafe(0x0FFFFFF) + kTitle, 4, 0x40) << expect({});

    // Frames that end the walk, and what was read before them stays.
    QTest::newRow("frame of size 0 ends the walk")
        << tag(kTitle + frame("TXXX", {}) + kArtist) << expect("Title");
    QTest::newRow("frame larger than the tag ends the walk")
        << tag(kTitle + QByteArray("TPE1") + bigEndian32(5000) + QByteArray(2, '\0') + text(0, "Band"))
        << expect("Title");
    // As a signed number this size is below zero, so a test for too large a size alone would let
    // it through.
    QTest::newRow("negative frame size ends the walk")
        << tag(kTitle + QByteArray("TPE1") + bigEndian32(0x80000000u) + QByteArray(2, '\0') + text(0, "Band"))
        << expect("Title");
    // The tag's stated size does cover this frame, so it is the end of the window that stops the
    // walk.
    QTest::newRow("frame past the read window ends the walk")
        << tag(kTitle + frame("TPE1", text(0, QByteArray(12000, 'x')))) << expect("Title");
    // The picture fills the rest of the window, and the title behind it is never loaded.
    QTest::newRow("20000-byte picture before the title")
        << tag(frame("APIC", text(0, "image/png") + '\0' + char(3) + '\0' + QByteArray(20000, 'p')) + kTitle)
        << expect({});
    // The body is the encoding, the MIME type with a zero, a type byte, the description with a
    // zero, and then the picture.
    QTest::newRow("picture before the title inside the window")
        << tag(frame("APIC", text(0, "image/png") + '\0' + char(3) + "cover" + '\0' + QByteArray(500, 'p'))
               + kTitle + kArtist)
        << expect("Title", "Band");
    QTest::newRow("picture without MIME terminator ends the walk")
        << tag(frame("APIC", text(0, "image/png")) + kTitle) << expect({});
    QTest::newRow("unknown frames are skipped")
        << tag(frame("PRIV", "owner\0data") + frame("TSSE", text(0, "enc")) + kTitle) << expect("Title");
}

void TestId3v2::frames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(_ID3, expected);
    const _ID3 tag = readWindow(bytes);
    // Null and empty strings compare equal here, so a row that expects no text accepts either.
    QCOMPARE(tag.title, expected.title);
    QCOMPARE(tag.artist, expected.artist);
    QCOMPARE(tag.genre, expected.genre);
}

void TestId3v2::yearTrackAndComment()
{
    const QByteArray comment = text(0, "eng") + "desc" + '\0' + "Nice";
    // The description and the comment each have a mark, and a two-byte zero separates them.
    const QByteArray wideComment = text(1, "eng") + "\xFF\xFE" + utf16le("d") + QByteArray(2, '\0') + "\xFF\xFE"
                                   + utf16le(QStringLiteral("好听"));
    _ID3 read = readWindow(tag(frame("TYER", text(0, "2009")) + frame("TRCK", text(0, "3/12"))
                              + frame("TCOP", text(0, "(c) Label")) + frame("COMM", comment)));
    QCOMPARE(read.year, 2009);
    QCOMPARE(read.track, 0);  // "3/12" is no number
    QCOMPARE(read.copyright, QStringLiteral("(c) Label"));
    QCOMPARE(read.comment, QStringLiteral("Nice"));

    read = readWindow(tag(frame("COMM", wideComment) + frame("TRCK", text(0, "7"))));
    // The track after it also arrives, so the wide comment was passed over by its full size.
    QCOMPARE(read.comment, QStringLiteral("好听"));
    QCOMPARE(read.track, 7);

    // A big-endian comment is refused and ends the walk.
    const QByteArray bigEndian = text(1, "eng") + "\xFE\xFF" + QByteArray(2, '\0') + "\xFE\xFF" + utf16be("x");
    read = readWindow(tag(frame("COMM", bigEndian) + kTitle));
    QVERIFY(read.comment.isEmpty());
    QVERIFY(read.title.isEmpty());

    // TDRC is not a year.
    read = readWindow(tag(frame("TDRC", text(0, "2009"), 4) + frame("TIT2", text(0, "Title"), 4), 4));
    // The title behind the date frame is still read: the frame is skipped and does not end the
    // walk.
    QCOMPARE(read.year, 0);
    QCOMPARE(read.title, QStringLiteral("Title"));
}

void TestId3v2::pictureFrames()
{
    // The signature and the filler after it make 308 bytes, enough to notice a picture that starts
    // early or late.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(300, '\x07');
    // The MIME type ends with one zero byte but the UTF-16 description with two; mixing them up
    // would shift the start of the picture.
    const QByteArray bytes = tag(frame("APIC", text(1, "image/png") + '\0' + char(3) + "\xFF\xFE" + utf16le("c")
                                                   + QByteArray(2, '\0') + picture)
                                 + kTitle);
    const QString path = HarmovoTest::scratchDir(QStringLiteral("pictures")) + QStringLiteral("/cover.png");
    // A file already at the path must be replaced, not kept or added to.
    QVERIFY(write(path, "old contents that are longer than nothing"));
    const _ID3 read = readWindow(bytes, path);
    QCOMPARE(read.title, QStringLiteral("Title"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), picture);

    // Without a picture path nothing is written anywhere.
    const QStringList before = QDir(HarmovoTest::homeDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(readWindow(bytes).title, QStringLiteral("Title"));
    // Only names directly inside the home directory are compared, not the contents of its
    // subdirectories.
    QCOMPARE(QDir(HarmovoTest::homeDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestId3v2::songRecordFromFile()
{
    const QString path = HarmovoTest::scratchDir(QStringLiteral("id3")) + QStringLiteral("/tagged.mp3");
    // The bytes after the tag stand where the audio would be and must not be taken for frames.
    QVERIFY(write(path, tag(kTitle + kArtist + frame("TALB", text(0, "Album")) + frame("TCON", text(0, "(17)"))
                            + frame("COMM", text(0, "eng") + '\0' + "Note") + frame("TYER", text(0, "1999"))
                            + frame("TRCK", text(0, "4")))
                            + QByteArray(4000, '\xFF')));
    const MB::MusicInfor song = QtUTF16ID3::CovertMP3PathToMusicNode(path);
    QCOMPARE(song.Title, QStringLiteral("Title"));
    QCOMPARE(song.Artist, QStringLiteral("Band"));
    QCOMPARE(song.Album, QStringLiteral("Album"));
    QCOMPARE(song.Genre, QStringLiteral("Rock"));
    QCOMPARE(song.Comment, QStringLiteral("Note"));
    QCOMPARE(song.Year, QStringLiteral("1999"));
    QCOMPARE(song.length, 0);
    QVERIFY(song.src.isNull() && song.type.isNull() && song.createTime.isNull());

    // Without TYER the year stays empty.
    QVERIFY(write(path, tag(kTitle)));
    // A missing year is 0 in the tag, and the song record must show that as empty text, not as
    // "0".
    QVERIFY(QtUTF16ID3::CovertMP3PathToMusicNode(path).Year.isEmpty());
}

void TestId3v2::fileShorterThanWindow()
{
    // The tag claims 5000 bytes but the file ends after the title: the rest
    // of the window is zero and reads as padding.
    const QByteArray bytes = QByteArray("ID3\x03\x00\x00", 6) + syncsafe(5000) + kTitle;
    // The tag above is joined by hand because tag() would state its true size.
    const QString path = HarmovoTest::scratchDir(QStringLiteral("id3")) + QStringLiteral("/short.mp3");
    QVERIFY(write(path, bytes));
    QCOMPARE(QtUTF16ID3::CovertMP3PathToMusicNode(path).Title, QStringLiteral("Title"));

    // Three bytes hold the marker but not the rest of the 10-byte header; the zeros that fill the
    // window must not yield a title.
    QVERIFY(write(path, "ID3"));
    QVERIFY(QtUTF16ID3::CovertMP3PathToMusicNode(path).Title.isEmpty());
}

void TestId3v2::unreadableFileGivesEmptyRecord()
{
    const MB::MusicInfor song = QtUTF16ID3::CovertMP3PathToMusicNode(QStringLiteral("/nonexistent/a.mp3"));
    // A file that cannot be opened gives no error to the caller, only a record whose texts are
    // null.
    QVERIFY(song.Title.isNull() && song.Artist.isNull() && song.Year.isNull());
}

// The moc output follows because the test class is declared in this source file.
HARMOVO_TEST_MAIN_CORE(TestId3v2)
#include "tst_id3v2.moc"
