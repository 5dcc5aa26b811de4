#pragma once

// What the settings pages share: the prefix their compiled-in pictures lie
// below, the settings store and the restore button's look.

#include <QSettings>
#include <QString>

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
