/*
 * Builds the menu and turns a click into one of six signals. The captions are both what the user
 * sees and the key by which menuSlots picks the signal, so changing the play or login caption also
 * changes what a click is matched against.
 */
#include "app/shell/DockMenu.h"

#include "platform/dock/PlatformDock.h"

namespace {

// menuSlots compares against these same functions, so no two captions may share a text.
QString previousText() { return QStringLiteral("上一首"); }
QString nextText() { return QStringLiteral("下一首"); }
QString pauseText() { return QStringLiteral("暂停"); }
QString playText() { return QStringLiteral("播放"); }
QString settingText() { return QStringLiteral("设置"); }
QString loginText() { return QStringLiteral("登录"); }
QString logoutText() { return QStringLiteral("注销"); }

} // namespace

DockMenu::DockMenu(QObject *)
    : QMenu(nullptr)
{
    connect(this, &QMenu::triggered, this, &DockMenu::menuSlots);
    addAction(previousText());
    addAction(nextText());
    m_playAction = addAction(playText());
    addAction(settingText());
    m_loginAction = addAction(loginText());
    PlatformDock::setDockMenu(this);
}

void DockMenu::setPlayStatus(bool showPlay)
{
    // Both captions lead to playMusic, and the signal does not say which one was shown.
    m_playAction->setText(showPlay ? playText() : pauseText());
}

void DockMenu::setLoginStatus(bool showLogin)
{
    m_loginAction->setText(showLogin ? loginText() : logoutText());
}

// The items are told apart by their captions, which follow the play and
// login states.
void DockMenu::menuSlots(QAction *action)
{
    const QString caption = action->text();
    if (caption == previousText())
        emit preMusic();
    else if (caption == nextText())
        emit nextMusic();
    else if (caption == pauseText() || caption == playText())
        emit playMusic();
    else if (caption == settingText())
        emit setting();

    if (caption == loginText())
        emit login();
    else if (caption == logoutText())
        emit loginOff();
}
