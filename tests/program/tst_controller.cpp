// The controller window and the outer window of the staged program, run as a
// process: the windows shown at start, closing with each close setting, and
// what closing and quitting store.

#include "app/core/DesBase64.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramAccounts.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QPoint>
#include <QSize>
#include <QTest>

#include <algorithm>

namespace {

// Keys in the program's settings store. The close and quit tests read them back after the program
// has written them, and two tests set them beforehand to choose the start position or the compact
// mode.
const QString kPos = QStringLiteral("BE_MAIN/XeluPlayerMainWindow/POS");
const QString kSize = QStringLiteral("BE_MAIN/XeluPlayerMainWindow/SIZE");
const QString kMiniMode = QStringLiteral("BE_MAIN/IsMinimode");

// The outer window with the portal beside the player, and without it.
const QSize kPortalShown(850, 590);
// Without the portal the window is both narrower and lower, so the expected size is a pair of its
// own and not the full width less the portal.
const QSize kPortalHidden(320, 545);

// Finds the outer window by a substring match over all window and skin reports. None or several
// matches give an empty string, so the caller gets one clear match or nothing and never an
// arbitrary first one.
QString outerWindow(ProgramProcess &program)
{
    const QStringList windows = program.windows().filter(QStringLiteral("QuzoPlyer"));
    return windows.size() == 1 ? windows.first() : QString();
}

} // namespace

using ProgramAccounts::installationFor;
using ProgramAccounts::loginRequests;
using ProgramAccounts::saveAccount;

// Drives a real program process from outside: a test prepares the settings in a fresh ProgramHome,
// starts the program, sends slot commands and then judges it by its window reports, its exit and
// the settings file. Every test makes its own home, so no stored value leaks into the next one.
// The home is declared before the process and therefore outlives it, which keeps the temporary
// folder in place while the process object is torn down. Qt Test runs the slots as tests and takes
// the rows of a test from the slot with the same name plus _data.
class TestController : public QObject
{
    Q_OBJECT
private slots:
    void outerWindowFollowsTheMiniPortSetting_data();
    void outerWindowFollowsTheMiniPortSetting();
    void firstStartCentresTheWindow();
    void closeWithEachCloseSetting_data();
    void closeWithEachCloseSetting();
    void loginAnswersShowTheirBoxes_data();
    void loginAnswersShowTheirBoxes();
    void defaultUserLogsInAtStartWhenMarked_data();
    void defaultUserLogsInAtStartWhenMarked();
    void everyNamedConnectionResolves();
    void positionSavedOnCloseIsRestored();
    void trayQuitStoresPositionAndModeOnly();
    void otherTrayCodesChangeNothing();
    void helpAndWebSiteOpenOnlyWebAddresses_data();
    void helpAndWebSiteOpenOnlyWebAddresses();
    void settingsWindowShowsAndHidesWithTheOthers();
    void aboutBoxShowsOnceOverThePlayer_data();
    void aboutBoxShowsOnceOverThePlayer();
};

// The portal is expected with no stored value or with exactly "NO". Other values hide it, even the
// lower-case "no" and the empty string, so the comparison is case-sensitive and the fallback
// differs from an unknown value.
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
    // An invalid QVariant leaves the key out of the file. The "empty" row still writes it, because
    // a QVariant holding an empty QString is valid; that keeps "absent" and "empty" two different
    // cases.
    if (stored.isValid())
        home.setSetting(QStringLiteral("MusicPlayerSettingBe/MINIPORT"), stored);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    const QString outer = outerWindow(program);
    // A missing window stops the test here with all reports in the message, before an empty string
    // reaches geometryOf().
    QVERIFY2(!outer.isEmpty(), qPrintable(program.reports().join(QLatin1Char('\n'))));
    QCOMPARE(ProgramProcess::geometryOf(outer).size(), size);
    QVERIFY(program.quit());
}

// With no stored position the corner is expected at (800 - 752) / 2 = 24 and (600 - 465) / 2 = 67,
// the half pixel being dropped. The centring is based on 752 x 465, not on the 850 x 590 that the
// window measures with the portal shown. The version entry is read after the program has quit.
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

// What a close command should lead to; the test switches on it to pick the evidence it waits for.
enum CloseOutcome { Quits, Minimises, Asks };
// Qt Test passes column values through QVariant, so the enum has to be known to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(CloseOutcome)

