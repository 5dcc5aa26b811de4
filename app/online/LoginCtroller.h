#pragma once

// The one login controller: it holds the user of the latest login attempt,
// owns the saved-login store and the login request, enciphers the password
// before it leaves, writes the store after every attempt, hands an accepted
// user to the favourites manager and announces the outcome. CLogin is the
// login dialog's facade over it.

#include "app/online/UserInfo.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

class CommLogin;
class FavoriteListModelMgr;
class UserLoginModel;

class LoginCtroller : public QObject
{
    Q_OBJECT
public:
    // The process's one controller, created on first use.
    static LoginCtroller *GetLoginCtrIns();

    explicit LoginCtroller(QObject *parent = nullptr);
    ~LoginCtroller() override;

    // Starts a login with the password as typed; the outcome arrives as
    // LoginSucc, PasswdErr or LoginFail.
    void Login(const QString &loginName, const QString &password, bool savePass, bool autoLogin);

    // The default account's login name.
    QString GetDafualtLogin();
    // The saved password of the account, plain; empty when none is saved.
    QString GetPasswd(const QString &loginName);
    bool IsRemberAccount(const QString &loginName);
    bool IsAutoLogin(const QString &loginName);

    QStringList GetUserNameList() const;
    // Forgets the account when it is among the offered names.
    void DelUserFromList(const QString &loginName);
    // The name becomes the first offered name.
    void AddToUserNameList(const QString &loginName);

    QString CrytionPasswd(const QString &text);
    QString DecrytionPasswd(const QString &text);

    // The account of the latest attempt, for tests.
    const Login::UserInfo &currentUser() const { return m_current; }
    CommLogin *loginRequest() const { return m_request; }

signals:
    void Logining();
    void LoginData(QString loginName, QString nickName, QString passwordCipher, QByteArray body);
    void LoginSucc(QString name);
    void sendHideWindow();
    void LoginFail(QString text);
    void PasswdErr();
    void PasswordError(QString loginName);
    void LogoutFromPlayer();
    void Logindone();

private slots:
    void SlotUserData(const Login::UserInfo &info);
    void SetUserData(const QString &loginName, const QString &nickName, const QByteArray &body);
    void LgnSuc(const QString &name);
    void LgnFail(const QString &text);
    void S_PasswdErr();

private:
    // The current user is the default account until an attempt names one.
    void loadCurrentUser();
    // The record that answers questions about an account.
    const Login::UserInfo &accountRecord(const QString &loginName);

    Login::UserInfo m_current;
    Login::UserInfo m_lookedUp;
    mutable QStringList m_names;
    UserLoginModel *m_store;
    CommLogin *m_request;
    FavoriteListModelMgr *m_favMgr;

    static LoginCtroller *s_instence;
};

// The login dialog's view of the controller.
class CLogin : public QObject
{
    Q_OBJECT
public:
    CLogin();

    void Login(const QString &loginName, const QString &password, bool savePass, bool autoLogin);
    QStringList GetUsrLst();
    QString GetDafualtLogin();
    QString GetPasswd(const QString &loginName);
    bool IsRemberAccount(const QString &loginName);
    bool IsAutoLogin(const QString &loginName);
    void RemoveUser(const QString &loginName);
    void LoginOut() {}

signals:
    void LoginSucc(QString name);
    void LoginFail(QString text);
    void PasswordError(QString loginName);
    void sendHideLoginUi();

private:
    LoginCtroller *m_ctrl;
};
