// The JavaScript bridge of the shared page, called from script in real
// pages of the local service.

#include "app/core/AppPaths.h"
#include "app/online/CWebPage.h"
#include "app/online/MVDialog.h"
#include "app/online/MvPage.h"
#include "app/online/SearchMusic.h"
#include "app/online/WebHosts.h"
#include "app/playlists/CListControler.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebView>

using WebTest::bridgeType;
using WebTest::js;

namespace {

// The page counts each call of its global OnSoftLoginStatChanged in logins. Loading it again
// starts a new document, so the count begins at 0 after every loadBlank().
const char *const kBlank = "<!DOCTYPE html><html><head><script>var logins=0;"
                           "function OnSoftLoginStatChanged(){++logins;}</script></head><body></body></html>";

// Joins titles with a space, the character the pool's own titles contain ("Song 1 Song 2"), so the
// result is good for comparing whole strings but cannot be split back into titles.
QString titlesOf(const QList<WEBBASE::MusicInfor> &songs)
{
    QStringList titles;
    for (const WEBBASE::MusicInfor &song : songs)
        titles << song.title;
    return titles.join(QLatin1Char(' '));
}

// Reads the list "def" back from the list controller, so a test sees what really arrived there and
// not just what the page signalled. The order of the list is kept, and '|' separates titles
// because they contain spaces.
QString localTitles()
{
    QList<MB::MusicInfor> songs;
    CListControler::GetCtrlInstance()->GetSongList(songs, QStringLiteral("def"));
    QStringList titles;
    for (const MB::MusicInfor &song : songs)
        titles << song.Title;
    return titles.join(QLatin1Char('|'));
}

} // namespace