void TestController::closeWithEachCloseSetting_data()
{
    // A stored ShowMessage of true means that the choice is remembered and no prompt comes up;
    // false or no value means ask. The second column counts just in the remembered case, which is
    // why the two asking rows carry different values for it and expect the same outcome.
    QTest::addColumn<QVariant>("showMessage");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<CloseOutcome>("outcome");
    QTest::newRow("remembered quit") << QVariant(true) << true << Quits;
    QTest::newRow("remembered minimise") << QVariant(true) << false << Minimises;
    QTest::newRow("ask") << QVariant(false) << true << Asks;
    QTest::newRow("ask, nothing stored") << QVariant() << false << Asks;
}

void TestController::closeWithEachCloseSetting()
{
    QFETCH(QVariant, showMessage);
    QFETCH(bool, quits);
    QFETCH(CloseOutcome, outcome);
    ProgramHome home;
    if (showMessage.isValid())
        home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), showMessage);
    home.setSetting(QStringLiteral("CloseWindow/quite"), quits);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // Taken before the close command, because afterwards the window may be minimised or the
    // process gone, and this is the geometry that must turn up in the settings.
    const QRect outer = ProgramProcess::geometryOf(outerWindow(program));

    // The result is not checked, since in the quitting row the process is expected to end. The
    // switch below looks for the exit or for a report instead.
    program.command(QStringLiteral("SlotCloseApplication"));
    switch (outcome) {
    case Quits:
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.foreignLines().isEmpty());
        break;
    case Minimises:
        QVERIFY(program.waitForReport(QStringLiteral("minimised QuzoPlyer")));
        break;
    case Asks:
        // The prompt is dismissed by the test hooks: nothing else happens.
        QVERIFY(program.waitForReport(QStringLiteral("shown CloseWindow \"CloseWindow\" ")));
        // Checked after the prompt has been reported, so that a dismissed prompt is shown not to
        // fall through to minimising.
        QVERIFY(program.reports().filter(QStringLiteral("minimised")).isEmpty());
        break;
    }
    // An unwanted exit could come a moment after the command. The wait also runs the event loop,
    // through which QProcess learns that the process has ended.
    if (outcome != Quits) {
        QTest::qWait(300);
        QVERIFY(program.isRunning());
    }
    // Closing stores the window's place, size and mode whatever follows.
    QTRY_COMPARE(home.setting(kPos).toPoint(), outer.topLeft());
    QCOMPARE(home.setting(kSize).toSize(), outer.size());
    QCOMPARE(home.setting(kMiniMode).toBool(), false);
    if (outcome != Quits)
        QVERIFY(program.quit());
}

// The text after the colon is the slot's argument. The expected box text is matched together with
// its closing quote, so the reason "timed out" must not be appended to the message the user sees.
void TestController::loginAnswersShowTheirBoxes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("network failure") << "SlotLoginFail:timed out" << QStringLiteral("登录失败");
    QTest::newRow("refused") << "SlotLoginPasswdErr" << QStringLiteral("用户名或登录密码错误");
}

void TestController::loginAnswersShowTheirBoxes()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SlotLockLoginWindow")));
    QVERIFY(program.command(answer));
    // Counts the message boxes since the program started, so a box at start-up or a second one for
    // the same answer fails the test too.
    const QStringList boxes = program.reports().filter(QStringLiteral("shown QMessageBox"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().contains(QStringLiteral("title \"提示\" text \"%1\"").arg(text)));
    QVERIFY(program.quit());
    // Read after the quit, so warnings written during shutdown count as well.
    QVERIFY(program.foreignLines().isEmpty());
}

void TestController::defaultUserLogsInAtStartWhenMarked_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::newRow("marked for automatic login") << true;
    QTest::newRow("not marked") << false;
}

