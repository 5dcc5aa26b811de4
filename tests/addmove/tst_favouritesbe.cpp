// The playlist back-end's favourite lists, free listening, finished
// downloads and login, against the local service.

#include "app/core/AppPaths.h"
#include "app/dialogs/FavoriteMergeDialog.h"
#include "app/downloads/DownloadMusicControl.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/addmove/AddMoveTestSupport.h"
#include "tests/common/TestSupport.h"

#include <QSettings>

using namespace AddMoveTest;
namespace Paths = HarmovoService::Paths;

namespace {

// Reads one key of the BE_UICTR group through a new QSettings object. The organisation and
// application names have to match those init() clears, or a test could read a value left by an
// earlier one. A key that is absent gives an invalid QVariant, so toInt() on it yields 0.
QVariant stored(const QString &key)
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).value(QStringLiteral("BE_UICTR/") + key);
}

// Titles are the prefix plus a counter from zero: tasks("D", 3) gives D0, D1 and D2 with the files
// D0.mp3 to D2.mp3. playingDownloadsPlaysTheFirstAddedSong() spells out the same folder when it
// checks the song's path, so change both together.
QList<DownloadMusicTask> tasks(const QString &prefix, int count)
{
    QList<DownloadMusicTask> out;
    for (int i = 0; i < count; ++i) {
        DownloadMusicTask task;
        task.title = prefix + QString::number(i);
        task.artist = QStringLiteral("Band");
        task.dir = QDir::homePath() + QStringLiteral("/Music/QuzoDownload");
        task.filename = task.title + QStringLiteral(".mp3");
        task.addtime = QStringLiteral("20240102030405006");
        out << task;
    }
    return out;
}

// Tests emit this control's signals themselves, so the back-end's handling of finished downloads
// is exercised without a download being run.
DownloadMusicControl *downloads()
{
    return DownloadMusicControl::GetDownLoadMusicControlPtr();
}

} // namespace

