// The staged program with the local service as service, portal and advert
// host: the mini portal beside the player with the start page, and the
// advert banner under it.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace Paths = HarmovoService::Paths;

namespace {

// "portal MiniPortFrame …" and "banner Advtsment …" for what is shown.
QStringList panels(ProgramProcess &program)
{
    // Of all the lines in the answer only these three kinds are kept; others, such as the "clip"
    // lines that clipCorner() reads, are left out.
    QStringList result;
    for (const QString &line : program.ask(QStringLiteral("panels"))) {
        if (line.startsWith(QLatin1String("portal ")) || line.startsWith(QLatin1String("banner "))
            || line.startsWith(QLatin1String("downloads ")))
            result << line;
    }
    return result;
}

// The kind is matched as the whole first word. When nothing of that kind is shown the result is an
// empty string, which the tests use as "not visible".
QString panel(ProgramProcess &program, const QString &kind)
{
    return panels(program).filter(QRegularExpression(QLatin1Char('^') + kind + QLatin1Char(' '))).value(0);
}

// The top-left corner of the first clip player that the pages show.
bool clipCorner(ProgramProcess &program, QPoint *corner)
{
    // Coordinates may be negative, as a page can be scrolled or placed partly outside. A line
    // starting "clip 340,-20 " gives the point (340, -20). When no line matches, the caller's
    // point is left unchanged.
    static const QRegularExpression clip(QStringLiteral("^clip (-?\\d+),(-?\\d+) "));
    for (const QString &line : program.ask(QStringLiteral("panels"))) {
        const QRegularExpressionMatch match = clip.match(line);
        if (match.hasMatch()) {
            *corner = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
            return true;
        }
    }
    return false;
}

// The longest time the program's window went without answering since the
// last call.
int stalls(ProgramProcess &program)
{
    // The number of reports is taken before the question is sent, so that both the wait and the
    // search below skip answers to earlier calls. With 40 reports so far, only those from index 40
    // on count. No answer within 10 seconds gives -1.
    const int from = program.reports().size();
    program.send(QStringLiteral("stalls"));
    if (!program.waitForReport(QStringLiteral("stalls "), 10000, from))
        return -1;
    const QStringList lines = program.reports().mid(from).filter(QRegularExpression(QStringLiteral("^stalls ")));
    return lines.value(0).section(QLatin1Char(' '), 1).toInt();
}

// Linux lists the files mapped into a process in /proc, so a loaded library shows up there by
// name. A list that cannot be opened gives false, the same as a library that is not loaded.
bool mapsLibrary(qint64 pid, const QString &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}

} // namespace

class TestPortal : public QObject
{
    Q_OBJECT

    HarmovoService::TestService m_server;
    // The protocol object works on the server above it, so it must stay declared after it: members
    // are built in this order and destroyed in reverse.
    HarmovoService::ServiceProtocol m_protocol{m_server};
    QProcessEnvironment m_env;