// Sets up both ends of a login: a local service that knows the account, and a home in which the
// same account is saved as the user. The program finds the service through the installation file
// named in its environment. No command is sent before the check, so a login request can only come
// from the start itself.
void TestController::defaultUserLogsInAtStartWhenMarked()
{
    QFETCH(bool, autoLogin);
    HarmovoService::TestService service;
    HarmovoService::ServiceProtocol protocol(service);
    QVERIFY(service.start());
    HarmovoService::Account account;
    account.loginName = "lin";
    // The service and the saved account get the same cipher text, so the password sent by the
    // program agrees with the one the service holds.
    account.passwordCipher = DesBase64::PlainText2CipherText(QStringLiteral("secret")).toStdString();
    account.nickName = "Lin";
    account.userId = "7";
    protocol.addAccount(account);

    ProgramHome home;
    saveAccount(home, Login::UserInfo(QStringLiteral("lin"), QString::fromStdString(account.passwordCipher), true,
                                      autoLogin));
    QProcessEnvironment env;
    env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installationFor(home, service));
    ProgramProcess program(home, QStringList(), env);
    QVERIFY(program.startAndWaitReady());
    if (autoLogin) {
        // The request arrives some time after the event loop has started, so the count is polled
        // until it reaches one.
        QTRY_COMPARE(loginRequests(service), 1);
        // Kept in a variable so that begin() and end() belong to the same container. The count
        // alone does not tell who logged in, hence the search for the name in the request's
        // target.
        const auto requests = service.requests();
        QVERIFY(std::any_of(requests.begin(), requests.end(), [](const HarmovoService::RequestRecord &r) {
            return r.path == HarmovoService::Paths::login && r.target.find("lin") != std::string::npos;
        }));
    } else {
        // The absence of a request cannot be polled for; the test gives a late one a second to
        // arrive and then expects none.
        QTest::qWait(1000);
        QCOMPARE(loginRequests(service), 0);
    }
    QVERIFY(program.quit());
    QVERIFY(program.foreignLines().isEmpty());
}

// Qt resolves connections made by signal and slot names at run time and prints a warning for one
// that fails. The check is therefore that nothing but test hook reports appears on standard error
// once the connecting code has run.
void TestController::everyNamedConnectionResolves()
{
    // Start-up makes most connections; the skin change, the mode switches
    // and the close prompt make the rest.
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // The skin goes to 1 and back to 0, and the mini command is sent twice to cover both
    // directions. No close choice is stored, so the close command brings up the prompt instead of
    // ending the program, and the later steps still have a process to talk to.
    for (const char *step : {"SkinChange:1", "SkinChange:0", "SlotMiniApplication", "SlotMiniApplication",
                             "SlotCloseApplication", "SlotLogout", "SlotSettingChanged:0"})
        QVERIFY2(program.command(QString::fromLatin1(step)), step);
    QVERIFY(program.quit());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
}

void TestController::positionSavedOnCloseIsRestored()
{
    ProgramHome home;
    // A remembered quit lets the close command end the process without a prompt, which the loop
    // needs before it can start the next one.
    home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), true);
    home.setSetting(QStringLiteral("CloseWindow/quite"), true);
    home.setSetting(kPos, QPoint(130, 90));
    // The first start reads the position written by the test, the second the one written by the
    // first close. An offset added on saving or restoring would show here. The point (130, 90)
    // also differs from the centred (24, 67), so ignoring the stored value cannot pass.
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
    // An invalid value means that the key was never written. This is where the tray's quit differs
    // from the close command, which stores the size too.
    QVERIFY(!home.setting(kSize).isValid());
}

void TestController::otherTrayCodesChangeNothing()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // Each code must be reported done and yet have no effect. The home is fresh, so a position or
    // mode key found afterwards could only have been stored by this run.
    for (int code : {349, 352, 353, 0})
        QVERIFY(program.command(QStringLiteral("SlotDeskTrayOption:%1").arg(code)));
    // Leaves time for a delayed exit or write to show before the state is checked.
    QTest::qWait(200);
    QVERIFY(program.isRunning());
    QVERIFY(!home.setting(kPos).isValid());
    QVERIFY(!home.setting(kMiniMode).isValid());
    QVERIFY(program.quit());
}

// The expected lists are in command order: the help page first, then the site's root with its
// slash. An empty list means that nothing may reach the desktop for that host.
void TestController::helpAndWebSiteOpenOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("http") << QStringLiteral("http://127.0.0.1:18081")
                          << QStringList{QStringLiteral("http://127.0.0.1:18081/trdinterface/mac/help_v3.jsp"),
                                         QStringLiteral("http://127.0.0.1:18081/")};
    QTest::newRow("https") << QStringLiteral("https://music.example")
                           << QStringList{QStringLiteral("https://music.example/trdinterface/mac/help_v3.jsp"),
                                          QStringLiteral("https://music.example/")};
    QTest::newRow("file") << QStringLiteral("file:///etc") << QStringList();
    QTest::newRow("program") << QStringLiteral("/usr/bin/xterm -e sh") << QStringList();
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QStringList();
}

