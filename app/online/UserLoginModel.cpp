/*
 * Keeps saved accounts in memory and on disk in step. SetUserList first reads the settings file
 * for the default account's name and auto-login flag, then the account files, and merges the two
 * for the default account. Saving writes the file, reads it back and puts the result at the front
 * of the list. Deleting removes both the file and the record. The default account is held apart
 * from the list, so a change to its saved data must reach both places.
 */
#include "app/online/UserLoginModel.h"

#include "app/core/AppPaths.h"
#include "app/core/SafeFileName.h"
#include "app/core/XmlDocument.h"
#include "app/online/OnlineFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Fixed-width fields down to the millisecond: a login at 14:07:09.042 ends in "140709042". Reading
// and writing share this pattern, so changing it makes the times in existing files unreadable.
const QString kTimePattern = QStringLiteral("yyyyMMddhhmmsszzz");
// SetUserList finds account files by this suffix, which keeps user.set out of the account list.
const QString kUserSuffix = QStringLiteral(".user");

// The root of an XML file, or a null element when it cannot be read; a
// file nested too deeply or too large reads as a malformed one.
QDomElement readRoot(const QString &path, QDomDocument &doc)
{
    if (!XmlLimits::setContentFromFile(doc, path))
        return QDomElement();
    return doc.documentElement();
}

QString childText(const QDomElement &root, const QString &name)
{
    // A missing element yields an empty text, not an error.
    return root.firstChildElement(name).text();
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

UserLoginModel::UserLoginModel()
    : m_userFolder(AppPaths::userDir()),
      m_settingsPath(AppPaths::userDir() + QStringLiteral("user.set"))
{
    QDir().mkpath(m_userFolder);
    SetUserList();
}

void UserLoginModel::SetUserList()
{
    m_users.clear();
    // Must come before the account files, since the loop below compares each one with the default
    // name.
    ReadDefInfor(m_settingsPath, m_defUser);

    QFileInfoList files = QDir(m_userFolder).entryInfoList(QStringList(QStringLiteral("*") + kUserSuffix),
                                                           QDir::Files, QDir::Name);
    // Newest first; equal times keep file-name order.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &file : files) {
        Login::UserInfo info = GetUsrNode(file.fileName());
        // Each file holds half of the default account: user.set has the auto-login flag, the
        // account file the password, its save flag and the login time. Both records get the half
        // they lack.
        if (info.loginName == m_defUser.loginName) {
            info.autoLogin = m_defUser.autoLogin;
            m_defUser.savePass = info.savePass;
            m_defUser.password = info.password;
            m_defUser.loginTime = info.loginTime;
        }
        m_users.append(info);
    }
}

QStringList UserLoginModel::GetUsrNameList() const
{
    // The default name leads and is not repeated: default "ann" with records "bob", "ann" gives
    // "ann", "bob".
    QStringList names;
    if (!m_defUser.loginName.isEmpty())
        names.append(m_defUser.loginName);
    for (const Login::UserInfo &info : m_users) {
        if (!names.contains(info.loginName))
            names.append(info.loginName);
    }
    return names;
}

Login::UserInfo UserLoginModel::GetUsrInfo(const QString &loginName)
{
    // The default record wins over a list entry of the same name. An unknown name gives a record
    // whose isEmpty() is true.
    if (loginName == m_defUser.loginName)
        return m_defUser;
    for (const Login::UserInfo &info : m_users) {
        if (info.loginName == loginName)
            return info;
    }
    return Login::UserInfo();
}

Login::UserInfo UserLoginModel::GetUsrNode(const QString &fileName)
{
    Login::UserInfo info;
    ReadUserInfor(m_userFolder + fileName, info);
    return info;
}

void UserLoginModel::ReadUserInfor(const QString &path, Login::UserInfo &info)
{
    QDomDocument doc;
    const QDomElement root = readRoot(path, doc);
    // An unreadable file leaves info as the caller passed it.
    if (root.isNull())
        return;
    info.loginName = childText(root, QStringLiteral("loginname"));
    // A missing or malformed time replaces the constructor's present time with an invalid one,
    // which SaveUsrInfo then omits.
    info.loginTime = QDateTime::fromString(childText(root, QStringLiteral("logintime")), kTimePattern);
    // The cipher text is taken only when the flag reads exactly "true"; otherwise info.password is
    // not touched, so callers pass a fresh record.
    if (childText(root, QStringLiteral("savepass")) == QLatin1String("true")) {
        info.savePass = true;
        info.password = childText(root, QStringLiteral("passkey"));
    } else {
        info.savePass = false;
    }
}

