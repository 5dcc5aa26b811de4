#pragma once

// The song card's five texts from a row record, as both song lists fill
// it: an empty text shows as " " and greys the matching search row of the
// row menu; the source decides whether the song's folder can be opened.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>

class ListRightMenu;

namespace TipCardTexts {

// [title, artist, album, added-time text, source label], with the menu's
// search and open-folder rows set to match.
QList<QString> fill(MainLabelNode node, ListRightMenu *menu);

} // namespace TipCardTexts
