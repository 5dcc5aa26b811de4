/*
 * Drives the shared list controller both by direct calls and by signals emitted on the web page
 * and the thread manager, then checks lists, relayed signals and the favourites file. Controller,
 * favourites manager and page live for the whole run, and Qt Test calls the slots in the order
 * they are declared, so state passes from one test to the next. The songs sent to "web" early on
 * are read back by the following test, and the login made halfway stays in force until the logout
 * test. Moving or removing a test can therefore break later ones.
 */
#include "app/core/AppPaths.h"
#include "app/online/CThreadMgr.h"
#include "app/online/CWebPage.h"
#include "app/online/LoginCtroller.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/FavoriteListModelMgr.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/RandomListModel.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QSignalSpy>

using namespace AccountTest;

namespace {

WEBBASE::MusicInfor pageSong(const QString &title, const QString &src, bool playNow)
{
    WEBBASE::MusicInfor song;
    song.title = title;
    song.artist = "Singer";
    song.album = "Album";
    song.src = src;
    song.lrcUrl = "http://host/" + title + ".lrc";
    song.libUrl = "http://host/lib/" + title;
    song.libID = "lib-" + title;
    song.length = 245;
    song.playNow = playNow;
    song.createTime = "20240102030405006";
    return song;
}

CListControler *ctl()
{
    return CListControler::GetCtrlInstance();
}

FavoriteListModelMgr *favourites()
{
    return FavoriteListModelMgr::GetInsCollModMgr();
}

// Logs ann in the way the login controller does: lists first, then the data.
void loginAnn(const QString &nick = QStringLiteral("Ann"))
{
    // The manager accepts the user whatever nick is, while the controller ignores the login data
    // if nick is empty. Passing an empty nick thus leaves a user with lists but no login.
    favourites()->SetUserInfo(user("ann"));
    ctl()->GetLoginData("ann", nick, DesBase64::PlainText2CipherText("pw"), "<login>true</login>");
}

QString localTitles()
{
    QList<MB::MusicInfor> songs;
    ctl()->GetSongList(songs, "def");
    return titles(songs);
}

} // namespace

class TestListControler : public QObject
{
    Q_OBJECT

