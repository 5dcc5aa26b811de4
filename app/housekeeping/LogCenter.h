#pragma once

// The usage-log uploader. So far the three facts that it also hands to the
// service pages: the program version, the installation identifier and the
// distribution-channel tag.

#include <QByteArray>

class LogCenter
{
public:
    // The setting "VERSION", or "2.0.1" when it is absent.
    static QByteArray GetAppVersion();
    // The setting "Log/InstallUUID"; renewed and stored when it is missing
    // or fails its check.
    static QByteArray GetInstallUUID();
    // The tag in Resources/3rd/tag/.tag when that file exists ("001NI01",
    // "001NI11" or "001NI21", else "quzo"); otherwise the setting
    // "Log/AdTag", or "quzo".
    static QByteArray GetAdTag();
};

// One installation identifier: "{" MAC part, GUID part "-" time part "-"
// check part "}", 61 ASCII characters; the check part proves that this
// program, under the installation's salt, made the other three.
class UUID
{
public:
    UUID();
    UUID(const UUID &) = delete;
    UUID &operator=(const UUID &) = delete;

    QByteArray GetMacAddressMd5();
    QByteArray GetGuidMd5();
    QByteArray GetTimeStamp();
    QByteArray GetCheckId();
    QByteArray GetUUID();

    static QByteArray ComputeCheckId(const QByteArray &mac, const QByteArray &guid, const QByteArray &time);
    static bool isLegality(const QByteArray &identifier);

private:
    QByteArray m_mac;
    QByteArray m_guid;
    QByteArray m_time;
    QByteArray m_check;
    QByteArray m_uuid;
};
