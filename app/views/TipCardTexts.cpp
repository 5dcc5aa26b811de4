/*
 * Works on its own copy of the record, so the blanks never reach the caller's data, while the menu
 * is changed directly.
 */
#include "app/views/TipCardTexts.h"

#include "app/menus/ListRightMenu.h"

namespace TipCardTexts {

QList<QString> fill(MainLabelNode node, ListRightMenu *menu)
{
    const QString blank = QStringLiteral(" ");
    const auto orBlank = [&](QString &text, int searchItem) {
        if (!text.isEmpty())
            return;
        text = blank;
        // Search rows are only turned off here, so the menu must arrive with them enabled.
        if (searchItem >= 0)
            menu->setSearchItemEnable(searchItem, false);
    };
    orBlank(node.title, 0);
    orBlank(node.artist, 1);
    orBlank(node.album, 2);
    orBlank(node.addTime, -1);
    orBlank(node.sourceLabel, -1);
    // Any other source leaves the row as it was.
    if (node.sourceCode == MainLabelNode::LocalSong)
        menu->setMainItemEnable(QStringLiteral("rmopendirectory"), true);
    else if (node.sourceCode == MainLabelNode::LibrarySong)
        menu->setMainItemEnable(QStringLiteral("rmopendirectory"), false);
    return {node.title, node.artist, node.album, node.addTime, node.sourceLabel};
}

} // namespace TipCardTexts
