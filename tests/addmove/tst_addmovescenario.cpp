// A folder of generated songs imported into the local list, sorted, two of
// them moved into a favourite list made while logged in to the local
// service, a logout and a new login, judged by the list files.

#include "app/core/AppPaths.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/addmove/AddMoveTestSupport.h"
#include "tests/common/TestSupport.h"

using namespace AddMoveTest;

// Walks one user story through a single back-end, where each step works on the lists, panel and
// queue that the step before left behind. The songs get into the local list, are sorted and played
// there, and two are then moved by row number, so the sorted order decides which ones go. The
// logout in the middle makes the second login read the favourites again. Results are compared in
// the controller's lists, in what the panel was told and in the stored files.
class TestAddMoveScenario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }

    void importSortCreateMoveLogoutLogin()
    {
        OnlineTest::Service service;
        QVERIFY(service.start());
        Accounts accounts(service);
        const QString user = accounts.fresh();

        // Names out of order, in nested folders, beside files that are no songs.
        const QString folder = HarmovoTest::scratchDir(QStringLiteral("music"));
        const QStringList titles{"Delta", "Alpha", "Echo", "Charlie", "Bravo"};
        for (int i = 0; i < titles.size(); ++i) {
            // Even indexes go to disc2/deeper and odd ones to disc1, so Alpha and Charlie lie in
            // one folder and the rest in the other. Neither folder order nor track number then
            // matches the order by title.
            const QString sub = i % 2 ? QStringLiteral("/disc1/") : QStringLiteral("/disc2/deeper/");
            QVERIFY(makeSong(folder + sub + QStringLiteral("track%1.mp3").arg(i), titles.at(i), "Band"));
        }
        QVERIFY(AccountTest::writeList(folder + QStringLiteral("/cover.jpg"), "x", 0, {}));

        auto rig = startRig();
        rig->be.SlotAddLocalDir(folder);
        QCOMPARE(listSongs("def").size(), 5);
        QCOMPARE(rig->panel.rows.size(), 5);

        rig->be.SlotSortSwapMode(MainLabelBE::SortByTitle);
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("Alpha Bravo Charlie Delta Echo"));
        QCOMPARE(AccountTest::storedTitles(PlayListPaths::localListPath()),
                 QStringLiteral("Alpha Bravo Charlie Delta Echo"));
        rig->be.SlotPlay(2);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("Charlie"));

        QVERIFY(Accounts::logIn(rig->be, user));
        QCOMPARE(rig->panel.names, QStringList{QStringLiteral("我最爱听")});
        rig->be.SlotAddFavoriteName(QStringLiteral("Road trip"));
        QCOMPARE(rig->be.ListNameList(), (QStringList{QStringLiteral("我最爱听"), QStringLiteral("Road trip")}));

        // Back on the local list, two songs (one of them playing) move over.
        rig->panel.respInit(20);
        // Rows 3 and 1 are Delta and Bravo, and they arrive in the order given, not in row order.
        // Charlie moves up from row 2 to row 1 and keeps playing.
        rig->be.SlotMoveSongToFavoriate({3, 1}, 1);
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("Alpha Charlie Echo"));
        QCOMPARE(titlesOf(favSongs(QStringLiteral("Road trip"))), QStringLiteral("Delta Bravo"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("Charlie"));

        Accounts::logOut(rig->be);
        QVERIFY(!rig->be.IsLogin());
        // The favourites are gone from memory after the logout, so the two rows shown later come
        // from what was stored.
        QVERIFY(favSongs(QStringLiteral("Road trip")).isEmpty());
        QVERIFY(Accounts::logIn(rig->be, user));
        QCOMPARE(rig->panel.names, (QStringList{QStringLiteral("我最爱听"), QStringLiteral("Road trip")}));
        rig->be.SlotClickFavoriteName(1);
        QCOMPARE(rig->panel.rows.size(), 2);

        // What the files hold.
        QCOMPARE(AccountTest::storedTitles(PlayListPaths::localListPath()), QStringLiteral("Alpha Charlie Echo"));
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, QStringLiteral("Road trip"))),
                 QStringLiteral("Delta Bravo"));
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, QStringLiteral("我最爱听"))), QString());
        QStringList files;
        for (const QFileInfo &info : QDir(PlayListPaths::userFolder(user)).entryInfoList(QDir::Files, QDir::Name))
            files << PlayListPaths::listNameOf(info.fileName());
        QCOMPARE(files, (QStringList{QStringLiteral("Road trip"), QStringLiteral("我最爱听")}));
        // Moving songs between lists leaves the audio alone: the remaining entries still point at
        // files inside the imported folder.
        for (const MB::MusicInfor &song : listSongs("def"))
            QVERIFY2(QFileInfo(song.src).isFile() && song.src.startsWith(folder), qPrintable(song.src));
    }
};

HARMOVO_TEST_MAIN(TestAddMoveScenario)
#include "tst_addmovescenario.moc"