void TestController::helpAndWebSiteOpenOnlyWebAddresses()
{
    QFETCH(QString, host);
    QFETCH(QStringList, opened);
    ProgramHome home;
    const QString installation = home.path() + QStringLiteral("/installation.ini");
    QFile::copy(qEnvironmentVariable("HARMOVO_INSTALLATION"), installation);
    // QFile::copy carries the permissions of the source over, so a read-only installation file
    // would give a copy that the next line could not change.
    QFile::setPermissions(installation, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // so the new host is in place before the program starts.
    QSettings(installation, QSettings::IniFormat).setValue(QStringLiteral("Service/Host"), host);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation);
    ProgramProcess program(home, QStringList(), env);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SlotHelp")));
    QVERIFY(program.command(QStringLiteral("SlotOfficeWeb")));
    QVERIFY(program.quit());
    QCOMPARE(program.handedToDesktop(QStringLiteral("openUrl")), opened);
    // Two commands were sent, so two refusals are expected, one for each.
    if (opened.isEmpty())
        QCOMPARE(program.foreignLines().filter(QStringLiteral("not a web address")).size(), 2);
}

// The settings command shows the preferences plug-in's window; minimising
// the player hides it with the other windows.
void TestController::settingsWindowShowsAndHidesWithTheOthers()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SlotSetting")));
    // The space after the class name keeps out windows whose class merely begins with the same
    // letters.
    const QStringList shown = program.windows().filter(QStringLiteral("window SettingsWindow "));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(ProgramProcess::geometryOf(shown.first()).size(), QSize(320, 555));
    QVERIFY(program.command(QStringLiteral("SlotMinimizeApplication")));
    QVERIFY(program.windows().filter(QStringLiteral("window SettingsWindow ")).isEmpty());
    // Shown again after hiding, there must still be exactly one such window and not a second copy.
    QVERIFY(program.command(QStringLiteral("SlotSetting")));
    QCOMPARE(program.windows().filter(QStringLiteral("window SettingsWindow ")).size(), 1);
    QVERIFY(program.quit());
    QVERIFY(program.foreignLines().isEmpty());
}

// The about command shows one box, not modal, centred on the outer window
// or at the compact player's place; a second command while it is open
// puts it back there.
void TestController::aboutBoxShowsOnceOverThePlayer_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("full size") << false;
    QTest::newRow("compact") << true;
}

void TestController::aboutBoxShowsOnceOverThePlayer()
{
    QFETCH(bool, compact);
    ProgramHome home;
    // The stored mode decides which player window the program starts with, and so which one the
    // box is placed against.
    home.setSetting(kMiniMode, compact);
    // The box is not a question: nothing may close it for the test.
    ProgramProcess program(home, {}, {}, {}, {QStringLiteral("HARMOVO_TEST_DISMISS")});
    QVERIFY(program.startAndWaitReady());
    const QString player = compact ? QStringLiteral("window CompactSkinB") : QStringLiteral("window QuzoPlyer");
    const QStringList players = program.windows().filter(player);
    QCOMPARE(players.size(), 1);
    const QRect at = ProgramProcess::geometryOf(players.first());
    // The halves are rounded down separately, 509 / 2 to 254 and 329 / 2 to 164. A full-size
    // player at (24, 67) measuring 850 x 590 gives 24 + 425 - 254 = 195 and 67 + 295 - 164 = 198.
    // The compact player's corner is used as it is.
    const QPoint expected = compact ? at.topLeft()
                                    : QPoint(at.x() + at.width() / 2 - 509 / 2, at.y() + at.height() / 2 - 329 / 2);

    QVERIFY(program.command(QStringLiteral("SlotAbout")));
    QStringList boxes = program.windows().filter(QStringLiteral("window AboutDialog "));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(ProgramProcess::geometryOf(boxes.first()), QRect(expected, QSize(509, 329)));
    // The player still answers: the box is not modal.
    QVERIFY(program.command(QStringLiteral("SlotAbout")));
    boxes = program.windows().filter(QStringLiteral("window AboutDialog "));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(ProgramProcess::geometryOf(boxes.first()).topLeft(), expected);
    // Its close button hides it; the next command shows the same box again.
    QVERIFY(program.command(QStringLiteral("click AboutDialog/pushButton")));
    QVERIFY(program.windows().filter(QStringLiteral("window AboutDialog ")).isEmpty());
    QVERIFY(program.command(QStringLiteral("SlotAbout")));
    QCOMPARE(program.windows().filter(QStringLiteral("window AboutDialog ")).size(), 1);
    QVERIFY(program.quit());
    QVERIFY(program.foreignLines().isEmpty());
}

HARMOVO_TEST_MAIN_CORE(TestController)
#include "tst_controller.moc"
