/*
 * Checks how favourites documents are built from the list files on disk, filtered for an upload,
 * and turned back into list records. Tests write files with writeList or compose a reply with
 * favouritesDocument, pass them through FavoriteMusicXmlParse, and judge the XML or the records
 * that come out. init empties the play-list folder and writes an empty def.xml before each test,
 * so no test sees the files of another. The records hold ListModel pointers that the caller must
 * delete, which Records does for the tests that use it.
 */
#include "app/core/AppPaths.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/common/TestSupport.h"

#include <QDomDocument>
#include <QFile>

using namespace AccountTest;

namespace {

// Finds the playlist elements below the root at any depth, in document order. The root itself is
// not searched, so a document whose root is a playlist would yield none.
QList<QDomElement> playlistElements(const QByteArray &document)
{
    const QDomDocument parsed = PlayListTest::parse(document);
    QList<QDomElement> lists;
    const QDomNodeList nodes = parsed.documentElement().elementsByTagName(QStringLiteral("playlist"));
    for (int i = 0; i < nodes.count(); ++i)
        lists << nodes.item(i).toElement();
    return lists;
}

// An unnamed list gives an empty string, so it still takes a place in the result and the positions
// match those of the records.
QStringList listNames(const QList<MB::MusicList> &lists)
{
    QStringList names;
    for (const MB::MusicList &list : lists)
        names << list.name;
    return names;
}

// A QVERIFY that fails here marks the test as failed but returns only from this helper; the
// calling test goes on.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // The time can be set only while the file is open, and ReadWrite leaves the content alone
    // where WriteOnly alone would empty the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Owns the models of the lists it holds, and frees them also when a failing QCOMPARE returns early
// from the test. It must not be copied, as both copies would delete the same models.
struct Records
{
    QList<MB::MusicList> lists;
    ~Records()
    {
        for (const MB::MusicList &list : lists)
            delete list.model;
    }
};

} // namespace

class TestFavoriteDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }
    // As in the program, def.xml exists.
    void init()
    {
        clearPlayLists();
        // Tests that count lists rely on this file: it supplies the unnamed list that stands first
        // in the document for any user here.
        QVERIFY(writeList(PlayListPaths::localListPath(), QString(), 0, {}));
    }

    void documentHoldsTheLocalListFirstThenTheUsersFilesNewestFirst()
    {
        QVERIFY(writeList(PlayListPaths::localListPath(), QString(), 0, {localSong("L1"), libSong("L2")}));
        const QString older = favouriteFile("ann", "older");
        const QString newer = favouriteFile("ann", "newer");
        QVERIFY(writeList(older, "older", 1, {libSong("O")}));
        QVERIFY(writeList(newer, "newer", 0, {libSong("N")}));
        // Both files are written within moments of each other, so one is dated back by 60 seconds;
        // otherwise their order by age would hang on the file system's time resolution.
        setModified(older, QDateTime::currentDateTime().addSecs(-60));

        FavoriteMusicXmlParse parser;
        const QByteArray document = parser.GetUpdateData("ann");
        QVERIFY(document.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        QCOMPARE(PlayListTest::parse(document).documentElement().tagName(), QString("playlists"));
        const QList<QDomElement> lists = playlistElements(document);
        QCOMPARE(lists.size(), 3);
        QCOMPARE(lists.at(0).attribute("name"), QString());
        QCOMPARE(lists.at(1).attribute("name"), QString("newer"));
        QCOMPARE(lists.at(2).attribute("name"), QString("older"));

        // The user's own document leaves out the unnamed local list: two lists here against three
        // above.
        const QList<QDomElement> favourites = playlistElements(parser.GetUserFavData("ann"));
        QCOMPARE(favourites.size(), 2);
        QCOMPARE(favourites.at(0).attribute("name"), QString("newer"));
    }

    // A user without list files gets an empty byte array, not a playlists element without
    // children. GetUpdateData still has one list for the same user, the one from def.xml.
    void userWithoutListsHasNoFavouritesDocument()
    {
        FavoriteMusicXmlParse parser;
        QVERIFY(parser.GetUserFavData("bob").isEmpty());
        QVERIFY(QFileInfo(PlayListPaths::userFolder("bob")).isDir());
        QCOMPARE(playlistElements(parser.GetUpdateData("bob")).size(), 1);
    }

    void uploadKeepsLibraryAndUntypedSongsOnly()
    {
        MB::MusicInfor web = libSong("W");
        web.type = "WEB";
        // Of these four, the song in the home music folder and the WEB song are dropped by the
        // filter. The http song and the plain path under /media/usb stay, which gives LIB and
        // NOTYPE below.
        const QList<MB::MusicInfor> mixed{localSong("LOC"), web, libSong("LIB"), song("NOTYPE", "/media/usb/x.mp3")};
        QVERIFY(writeList(PlayListPaths::localListPath(), QString(), 0, mixed));
        QVERIFY(writeList(favouriteFile("ann", "mine"), "mine", 0, {localSong("LOC2")}));

        FavoriteMusicXmlParse parser;
        QByteArray document = parser.GetUpdateData("ann");
        parser.GetUploadData(document);
        const QList<QDomElement> lists = playlistElements(document);
        QCOMPARE(lists.size(), 2);
        QStringList kept;
        const QDomNodeList songs = lists.at(0).elementsByTagName("song");
        for (int i = 0; i < songs.count(); ++i)
            kept << songs.item(i).firstChildElement("info").attribute("Title");
        QCOMPARE(kept, QStringList({"LIB", "NOTYPE"}));
        // A list is sent also when no song of it is.
        QCOMPARE(lists.at(1).attribute("name"), QString("mine"));
        QCOMPARE(lists.at(1).elementsByTagName("song").count(), 0);

        // GetUploadData works in place. Input that does not parse must come back byte for byte,
        // not emptied or cut short.
        QByteArray broken("<playlists><playlist>");
        parser.GetUploadData(broken);
        QCOMPARE(broken, QByteArray("<playlists><playlist>"));

        // A declaration that Qt would write back broken: the upload is
        // still a document, in UTF-8.
        QByteArray odd("<?xml version=\"1.0\" encoding=\"utf'8\"?><playlists><playlist name=\"\xe6\x88\x91\"/></playlists>");
        parser.GetUploadData(odd);
        QCOMPARE(playlistElements(odd).size(), 1);
        // The name lies outside ASCII, so it compares equal only if the rewritten document
        // declares an encoding that fits its bytes.
        QCOMPARE(playlistElements(odd).at(0).attribute("name"), QString::fromUtf8("\xe6\x88\x91"));
    }

    // The i-th entry of names, indices, defaults and songs describes the i-th list of the reply.
    // An entry of songs is the list's titles joined by blanks, so an empty string means a list
    // without songs.
    void replyListsBecomeRecords_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QList<bool>>("defaults");
        QTest::addColumn<QStringList>("songs");

        // The index is taken as sent and not renumbered by position: the second list keeps 3
        // rather than getting 1.
        QTest::newRow("named lists keep their order and index")
            << favouritesDocument({{"", 0, {libSong("A")}, ""}, {"Rock", 3, {libSong("B"), libSong("C")}, ""}})
            << QStringList({"", "Rock"}) << QList<int>({0, 3}) << QList<bool>({true, true})
            << QStringList({"A", "B C"});
        // For an index of -1 favouritesDocument writes no index attribute at all, and the reader
        // has to report the absence as -1 again.
        QTest::newRow("no index gives -1")
            << favouritesDocument({{"x", -1, {}, ""}}) << QStringList({"x"}) << QList<int>({-1})
            << QList<bool>({true}) << QStringList({""});
        QTest::newRow("default only when exactly true")
            << QByteArray("<playlists><playlist name=\"x\" index=\"1\" default=\"TRUE\"><songs/></playlist></playlists>")
            << QStringList({"x"}) << QList<int>({1}) << QList<bool>({false}) << QStringList({""});
        // The list itself is still returned, only without songs. It has no default attribute
        // either, and that reads as false.
        QTest::newRow("songs without their songs element are not found")
            << QByteArray("<playlists><playlist name=\"x\" index=\"0\"><song src=\"a\"><info Title=\"A\"/></song>"
                          "<song src=\"b\"><info Title=\"B\"/></song></playlist></playlists>")
            << QStringList({"x"}) << QList<int>({0}) << QList<bool>({false}) << QStringList({""});
        // Neither list is dropped or merged into the other; each record keeps its own songs and
        // index.
        QTest::newRow("two unnamed lists both stand for def.xml")
            << favouritesDocument({{"", 0, {libSong("A")}, ""}, {"", 1, {libSong("B")}, ""}})
            << QStringList({"", ""}) << QList<int>({0, 1}) << QList<bool>({true, true}) << QStringList({"A", "B"});
        QTest::newRow("not a document") << QByteArray("<playlists><playlist") << QStringList() << QList<int>()
                                        << QList<bool>() << QStringList();
    }

    void replyListsBecomeRecords()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, indices);
        QFETCH(QList<bool>, defaults);
        QFETCH(QStringList, songs);

        FavoriteMusicXmlParse parser;
        Records records{parser.GetCollectList("ann", reply)};
        // This comparison also guards the loop: it returns from the test when the number of lists
        // differs, so at(i) stays within the expected columns.
        QCOMPARE(listNames(records.lists), names);
        for (int i = 0; i < records.lists.size(); ++i) {
            const MB::MusicList &list = records.lists.at(i);
            QCOMPARE(list.index, indices.at(i));
            QCOMPARE(list.isDefault, defaults.at(i));
            QCOMPARE(titles(list.songs), songs.at(i));
            QCOMPARE(titles(list.model->GetServerMusicList()), songs.at(i));
            // All lists of one reply carry the same time.
            QCOMPARE(list.time, records.lists.first().time);
            if (list.name.isEmpty()) {
                // An unnamed list maps to the local list's file and a fixed model name, while a
                // named one maps to a file of the given user.
                QCOMPARE(list.model->GetModelName(), QString("playlist"));
                QCOMPARE(list.model->GetModelPath(), PlayListPaths::localListPath());
            } else {
                QCOMPARE(list.model->GetModelPath(), favouriteFile("ann", list.name));
            }
        }
        // Reading a reply writes nothing.
        QVERIFY(!QFileInfo::exists(favouriteFile("ann", "Rock")));
        QVERIFY(!QFileInfo::exists(favouriteFile("ann", "x")));
    }

    // The attribute is handed back as the raw text, not as a date. A reply without it and one that
    // is no XML both give an empty string, so a caller cannot tell them apart.
    void uploadTimeOfTheReply()
    {
        FavoriteMusicXmlParse parser;
        QCOMPARE(parser.GetDateTime("ann", favouritesDocument({}, "20240301120000123")), QString("20240301120000123"));
        QCOMPARE(parser.GetDateTime("ann", favouritesDocument({})), QString());
        QCOMPARE(parser.GetDateTime("ann", "not xml"), QString());
    }

    // favouritesDocument enciphers every src, so the test on the scheme has to look at the
    // deciphered URL. Of six songs only the http and https ones remain, in the record's songs and
    // in the model's server list alike.
    void replySongsMustStreamFromTheWeb()
    {
        const QList<MB::MusicInfor> sent{song("http", "http://host/a.mp3"), song("https", "https://host/b.mp3"),
                                         song("path", QDir::homePath() + "/Music/c.mp3"),
                                         song("file", "file:///etc/passwd"), song("none", ""),
                                         song("ftp", "ftp://host/d.mp3")};
        FavoriteMusicXmlParse parser;
        Records records{parser.GetCollectList("ann", favouritesDocument({{"x", 0, sent, ""}}))};
        QCOMPARE(records.lists.size(), 1);
        QCOMPARE(titles(records.lists.first().songs), QString("http https"));
        QCOMPARE(titles(records.lists.first().model->GetServerMusicList()), QString("http https"));
    }

    void hostileListNamesStayInsideTheUsersFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("parent") << "../x" << true;
        QTest::newRow("slash") << "a/b" << true;
        QTest::newRow("dot dot") << ".." << true;
        QTest::newRow("backslash") << "a\\b" << true;
        // 300 letters exceed the 255 bytes that common Linux file systems allow for a file name,
        // so this list is expected to be left out entirely.
        QTest::newRow("too long") << QString(300, QChar('n')) << false;
    }

    // The login name tries to climb out as well. A list that is kept must have its file directly
    // in the user's folder, and the file name must turn back into the exact list name.
    void hostileListNamesStayInsideTheUsersFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        FavoriteMusicXmlParse parser;
        Records records{parser.GetCollectList("../ann", favouritesDocument({{name, 0, {libSong("A")}, ""}}))};
        QCOMPARE(records.lists.size(), kept ? 1 : 0);
        if (!kept)
            return;
        const QString path = records.lists.first().model->GetModelPath();
        const QString folder = PlayListPaths::userFolder("../ann");
        // An empty folder would let the startsWith check below pass for every path.
        QVERIFY(!folder.isEmpty());
        // The folder ends with a slash, so what follows it is the bare file name, and a further
        // slash there would mean a subfolder.
        QVERIFY2(path.startsWith(folder) && !path.mid(folder.size()).contains('/'), qPrintable(path));
        QCOMPARE(PlayListPaths::listNameOf(path), name);
    }

    // Sends one song through the whole circle: saved to a list file, gathered into the document,
    // and read back as a reply. Its src has to be http, because reading a reply drops other songs.
    void tagsComeBackUnchanged()
    {
        MB::MusicInfor full = libSong("Title");
        full.Album = "Album";
        full.Artist = "Artist";
        full.Bitrate = "320";
        full.Comment = "Comment";
        full.Duration = "03:00";
        full.FormatName = "MP3";
        full.Genre = "Rock";
        full.Year = "1999";
        full.lrcUrl = "http://host/a.lrc";
        QVERIFY(writeList(favouriteFile("ann", "x"), "x", 0, {full}));

        FavoriteMusicXmlParse parser;
        Records records{parser.GetCollectList("ann", parser.GetUpdateData("ann"))};
        QCOMPARE(records.lists.size(), 2);
        // Position 0 is the list from def.xml. value(0) gives a blank song if none came back, so
        // the comparisons fail instead of the access.
        const MB::MusicInfor back = records.lists.at(1).songs.value(0);
        QCOMPARE(back.Album, full.Album);
        QCOMPARE(back.Artist, full.Artist);
        QCOMPARE(back.Bitrate, full.Bitrate);
        QCOMPARE(back.Comment, full.Comment);
        QCOMPARE(back.Duration, full.Duration);
        QCOMPARE(back.FormatName, full.FormatName);
        QCOMPARE(back.Genre, full.Genre);
        QCOMPARE(back.Year, full.Year);
        QCOMPARE(back.src, full.src);
        QCOMPARE(back.lrcUrl, full.lrcUrl);
        QCOMPARE(back.libID, full.libID);
    }

    // The web-only rule belongs to replies. Lists read from the user's own files keep local paths
    // and WEB songs.
    void loadingFromDiskKeepsSongsOfEveryKind()
    {
        MB::MusicInfor web = libSong("W");
        web.type = "WEB";
        QVERIFY(writeList(favouriteFile("ann", "x"), "x", 0, {localSong("L"), web, song("P", "/media/p.mp3")}));
        FavoriteMusicXmlParse parser;
        Records records;
        parser.ReadFavoriteData("ann", records.lists);
        QCOMPARE(listNames(records.lists), QStringList({"", "x"}));
        QCOMPARE(titles(records.lists.at(1).songs), QString("L W P"));
    }
};

// The include below brings in the moc code for the test class; it is needed because a class with
// Q_OBJECT is defined in this .cpp.
HARMOVO_TEST_MAIN(TestFavoriteDocuments)
#include "tst_favoritedocuments.moc"
