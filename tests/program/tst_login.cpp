// The login dialog in the staged program against the local service: the
// tray's log-in item opens it centred on the outer window, a login started
// from it locks further requests until the service has answered, and the
// answer ends as the main window says.

#include "app/core/DesBase64.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramAccounts.h"
#include "tests/program/ProgramProcess.h"

#include <QTest>

#include <algorithm>

namespace {

const QString kLogIn = QStringLiteral("登录");
const QString kLogOut = QStringLiteral("注销");

// The service's account, the saved account and the check of the request all go through this one
// form, so a password given as plain text in the test compares equal wherever it turns up.
QString cipher(const QString &password)
{
    return DesBase64::PlainText2CipherText(password);
}

// The tray menu's items as the program reports them.
QStringList trayItems(ProgramProcess &program)
{
    // Reports pile up over the whole run, so the count is noted before the command and only later
    // lines are read; otherwise items of an earlier menu would mix with the current ones.
    const int from = program.reports().size();
    // A failed command gives one entry that is no menu caption, so a check for an item fails
    // instead of passing on an old menu.
    if (!program.command(QStringLiteral("tray")))
        return {QStringLiteral("no answer")};
    QStringList items;
    for (const QString &line : program.reports().mid(from)) {
        if (line.startsWith(QLatin1String("tray-item ")))
            items << line.mid(10);
    }
    return items;
}

// Counts over the program's whole run and not since the last call, which is why a second opening
// is expected to give 2.
int dialogsShown(ProgramProcess &program)
{
    return program.reports().filter(QStringLiteral("shown LoginUI ")).size();
}

} // namespace

