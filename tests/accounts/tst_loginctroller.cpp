/*
 * Logs in against a local test service and checks the order of the outcome signals and what is
 * left in the user's file and the settings. Outcomes records the signals of one controller as
 * strings, and a test waits until the last expected one has come. Many tests then build a second
 * controller, which has made no login of its own, to see what a restart would read from disk. The
 * user folder and the service are renewed before each test, so these tests do not depend on one
 * another's saved users.
 */
#include "app/core/AppPaths.h"
#include "app/core/DesBase64.h"
#include "app/online/LoginCtroller.h"
#include "app/online/UserLoginModel.h"
#include "app/playlists/FavoriteListModelMgr.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDir>
#include <QSignalSpy>

#include <memory>

namespace Paths = HarmovoService::Paths;

namespace {

// The outcome signals of one controller, in the order they came.
struct Outcomes : QObject
{
    QStringList events;
    QList<QVariantList> loginData;
    // Passing this as the context ends the connections when the recorder is destroyed. That
    // matters in rememberAnn, where the recorder is local but the controller lives on and sends
    // more signals later.
    explicit Outcomes(LoginCtroller &ctrl)
    {
        connect(&ctrl, &LoginCtroller::Logining, this, [this] { events << "logining"; });
        connect(&ctrl, &LoginCtroller::LoginData, this,
                [this](const QString &name, const QString &nick, const QString &cipher, const QByteArray &body) {
                    events << "data";
                    loginData << QVariantList{name, nick, cipher, body};
                });
        connect(&ctrl, &LoginCtroller::LoginSucc, this, [this](const QString &name) { events << "succ:" + name; });
        connect(&ctrl, &LoginCtroller::sendHideWindow, this, [this] { events << "hide"; });
        connect(&ctrl, &LoginCtroller::LoginFail, this, [this](const QString &text) { events << "fail:" + text; });
        connect(&ctrl, &LoginCtroller::PasswdErr, this, [this] { events << "refused"; });
        connect(&ctrl, &LoginCtroller::PasswordError, this, [this](const QString &name) { events << "error:" + name; });
    }
    // Waits up to five seconds for the newest event to start with the given text, so "error"
    // matches "error:ann". Name the final signal of a sequence: an earlier one such as "data" may
    // already be followed by others when the condition is next looked at.
    bool wait(const QString &last)
    {
        return QTest::qWaitFor([&] { return !events.isEmpty() && events.last().startsWith(last); }, 5000);
    }
};

QString cipher(const QString &password)
{
    return DesBase64::PlainText2CipherText(password);
}

QString userFile(const QString &name)
{
    return UserLoginModel().userFilePath(name);
}

// A file that can't be opened reads as empty bytes, so tests that care whether it exists ask
// QFileInfo instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString settingsText()
{
    QFile file(AppPaths::userDir() + "user.set");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestLoginCtroller : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;

    // A login of ann that the service accepts, remembered with auto-login.
    void rememberAnn(LoginCtroller &ctrl)
    {
        // "hide" is the last signal of an accepted login, and the callers look at the saved file
        // straight afterwards. QVERIFY here returns only from this helper, so the calling test
        // runs on after a failure.
        Outcomes out(ctrl);
        ctrl.Login("ann", "pw", true, true);
        QVERIFY(out.wait("hide"));
    }

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }

    void init()
    {
        // Must come before a test builds its controller, because a controller reads saved users
        // when it is constructed.
        QDir(AppPaths::userDir()).removeRecursively();
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        // Accounts hold the password as cipher text, the same form that the LoginData signal and
        // the favourites manager carry.
        m_service->protocol.addAccount({"ann", OnlineTest::str(cipher("pw")), "Annie", "42"});
        // The empty nickname lets a test check that the login name is used in its place.
        m_service->protocol.addAccount({"bo", OnlineTest::str(cipher("pw")), "", ""});
    }

    void cleanup() { m_service.reset(); }

    void acceptedLoginIsRememberedWithAutoLogin()
    {
        {
            LoginCtroller ctrl;
            Outcomes out(ctrl);
            ctrl.Login("ann", "pw", true, true);
            QVERIFY(out.wait("hide"));
            QCOMPARE(out.events, QStringList({"logining", "data", "succ:Annie", "hide"}));
            QCOMPARE(out.loginData.first().at(0).toString(), QString("ann"));
            QCOMPARE(out.loginData.first().at(1).toString(), QString("Annie"));
            QCOMPARE(out.loginData.first().at(2).toString(), cipher("pw"));
            QVERIFY(out.loginData.first().at(3).toByteArray().contains("true"));
            // The favourites manager had the user before anyone heard of the login.
            const Login::UserInfo *lists = FavoriteListModelMgr::GetInsCollModMgr()->userInfo();
            QVERIFY(lists);
            QCOMPARE(lists->loginName, QString("ann"));
            QCOMPARE(lists->nickName, QString("Annie"));
            QCOMPARE(lists->userId, QString("42"));
            QCOMPARE(lists->password, cipher("pw"));
            QVERIFY(lists->autoLogin && lists->savePass);
        }
        // The next start logs ann in by itself, with the saved password.
        LoginCtroller restarted;
        QCOMPARE(restarted.GetDafualtLogin(), QString("ann"));
        QVERIFY(restarted.IsAutoLogin("ann"));
        QVERIFY(restarted.IsRemberAccount("ann"));
        QCOMPARE(restarted.GetPasswd("ann"), QString("pw"));
        QCOMPARE(restarted.GetUserNameList(), QStringList({"ann"}));
    }

