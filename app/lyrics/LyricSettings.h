#pragma once

// The settings of the two lyric windows, with their defaults: the windows
// read them here and the settings pages write the same keys, so both sides
// agree on every default. Group "LyricsWidget" belongs to the lyrics panel,
// "UI_DeskLyrics" to the desktop lyrics. Positions have no fixed default
// (they depend on the player window and the desktop) and are not listed.

#include "app/core/SettingsStore.h"

#include <QColor>
#include <QFont>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QVariant>

namespace LyricSettings {

// The shared store of the program.
inline QSettings *newStore(QObject *parent = nullptr)
{
    return SettingsStore::create(parent);
}

inline QVariant defaultValue(const QString &key)
{
    if (key == QLatin1String("LyricsWidget/size"))
        return QSize(310, 180);
    if (key == QLatin1String("LyricsWidget/font")) {
        QFont font(QStringLiteral("Lucida Fax"));
        font.setPointSize(15);
        return font;
    }
    if (key == QLatin1String("LyricsWidget/TextColor"))
        return QColor(50, 150, 255);
    if (key == QLatin1String("LyricsWidget/HighLightColor"))
        return QColor(36, 100, 175);
    if (key == QLatin1String("LyricsWidget/BackGrouandColor"))
        return QColor(Qt::white);
    if (key == QLatin1String("LyricsWidget/KaraOK") || key == QLatin1String("UI_DeskLyrics/KaraOK")
        || key == QLatin1String("UI_DeskLyrics/ShowFlag"))
        return true;
    if (key == QLatin1String("UI_DeskLyrics/Alignment"))
        return 102;
    if (key == QLatin1String("UI_DeskLyrics/Opaque"))
        return 1.0;
    if (key == QLatin1String("UI_DeskLyrics/backGrouandFlag"))
        return false;
    if (key == QLatin1String("UI_DeskLyrics/backgroundColor"))
        return QColor(225, 225, 225);
    if (key == QLatin1String("UI_DeskLyrics/size"))
        return QSize(900, 150);
    if (key == QLatin1String("UI_DeskLyrics/font"))
        return QFont(QStringLiteral("黑体"));
    if (key == QLatin1String("UI_DeskLyrics/color"))
        return 1;
    return QVariant();
}

// The stored value, or the key's default.
inline QVariant value(const QSettings &store, const QString &key)
{
    return store.value(key, defaultValue(key));
}

} // namespace LyricSettings
