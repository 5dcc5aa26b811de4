/*
 * Builds menu nodes, finds rows in panels by id, sets check marks and works out panel positions
 * and widths. Marking a row and testing the cursor both go through find(), so a null panel or
 * unknown id does nothing or gives false. The only data kept here is the fixed list of play-mode
 * ids, whose order sets their command codes.
 */
#include "app/menus/MenuRows.h"

#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QCursor>
#include <QFontMetrics>

namespace MenuRows {

MenuItemNode node(const QString &id, const QString &caption, const QString &preIcon, const QString &nextIcon,
                  const QString &shortcut)
{
    MenuItemNode item;
    item.m_objectName = id;
    item.m_preIcon = preIcon;
    item.m_command = caption;
    item.m_nextIcon = nextIcon;
    item.m_shortCut = shortcut;
    return item;
}

MenuItemNode separator(const QString &name, const QString &folder)
{
    return node(name, QString(), QString(), folder);
}

SecondLevel *named(const QList<SecondLevel *> &panels, const QString &objectName)
{
    for (SecondLevel *panel : panels) {
        if (panel->objectName() == objectName)
            return panel;
    }
    return nullptr;
}

GlobalMenuItem *find(SecondLevel *panel, const QString &id)
{
    return panel ? panel->getItem(id) : nullptr;
}

void setMark(SecondLevel *panel, const QString &id, bool shown)
{
    if (GlobalMenuItem *item = find(panel, id))
        item->setShowHidePreIcon(shown);
}

void setToggle(SecondLevel *panel, bool *state, const QString &id, bool on)
{
    *state = on;
    setMark(panel, id, on);
}

void setMarkPicture(GlobalMenuItem *item, const QString &picture)
{
    // Read before the new picture goes in, because setting a non-blank picture also marks the row.
    const bool marked = item->hasPreIcon();
    item->setPreIcon(picture);
    item->setShowHidePreIcon(marked);
}

const QStringList &playModeRows()
{
    // The position in this list is the code minus 60, so listcycle at index 1 is 61; reordering
    // changes the codes.
    static const QStringList rows{QStringLiteral("singlecycle"), QStringLiteral("listcycle"),
                                  QStringLiteral("orderplay"), QStringLiteral("randomplay")};
    return rows;
}

int playModeCode(const QString &id)
{
    const int index = playModeRows().indexOf(id);
    return index < 0 ? -1 : 60 + index;
}

void setPlayModeMark(SecondLevel *panel, int code)
{
    // Clearing all four first leaves one mark at most, and none for a code outside the range.
    for (const QString &id : playModeRows())
        setMark(panel, id, false);
    if (code >= 60 && code <= 63)
        setMark(panel, playModeRows().at(code - 60), true);
}

void placeBeside(SecondLevel *panel, const QWidget *parent, const QPoint &place, const QWidget *opener)
{
    // With the parent at x 300, its opener at 450 and a panel 150 wide, the corner goes to x 150.
    // The panel must already have its final size.
    QPoint corner = place;
    if (opener && parent->x() < opener->x())
        corner.setX(parent->x() - panel->width());
    panel->move(Placement::beside(QRect(parent->pos(), parent->size()), corner, panel->size()));
}

bool underCursor(SecondLevel *panel, const QString &id)
{
    GlobalMenuItem *item = find(panel, id);
    return item && item->rect().contains(item->mapFromGlobal(QCursor::pos()));
}

double playControlWidth(const QList<MenuItemNode> &nodes, const QList<QString> &texts, const QFontMetrics &metrics)
{
    double widest = 150;
    if (nodes.size() != texts.size())
        return widest;
    for (int i = 0; i < nodes.size(); ++i) {
        const MenuItemNode &item = nodes.at(i);
        if (item.m_command.isEmpty() || !item.m_nextIcon.isEmpty() || item.m_shortCut.isEmpty())
            continue;
        // The old shortcut only decides whether the row counts; the new text is measured. Widths
        // 60 and 40 give 170, while 40 and 30 give 140 and leave 150 standing.
        widest = qMax(widest, double(metrics.horizontalAdvance(item.m_command) + metrics.horizontalAdvance(texts.at(i)) + 70));
    }
    return widest;
}

} // namespace MenuRows
