#pragma once

// Start at login on a Linux desktop: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/harmovo.desktop, that starts the program.

#include <QString>

namespace Autostart {

// The entry's path.
QString entryPath();

// Writes the entry for program (the running executable when empty), or
// removes it. Writing again leaves one entry; removing touches no other
// file. False when the entry could not be written or removed.
bool setEnabled(bool enabled, const QString &program = QString());

bool isEnabled();

// The Exec value that starts program with no arguments: the path quoted
// and escaped as desktop entries require.
QString execValue(const QString &program);

} // namespace Autostart