// Drives one shared page from script and checks the signals, the local list and the values that
// come back. Qt Test runs the private slots in the order they are declared, with initTestCase
// first, and the page, the login and the local list carry over from one slot to the next. A slot
// that needs a fresh document calls loadBlank() itself; addSong uses whatever document is loaded.
// Moving a slot can therefore break others: loginDataThroughTheBridge, for one, expects that
// nobody has logged in before it.
class TestBridge : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    // Borrowed from the list controller in initTestCase and not deleted here; frame() and
    // loadBlank() may only be used after that.
    CWebPage *m_page = nullptr;

    QWebFrame *frame() { return m_page->mainFrame(); }

    bool loadBlank() { return WebTest::load(m_page, m_service.url("/blank.html")); }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.startWithSongs(3));
        m_service.page("/blank.html", kBlank);
        // The list controller makes the shared page, as at start-up.
        m_page = CListControler::GetCtrlInstance()->AttachWebPage();
        // Equality alone would also hold if both pointers were null, so the check on the next line
        // is needed as well.
        QCOMPARE(m_page, CWebPage::s_webPage);
        QVERIFY(m_page);
        QVERIFY(loadBlank());
        QCOMPARE(bridgeType(frame()), QStringLiteral("object"));
    }

    // Each song is written src:libID:title, and a space separates songs. Without a space the text
    // is taken as one song and needs both src and libID. With a space it is a list, where an entry
    // is dropped only for a missing src, so "sa:1:A :2:B sc:3:C" leaves A and C. A list with
    // nothing left sends no signal.
    void addSong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("single");  // the one song signalled, or none
        QTest::addColumn<QString>("list");    // the list signalled, or none
        QTest::newRow("no libID") << "sa::A" << "" << "";
        // The trailing space alone turns the text into a list, so the same song that is refused in
        // the row above is now passed on without its libID.
        QTest::newRow("no libID, then a space") << "sa::A " << "" << "A";
        QTest::newRow("one complete") << "sa:1:A" << "A" << "";
        QTest::newRow("middle without src") << "sa:1:A :2:B sc:3:C" << "" << "A C";
        QTest::newRow("last without src") << "sa:1:A sb:2:B :3:C" << "" << "A B";
        QTest::newRow("none with src") << ":1:A :2:B" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("ten parts") << "a:b:c:d:e:f:g:h:i:j" << "" << "";
    }

    // The row's text is put between single quotes in the script without escaping, so rows must not
    // contain a quote, a backslash or a line break. An empty expected value means that the signal
    // must not be sent at all.
    void addSong()
    {
        QFETCH(QString, text);
        QSignalSpy one(m_page, &CWebPage::AddSong);
        QSignalSpy many(m_page, &CWebPage::AddSongList);
        js(frame(), QStringLiteral("Vantor.AddSong(%1)").arg(QStringLiteral("'") + text + QStringLiteral("'")));
        QFETCH(QString, single);
        QFETCH(QString, list);
        QCOMPARE(one.size(), single.isEmpty() ? 0 : 1);
        if (!single.isEmpty())
            QCOMPARE(one.first().at(0).value<WEBBASE::MusicInfor>().title, single);
        QCOMPARE(many.size(), list.isEmpty() ? 0 : 1);
        if (!list.isEmpty())
            QCOMPARE(titlesOf(many.first().at(0).value<QList<WEBBASE::MusicInfor>>()), list);
    }

    void aSearchPageSongReachesTheLocalList()
    {
        // waitForLoad() starts listening only after the load was requested, so nothing that runs
        // the event loop may come between these two lines, or the finish could be missed.
        SearchMusic().loadSearchPage(QStringLiteral("Song 2 歌"), QStringLiteral("song"));
        QVERIFY(WebTest::waitForLoad(frame()));
        // The service saw the word decoded as typed.
        QCOMPARE(js(frame(), "document.getElementById('word').textContent").toString(), QStringLiteral("Song 2 歌"));
        QCOMPARE(js(frame(), "document.getElementById('type').textContent").toString(), QStringLiteral("song"));

        QSignalSpy one(m_page, &CWebPage::AddSong);
        // The page's index starts at 0, so this is song 1 of the pool: an odd number, hence
        // "Artist & Co", whose ampersand must survive the way through the page.
        js(frame(), QStringLiteral("addSong(0)"));
        QCOMPARE(one.size(), 1);
        const WEBBASE::MusicInfor song = one.first().at(0).value<WEBBASE::MusicInfor>();
        // The address travelled enciphered.
        QCOMPARE(song.src, QString::fromStdString(m_service.server.baseUrl() + "/song1.mp3"));
        QCOMPARE(song.artist, QStringLiteral("Artist & Co"));
        QVERIFY(!song.playNow);
        // Only the end of the list is compared, because the list is shared and may hold songs from
        // earlier tests.
        QVERIFY(localTitles().endsWith(QStringLiteral("Song 1")));

        js(frame(), QStringLiteral("playSong(1)"));
        // The spy keeps the signal of addSong(0), so the total is 2 and the new song is the last
        // one. playNow is what tells playing from adding.
        QCOMPARE(one.size(), 2);
        QVERIFY(one.last().at(0).value<WEBBASE::MusicInfor>().playNow);

        QSignalSpy many(m_page, &CWebPage::AddSongList);
        js(frame(), QStringLiteral("addAll()"));
        QCOMPARE(many.size(), 1);
        QCOMPARE(titlesOf(many.first().at(0).value<QList<WEBBASE::MusicInfor>>()),
                 QStringLiteral("Song 1 Song 2 Song 3"));
        // Song 1 came from addSong(0), Song 2 from playSong(1) and the last three from addAll().
        // Songs already in the list are added again, not merged.
        QVERIFY(localTitles().endsWith(QStringLiteral("Song 1|Song 2|Song 1|Song 2|Song 3")));
    }

    void loginDataThroughTheBridge()
    {
        QVERIFY(loadBlank());
        const QString read = QStringLiteral("Vantor.QUZO_GetLoginUserInfo()");
        QVERIFY(js(frame(), read).toMap().isEmpty());

        // The length 22 is 17 characters of markup, the zero byte and the 4 of "tail". It has to
        // be given, since the constructor would otherwise stop at the zero byte. The page must get
        // only the 17 characters before it.
        m_page->SetLoginInfo("ann", QStringLiteral("安"), "cipher", QByteArray("<login>ok</login>\0tail", 22));
        QVariantMap user = js(frame(), read).toMap();
        // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order.
        QCOMPARE(user.keys(), (QStringList{"LoginData", "LoginName", "PassKey", "UserName"}));
        QCOMPARE(user.value("LoginName").toString(), QStringLiteral("ann"));
        QCOMPARE(user.value("UserName").toString(), QStringLiteral("安"));
        QCOMPARE(user.value("LoginData").toString(), QStringLiteral("<login>ok</login>"));
        QCOMPARE(js(frame(), "logins").toInt(), 1);

        // One value missing: the data stay, the pages still hear of it.
        m_page->SetLoginInfo("bob", "Bob", QString(), "<login/>");
        QCOMPARE(js(frame(), read).toMap().value("LoginName").toString(), QStringLiteral("ann"));
        QCOMPARE(js(frame(), "logins").toInt(), 2);

        // The page reads nothing right after its own logout.
        QSignalSpy logout(m_page, &CWebPage::WebLogout);
        // Both calls are in one script, so the event loop gets no turn between them: the login
        // data must be gone by the time QUZO_Logout() returns.
        QVERIFY(js(frame(), "Vantor.QUZO_Logout(); Vantor.QUZO_GetLoginUserInfo()").toMap().isEmpty());
        QCOMPARE(logout.size(), 1);

        QSignalSpy login(m_page, &CWebPage::WebLogin);
        js(frame(), "Vantor.QUZO_BeginLogin()");
        QCOMPARE(login.size(), 1);
    }

    void pagesCannotForgeOrDropTheBridge()
    {
        QVERIFY(loadBlank());
        QCOMPARE(js(frame(), "typeof Vantor.SetUserInfo").toString(), QStringLiteral("undefined"));
        QCOMPARE(js(frame(), "typeof Vantor.ClearUserInfo").toString(), QStringLiteral("undefined"));
        m_page->SetLoginInfo("ann", "Ann", "cipher", "<login/>");
        // deleteLater is a public slot of every QObject, so script might reach it. It only posts a
        // deletion, so the next two lines make any pending one happen before the login is read.
        // Without them the test could pass on an object about to vanish.
        js(frame(), "Vantor.deleteLater()");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
        QCOMPARE(js(frame(), "Vantor.QUZO_GetLoginUserInfo().LoginName").toString(), QStringLiteral("ann"));
        m_page->Logout();
    }

    void softInfoAndPageSwitch()
    {
        QVERIFY(loadBlank());
        // The temporary settings object writes the value the page should report as its version;
        // settings objects of the same names share their values within the process.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue("VERSION", "2.0.1");
        const QVariantMap info = js(frame(), "Vantor.QUZO_GetSoftInfo()").toMap();
        QCOMPARE(info.keys(), (QStringList{"adtag", "installuuid", "version"}));
        QCOMPARE(info.value("version").toString(), QStringLiteral("2.0.1"));
        QCOMPARE(info.value("adtag").toString(), QStringLiteral("quzo"));
        QCOMPARE(info.value("installuuid").toString().size(), 61);
        // The identifier is made once and kept.
        const QString id = info.value("installuuid").toString();
        QCOMPARE(js(frame(), "Vantor.QUZO_GetSoftInfo().installuuid").toString(), id);
        // A damaged identifier is renewed; the braces and dashes are not checked.
        QSettings store(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        QString tampered = id;
        // Swaps '0' and '1', and turns any other character into '0', so the result always differs
        // from the original while the length stays 61.
        tampered[20] = tampered[20] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        store.setValue("Log/InstallUUID", tampered.toLatin1());
        const QString renewed = js(frame(), "Vantor.QUZO_GetSoftInfo().installuuid").toString();
        QVERIFY(renewed != tampered && renewed.size() == 61);
        QString rebraced = renewed;
        rebraced[0] = QLatin1Char('(');
        store.setValue("Log/InstallUUID", rebraced.toLatin1());
        // The altered text comes back as it was stored, which also shows that the stored value is
        // read again on each call and not remembered from the last one.
        QCOMPARE(js(frame(), "Vantor.QUZO_GetSoftInfo().installuuid").toString(), rebraced);

        QSignalSpy show(m_page, &CWebPage::SignalShowPage);
        js(frame(), "Vantor.QUZO_ShowPage('download')");
        js(frame(), "Vantor.QUZO_ShowPage('download', 'x')");
        // Two calls but one signal: the call with a second argument must not switch the page.
        QCOMPARE(show.size(), 1);
        QCOMPARE(show.first().at(0).toString(), QStringLiteral("download"));
    }

    // Only the service's frames get the bridge, in the shared page and in
    // the music-video window alike.
    void theBridgeGoesOnlyToServiceFrames_data()
    {
        QTest::addColumn<bool>("videoWindow");
        QTest::newRow("shared page") << false;
        QTest::newRow("music-video window") << true;
    }

    // A second service plays the foreign site, and the frames reach it in different ways:
    // directly, by redirect, with a misleading base address, and by later navigation. The same
    // checks run on the shared page or on the video window's page, depending on the row.
    void theBridgeGoesOnlyToServiceFrames()
    {
        QFETCH(bool, videoWindow);
        HarmovoService::TestService other;
        QVERIFY(other.start());
        other.serveBytes("/foreign.html", "<html><body>foreign</body></html>", "text/html");
        // A foreign page that names the service as its base address, and
        // runs script after it, so the window object is made with it set.
        other.serveBytes("/based.html", "<html><head><base href='" + m_service.server.baseUrl() + "/'>"
                                        "<script>var early = typeof Vantor;</script></head>"
                                        "<body>based</body></html>", "text/html");
        m_service.page("/child.html", "<html><body>child</body></html>");
        m_service.page("/child2.html", "<html><body>child 2</body></html>");
        // The frame asks for an address of the service but ends up with a foreign document, so the
        // decision must rest on where the load arrives, not on what was requested.
        m_service.server.handle("GET", "/away", [&other](const HarmovoService::RequestRecord &) {
            HarmovoService::Reply reply;
            reply.status = 302;
            reply.headers["Location"] = other.baseUrl() + "/foreign.html";
            return reply;
        });
        m_service.page("/frames.html", "<html><body><iframe name='own' src='/child.html'></iframe>"
                                       "<iframe name='foreign' src='" + other.baseUrl() + "/foreign.html'></iframe>"
                                       "<iframe name='redirected' src='/away'></iframe>"
                                       "<iframe name='based' src='" + other.baseUrl() + "/based.html'></iframe>"
                                       "<iframe name='blank'></iframe></body></html>");

        QWebPage *page = m_page;
        if (videoWindow) {
            MVDialog *window = MVDialog::getMvDialog();
            page = window->page();
            // The spy has to exist before the load begins. Unlike WebTest::load(), this wait does
            // not look at the success flag; the checks on the frames below show whether the pages
            // arrived.
            QSignalSpy loaded(page, &QWebPage::loadFinished);
            window->load(m_service.url("/frames.html"));
            QVERIFY(loaded.wait(15000));
        } else {
            QVERIFY(WebTest::load(page, m_service.url("/frames.html")));
        }
        QWebFrame *main = page->mainFrame();
        QCOMPARE(bridgeType(main), QStringLiteral("object"));
        QWebFrame *own = WebTest::childFrame(main, "own");
        QVERIFY(own);
        QCOMPARE(bridgeType(own), QStringLiteral("object"));
        QCOMPARE(bridgeType(WebTest::childFrame(main, "foreign")), QStringLiteral("undefined"));
        QWebFrame *redirected = WebTest::childFrame(main, "redirected");
        // Proves that the redirect was followed. A frame that had failed to load could also lack
        // the bridge, and the next check would then say nothing.
        QCOMPARE(js(redirected, "document.body.textContent").toString(), QStringLiteral("foreign"));
        QCOMPARE(bridgeType(redirected), QStringLiteral("undefined"));
        QWebFrame *based = WebTest::childFrame(main, "based");
        // Confirms that the base address really is the service's, so the missing bridge shows that
        // the document's own address decides. The value of early covers the moment when the page's
        // first script ran.
        QCOMPARE(js(based, "document.baseURI").toString(), QString::fromStdString(m_service.server.baseUrl() + "/"));
        QCOMPARE(js(based, "early").toString(), QStringLiteral("undefined"));
        QCOMPARE(bridgeType(based), QStringLiteral("undefined"));
        // A blank child shares the service page's origin until it loads a
        // foreign page.
        QWebFrame *blank = WebTest::childFrame(main, "blank");
        QVERIFY(blank);
        QCOMPARE(bridgeType(blank), QStringLiteral("object"));
        js(blank, QStringLiteral("location.href='%1/foreign.html'").arg(QString::fromStdString(other.baseUrl())));
        QVERIFY(WebTest::waitForLoad(blank));
        QCOMPARE(js(blank, "document.body.textContent").toString(), QStringLiteral("foreign"));
        QCOMPARE(bridgeType(blank), QStringLiteral("undefined"));

        // Navigating inside the frame: a service page keeps the bridge, a
        // foreign one loses it.
        js(own, "location.href='/child2.html'");
        QVERIFY(WebTest::waitForLoad(own));
        QCOMPARE(bridgeType(own), QStringLiteral("object"));
        js(own, QStringLiteral("location.href='%1/foreign.html'").arg(QString::fromStdString(other.baseUrl())));
        QVERIFY(WebTest::waitForLoad(own));
        QCOMPARE(bridgeType(own), QStringLiteral("undefined"));

        // Empties the page so that no frame still shows the second service, which ends with this
        // function. Only the video window is deleted afterwards; the shared page is needed by the
        // whole class.
        page->mainFrame()->setHtml(QString());
        if (videoWindow)
            delete MVDialog::s_MvDialog;
    }

    // Each address is a copy of an accepted one with a single part changed, so a refusal can only
    // come from that part. With https the port stays the same, which leaves the scheme as the only
    // difference.
    void servicePortIsPartOfTheHost()
    {
        QCOMPARE(WebHosts::isServiceUrl(m_service.url("/x")), true);
        QUrl otherPort = m_service.url("/x");
        otherPort.setPort(otherPort.port() + 1);
        QCOMPARE(WebHosts::isServiceUrl(otherPort), false);
        QUrl otherScheme = m_service.url("/x");
        otherScheme.setScheme("https");
        QCOMPARE(WebHosts::isServiceUrl(otherScheme), false);
        QCOMPARE(WebHosts::isServiceUrl(QUrl("file:///x")), false);
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated .moc file must be included
// after it; without that its meta-object code, through which Qt Test finds the slots, would be
// missing.
HARMOVO_TEST_MAIN(TestBridge)
#include "tst_bridge.moc"
