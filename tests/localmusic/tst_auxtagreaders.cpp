/*
 * Runs the WMA, ID3 header, ID3 frame and ID3v1 readers over tags built byte by byte, and checks
 * both the raw fields and the song records made from them. WMA input goes through readWma, which
 * writes it to one fixed scratch file; a song record made from that path therefore describes the
 * latest readWma call. ID3 frame input stays in memory and goes through analyse. The malformed
 * inputs check that reading stops at the broken place and that what was found before it is kept.
 */
#include "app/core/media/CMP3Helper.h"
#include "app/core/media/CMP3V1Helper.h"
#include "app/core/media/CWMAHelper.h"
#include "app/core/media/LocalSongTool.h"
#include "app/core/media/QtUTF16ID3.h"

#include "tests/common/TestSupport.h"
#include "tests/localmusic/TagFixtures.h"

#include <QBuffer>

#include <cstring>

using namespace Fixture;

namespace {

QString scratch(const QString &name)
{
    return HarmovoTest::scratchDir(QStringLiteral("aux")) + QLatin1Char('/') + name;
}

// The terminator counts in the stored lengths, so "Song" gives 4 * 2 + 2 = 10 bytes.
QByteArray terminated(const QString &s)
{
    return utf16le(s) + QByteArray(2, '\0');
}

struct WmaResult
{
    int result;
    _FTag_ tag;
};

WmaResult readWma(const QByteArray &bytes)
{
    WmaResult r;
    // A text the reader never finds leaves its length at 0, which the tests rely on to tell an
    // absent text from a stored one.
    std::memset(&r.tag, 0, sizeof r.tag);
    const QString path = scratch(QStringLiteral("file.wma"));
    write(path, bytes);
    // The encoded path is a temporary that lives until the call has returned, so the pointer stays
    // valid for the reader.
    r.result = CWMAHelper::ReadWMAID3(QFile::encodeName(path).constData(), &r.tag);
    return r;
}

// Takes exactly the given number of bytes and does not stop at a zero, so terminators and the zero
// halves of UTF-16 characters are compared too.
QByteArray stored(const char *bytes, quint32 length)
{
    return QByteArray(bytes, int(length));
}

SMp3Info analyse(const QByteArray &bytes)
{
    SMp3Info info;
    // A value no test expects, so that a length of 0 afterwards proves the reader set it, even for
    // data without a tag.
    info.length = 99;
    CMP3Helper::AnalysisMp3ID3Info(bytes.constData(), bytes.size(), &info);
    return info;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data added has set
// up, and a slot without such a partner once.
class TestAuxTagReaders : public QObject
{
    Q_OBJECT

private slots:
    void wmaContentDescription();
    void wmaExtendedDescriptors();
    void wmaLongTextsAreCut();
    void wmaBrokenHeaders_data();
    void wmaBrokenHeaders();
    void wmaLengthsNeverReadPastTheirObject();

    void id3HeaderSize_data();
    void id3HeaderSize();
    void id3Frames();
    void id3FramesStayInsideTheData();

    void id3v1LastBytes();
    void id3v1ShortOrMissingFile();
    void genreNames_data();
    void genreNames();
};

void TestAuxTagReaders::wmaContentDescription()
{
    // The 104-byte object in front is of a kind the reader has to skip by its size before it
    // reaches the content description.
    const QByteArray bytes = asfHeader(asfObject(kOtherGuid, QByteArray(80, '\x11'))
                                           + asfObject(kContentGuid, contentDescription(terminated("Song"), terminated("Band"),
                                                                                        terminated("(c)"))),
                                       2);
    const WmaResult r = readWma(bytes);
    QCOMPARE(r.result, 0);
    QCOMPARE(r.tag.titleLength, 10u);
    QCOMPARE(r.tag.artistLength, 10u);
    QCOMPARE(stored(r.tag.title, r.tag.titleLength), terminated("Song"));
    // The album comes from the extended object, which this header does not have.
    QCOMPARE(r.tag.albumLength, 0u);

    // The song record decodes the texts and drops the terminator.
    const MB::MusicInfor song = LocalSongTool::CovertWMAPathToMusicNode(scratch(QStringLiteral("file.wma")));
    QCOMPARE(song.Title, QStringLiteral("Song"));
    QCOMPARE(song.Artist, QStringLiteral("Band"));
    // The null checks are stricter than empty ones: fields without a source must stay unset.
    QVERIFY(song.Album.isNull() && song.Year.isNull());
    QVERIFY(song.src.isNull() && song.type.isNull() && song.createTime.isNull());
}

void TestAuxTagReaders::wmaExtendedDescriptors()
{
    // The number and the genre come before the album, so the reader must step over each value by
    // its stated length to find the album and the year. WM/AlbumTitleSort is expected to fill the
    // album as well, so the name need not be exactly WM/AlbumTitle.
    const QByteArray descriptors = descriptor(QStringLiteral("WM/TrackNumber"), 3, le32(7))
                                   + descriptor(QStringLiteral("WM/Genre"), 0, terminated("Pop"))
                                   + descriptor(QStringLiteral("WM/AlbumTitleSort"), 0, terminated(QStringLiteral("专辑")))
                                   + descriptor(QStringLiteral("WM/Year"), 0, terminated("2009"))
                                   + descriptor(QStringLiteral("WM/Empty"), 0, {});
    // The descriptor count, two bytes, stands in front of the first descriptor.
    const QByteArray bytes = asfHeader(asfObject(kExtendedGuid, le16(5) + descriptors), 1);
    const WmaResult r = readWma(bytes);
    QCOMPARE(r.result, 0);
    QCOMPARE(stored(r.tag.album, r.tag.albumLength), terminated(QStringLiteral("专辑")));
    QCOMPARE(r.tag.yearLength, 8u);  // of 10 bytes, the four digits are kept
    QCOMPARE(stored(r.tag.year, r.tag.yearLength), utf16le("2009"));

    const MB::MusicInfor song = LocalSongTool::CovertWMAPathToMusicNode(scratch(QStringLiteral("file.wma")));
    QCOMPARE(song.Album, QStringLiteral("专辑"));
    QCOMPARE(song.Year, QStringLiteral("2009"));
    // Without a content description object there is no title.
    QVERIFY(song.Title.isNull());
}

void TestAuxTagReaders::wmaLongTextsAreCut()
{
    const QByteArray longTitle = utf16le(QString(150, QLatin1Char('t')));  // 300 bytes
    // 13 + 140 characters make a name of 306 bytes, which still begins with the album's name.
    const QByteArray longName = utf16le(QStringLiteral("WM/AlbumTitle") + QString(140, QLatin1Char('x')));
    const QByteArray album = terminated("Album");
    // Put together by hand because descriptor() would add a terminator to the name.
    const QByteArray ext = le16(1) + le16(quint16(longName.size())) + longName + le16(0) + le16(quint16(album.size())) + album;
    const WmaResult r = readWma(asfHeader(asfObject(kContentGuid, contentDescription(longTitle, terminated("Band")))
                                              + asfObject(kExtendedGuid, ext),
                                          2));
    // The 44 bytes beyond the limit are dropped, but the reader must still pass over them, or the
    // artist would begin inside the title.
    QCOMPARE(r.tag.titleLength, 256u);
    QCOMPARE(stored(r.tag.title, 256), longTitle.left(256));
    QCOMPARE(stored(r.tag.artist, r.tag.artistLength), terminated("Band"));  // read after the whole title
    QCOMPARE(stored(r.tag.album, r.tag.albumLength), album);                 // name cut, still compared
}

void TestAuxTagReaders::wmaBrokenHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("title");

    const QByteArray content = asfObject(kContentGuid, contentDescription(terminated("Song"), {}));
    // The result is 1 when the 16 identifier bytes cannot be read, 2 when they are not the ASF
    // ones, and 0 from there on, however little follows.
    QTest::newRow("empty file") << QByteArray() << 1 << QByteArray();
    QTest::newRow("15 bytes") << guid(kHeaderGuid).left(15) << 1 << QByteArray();
    QTest::newRow("not ASF") << QByteArray(64, 'x') << 2 << QByteArray();
    QTest::newRow("header ends after the identifier") << guid(kHeaderGuid) << 0 << QByteArray();
    // The whole header is 30 + 44 = 74 bytes. Cutting it at 60 leaves the object's first 24 bytes
    // and only three of its five text lengths.
    QTest::newRow("header object truncated") << asfHeader(content, 1).left(60) << 0 << QByteArray();
    // A stated size of 8 cannot even cover the object's own 24 bytes, so the place of the next
    // object is unknown and the good title after it is not reached.
    QTest::newRow("object below 24 bytes ends the walk")
        << asfHeader(asfObject(kOtherGuid, {}, 8) + content, 2) << 0 << QByteArray();
    // The header states 30 bytes, its fixed part alone, so the content description right behind it
    // lies outside.
    QTest::newRow("objects beyond the header size are not read")
        << asfHeader(QByteArray(), 0) + content << 0 << QByteArray();
    // The broken object comes second here: the walk ends, but the title stays and the result is
    // still 0.
    QTest::newRow("title found before a broken object")
        << asfHeader(content + asfObject(kOtherGuid, {}, 3), 2) << 0 << terminated("Song");
}

void TestAuxTagReaders::wmaBrokenHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(QByteArray, title);
    const WmaResult r = readWma(bytes);
    QCOMPARE(r.result, result);
    QCOMPARE(stored(r.tag.title, r.tag.titleLength), title);

