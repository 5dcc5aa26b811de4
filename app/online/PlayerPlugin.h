#pragma once

// The shared page's plug-in factory: every embedded object of the type
// "audio/x-pn-realaudio-plugin" becomes a MiniportPlayer. Any other type
// gets an inert empty widget, so the page engine never falls back to a
// plug-in installed on the system.

#include <QWebPluginFactory>

class MiniportPlayer;

class PlayerPlugin : public QWebPluginFactory
{
    Q_OBJECT
public:
    explicit PlayerPlugin(QObject *parent = nullptr);

    static QString mimeType() { return QStringLiteral("audio/x-pn-realaudio-plugin"); }

    QObject *create(const QString &mimeType, const QUrl &url, const QStringList &argumentNames,
                    const QStringList &argumentValues) const override;
    QList<Plugin> plugins() const override;

    // The player made last (owned by the page that embeds it).
    MiniportPlayer *lastPlayer() const { return m_lastPlayer; }

private:
    QList<Plugin> m_plugins;
    mutable MiniportPlayer *m_lastPlayer = nullptr;
};
