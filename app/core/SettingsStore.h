#pragma once

#include <QSettings>

// The user's settings store, which every part of the program shares.
namespace SettingsStore {

inline QString organisation()
{
    return QStringLiteral("NVTC");
}

inline QString application()
{
    return QStringLiteral("QtVantor");
}

inline QSettings open()
{
    return QSettings(organisation(), application());
}

inline QSettings *create(QObject *parent = nullptr)
{
    return new QSettings(organisation(), application(), parent);
}

} // namespace SettingsStore
