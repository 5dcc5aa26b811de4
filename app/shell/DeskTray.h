#pragma once

// The icon in the desktop's status area. Its tool tip names the playing
// song; its menu offers quitting and, while the desktop lyrics are locked,
// unlocking them (a locked lyrics window lets the mouse through, so this
// item is the only way back). The user's choice goes out as a command code.

#include <QObject>
#include <QSystemTrayIcon>

class QAction;
class QMenu;
class QWidget;

class DeskTray : public QObject
{
    Q_OBJECT
public:
    // The command codes of SignalOption and SlotOption.
    enum Option {
        UnlockLyrics = 350, // out: the unlock item was chosen; in: drop the item
        Quit = 351,         // out: the quit item was chosen
        Restore = 352,      // out: the icon was clicked
        LyricsLocked = 353, // in: the desktop lyrics were locked
    };

    // window: gets the tray's icon as its window icon when it is a widget.
    explicit DeskTray(QObject *window);
    ~DeskTray() override;

    // Whether the desktop lyrics may be locked: only while a status area
    // shows the icon, whose menu alone can unlock them.
    static bool isLockOffered();

    // Tests decide whether the desktop has a status area; null restores
    // the real question.
    static void setTrayCheckForTesting(bool (*isTrayAvailable)());

signals:
    void SignalOption(int code);

public slots:
    void SlotOption(int code);
    void SlotDeskTrayInfo(const QString &text);

private slots:
    void SlotIconActivated(QSystemTrayIcon::ActivationReason reason);
    void SlotExit();
    void SlotRestore();
    void SlotReleaseLock();
    void rebuildMenu();

private:
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu;
    QAction *m_quitAction;
    QAction *m_unlockAction;
    QWidget *m_window;
    bool m_offersUnlock = false;
};