    // A file that cannot be opened gives the same result as one that is too short.
    _FTag_ tag;
    std::memset(&tag, 0, sizeof tag);
    QCOMPARE(CWMAHelper::ReadWMAID3("/nonexistent/file.wma", &tag), 1);
}

void TestAuxTagReaders::wmaLengthsNeverReadPastTheirObject()
{
    // A content description whose title claims 5000 bytes inside a 40-byte
    // object: the title is not taken from the next object's bytes, and the
    // walk goes on with the next object.
    const QByteArray lying = asfObject(kContentGuid, le16(5000) + QByteArray(8, '\0') + QByteArray(6, 'z'));
    const QByteArray album = asfObject(kExtendedGuid, le16(1) + descriptor(QStringLiteral("WM/AlbumTitle"), 0,
                                                                           terminated("Album")));
    const WmaResult r = readWma(asfHeader(lying + album, 2));
    QCOMPARE(r.result, 0);
    // The title is left out entirely, not cut to the six bytes the object does hold.
    QCOMPARE(r.tag.titleLength, 0u);
    QCOMPARE(stored(r.tag.album, r.tag.albumLength), terminated("Album"));

    // Descriptor counts and lengths beyond the object stop that object.
    const QByteArray many = asfObject(kExtendedGuid, le16(60000) + descriptor(QStringLiteral("WM/Year"), 0, utf16le("1999")));
    // The bytes after the header give a reader that trusted the count of 60000 something to run
    // into, where the end of the file would otherwise have stopped it.
    const WmaResult s = readWma(asfHeader(many, 1) + QByteArray(100000, '\xAB'));
    // The one real descriptor is kept although the count was false.
    QCOMPARE(stored(s.tag.year, s.tag.yearLength), utf16le("1999"));
    QCOMPARE(s.tag.albumLength, 0u);
}

