/*
 * Registers one MIME type with the page engine and builds the widget for each embedded object,
 * choosing by that type.
 */
#include "app/online/PlayerPlugin.h"

#include "app/online/MiniportPlayer.h"

PlayerPlugin::PlayerPlugin(QObject *parent)
    : QWebPluginFactory(parent)
{
    MimeType type;
    type.name = mimeType();
    type.description = QStringLiteral("Audio clip");
    Plugin player;
    player.name = QStringLiteral("Harmovo clip player");
    player.mimeTypes << type;
    m_plugins << player;
}

QObject *PlayerPlugin::create(const QString &type, const QUrl &url, const QStringList &, const QStringList &) const
{
    // The comparison is exact, so a type written in other letter case gets the empty widget.
    if (type != mimeType())
        return new QWidget;
    // Created without a parent, as the embedding page takes it over.
    m_lastPlayer = new MiniportPlayer(QUrl(url.toString()), false, nullptr);
    return m_lastPlayer;
}

QList<QWebPluginFactory::Plugin> PlayerPlugin::plugins() const
{
    return m_plugins;
}