    void loginThroughTheDialogFacade()
    {
        // Called for its effect: the shared controller exists before the facade is built, and the
        // facade passes its signals on.
        LoginCtroller::GetLoginCtrIns();
        CLogin facade;
        QSignalSpy succ(&facade, &CLogin::LoginSucc), hide(&facade, &CLogin::sendHideLoginUi),
            refused(&facade, &CLogin::PasswordError);
        facade.Login("bo", "pw", false, false);
        // LoginSucc comes before the hide signal, so its spy is already filled once this wait
        // returns.
        QVERIFY(hide.wait(5000));
        // No nickname in the reply: the login name stands for it.
        QCOMPARE(succ.first().first().toString(), QString("bo"));
        QVERIFY(!facade.IsRemberAccount("bo"));
        // The login was made with both flags off, so a new controller finds no password for bo.
        QVERIFY(LoginCtroller().GetPasswd("bo").isEmpty());
        facade.Login("bo", "wrong", false, false);
        QVERIFY(refused.wait(5000));
        QCOMPARE(refused.first().first().toString(), QString("bo"));
    }

    void refusalDeletesTheSavedPassword()
    {
        LoginCtroller ctrl;
        rememberAnn(ctrl);
        QVERIFY(QFileInfo::exists(userFile("ann")));
        // Created after the first login, so that events holds only the signals of the refused one.
        Outcomes out(ctrl);
        ctrl.Login("ann", "wrong", true, true);
        QVERIFY(out.wait("error"));
        QCOMPARE(out.events, QStringList({"logining", "refused", "error:ann"}));
        // A refusal removes the whole saved user and also switches off auto-login in the settings,
        // so a restart neither knows the password nor tries it again.
        QVERIFY(!QFileInfo::exists(userFile("ann")));
        QVERIFY(settingsText().contains("<autologin>false</autologin>"));
        LoginCtroller restarted;
        QVERIFY(restarted.GetPasswd("ann").isEmpty());
        QVERIFY(!restarted.IsAutoLogin("ann"));
    }

    void networkFailureKeepsTheSavedPassword()
    {
        LoginCtroller ctrl;
        rememberAnn(ctrl);
        const QByteArray saved = readFile(userFile("ann"));
        m_service->fail(Paths::login, 500);
        Outcomes out(ctrl);
        ctrl.Login("ann", "pw", true, true);
        QVERIFY(out.wait("fail"));
        QCOMPARE(out.events.size(), 2);
        // The prefix "fail:" is five characters long, so anything longer proves that an error text
        // came with the signal.
        QVERIFY(out.events.last().size() > 5);
        QVERIFY(settingsText().contains("<autologin>false</autologin>"));
        // Unlike a refusal, a failing service says nothing about the password. The user's file
        // stays the same byte for byte, and only the auto-login setting is turned off.
        QCOMPARE(readFile(userFile("ann")), saved);
        LoginCtroller restarted;
        QCOMPARE(restarted.GetPasswd("ann"), QString("pw"));
        QVERIFY(!restarted.IsAutoLogin("ann"));
    }

    void anEmptyReplyIsARefusal()
    {
        LoginCtroller ctrl;
        rememberAnn(ctrl);
        // A reply without content follows the path of a wrong password, not that of a network
        // failure, so the saved file is deleted.
        m_service->reply(Paths::login, "");
        Outcomes out(ctrl);
        ctrl.Login("ann", "pw", true, true);
        QVERIFY(out.wait("error"));
        QCOMPARE(out.events, QStringList({"logining", "refused", "error:ann"}));
        QVERIFY(!QFileInfo::exists(userFile("ann")));
    }

    void questionsAboutAccounts()
    {
        // Built before ann was saved: she is not among its offered names.
        LoginCtroller ctrl;
        rememberAnn(ctrl);
        QCOMPARE(ctrl.currentUser().loginName, QString("ann"));
        // The offered names are fixed at construction, so this controller does not count ann as
        // remembered although it has just saved her. For the same reason DelUserFromList finds
        // nothing to remove, and her file stays.
        QVERIFY(!ctrl.IsRemberAccount("ann"));
        QVERIFY(ctrl.IsAutoLogin("ann"));
        ctrl.DelUserFromList("ann");
        QVERIFY(QFileInfo::exists(userFile("ann")));

        // Built after the save, so ann is among its names and can be deleted. Removing an unknown
        // name first must leave her file alone.
        LoginCtroller other;
        QVERIFY(other.IsRemberAccount("ann"));
        QVERIFY(other.GetPasswd("nobody").isEmpty());
        QVERIFY(!other.IsAutoLogin("nobody"));
        other.DelUserFromList("nobody");
        QVERIFY(QFileInfo::exists(userFile("ann")));
        other.DelUserFromList("ann");
        QVERIFY(!QFileInfo::exists(userFile("ann")));
    }

    void offeringANameAgain()
    {
        {
            LoginCtroller first;
            rememberAnn(first);
        }
        LoginCtroller ctrl;
        // Adding a name does not make it remembered: cy has no saved login.
        ctrl.AddToUserNameList("cy");
        QVERIFY(!ctrl.IsRemberAccount("cy"));
        // The controller already offers ann from her saved file, so these two calls would make
        // three entries if duplicates were kept.
        ctrl.AddToUserNameList("ann");
        ctrl.AddToUserNameList("ann");
        QVERIFY(ctrl.IsRemberAccount("ann"));
        // Offered once however often it was added: one removal forgets it.
        ctrl.DelUserFromList("ann");
        QVERIFY(!ctrl.IsRemberAccount("ann"));
        QVERIFY(!QFileInfo::exists(userFile("ann")));
    }
};

HARMOVO_TEST_MAIN(TestLoginCtroller)
#include "tst_loginctroller.moc"
