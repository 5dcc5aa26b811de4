#pragma once

// What the process tests that log in share: accounts saved in the
// program's home as a login saves them, and an installation whose service
// is the local one.

#include "app/online/UserLoginModel.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace ProgramAccounts {

// Saves an account in the program's home as the login dialog would.
inline void saveAccount(const ProgramHome &home, const Login::UserInfo &account)
{
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    UserLoginModel store;
    QDir().mkpath(store.userFolder());
    store.SaveUsrInfo(account);
    store.SaveDefUsr(account);
    qputenv("XDG_DATA_HOME", previous);
}

// The test installation with the service addresses on the given service.
inline QString installationFor(const ProgramHome &home, const HarmovoService::TestService &service)
{
    const QString file = home.path() + QStringLiteral("/installation.ini");
    QFile::copy(qEnvironmentVariable("HARMOVO_INSTALLATION"), file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Service/Host"), QString::fromStdString(service.baseUrl()));
    return file;
}

inline int loginRequests(const HarmovoService::TestService &service)
{
    int count = 0;
    for (const auto &request : service.requests())
        count += request.path == HarmovoService::Paths::login;
    return count;
}

} // namespace ProgramAccounts
