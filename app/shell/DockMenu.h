#pragma once

// The menu of the application's Dock icon: previous, next, play/pause,
// settings and log in/log out. The player back-end keeps the play/pause
// caption current and the controller window the login caption. On Linux it
// is shown inside the tray icon's menu (see PlatformDock).

#include <QMenu>

class QAction;

class DockMenu : public QMenu
{
    Q_OBJECT
public:
    // The owner is not used: the menu has no Qt parent and lives until exit.
    explicit DockMenu(QObject *owner = nullptr);

    // true: the play/pause item reads "播放", false: "暂停".
    void setPlayStatus(bool showPlay);
    // true: the login item reads "登录", false: "注销".
    void setLoginStatus(bool showLogin);

signals:
    void nextMusic();
    void preMusic();
    void playMusic();
    void setting();
    void login();
    void loginOff();

private slots:
    void menuSlots(QAction *action);

private:
    QAction *m_playAction;
    QAction *m_loginAction;
};
