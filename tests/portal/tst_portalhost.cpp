// The mini-portal host with the staged frame plug-in, the shared page and
// the local service.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/online/WebHosts.h"
#include "app/shell/MiniportUiLoader.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebFrame>

#include <memory>

using WebTest::js;

// One window, host and shared page serve all the tests, which run in the order they are declared.
// The checks of the focus chain and the start address come before navigation() loads other pages.
// The page name tests need none of this state, and the last test expects the library tab, to which
// pageScriptSwitchesTheFrame() returns the frame.
class TestPortalHost : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    std::unique_ptr<MiniportUiCongtrol> m_host;
    QWidget m_window;
    // Owned by the test even while it is a child of m_window: cleanupTestCase() deletes it, and Qt
    // then takes it out of the window's children, so the window doesn't delete it again.
    MiniPortBaseClass *m_frame = nullptr;
    QLineEdit *m_after = nullptr;

    CWebView *view() { return m_host->loader()->webView(); }
    // Counts the requests the service has logged for exactly this path. Each comparison adds 0 or
    // 1.
    int requestsTo(const std::string &path)
    {
        int n = 0;
        for (const auto &rec : m_service.server.requests())
            n += rec.path == path;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.startWithSongs(2));
        // Has to precede attachPages(), after which the start page is loaded from this address.
        WebHosts::setPortalHostForTesting(QString::fromStdString(m_service.server.baseUrl()));
        m_service.page("/a.html", "<html><body>a</body></html>");
        m_service.page("/b.html", "<html><body>b</body></html>");
        m_host.reset(new MiniportUiCongtrol);
        m_frame = m_host->loadUi(QStringLiteral("testName"), nullptr);
        QVERIFY(m_frame);
        // In a window, as the program puts it, before a widget that joins
        // the window later; the pages come once the window is up.
        m_frame->setParent(&m_window);
        m_after = new QLineEdit(&m_window);
        m_window.show();
        // Called after both the frame and m_after have joined the shown window. This late arrival
        // of the pages is what the focus chain test depends on.
        m_host->attachPages();
        QVERIFY(WebTest::waitForLoad(CWebPage::sharedPage()->mainFrame()));
    }

    void cleanupTestCase()
    {
        // The host goes before the frame it was serving.
        m_host.reset();
        delete m_frame;
    }

    // Made after the window, the view and the download panel still come
    // before what joined the window after the frame, as when they were made
    // with it.
    void thePagesKeepTheFrameSPlaceInTheFocusChain()
    {
        QList<QWidget *> order;
        // The focus chain is a ring, so the walk ends when it gets back to the window itself.
        // Widgets that take no focus are left out, which keeps layout containers from blurring the
        // order.
        for (QWidget *w = m_window.nextInFocusChain(); w != &m_window; w = w->nextInFocusChain()) {
            if (w->focusPolicy() != Qt::NoFocus)
                order << w;
        }
        auto *table = m_host->loader()->loadDownLoadModle()->findChild<QAbstractItemView *>();
        QVERIFY(table);
        // indexOf() gives -1 for a missing widget, and -1 would pass the "less than" check below,
        // so the view's presence is checked first. A missing table or m_after makes one of the
        // later comparisons fail without such a check.
        QVERIFY(order.indexOf(view()) >= 0);
        QVERIFY(order.indexOf(view()) < order.indexOf(table));
        QVERIFY(order.indexOf(table) < order.indexOf(m_after));
    }

    void theViewSitsInTheFrame()
    {
        QCOMPARE(view()->parentWidget(), static_cast<QWidget *>(m_frame));
        // The view shows the shared page itself, so what the tests do through
        // CWebPage::sharedPage() happens in this view.
        QCOMPARE(view()->page(), static_cast<QWebPage *>(CWebPage::sharedPage()));
        QCOMPARE(view()->page()->mainFrame()->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view()->page()->mainFrame()->scrollBarPolicy(Qt::Horizontal), Qt::ScrollBarAlwaysOff);
        // True only while no other page has been loaded, hence the place of this test before
        // navigation().
        QCOMPARE(view()->url(), QUrl(CWebPage::s_defaultUrlAddress()));
    }

    void pageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        // Two names are known, and they are matched exactly, with case: "Download" falls through
        // to page 2 like any other unknown name.
        QTest::newRow("download") << "download" << 1;
        QTest::newRow("miniportal") << "miniportal" << 0;
        QTest::newRow("another") << "local" << 2;
        QTest::newRow("Download") << "Download" << 2;
    }

    void pageNames()
    {
        QFETCH(QString, name);
        QTEST(int(MiniportUiCongtrol::pageOfName(name)), "page");
    }

    void pageScriptSwitchesTheFrame()
    {
        QSignalSpy changed(m_frame, &MiniPortBaseClass::currentPageChange);
        js(CWebPage::sharedPage()->mainFrame(), "Vantor.QUZO_ShowPage('download')");
        QVERIFY(m_frame->findChild<QRadioButton *>("downLownd_btn")->isChecked());
        js(CWebPage::sharedPage()->mainFrame(), "Vantor.QUZO_ShowPage('miniportal')");
        QVERIFY(m_frame->findChild<QRadioButton *>("musicLib_btn")->isChecked());
        // One signal for each switch, as the frame starts on the library tab and both calls change
        // the page.
        QCOMPARE(changed.size(), 2);
    }

    void navigation()
    {
        // Two loads give the page a history of a.html followed by b.html, so there is an entry to
        // go back to and one to go forward to.
        QVERIFY(WebTest::load(view()->page(), m_service.url("/a.html")));
        QVERIFY(WebTest::load(view()->page(), m_service.url("/b.html")));
        QSignalSpy loaded(view()->page(), &QWebPage::loadFinished);
        QTest::mouseClick(m_frame->findChild<QPushButton *>("go_btn"), Qt::LeftButton); // back
        QTRY_COMPARE(view()->url(), m_service.url("/a.html"));
        QTest::mouseClick(m_frame->findChild<QPushButton *>("back_btn"), Qt::LeftButton); // forward
        QTRY_COMPARE(view()->url(), m_service.url("/b.html"));

        // Reload loads the address again.
        const int before = requestsTo("/b.html");
        loaded.clear();
        QTest::mouseClick(m_frame->findChild<QPushButton *>("refresh_btn"), Qt::LeftButton);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view()->url(), m_service.url("/b.html"));
        QCOMPARE(requestsTo("/b.html"), before + 1);
    }

    void reloadWithoutAnAddressLoadsTheStartPage()
    {
        // Empty content without a base address leaves the view with an empty URL, so there is
        // nothing to reload and the refresh has to fall back to the start page.
        view()->page()->mainFrame()->setHtml(QString());
        QVERIFY(view()->url().isEmpty());
        QSignalSpy loaded(view()->page(), &QWebPage::loadFinished);
        // Calls the slot directly with the refresh action, without going through the frame's
        // button.
        m_host->loader()->vebSlot(MiniPort::WebRefresh);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view()->url(), QUrl(CWebPage::s_defaultUrlAddress()));
    }

    void networkStateAndProgressReachTheFrame()
    {
        QWidget *errorPage = m_frame->findChild<QPushButton *>("refreshButton")->parentWidget();
        // Emitting the page's own signals tests the connection from page to frame without a real
        // network failure. The frame reacts within the emit, so the result can be checked on the
        // next line.
        emit CWebPage::sharedPage()->NetwkErr(QUrl("http://x/"));
        QVERIFY(errorPage->isVisible());
        QVERIFY(!view()->isVisible());
        emit CWebPage::sharedPage()->NetwkOK(QUrl("http://x/"));
        QVERIFY(!errorPage->isVisible());
        QVERIFY(view()->isVisible());
        emit CWebPage::sharedPage()->loadProgress(40);
        QCOMPARE(m_frame->findChild<QProgressBar *>("progressBar")->value(), 40);
    }
};

HARMOVO_TEST_MAIN(TestPortalHost)
#include "tst_portalhost.moc"