void TestAuxTagReaders::id3HeaderSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    // Each size byte carries seven bits: 2 * 128 + 1 = 257.
    QTest::newRow("00 00 02 01") << QByteArray("ID3\x03\x00\x00\x00\x00\x02\x01", 10) << 257;
    QTest::newRow("Id3 accepted") << QByteArray("Id3\x03\x00\x00\x00\x00\x00\x10", 10) << 16;
    // All 28 usable bits are set, which still fits a positive int, so -1 stays free to mean that
    // there is no header.
    QTest::newRow("largest") << QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) << 0x0FFFFFFF;
    QTest::newRow("no marker") << QByteArray("TAG\x03\x00\x00\x00\x00\x02\x01", 10) << -1;
    QTest::newRow("shorter than a header") << QByteArray("ID3\x03\x00", 5) << -1;
}

void TestAuxTagReaders::id3HeaderSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    // The result is the size as stored; the ten header bytes are not added to it.
    QCOMPARE(CMP3Helper::GetID3HeaderSize(bytes.constData(), bytes.size()), size);
}

void TestAuxTagReaders::id3Frames()
{
    // The encoding byte and three language letters come first, then a description closed by a
    // two-byte zero. The lyrics carry no mark of their own and must be read in little-endian order
    // all the same.
    const QByteArray lyrics = QByteArray(1, '\x01') + "eng" + "\xFF\xFE" + utf16le("d") + QByteArray(2, '\0')
                              + utf16le(QStringLiteral("歌词"));
    // The artist has no terminator and ends with its frame. The position frame holds a number
    // after its first byte: 04 D2 is 4 * 256 + 210 = 1234, reported as text.
    const QByteArray frames = frame("TIT2", text(0, "  Song  ")) + frame("TPE1", text(1, "\xFF\xFE" + utf16le("Band")))
                              + frame("TCON", text(0, gbk(QStringLiteral("流行")))) + frame("TLEN", text(0, "215000"))
                              + frame("USLT", lyrics) + frame("POSS", QByteArray("\x02\x00\x00\x04\xD2", 5))
                              + frame("TCOM", text(0, "   ")) + frame("TSSE", text(0, "dropped"))
                              + frame("UFID", "id");
    const SMp3Info info = analyse(tag(frames));
    QCOMPARE(info.title, QStringLiteral("Song"));
    QCOMPARE(info.artist, QStringLiteral("Band"));
    QCOMPARE(info.genre, QStringLiteral("流行"));
    // The length is kept twice, as the text found and as a number.
    QCOMPARE(info.lengthText, QStringLiteral("215000"));
    QCOMPARE(info.length, 215000u);
    QCOMPARE(info.lyrics, QStringLiteral("歌词"));
    QCOMPARE(info.position, QStringLiteral("1234"));
    QCOMPARE(info.composer, QStringLiteral("   "));  // a blank text stays untrimmed
    // This frame has no encoding byte, so its whole body is the value.
    QCOMPARE(info.fileIdentifier, QStringLiteral("id"));
    QVERIFY(info.album.isNull());

    // Without a tag the 99 set by analyse must have become 0.
    QCOMPARE(analyse("not a tag at all").length, 0u);
}