// Each back-end test builds a Rig, calls slots of rig->be and then reads what reached rig->panel
// and rig->queue. The list controller behind ctl() is shared by the tests, which is why init() has
// to empty it before each one.
class TestFavouritesBE : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;
    // Built from m_service, so it has to stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    Accounts m_accounts{m_service};
    // Answers the dialogs and records their titles and the messages. PromptProvider holds its
    // address between init() and cleanup(), so it is reset by assignment and not replaced by a new
    // object.
    ScriptedPrompts m_prompts;

    // A fresh account whose list files exist before its first login.
    QString accountWith(const QList<AccountTest::ListSpec> &lists)
    {
        const QString name = m_accounts.fresh();
        for (const AccountTest::ListSpec &list : lists) {
            // A failed write only warns because QVERIFY expands to a plain return, which does not
            // compile in a function that returns a value. The test then fails later, at its first
            // check on the list.
            if (!AccountTest::writeList(AccountTest::favouriteFile(name, list.name), list.name, list.index,
                                        list.songs))
                qWarning("could not write %s", qPrintable(list.name));
        }
        return name;
    }

    // Logged in with lists Rock (R0 R1), Jazz (J0) and the favourites shown.
    std::unique_ptr<Rig> loggedInWithRockAndJazz(QString *user = nullptr)
    {
        // The indexes fix the order Rock, Jazz that the tests rely on when they pass 0 or 1 to a
        // slot. The songs are titled prefix plus number, so row 1 of Rock is R1.
        const QString name = accountWith({{"Rock", 0, localSongs("R", 2), ""}, {"Jazz", 1, localSongs("J", 1), ""}});
        auto rig = startRig();
        if (!Accounts::logIn(rig->be, name))
            qWarning("login failed");
        if (user)
            *user = name;
        return rig;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        // A QVERIFY that fails in initTestCase() makes Qt Test skip all the test functions, so
        // none of them runs without the local service.
        QVERIFY(m_service.start());
        m_service.protocol.setSongs(BackendTest::webSongPool(m_service.server.baseUrl(), 0, "cn"));
    }

    void init()
    {
        // The script is reset and installed before the logout below, so a prompt raised during
        // this preparation meets an empty script and not the answer of the previous test.
        m_prompts = ScriptedPrompts();
        PromptProvider::setCurrent(&m_prompts);
        // The login belongs to the shared controller and outlives the Rig of the test that made
        // it.
        if (ctl()->IsLogin())
            ctl()->Logout();
        QSettings store(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        store.remove(QStringLiteral("BE_UICTR"));
        // Writes the removal out now, so that a Rig started afterwards does not pick up the modes
        // and types an earlier test had stored.
        store.sync();
        // Both lists live in the controller and not in the Rig. Songs, the current row and the
        // selection would otherwise carry over and upset the row counts, such as the 13 songs
        // expected after adding 3 to 10.
        for (const QString &list : {QStringLiteral("def"), QStringLiteral("web")}) {
            ctl()->DelNode(list, 4, -1);
            ctl()->CurrentPlay(list, -1);
            ctl()->SetSelectedList(list, {});
        }
        // Faults set with fail() would otherwise still hit later tests. The request log is emptied
        // last, so that requests caused by the logout above are not counted by
        // choosingAFreeListenType().
        m_service.server.clearFaults();
        m_service.server.clearRequests();
    }

    // Runs after a failed test too. Rigs are locals of the test functions, so they are already
    // gone when the provider is taken away.
    void cleanup() { PromptProvider::setCurrent(nullptr); }

    // ---- names --------------------------------------------------------------

    void theNameOfANewListFillsTheFirstGap_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("no lists") << QStringList() << QStringLiteral("新建列表1");
        QTest::newRow("1 and 3") << QStringList{QStringLiteral("新建列表1"), QStringLiteral("新建列表3")}
                                 << QStringLiteral("新建列表2");
        // The number has to match as written: 01 does not occupy 1, so the first free name is
        // still the one with 1.
        QTest::newRow("only 01") << QStringList{QStringLiteral("新建列表01")} << QStringLiteral("新建列表1");
        // The order of the names does not matter and other names are passed over: 2 and 1 are
        // taken, so 3 is next.
        QTest::newRow("1 2 and others") << QStringList{QStringLiteral("新建列表2"), QStringLiteral("Rock"),
                                                       QStringLiteral("新建列表1")}
                                        << QStringLiteral("新建列表3");
    }
    void theNameOfANewListFillsTheFirstGap()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        QCOMPARE(MainLabelBE::NextNewFavoriteListName(names), next);
    }

    // ---- login and logout ---------------------------------------------------

    void theFirstLoginCreatesTheDefaultListAndShowsIt()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        auto rig = startRig();
        const QString name = m_accounts.fresh();
        QVERIFY(!rig->be.IsLogin());
        QVERIFY(Accounts::logIn(rig->be, name));
        // Frame 20 is the local list and 21 the favourites. The panel starts on 20 and this login
        // moves it on to 21, while the automatic login in the next test leaves it at 20.
        QCOMPARE(rig->panel.frames, (QList<int>{20, 21}));
        QCOMPARE(rig->be.shownFrame(), 21);
        QCOMPARE(rig->panel.names, QStringList{QStringLiteral("我最爱听")});
        QCOMPARE(rig->panel.selectedName, 0);
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("我最爱听"));
        QVERIFY(QFileInfo::exists(AccountTest::favouriteFile(name, QStringLiteral("我最爱听"))));
        QVERIFY(rig->be.IsLogin());
        QVERIFY(rig->be.IsShowAddSongMenu());
        // Nothing played: the queue holds the list that is shown.
        QCOMPARE(rig->queue.name, QStringLiteral("我最爱听"));
    }

    void anAutomaticLoginLeavesTheLocalListShown()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        const QString name = accountWith({{"Rock", 0, localSongs("R", 2), ""}});
        auto rig = startRig();
        // Drops the events recorded while the Rig started, so the check for an empty event list
        // below speaks of the login alone.
        rig->queue.clear();
        QSignalSpy login(&rig->be, SIGNAL(SignalLogin(bool)));
        // The third argument makes this the automatic login. SignalLogin is still sent and the
        // list names still reach the panel, but neither the frame nor the queue may change.
        QVERIFY(Accounts::logIn(rig->be, name, true));
        QCOMPARE(login.size(), 1);
        QCOMPARE(rig->panel.frames, QList<int>{20});
        QCOMPARE(rig->panel.names, QStringList{"Rock"});
        QVERIFY(rig->queue.events.isEmpty());
        QVERIFY(!QFileInfo::exists(AccountTest::favouriteFile(name, QStringLiteral("我最爱听"))));

        // The favourites appear when their tab is clicked.
        rig->panel.respInit(21);
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("Rock"));
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("R0 R1"));
        QCOMPARE(rig->panel.rows.size(), 2);
    }

    void isLoginFollowsTheListController_data()
    {
        QTest::addColumn<bool>("logout");
        QTest::newRow("logout") << true;
        QTest::newRow("refused login") << false;
    }
    void isLoginFollowsTheListController()
    {
        QFETCH(bool, logout);
        const QString name = m_accounts.fresh();
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name, true));
        QVERIFY(rig->be.IsLogin());
        if (logout) {
            Accounts::logOut(rig->be);
        } else {
            LoginCtroller *login = LoginCtroller::GetLoginCtrIns();
            // The spy is attached before Login() so that the refusal cannot slip by unseen. The
            // test then passes the outcome on itself with SetLogin(false), once the refusal has
            // arrived.
            QSignalSpy refused(login, &LoginCtroller::PasswdErr);
            login->Login(name, QStringLiteral("wrong"), false, false);
            QVERIFY(refused.wait(5000));
            rig->be.SetLogin(false);
        }
        QVERIFY(!rig->be.IsLogin());
        // Frame 21 is chosen again because the first-login test expects the add menu there. Only
        // the lost login can make the answer false here.
        rig->panel.respInit(21);
        QVERIFY(!rig->be.IsShowAddSongMenu());
    }

    void loggingOut_data()
    {
        QTest::addColumn<bool>("favouritePlays");
        QTest::newRow("a favourite list plays") << true;
        QTest::newRow("the local list plays") << false;
    }
    void loggingOut()
    {
        QFETCH(bool, favouritePlays);
        ctl()->InsertList("def", localSongs("S", 3), -1);
        auto rig = loggedInWithRockAndJazz();
        // Login leaves Rock on show in frame 21, so SlotPlay(1) plays R1. Going to frame 20 first
        // makes the same call play S1 from the local list.
        if (!favouritePlays)
            rig->panel.respInit(20);
        rig->be.SlotPlay(1);
        const QString playing = rig->queue.playingTitle();
        QCOMPARE(playing, favouritePlays ? QStringLiteral("R1") : QStringLiteral("S1"));
        // This clears the recorded events but keeps the queue's songs, as the check on the playing
        // title after the logout shows.
        rig->queue.clear();

        QSignalSpy logout(&rig->be, SIGNAL(SignalLogout(bool)));
        Accounts::logOut(rig->be);
        QCOMPARE(logout.size(), 1);
        if (favouritePlays) {
            // The number of list events is left open; what counts is that the queue ends up with
            // no songs and the play state falls to 0.
            QVERIFY(rig->queue.count(QueueEvent::List) >= 1);
            QVERIFY(rig->queue.songs.isEmpty());
            QCOMPARE(rig->be.playState(), 0);
            QVERIFY(rig->be.favoriteNames().isEmpty());
        } else {
            // A local song has nothing to do with the account, so logging out may not send the
            // queue anything: S1 goes on and the play state stays 1.
            QVERIFY(rig->queue.events.isEmpty());
            QCOMPARE(rig->queue.playingTitle(), playing);
            QCOMPARE(rig->be.playState(), 1);
        }
    }

    // ---- renaming, moving, deleting lists --------------------------------------

    void renamingAList_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<bool>("namesShownAgain");
        QTest::newRow("free name") << "Blues" << "Blues" << false;
        // For a refused name listName is the old one and the names are sent to the panel again, so
        // the text typed there gives way to Rock. This goes for a name in use, a blank one and one
        // that differs only by spaces.
        QTest::newRow("name in use") << "Jazz" << "Rock" << true;
        QTest::newRow("blank") << "  " << "Rock" << true;
        QTest::newRow("equal but for spaces") << "Rock " << "Rock" << true;
        // The name is kept as typed, and the songs must then be found in the file that
        // favouriteFile() gives for it.
        QTest::newRow("a name that leaves the folder") << "../x" << "../x" << false;
    }
    void renamingAList()
    {
        QFETCH(QString, newName);
        QFETCH(QString, listName);
        QFETCH(bool, namesShownAgain);
        QString user;
        auto rig = loggedInWithRockAndJazz(&user);
        // The list is playing while it is renamed, because the back-end's playing name, its shown
        // name and the queue's name each have to follow the change.
        rig->be.SlotPlayFavoriteName(0);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("R0"));
        // Created after the login, so the names sent at that point are not part of the count
        // compared below.
        QSignalSpy names(&rig->be, SIGNAL(SignalFavoriteList(QStringList)));

        rig->be.SlotModifyFavoriteName(0, newName);
        QCOMPARE(rig->be.favoriteNames(), (QStringList{listName, "Jazz"}));
        QCOMPARE(ctl()->GetCollectionListName(), (QStringList{listName, "Jazz"}));
        QCOMPARE(rig->be.playingListName(), listName);
        QCOMPARE(rig->be.shownFavoriteName(), listName);
        QCOMPARE(rig->queue.name, listName);
        QCOMPARE(names.size(), namesShownAgain ? 1 : 0);
        if (namesShownAgain)
            QCOMPARE(rig->panel.names, (QStringList{"Rock", "Jazz"}));
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, listName)), QStringLiteral("R0 R1"));
        // The list keeps working under its name.
        rig->be.SlotClickFavoriteName(0);
        QCOMPARE(rig->panel.rows.size(), 2);
    }

    void movingANameReordersTheLists()
    {
        auto rig = loggedInWithRockAndJazz();
        rig->be.SlotMoveFavoriteName(1, 0);
        // The first move already gives Jazz, Rock. Target 5 lies outside the two names, so this
        // second move has to leave that order alone.
        rig->be.SlotMoveFavoriteName(0, 5);
        QCOMPARE(rig->be.favoriteNames(), (QStringList{"Jazz", "Rock"}));
        QCOMPARE(ctl()->GetCollectionListName(), (QStringList{"Jazz", "Rock"}));
    }

    void deletingTheListThatPlays_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("kept") << false;
    }
    void deletingTheListThatPlays()
    {
        QFETCH(bool, confirm);
        QString user;
        auto rig = loggedInWithRockAndJazz(&user);
        rig->be.SlotPlayFavoriteName(0);
        rig->queue.clear();
        // Set before the slot is called, since the dialog is answered while SlotDelFavoriteName()
        // runs. The flag is captured by value because m_prompts keeps the function after this test
        // has returned.
        m_prompts.answer = [confirm](QDialog *dialog) { confirm ? dialog->accept() : dialog->reject(); };

        rig->be.SlotDelFavoriteName(0);
        QCOMPARE(m_prompts.dialogs, QStringList{QStringLiteral("苇音音乐-删除列表")});
        // Rejecting the dialog has to leave everything as it was: no queue event, both lists still
        // there and R0 still playing.
        if (!confirm) {
            QVERIFY(rig->queue.events.isEmpty());
            QCOMPARE(ctl()->GetCollectionListName(), (QStringList{"Rock", "Jazz"}));
            QCOMPARE(rig->queue.playingTitle(), QStringLiteral("R0"));
            return;
        }
        // The queue drops the song before the list goes.
        QVERIFY(!rig->queue.events.isEmpty());
        QCOMPARE(int(rig->queue.events.first().kind), int(QueueEvent::Drop));
        QCOMPARE(rig->queue.events.first().frame, 21);
        QCOMPARE(rig->panel.deleted, QList<int>{0});
        QCOMPARE(ctl()->GetCollectionListName(), QStringList{"Jazz"});
        QVERIFY(!QFileInfo::exists(AccountTest::favouriteFile(user, "Rock")));
        // With Rock gone, Jazz moves up to index 0 and is shown with its single song. The queue
        // takes over Jazz as well but does not start it, hence play state 0.
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("Jazz"));
        QCOMPARE(rig->panel.rows.size(), 1);
        QCOMPARE(rig->be.playState(), 0);
        QCOMPARE(rig->queue.name, QStringLiteral("Jazz"));
    }

    void deletingAnEmptyListAsksNothing()
    {
        const QString name = accountWith({{"Rock", 0, localSongs("R", 2), ""}, {"Empty", 1, {}, ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        // The empty list is put on show first, so deleting it also has to move the selection. It
        // was the last name, so the choice falls back to index 0, Rock, with its two rows.
        rig->be.SlotClickFavoriteName(1);
        rig->be.SlotDelFavoriteName(1);
        QVERIFY(m_prompts.dialogs.isEmpty());
        QCOMPARE(rig->panel.deleted, QList<int>{1});
        QCOMPARE(rig->panel.selectedName, 0);
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("Rock"));
        QCOMPARE(rig->panel.rows.size(), 2);
        // An index outside the names is ignored.
        rig->be.SlotDelFavoriteName(4);
        QCOMPARE(ctl()->GetCollectionListName(), QStringList{"Rock"});
    }

    void deletingTheLastListEmptiesTheTable()
    {
        const QString name = accountWith({{"Solo", 0, localSongs("O", 1), ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        QCOMPARE(rig->panel.rows.size(), 1);
        m_prompts.answer = [](QDialog *dialog) { dialog->accept(); };
        // No list is left to take its place, so the table has to be emptied and not keep the row
        // of the deleted list.
        rig->be.SlotDelFavoriteName(0);
        QVERIFY(rig->panel.rows.isEmpty());
        QVERIFY(ctl()->GetCollectionListName().isEmpty());
        QVERIFY(rig->be.favoriteNames().isEmpty());
    }

    // ---- going on to the next list ----------------------------------------------

    void theAutomaticSwapSkipsAnEmptyList()
    {
        const QString name = accountWith(
            {{"A", 0, localSongs("A", 2), ""}, {"B", 1, {}, ""}, {"C", 2, localSongs("C", 2), ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        rig->be.SlotSortSwapMode(MainLabelBE::AutoSwapOn);
        // Row 1 is the last of A0 and A1, so the end of the list that follows is a natural one.
        rig->be.SlotPlay(1);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("A1"));
        rig->queue.clear();

        rig->listEnded();
        QStringList lists;
        for (const QueueEvent &event : rig->queue.events) {
            if (event.kind == QueueEvent::List)
                lists << event.name + ":" + event.titles;
        }
        // Events are written as name:titles, so "B:" is list B with no songs. The empty list does
        // pass through the queue on the way to C; the swap goes on from there and does not jump
        // straight over it.
        QVERIFY2(lists.contains("B:"), qPrintable(lists.join(", ")));
        QCOMPARE(rig->queue.name, QStringLiteral("C"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("C0"));
        QCOMPARE(rig->panel.selectedName, 2);
        QCOMPARE(rig->be.playingListName(), QStringLiteral("C"));
    }

    void theAutomaticSwapWhileAnotherFrameIsShown()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        const QString name = accountWith(
            {{"A", 0, localSongs("A", 1), ""}, {"B", 1, {}, ""}, {"C", 2, localSongs("C", 1), ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        rig->be.SlotSortSwapMode(MainLabelBE::AutoSwapOn);
        rig->be.SlotPlay(0);
        // The frame on show changes before the list ends, so the swap has to start from the list
        // that plays, A, and not from the one on show.
        rig->panel.respInit(20);
        rig->listEnded();
        QCOMPARE(rig->queue.name, QStringLiteral("C"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("C0"));
        // The local list stays on show.
        QCOMPARE(rig->be.shownFrame(), 20);
        QCOMPARE(rig->panel.rows.size(), 2);
        QCOMPARE(rig->panel.rows.first().title, QStringLiteral("S0"));
    }

    void theAutomaticSwapStopsWhenEveryListIsEmpty()
    {
        const QString name = accountWith({{"E1", 0, {}, ""}, {"E2", 1, {}, ""}, {"E3", 2, {}, ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        rig->be.SlotSortSwapMode(MainLabelBE::AutoSwapOn);
        // The favourites frame becomes the playing frame with a stop report.
        rig->be.SlotBEPlay(-1, 0);
        rig->queue.clear();
        QSignalSpy selected(&rig->be, SIGNAL(SignalFavItemSelected(int)));
        // With three empty lists there is nothing the swap could stop at, so it needs its own end.
        // The test expects one selection signal, no play event and play state 0.
        rig->be.SlotBESwapMusicList();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(rig->queue.count(QueueEvent::Play), 0);
        QCOMPARE(rig->be.playState(), 0);
    }

    // ---- free listening ------------------------------------------------------------

    void aFreeListenListNobodyLooksAtChangesNothing()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        auto rig = startRig();
        QSignalSpy finished(&rig->be, SIGNAL(SignalFreeListFinished()));
        QSignalSpy rows(&rig->be, SIGNAL(SignalMainLabelUpdateList(QList<MainLabelNode>)));
        rig->queue.clear();
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        // Waits until the three songs of the service's pool are in the controller. Without this
        // the checks below could pass simply because the answer had not come yet.
        QTRY_COMPARE(listSongs("web").size(), 3);
        // A signal that must not come can only be checked by giving the event loop a little time
        // to deliver it.
        QTest::qWait(20);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(rows.size(), 0);
        QVERIFY(rig->queue.events.isEmpty());
    }

    void theSameFreeListenListAgainIsIgnored()
    {
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        // The list is complete before the Rig exists, so frame 22 opens with its three rows and a
        // late answer cannot alter the update count taken below.
        QTRY_COMPARE(listSongs("web").size(), 3);
        auto rig = startRig();
        rig->panel.respInit(22);
        QCOMPARE(rig->panel.rows.size(), 3);
        QSignalSpy finished(&rig->be, SIGNAL(SignalFreeListFinished()));
        const int updates = rig->panel.updates;
        // Hands back exactly the songs already on show. The update counter is compared because the
        // rows would look the same after a needless refresh.
        rig->be.SlotUpdateRandomSongList(listSongs("web"));
        QCOMPARE(finished.size(), 0);
        QCOMPARE(rig->panel.updates, updates);
    }

    void choosingAFreeListenType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("colour");
        QTest::newRow("71 cn") << 71 << 1 << "cn";
        QTest::newRow("73 jap") << 73 << 1 << "jap";
        // Type 75 is stored like the others but sends no request, so the web list stays empty.
        QTest::newRow("75 none") << 75 << 0 << "";
    }
    void choosingAFreeListenType()
    {
        QFETCH(int, type);
        QFETCH(int, requests);
        QFETCH(QString, colour);
        auto rig = startRig();
        rig->be.SlotFreeListenType(type);
        QCOMPARE(stored("FreeListenType").toInt(), type);
        QCOMPARE(rig->be.freeListenType(), type);
        // The request goes out asynchronously, so the expected number is waited for. When none is
        // expected there is nothing to wait on, and a fixed 50 ms gives an unwanted one time to
        // show up.
        if (requests)
            QTRY_COMPARE(int(m_service.requestsTo(Paths::freeListen).size()), requests);
        else
            QTest::qWait(50);
        const auto sent = m_service.requestsTo(Paths::freeListen);
        QCOMPARE(int(sent.size()), requests);
        for (const auto &request : sent) {
            QCOMPARE(QString::fromStdString(request.param("color")), colour);
            QCOMPARE(request.param("num"), std::string("20"));
        }
        // The web list has to fill exactly when a request was sent: for 71 and 73 this waits for
        // songs, for 75 it holds at once.
        QTRY_COMPARE(listSongs("web").isEmpty(), requests == 0);
    }

    void theFreeListenListThatEndedIsReplacedAndPlays()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        QTRY_COMPARE(listSongs("web").size(), 3);
        auto rig = startRig();
        rig->panel.respInit(22);
        // Row 2 is the last of the three songs. The frame then changes to 20 before the list ends,
        // so the new list must start from W0 without bringing frame 22 back.
        rig->be.SlotPlay(2);
        rig->panel.respInit(20);
        rig->listEnded();
        rig->queue.clear();
        QSignalSpy finished(&rig->be, SIGNAL(SignalFreeListFinished()));
        rig->be.SlotBERefreshFreeListenList();
        QVERIFY(finished.wait(5000));
        QCOMPARE(rig->queue.name, QStringLiteral("web"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("W0"));
        QCOMPARE(rig->be.shownFrame(), 20);
    }

    void aFailedFreeListenRequestShowsTheNetworkNotice()
    {
        m_service.fail(Paths::freeListen, 500);
        auto rig = startRig();
        QSignalSpy net(&rig->be, SIGNAL(SignalNetStatus(int)));
        rig->be.SlotRefreshFreeListenList();
        QVERIFY(net.wait(5000));
        // The signal carries the back-end's own number and not the service's status: the service
        // answers 500, the slot gets 401.
        QCOMPARE(net.first().first().toInt(), 401);
    }

    // ---- the service's copy -----------------------------------------------------------

    void uploadingTheLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored") << 200 << QStringLiteral("列表上传成功");
        QTest::newRow("refused") << 500 << QStringLiteral("列表上传失败");
    }
    void uploadingTheLists()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        // The fault covers the upload path alone, so the login in loggedInWithRockAndJazz() still
        // goes through.
        if (status != 200)
            m_service.fail(Paths::favouritesUpload, status);
        auto rig = loggedInWithRockAndJazz();
        rig->be.SlotUploadList();
        QTRY_COMPARE(m_prompts.messages, QStringList{message});
    }

    void downloadingTheLists_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("names");
        // A merge keeps the local order and appends what is new, giving Rock, Jazz, Live.
        // Overwriting takes the service's named lists, so Jazz disappears. The unnamed entry of
        // the document shows up among the names in neither case.
        QTest::newRow("merge") << "slotMerge" << QStringList{"Rock", "Jazz", "Live"};
        QTest::newRow("overwrite") << "slotCover" << QStringList{"Rock", "Live"};
        QTest::newRow("cancel") << "slotCancel" << QStringList{"Rock", "Jazz"};
    }
    void downloadingTheLists()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, names);
        ctl()->InsertList("def", localSongs("S", 2), -1);
        QString user;
        auto rig = loggedInWithRockAndJazz(&user);
        m_service.protocol.setFavourites(
            user.toStdString(),
            AccountTest::favouritesDocument({{"", 0, {AccountTest::libSong("Hit")}, ""},
                                             {"Rock", 1, {AccountTest::libSong("R9")}, ""},
                                             {"Live", 2, {AccountTest::libSong("L1")}, ""}},
                                            "20240301120000000")
                .toStdString());
        m_prompts.answer = [answer](QDialog *dialog) {
            // The slot is called by name, so the strings in the data table must match the dialog's
            // slots exactly. For an unknown name invokeMethod() only warns and returns false, and
            // the dialog stays unanswered.
            QMetaObject::invokeMethod(dialog, answer.toLatin1().constData());
        };
        const int frames = rig->panel.frames.size();
        rig->be.SlotDownloadList();
        QTRY_COMPARE(m_prompts.dialogs, QStringList{QStringLiteral("苇音音乐-下载列表")});
        QCOMPARE(ctl()->GetCollectionListName(), names);
        if (answer == "slotCancel") {
            QCOMPARE(rig->panel.frames.size(), frames);
            return;
        }
        QCOMPARE(rig->be.favoriteNames(), names);
        // Login had left frame 21 on show. Once the lists have been replaced the back-end goes
        // back to the local list, and the queue takes it over too.
        QCOMPARE(rig->panel.frames.last(), 20);
        QCOMPARE(rig->be.shownFrame(), 20);
        QCOMPARE(rig->queue.name, QStringLiteral("def"));
    }

    void downloadingListsEqualToTheLocalOnes()
    {
        // Only songs from the web travel, so these lists come back as sent.
        const QString name = accountWith({{"Rock", 0, {AccountTest::libSong("R0")}, ""},
                                          {"Jazz", 1, {AccountTest::libSong("J0")}, ""}});
        auto rig = startRig();
        QVERIFY(Accounts::logIn(rig->be, name));
        // Moves away from the favourites so that the return to frame 21 can be seen. Equal lists
        // end there, while a merge or an overwrite ends in frame 20.
        rig->panel.respInit(20);
        rig->be.SlotUploadList();
        // The upload has to be finished before the download is asked for, or the service may not
        // have a copy yet.
        QTRY_COMPARE(m_prompts.messages.size(), 1);
        rig->be.SlotDownloadList();
        QTRY_COMPARE(m_prompts.messages.size(), 2);
        QCOMPARE(m_prompts.messages.last(), QStringLiteral("列表下载成功"));
        QCOMPARE(rig->panel.frames.last(), 21);
        QCOMPARE(rig->panel.names, (QStringList{"Rock", "Jazz"}));
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("Rock"));
    }

    void downloadingWithoutServerLists()
    {
        auto rig = loggedInWithRockAndJazz();
        rig->be.SlotDownloadList();
        QTRY_COMPARE(m_prompts.messages, QStringList{QStringLiteral("没有历史列表")});
    }

    // ---- finished downloads -----------------------------------------------------------

    void playingDownloadsPlaysTheFirstAddedSong()
    {
        ctl()->InsertList("def", localSongs("S", 10), -1);
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        QTRY_COMPARE(listSongs("web").size(), 3);
        auto rig = startRig();
        rig->panel.respInit(22);
        rig->panel.marks.clear();
        // The ten local songs fill rows 0 to 9, so D0 to D2 land in rows 10 to 12 and playing
        // starts at row 10. Frame 22 was on show, so the jump to 20 comes from this signal.
        emit downloads()->SignalPlayDownloadTaskToDefList(tasks("D", 3));
        QCOMPARE(rig->panel.frames.last(), 20);
        QCOMPARE(rig->be.shownFrame(), 20);
        QCOMPARE(listSongs("def").size(), 13);
        QCOMPARE(rig->queue.last(QueueEvent::Play)->row, 10);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("D0"));
        QVERIFY(rig->panel.marks.contains(qMakePair(10, 1)));
        QCOMPARE(listSongs("def").at(10).src, QDir::homePath() + QStringLiteral("/Music/QuzoDownload/D0.mp3"));
    }

    void downloadsForTheListThatPlaysReachTheQueue_data()
    {
        QTest::addColumn<bool>("favourite");
        QTest::newRow("favourite list") << true;
        QTest::newRow("local list") << false;
    }
    void downloadsForTheListThatPlaysReachTheQueue()
    {
        QFETCH(bool, favourite);
        ctl()->InsertList("def", localSongs("S", 2), -1);
        QString user;
        auto rig = loggedInWithRockAndJazz(&user);
        if (!favourite)
            rig->panel.respInit(20);
        rig->be.SlotPlay(0);
        // Another list is shown while the songs come.
        rig->panel.respInit(favourite ? 20 : 21);
        rig->queue.clear();
        const int rows = rig->panel.updates;
        if (favourite)
            emit downloads()->SignalAddDownloadTaskToFavList(tasks("D", 2), QStringLiteral("Rock"));
        else
            emit downloads()->SignalAddDownloadTaskToDefList(tasks("D", 2));
        // Both songs arrive in one add event. The panel's update count must not move, because the
        // list that grew is not on show.
        QCOMPARE(rig->queue.count(QueueEvent::Add), 1);
        QCOMPARE(rig->queue.last(QueueEvent::Add)->titles, QStringLiteral("D0 D1"));
        QCOMPARE(rig->panel.updates, rows);
        if (favourite)
            QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, "Rock")), QStringLiteral("R0 R1 D0 D1"));
        else
            QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 S1 D0 D1"));
    }

    void downloadsIntoANewList()
    {
        ctl()->InsertList("def", localSongs("S", 2), -1);
        QString user;
        auto rig = loggedInWithRockAndJazz(&user);
        rig->panel.respInit(20);
        emit downloads()->SignalAddDownloadTaskToNewList(tasks("D", 2));
        QCOMPARE(rig->be.shownFrame(), 21);
        QCOMPARE(rig->panel.names, (QStringList{"Rock", "Jazz", QStringLiteral("新建列表1")}));
        // The new list follows Rock at 0 and Jazz at 1, so index 2 is both chosen and opened for
        // editing its name. The songs are already on disk under the provisional name by then.
        QCOMPARE(rig->panel.editing, 2);
        QCOMPARE(rig->be.chosenFavorite(), 2);
        QCOMPARE(titlesOf(favSongs(QStringLiteral("新建列表1"))), QStringLiteral("D0 D1"));
        QCOMPARE(rig->panel.rows.size(), 2);
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, QStringLiteral("新建列表1"))),
                 QStringLiteral("D0 D1"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class; otherwise the meta-object code would be undefined at link time.
HARMOVO_TEST_MAIN(TestFavouritesBE)
#include "tst_favouritesbe.moc"
