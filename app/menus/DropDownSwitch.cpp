/*
 * Filters the events of the registered panels. A left press outside a visible panel is matched
 * against the visible buttons of the other entries; a hit calls that entry's opener and swallows
 * the event, and everything else passes on to the panel.
 */
#include "app/menus/DropDownSwitch.h"

#include "app/menus/SecondLevel.h"

#include <QMouseEvent>

DropDownSwitch::DropDownSwitch(QObject *parent)
    : QObject(parent)
{
}

void DropDownSwitch::add(QWidget *button, SecondLevel *panel, std::function<void()> open)
{
    m_dropDowns.append({button, panel, std::move(open)});
    panel->installEventFilter(this);
}

bool DropDownSwitch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    auto *panel = static_cast<QWidget *>(watched);
    if (press->button() != Qt::LeftButton || !panel->isVisible() || panel->geometry().contains(press->globalPos()))
        return false;
    for (const DropDown &dropDown : qAsConst(m_dropDowns)) {
        QWidget *button = dropDown.button;
        // The open panel's own button is skipped, so a press there reaches the panel as usual.
        if (dropDown.panel == watched || !button->isVisible())
            continue;
        if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(press->globalPos())) {
            // Opening hides the open panel first; the press is spent.
            dropDown.open();
            return true;
        }
    }
    return false;
}
