// The shared page on the real page engine with the local service: embedded
// clips, login notices, new windows and the service's reachability.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/online/MiniportPlayer.h"
#include "app/online/PageNetworkManager.h"
#include "app/online/PlayerPlugin.h"
#include "app/online/WebHosts.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTimer>
#include <QWebElement>
#include <QWebView>

using WebTest::js;

namespace {

// A reply that fails at once with the error given; loopback cannot make a
// host-not-found or a time-out.
class FailingReply : public QNetworkReply
{
public:
    // The error is in place as soon as the constructor returns, but the signals wait for the event
    // loop, so that the caller can connect to the reply first. With this as the timer's context, a
    // reply deleted before then emits nothing.
    FailingReply(const QNetworkRequest &request, NetworkError error, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setError(error, QStringLiteral("failed on purpose"));
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this, error] {
            emit errorOccurred(error);
            setFinished(true);
            emit finished();
        });
    }
    void abort() override {}
    qint64 readData(char *, qint64) override { return -1; }
};

// Answers chosen paths with a FailingReply and hands all other requests to the real manager, so
// one page can mix failing and served pictures.
class FailingNetwork : public PageNetworkManager
{
public:
    QMap<QString, QNetworkReply::NetworkError> failures; // by path

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        // Only the path is looked up, not the host, so the entry "/ad.png" also catches the
        // picture on the foreign advert host, and no lookup of that host takes place.
        const auto it = failures.find(request.url().path());
        if (it != failures.end())
            return new FailingReply(request, it.value(), this);
        return PageNetworkManager::createRequest(op, request, data);
    }
};

// The shared page with createWindow reachable.
class OpenPage : public CWebPage
{
public:
    using CWebPage::createWindow;
};

} // namespace

// One local service, one foreign service and one record of opened addresses are shared by the
// tests. A test puts its pages on the service, builds a CWebPage and looks at what its frames,
// signals or m_browser.opened show. Whoever changes shared state, such as the portal host or a
// hanging path, has to put it back for the tests that follow.
class TestWebPage : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    HarmovoService::TestService m_foreign; // another host: its pages are foreign
    WebTest::Browser m_browser;
    QString m_clip;

    QUrl url(const std::string &path) { return m_service.url(path); }

