#pragma once

// What the main panel's close button does: the keys that the close prompt
// and the general settings page both edit, and the choice they show.

#include <QSettings>
#include <QString>

namespace CloseChoice {

// True: closing quits the program; false: it minimises to the tray.
inline QString quitKey()
{
    return QStringLiteral("CloseWindow/quite");
}

// True: closing does not ask any more.
inline QString noReminderKey()
{
    return QStringLiteral("CloseWindow/ShowMessage");
}

// The choice while none is stored, and the general page's restored one.
constexpr bool kQuitByDefault = true;

// The choice the close prompt and the general page show.
inline bool showsQuit(const QSettings &store)
{
    return store.value(quitKey(), kQuitByDefault).toBool();
}

} // namespace CloseChoice
