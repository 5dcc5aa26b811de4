/*
 * Runs CommLogin against a local service and checks which signals it sends, what they carry and
 * what the request looked like on arrival. A test usually gives the service an account, a fixed
 * reply or a fault, calls Login() and then waits in the event loop until LoginSpies has counted
 * the outcome. The service is new for every test and data row, and starting it writes "HOST", so
 * that has to happen before Login(). One cipher text, made before the first test, serves them all;
 * the messages printed meanwhile are collected and searched for it after the last one.
 */
#include "app/core/DesBase64.h"
#include "app/online/CommLogin.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QSignalSpy>

#include <memory>

using HarmovoService::Account;
using HarmovoService::ServiceProtocol;
namespace Paths = HarmovoService::Paths;

namespace {

// Every signal of one CommLogin, in one place.
struct LoginSpies
{
    // UserData is overloaded, so the SIGNAL() strings with their argument lists pick which of the
    // two each spy watches.
    explicit LoginSpies(CommLogin &login)
        : succ(&login, SIGNAL(LoginSucc(QString))), fail(&login, SIGNAL(LoginFail(QString))),
          data(&login, SIGNAL(UserData(QString, QString, QByteArray))),
          info(&login, SIGNAL(UserData(Login::UserInfo))), refused(&login, SIGNAL(PasswdErr()))
    {
    }
    // Counts only the signals that end a login. The two UserData signals accompany a success and
    // are left out, so one finished login adds exactly 1, whether it was accepted, refused or
    // failed.
    int outcomes() const { return succ.count() + fail.count() + refused.count(); }
    QSignalSpy succ, fail, data, info, refused;
};

// Messages printed while a test runs, to prove that no secret reaches them.
QStringList g_messages;
// The handler that was active before recordMessage(); it still gets each message and is put back
// in cleanupTestCase().
QtMessageHandler g_previous = nullptr;
// Keeps a copy of the message and passes it on, so the test log still shows it.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TestCommLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;
    // Serves as the password in all the tests. It holds "=" and at least one of "+" and "/",
    // characters that change meaning in a query unless they are percent-encoded.
    QString m_cipher;

private slots:
    // Tries "secret0", "secret1" and so on until the cipher text holds "+" or "/". The empty start
    // value makes the loop run at least once.
    void initTestCase()
    {
        // A password whose cipher text carries "+", "/" or "=".
        for (int i = 0; m_cipher.isEmpty() || !(m_cipher.contains('+') || m_cipher.contains('/')); ++i)
            m_cipher = DesBase64::PlainText2CipherText(QStringLiteral("secret%1").arg(i));
        // The loop does not look for "=", so it is required here; without it the encoding checks
        // would cover less than they claim.
        QVERIFY(m_cipher.contains('='));
        g_previous = qInstallMessageHandler(recordMessage);
    }

    void cleanupTestCase()
    {
        // The old handler goes back first, so that nothing can append to g_messages while the loop
        // walks through it.
        qInstallMessageHandler(g_previous);
        for (const QString &message : qAsConst(g_messages))
            QVERIFY2(!message.contains(m_cipher), "a message carries the password cipher text");
    }

    void init()
    {
        // A new service starts with no recorded requests, accounts or faults from the test before,
        // which the exact request counts below rely on.
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
    }

    void cleanup()
    {
        m_service.reset();
    }