void UserLoginModel::ReadDefInfor(const QString &path, Login::UserInfo &info)
{
    QDomDocument doc;
    const QDomElement root = readRoot(path, doc);
    if (root.isNull())
        return;
    info.loginName = childText(root, QStringLiteral("defloginname"));
    info.autoLogin = childText(root, QStringLiteral("autologin")) == QLatin1String("true");
}

void UserLoginModel::SaveUsrInfo(const Login::UserInfo &info)
{
    // An empty path means the name cannot be stored; neither the disk nor the list changes.
    const QString path = userFilePath(info.loginName);
    if (path.isEmpty())
        return;
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("userinfo"));
    doc.appendChild(root);
    const auto add = [&](const QString &tag, const QString &text) {
        // CreateNode's elements belong to m_nodes, so they are imported into this document; the
        // deep copy brings the text child along.
        root.appendChild(doc.importNode(CreateNode(tag, text), true));
    };
    if (!info.loginName.isEmpty())
        add(QStringLiteral("loginname"), info.loginName);
    if (info.loginTime.isValid())
        add(QStringLiteral("logintime"), info.loginTime.toString(kTimePattern));
    add(QStringLiteral("savepass"), flagText(info.savePass));
    // The file is rewritten whole, so saving with savePass off also drops a password stored
    // earlier.
    if (info.savePass && !info.password.isEmpty())
        add(QStringLiteral("passkey"), info.password);
    // After a failed write the records in memory stay as they were.
    if (!SaveDisk(doc.toByteArray(1), path))
        return;
    // The offered names and their records follow the files at once, the
    // newest first, as the next start reads them.
    Login::UserInfo saved;
    // Read back so that the record holds just what the file does: without savePass its password is
    // empty, and nickname and user id are left out.
    ReadUserInfor(path, saved);
    if (saved.loginName.isEmpty())
        return;
    // The default's auto-login flag is kept, because only user.set stores it.
    if (saved.loginName == m_defUser.loginName) {
        m_defUser.savePass = saved.savePass;
        m_defUser.password = saved.password;
        m_defUser.loginTime = saved.loginTime;
    }
    // Removing the old record first keeps one entry per name when the new one goes to the front.
    forget(saved.loginName);
    m_users.prepend(saved);
}

void UserLoginModel::SaveDefUsr(const Login::UserInfo &info)
{
    // The default changes in memory first and does not depend on the result of the write.
    m_defUser = info;
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("userset"));
    doc.appendChild(root);
    if (!info.loginName.isEmpty())
        root.appendChild(doc.importNode(CreateNode(QStringLiteral("defloginname"), info.loginName), true));
    root.appendChild(doc.importNode(CreateNode(QStringLiteral("autologin"), flagText(info.autoLogin)), true));
    SaveDisk(doc.toByteArray(1), m_settingsPath);
}

void UserLoginModel::DelFile(const QString &loginName)
{
    removeSaved(loginName);
    // Deleting the default account also removes user.set, so the next start does not offer its
    // name again.
    if (loginName == m_defUser.loginName) {
        m_defUser.clear();
        QFile::remove(m_settingsPath);
    }
}

void UserLoginModel::DelFile()
{
    // Removes the default account's file and list record, but keeps m_defUser and user.set, so its
    // name is still offered.
    removeSaved(m_defUser.loginName);
}

void UserLoginModel::removeSaved(const QString &loginName)
{
    const QString path = userFilePath(loginName);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    // Runs even when there was no file, so the record goes in either case.
    forget(loginName);
}

void UserLoginModel::forget(const QString &loginName)
{
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [&](const Login::UserInfo &info) { return info.loginName == loginName; }),
                  m_users.end());
}

QDomElement UserLoginModel::CreateNode(const QString &tag, const QString &text)
{
    // The element is not attached to any tree; the caller imports it into its own document.
    QDomElement element = m_nodes.createElement(tag);
    element.appendChild(m_nodes.createTextNode(text));
    return element;
}

bool UserLoginModel::SaveDisk(const QByteArray &data, const QString &path)
{
    return OnlineFiles::write(path, data, true);
}

QString UserLoginModel::userFilePath(const QString &loginName) const
{
    // The account name is encoded before it becomes a file name; the real name is read from the
    // file's loginname element, never from the file name.
    const QString stem = SafeFileName::encodeComponent(loginName);
    if (stem.isEmpty())
        return QString();
    return SafeFileName::pathInside(m_userFolder, stem + kUserSuffix);
}
