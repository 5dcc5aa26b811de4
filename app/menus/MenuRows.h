#pragma once

#include "app/menus/MenuItemNode.h"

#include <QList>
#include <QStringList>
#include <QString>

class GlobalMenuItem;
class QFontMetrics;
class SecondLevel;

// What the menus built on the toolkit share: their item lists, row
// lookups through a panel and the check marks.
namespace MenuRows {

// The on/off states that both player menus keep.
struct Toggles
{
    bool stayOnTop = false;
    bool deskLyricShown = false;
    bool boardLyricShown = false;
    bool songPoolShown = false;
    bool eqShown = false;
    bool muted = false;
};

MenuItemNode node(const QString &id, const QString &caption, const QString &preIcon = QString(),
                  const QString &nextIcon = QString(), const QString &shortcut = QString());
MenuItemNode separator(const QString &name, const QString &folder);

// The row through `panel` (its sub-panels included), or null.
GlobalMenuItem *find(SecondLevel *panel, const QString &id);

// Shows or hides the check mark of a row; nothing when there is none.
void setMark(SecondLevel *panel, const QString &id, bool shown);

// Stores a toggle's state and shows it as the row's check mark.
void setToggle(SecondLevel *panel, bool *state, const QString &id, bool on);

// The four play-mode rows, by their command codes 60 to 63.
const QStringList &playModeRows();
// The code of a play-mode row, or -1.
int playModeCode(const QString &id);
// Hides the four play-mode marks, then shows that of `code` (60-63).
void setPlayModeMark(SecondLevel *panel, int code);

// Whether the mouse cursor lies on the row.
bool underCursor(SecondLevel *panel, const QString &id);

// The width a play-control panel needs: 150 at least; for every row with
// caption, no arrow and a shortcut in `nodes`, caption plus its new text
// (`texts` by the same index) plus 70.
double playControlWidth(const QList<MenuItemNode> &nodes, const QList<QString> &texts, const QFontMetrics &metrics);

} // namespace MenuRows
