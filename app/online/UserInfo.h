#pragma once

// The record of one saved account, as the login controller, the saved-login
// store and the favourites manager pass it around.

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Login {

struct UserInfo
{
    UserInfo();
    UserInfo(const QString &loginName, const QString &password, bool savePass, bool autoLogin);

    // True exactly when there is no login name; nothing else is looked at.
    bool isEmpty() const { return loginName.isEmpty(); }
    void clear();

    // The identity of an account: nickname and time stamp do not count.
    bool operator==(const UserInfo &other) const;
    bool operator!=(const UserInfo &other) const { return !(*this == other); }

    QString loginName;
    QString nickName;
    QString password;   // cipher text of DesBase64, never the plain password
    bool savePass = false;
    bool autoLogin = false;
    QDateTime loginTime;
    QString userId;
};

// Registers the record for queued delivery and QSignalSpy; safe to repeat.
void registerMetaTypes();

} // namespace Login

Q_DECLARE_METATYPE(Login::UserInfo)