class TestProgramLogin : public QObject
{
    Q_OBJECT
private slots:
    void theTrayItemOpensTheDialogCentred()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        const QStringList outers = program.windows().filter(QStringLiteral("QuzoPlyer"));
        QCOMPARE(outers.size(), 1);
        const QRect outer = ProgramProcess::geometryOf(outers.first());
        QVERIFY(trayItems(program).contains(kLogIn));
        // The test hooks dismiss it as soon as it shows.
        QVERIFY(program.command(QStringLiteral("tray ") + kLogIn));
        const QStringList shown = program.reports().filter(QStringLiteral("shown LoginUI "));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(QStringLiteral("title \"登录\"")));
        const QRect dialog = ProgramProcess::geometryOf(shown.first());
        QCOMPARE(dialog.size(), QSize(320, 572));
        // The position follows from whole-number halves: an outer window at x 100 that is 1000
        // wide puts the dialog at 100 + 500 - 160 = 440. The outer geometry was read before the
        // dialog opened.
        QCOMPARE(dialog.x(), outer.x() + outer.width() / 2 - 320 / 2);
        QCOMPARE(dialog.y(), outer.y() + outer.height() / 2 - 572 / 2);
        QVERIFY(program.windows().filter(QStringLiteral("LoginUI")).isEmpty());
        // Dismissed without a login, it opens again.
        QVERIFY(program.command(QStringLiteral("tray ") + kLogIn));
        QCOMPARE(dialogsShown(program), 2);
        QVERIFY(program.quit());
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }

    void aLoginFromTheDialogEndsAsTheServiceAnswers_data()
    {
        QTest::addColumn<QString>("savedPassword");
        QTest::addColumn<bool>("accepted");
        // The service knows the account with "secret" alone, so the saved password decides the
        // answer; the second row sends a well-formed login that does not match.
        QTest::newRow("accepted") << "secret" << true;
        QTest::newRow("refused") << "not-secret" << false;
    }
    void aLoginFromTheDialogEndsAsTheServiceAnswers()
    {
        QFETCH(QString, savedPassword);
        QFETCH(bool, accepted);
        HarmovoService::TestService service;
        HarmovoService::ServiceProtocol protocol(service);
        QVERIFY(service.start());
        protocol.addAccount({"lin", cipher(QStringLiteral("secret")).toStdString(), "Lin", "7"});
        // Long enough to ask again while the login runs.
        HarmovoService::Fault slow;
        slow.delayMs = 1500;
        service.setFault(HarmovoService::Paths::login, slow);

        ProgramHome home;
        // Remembered, so the dialog opens filled in; not logging in by itself.
        ProgramAccounts::saveAccount(home, Login::UserInfo(QStringLiteral("lin"), cipher(savedPassword), true, false));
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), ProgramAccounts::installationFor(home, service));
        // Without this the hooks would dismiss the dialog as it shows, as in the test above, and
        // the click on its button would find nothing.
        env.insert(QStringLiteral("HARMOVO_TEST_KEEP"), QStringLiteral("LoginUI"));
        ProgramProcess program(home, QStringList(), env);
        QVERIFY(program.startAndWaitReady());

        const QString open = QStringLiteral("tray ") + kLogIn;
        // Sent without waiting for its end, since the dialog has to be clicked first: the order is
        // shown, click, then the "done" line of the tray command.
        program.send(open);
        QVERIFY(program.waitForReport(QStringLiteral("shown LoginUI ")));
        QVERIFY(program.command(QStringLiteral("click LoginUI/loginButton")));
        QVERIFY(program.waitForReport(QStringLiteral("done ") + open));
        QVERIFY(program.windows().filter(QStringLiteral("LoginUI")).isEmpty());
        // While the service thinks, a second request opens nothing.
        QVERIFY(program.command(QStringLiteral("SlotOpenLoginWindow")));
        // Still the one opening from the tray. The count would be 2 if the second request had got
        // through during the 1500 ms the service holds its answer.
        QCOMPARE(dialogsShown(program), 1);

        QTRY_COMPARE_WITH_TIMEOUT(ProgramAccounts::loginRequests(service), 1, 5000);
        const auto requests = service.requests();
        const auto login = std::find_if(requests.begin(), requests.end(), [](const HarmovoService::RequestRecord &r) {
            return r.path == HarmovoService::Paths::login;
        });
        // The iterator is used without a test for the end; the wait for one login request above
        // has to come first.
        QCOMPARE(login->param("name"), std::string("lin"));
        QCOMPARE(login->param("password"), cipher(savedPassword).toStdString());
        if (accepted) {
            // Asks for the tray menu again on each try, because the item changes only after the
            // delayed answer has come in.
            QTRY_VERIFY_WITH_TIMEOUT(trayItems(program).contains(kLogOut), 5000);
            QVERIFY(program.reports().filter(QStringLiteral("shown QMessageBox")).isEmpty());
        } else {
            QVERIFY(program.waitForReport(QStringLiteral("text \"用户名或登录密码错误\""), 5000));
            QVERIFY(trayItems(program).contains(kLogIn));
        }
        // Answered, the dialog opens again; cancel closes it.
        const int from = program.reports().size();
        // Only reports after the noted count are searched, as the list still holds the "shown
        // LoginUI " line of the first opening and would match at once.
        program.send(QStringLiteral("SlotOpenLoginWindow"));
        QVERIFY(program.waitForReport(QStringLiteral("shown LoginUI "), 10000, from));
        QVERIFY(program.command(QStringLiteral("click LoginUI/cancelButton")));
        QVERIFY(program.waitForReport(QStringLiteral("done SlotOpenLoginWindow"), 10000, from));
        QVERIFY(program.quit());
        const QStringList foreign = program.foreignLines();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
        // The password must not reach the error output, neither as typed nor in its stored form,
        // whether the login was accepted or refused.
        for (const QString &line : program.errorLines())
            QVERIFY2(!line.contains(savedPassword) && !line.contains(cipher(savedPassword)), qPrintable(line));
    }
};

HARMOVO_TEST_MAIN(TestProgramLogin)
#include "tst_login.moc"
