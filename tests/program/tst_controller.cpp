// The controller window and the outer window of the staged program, run as a
// process: the windows shown at start, closing with each close setting, and
// what closing and quitting store.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QPoint>
#include <QSize>
#include <QTest>

namespace {

const QString kPos = QStringLiteral("BE_MAIN/XeluPlayerMainWindow/POS");
const QString kSize = QStringLiteral("BE_MAIN/XeluPlayerMainWindow/SIZE");
const QString kMiniMode = QStringLiteral("BE_MAIN/IsMinimode");

// The outer window with the portal beside the player, and without it.
const QSize kPortalShown(850, 590);
const QSize kPortalHidden(320, 545);

QString outerWindow(ProgramProcess &program)
{
    const QStringList windows = program.windows().filter(QStringLiteral("QuzoPlyer"));
    return windows.size() == 1 ? windows.first() : QString();
}

} // namespace

class TestController : public QObject
{
    Q_OBJECT
private slots:
    void outerWindowFollowsTheMiniPortSetting_data();
    void outerWindowFollowsTheMiniPortSetting();
    void firstStartCentresTheWindow();
    void closeWithEachCloseSetting_data();
    void closeWithEachCloseSetting();
    void positionSavedOnCloseIsRestored();
    void trayQuitStoresPositionAndModeOnly();
    void otherTrayCodesChangeNothing();
};

void TestController::outerWindowFollowsTheMiniPortSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QSize>("size");
    QTest::newRow("absent") << QVariant() << kPortalShown;
    QTest::newRow("NO") << QVariant(QStringLiteral("NO")) << kPortalShown;
    QTest::newRow("YES") << QVariant(QStringLiteral("YES")) << kPortalHidden;
    QTest::newRow("lower-case yes") << QVariant(QStringLiteral("yes")) << kPortalHidden;
    QTest::newRow("lower-case no") << QVariant(QStringLiteral("no")) << kPortalHidden;
    QTest::newRow("empty") << QVariant(QString()) << kPortalHidden;
}

void TestController::outerWindowFollowsTheMiniPortSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(QSize, size);
    ProgramHome home;
    if (stored.isValid())
        home.setSetting(QStringLiteral("MusicPlayerSettingBe/MINIPORT"), stored);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    const QString outer = outerWindow(program);
    QVERIFY2(!outer.isEmpty(), qPrintable(program.reports().join(QLatin1Char('\n'))));
    QCOMPARE(ProgramProcess::geometryOf(outer).size(), size);
    QVERIFY(program.quit());
}

void TestController::firstStartCentresTheWindow()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // The offscreen desktop is 800 x 600.
    QCOMPARE(ProgramProcess::geometryOf(outerWindow(program)).topLeft(),
             QPoint((800 - 752) / 2, (600 - 465) / 2));
    QVERIFY(program.quit());
    QCOMPARE(home.setting(QStringLiteral("InstallVersion")).toString(), QStringLiteral("2.0.1"));
}

void TestController::closeWithEachCloseSetting_data()
{
    QTest::addColumn<bool>("quits");
    QTest::newRow("remembered quit") << true;
    QTest::newRow("remembered minimise") << false;
}

void TestController::closeWithEachCloseSetting()
{
    QFETCH(bool, quits);
    ProgramHome home;
    home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), true);
    home.setSetting(QStringLiteral("CloseWindow/quite"), quits);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    const QRect outer = ProgramProcess::geometryOf(outerWindow(program));

    program.command(QStringLiteral("SlotCloseApplication"));
    if (quits) {
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.foreignLines().isEmpty());
    } else {
        QVERIFY(program.waitForReport(QStringLiteral("minimised QuzoPlyer")));
        QTest::qWait(300);
        QVERIFY(program.isRunning());
    }
    // Closing stores the window's place, size and mode whatever follows.
    QTRY_COMPARE(home.setting(kPos).toPoint(), outer.topLeft());
    QCOMPARE(home.setting(kSize).toSize(), outer.size());
    QCOMPARE(home.setting(kMiniMode).toBool(), false);
    if (!quits)
        QVERIFY(program.quit());
}

void TestController::positionSavedOnCloseIsRestored()
{
    ProgramHome home;
    home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), true);
    home.setSetting(QStringLiteral("CloseWindow/quite"), true);
    home.setSetting(kPos, QPoint(130, 90));
    for (int start = 0; start < 2; ++start) {
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QCOMPARE(ProgramProcess::geometryOf(outerWindow(program)).topLeft(), QPoint(130, 90));
        program.command(QStringLiteral("SlotCloseApplication"));
        QVERIFY(program.waitForExit());
        QCOMPARE(home.setting(kPos).toPoint(), QPoint(130, 90));
    }
}

void TestController::trayQuitStoresPositionAndModeOnly()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    const QRect outer = ProgramProcess::geometryOf(outerWindow(program));
    QVERIFY(program.quit());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(home.setting(kPos).toPoint(), outer.topLeft());
    QCOMPARE(home.setting(kMiniMode).toBool(), false);
    QVERIFY(!home.setting(kSize).isValid());
}

void TestController::otherTrayCodesChangeNothing()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    for (int code : {349, 352, 353, 0})
        QVERIFY(program.command(QStringLiteral("SlotDeskTrayOption:%1").arg(code)));
    QTest::qWait(200);
    QVERIFY(program.isRunning());
    QVERIFY(!home.setting(kPos).isValid());
    QVERIFY(!home.setting(kMiniMode).isValid());
    QVERIFY(program.quit());
}

HARMOVO_TEST_MAIN_CORE(TestController)
#include "tst_controller.moc"
