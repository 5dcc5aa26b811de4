#pragma once

#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"

#include <QLabel>
#include <QStringList>

namespace MenuTest {

// The separator lines a person sees on a panel, top to bottom, each named
// by the shown rows it parts: "above|below", "-" where there is none.
inline QStringList shownSeparators(SecondLevel *panel)
{
    QList<QLabel *> lines;
    for (QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->objectName().startsWith(QLatin1String("line")) && label->isVisibleTo(panel))
            lines << label;
    }
    std::sort(lines.begin(), lines.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    const QList<GlobalMenuItem *> rows = panel->findChildren<GlobalMenuItem *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList parted;
    for (QLabel *line : lines) {
        QString above = QStringLiteral("-");
        QString below = QStringLiteral("-");
        int aboveY = -1;
        for (GlobalMenuItem *row : rows) {
            if (!row->isVisibleTo(panel))
                continue;
            if (row->y() == line->y())
                below = row->objectName();
            else if (row->y() < line->y() && row->y() > aboveY) {
                aboveY = row->y();
                above = row->objectName();
            }
        }
        parted << above + QLatin1Char('|') + below;
    }
    return parted;
}

} // namespace MenuTest
