#pragma once

#include <QString>
#include <QStringList>

// Qt decodes a stored "@Variant(...)" value of any type when its section is
// read, and a damaged one of a list or picture type can ask for an
// allocation of any size, which ends the program. The program stores only
// colours and fonts that way; before anything opens the store, lines that
// hold another type are taken out. The file as it was is kept beside it
// (<file>.broken), and every other value stays.
namespace SettingsRepair {

// The keys taken out of the INI file at path; empty when it was sound, or
// when it could not be kept aside or rewritten (then it is left as it is).
QStringList setAsideUnreadable(const QString &path);

} // namespace SettingsRepair