private slots:
    // Runs once, before the tests. Both services have to be up before their addresses are used,
    // and the portal host has to point at the local one before the first CWebPage is built,
    // because a page loads the start page from its constructor.
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.startWithSongs(2));
        QVERIFY(m_foreign.start());
        WebHosts::setPortalHostForTesting(QString::fromStdString(m_service.server.baseUrl()));
        AudioFixtures::Tone tone;
        tone.seconds = 3;
        m_clip = AudioFixtures::tone(HarmovoTest::scratchDir("clips"), tone);
        QVERIFY(!m_clip.isEmpty());
        m_service.server.serveFile("/song1.mp3", m_clip.toStdString(), "audio/mpeg");
        m_browser.capture();
    }

    // Runs before every test function and every data row, so each starts with an empty record.
    void init() { m_browser.opened.clear(); }

    void theStartPageLoadsAtConstruction()
    {
        CWebPage page;
        QVERIFY(WebTest::waitForLoad(page.mainFrame()));
        QCOMPARE(page.mainFrame()->url(), QUrl(CWebPage::s_defaultUrlAddress()));
        QCOMPARE(page.mainFrame()->title(), QStringLiteral("Harmovo 曲库"));
        QCOMPARE(WebTest::bridgeType(page.mainFrame()), QStringLiteral("object"));
        QCOMPARE(page.GetUrl(), CWebPage::s_defaultUrlAddress());
        // SetStyle changes the address GetUrl gives: "/blue" goes in between the host and
        // "/HomePage/index.html".
        page.SetStyle("/blue");
        QCOMPARE(page.GetUrl(), QString::fromStdString(m_service.server.baseUrl()) + "/blue/HomePage/index.html");
        // Only the shared page runs plug-ins; nothing reaches the clipboard.
        QVERIFY(page.settings()->testAttribute(QWebSettings::PluginsEnabled));
        QVERIFY(!page.settings()->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
        QVERIFY(!QWebSettings::globalSettings()->testAttribute(QWebSettings::PluginsEnabled));
    }

    // ---- the plug-in factory ------------------------------------------------

    void theFactoryMakesPlayersOnlyForItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("player");
        QTest::newRow("exact") << "audio/x-pn-realaudio-plugin" << true;
        QTest::newRow("other case") << "Audio/X-PN-RealAudio-Plugin" << false;
        QTest::newRow("flash") << "application/x-shockwave-flash" << false;
    }

    void theFactoryMakesPlayersOnlyForItsType()
    {
        QFETCH(QString, type);
        PlayerPlugin factory;
        QCOMPARE(factory.plugins().size(), 1);
        QCOMPARE(factory.plugins().first().mimeTypes.first().name, PlayerPlugin::mimeType());
        std::unique_ptr<QObject> made(factory.create(type, QUrl::fromLocalFile(m_clip), {}, {}));
        QVERIFY(made); // never null: no system plug-in may stand in
        QFETCH(bool, player);
        // A foreign type gets a widget too, only not a player: for flash, made is set while the
        // cast gives null.
        QCOMPARE(qobject_cast<MiniportPlayer *>(made.get()) != nullptr, player);
        QVERIFY(made->isWidgetType());
    }

    void objectAndEmbedBothGetAPlayer()
    {
        const std::string clip = m_service.server.baseUrl() + "/song1.mp3";
        m_service.page("/clips.html", "<html><body><object type='audio/x-pn-realaudio-plugin' data='" + clip
                                          + "' width='172' height='55'></object><embed type='audio/x-pn-realaudio-plugin' src='"
                                          + clip + "' width='172' height='55'></body></html>");
        // Locals are destroyed in reverse order, so declaring the view first makes the page go
        // first.
        QWebView view; // outlives the page: the page's players are the view's children
        CWebPage page;
        view.setPage(&page);
        view.resize(400, 200);
        view.show();
        QVERIFY(WebTest::load(&page, url("/clips.html")));
        // Plug-in widgets may appear after the load has finished, so the count is polled. One
        // comes from the object element, one from the embed.
        QTRY_COMPARE(view.findChildren<MiniportPlayer *>().size(), 2);
        for (MiniportPlayer *player : view.findChildren<MiniportPlayer *>())
            QCOMPARE(player->size(), QSize(172, 55));
        QVERIFY(page.playerFactory()->lastPlayer());
    }

    // ---- login notices ------------------------------------------------------

    void loginReachesTheTopFrameAndItsChildrenOnly()
    {
        // Each document has its own copy of this counter, so heard tells how many notices reached
        // that very frame.
        const std::string counter = "<script>var heard=0;function OnSoftLoginStatChanged(){++heard;}</script>";
        m_service.page("/grandchild.html", "<html><head>" + counter + "</head><body>g</body></html>");
        m_service.page("/child.html", "<html><head>" + counter
                                          + "</head><body><iframe name='g' src='/grandchild.html'></iframe></body></html>");
        m_service.page("/top.html", "<html><head>" + counter
                                        + "</head><body><iframe name='c' src='/child.html'></iframe></body></html>");
        CWebPage page;
        QVERIFY(WebTest::load(&page, url("/top.html")));
        QWebFrame *child = WebTest::childFrame(page.mainFrame(), "c");
        QVERIFY(child);
        QWebFrame *grandchild = WebTest::childFrame(child, "g");
        QVERIFY(grandchild);
        // Two changes of the login state, one notice each: the top frame and its child count 2.
        // The grandchild stays at 0, as a notice goes one level down and no further.
        page.SetLoginInfo("ann", "Ann", "cipher", "<login/>");
        page.Logout();
        QCOMPARE(js(page.mainFrame(), "heard").toInt(), 2);
        QCOMPARE(js(child, "heard").toInt(), 2);
        QCOMPARE(js(grandchild, "heard").toInt(), 0);
    }

    void theStartPageShowsTheUser()
    {
        CWebPage page;
        QVERIFY(WebTest::waitForLoad(page.mainFrame()));
        QWebFrame *user = WebTest::childFrame(page.mainFrame(), "user");
        QVERIFY(user);
        // Both the top page and its user frame hold an element with this id, so the same script
        // reads the name in either.
        const QString name = "document.getElementById('user').textContent";
        // Of the two links only the one that fits the login state shows.
        const auto links = [&] {
            QStringList shown;
            for (const char *id : {"login", "logout"}) {
                const QWebElement link = page.mainFrame()->findFirstElement(QStringLiteral("#") + id);
                if (link.styleProperty(QStringLiteral("display"), QWebElement::ComputedStyle) != QLatin1String("none"))
                    shown << QLatin1String(id);
            }
            return shown;
        };
        QCOMPARE(js(page.mainFrame(), name).toString(), QStringLiteral("未登录"));
        QCOMPARE(links(), QStringList{"login"});
        page.SetLoginInfo("ann", QStringLiteral("安妮"), "cipher", "<login/>");
        QCOMPARE(js(page.mainFrame(), name).toString(), QStringLiteral("安妮"));
        QCOMPARE(js(user, name).toString(), QStringLiteral("安妮"));
        QCOMPARE(links(), QStringList{"logout"});
        // The spy starts after the login, so the one signal it counts comes from the page's own
        // logout(), which also has to bring the name and the links back to the first state.
        QSignalSpy logout(&page, &CWebPage::WebLogout);
        js(page.mainFrame(), "logout()");
        QCOMPARE(logout.size(), 1);
        QCOMPARE(js(page.mainFrame(), name).toString(), QStringLiteral("未登录"));
        QCOMPARE(links(), QStringList{"login"});
    }

    // ---- new windows --------------------------------------------------------

    // What reaches the browser: only what a user's click in a frame of the
    // service's hosts started. The page holds a blank link, a button that
    // calls window.open, a child frame of the service and a foreign
    // advert frame with the same two.
    void newWindows_data()
    {
        QTest::addColumn<QString>("frame");  // "" the top frame, else a child frame's name
        QTest::addColumn<QString>("action"); // "click #id", "script <code>"
        QTest::addColumn<QString>("opened"); // the path opened, or ""
        QTest::newRow("a click on a blank link") << "" << "click #blank" << "/more.html";
        QTest::newRow("a click that calls window.open") << "" << "click #open" << "/popup.html";
        QTest::newRow("a click in the service's frame") << "own" << "click #blank" << "/more.html";
        QTest::newRow("a click on a foreign frame's link") << "advert" << "click #blank" << "";
        QTest::newRow("a click on a foreign frame's window.open") << "advert" << "click #open" << "";
        QTest::newRow("a script's click on the link") << "" << "script document.getElementById('blank').click()"
                                                      << "";
        QTest::newRow("a script's window.open") << "" << "script window.open('/popup.html')" << "";
        QTest::newRow("a foreign frame's script") << "advert" << "script window.open('/popup.html')" << "";
    }

    // Takes one row of newWindows_data: builds the three documents, carries out the action in the
    // chosen frame and compares what reached the browser. The page itself must not move, so its
    // address is checked after the action.
    void newWindows()
    {
        QFETCH(QString, frame);
        QFETCH(QString, action);
        QFETCH(QString, opened);
        const std::string base = m_service.server.baseUrl();
        // The listener is registered for the capture phase, so it counts a click before the
        // element's own handler runs.
        const auto links = [](const std::string &host) {
            return "<script>var clicks=0;document.addEventListener('click',function(){++clicks;},true);</script>"
                   "<p><a id='blank' target='_blank' href='" + host + "/more.html'>more</a></p>"
                   "<p><button id='open' onclick=\"window.open('" + host + "/popup.html')\">open</button></p>";
        };
        // Comes from the second service, whose base address differs, which makes the frame foreign
        // to the page around it.
        m_foreign.serveBytes("/advert.html", "<html><body>" + links(m_foreign.baseUrl()) + "</body></html>",
                             "text/html");
        m_service.page("/own.html", "<html><body>" + links(base) + "</body></html>");
        m_service.page("/windows.html", "<html><body style='margin:0'>" + links(base)
                                            + "<iframe name='own' src='/own.html' width='300' height='120'></iframe>"
                                              "<iframe name='advert' src='" + m_foreign.baseUrl()
                                            + "/advert.html' width='300' height='120'></iframe></body></html>");
        QWebView view;
        OpenPage page;
        view.setPage(&page);
        view.resize(700, 400);
        view.show();
        // Real mouse events follow, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(WebTest::load(&page, url("/windows.html")));
        QWebFrame *target = frame.isEmpty() ? page.mainFrame() : WebTest::childFrame(page.mainFrame(), frame);
        QVERIFY(target);
        m_browser.opened.clear();
        if (action.startsWith(QLatin1String("click "))) {
            // mid(6) cuts off "click ", so "click #blank" looks for "#blank".
            const QRect element = target->findFirstElement(action.mid(6)).geometry();
            QVERIFY(!element.isEmpty());
            QPoint at = element.center();
            // geometry() counts from the frame's own corner, while the mouse event needs a point
            // in the view. Each enclosing frame's offset is added on the way up; for the top frame
            // the loop does not run.
            for (QWebFrame *f = target; f->parentFrame(); f = f->parentFrame())
                at += f->geometry().topLeft();
            QTest::mouseClick(&view, Qt::LeftButton, {}, at);
            // The click reached the element's frame, as a user's does.
            QCOMPARE(js(target, QStringLiteral("clicks")).toInt(), 1);
        } else {
            // mid(7) cuts off "script " and leaves the code to run without a click.
            js(target, action.mid(7));
        }
        // That nothing happens cannot be waited for, so those rows give a late window 300 ms to
        // turn up; the others go on as soon as an address arrives.
        if (opened.isEmpty())
            QTest::qWait(300);
        else
            QTRY_VERIFY(!m_browser.opened.isEmpty());
        const QString host = frame == QLatin1String("advert") ? QString::fromStdString(m_foreign.baseUrl())
                                                               : QString::fromStdString(base);
        QCOMPARE(m_browser.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(host + opened)});
        QCOMPARE(page.mainFrame()->url(), url("/windows.html"));

        // A request for a window with nothing asked for and no click: nothing.
        std::unique_ptr<QWebPage> window(page.createWindow(QWebPage::WebBrowserWindow));
        QVERIFY(!window);
        QTest::qWait(100);
        // The direct request adds nothing: the count is still that of the row's action.
        QCOMPARE(m_browser.opened.size(), opened.isEmpty() ? 0 : 1);
    }

    void aPageThatOpensWindowsAsItLoadsOpensNothing()
    {
        // Four attempts without a click: three while the head is parsed and one from onload.
        m_service.page("/opener.html", "<html><head><script>for(var i=0;i<3;++i){window.open('/popup.html?'+i);}"
                                       "</script></head><body onload=\"window.open('/more.html')\">x</body></html>");
        QWebView view;
        CWebPage page;
        view.setPage(&page);
        view.show();
        QVERIFY(WebTest::load(&page, url("/opener.html")));
        QTest::qWait(300);
        QCOMPARE(m_browser.opened, QList<QUrl>());
    }

    void onlyWebAddressesGoToTheBrowser()
    {
        // The first two links and the button ask for a new window; "#here" has no target and would
        // take the page itself to the file.
        m_service.page("/links.html", "<html><body style='margin:0'>"
                                      "<p><a id='file' target='_blank' href='file:///etc/passwd'>f</a></p>"
                                      "<p><a id='script' target='_blank' href='javascript:void(0)'>s</a></p>"
                                      "<p><a id='here' href='file:///etc/passwd'>h</a></p>"
                                      "<p><button id='open' onclick=\"window.open('file:///etc/passwd')\">o</button></p>"
                                      "</body></html>");
        QWebView view;
        CWebPage page;
        view.setPage(&page);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(WebTest::load(&page, url("/links.html")));
        for (const char *id : {"#file", "#script", "#here", "#open"})
            QTest::mouseClick(&view, Qt::LeftButton, {}, page.mainFrame()->findFirstElement(id).geometry().center());
        QTest::qWait(300);
        QCOMPARE(m_browser.opened, QList<QUrl>());
        QCOMPARE(page.mainFrame()->url(), url("/links.html"));
    }

    // ---- the service's reachability -----------------------------------------

    void theWatchJudgesOnlyTheServicesReplies()
    {
        // Both pictures fail with the same error, one on the service and one on a foreign host, so
        // only the host can make the difference.
        m_service.page("/pictures.html", "<html><body><img src='/gone.png'><img src='http://ads.invalid/ad.png'>"
                                         "</body></html>");
        m_service.page("/later.html", "<html><body><img src='/missing.png'></body></html>");
        CWebPage page;
        auto *network = new FailingNetwork;
        network->failures.insert("/gone.png", QNetworkReply::HostNotFoundError);
        network->failures.insert("/ad.png", QNetworkReply::HostNotFoundError);
        page.setPageNetworkManager(network);
        network->setParent(&page);
        QSignalSpy err(&page, &CWebPage::NetwkErr), ok(&page, &CWebPage::NetwkOK);

        QVERIFY(WebTest::load(&page, url("/pictures.html")));
        // One signal for two failures, and it carries the page's address, not the picture's.
        QCOMPARE(err.size(), 1);
        QCOMPARE(err.first().at(0).toUrl(), url("/pictures.html"));
        QCOMPARE(ok.size(), 0);

        // A missing picture is an answer: the service is back.
        QVERIFY(WebTest::load(&page, url("/later.html")));
        // "/missing.png" is not in failures, so the request goes to the service itself, and its
        // answer ends the unreachable state.
        QCOMPARE(ok.size(), 1);
        QCOMPARE(ok.first().at(0).toUrl(), url("/later.html"));

        // A failing foreign picture alone says nothing.
        network->failures.remove("/gone.png");
        // With "/gone.png" removed, that picture's request goes to the service again, which leaves
        // the foreign one as the only forced failure.
        err.clear();
        QVERIFY(WebTest::load(&page, url("/pictures.html")));
        QCOMPARE(err.size(), 0);
    }

    void unreachableMeansNotFoundRefusedOrTimedOut_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << true;
        QTest::newRow("time-out") << int(QNetworkReply::TimeoutError) << true;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << true;
        // From here down the request was either given up by the caller or did get an answer, so
        // the error says nothing against the service's reachability.
        QTest::newRow("cancelled") << int(QNetworkReply::OperationCanceledError) << false;
        QTest::newRow("404") << int(QNetworkReply::ContentNotFoundError) << false;
        QTest::newRow("500") << int(QNetworkReply::InternalServerError) << false;
    }

    void unreachableMeansNotFoundRefusedOrTimedOut()
    {
        QFETCH(int, error);
        // Judged before the event loop runs: the constructor has already set the error, and the
        // deferred signals are dropped with the reply.
        FailingReply reply(QNetworkRequest(url("/x")), QNetworkReply::NetworkError(error), nullptr);
        QTEST(CWebPage::isUnreachable(&reply), "unreachable");
    }

    void thePagesOwnTimeOutCounts()
    {
        m_service.page("/slow.html", "<html><body><img src='/hang.png'></body></html>");
        m_service.hang("/hang.png");
        CWebPage page;
        auto *network = new PageNetworkManager(&page);
        network->setTimeoutForTesting(300);
        page.setPageNetworkManager(network);
        QSignalSpy err(&page, &CWebPage::NetwkErr);
        // Load only starts the page. Its end may not come while a picture hangs, so the signal is
        // waited for instead.
        page.Load(url("/slow.html"));
        QVERIFY(err.wait(5000));
        // The service is shared, so the hanging path must not stay for later tests.
        m_service.server.clearFaults();
    }

    void aStoppedServiceAndTheViewsRelay()
    {
        CWebPage *page = new CWebPage;
        // Has to be set before the view is built: the view takes the shared page, which the next
        // comparison confirms.
        CWebPage::s_webPage = page;
        CWebView view;
        QCOMPARE(view.getWebPage(), page);
        QVERIFY(WebTest::waitForLoad(page->mainFrame()));
        QSignalSpy err(&view, &CWebView::NetwkErr), ok(&view, &CWebView::NetwkOK);
        QSignalSpy progress(&view, &CWebView::loadProgress);

        WebTest::PageService stopped;
        QVERIFY(stopped.start());
        // Only replies from the service's host are judged, so the portal host has to be the
        // stopped service for the failure to count.
        WebHosts::setPortalHostForTesting(QString::fromStdString(stopped.server.baseUrl()));
        const QUrl gone = stopped.url("/miniportal2/default/index.html");
        stopped.server.stop();
        page->Load(gone);
        QVERIFY(err.wait(5000));
        QCOMPARE(view.lastStateUrl(), gone);
        // Back to the running service, or the next load would be foreign and give no NetwkOK.
        WebHosts::setPortalHostForTesting(QString::fromStdString(m_service.server.baseUrl()));

        QVERIFY(WebTest::load(page, url("/miniportal2/default/index.html")));
        QCOMPARE(ok.size(), 1);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 100);
        // Neither the static pointer nor the view may keep the page when it is deleted, so both
        // let go of it first.
        CWebPage::s_webPage = nullptr;
        view.setPage(nullptr);
        delete page;
    }

    // Owners connect the page by name: the signals it declares for the
    // download manager and its two idle slots are there under those names.
    void theNamesOwnersConnectToAreDeclared()
    {
        // A connection by name is only resolved at run time, so a renamed signal or slot would
        // still compile. indexOfSignal gives -1 for an unknown signature; the strings have to be
        // in Qt's normalised form, without needless blanks or const references.
        const QMetaObject &meta = CWebPage::staticMetaObject;
        for (const char *signal : {"SignalAddDownloadTasks(QList<DownloadMusicTask>)",
                                   "SignalAddDownloadTaskToDefList(QList<DownloadMusicTask>)",
                                   "SignalAddDownloadTaskToFavList(QList<DownloadMusicTask>,QString)",
                                   "SignalAddDownloadTaskToNewList(QList<DownloadMusicTask>)"})
            QVERIFY2(meta.indexOfSignal(signal) >= 0, signal);
        for (const char *slot : {"Slot_loadFinish(bool)", "openURL(QUrl)"})
            QVERIFY2(meta.indexOfSlot(slot) >= 0, slot);
    }
};

HARMOVO_TEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
