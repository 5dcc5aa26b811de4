// The lyrics lookup against the lyrics folder and the local service: what
// it answers at once, what it asks the service, and which late answers it
// passes on.

#include "app/core/AppPaths.h"
#include "app/lyrics/LrcMgr.h"
#include "app/online/OnlineFiles.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace Paths = HarmovoService::Paths;

namespace {
// Two timed lines closed by a tag without text, which LRCTransition::parse() reads as A@1000+1000
// and B@2000+1000.
const QByteArray kLrc("[00:01.00]A\n[00:02.00]B\n[00:03.00]\n");
}

// Every test runs against its own data folder, service and manager. A count checked straight after
// GetLrc() shows an answer given within the call; QTRY_ and qWait run the event loop, which
// answers from the service need.
class LrcMgrTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;
    // Fetched in init() and deleted in cleanup(), so it may be used only between the two.
    LrcMgr *m_mgr = nullptr;

    size_t lyricsRequests() const { return m_service->requestsTo(Paths::lyrics).size(); }

private slots:
    void init()
    {
        // Lyrics saved by an earlier test would otherwise answer a lookup locally and hide a
        // request.
        QDir(AppPaths::dataDir()).removeRecursively();
        QVERIFY(AppPaths::ensureFolders());
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        m_mgr = LrcMgr::GetLrcMgrIns();
        QCOMPARE(LrcMgr::s_softwareplace, AppPaths::lyricsDir());
    }

    void cleanup()
    {
        // Goes before the service, to which it may still have a request open.
        delete m_mgr;
        m_service.reset();
    }

    void answersWithoutTheService()
    {
        QSignalSpy found(m_mgr, &LrcMgr::Lrc);
        QSignalSpy none(m_mgr, &LrcMgr::NoLrc);

        m_mgr->GetLrc(QString(), QString(), QString(), QString());
        QCOMPARE(none.count(), 1);
        QCOMPARE(none.takeFirst(), (QVariantList{QStringLiteral("No LRC"), QString()}));

        // With an id but no title neither signal comes; the checks after the wait below would
        // catch one.
        m_mgr->GetLrc(QStringLiteral("42"), QString(), QStringLiteral("Singer"), QStringLiteral("Album"));
        QVERIFY(OnlineFiles::write(AppPaths::lyricsDir() + QStringLiteral("Singer-Song.lrc"), kLrc));
        m_mgr->GetLrc(QStringLiteral("42"), QStringLiteral("Song"), QStringLiteral("Singer"), QString());
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.takeFirst(), (QVariantList{AppPaths::lyricsDir() + QStringLiteral("Singer-Song.lrc"), QStringLiteral("42")}));

        QTest::qWait(100);
        QCOMPARE(none.count(), 0);
        QCOMPARE(found.count(), 0);
        QCOMPARE(lyricsRequests(), size_t(0));
    }

    // A download lands directly in the lyrics folder, under the name a later
    // lookup finds it by.
    void downloadsLandWhereLookupsFindThem()
    {
        // Joined unchanged, these names would give "c/..-a/b.lrc", a file in a subfolder instead
        // of the lyrics folder.
        m_service->protocol.addLyrics("c/..", "a/b", kLrc.toStdString());
        QSignalSpy found(m_mgr, &LrcMgr::Lrc);
        m_mgr->GetLrc(QStringLiteral("7"), QStringLiteral("a/b"), QStringLiteral("c/.."), QString());
        QCOMPARE(found.count(), 0);
        QTRY_COMPARE(found.count(), 1);
        const QString path = found.at(0).at(0).toString();
        QCOMPARE(found.at(0).at(1).toString(), QStringLiteral("7"));
        QCOMPARE(QFileInfo(path).absolutePath() + QLatin1Char('/'), AppPaths::lyricsDir());
        QCOMPARE(path, OnlineFiles::lyricsPath(QStringLiteral("c/.."), QStringLiteral("a/b")));

        // The saved file now answers within the call, so the request count stays at 1.
        m_mgr->GetLrc(QStringLiteral("7"), QStringLiteral("a/b"), QStringLiteral("c/.."), QString());
        QCOMPARE(found.count(), 2);
        QCOMPARE(found.at(1).at(0).toString(), path);
        QCOMPARE(lyricsRequests(), size_t(1));
    }

    void aMissingSongEndsInNoLrc()
    {
        QSignalSpy none(m_mgr, &LrcMgr::NoLrc);
        m_mgr->GetLrc(QStringLiteral("5"), QStringLiteral("Unknown"), QStringLiteral("Nobody"), QString());
        QTRY_COMPARE(none.count(), 1);
        QCOMPARE(none.at(0).at(1).toString(), QStringLiteral("5"));
    }

    // Two songs without an id: the first is still downloading when the
    // second is found locally. Both answers would carry "", so the first's
    // must not be passed on.
    void aLateAnswerForAnEarlierSongIsDropped_data()
    {
        // The two rows cover both forms the late answer could take, Lrc and NoLrc.
        QTest::addColumn<bool>("firstHasLyrics");
        QTest::newRow("lyrics") << true;
        QTest::newRow("no lyrics") << false;
    }

    void aLateAnswerForAnEarlierSongIsDropped()
    {
        QFETCH(bool, firstHasLyrics);
        if (firstHasLyrics)
            m_service->protocol.addLyrics("One", "First", kLrc.toStdString());
        // Keeps the first song's answer back while the second is looked up. The 600 ms wait at the
        // end must stay longer than this delay, or the test would finish before the late answer
        // arrives.
        m_service->delay(Paths::lyrics, 300);
        QVERIFY(OnlineFiles::write(OnlineFiles::lyricsPath(QStringLiteral("Two"), QStringLiteral("Second")), kLrc));
        QSignalSpy found(m_mgr, &LrcMgr::Lrc);
        QSignalSpy none(m_mgr, &LrcMgr::NoLrc);

        m_mgr->GetLrc(QString(), QStringLiteral("First"), QStringLiteral("One"), QString());
        // Makes sure the first lookup is really under way before the second replaces it.
        QTRY_COMPARE(lyricsRequests(), size_t(1));
        m_mgr->GetLrc(QString(), QStringLiteral("Second"), QStringLiteral("Two"), QString());
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).toString(), OnlineFiles::lyricsPath(QStringLiteral("Two"), QStringLiteral("Second")));

        // The late download is still saved under its own name; only its signal is dropped. Without
        // lyrics no file appears, so that row relies on the fixed wait alone.
        if (firstHasLyrics)
            QTRY_VERIFY(QFileInfo::exists(OnlineFiles::lyricsPath(QStringLiteral("One"), QStringLiteral("First"))));
        QTest::qWait(600);
        QCOMPARE(found.count(), 1);
        QCOMPARE(none.count(), 0);
    }
};

HARMOVO_TEST_MAIN_CORE(LrcMgrTest)
#include "tst_lrcmgr.moc"
