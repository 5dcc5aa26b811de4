#pragma once

// The download table's right-click menu. It chooses its rows from the
// states of the selected tasks, shows a main panel at the pointer and, on
// "添加到", a panel of the user's play lists; a click becomes a command
// number or a play list's name. The QMenu itself is never shown: it only
// controls the two owner-drawn panels.

#include "interfaces/DownLoadBaseClass.h"

#include "app/menus/MenuItemNode.h"
#include "app/menus/SecondLevel.h"

#include <QMenu>
#include <QPointer>


class CDownloadPopMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CDownloadPopMenu(QWidget *parent = nullptr);
    ~CDownloadPopMenu() override;

    // The play-list names for the next opening.
    void getChildMenuList(const QList<QString> &names);
    // Rebuilds the panels for these states and shows the main one at pos
    // (screen coordinates); nothing for no state.
    void setPosAndStatusAndList(const QPoint &pos, const QList<THEDownloadState> &states);

    void setStatus(const QList<THEDownloadState> &states) { m_statusList = states; }
    QList<THEDownloadState> getStatus() const { return m_statusList; }
    void setSecondMenuList(const QList<QString> &names) { m_listNames = names; }
    QList<QString> getSecondMenuList() const { return m_listNames; }

    SecondLevel *mainMenu() const { return m_mainMenu; }
    SecondLevel *secondMenu() const { return m_secondMenu; }

signals:
    void sendMainMenuCommand(int code);
    void sendAddToList(QString name);

private slots:
    void receiveClickedMainMenu(QString name);
    void receiveHideSecondMenu();
    void receiveMouseMoveAddListPos(QString name);
    void receiveClickedAddToList(QString name);

private:
    void createPopMainMenu();
    void setOneStatusMenu(int state);
    void setMultiStatusMenu(const QList<THEDownloadState> &states);
    void createPopSecondMenu(QList<MenuItemNode> &nodes, QList<QString> &names);
    void repeatMainMenu(const QList<THEDownloadState> &states, const QList<QString> &names);
    void setMainMenuClick();
    void setSecondMenuClick();
    void showPopMainMenu(const QPoint &pos);
    void hideRightPopMenu();
    void useRows(const QStringList &names);

    QPointer<SecondLevel> m_mainMenu;
    QPointer<SecondLevel> m_secondMenu;
    QList<MenuItemNode> m_mainNodeList;
    QList<MenuItemNode> m_secondNodeList;
    QList<QString> m_listNames;
    QList<QString> m_secondNameList;
    QList<THEDownloadState> m_statusList;
};
