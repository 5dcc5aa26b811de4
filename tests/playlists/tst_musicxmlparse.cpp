/*
 * Exercises the playlist parser end to end: songs are saved to files in the playlist folder, read
 * back, renamed and damaged on purpose, and hand-written XML is fed to the in-memory readers.
 * Round trips compare songs through persisted(), while a separate DOM parse of the same bytes
 * checks what the file really holds, so a writer and reader that share a mistake are still caught.
 * File tests share one folder, so each works under its own file or user name, and those that
 * depend on leftovers being absent remove them first. Where a slot has a twin ending in _data, Qt
 * Test runs the twin first to supply its rows.
 */
#include "app/core/AppPaths.h"
#include "app/core/DesBase64.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "tests/common/TestSupport.h"
#include "tests/playlists/PlayListTestData.h"

#include <QDir>
#include <QFileInfo>

using namespace PlayListTest;


namespace {

typedef QMap<QString, QString> Attributes;

QString home()
{
    return QDir::homePath();
}

// A song with nearly every stored field filled, so that a lost or swapped field shows up in a
// comparison. The title holds an ampersand, angle brackets and both kinds of quote, which must be
// escaped inside an XML attribute. The index is not set here.
MB::MusicInfor fullSong()
{
    MB::MusicInfor s = song(QStringLiteral("长城 & <Ode> \"1\" 'x'"), home() + QStringLiteral("/Music/长城.mp3"));
    // Seventeen digits in the form yyyyMMddhhmmsszzz: 5 January 2024, 06:07:08.009.
    s.lastPlayTime = QStringLiteral("20240105060708009");
    // Milliseconds, matching the Duration below: 245 seconds are 4 minutes and 5 seconds.
    s.length = 245000;
    s.libID = QStringLiteral("L-77");
    s.libUrl = QStringLiteral("http://127.0.0.1/lib?id=77&x=1");
    s.lrcUrl = QStringLiteral("http://127.0.0.1/lrc/77");
    s.lrcFilePath = home() + QStringLiteral("/LRC/a.lrc");
    // XML readers turn a raw tab or newline in an attribute into a space, so this value survives a
    // round trip only if the writer emits character references.
    s.Album = QStringLiteral("专辑\tA\nB");
    s.Artist = QStringLiteral("黑豹");
    s.Bitrate = QStringLiteral("320");
    s.Duration = QStringLiteral("04:05");
    s.Comment = QStringLiteral("c");
    s.FormatName = QStringLiteral("MP3");
    s.Genre = QStringLiteral("Rock");
    s.Year = QStringLiteral("1992");
    s.playNumber = 4;
    return s;
}

// The fields a list file keeps, as one comparable text.
QString persisted(const MB::MusicInfor &s)
{
    // The playing, selected and error flags are left out because they are not kept. A null and an
    // empty string join to the same text, so a test that cares about the difference has to check
    // it separately.
    return QStringList{s.createTime, s.lastPlayTime, QString::number(s.index), QString::number(s.length), s.libID,
                       s.libUrl, s.lrcUrl, s.lrcFilePath, s.src, s.type, s.Album, s.Artist, s.Bitrate, s.Duration,
                       s.Comment, s.FormatName, s.Genre, s.Title, s.Year, QString::number(s.playNumber)}
        .join(QLatin1Char('|'));
}

// Creates the folder first, since the parser does not make missing folders and a save into one
// fails. The name is appended directly, which relies on folder() ending in a separator.
QString listPath(const QString &name)
{
    QDir().mkpath(PlayListPaths::folder());
    return PlayListPaths::folder() + name;
}

// Wraps raw song markup in a complete list file. Nothing is escaped here, so callers must pass
// valid XML. The text before the songs is 89 bytes long, and the tests that cut the result short
// depend on that length.
QByteArray document(const QByteArray &songs)
{
    return "<?xml version= '1.0'?>\n<playlist createtime=\"1\" index=\"0\" default=\"false\" name=\"\"><songs>"
        + songs + "</songs></playlist>";
}

} // namespace

