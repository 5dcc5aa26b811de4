// The advert banner with the local service as the advert host, a short
// fallback interval and the system browser captured.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/online/Advtsment.h"
#include "app/online/WebHosts.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QWebFrame>

#include <memory>

namespace Paths = HarmovoService::Paths;
using WebTest::js;

namespace {

// Makes a request fail at the connection, so the banner sees a failed load and not an error page.
HarmovoService::Fault dropped()
{
    HarmovoService::Fault fault;
    fault.drop = true;
    return fault;
}

} // namespace

// One local service and one captured browser serve the whole class; init() clears their faults,
// requests and opened links between tests. The tests follow the banner's fallbacks: its page, then
// the address from the information file, then the local picture.
class TestBanner : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    WebTest::Browser m_browser;

    int requestsTo(const char *path)
    {
        int n = 0;
        for (const auto &rec : m_service.server.requests())
            n += rec.path == path;
        return n;
    }

    // The constructor starts loading by itself. Faults therefore have to be set before this call,
    // and a signal spy attached before the event loop runs again.
    std::unique_ptr<Advtsment> banner()
    {
        return std::unique_ptr<Advtsment>(new Advtsment(nullptr));
    }

    static QUrl shown(Advtsment &banner) { return banner.page()->mainFrame()->url(); }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        // Several tests end at this picture, so a wrong stage folder is reported here and not as a
        // banner fault.
        QVERIFY(QFile::exists(Advtsment::localPicturePath()));
        QVERIFY(m_service.startWithSongs(1));
        // Has to come before the first banner is built, because building one already requests its
        // page from the advert host.
        WebHosts::setAdvertHostForTesting(QString::fromStdString(m_service.server.baseUrl()));
        Advtsment::setFallbackIntervalForTesting(1500);
        m_browser.capture();
    }

    void init()
    {
        m_service.server.clearFaults();
        m_service.server.clearRequests();
        m_browser.opened.clear();
    }

    void aQuickPageSignalsOnceAndShowsNoPicture()
    {
        auto ad = banner();
        QCOMPARE(ad->size(), QSize(300, 60));
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(shown(*ad), Advtsment::bannerPageUrl());
        // The wait of 2000 ms outlasts the 1500 ms interval set above; a timer left running after
        // the load would show the picture or signal again.
        QTest::qWait(2000); // past the fallback interval
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(shown(*ad), Advtsment::bannerPageUrl());
        QCOMPARE(requestsTo(Paths::adInfo), 0);
        QVERIFY(m_browser.opened.isEmpty());

        // Coming back from the compact player loads it again.
        ad->reloadAD();
        QVERIFY(loaded.wait(5000));
        // One request from the constructor and one from the reload.
        QCOMPARE(requestsTo(Paths::bannerPage), 2);
    }

    void aDroppedPageFallsBackToTheInformationFile()
    {
        m_service.server.setFault(Paths::bannerPage, dropped());
        auto ad = banner();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        // The file is asked for after a failed page and not beforehand: the quick page above makes
        // no such request.
        QCOMPARE(requestsTo(Paths::adInfo), 1);
        // "url=" stands mid-way in the file's second word.
        QCOMPARE(shown(*ad), m_service.url(Paths::secondBanner));
        // The file's own address and the page it names are no user's click.
        QVERIFY(m_browser.opened.isEmpty());
    }

    void thenThePicture()
    {
        m_service.server.setFault(Paths::bannerPage, dropped());
        m_service.server.setFault(Paths::secondBanner, dropped());
        auto ad = banner();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(shown(*ad), QUrl::fromLocalFile(Advtsment::localPicturePath()));
        // The banner page and the address from the file each count as one failure, and the second
        // leads to the picture.
        QCOMPARE(ad->failures(), 2);

        // A further failure asks for nothing more.
        ad->reloadAD();
        QTest::qWait(800);
        // The third failure is counted, but the information file is not fetched again, so a dead
        // host cannot set off an endless round of requests.
        QCOMPARE(ad->failures(), 3);
        QCOMPARE(requestsTo(Paths::adInfo), 1);
        QVERIFY(m_browser.opened.isEmpty());
    }

    void aFailingInformationFileShowsThePicture()
    {
        m_service.server.setFault(Paths::bannerPage, dropped());
        // Without the file there is no second address to try, so one failed page is enough to
        // reach the picture.
        m_service.server.setFault(Paths::adInfo, dropped());
        auto ad = banner();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(shown(*ad), QUrl::fromLocalFile(Advtsment::localPicturePath()));
    }

    void anInformationFileOverItsCapShowsThePicture_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("with its length") << false;
        QTest::newRow("chunked") << true;
    }
    void anInformationFileOverItsCapShowsThePicture()
    {
        QFETCH(bool, chunked);
        m_service.server.setFault(Paths::bannerPage, dropped());
        // A usable address first, then more than the cap allows.
        HarmovoService::Reply big;
        // The address line plus a full cap of spaces exceeds the limit by the line's length.
        // Reading just the permitted part would still find the address, so the test tells refusing
        // the file from cutting it short.
        big.body = "url=" + m_service.server.baseUrl() + Paths::secondBanner + "\n"
            + std::string(size_t(Advtsment::kAdInfoMaxBytes), ' ');
        // A chunked reply announces no total length, so the cap has to hold against the bytes as
        // they arrive.
        big.chunked = chunked;
        m_service.protocol.setReply(Paths::adInfo, big);
        auto ad = banner();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        // init() resets faults and requests but not replies, so the big body would otherwise
        // remain for later tests.
        m_service.protocol.clearReply(Paths::adInfo);
        QCOMPARE(shown(*ad), QUrl::fromLocalFile(Advtsment::localPicturePath()));
        QCOMPARE(requestsTo(Paths::secondBanner), 0);
    }

    void nothingLoadedByTheIntervalShowsThePicture()
    {
        HarmovoService::Fault slow;
        // A hanging page reports neither success nor failure, which leaves the 1500 ms interval to
        // bring up the picture within the 5000 ms wait.
        slow.hang = true;
        m_service.server.setFault(Paths::bannerPage, slow);
        auto ad = banner();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(shown(*ad), QUrl::fromLocalFile(Advtsment::localPicturePath()));
        m_service.server.clearFaults();
    }

    void aClickedLinkOpensInTheBrowserAndTheBannerFollows()
    {
        auto ad = banner();
        ad->show();
        QSignalSpy loaded(ad.get(), &Advtsment::SignalLoadFlashFinish);
        QVERIFY(loaded.wait(5000));
        const QUrl link = m_service.url("/miniportal2/default/more.html");
        // The point is the middle of the 300 by 60 banner, where the served page has its link.
        QTest::mouseClick(ad.get(), Qt::LeftButton, {}, QPoint(150, 30));
        QTRY_COMPARE(m_browser.opened, QList<QUrl>{link});
        // The click both hands the link to the system browser and loads it in the banner itself.
        QTRY_COMPARE(shown(*ad), link);
    }

    void informationFileAddresses_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QUrl>("address");
        // The marker is found inside xurl=, and the address ends at the white space after it.
        QTest::newRow("second word, mid-way") << QByteArray("[ad]\nxurl=http://h/a.htm\n") << QUrl("http://h/a.htm");
        QTest::newRow("first of two") << QByteArray("url=http://h/1 url=http://h/2") << QUrl("http://h/1");
        QTest::newRow("case matters") << QByteArray("URL=http://h/1") << QUrl();
        QTest::newRow("none") << QByteArray("[ad]\nshown=3\n") << QUrl();
        // The address comes from the network, so one that names a local file is dropped and the
        // result is an empty QUrl.
        QTest::newRow("not the web") << QByteArray("url=file:///etc/passwd") << QUrl();
        QTest::newRow("empty") << QByteArray() << QUrl();
    }

    void informationFileAddresses()
    {
        QFETCH(QByteArray, body);
        QTEST(Advtsment::addressOfAdInfo(body), "address");
    }
};

HARMOVO_TEST_MAIN(TestBanner)
#include "tst_banner.moc"
