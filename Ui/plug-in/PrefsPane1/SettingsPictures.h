#pragma once

// What the settings pages share: the prefix their compiled-in pictures lie
// below, the settings store, the picture buttons' look and the lyric font
// families.

#include "app/core/SettingsStore.h"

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
    return SettingsStore::open();
}

// A push button drawn only from three pictures below PICPATH: normal,
// under the pointer, and pressed (or held down with setDown(true)).
// noBorder also takes the frame away in the normal state.
inline QString pictureButtonStyle(const QString &normal, const QString &over, const QString &pressed,
                                  bool noBorder = false)
{
    return QStringLiteral("QPushButton{border-image:url(%1%2);%5}"
                          "QPushButton:hover{border-image:url(%1%3);}"
                          "QPushButton:pressed{border-image:url(%1%4);}")
        .arg(QStringLiteral(PICPATH), normal, over, pressed, noBorder ? QStringLiteral("border:none;") : QString());
}

// The pages' restore-defaults button.
inline QString restoreButtonStyle()
{
    return pictureButtonStyle(QStringLiteral("setting_restore_nor.png"), QStringLiteral("setting_restore_hover.png"),
                              QStringLiteral("setting_restore_click.png"));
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
