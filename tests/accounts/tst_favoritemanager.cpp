/*
 * Checks FavoriteListModelMgr through an account's life: loading lists at login, editing them,
 * comparing them with the service's reply, and merging or overwriting. Fixture writes the files
 * first, then logs ann in and attaches signal spies. A reply goes in through GetUserData and comes
 * out as one of three signals; after that ListCMD(1) merges it and ListCMD(2) overwrites with it.
 * Results are judged in the models and in the files, since the two must agree. Replies are handed
 * over directly, so only the last test needs a running service.
 */
#include "app/core/AppPaths.h"
#include "app/playlists/FavoriteListModelMgr.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDomDocument>
#include <QSignalSpy>

#include <memory>

using namespace AccountTest;

namespace {

// A manager with ann logged in, her files written beforehand.
struct Fixture
{
    // Declared before the spies so that it is destroyed after them: members go in reverse order.
    std::unique_ptr<FavoriteListModelMgr> mgr;
    std::unique_ptr<QSignalSpy> diff, same, noData;

    // Files come before the manager because it reads them when it is created and when the user is
    // set. The spies are attached last, so signals sent during the login are not counted.
    explicit Fixture(const QList<MB::MusicInfor> &local = {}, const QList<ListSpec> &favourites = {})
    {
        clearPlayLists();
        MusicXmlParse parser;
        parser.SaveListMode(local, PlayListPaths::localListPath(), QString(), 0, false, QDateTime::currentDateTime());
        for (const ListSpec &list : favourites)
            writeList(favouriteFile("ann", list.name), list.name, list.index, list.songs);
        mgr.reset(new FavoriteListModelMgr);
        mgr->SetUserInfo(user("ann"));
        diff.reset(new QSignalSpy(mgr.get(), &FavoriteListModelMgr::DiffList));
        same.reset(new QSignalSpy(mgr.get(), &FavoriteListModelMgr::DownldSucc));
        noData.reset(new QSignalSpy(mgr.get(), &FavoriteListModelMgr::NoServerData));
    }

    // The outcome of one reply: "diff", "same" or "none".
    QString reply(const QByteArray &document)
    {
        // Clearing lets one fixture take several replies, and makes first() on a spy refer to the
        // latest one.
        diff->clear();
        same->clear();
        noData->clear();
        mgr->GetUserData(document);
        // The counts are read right after the call without running an event loop, so the manager
        // must emit its outcome before GetUserData returns.
        const int outcomes = diff->count() + same->count() + noData->count();
        // A reply must end in exactly one signal. None or two give a text such as "2 outcomes",
        // which matches no expected value and shows the count in the failure.
        if (outcomes != 1)
            return QStringLiteral("%1 outcomes").arg(outcomes);
        return diff->count() ? QStringLiteral("diff") : same->count() ? QStringLiteral("same") : QStringLiteral("none");
    }

    QStringList names() { return mgr->GetCollectLstName(); }
    QString songsOf(const QString &name) { return titles(mgr->GetMusicList(name)); }
    QString localSongs() { return titles(mgr->GetPlayListModel()->GetMusicList()); }
};

// The usual content of def.xml here. Replies that should leave the local list equal send these
// same two songs.
const QList<MB::MusicInfor> kLocal{libSong("A"), libSong("B")};

} // namespace

