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

// The choice the close prompt and the general page show: the stored one,
// and quitting while none is stored.
inline bool showsQuit(const QSettings &store)
{
    return store.value(quitKey(), true).toBool();
}

} // namespace CloseChoice