    CWebPage *m_page = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        clearPlayLists();
        // The list has to be on disk before the first SetUserInfo for ann, which is when the
        // manager is expected to offer it. Later tests rely on these three songs and their order.
        QVERIFY(writeList(favouriteFile("ann", "Rock"), "Rock", 0, {libSong("R1"), libSong("R2"), libSong("R3")}));
        // A page that exists before the controller is the one it uses.
        m_page = new CWebPage(nullptr);
        CWebPage::s_webPage = m_page;
    }

    void theControllerIsOneForTheProcess()
    {
        CListControler *first = CListControler::GetCtrlInstance();
        QCOMPARE(CListControler::GetCtrlInstance(), first);
        // Creating the controller must not have replaced the page set up beforehand, or signals
        // emitted on m_page would reach nobody.
        QCOMPARE(CWebPage::s_webPage, m_page);
        // Before anything answered, an unknown name gives -1.
        QCOMPARE(first->GetCurrentIndex("other"), -1);
    }

    void currentRowOfTheLastListAsked()
    {
        // The emitted signal takes the place of a service reply and fills "web" with rows 0 to 2,
        // so row 2 below is the last one.
        emit CThreadMgr::GetThreadMgr()->SendRandMusicLst({libSong("w0"), libSong("w1"), libSong("w2")});
        ctl()->CurrentPlay("web", 2);
        QCOMPARE(ctl()->GetCurrentIndex("web"), 2);
        // A name that is not a local list gets the answer given for the list asked before it, here
        // 2 from "web". "Rock" is a favourites list, and this call does not look there.
        QCOMPARE(ctl()->GetCurrentIndex("other"), 2);
        QCOMPARE(ctl()->GetCurrentIndex("Rock"), 2);
    }

    void webListAnswersForItself()
    {
        // Marking an error in "web" and inserting into it have no effect: no error is reported,
        // and the list read at the end still has just its three songs.
        ctl()->SetErrorMusic("web", 0);
        ctl()->InsertNode("web", libSong("never"), -1);
        QVERIFY(ctl()->hasSameMusic("web"));
        QVERIFY(!ctl()->hasErrorMusic("web"));
        QVERIFY(ctl()->hasSameMusic("Rock"));
        QVERIFY(!ctl()->hasErrorMusic("Rock"));
        // The song put in beforehand shows that GetSongList leaves its output alone for a name it
        // does not serve. GetFavSongList differs: it empties the output when it has nothing to
        // give.
        QList<MB::MusicInfor> out{libSong("kept")};
        ctl()->GetSongList(out, "Rock");
        QCOMPARE(titles(out), QString("kept"));
        ctl()->GetSongList(out, "web");
        QCOMPARE(titles(out), QString("w0 w1 w2"));
    }

    void favouritesAreRefusedWhileLoggedOut()
    {
        // Only the manager learns of the user here. Its lists are loaded, yet the controller
        // refuses access because its own login state is what counts.
        favourites()->SetUserInfo(user("ann"));
        QVERIFY(!ctl()->IsLogin());
        QVERIFY(ctl()->GetCollectionListName().isEmpty());
        QList<MB::MusicInfor> out{libSong("x")};
        ctl()->GetFavSongList(out, "Rock");
        QVERIFY(out.isEmpty());
        ctl()->DelFavNode("Rock", 1, 0);
        ctl()->CreateNewList("new");
        // The manager is asked directly, since the controller would answer with nothing whether or
        // not the edits had gone through.
        QCOMPARE(favourites()->GetMusicList("Rock").size(), 3);
        QVERIFY(!favourites()->GetCollectLstName().contains("new"));
    }

    void loginDataWithAnEmptyFieldIsIgnored()
    {
        loginAnn(QString());
        QVERIFY(!ctl()->IsLogin());
        QVERIFY(m_page->UserInfo().isEmpty());
        QVERIFY(ctl()->GetCollectionListName().isEmpty());
    }

    void loginOpensTheFavourites()
    {
        loginAnn();
        QVERIFY(ctl()->IsLogin());
        QCOMPARE(m_page->UserInfo().value("LoginName").toString(), QString("ann"));
        QCOMPARE(m_page->UserInfo().value("UserName").toString(), QString("Ann"));
        QCOMPARE(ctl()->GetCollectionListName(), QStringList({"Rock"}));
        QList<MB::MusicInfor> out;
        ctl()->GetFavSongList(out, "Rock");
        QCOMPARE(titles(out), QString("R1 R2 R3"));
        // The output still holds three songs from the call before, so an empty result proves that
        // an unknown name clears it.
        ctl()->GetFavSongList(out, "nope");
        QVERIFY(out.isEmpty());
    }

    void favouriteNamesAreExact()
    {
        // DelNode does not reach favourites even with a matching name, and "rock" fails on the
        // case of its first letter. Only the third call removes row 0, R1, from memory and from
        // the file.
        ctl()->DelNode("Rock", 1, 0);
        ctl()->DelFavNode("rock", 1, 0);
        QCOMPARE(titles(favourites()->GetMusicList("Rock")), QString("R1 R2 R3"));
        ctl()->DelFavNode("Rock", 1, 0);
        QCOMPARE(titles(favourites()->GetMusicList("Rock")), QString("R2 R3"));
        QCOMPARE(storedTitles(favouriteFile("ann", "Rock")), QString("R2 R3"));
    }

    void favouriteEditsThatChangeNothing()
    {
        // A song without a title is not inserted, so the two songs left by the previous test
        // remain.
        MB::MusicInfor untitled = libSong("u");
        untitled.Title.clear();
        ctl()->InsertFavNode("Rock", untitled, -1);
        QCOMPARE(favourites()->GetMusicList("Rock").size(), 2);
        // Renaming a list to its own name counts as success and changes nothing.
        QVERIFY(ctl()->ChangeListName("Rock", "Rock"));
        ctl()->CreateNewList("Jazz");
        ctl()->MoveMusicName(0, 0);
        QCOMPARE(ctl()->GetCollectionListName(), QStringList({"Rock", "Jazz"}));
        // Moving row 0 to row 1 turns Rock, Jazz into Jazz, Rock, whereas the move from 0 to 0
        // above kept the order.
        ctl()->MoveMusicName(0, 1);
        QCOMPARE(ctl()->GetCollectionListName(), QStringList({"Jazz", "Rock"}));
    }

    void pageSongsJoinTheLocalList_data()
    {
        QTest::addColumn<bool>("playNow");
        QTest::newRow("play now") << true;
        QTest::newRow("only add") << false;
    }

    void pageSongsJoinTheLocalList()
    {
        QFETCH(bool, playNow);
        // Empties the local list first, because it outlives the test function and the size check
        // below expects one song for either data row.
        ctl()->DelNode("def", 4, -1);
        QSignalSpy added(ctl(), &CListControler::AddSong);
        emit m_page->AddSong(pageSong("One", "http://host/one.mp3", playNow));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(1).toBool(), playNow);
        const MB::MusicInfor sent = added.first().at(0).value<MB::MusicInfor>();
        QCOMPARE(sent.Title, QString("One"));
        QCOMPARE(sent.libID, QString("lib-One"));
        QCOMPARE(sent.length, 245);
        QCOMPARE(sent.createTime, QString("20240102030405006"));
        QList<MB::MusicInfor> songs;
        ctl()->GetSongList(songs, "def");
        QCOMPARE(songs.size(), 1);
        // The page's playNow flag ends up as the playing mark of the stored song, as well as the
        // second argument of the signal.
        QCOMPARE(songs.first().playing, playNow);
        QCOMPARE(songs.first().src, QString("http://host/one.mp3"));
        QCOMPARE(songs.first().lrcUrl, QString("http://host/One.lrc"));
    }

    void pageListJoinsTheLocalList()
    {
        ctl()->DelNode("def", 4, -1);
        QSignalSpy added(ctl(), &CListControler::AddSongList);
        emit m_page->AddSongList({pageSong("A", "http://h/a.mp3", false), pageSong("B", "https://h/b.mp3", true),
                                  pageSong("C", "http://h/c.mp3", false)});
        QCOMPARE(added.count(), 1);
        // A list is announced with false even though B asks to be played, unlike a single song,
        // whose own flag is passed on.
        QVERIFY(!added.first().at(1).toBool());
        QCOMPARE(titles(added.first().at(0).value<QList<MB::MusicInfor>>()), QString("A B C"));
        QCOMPARE(localTitles(), QString("A B C"));
        // An empty list is not announced, so the count stays at 1.
        emit m_page->AddSongList({});
        QCOMPARE(added.count(), 1);
    }

    void pageSongsMustStreamFromTheWeb()
    {
        ctl()->DelNode("def", 4, -1);
        QSignalSpy one(ctl(), &CListControler::AddSong), many(ctl(), &CListControler::AddSongList);
        // A single song whose source is a file address or a local path is dropped without a
        // signal. In a list only the offending songs are dropped, so "ok" still arrives and one
        // signal is sent.
        emit m_page->AddSong(pageSong("passwd", "file:///etc/passwd", true));
        emit m_page->AddSong(pageSong("mine", QDir::homePath() + "/Music/a.mp3", true));
        emit m_page->AddSongList({pageSong("x", "/etc/shadow", true), pageSong("ok", "http://h/ok.mp3", false)});
        QCOMPARE(one.count(), 0);
        QCOMPARE(many.count(), 1);
        QVERIFY(!many.first().at(1).toBool());
        QCOMPARE(localTitles(), QString("ok"));
    }

    void localInsertsForgetTheFavouritesState()
    {
        ctl()->CurrentFavPlay("Rock", 1);
        ctl()->SetFavSelectedList("Rock", {0});
        // An insert without a playing song leaves the favourites' current row at 1. The second
        // insert brings a song marked as playing, which takes over playback and so resets both
        // current row and selection.
        ctl()->InsertList("def", {libSong("quiet")}, -1);
        QCOMPARE(ctl()->GetFavCurrentIndex("Rock"), 1);
        MB::MusicInfor playing = libSong("loud");
        playing.playing = true;
        ctl()->InsertList("def", {playing}, -1);
        QCOMPARE(ctl()->GetFavCurrentIndex("Rock"), -1);
        QVERIFY(ctl()->GetFavSelectedList("Rock").isEmpty());
    }

    void logoutKeepsTheListsButNotTheirState()
    {
        ctl()->CurrentFavPlay("Rock", 1);
        ctl()->SetFavSelectedList("Rock", {0, 1});
        ctl()->Logout();
        QVERIFY(!ctl()->IsLogin());
        QVERIFY(m_page->UserInfo().isEmpty());
        QVERIFY(ctl()->GetCollectionListName().isEmpty());
        // After logout the controller lists no favourites, but the manager still holds the songs.
        // Only the current row and the selection are reset there.
        QCOMPARE(titles(favourites()->GetMusicList("Rock")), QString("R2 R3"));
        QCOMPARE(favourites()->GetMusicModel("Rock")->GetCurrentIndex(), -1);
        QVERIFY(favourites()->GetMusicModel("Rock")->GetSelectedList().isEmpty());
    }

    void aPageAsksToLogOut()
    {
        loginAnn();
        QSignalSpy relayed(ctl(), &CListControler::WebLogout), asked(ctl(), &CListControler::WebLogin);
        // A login request from the page is merely relayed and does not disturb the present login,
        // while a logout request is relayed and also carried out.
        emit m_page->WebLogin();
        QCOMPARE(asked.count(), 1);
        QVERIFY(ctl()->IsLogin());
        emit m_page->WebLogout();
        QCOMPARE(relayed.count(), 1);
        QVERIFY(!ctl()->IsLogin());
    }

    void aFailedLoginLeavesNobodyLoggedIn()
    {
        OnlineTest::Service service;
        QVERIFY(service.start());
        service.protocol.addAccount({"ann", OnlineTest::str(DesBase64::PlainText2CipherText("pw")), "Ann", "7"});
        LoginCtroller *login = LoginCtroller::GetLoginCtrIns();
        QSignalSpy succ(login, &LoginCtroller::LoginSucc), refused(login, &LoginCtroller::PasswdErr),
            failed(login, &LoginCtroller::LoginFail);
        // Each failing attempt follows an accepted one, so there is a login to lose. Otherwise the
        // checks for being logged out would pass without proving anything.
        login->Login("ann", "pw", false, false);
        QVERIFY(succ.wait(5000));
        QVERIFY(ctl()->IsLogin());
        login->Login("ann", "wrong", false, false);
        QVERIFY(refused.wait(5000));
        QVERIFY(!ctl()->IsLogin());

        login->Login("ann", "pw", false, false);
        QVERIFY(succ.wait(5000));
        // The failure is switched on only after the second accepted login, since it affects the
        // login path itself. An error status must end the login just as a wrong password does.
        service.fail(HarmovoService::Paths::login, 503);
        login->Login("ann", "pw", false, false);
        QVERIFY(failed.wait(5000));
        QVERIFY(!ctl()->IsLogin());
        QVERIFY(ctl()->GetCollectionListName().isEmpty());
    }

    void freeListenListsAreRelayed()
    {
        QSignalSpy lists(ctl(), &CListControler::UpdateRandList), errors(ctl(), &CListControler::NetwkError);
        ctl()->randomListModel()->SetPlayList(QString(), {});
        emit CThreadMgr::GetThreadMgr()->NetworkError("down");
        // One network error produces one list signal and one error signal, as the model sends its
        // list again along with the error text.
        QCOMPARE(lists.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QString("down"));
    }
};

HARMOVO_TEST_MAIN(TestListControler)
#include "tst_listcontroler.moc"