void TestAuxTagReaders::id3FramesStayInsideTheData()
{
    // The header announces more than the data holds, and a frame claims
    // more than the tag: the walk stops, keeping what came before.
    const QByteArray frames = frame("TIT2", text(0, "Song")) + QByteArray("TPE1\x00\xFF\xFF\xFF\x00\x00", 10) + "x";
    QByteArray bytes = tag(frames, 3, 0, 0);
    // Bytes 6 to 9 hold the tag size. They are replaced because tag() would state the true one.
    bytes.replace(6, 4, syncsafe(100000));
    const SMp3Info info = analyse(bytes);
    QCOMPARE(info.title, QStringLiteral("Song"));
    // The artist's frame claims 0x00FFFFFF bytes where one follows, and no part of it may be
    // taken.
    QVERIFY(info.artist.isNull());

    // A frame header cut by the end of the data is not read.
    QByteArray cut = tag(frame("TIT2", text(0, "Song")), 3, 0, 0) + "TPE1";
    // With 1000 bytes announced, the tag size leaves room for another frame, so only the end of
    // the data can stop the walk.
    cut.replace(6, 4, syncsafe(1000));
    QCOMPARE(analyse(cut).title, QStringLiteral("Song"));
}

void TestAuxTagReaders::id3v1LastBytes()
{
    TAGdata expected;
    // Clearing the whole record first gives unused bytes a known value, which the byte-for-byte
    // comparison below needs.
    std::memset(&expected, 0, sizeof expected);
    std::memcpy(expected.tag, "TAG", 3);
    std::memcpy(expected.title, "Title", 5);
    std::memcpy(expected.artist, "Band", 4);
    std::memcpy(expected.year, "1999", 4);
    expected.genre = 17;
    const QByteArray record(reinterpret_cast<const char *>(&expected), sizeof expected);
    const QString path = scratch(QStringLiteral("v1.mp3"));
    // The filler in front means the record can only be found by counting back from the end of the
    // file.
    QVERIFY(write(path, QByteArray(5000, '\xFF') + record));

    TAGdata data;
    std::memset(&data, 0, sizeof data);
    QVERIFY(CMP3V1Helper::AnalysisID3V1Info(QFile::encodeName(path).constData(), data));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data), sizeof data), record);
    QCOMPARE(QtUTF16ID3::genre_table[data.genre], "Rock");

    // The marker is not checked: any last 128 bytes are copied.
    QVERIFY(write(path, QByteArray(200, 'q')));
    QVERIFY(CMP3V1Helper::AnalysisID3V1Info(QFile::encodeName(path).constData(), data));
    QCOMPARE(QByteArray(data.tag, 3), QByteArray("qqq"));
}