// Each test starts with a Fixture or with clearPlayLists, so the files of one test never reach the
// next.
class TestFavoriteManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }

    // With no files present the manager makes def.xml on its own, even before a user is set.
    void firstLoginWithoutFilesYieldsTheLocalListOnly()
    {
        clearPlayLists();
        FavoriteListModelMgr mgr;
        ListModel *local = mgr.GetPlayListModel();
        QVERIFY(local);
        QVERIFY(QFileInfo::exists(PlayListPaths::localListPath()));
        mgr.SetUserInfo(user("ann"));
        // A login must keep the same model object for the local list, so that pointers taken
        // earlier stay valid.
        QCOMPARE(mgr.GetPlayListModel(), local);
        // localFavorites counts the local list, whereas GetCollectLstName names only the
        // favourites; hence one list here and no names below.
        QCOMPARE(mgr.localFavorites().lists.size(), 1);
        QVERIFY(mgr.GetCollectLstName().isEmpty());
        QVERIFY(QFileInfo(PlayListPaths::userFolder("ann")).isDir());
    }

    // The lists are handed over in the reverse of their index order, and the names must come back
    // by index. Asking for an unknown name gives a null model.
    void loginLoadsTheListsInTheirOrder()
    {
        Fixture f(kLocal, {{"second", 1, {libSong("S")}, ""}, {"first", 0, {libSong("F")}, ""}});
        QCOMPARE(f.names(), QStringList({"first", "second"}));
        QCOMPARE(f.songsOf("second"), QString("S"));
        QCOMPARE(f.localSongs(), QString("A B"));
        QVERIFY(!f.mgr->GetMusicModel("nope"));
    }

    // Setting the user who is already logged in must not read the files again, or changes held in
    // memory would be replaced. A real change of user does reload.
    void theSameLoginKeepsTheListsAnotherReloads()
    {
        Fixture f({}, {{"x", 0, {libSong("Disk")}, ""}});
        QVERIFY(writeList(favouriteFile("bob", "y"), "y", 0, {libSong("Bob")}));
        f.mgr->GetMusicModel("x")->InsOneSong(libSong("Memory"), -1);
        // Another program wrote the file meanwhile.
        QVERIFY(writeList(favouriteFile("ann", "x"), "x", 0, {libSong("Other")}));

        f.mgr->SetUserInfo(user("ann"));
        // The file holds "Other" by now, so this result can come only from the lists in memory.
        QCOMPARE(f.songsOf("x"), QString("Disk Memory"));
        f.mgr->SetUserInfo(user("bob"));
        QCOMPARE(f.names(), QStringList({"y"}));
        f.mgr->SetUserInfo(user("ann"));
        // Coming back to ann reads her file. Seeing "Other" also shows that leaving her did not
        // write the old lists in memory over it.
        QCOMPARE(f.songsOf("x"), QString("Other"));
    }

    // The second "one" adds nothing, as a name can exist only once. The index stored in the file
    // is the list's position, so "two" gets 1.
    void createdListsGetTheirFileAtOnce()
    {
        Fixture f;
        f.mgr->CreateList("one");
        f.mgr->CreateList("two");
        f.mgr->CreateList("one");
        QCOMPARE(f.names(), QStringList({"one", "two"}));
        const QDomElement list = PlayListTest::parse(PlayListTest::readAll(favouriteFile("ann", "two"))).documentElement();
        QCOMPARE(list.attribute("name"), QString("two"));
        QCOMPARE(list.attribute("index"), QString("1"));
        QCOMPARE(list.attribute("default"), QString("true"));
        f.mgr->DelList("one");
        QVERIFY(!QFileInfo::exists(favouriteFile("ann", "one")));
        QCOMPARE(f.names(), QStringList({"two"}));
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("renamed") << "x" << "y" << true << QStringList({"y", "z"});
        // An empty new name changes nothing and still counts as success. The same goes for the
        // next row, where the new name differs from the old one only by the blanks around it.
        QTest::newRow("empty new name") << "x" << "" << true << QStringList({"x", "z"});
        QTest::newRow("blanks only") << "x" << " x " << true << QStringList({"x", "z"});
        QTest::newRow("unknown list") << "w" << "y" << false << QStringList({"x", "z"});
        // The list keeps its name when its file cannot take the new one.
        QTest::newRow("onto another list") << "x" << "z" << false << QStringList({"x", "z"});
    }

    void renaming()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, result);
        QFETCH(QStringList, names);
        Fixture f({}, {{"x", 0, {libSong("X")}, ""}, {"z", 1, {libSong("Z")}, ""}});
        QCOMPARE(f.mgr->ChangeListName(from, to), result);
        QCOMPARE(f.names(), names);
        // Names in memory and files on disk must agree, also after a rename that was refused.
        for (const QString &name : names)
            QVERIFY2(QFileInfo::exists(favouriteFile("ann", name)), qPrintable(name));
        // In each row the first expected name belongs to the list that started as x, so its song
        // must have stayed with it under the old or the new name.
        QCOMPARE(f.songsOf(names.first()), QString("X"));
    }

    void movingAListRenumbersTheMovedRange()
    {
        Fixture f({}, {{"a", 0, {}, ""}, {"b", 1, {}, ""}, {"c", 2, {}, ""}});
        // Moving a list onto itself changes nothing, and neither does the next move, whose target
        // 3 lies outside the positions 0 to 2.
        f.mgr->MoveMusicName(1, 1);
        f.mgr->MoveMusicName(0, 3);
        QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
        // Takes a out of position 0 and puts it at 2, so b and c each move up by one. All three
        // indices change, and each file has to be written again.
        f.mgr->MoveMusicName(0, 2);
        QCOMPARE(f.names(), QStringList({"b", "c", "a"}));
        const QStringList expected{"b", "c", "a"};
        for (int i = 0; i < 3; ++i) {
            const QDomElement list =
                PlayListTest::parse(PlayListTest::readAll(favouriteFile("ann", expected.at(i)))).documentElement();
            QCOMPARE(list.attribute("index"), QString::number(i));
        }
        // The order survives an edit of a list and the next start.
        f.mgr->GetMusicModel("a")->InsOneSong(libSong("new"), -1);
        // A new manager knows only the files. It would show the old order if the edit above had
        // saved a with its former index 0.
        FavoriteListModelMgr restarted;
        restarted.SetUserInfo(user("ann"));
        QCOMPARE(restarted.GetCollectLstName(), expected);
    }

    void hostileNamesNeverLeaveThePlayListFolder()
    {
        clearPlayLists();
        // Taken after clearPlayLists, which creates the play-list folder, so that only what the
        // manager itself writes counts as new.
        const QSet<QString> before = entriesBelow(HarmovoTest::homeDir());
        FavoriteListModelMgr mgr;
        mgr.SetUserInfo(user("../evil"));
        for (const QString &name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".."),
                                    QStringLiteral("")})
            mgr.CreateList(name);
        // The empty name was ignored: it stands for the local list and cannot be a favourite.
        QCOMPARE(mgr.GetCollectLstName(), QStringList({"../x", "a/b", ".."}));
        QVERIFY(mgr.ChangeListName("a/b", "../../y"));
        mgr.GetUserData(favouritesDocument({{"../../z", 0, {libSong("Z")}, ""}}));
        mgr.ListCMD(1);
        mgr.ListCMD(2);
        mgr.DelList("..");
        QCOMPARE(newEntriesOutsidePlayLists(before, HarmovoTest::homeDir()), QStringList());
        const QString folder = PlayListPaths::userFolder("../evil");
        // The check above skips everything inside the play-list folder, so this one looks there:
        // apart from def.xml, each list file must lie directly in this user's folder.
        for (const QString &entry : entriesBelow(PlayListPaths::folder())) {
            if (entry.endsWith(".xml") && entry != PlayListPaths::localListPath())
                QVERIFY2(QFileInfo(entry).absolutePath() + '/' == folder, qPrintable(entry));
        }
        // After the overwrite only the service's list is left; the created and renamed ones are
        // gone.
        QCOMPARE(mgr.GetCollectLstName(), QStringList({"../../z"}));
    }

    // Each reply is compared with def.xml holding A and B and a list x holding X1 and X2.
    void comparison_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        MB::MusicInfor otherAlbum = libSong("X1");
        otherAlbum.Album = "Another album";
        // The order of lists and songs does not count, and neither does the album: X1 comes with
        // another album and is still the same song.
        QTest::newRow("lists and songs in another order")
            << favouritesDocument({{"x", 1, {libSong("X2"), otherAlbum}, ""}, {"", 0, {libSong("B"), libSong("A")}, ""}})
            << "same";
        QTest::newRow("one song more")
            << favouritesDocument({{"", 0, kLocal, ""}, {"x", 1, {libSong("X1"), libSong("X2"), libSong("X3")}, ""}})
            << "diff";
        QTest::newRow("another title")
            << favouritesDocument({{"", 0, kLocal, ""}, {"x", 1, {libSong("X1"), libSong("Y")}, ""}}) << "diff";
        // The additional list is empty, yet its name alone makes a difference.
        QTest::newRow("a list more")
            << favouritesDocument({{"", 0, kLocal, ""}, {"x", 1, {libSong("X1"), libSong("X2")}, ""}, {"y", 2, {}, ""}})
            << "diff";
        QTest::newRow("name in other case")
            << favouritesDocument({{"", 0, kLocal, ""}, {"X", 1, {libSong("X1"), libSong("X2")}, ""}}) << "diff";
        QTest::newRow("empty reply") << QByteArray() << "none";
        QTest::newRow("no list at all") << favouritesDocument({}) << "none";
        // The service's empty unnamed list is judged by what it sent, not by def.xml.
        QTest::newRow("only an empty unnamed list") << favouritesDocument({{"", 0, {}, ""}}) << "none";
        // Once any other list is present, the empty unnamed list is a real statement: the service
        // has no local songs while def.xml has two.
        QTest::newRow("empty unnamed list beside a list")
            << favouritesDocument({{"", 0, {}, ""}, {"x", 1, {libSong("X1"), libSong("X2")}, ""}}) << "diff";
    }

    void comparison()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        // Matches the state that the rows describe; a change to these lists changes what the rows
        // mean.
        Fixture f(kLocal, {{"x", 1, {libSong("X1"), libSong("X2")}, ""}});
        QCOMPARE(f.reply(reply), outcome);
        // A download and a comparison write nothing.
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("A B"));
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("X1 X2"));
    }

    // What the upload sends comes back equal, though local files and page
    // songs stay at home; a library song more on the service differs.
    void anUploadComesBackEqual_data()
    {
        QTest::addColumn<QString>("addedOnService");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("as uploaded") << "" << "same";
        QTest::newRow("a library song more") << "X3" << "diff";
    }

    // Plays the service: builds the upload, filters it, stamps it with an upload time and hands it
    // back as the reply. L, XL and the page song P are missing from it, and the comparison must
    // not take that for a difference.
    void anUploadComesBackEqual()
    {
        QFETCH(QString, addedOnService);
        QFETCH(QString, outcome);
        MB::MusicInfor pageSong = libSong("P");
        pageSong.type = QStringLiteral("WEB");
        Fixture f({localSong("L"), libSong("A")}, {{"x", 1, {localSong("XL"), libSong("X1"), pageSong}, ""}});
        FavoriteMusicXmlParse parser;
        QByteArray upload = parser.GetUpdateData("ann");
        parser.GetUploadData(upload);
        QDomDocument reply;
        QVERIFY(reply.setContent(upload));
        reply.documentElement().setAttribute(QStringLiteral("uploadtime"), QStringLiteral("20260101120000000"));
        if (!addedOnService.isEmpty()) {
            // The last list is x, since the local list is written first; the check on its name
            // guards that.
            const QDomElement list = reply.documentElement().lastChildElement(QStringLiteral("playlist"));
            QCOMPARE(list.attribute(QStringLiteral("name")), QStringLiteral("x"));
            // The new song element belongs to another document, so it has to be imported, with its
            // children, before it can be appended.
            list.firstChildElement(QStringLiteral("songs"))
                .appendChild(reply.importNode(parser.GetMusicData(libSong(addedOnService)), true));
        }
        QCOMPARE(f.reply(reply.toByteArray()), outcome);
    }

    void differenceCarriesTheUploadTime()
    {
        Fixture f(kLocal);
        f.reply(favouritesDocument({{"", 0, {libSong("C")}, ""}}, "20240301120000123"));
        QCOMPARE(f.diff->count(), 1);
        QCOMPARE(f.diff->first().at(0).toString(), QStringLiteral("服务器列表更新于："));
        // The text 20240301120000123 reads as year, month, day, hour, minute, second and
        // milliseconds: 1 March 2024, 12:00:00.123.
        QCOMPARE(f.diff->first().at(1).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0, 123)));
        f.reply(favouritesDocument({{"", 0, {libSong("C")}, ""}}));
        // Without an upload time the difference is still reported, but with an invalid date, which
        // a receiver has to expect.
        QVERIFY(!f.diff->first().at(1).toDateTime().isValid());
    }

    // A merge keeps the user's order and appends only songs she lacks: A B merged with B A D gives
    // A B D. Lists the service does not know stay, and lists only it has are added at the end.
    void mergeAppendsNewSongsAndAddsServiceOnlyLists()
    {
        Fixture f(kLocal, {{"x", 0, {libSong("X1")}, ""}, {"mine", 1, {libSong("M")}, ""}});
        QCOMPARE(f.reply(favouritesDocument({{"", 0, {libSong("B"), libSong("A"), libSong("D")}, ""},
                                             {"x", 1, {libSong("X2"), libSong("X1")}, ""},
                                             {"new", 2, {libSong("N")}, ""}})),
                 QString("diff"));
        f.mgr->ListCMD(1);
        QCOMPARE(f.localSongs(), QString("A B D"));
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("A B D"));
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("X1 X2"));
        QCOMPARE(storedTitles(favouriteFile("ann", "new")), QString("N"));
        QCOMPARE(storedTitles(favouriteFile("ann", "mine")), QString("M"));
        QCOMPARE(f.names(), QStringList({"x", "mine", "new"}));
        // The merged-in list is the user's own: editing it leaves the service's copy alone.
        f.mgr->GetMusicModel("new")->InsOneSong(libSong("N2"), -1);
        // The merged list must have a model of its own. With a shared one, N2 would show up in the
        // service's copy too and spoil later comparisons.
        QCOMPARE(titles(f.mgr->serverFavorites().lists.last().model->GetServerMusicList()), QString("N"));
    }

    // An overwrite takes the service's lists as they are: x loses X1, and mine disappears together
    // with its file, which storedTitles shows as "-".
    void overwriteReplacesTheListsAndDeletesLocalOnlyOnes()
    {
        Fixture f(kLocal, {{"x", 0, {libSong("X1")}, ""}, {"mine", 1, {libSong("M")}, ""}});
        ListModel *local = f.mgr->GetPlayListModel();
        f.reply(favouritesDocument({{"", 0, {libSong("D")}, ""}, {"x", 1, {libSong("X2")}, ""},
                                    {"new", 2, {libSong("N")}, ""}}));
        f.mgr->ListCMD(2);
        // The content is exchanged inside the existing model, so whoever holds a pointer to the
        // local list keeps a valid one.
        QCOMPARE(f.mgr->GetPlayListModel(), local);
        QCOMPARE(f.localSongs(), QString("D"));
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("D"));
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("X2"));
        QCOMPARE(storedTitles(favouriteFile("ann", "new")), QString("N"));
        QCOMPARE(storedTitles(favouriteFile("ann", "mine")), QString("-"));
        QCOMPARE(f.names(), QStringList({"x", "new"}));
        // Sending the same reply again proves that nothing was left over or lost.
        QCOMPARE(f.reply(favouritesDocument({{"", 0, {libSong("D")}, ""}, {"x", 1, {libSong("X2")}, ""},
                                             {"new", 2, {libSong("N")}, ""}})),
                 QString("same"));
    }

    // The reply has no unnamed list, so it says nothing about def.xml, which stays. The rule
    // differs for favourites: mine is missing from the reply and is deleted.
    void overwriteWithoutAServiceLocalListKeepsTheLocalList()
    {
        Fixture f(kLocal, {{"mine", 0, {libSong("M")}, ""}});
        ListModel *local = f.mgr->GetPlayListModel();
        f.reply(favouritesDocument({{"x", 0, {libSong("X")}, ""}}));
        f.mgr->ListCMD(2);
        QCOMPARE(f.mgr->GetPlayListModel(), local);
        QCOMPARE(f.localSongs(), QString("A B"));
        QCOMPARE(storedTitles(PlayListPaths::localListPath()), QString("A B"));
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("X"));
        QCOMPARE(storedTitles(favouriteFile("ann", "mine")), QString("-"));
    }

    void overwriteThatCannotWriteLosesNothing()
    {
        QList<MB::MusicInfor> many;
        // With 40 songs, little more than 102 bytes for each is enough to take the new file of x
        // past the limit of 4096 bytes set below.
        for (int i = 0; i < 40; ++i)
            many << libSong(QStringLiteral("S%1").arg(i));
        Fixture f(kLocal, {{"x", 0, {libSong("X1")}, ""}, {"mine", 1, {libSong("M")}, ""}});
        f.reply(favouritesDocument({{"", 0, {libSong("D")}, ""}, {"x", 1, many, ""}}));
        {
            // The inner block ends the limit before the results are checked.
            PlayListTest::FileSizeLimit limit(4096);
            f.mgr->ListCMD(2);
        }
        // The failed write must leave the old file of x whole. Lists that exist only locally may
        // be deleted only once the new ones are stored, so mine has to survive as well.
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("X1"));
        QCOMPARE(storedTitles(favouriteFile("ann", "mine")), QString("M"));
        QVERIFY(f.names().contains("mine"));
    }

    // A reply belongs to the user it was fetched for. After bob logs in, neither command may apply
    // ann's reply: her list mine stays and no x appears in her folder.
    void mergeAndOverwriteNeedTheSameUser()
    {
        Fixture f(kLocal, {{"mine", 0, {libSong("M")}, ""}});
        f.reply(favouritesDocument({{"x", 0, {libSong("X")}, ""}}));
        f.mgr->SetUserInfo(user("bob"));
        f.mgr->ListCMD(1);
        f.mgr->ListCMD(2);
        QCOMPARE(storedTitles(favouriteFile("ann", "mine")), QString("M"));
        QCOMPARE(storedTitles(favouriteFile("ann", "x")), QString("-"));
    }

    // Current song and selection are reset in the favourites, to -1 and empty, while their songs
    // stay. The local list keeps its current song, so playback from it is not disturbed.
    void clearingStatesLeavesTheLocalListAlone()
    {
        Fixture f(kLocal, {{"x", 0, {libSong("X1"), libSong("X2")}, ""}});
        ListModel *x = f.mgr->GetMusicModel("x");
        x->CurrentPlay(1);
        x->SetSelectedList({0, 1});
        f.mgr->GetPlayListModel()->CurrentPlay(1);
        f.mgr->ClearStates();
        QCOMPARE(x->GetCurrentIndex(), -1);
        QVERIFY(x->GetSelectedList().isEmpty());
        QCOMPARE(f.songsOf("x"), QString("X1 X2"));
        QCOMPARE(f.mgr->GetPlayListModel()->GetCurrentIndex(), 1);
    }

    void nothingTravelsWithoutACompleteUser()
    {
        OnlineTest::Service service;
        QVERIFY(service.start());
        clearPlayLists();
        FavoriteListModelMgr mgr;
        QSignalSpy up(&mgr, &FavoriteListModelMgr::UploadFail), down(&mgr, &FavoriteListModelMgr::DownldFail);
        mgr.UploadList();
        mgr.DownldList();
        // A user without a nickname counts as incomplete, although login name, password and id are
        // set.
        Login::UserInfo noNick = user("ann");
        noNick.nickName.clear();
        mgr.SetUserInfo(noNick);
        mgr.UploadList();
        mgr.DownldList();
        mgr.GetUserData(favouritesDocument({{"x", 0, {}, ""}}));
        // A request that does travel, sent last: once it has arrived, any
        // request made before it would have arrived too.
        mgr.SetUserInfo(user("ann"));
        mgr.DownldList();
        // The request arrives asynchronously, so the count is polled. Exactly one means that
        // neither of the two earlier download calls sent anything.
        QTRY_COMPARE(int(service.requestsTo(HarmovoService::Paths::favouritesDownload).size()), 1);
        QCOMPARE(int(service.requestsTo(HarmovoService::Paths::favouritesUpload).size()), 0);
        // A refused upload is silent: it does not report a failure either.
        QCOMPARE(up.count(), 0);
    }
};

HARMOVO_TEST_MAIN(TestFavoriteManager)
#include "tst_favoritemanager.moc"