    void accepted_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("id");
        QTest::newRow("nickname and id") << "Ali" << "42";
        QTest::newRow("no nickname") << "" << "42";
        QTest::newRow("no id") << "Ali" << "";
        QTest::newRow("no user info") << "" << "";
    }
    void accepted()
    {
        QFETCH(QString, nick);
        QFETCH(QString, id);
        m_service->protocol.addAccount(Account{"alice", OnlineTest::str(m_cipher), OnlineTest::str(nick),
                                               OnlineTest::str(id)});
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        // Without a nickname the login name stands in for it: the row with "" and "42" must report
        // "alice", the row with "Ali" must report "Ali".
        const QString shown = nick.isEmpty() ? QStringLiteral("alice") : nick;
        QCOMPARE(spies.succ.count(), 1);
        QCOMPARE(spies.succ.at(0).at(0).toString(), shown);
        // These counts can be read without another wait because LoginSucc comes after both
        // UserData signals, as signalsComeInOrder() checks.
        QCOMPARE(spies.data.count(), 1);
        QCOMPARE(spies.data.at(0).at(0).toString(), QStringLiteral("alice"));
        QCOMPARE(spies.data.at(0).at(1).toString(), shown);
        QVERIFY(spies.data.at(0).at(2).toByteArray().contains("<login>true</login>"));
        QCOMPARE(spies.info.count(), 1);
        // For the rows without an id this expects an empty userId, not a failed login.
        QCOMPARE(spies.info.at(0).at(0).value<Login::UserInfo>().userId, id);
    }

    // Separate spies cannot tell which signal came first, so three lambdas append to one list.
    // Receivers of LoginSucc can count on the user data having been delivered already.
    void signalsComeInOrder()
    {
        m_service->protocol.addAccount(Account{"alice", OnlineTest::str(m_cipher), "Ali", "42"});
        CommLogin login;
        QStringList order;
        connect(&login, qOverload<Login::UserInfo>(&CommLogin::UserData), [&] { order << "info"; });
        connect(&login, qOverload<QString, QString, QByteArray>(&CommLogin::UserData), [&] { order << "data"; });
        connect(&login, &CommLogin::LoginSucc, [&] { order << "succ"; });
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(order, QStringList({"info", "data", "succ"}));
    }

    // Uses one CommLogin twice. Alice's reply has the id 42 and Bob's has none, so a userId kept
    // from the first login would show up in the second UserData signal.
    void idNeverCarriesOver()
    {
        m_service->protocol.addAccount(Account{"alice", OnlineTest::str(m_cipher), "Ali", "42"});
        m_service->protocol.addAccount(Account{"bob", OnlineTest::str(m_cipher), "Bob", ""});
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        // Sent only after the first outcome, since a newer request would otherwise replace the one
        // still running.
        login.Login(QStringLiteral("bob"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 2);
        QCOMPARE(spies.info.at(1).at(0).value<Login::UserInfo>().userId, QString());
    }

    // All these bodies arrive with status 200. Each must end in PasswdErr rather than LoginFail,
    // even a page that is no login reply at all.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("wrong password") << QByteArray(ServiceProtocol::loginDocument(false, "", "", "2").c_str());
        // The login element says true here, yet the error code 2 decides.
        QTest::newRow("errorcode 2 beats login true")
            << QByteArray(ServiceProtocol::loginDocument(true, "Ali", "1", "2").c_str());
        QTest::newRow("True is not true") << QByteArray("<r><login>True</login></r>");
        QTest::newRow("no login element") << QByteArray("<r><userInfo><nickname>x</nickname></userInfo></r>");
        QTest::newRow("html page") << QByteArray("<html><head><title>Error</title></head><body>oops</body></html>");
        QTest::newRow("not xml") << QByteArray("<html><body>unclosed");
    }
    void refused()
    {
        QFETCH(QByteArray, body);
        m_service->reply(Paths::login, body.toStdString(), 200, "text/html");
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        QCOMPARE(spies.refused.count(), 1);
        // A refused login must not hand out any user data, not even the nickname and id that the
        // second row carries.
        QCOMPARE(spies.data.count() + spies.info.count(), 0);
    }

    // Counterpart to the "errorcode 2" row: with the code 0 and login true the reply counts as a
    // success.
    void otherErrorCodesAreAccepted()
    {
        m_service->reply(Paths::login, ServiceProtocol::loginDocument(true, "Ali", "9", "0"));
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        QCOMPARE(spies.succ.count(), 1);
    }

    // A reply with status 200 and no body is a failure of its own kind. IsEmptyReply() tells it
    // apart from the network and status failures, for which the next test expects false.
    void emptyReplyIsFlagged()
    {
        m_service->reply(Paths::login, "");
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        QCOMPARE(spies.fail.count(), 1);
        QCOMPARE(spies.fail.at(0).at(0).toString(), QStringLiteral("Unknown error"));
        QVERIFY(login.IsEmptyReply());
    }

    // A status of 0 goes with the rows where the connection is dropped or left hanging, so no HTTP
    // status is being tested there.
    void failuresReportOnceWithoutTheQuery_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<bool>("drop");
        QTest::newRow("500") << 500 << false << false;
        QTest::newRow("404") << 404 << false << false;
        QTest::newRow("connection closed") << 0 << false << true;
        QTest::newRow("hang ended by the time-out") << 0 << true << false;
    }
    void failuresReportOnceWithoutTheQuery()
    {
        QFETCH(int, status);
        QFETCH(bool, hang);
        QFETCH(bool, drop);
        HarmovoService::Fault fault;
        fault.status = status;
        fault.hang = hang;
        fault.drop = drop;
        m_service->server.setFault(Paths::login, fault);
        CommLogin login;
        // Short enough for the hanging row to end well within the waiting time of QTRY_COMPARE.
        login.setTimeout(300);
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        // Leaves time for a second report of the same failure, for instance one for the abort and
        // one for the error, before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(spies.outcomes(), 1);
        QCOMPARE(spies.fail.count(), 1);
        QVERIFY(!login.IsEmptyReply());
        const QString text = spies.fail.at(0).at(0).toString();
        QVERIFY(!text.isEmpty());
        // An error text that quotes the request's URL would carry the password, so the raw and the
        // percent-encoded cipher text, the parameter name and the "?" that starts a query are all
        // ruled out.
        QVERIFY2(!text.contains(m_cipher) && !text.contains(QUrl::toPercentEncoding(m_cipher))
                     && !text.contains(QLatin1String("password")) && !text.contains('?'),
                 qPrintable(text));
        if (hang)
            QCOMPARE(text, QStringLiteral("Request timed out"));
        g_messages << text; // checked for the cipher text at the end as well
    }

    void latestRequestWins()
    {
        m_service->protocol.addAccount(Account{"alice", OnlineTest::str(m_cipher), "Ali", "1"});
        m_service->protocol.addAccount(Account{"bob", OnlineTest::str(m_cipher), "Bob", "2"});
        // Only the first request is slow.
        HarmovoService::Fault slow;
        // The 400 ms delay must be shorter than the 600 ms wait at the end, or the late reply
        // would come after the last check and prove nothing.
        slow.delayMs = 400;
        m_service->server.setFault("*", slow);
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        // The fault may be cleared only once the first request has reached the service; cleared
        // earlier, that request could be answered without delay.
        QTRY_COMPARE(m_service->requestsTo(Paths::login).size(), size_t(1));
        m_service->server.clearFaults();
        login.Login(QStringLiteral("bob"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        QTRY_COMPARE(m_service->requestsTo(Paths::login).size(), size_t(2));
        QTest::qWait(600); // the slow reply arrives and is ignored
        QCOMPARE(spies.outcomes(), 1);
        QCOMPARE(spies.succ.at(0).at(0).toString(), QStringLiteral("Bob"));
    }

    void valuesArriveIntact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "alice";
        QTest::newRow("delimiters") << "a&b=c#d+e?f";
        QTest::newRow("space and percent") << "a b%20c";
        QTest::newRow("chinese") << QStringLiteral("张三");
    }
    // No account is set up, so the kind of outcome does not matter; the test only waits for the
    // login to end and then looks at the request the service recorded.
    void valuesArriveIntact()
    {
        QFETCH(QString, name);
        CommLogin login;
        LoginSpies spies(login);
        login.Login(name, m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        const auto requests = m_service->requestsTo(Paths::login);
        QCOMPARE(requests.size(), size_t(1));
        const auto &rec = requests.front();
        QCOMPARE(QString::fromStdString(rec.param("name")), name);
        QCOMPARE(QString::fromStdString(rec.param("password")), m_cipher);
        // Catches a name that was split: sent unencoded, "a&b=c#d+e?f" would give an extra
        // parameter b and lose everything from "#" on.
        QCOMPARE(rec.params.size(), size_t(2));
        // The cipher text travels percent-encoded.
        const QString target = QString::fromStdString(rec.target);
        QVERIFY(target.startsWith(QLatin1String("/miniportal2_member/login.action?name=")));
        // In percent-encoding "+" becomes %2B, "/" becomes %2F and "=" becomes %3D. The two checks
        // also fix the order, name first and password last.
        QVERIFY(target.endsWith(QLatin1String("&password=") + QUrl::toPercentEncoding(m_cipher)));
    }

    // One CommLogin sends two requests with "HOST" changed in between. Had it kept the address
    // from its first request, the second service would have recorded both.
    void hostIsReadAtEveryRequest()
    {
        OnlineTest::Service other;
        QVERIFY(other.start()); // "HOST" now names the second service
        CommLogin login;
        LoginSpies spies(login);
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 1);
        OnlineTest::setHost(OnlineTest::host(m_service->server));
        login.Login(QStringLiteral("alice"), m_cipher);
        QTRY_COMPARE(spies.outcomes(), 2);
        QCOMPARE(other.requestsTo(Paths::login).size(), size_t(1));
        QCOMPARE(m_service->requestsTo(Paths::login).size(), size_t(1));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
HARMOVO_TEST_MAIN_CORE(TestCommLogin)
#include "tst_commlogin.moc"