void TestAuxTagReaders::id3v1ShortOrMissingFile()
{
    TAGdata data;
    // The pattern makes any write into the record visible, even one of zeros.
    std::memset(&data, 0x5A, sizeof data);
    const QByteArray before(reinterpret_cast<const char *>(&data), sizeof data);
    const QString path = scratch(QStringLiteral("short.mp3"));
    // One byte less than a record.
    QVERIFY(write(path, QByteArray(127, 'x')));
    // The call returns true for a short file and for a missing one, so the result does not tell
    // whether a tag was read; only the untouched record does.
    QVERIFY(CMP3V1Helper::AnalysisID3V1Info(QFile::encodeName(path).constData(), data));
    QVERIFY(CMP3V1Helper::AnalysisID3V1Info("/nonexistent/file.mp3", data));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data), sizeof data), before);
}

void TestAuxTagReaders::genreNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Blues";
    QTest::newRow("9") << 9 << "Metal";
    QTest::newRow("17") << 17 << "Rock";
    QTest::newRow("79, last of ID3v1") << 79 << "Hard Rock";
    QTest::newRow("80, first of Winamp's") << 80 << "Folk";
    QTest::newRow("100") << 100 << "Humour";
    QTest::newRow("147") << 147 << "SynthPop";
}

void TestAuxTagReaders::genreNames()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    // With 148 names the last valid index is 147, the last row above.
    QCOMPARE(QtUTF16ID3::kGenreCount, 148);
    QCOMPARE(QString::fromLatin1(QtUTF16ID3::genre_table[index]), name);

    // The same name through an ID3v2 reference.
    QByteArray window(QtUTF16ID3::kReadSize, '\0');
    // The index goes in as a reference such as "(17)", which the reader must turn into the name at
    // that place in the same table.
    const QByteArray bytes = tag(frame("TCON", text(0, "(" + QByteArray::number(index) + ")")));
    std::memcpy(window.data(), bytes.constData(), size_t(bytes.size()));
    _ID3 id3;
    char *buffer = window.data();
    QtUTF16ID3::read_id3v2(buffer, id3);
    QCOMPARE(id3.genre, name);
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
HARMOVO_TEST_MAIN_CORE(TestAuxTagReaders)
#include "tst_auxtagreaders.moc"
