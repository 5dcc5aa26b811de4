#pragma once

#include <QString>

// One entry of an owner-drawn menu, in panel order. A node with a caption
// becomes a row; one without a caption but with a picture folder in
// m_nextIcon becomes a separator line; one with neither makes nothing.
struct MenuItemNode
{
    QString m_objectName; // the row's item identifier, or the separator's name
    QString m_preIcon;    // check-mark picture; non-blank starts the row marked
    QString m_command;    // the caption
    QString m_nextIcon;   // arrow picture of a row that opens a further panel;
                          // for a separator, the folder of its line picture
    QString m_shortCut;   // shortcut text, on rows without an arrow
};
