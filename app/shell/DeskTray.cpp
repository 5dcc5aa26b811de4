#include "app/shell/DeskTray.h"

#include "app/core/BundlePaths.h"
#include "platform/dock/PlatformDock.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace {

bool (*trayCheck)() = nullptr;

} // namespace

DeskTray::DeskTray(QObject *window)
    : QObject(nullptr)
    , m_window(qobject_cast<QWidget *>(window))
{
    m_unlockAction = new QAction(QStringLiteral("解锁桌面歌词"), this);
    m_quitAction = new QAction(QStringLiteral("退出苇音音乐"), this);
    connect(m_quitAction, &QAction::triggered, this, &DeskTray::SlotExit);
    connect(m_unlockAction, &QAction::triggered, this, &DeskTray::SlotReleaseLock);

    m_trayMenu = new QMenu;
    m_trayMenu->setObjectName(QStringLiteral("DeskTrayMenu"));
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setContextMenu(m_trayMenu);
    rebuildMenu();
    // The Dock menu arrives after the tray; its items join the tray's menu.
    connect(PlatformDock::instance(), &PlatformDock::dockMenuChanged, this, &DeskTray::rebuildMenu);

    const QIcon icon(BundlePaths::path(QStringLiteral("Resources/3rd/About/dicon")));
    m_trayIcon->setIcon(icon);
    if (m_window)
        m_window->setWindowIcon(icon);
    m_trayIcon->setToolTip(QStringLiteral("苇音音乐"));
    m_trayIcon->show();

    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &DeskTray::SlotIconActivated);
}

DeskTray::~DeskTray()
{
    delete m_trayMenu;
}

bool DeskTray::isLockOffered()
{
    return trayCheck ? trayCheck() : QSystemTrayIcon::isSystemTrayAvailable();
}

void DeskTray::setTrayCheckForTesting(bool (*isTrayAvailable)())
{
    trayCheck = isTrayAvailable;
}

void DeskTray::SlotOption(int code)
{
    if (code == UnlockLyrics) {
        m_offersUnlock = false;
        rebuildMenu();
    } else if (code == LyricsLocked) {
        if (!isLockOffered()) {
            // No status area shows our menu, so nothing could unlock the
            // lyrics again: the lock is undone at once.
            emit SignalOption(UnlockLyrics);
            return;
        }
        m_offersUnlock = true;
        rebuildMenu();
    }
}

void DeskTray::SlotDeskTrayInfo(const QString &text)
{
    m_trayIcon->setToolTip(text);
}

void DeskTray::SlotIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        SlotRestore();
}

void DeskTray::SlotExit()
{
    emit SignalOption(Quit);
}

void DeskTray::SlotRestore()
{
    emit SignalOption(Restore);
}

void DeskTray::SlotReleaseLock()
{
    emit SignalOption(UnlockLyrics);
    m_offersUnlock = false;
    rebuildMenu();
}

// The menu holds the Dock menu's items (Linux has no Dock), then the unlock
// item while the lyrics are locked, then the quit item.
void DeskTray::rebuildMenu()
{
    m_trayMenu->clear();
    if (QMenu *dock = PlatformDock::dockMenu()) {
        m_trayMenu->addActions(dock->actions());
        m_trayMenu->addSeparator();
    }
    if (m_offersUnlock) {
        m_trayMenu->addAction(m_unlockAction);
        m_trayMenu->addSeparator();
    }
    m_trayMenu->addAction(m_quitAction);
}
