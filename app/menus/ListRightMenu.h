#pragma once

// The pop-up menu of a song table: over a row, play, ring tone, open the
// file's folder, search the library, add to or move to another list and
// delete; over the empty part of the table, the add menu. Five owner-drawn
// panels; a click on a command row closes them all and reports the row's
// caption or a list number, which the table turns into requests.

#include "app/menus/MenuItemNode.h"
#include "app/menus/SecondLevel.h"

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class ListRightMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ListRightMenu(QWidget *parent);
    ~ListRightMenu() override;

    void setMenuShow(QPoint pos);
    void setAddMenuShow(QPoint pos);
    void hideOtherMenu();
    void hideAllMenu();
    void setBGPic(QString folder);
    void updateMoveToAddToMenu(QList<QString> names);
    void setMainItemEnable(int index, bool on);
    void setMainItemEnable(QString id, bool on);
    // Shows and enables, or hides and disables, "rmopendirectory",
    // "rmaddto" or "rmmoveto" by name (blanks around it ignored); other
    // names change nothing.
    void setMainItemShown(const QString &id, bool shown);
    void setMoveAddItemEnable(int index, bool on);
    void setMoveToAddToItemEnabled(int index, bool on) { setMoveAddItemEnable(index, on); }
    void setSearchItemEnable(int index, bool on);
    void setSearchItemsAllEnabled(bool on);
    void setUpDownLoadItemEnabled(bool on);
    void setHideShowMoveTo(bool);
    bool getItemVisible(int index);
    bool getItemVisible(QString id);
    void restoreLayout();
    QList<MenuItemNode> getAddToMenulist() const { return m_addToNodes; }
    QList<MenuItemNode> getMoveToMenulist() const { return m_moveToNodes; }

    // The panels, for tests and tools: main, search, add to, move to, add
    // (made when first asked for).
    SecondLevel *mainPanel() const { return panel(m_mainMenu); }
    SecondLevel *searchPanel() const { return panel(m_searchMenu); }
    SecondLevel *addToPanel() const { return panel(m_addToMenu); }
    SecondLevel *moveToPanel() const { return panel(m_moveToMenu); }
    SecondLevel *addPanel() const { return panel(m_addMenu); }

public slots:
    void respEnteredMainMenuOther();
    void respEnteredMoveTo();
    void respEnteredAddTo();
    void respEnteredSearch();
    void respClickedMainMenu(QString objname);
    void respClickedSearch(QString objname);
    void respClickedAddMenu(QString objname);
    void respClickedAddTo(QString objname);
    void respClickedMoveTo(QString objname);
    void respLeaveSearch();
    void respLeaveAddTo();
    void respLeaveMoveTo();

signals:
    void sendMainMenuCommand(QString objname);
    void sendSearch(QString objname);
    void sendAddTo(int index);
    void sendMoveTo(int index);
    void sendDelete(int deletemodel);
    void sendRBAddCommand(QString objname);
    void sendRequirementAllList();

private slots:
    void respMouseClick();

private:
    void ensurePanels();
    // Runs `change` now, or once the panels are made; `listPanels` for
    // changes to the add-to and move-to panels' rows.
    void whenBuilt(std::function<void()> change, bool listPanels = false);
    SecondLevel *panel(const QPointer<SecondLevel> &which) const;
    SecondLevel *makePanel(QList<MenuItemNode> &nodes, const QString &name, QWidget *parent);
    // Connects the clicks of the rows of `nodes` on `panel` to `clicked`.
    void connectClicks(SecondLevel *panel, const QList<MenuItemNode> &nodes, void (ListRightMenu::*clicked)(QString));
    void buildListPanels();
    void placeListPanel(SecondLevel *panel);
    void placeSubPanel(SecondLevel *panel, const QPoint &place);
    void clickedListRow(SecondLevel *panel, const QString &id, bool addTo);

    QList<SecondLevel *> panels() const;

    QPointer<QWidget> m_owner;
    bool m_built = false;
    QList<std::function<void()>> m_pending;
    QList<std::function<void()>> m_pendingLists;
    QPointer<SecondLevel> m_mainMenu;
    QPointer<SecondLevel> m_searchMenu;
    QPointer<SecondLevel> m_addToMenu;
    QPointer<SecondLevel> m_moveToMenu;
    QPointer<SecondLevel> m_addMenu;
    QList<MenuItemNode> m_mainNodes;
    QList<MenuItemNode> m_searchNodes;
    QList<MenuItemNode> m_addToNodes;
    QList<MenuItemNode> m_moveToNodes;
    QList<MenuItemNode> m_addNodes;
    QString m_picFolder;
    // The names the list panels were built from.
    QList<QString> m_listNames;
};
