#pragma once

// What the settings pages share: the prefix their compiled-in pictures lie
// below, the settings store and the restore button's look.

#include <QSettings>
#include <QString>
#include <QStringList>

#define PICPATH ":/Settings/"

inline QString settingsPicture(const char *name)
{
    return QStringLiteral(PICPATH) + QLatin1String(name);
}

// The pages open the settings store afresh for every read or write pass.
inline QSettings settingsStore()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// The pages' restore-defaults button, drawn from three pictures.
inline QString restoreButtonStyle(const QString &prefix)
{
    return QStringLiteral("QPushButton { border-image: url(%1setting_restore_nor.png); }"
                          "QPushButton:hover { border-image: url(%1setting_restore_hover.png); }"
                          "QPushButton:pressed { border-image: url(%1setting_restore_click.png); }")
        .arg(prefix);
}

// The font families the lyric pages offer, in their order.
inline QStringList lyricFontFamilies()
{
    return {QStringLiteral("华文黑体"), QStringLiteral("华文宋体"), QStringLiteral("华文仿宋"),
            QStringLiteral("华文楷体")};
}

// The offered family that a stored font names (its text contains the
// family's name, in any case); the first when it names none.
inline int lyricFontFamilyEntry(const QString &font)
{
    const QStringList families = lyricFontFamilies();
    for (int i = 0; i < families.size(); ++i) {
        if (font.contains(families.at(i), Qt::CaseInsensitive))
            return i;
    }
    return 0;
}