class TestMusicXmlParse : public QObject
{
    Q_OBJECT
private slots:
    // The expected type follows from src at saving time: a path below home gives LOC, and an http
    // address gives LIB unless the song already says WEB. For other sources the type is dropped,
    // even if the song came with one.
    void listFileKeepsTheStoredFields_data()
    {
        QTest::addColumn<MB::MusicInfor>("written");
        QTest::addColumn<QString>("expectedType");

        const MB::MusicInfor full = fullSong();
        QTest::newRow("local below home") << full << "LOC";
        MB::MusicInfor lib = full;
        lib.src = QStringLiteral("http://127.0.0.1/stream/1.mp3");
        QTest::newRow("http stream") << lib << "LIB";
        MB::MusicInfor web = lib;
        web.type = QStringLiteral("WEB");
        QTest::newRow("web stays web") << web << "WEB";
        // The scheme test is case-sensitive, so this address counts neither as http nor as a path
        // below home.
        MB::MusicInfor upper = lib;
        upper.src = QStringLiteral("HTTP://127.0.0.1/UP.mp3");
        QTest::newRow("upper-case HTTP gets no type") << upper << "";
        MB::MusicInfor outside = full;
        outside.src = QStringLiteral("/srv/music/a.mp3");
        outside.type = QStringLiteral("LOC");
        QTest::newRow("outside home gets no type") << outside << "";
        MB::MusicInfor nosrc = full;
        nosrc.src.clear();
        nosrc.type = QStringLiteral("WEB");
        QTest::newRow("no src, no type") << nosrc << "";
        MB::MusicInfor minusOne = full;
        minusOne.index = -1;
        QTest::newRow("index -1") << minusOne << "LOC";
        // With src, Album and lastPlayTime empty, this row drives the other side of the checks for
        // attributes that must be missing.
        MB::MusicInfor bare;
        bare.Title = QStringLiteral("t");
        QTest::newRow("only a title") << bare << "";
    }
    void listFileKeepsTheStoredFields()
    {
        QFETCH(MB::MusicInfor, written);
        QFETCH(QString, expectedType);
        const QString path = listPath(QStringLiteral("roundtrip.xml"));
        MusicXmlParse parser;
        // The flags are switched on in the saved copy, while the comparison starts from the
        // untouched song, so a flag that reached the file would come back set and fail the test.
        MB::MusicInfor flagged = written;
        flagged.playing = flagged.selected = flagged.error = true;
        flagged.index = written.index == -1 ? -1 : 7;  // any index but -1 is not stored
        QVERIFY(parser.SaveListMode({flagged}, path, QStringLiteral("名"), 3, true,
                                    QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))));

        // A second parser reads the file, so nothing remembered from saving can stand in for what
        // is on disk.
        MusicXmlParse reader;
        const QList<MB::MusicInfor> back = reader.GetMusicList(path);
        QCOMPARE(back.size(), 1);
        MB::MusicInfor expected = written;
        expected.type = expectedType;
        QCOMPARE(persisted(back.first()), persisted(expected));
        QVERIFY(!back.first().playing && !back.first().selected && !back.first().error);

        // The list attributes, and which song attributes exist, as a parsed document.
        const QDomDocument doc = parse(readAll(path));
        const QDomElement list = doc.documentElement();
        QCOMPARE(list.tagName(), QStringLiteral("playlist"));
        // The creation time is padded to 17 digits: 2024-12-31 23:59:59.999 becomes
        // 20241231235959999.
        QCOMPARE(attributesOf(list), (Attributes{{"createtime", "20241231235959999"}, {"index", "3"},
                                                {"default", "true"}, {"name", QStringLiteral("名")}}));
        const QDomElement element = list.firstChildElement("songs").firstChildElement("song");
        const Attributes attrs = attributesOf(element);
        // The index is written for -1 alone; a missing attribute leaves the reader's default in
        // place.
        QCOMPARE(attrs.contains("index"), written.index == -1);
        QCOMPARE(attrs.contains("src"), !written.src.isEmpty());
        QCOMPARE(attrs.value("type"), expectedType);
        QCOMPARE(attrs.contains("lastPlayTime"), !written.lastPlayTime.isEmpty());
        // Unlike the text fields, both numbers are written even for the song that has nothing but
        // a title.
        QCOMPARE(attrs.contains("length"), true);
        QCOMPARE(attrs.contains("playNumber"), true);
        // These attributes may be missing when the song has no value for them, but where they
        // exist they must carry the mark that tells the reader to decipher them.
        for (const char *name : {"src", "libUrl", "lrcUrl"}) {
            if (attrs.contains(name))
                QVERIFY2(attrs.value(name).startsWith(QLatin1String("MURL:")), name);
        }
        // The mark alone would not prove that the address was enciphered, so its readable scheme
        // must be gone as well.
        QVERIFY(!attrs.value("src").contains(QLatin1String("http")));
        const QDomElement info = element.firstChildElement();
        QCOMPARE(info.tagName(), QStringLiteral("info"));
        // Empty tags are left out: the full song gives nine attributes, the title-only song just
        // Title. Album serves to tell the two apart.
        QCOMPARE(attributesOf(info).keys().size(), written.Album.isEmpty() ? 1 : 9);
        // Checked on the raw bytes, because a parsed document would hide both a byte order mark
        // and the exact spacing of the declaration.
        QVERIFY(!readAll(path).startsWith("\xEF\xBB\xBF"));
        QVERIFY(readAll(path).startsWith("<?xml version= '1.0'?>"));
    }

    // SaveMusicList differs from SaveListMode: it does not work out the type, so ODD on a path
    // outside home comes back unchanged, and it writes attributes for empty fields too.
    void freeListenFileKeepsEveryField()
    {
        const QString path = listPath(QStringLiteral("web.xml"));
        MB::MusicInfor outside = fullSong();
        outside.src = QStringLiteral("/srv/a.mp3");
        outside.type = QStringLiteral("ODD");
        MB::MusicInfor empty;
        MusicXmlParse parser;
        QVERIFY(parser.SaveMusicList({outside, empty}, path));

        const QDomDocument doc = parse(readAll(path));
        QCOMPARE(attributesOf(doc.documentElement()).keys(), QStringList{"createtime"});
        // Steps from the root to its container, then to the first song and on to the second, the
        // empty one.
        const QDomElement second = doc.documentElement().firstChildElement().firstChildElement().nextSiblingElement();
        // Eleven attributes on the song and nine on its child add up to the twenty fields that
        // persisted() compares.
        QCOMPARE(attributesOf(second).size(), 11);
        QCOMPARE(attributesOf(second.firstChildElement()).size(), 9);

        const QList<MB::MusicInfor> back = parser.GetMusicList(path);
        QCOMPARE(back.size(), 2);
        QCOMPARE(persisted(back.at(0)), persisted(outside));
        QCOMPARE(back.at(1).src, QString(""));
        QCOMPARE(back.at(1).Title, QString(""));
    }

    // Damaged tags may carry characters XML cannot hold; the file must stay readable.
    void unwritableCharactersKeepTheFileReadable()
    {
        const QString path = listPath(QStringLiteral("control.xml"));
        // The literal is split after \x01 because the hex escape would otherwise swallow the b.
        // U+0001 and a lone surrogate are both forbidden in XML 1.0.
        MB::MusicInfor bad = song(QStringLiteral("a\x01" "b") + QChar(0xD800), home() + QStringLiteral("/x.mp3"));
        // A character outside the basic plane is stored as a surrogate pair. It is valid and must
        // survive, so replacing every surrogate would fail here.
        bad.Artist = QStringLiteral("ok ") + QString::fromUcs4(U"\U0001F3B5");
        MusicXmlParse parser;
        QVERIFY(parser.SaveListMode({bad, song("next", home() + "/y.mp3")}, path, "n", 0, false,
                                    QDateTime::currentDateTime()));
        const QList<MB::MusicInfor> back = parser.GetMusicList(path);
        QCOMPARE(back.size(), 2);
        // Each forbidden character is replaced by U+FFFD, not removed, so the title keeps its four
        // characters.
        QCOMPARE(back.first().Title, QStringLiteral("a\uFFFDb\uFFFD"));
        QCOMPARE(back.first().Artist, bad.Artist);
        // An empty path means that reading found no damage that called for a copy to be set aside.
        QVERIFY(parser.TakeBrokenFilePath().isEmpty());
    }

    // Only the exact upper-case mark with its colon triggers deciphering. Other values pass
    // through unchanged, including one shorter than the mark itself.
    void storedValuesAreDecipheredOnlyBehindTheMark_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const QString url = QStringLiteral("http://127.0.0.1/s/中.mp3");
        QTest::newRow("mark") << MURL_MARK + DesBase64::PlainText2CipherText(url) << url;
        QTest::newRow("plain url") << url << url;
        QTest::newRow("plain path") << QStringLiteral("/home/x/a.mp3") << QStringLiteral("/home/x/a.mp3");
        QTest::newRow("lower-case mark is no mark") << QStringLiteral("murl:abc") << QStringLiteral("murl:abc");
        QTest::newRow("short") << QStringLiteral("MURL") << QStringLiteral("MURL");
    }
    void storedValuesAreDecipheredOnlyBehindTheMark()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // document() does not escape, so the value has to be made fit for an attribute here.
        QString escaped = stored.toHtmlEscaped();
        const QByteArray bytes = document("<song src=\"" + escaped.toUtf8() + "\" libUrl=\"" + escaped.toUtf8()
                                          + "\" lrcUrl=\"" + escaped.toUtf8() + "\"><info Title=\"t\"/></song>");
        MusicXmlParse parser;
        const QList<MB::MusicInfor> songs = parser.ParseCrytionData(bytes);
        QCOMPARE(songs.size(), 1);
        QCOMPARE(songs.first().src, expected);
        QCOMPARE(songs.first().libUrl, expected);
        QCOMPARE(songs.first().lrcUrl, expected);
        // The free-listen reply is never deciphered.
        QCOMPARE(parser.ParseData(bytes).first().src, stored);
    }

    // Songs count at any depth inside the root's first child element, whatever the root, the
    // container and the tag element are called. A title comes from the first child element of its
    // song, which is why "no" is ignored. Any XML error empties the whole result, including songs
    // already read.
    void readerFindsTheSongsWhereTheFormatPutsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("the format")
            << document("<song><info Title=\"a\"/></song><song><info Title=\"b\"/></song>") << QStringList{"a", "b"};
        QTest::newRow("free names, any depth")
            << QByteArray("<r><x><g><song><i Title=\"a\"/></song></g><song><j Title=\"b\"/><info Title=\"no\"/></song>"
                          "</x></r>")
            << QStringList{"a", "b"};
        // The first child is itself a song, but the search starts below it, so neither song is
        // found.
        QTest::newRow("songs right below the root")
            << QByteArray("<playlist><song><info Title=\"a\"/></song><song><info Title=\"b\"/></song></playlist>")
            << QStringList{};
        QTest::newRow("outside the first child")
            << QByteArray("<r><songs><song><info Title=\"a\"/></song></songs><more><song><info Title=\"z\"/></song>"
                          "</more></r>")
            << QStringList{"a"};
        QTest::newRow("a song without attributes") << document("<song/>") << QStringList{""};
        // The outer song's first child is the inner song, which has no Title attribute, so the
        // outer title is empty.
        QTest::newRow("nested songs, in document order")
            << document("<song><song><info Title=\"inner\"/></song></song>") << QStringList{"", "inner"};
        QTest::newRow("one error loses all")
            << document("<song><info Title=\"a\"/></song><song>") << QStringList{};
        // Ninety bytes keep the 89-byte opening and the first "<" of the song.
        QTest::newRow("truncated") << document("<song><info Title=\"a\"/></song>").left(90) << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("no songs element") << QByteArray("<playlist/>") << QStringList{};
        // The prefixes a and x are never declared, so a namespace-aware reader would reject this
        // document.
        QTest::newRow("prefixed names need no namespace")
            << QByteArray("<a:r><a:s><song x:y=\"1\"><info Title=\"p\"/></song></a:s></a:r>") << QStringList{"p"};
    }
    void readerFindsTheSongsWhereTheFormatPutsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, titles);
        MusicXmlParse parser;
        QStringList got;
        for (const MB::MusicInfor &s : parser.ParseCrytionData(bytes))
            got << s.Title;
        QCOMPARE(got, titles);
    }

    // The stream reader and the DOM reader must produce the same song from the same bytes.
    void numbersAndTheDomReaderAgree()
    {
        const QByteArray bytes = document("<song index=\"-1\" length=\"12x\" playNumber=\"3\" type=\"LIB\" libID=\"\">"
                                          "<info Album=\"\" Title=\"t\" Year=\"1999\"/></song>");
        MusicXmlParse parser;
        const MB::MusicInfor streamed = parser.ParseCrytionData(bytes).first();
        QCOMPARE(streamed.index, -1);
        // "12x" gives 0, not 12: a number with trailing text is rejected as a whole.
        QCOMPARE(streamed.length, 0);
        QCOMPARE(streamed.playNumber, 3);
        // An attribute that is present but empty gives an empty, non-null string. persisted()
        // cannot show this, so it is checked directly.
        QVERIFY(!streamed.libID.isNull() && streamed.libID.isEmpty());

        const QDomElement element = parse(bytes).documentElement().firstChildElement().firstChildElement();
        // The DOM reader takes one song element and leaves its result in CurrentSong().
        QVERIFY(parser.ParseXmlCrytiondata(element));
        QCOMPARE(persisted(parser.CurrentSong()), persisted(streamed));
    }

    // GetRandMusicList replaces the creation time sent in the reply, here 1999, with the current
    // time, also for a song that had none.
    void freeListenReplyIsPlainAndFreshlyTimed()
    {
        const QByteArray reply = "<list><items><song src=\"http://127.0.0.1/a.mp3\" libID=\"9\" createTime=\"1999\" "
                                 "lrcUrl=\"http://127.0.0.1/a.lrc\" length=\"1000\"><t Title=\"甲\" Artist=\"乙\"/></song>"
                                 "<song/></items></list>";
        const QString before = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
        MusicXmlParse parser;
        const QList<MB::MusicInfor> songs = parser.GetRandMusicList(reply);
        const QString after = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
        QCOMPARE(songs.size(), 2);
        QCOMPARE(songs.first().src, QStringLiteral("http://127.0.0.1/a.mp3"));
        QCOMPARE(songs.first().lrcUrl, QStringLiteral("http://127.0.0.1/a.lrc"));
        QCOMPARE(songs.first().Title, QStringLiteral("甲"));
        QCOMPARE(songs.first().length, 1000);
        for (const MB::MusicInfor &s : songs) {
            QCOMPARE(s.createTime.size(), 17);
            // All stamps have the same width and run from year to millisecond, so comparing them
            // as text compares them as times.
            QVERIFY(s.createTime >= before && s.createTime <= after);
        }
        QVERIFY(parser.GetRandMusicList("<html>busy").isEmpty());
    }

    // Reading a missing file creates it with zero bytes, but a missing folder is not created.
    void missingFileIsCreatedEmptyAndReadOnlyFilesRead()
    {
        const QString path = listPath(QStringLiteral("missing.xml"));
        QFile::remove(path);
        MusicXmlParse parser;
        QVERIFY(parser.GetMusicList(path).isEmpty());
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(parser.GetMusicList(PlayListPaths::folder() + "no/such/folder.xml").isEmpty());
        QVERIFY(!QFileInfo::exists(PlayListPaths::folder() + "no"));

        QVERIFY(parser.SaveListMode({song("a", home() + "/a.mp3")}, path, "", 0, false, QDateTime::currentDateTime()));
        // Without write permission, a reader that opened the file for writing as well would fail,
        // unless the tests run as root.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        MusicXmlParse other;
        QCOMPARE(other.GetMusicList(path).size(), 1);
        // Restores write access so that a later run can use the file again.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void failedWriteLeavesTheOldFile()
    {
        const QString path = listPath(QStringLiteral("full-disk.xml"));
        MusicXmlParse parser;
        const QList<MB::MusicInfor> old{song("old", home() + "/old.mp3")};
        QVERIFY(parser.SaveListMode(old, path, "n", 0, false, QDateTime::currentDateTime()));
        const QByteArray before = readAll(path);

        QList<MB::MusicInfor> many;
        for (int i = 0; i < 200; ++i)
            many << song(QString("song %1").arg(i), home() + QString("/m/%1.mp3").arg(i));
        {
            // The limit leaves 512 bytes beyond the one-song file, so writing 200 songs fails
            // partway. The limit object lives in this block, so the checks below run after it is
            // gone.
            FileSizeLimit limit(before.size() + 512);
            QVERIFY(!parser.SaveListMode(many, path, "n", 0, false, QDateTime::currentDateTime()));
            QVERIFY(!parser.SaveMusicList(many, path));
        }
        QCOMPARE(readAll(path), before);
        // The wildcard would also match a half-written temporary file named after the target.
        QCOMPARE(QDir(PlayListPaths::folder()).entryList({"full-disk*"}, QDir::Files), QStringList{"full-disk.xml"});
        QVERIFY(!parser.SaveListMode(many, QString(), "n", 0, false, QDateTime::currentDateTime()));
        QVERIFY(!parser.SaveListMode(many, PlayListPaths::folder() + "none/x.xml", "n", 0, false,
                                     QDateTime::currentDateTime()));
    }

    // Saving over a damaged file must keep a copy whether or not this parser has read it before.
    void brokenFileIsKeptAside_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("read, then written") << true;
        QTest::newRow("written without reading") << false;
    }
    void brokenFileIsKeptAside()
    {
        QFETCH(bool, readFirst);
        const QString path = listPath(QStringLiteral("broken.xml"));
        // Leftover copies have to go first, because the name chosen for a new copy depends on
        // which ones exist.
        for (const QString &old : QDir(PlayListPaths::folder()).entryList({"broken.xml*"}))
            QFile::remove(PlayListPaths::folder() + old);
        // Eighty bytes end inside the root's start tag, just after the opening quote of its name
        // attribute.
        const QByteArray damaged = document("<song src=\"MURL:x\"><info Title=\"kept\"/></song>").left(80);
        QVERIFY(writeAll(path, damaged));
        // Occupies the first choice of name, so the next copy must become .broken.2 without
        // touching this one.
        QVERIFY(writeAll(path + ".broken", "an earlier one"));

        MusicXmlParse parser;
        if (readFirst)
            QVERIFY(parser.GetMusicList(path).isEmpty());
        QVERIFY(parser.SaveListMode({song("new", home() + "/n.mp3")}, path, "", 0, false,
                                    QDateTime::currentDateTime()));
        QCOMPARE(parser.TakeBrokenFilePath(), path + ".broken.2");
        QCOMPARE(readAll(path + ".broken.2"), damaged);
        QCOMPARE(readAll(path + ".broken"), QByteArray("an earlier one"));
        QCOMPARE(parser.GetMusicList(path).first().Title, QStringLiteral("new"));

        // An empty file is nothing to keep.
        QVERIFY(writeAll(path, QByteArray()));
        QVERIFY(parser.GetMusicList(path).isEmpty());
        // The path handed out above is not reported a second time either.
        QVERIFY(parser.TakeBrokenFilePath().isEmpty());
        QVERIFY(QFileInfo::exists(path));
    }

    // The parser has just written a good file itself, but that must not count as proof of its
    // current state: the second save has to look again and keep the damaged bytes.
    void fileChangedBehindTheParsersBackIsCheckedAgain()
    {
        const QString path = listPath(QStringLiteral("changed.xml"));
        // With the plain name free, the copy takes it without a number.
        QFile::remove(path + ".broken");
        MusicXmlParse parser;
        QVERIFY(parser.SaveListMode({song("a", home() + "/a.mp3")}, path, "", 0, false, QDateTime::currentDateTime()));
        QVERIFY(writeAll(path, "<playlist><songs><song>"));
        QVERIFY(parser.SaveListMode({song("b", home() + "/b.mp3")}, path, "", 0, false, QDateTime::currentDateTime()));
        QCOMPARE(readAll(path + ".broken"), QByteArray("<playlist><songs><song>"));
    }

    void renamingMovesFileAndInnerNameTogether()
    {
        const QString user = PlayListPaths::userFolder(QStringLiteral("李四"));
        QDir().mkpath(user);
        const QString path = PlayListPaths::favouriteListPath(QStringLiteral("李四"), QStringLiteral("旧"));
        const QString taken = PlayListPaths::favouriteListPath(QStringLiteral("李四"), QStringLiteral("有了"));
        MusicXmlParse parser;
        QVERIFY(parser.SaveListMode({song("a", home() + "/a.mp3")}, path, QStringLiteral("旧"), 2, true,
                                    QDateTime::currentDateTime()));
        QVERIFY(parser.SaveListMode({}, taken, QStringLiteral("有了"), 3, false, QDateTime::currentDateTime()));
        const QByteArray takenBytes = readAll(taken);
        const QByteArray before = readAll(path);

        // An empty name, a blank name and one already in use are refused, leaving both files byte
        // for byte as they were.
        for (const QString &refused : {QStringLiteral(""), QStringLiteral("  "), QStringLiteral("有了")}) {
            QVERIFY2(!parser.ChangeModelName(path, refused), qPrintable(refused));
            QCOMPARE(readAll(path), before);
            QCOMPARE(readAll(taken), takenBytes);
        }

        QVERIFY(parser.ChangeModelName(path, QStringLiteral("新/../名")));
        // Slashes become %2F in the file name, so the dots between them cannot act as a step to
        // the parent folder. The name inside the file keeps its original text.
        const QString renamed = user + QStringLiteral("新%2F..%2F名.xml");
        QVERIFY(!QFileInfo::exists(path));
        const QDomElement list = parse(readAll(renamed)).documentElement();
        QCOMPARE(list.attribute("name"), QStringLiteral("新/../名"));
        QCOMPARE(list.attribute("index"), QStringLiteral("2"));
        QCOMPARE(parser.GetMusicList(renamed).first().Title, QStringLiteral("a"));
        // Exactly the renamed file and the taken one remain, with no old or temporary file beside
        // them.
        QCOMPARE(QDir(user).entryList(QDir::Files).size(), 2);
    }

    void failedRenameIsRolledBack()
    {
        const QString user = PlayListPaths::userFolder(QStringLiteral("rollback"));
        QDir().mkpath(user);
        const QString path = user + QStringLiteral("x.xml");
        MusicXmlParse parser;
        QList<MB::MusicInfor> many;
        for (int i = 0; i < 50; ++i)
            many << song(QString("s%1").arg(i), home() + QString("/%1.mp3").arg(i));
        QVERIFY(parser.SaveListMode(many, path, "x", 0, false, QDateTime::currentDateTime()));
        const QByteArray before = readAll(path);
        {
            // A hundred bytes are too few for the fifty-song list, so rewriting it under the new
            // name fails. The old file must then be in place unchanged, with no y.xml left behind.
            FileSizeLimit limit(100);
            QVERIFY(!parser.ChangeModelName(path, QStringLiteral("y")));
        }
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(user).entryList(QDir::Files), QStringList{"x.xml"});

        // The inner name cannot be changed in a file that does not parse, so the rename is refused
        // and the bytes stay as they are.
        QVERIFY(writeAll(path, "not xml"));
        QVERIFY(!parser.ChangeModelName(path, QStringLiteral("y")));
        QCOMPARE(readAll(path), QByteArray("not xml"));
        QVERIFY(!parser.ChangeModelName(user + "none.xml", QStringLiteral("z")));
    }

    // Awkward characters are encoded, not refused. An unusable name yields an empty path: here an
    // empty login, an empty list name, or 300 characters, more than common file systems allow in
    // one name.
    void hostileNamesStayInsideThePlayListFolder_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "user" << "list" << true;
        QTest::newRow("dot-dot list") << "user" << "../x" << true;
        QTest::newRow("dot-dot login") << ".." << "x" << true;
        QTest::newRow("slashes") << "a/b" << "/etc/passwd" << true;
        QTest::newRow("backslash and control") << "a\\b" << QStringLiteral("x\ny") << true;
        QTest::newRow("empty list") << "user" << "" << false;
        QTest::newRow("empty login") << "" << "x" << false;
        QTest::newRow("too long") << "user" << QString(300, QLatin1Char('n')) << false;
    }
    void hostileNamesStayInsideThePlayListFolder()
    {
        QFETCH(QString, login);
        QFETCH(QString, list);
        QFETCH(bool, usable);
        const QString path = PlayListPaths::favouriteListPath(login, list);
        QCOMPARE(!path.isEmpty(), usable);
        if (!usable)
            return;
        const QString root = QDir::cleanPath(PlayListPaths::folder());
        // Two steps up from the file must give the playlist folder itself. A separator or dot-dot
        // that slipped through would land somewhere else.
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), root);
        QVERIFY(path.endsWith(QLatin1String(".xml")));
        // listNameOf() undoes the encoding, so the list name can be recovered from the path alone.
        QCOMPARE(PlayListPaths::listNameOf(path), list);

        QDir().mkpath(PlayListPaths::userFolder(login));
        MusicXmlParse parser;
        // Saving an empty list shows that the file system accepts the encoded name.
        QVERIFY(parser.SaveListMode({}, path, list, 0, false, QDateTime::currentDateTime()));
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(parse(readAll(path)).documentElement().attribute("name"), list);
    }
};

// The moc include must come after the class, because a class with Q_OBJECT declared in a .cpp file
// needs its generated code in the same translation unit.
HARMOVO_TEST_MAIN_CORE(TestMusicXmlParse)
#include "tst_musicxmlparse.moc"
