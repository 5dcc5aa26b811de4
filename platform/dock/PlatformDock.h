#pragma once

// The application's Dock menu. A Linux desktop has no Dock: the menu is
// kept here instead, and the tray icon shows its actions in its own menu,
// so the same items are one click away from outside the windows.

#include <QObject>
#include <QPointer>

class QMenu;

class PlatformDock : public QObject
{
    Q_OBJECT
public:
    // The one instance, created on first use and kept until the end.
    static PlatformDock *instance();

    // Installs the menu as the Dock menu (null removes it). The menu stays
    // its caller's; a destroyed menu is forgotten.
    static void setDockMenu(QMenu *menu);

    // The installed menu, or null.
    static QMenu *dockMenu();

signals:
    // Another menu (or none) became the Dock menu.
    void dockMenuChanged();

private:
    PlatformDock();

    void install(QMenu *menu);

    QPointer<QMenu> m_menu;
};
