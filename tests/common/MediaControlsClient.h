#pragma once

// What a desktop does with the player's media controls, on a private bus:
// reads and writes their properties, calls their methods and collects the
// change announcements and seeks they send. Calls block with the event
// loop running, so a player in the same process answers them.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QVariantMap>

class MediaControlsClient : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *kRoot = "org.mpris.MediaPlayer2";
    static constexpr const char *kPlayer = "org.mpris.MediaPlayer2.Player";

    // address: the bus; service: the player's bus name.
    MediaControlsClient(const QString &address, const QString &service)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("media-client-%1").arg(quintptr(this))))
        , m_service(service)
    {
        const QString path = QLatin1String(kPath);
        m_bus.connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        m_bus.connect(service, path, QLatin1String(kPlayer), QStringLiteral("Seeked"), this, SLOT(seeked(qlonglong)));
    }

    ~MediaControlsClient() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    QDBusConnection &bus() { return m_bus; }
    bool isConnected() const { return m_bus.isConnected(); }

    // The player's announcements, oldest first, and the positions of its seeks (µs).
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

    QVariant property(const QString &name, const char *interface = kPlayer)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(m_service, QLatin1String(kPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QLatin1String(interface) << name;
        const QDBusMessage reply = m_bus.call(get, QDBus::BlockWithGui);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QVariant();
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QVariantMap metadata() { return asMap(property(QStringLiteral("Metadata"))); }

    bool setProperty(const QString &name, const QVariant &value)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(m_service, QLatin1String(kPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        set << QLatin1String(kPlayer) << name << QVariant::fromValue(QDBusVariant(value));
        return m_bus.call(set, QDBus::BlockWithGui).type() == QDBusMessage::ReplyMessage;
    }

    QDBusMessage call(const QString &method, const QVariantList &arguments = QVariantList(),
                      const char *interface = kPlayer)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, QLatin1String(kPath),
                                                              QLatin1String(interface), method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::BlockWithGui);
    }

    // A map inside a variant arrives from the bus still marshalled.
    static QVariantMap asMap(const QVariant &value)
    {
        if (value.userType() == qMetaTypeId<QDBusArgument>())
            return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        return value.toMap();
    }

    // The announcements since index from that name the property.
    QList<QVariant> changesOf(const QString &name, int from = 0) const
    {
        QList<QVariant> values;
        for (int i = from; i < changes.size(); ++i) {
            if (changes.at(i).contains(name))
                values << changes.at(i).value(name);
        }
        return values;
    }

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        if (interface == QLatin1String(kPlayer))
            changes << properties;
    }
    void seeked(qlonglong position) { seeks << position; }

private:
    QDBusConnection m_bus;
    QString m_service;
};
