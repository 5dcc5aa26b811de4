#pragma once

// The login request: a GET whose query carries the login name and the
// password cipher text, answered by a small XML document.

#include "app/online/ServiceClient.h"
#include "app/online/UserInfo.h"

#include <QByteArray>

class CommLogin : public ServiceClient
{
    Q_OBJECT
public:
    CommLogin();

    void Login(const QString &loginName, const QString &passwordCipher);
    bool IsLoginSucc(const QByteArray &body);

    // Whether the latest request failed with an empty reply (reported as
    // LoginFail("Unknown error"), which the controller treats as a refusal).
    bool IsEmptyReply() const { return m_emptyReply; }

signals:
    void LoginSucc(QString name);
    void LoginFail(QString text);
    void UserData(QString loginName, QString nickName, QByteArray body);
    void UserData(Login::UserInfo info);
    void PasswdErr();

private slots:
    void ReadUserInfo(QNetworkReply *reply);

private:
    void reportFailure(const QString &text);

    QString m_loginName;
    QString m_nickName;
    Login::UserInfo m_info; // carries the user id of the latest accepted reply
    bool m_failureReported = false;
    bool m_emptyReply = false;
};
