/*
 * Builds, resets and compares account records, and registers their type with Qt.
 */
#include "app/online/UserInfo.h"

namespace Login {

UserInfo::UserInfo()
    : loginTime(QDateTime::currentDateTime())
{
}

UserInfo::UserInfo(const QString &loginName, const QString &password, bool savePass, bool autoLogin)
    : loginName(loginName), password(password), savePass(savePass), autoLogin(autoLogin),
      loginTime(QDateTime::currentDateTime())
{
}

// The login time becomes the present moment, not an invalid one, as the default constructor stamps
// it.
void UserInfo::clear()
{
    *this = UserInfo();
}

bool UserInfo::operator==(const UserInfo &other) const
{
    return autoLogin == other.autoLogin && savePass == other.savePass && loginName == other.loginName
        && password == other.password && userId == other.userId;
}

void registerMetaTypes()
{
    // The name is fully qualified because queued connections look the type up by the text in the
    // signal's signature.
    qRegisterMetaType<Login::UserInfo>("Login::UserInfo");
}

} // namespace Login