    // Counts the requests to this exact path since the list was last cleared; each comparison adds
    // 1 or 0.
    int requestsTo(const char *path)
    {
        int n = 0;
        for (const auto &rec : m_server.requests())
            n += rec.path == path;
        return n;
    }

private slots:
    void initTestCase()
    {
        // The server is started first because its address is written into the installation file
        // below.
        QVERIFY(m_server.start());
        // Every host of the installation is the local service.
        const QString installation = HarmovoTest::scratchDir("installation") + QStringLiteral("/installation.ini");
        QFile source(HarmovoTest::fixturesDir() + QStringLiteral("/installation.ini"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        text.replace(QStringLiteral("http://127.0.0.1:18081"), QString::fromStdString(m_server.baseUrl()));
        QFile target(installation);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(text.toUtf8());
        // Closing flushes the text to disk before any program reads the file.
        target.close();
        m_env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation);
    }

    // Runs before each test function, so the exact counts in a test start from zero although the
    // server is shared.
    void init() { m_server.clearRequests(); }

    void portalAndBannerAtStartAndAfterCompactMode()
    {
        ProgramHome home;
        ProgramProcess program(home, QStringList(), m_env);
        QVERIFY(program.startAndWaitReady());
        // The counts must be exactly one at the same moment; a page requested twice would let the
        // wait run out.
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(Paths::startPage) == 1 && requestsTo(Paths::bannerPage) == 1, 15000);
        // The request reaches the server before the banner is on screen, so its appearance is
        // waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(!panel(program, "banner").isEmpty(), 10000);
        const QString portal = panel(program, "portal");
        QVERIFY2(!portal.isEmpty(), qPrintable(panels(program).join('\n')));
        // Beside the player, and the banner centred 61 pixels above its bottom.
        QCOMPARE(ProgramProcess::geometryOf(portal), QRect(320, 0, 526, 586));
        QCOMPARE(ProgramProcess::geometryOf(panel(program, "banner")), QRect(8, 484, 300, 60));

        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
        // The counts go on from the first start, so two means that returning from compact mode
        // loaded each page once more.
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(Paths::startPage) == 2 && requestsTo(Paths::bannerPage) == 2, 15000);
        QVERIFY(!panel(program, "portal").isEmpty());
        // The download panel sits in the portal's page area, hidden until its tab.
        QCOMPARE(ProgramProcess::geometryOf(panel(program, "downloads")), QRect(0, 68, 498, 475));
        QVERIFY(program.quit());
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }

    void aSkinChangeKeepsThePortalShown()
    {
        ProgramHome home;
        ProgramProcess program(home, QStringList(), m_env);
        QVERIFY(program.startAndWaitReady());
        // The command flips the portal from the state it had at start. The skin change that
        // follows must leave it visible, and the window at its full portal width of 850.
        QVERIFY(program.command(QStringLiteral("SlotCloseOrOpenWebWindow")));
        QVERIFY(program.command(QStringLiteral("SkinChange:1")));
        QVERIFY(!panel(program, "portal").isEmpty());
        const QString outer = program.windows().filter(QStringLiteral("window QuzoPlyer")).value(0);
        QCOMPARE(ProgramProcess::geometryOf(outer).width(), 850);
        QVERIFY(program.quit());
    }

    // The start page's clip lies on a host that takes the connection and
    // never answers. Showing it opens nothing (no request, no codec
    // module); playing and stopping it leave the window answering.
    void aClipWhoseHostNeverAnswersLeavesTheWindowAnswering()
    {
        HarmovoService::Song song;
        song.libId = "1";
        song.title = "Silent";
        song.artist = "Nobody";
        song.src = m_server.baseUrl() + "/silent.mp3";
        m_protocol.setSongs({song});
        HarmovoService::Fault hang;
        hang.hang = true;
        m_server.setFault("/silent.mp3", hang);

        ProgramHome home;
        ProgramProcess program(home, QStringList(), m_env);
        QVERIFY(program.startAndWaitReady());
        QPoint clip;
        QTRY_VERIFY_WITH_TIMEOUT(clipCorner(program, &clip), 15000);
        // The result is dropped on purpose: the call restarts the measurement, so delays while the
        // program was starting do not count.
        stalls(program);
        // The pause gives an unwanted request time to arrive; checked at once, a count of zero
        // would prove little.
        QTest::qWait(300);
        QCOMPARE(requestsTo("/silent.mp3"), 0);
        QVERIFY(!mapsLibrary(program.pid(), QStringLiteral("libharmovo-codec")));

        // The buttons are addressed relative to the clip's corner, since its place depends on the
        // page. With the corner at (340, 120), play is clicked at (354, 155) and stop at (375,
        // 155).
        const QPoint play = clip + QPoint(14, 35);
        const QPoint stop = clip + QPoint(35, 35);
        QVERIFY(program.command(QStringLiteral("mouse left %1,%2").arg(play.x()).arg(play.y())));
        // The request shows that the click hit the play button and that the open is now hanging on
        // the silent host.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/silent.mp3"), 1, 5000);
        QVERIFY(program.command(QStringLiteral("mouse left %1,%2").arg(stop.x()).arg(stop.y())));
        // Play is clicked again right after stop, while the first open may still be waiting, so
        // the window must also cope with overlapping attempts.
        QVERIFY(program.command(QStringLiteral("mouse left %1,%2").arg(play.x()).arg(play.y())));
        // The open ends at the engine's time-out; the window answered all along
        // (a freeze would be that time-out, 5 s).
        QTest::qWait(6000);
        // The lower bound catches the -1 of a window that did not answer at all; the upper one
        // lies well below the 5 second freeze.
        const int longest = stalls(program);
        QVERIFY2(longest >= 0 && longest < 2000, qPrintable(QString::number(longest)));
        QVERIFY(program.quit());
        // The server and its songs are shared by all tests of this class, so the fault and the
        // song are taken back here.
        m_server.clearFaults();
        m_protocol.setSongs({});
    }

    void withoutThePanelPlugInTheDownloadsTabStaysEmpty()
    {
        ProgramHome home;
        const QString copy = ProgramProcess::bundleWithout(home.path() + QStringLiteral("/bundle"),
                                                           QStringLiteral("libFetchFrame1.so"));
        ProgramProcess program(home, QStringList(), m_env, copy);
        QVERIFY(program.startAndWaitReady());
        // The portal itself must be visible, otherwise the missing downloads panel would say
        // nothing about the plug-in that was left out.
        QVERIFY(!panel(program, "portal").isEmpty());
        QVERIFY(panel(program, "downloads").isEmpty());
        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }

    void withoutThePortalPlugInTheProgramRuns()
    {
        ProgramHome home;
        const QString copy = ProgramProcess::bundleWithout(home.path() + QStringLiteral("/bundle"),
                                                           QStringLiteral("libPortalFrame1.so"));
        ProgramProcess program(home, QStringList(), m_env, copy);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(panel(program, "portal").isEmpty());
        // These commands show, hide or rebuild the portal when it exists. Here they must be
        // answered without it, and the program must still end with code 0.
        QVERIFY(program.command(QStringLiteral("SlotCloseOrOpenWebWindow")));
        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }
};

HARMOVO_TEST_MAIN_CORE(TestPortal)
#include "tst_portal.moc"
