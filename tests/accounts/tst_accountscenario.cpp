// One account's lists from login to overwrite, against the local service,
// judged by the files they leave in the data folder.

#include "app/core/AppPaths.h"
#include "app/online/LoginCtroller.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QSignalSpy>

#include <memory>

using namespace AccountTest;

namespace {

// The lists of a stored favourites document: "name: titles" each.
QStringList listsOf(const std::string &document)
{
    FavoriteMusicXmlParse parser;
    QStringList out;
    for (const MB::MusicList &list : parser.GetCollectList("ann", QByteArray::fromStdString(document))) {
        out << list.name + ": " + titles(list.songs);
        delete list.model;
    }
    return out;
}

// The user's list files, by list name.
QStringList userFiles()
{
    QStringList names;
    for (const QFileInfo &file : QDir(PlayListPaths::userFolder("ann")).entryInfoList(QDir::Files, QDir::Name))
        names << PlayListPaths::listNameOf(file.fileName());
    return names;
}

} // namespace

class TestAccountScenario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }

    void loginCreateUploadDownloadMergeOverwrite()
    {
        OnlineTest::Service service;
        QVERIFY(service.start());
        const QString cipher = DesBase64::PlainText2CipherText("pw");
        service.protocol.addAccount({"ann", OnlineTest::str(cipher), "Annie", "42"});
        const QSet<QString> before = entriesBelow(AppPaths::dataDir());

        CListControler *lists = CListControler::GetCtrlInstance();
        LoginCtroller *login = LoginCtroller::GetLoginCtrIns();
        QSignalSpy loggedIn(login, &LoginCtroller::LoginSucc);
        login->Login("ann", "pw", true, false);
        QVERIFY(loggedIn.wait(5000));
        QVERIFY(lists->IsLogin());
        QVERIFY(lists->GetCollectionListName().isEmpty());

        // Lists of the user: the local one with a file of her own, and two
        // favourites, one of them with a name that tries to leave its folder.
        MB::MusicInfor web = libSong("Radio");
        web.type = "WEB";
        lists->InsertList("def", {localSong("Mine"), libSong("Hit"), web}, -1);
        lists->CreateNewList("Rock");
        lists->InsertFavList("Rock", {libSong("R1"), libSong("R2")}, -1);
        lists->CreateNewList("../Jazz");
        lists->InsertFavNode("../Jazz", libSong("J1"), -1);
        QCOMPARE(lists->GetCollectionListName(), QStringList({"Rock", "../Jazz"}));
        QCOMPARE(userFiles(), QStringList({"../Jazz", "Rock"}));

        QSignalSpy uploaded(lists, &CListControler::UploadSucc);
        lists->UploadList();
        QVERIFY(uploaded.wait(5000));
        QCOMPARE(uploaded.first().first().toString(), QStringLiteral("列表上传成功"));
        const QStringList stored = listsOf(service.protocol.favourites("ann"));
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.first(), QString(": Hit"));
        QVERIFY(stored.contains("Rock: R1 R2"));
        QVERIFY(stored.contains("../Jazz: J1"));

        // The service's copy lacks only the songs that are never uploaded:
        // the lists are what the service holds.
        QSignalSpy differs(lists, &CListControler::DiffList), same(lists, &CListControler::DownldSucc);
        lists->DownldList();
        QVERIFY(same.wait(5000));
        QCOMPARE(differs.count(), 0);

        // Meanwhile another computer changed the lists.
        service.protocol.setFavourites(
            "ann", favouritesDocument({{"", 0, {libSong("Hit"), libSong("New")}, ""},
                                       {"Rock", 1, {libSong("R1"), libSong("R2"), libSong("R3")}, ""},
                                       {"Live", 2, {libSong("L1"), song("Evil", "file:///etc/passwd")}, ""}},
                                      "20240301120000000")
                       .toStdString());
        lists->DownldList();
        QVERIFY(differs.wait(5000));
        QCOMPARE(differs.last().at(1).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));

        lists->ListCMD(1);
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("Mine Hit Radio New"));
        QCOMPARE(storedTitles(favouriteFile("ann", "Rock")), QString("R1 R2 R3"));
        QCOMPARE(storedTitles(favouriteFile("ann", "Live")), QString("L1"));
        QCOMPARE(storedTitles(favouriteFile("ann", "../Jazz")), QString("J1"));
        QCOMPARE(userFiles(), QStringList({"../Jazz", "Live", "Rock"}));

        lists->DownldList();
        QVERIFY(differs.wait(5000));
        lists->ListCMD(2);
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("Hit New"));
        QCOMPARE(storedTitles(favouriteFile("ann", "Rock")), QString("R1 R2 R3"));
        QCOMPARE(storedTitles(favouriteFile("ann", "Live")), QString("L1"));
        QCOMPARE(userFiles(), QStringList({"Live", "Rock"}));
        QCOMPARE(lists->GetCollectionListName(), QStringList({"Rock", "Live"}));
        QList<MB::MusicInfor> local;
        lists->GetSongList(local, "def");
        QCOMPARE(titles(local), QString("Hit New"));

        lists->DownldList();
        QVERIFY(same.wait(5000));

        // Of the data folder, only the play lists and the saved login changed.
        for (const QString &entry : newEntriesOutsidePlayLists(before, AppPaths::dataDir()))
            QVERIFY2(entry.startsWith(AppPaths::userDir()), qPrintable(entry));

        lists->Logout();
        QVERIFY(!lists->IsLogin());
        QVERIFY(lists->GetCollectionListName().isEmpty());
        QCOMPARE(userFiles(), QStringList({"Live", "Rock"}));
    }
};

HARMOVO_TEST_MAIN(TestAccountScenario)
#include "tst_accountscenario.moc"
