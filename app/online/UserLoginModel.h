#pragma once

// The saved-login store: one small XML file per account that has logged in
// here (User/<name>.user) and User/user.set naming the default account.
// Passwords only ever appear as cipher text; the files are private to the
// user.

#include "app/online/UserInfo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QStringList>

class UserLoginModel
{
public:
    UserLoginModel();

    void SetUserList();

    Login::UserInfo GetDefUser() const { return m_defUser; }
    QStringList GetUsrNameList() const;
    Login::UserInfo GetUsrInfo(const QString &loginName);
    Login::UserInfo GetUsrNode(const QString &fileName);

    void ReadUserInfor(const QString &path, Login::UserInfo &info);
    void ReadDefInfor(const QString &path, Login::UserInfo &info);

    void SaveUsrInfo(const Login::UserInfo &info);
    void SaveDefUsr(const Login::UserInfo &info);

    void DelFile(const QString &loginName);
    void DelFile();

    QDomElement CreateNode(const QString &tag, const QString &text);
    // Writes atomically, readable by the owner only; false when it failed.
    bool SaveDisk(const QByteArray &data, const QString &path);

    // The user file of an account; empty when the name cannot become a
    // file name (it is then never stored).
    QString userFilePath(const QString &loginName) const;
    QString userFolder() const { return m_userFolder; }
    QString settingsPath() const { return m_settingsPath; }

private:
    void removeSaved(const QString &loginName);
    // Drops the account's records from the offered ones, not its file.
    void forget(const QString &loginName);

    QString m_userFolder;
    QString m_settingsPath;
    Login::UserInfo m_defUser;
    QList<Login::UserInfo> m_users;
    QDomDocument m_nodes; // the document that CreateNode's elements belong to
};
