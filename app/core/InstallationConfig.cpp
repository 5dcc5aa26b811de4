#include "app/core/InstallationConfig.h"

#include "app/core/BundlePaths.h"

#include <QFileInfo>
#include <QSettings>

const InstallationConfig &InstallationConfig::instance()
{
    static const InstallationConfig config(defaultFile());
    return config;
}

QString InstallationConfig::defaultFile()
{
    const QString named = qEnvironmentVariable("HARMOVO_INSTALLATION");
    return named.isEmpty() ? BundlePaths::installationFile() : named;
}

InstallationConfig::InstallationConfig(const QString &file)
    : m_file(file)
{
    if (!QFileInfo(file).isFile()) {
        qWarning("Harmovo: installation configuration %s is missing", qPrintable(file));
        return;
    }
    QSettings ini(file, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    m_loaded = ini.status() == QSettings::NoError;
    m_keyText = ini.value(QStringLiteral("Cipher/KeyText")).toString();
    m_host = ini.value(QStringLiteral("Service/Host")).toString();
    m_portalHost = ini.value(QStringLiteral("Service/PortalHost")).toString();
    m_advertHost = ini.value(QStringLiteral("Service/AdvertHost")).toString();
    m_logServer = ini.value(QStringLiteral("Service/LogServer")).toString();
    m_memberSite = ini.value(QStringLiteral("Service/MemberSite")).toString();
    m_helpSite = ini.value(QStringLiteral("Service/HelpSite")).toString();
    m_publicKey = ini.value(QStringLiteral("Update/PublicKey")).toString();
    m_installer = ini.value(QStringLiteral("Update/Installer"), m_installer).toString();
}
