#pragma once

#include <QString>

// Where a menu panel takes its own pictures from. The program's build names
// them below the skin folder that the owner passes; a plug-in that compiles
// the toolkit in supplies its own definitions of these functions instead
// (MenuPictures.cpp is not part of the toolkit's object library).
namespace MenuPictures {

QString strip(const QString &folder);           // the check-mark column
QString background(const QString &folder);      // behind the rows
QString line(const QString &folder);            // separators, when re-skinned
QString separator(const QString &nodeFolder);   // separators, when built from their node
QString nextLevelArrow(const QString &folder);  // rows that open a further panel
QString upArrow(const QString &folder);
QString upBackground(const QString &folder);
QString downArrow(const QString &folder);
QString downBackground(const QString &folder);
QString selectedRow(const QString &folder);     // a row under the pointer

} // namespace MenuPictures
