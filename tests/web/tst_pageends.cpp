// Pages from the local service loading, failing and superseded by newer
// loads in the shared page: no network reply is ended twice (Qt warns
// "QNetworkReplyImplPrivate::error: Internal problem, this method must only
// be called once." when one is).

#include "app/online/CWebPage.h"
#include "app/online/PageNetworkManager.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QTcpServer>
#include <QWebFrame>

#include <atomic>

namespace {

std::atomic<int> g_endedTwice{0};
QtMessageHandler g_previous = nullptr;

void countEndedTwice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("must only be called once")))
        ++g_endedTwice;
    if (g_previous)
        g_previous(type, context, text);
}

// An address on which nothing listens: connections are refused at once.
QUrl refusedUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/miniportal2/default/index.html").arg(port));
}

} // namespace

class TestPageEnds : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;

    QUrl url(const char *path) const { return m_service.url(path); }

private slots:
    void initTestCase()
    {
        g_previous = qInstallMessageHandler(countEndedTwice);
        QVERIFY(m_service.startWithSongs(3));
        m_service.page("/a.html", "<html><body><img src='/a.png'>A</body></html>");
        m_service.page("/b.html", "<html><body>B</body></html>");
        m_service.page("/slow.html", "<html><body>slow</body></html>");
        m_service.page("/dropped.html", "<html><body>never</body></html>");
        m_service.page("/hung.html", "<html><body>never</body></html>");
        HarmovoService::Fault slow;
        slow.delayMs = 300;
        m_service.server.setFault("/slow.html", slow);
        HarmovoService::Fault drop;
        drop.drop = true;
        m_service.server.setFault("/dropped.html", drop);
        m_service.hang("/hung.html");
    }

    void init() { g_endedTwice = 0; }

    // A load that another load supersedes at once, while its reply is
    // refused, dropped or still waiting for its answer.
    void aSupersededLoadEndsOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("refused") << "refused";
        QTest::newRow("dropped") << "/dropped.html";
        QTest::newRow("answer on its way") << "/slow.html";
        QTest::newRow("start page") << "/miniportal2/default/index.html";
    }

    void aSupersededLoadEndsOnce()
    {
        QFETCH(QString, first);
        CWebPage page;
        for (int round = 0; round < 8; ++round) {
            const QUrl superseded = first == QLatin1String("refused") ? refusedUrl() : url(first.toUtf8().constData());
            page.mainFrame()->load(superseded);
            // The refusal or the drop reaches the page's reply while the
            // newer load cancels it.
            QTest::qWait(round * 3);
            QVERIFY(WebTest::load(&page, url(round % 2 ? "/a.html" : "/b.html")));
        }
        QTest::qWait(400);
        QCOMPARE(int(g_endedTwice), 0);
    }

    // A reply cut off by the page's time-out while its connection then
    // drops, and one whose page is left at once.
    void aTimedOutLoadEndsOnce()
    {
        CWebPage page;
        auto *network = new PageNetworkManager(&page);
        network->setTimeoutForTesting(150);
        page.setPageNetworkManager(network);
        QSignalSpy finished(&page, &QWebPage::loadFinished);
        page.mainFrame()->load(url("/hung.html"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.last().at(0).toBool(), false);
        // The service lets go of the hung connection.
        m_service.server.clearFaults();
        QVERIFY(WebTest::load(&page, url("/a.html")));
        QTest::qWait(300);
        QCOMPARE(int(g_endedTwice), 0);
        m_service.hang("/hung.html");
    }
};

HARMOVO_TEST_MAIN(TestPageEnds)
#include "tst_pageends.moc"
