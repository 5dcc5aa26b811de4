/*
 * Reads the installation's settings file once, in the constructor, into members that do not change
 * afterwards. instance() builds the shared object on first use from the file defaultFile() picks.
 * A failed read is only recorded; the caller learns of it by asking problem().
 */
#include "app/core/InstallationConfig.h"

#include "app/core/BundlePaths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

const InstallationConfig &InstallationConfig::instance()
{
    static const InstallationConfig config(defaultFile());
    return config;
}

QString InstallationConfig::defaultFile()
{
    const QString named = qEnvironmentVariable("HARMOVO_INSTALLATION");
    // An environment variable set to empty text counts as unset.
    return named.isEmpty() ? BundlePaths::installationFile() : named;
}

InstallationConfig::InstallationConfig(const QString &file)
    : m_file(file)
{
    if (!QFileInfo(file).isFile()) {
        qWarning("Harmovo: installation configuration %s is missing", qPrintable(file));
        // The other members keep their defaults, so the shipped salt and installer still apply.
        return;
    }
    m_exists = true;
    QSettings ini(file, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    // The values below are read even when this is false; problem() then reports the failure.
    m_loaded = ini.status() == QSettings::NoError && QFileInfo(file).isReadable();
    m_keyText = ini.value(QStringLiteral("Cipher/KeyText")).toString();
    m_host = ini.value(QStringLiteral("Service/Host")).toString();
    m_portalHost = ini.value(QStringLiteral("Service/PortalHost")).toString();
    m_advertHost = ini.value(QStringLiteral("Service/AdvertHost")).toString();
    m_logServer = ini.value(QStringLiteral("Service/LogServer")).toString();
    m_memberSite = ini.value(QStringLiteral("Service/MemberSite")).toString();
    m_helpSite = ini.value(QStringLiteral("Service/HelpSite")).toString();
    m_publicKey = ini.value(QStringLiteral("Update/PublicKey")).toString();
    // Identifiers already stored were made under the shipped salt: a broken
    // value must not silently renew them all.
    const QString salt = ini.value(QStringLiteral("Log/UuidSalt")).toString();
    if (isKeyText(salt))
        m_uuidSalt = salt;
    // The default applies only when the entry is absent; an entry with an empty value gives empty
    // text.
    m_installer = ini.value(QStringLiteral("Update/Installer"), m_installer).toString();
}

bool InstallationConfig::isKeyText(const QString &text)
{
    // The anchors demand a match of the whole text; "$" would also accept a line break at the end.
    static const QRegularExpression guid(QStringLiteral(
        "\\A\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\z"));
    return guid.match(text).hasMatch();
}

QString InstallationConfig::problem() const
{
    // Tested from cause to effect: a missing file also leaves the key text empty, and must be
    // reported as missing.
    if (!m_exists)
        return QStringLiteral("找不到安装配置文件 %1，请重新安装本程序。").arg(m_file);
    if (!m_loaded)
        return QStringLiteral("无法读取安装配置文件 %1，请重新安装本程序。").arg(m_file);
    if (!isKeyText(m_keyText))
        return QStringLiteral("安装配置文件 %1 中缺少有效的 [Cipher] KeyText，请重新安装本程序。").arg(m_file);
    return QString();
}
