#pragma once

// Reads one list file on a thread of its own while the program builds its
// windows: a long local list (parsing, deciphering every path) then costs the
// start little more than an empty one. The list model that reads the file
// first takes the songs, waiting for the read when it is not done yet.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>

namespace ListPreload {

// Starts reading the file at path (once per process).
void start(const QString &path);

// The songs read for path, when a read of it was started and not taken
// yet; false otherwise (the caller reads the file itself).
bool take(const QString &path, QList<MB::MusicInfor> *songs);

} // namespace ListPreload
