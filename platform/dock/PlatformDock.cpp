/*
 * Keeps one pointer to a menu owned elsewhere and emits dockMenuChanged() when it is replaced,
 * removed or destroyed.
 */
#include "platform/dock/PlatformDock.h"

#include <QCoreApplication>
#include <QMenu>

PlatformDock::PlatformDock()
    : QObject(QCoreApplication::instance())
{
}

PlatformDock *PlatformDock::instance()
{
    // The application owns the object; the QPointer turns null if it is deleted.
    static QPointer<PlatformDock> dock;
    if (!dock)
        dock = new PlatformDock;
    return dock;
}

void PlatformDock::setDockMenu(QMenu *menu)
{
    instance()->install(menu);
}

QMenu *PlatformDock::dockMenu()
{
    return instance()->m_menu;
}

void PlatformDock::install(QMenu *menu)
{
    if (m_menu == menu)
        return;
    // Otherwise the old menu's later destruction would clear the new one.
    if (m_menu)
        disconnect(m_menu, &QObject::destroyed, this, nullptr);
    m_menu = menu;
    if (menu) {
        // A widget signals its end before its guards are cleared.
        connect(menu, &QObject::destroyed, this, [this] {
            m_menu = nullptr;
            emit dockMenuChanged();
        });
    }
    emit dockMenuChanged();
}
