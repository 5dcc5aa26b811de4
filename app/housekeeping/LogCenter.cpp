#include "app/housekeeping/LogCenter.h"

#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QNetworkInterface>
#include <QSettings>
#include <QUuid>

namespace {

QSettings settings()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

QByteArray md5Hex(const QByteArray &bytes, int length)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(length);
}

// A byte string from the settings, taken as text up to its first zero byte.
QByteArray upToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

QByteArray LogCenter::GetAppVersion()
{
    const QVariant value = settings().value(QStringLiteral("VERSION"));
    return value.isValid() ? upToZero(value.toByteArray()) : QByteArrayLiteral("2.0.1");
}

QByteArray LogCenter::GetInstallUUID()
{
    QSettings store = settings();
    QByteArray stored = store.value(QStringLiteral("Log/InstallUUID")).toByteArray();
    UUID candidate;
    if (stored.isEmpty() || !UUID::isLegality(stored)) {
        stored = candidate.GetUUID();
        store.setValue(QStringLiteral("Log/InstallUUID"), stored);
    }
    return stored;
}

QByteArray LogCenter::GetAdTag()
{
    QFile tagFile(BundlePaths::path(QStringLiteral("Resources/3rd/tag/.tag")));
    if (tagFile.open(QIODevice::ReadOnly)) {
        const QByteArray text = tagFile.readAll().toUpper();
        for (const char *tag : {"001NI01", "001NI11", "001NI21"}) {
            if (text.contains(tag))
                return QByteArray(tag);
        }
        return QByteArrayLiteral("quzo");
    }
    const QByteArray tag = upToZero(settings().value(QStringLiteral("Log/AdTag")).toByteArray());
    return tag.isEmpty() ? QByteArrayLiteral("quzo") : tag;
}

UUID::UUID()
{
    GetMacAddressMd5();
    GetGuidMd5();
    GetTimeStamp();
    GetCheckId();
    GetUUID();
}

QByteArray UUID::GetMacAddressMd5()
{
    QString source;
    QString preferred;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const QString address = iface.hardwareAddress();
        if (address.isEmpty())
            continue;
        if (source.isEmpty())
            source = address;
        if (preferred.isEmpty() && iface.name().contains(QLatin1String("en"), Qt::CaseInsensitive))
            preferred = address;
    }
    if (!preferred.isEmpty())
        source = preferred;
    if (source.isEmpty())
        source = QStringLiteral("000000");
    m_mac = md5Hex(source.toUtf8(), 16);
    return m_mac;
}

QByteArray UUID::GetGuidMd5()
{
    m_guid = md5Hex(QUuid::createUuid().toString().toUtf8(), 16);
    return m_guid;
}

QByteArray UUID::GetTimeStamp()
{
    m_time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")).toLatin1();
    return m_time;
}

QByteArray UUID::ComputeCheckId(const QByteArray &mac, const QByteArray &guid, const QByteArray &time)
{
    return md5Hex(mac + guid + time + InstallationConfig::instance().uuidSalt().toLatin1(), 8);
}

QByteArray UUID::GetCheckId()
{
    m_check = ComputeCheckId(m_mac, m_guid, m_time);
    return m_check;
}

QByteArray UUID::GetUUID()
{
    m_uuid = "{" + m_mac + m_guid + "-" + m_time + "-" + m_check + "}";
    return m_uuid;
}

bool UUID::isLegality(const QByteArray &identifier)
{
    const QByteArray claimed = identifier.right(9).left(8);
    return ComputeCheckId(identifier.mid(1, 16), identifier.mid(17, 16), identifier.mid(34, 17)) == claimed;
}
