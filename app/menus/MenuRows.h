#pragma once

#include "app/menus/MenuItemNode.h"

#include <QList>
#include <QStringList>
#include <QString>

class GlobalMenuItem;
class QFontMetrics;
class QPoint;
class QWidget;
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

// A row of a tool bar's drop-down: its identifier, its caption (UTF-8) and
// the command code a click on it sends.
struct CodedRow
{
    const char *id;
    const char *caption;
    int code;
};

// The nodes of `rows`, in order, each with the check-mark picture `preIcon`.
template <size_t N>
QList<MenuItemNode> nodes(const CodedRow (&rows)[N], const QString &preIcon = QString())
{
    QList<MenuItemNode> list;
    for (const CodedRow &row : rows)
        list << node(QString::fromLatin1(row.id), QString::fromUtf8(row.caption), preIcon);
    return list;
}

// The code of the row `id` among `rows`, or -1.
template <size_t N>
int codeOf(const CodedRow (&rows)[N], const QString &id)
{
    for (const CodedRow &row : rows) {
        if (id == QLatin1String(row.id))
            return row.code;
    }
    return -1;
}

// The panel of `panels` with that object name, or null.
SecondLevel *named(const QList<SecondLevel *> &panels, const QString &objectName);

// The row through `panel` (its sub-panels included), or null.
GlobalMenuItem *find(SecondLevel *panel, const QString &id);

// Shows or hides the check mark of a row; nothing when there is none.
void setMark(SecondLevel *panel, const QString &id, bool shown);

// Stores a toggle's state and shows it as the row's check mark.
void setToggle(SecondLevel *panel, bool *state, const QString &id, bool on);

// Gives a row a new check-mark picture, its mark shown or hidden as before.
void setMarkPicture(GlobalMenuItem *item, const QString &picture);

// The four play-mode rows, by their command codes 60 to 63.
const QStringList &playModeRows();
// The code of a play-mode row, or -1.
int playModeCode(const QString &id);
// Hides the four play-mode marks, then shows that of `code` (60-63).
void setPlayModeMark(SecondLevel *panel, int code);

// Moves a second-level panel to `place`, its own rule's corner beside
// `parent`, or back inside the desktop beside it (Placement::beside). When
// `parent` itself opened on the left of `opener`, the cascade goes on
// leftwards.
void placeBeside(SecondLevel *panel, const QWidget *parent, const QPoint &place, const QWidget *opener = nullptr);

// Whether the mouse cursor lies on the row.
bool underCursor(SecondLevel *panel, const QString &id);

// The width a play-control panel needs: 150 at least; for every row with
// caption, no arrow and a shortcut in `nodes`, caption plus its new text
// (`texts` by the same index) plus 70.
double playControlWidth(const QList<MenuItemNode> &nodes, const QList<QString> &texts, const QFontMetrics &metrics);

} // namespace MenuRows
