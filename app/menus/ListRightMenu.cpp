/*
 * Builds, places and wires the song table's five menu panels late: from a timer after start, or at
 * the first call that needs them. Until then, changes to rows wait as closures in two queues,
 * which ensurePanels() replays. Hovering over a row of the main panel opens or closes the panels
 * beside it. A click passes from the row's item to a slot that checks that the row is enabled,
 * hides the panels and then emits a caption or list index. New list names replace the add-to and
 * move-to panels, while the other three stay.
 */
#include "app/menus/ListRightMenu.h"

#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QCursor>
#include <QTimer>

#include <utility>

namespace {

// The panels are made while the program is idle after start, one menu at a
// time, so that no right-click waits for them and no step of start-up does.
const int kIdleBuildDelayMs = 1500;
const int kIdleBuildStepMs = 40;
int idleBuildOrder = 0;

const QString kLine = QStringLiteral("/Playlist/menu/menu_line.png");
const QString kRight = QStringLiteral("Resource/pottery/out/right.png");
// The list number follows this prefix in a row's id, and clickedListRow() reads it back from
// there.
const QString kListPrefix = QStringLiteral("rmplay");

MenuItemNode row(const QString &id, const QString &caption, const QString &next = QString())
{
    return MenuRows::node(id, caption, QString(), next);
}

using MenuRows::separator;

QList<MenuItemNode> mainNodes()
{
    return {row(QStringLiteral("rmplay"), QStringLiteral("播放")),
            row(QStringLiteral("rmorderring"), QStringLiteral("定制彩铃")),
            separator(QStringLiteral("line1"), kLine),
            row(QStringLiteral("rmopendirectory"), QStringLiteral("打开文件所在目录")),
            row(QStringLiteral("rmsearch"), QStringLiteral("在苇音曲库中搜索"), kRight),
            separator(QStringLiteral("line2"), kLine),
            row(QStringLiteral("rmaddto"), QStringLiteral("添加到"), kRight),
            row(QStringLiteral("rmmoveto"), QStringLiteral("移动到"), kRight),
            row(QStringLiteral("rmdelete"), QStringLiteral("删除"))};
}

QList<MenuItemNode> searchNodes()
{
    return {row(QStringLiteral("rmsearchsong"), QStringLiteral("按歌曲")),
            row(QStringLiteral("rmsearchsinger"), QStringLiteral("按歌手")),
            row(QStringLiteral("rmsearchalbum"), QStringLiteral("按专辑"))};
}

QList<MenuItemNode> addNodes(const QString &folder)
{
    return {row(QStringLiteral("rmaddlocalsong"), QStringLiteral("添加本地歌曲...")),
            row(QStringLiteral("rmaddlocalfilesong"), QStringLiteral("添加本地歌曲文件夹...")),
            separator(QStringLiteral("line1"), folder + kLine),
            row(QStringLiteral("rmaddquzosong"), QStringLiteral("添加苇音曲库歌曲...")),
            row(QStringLiteral("rmaddurl"), QStringLiteral("添加网络URL...")),
            separator(QStringLiteral("line2"), folder + kLine),
            row(QStringLiteral("rmupload"), QStringLiteral("上传列表")),
            row(QStringLiteral("rmdownload"), QStringLiteral("下载列表"))};
}

// The local list, the favourite lists by name, a new list.
QList<MenuItemNode> listNodes(const QList<QString> &names, const QString &folder)
{
    // The number in the id is what sendAddTo() and sendMoveTo() report: -1 for the local list, the
    // position in `names` for a favourite list, and names.size() for a new list. Two names give
    // rmplay-1, line1, rmplay0, rmplay1, line2, rmplay2. No names give rmplay-1, line1, rmplay0,
    // so 0 then means a new list.
    QList<MenuItemNode> nodes{row(kListPrefix + QStringLiteral("-1"), QStringLiteral("播放列表")),
                              separator(QStringLiteral("line1"), folder + kLine)};
    for (int i = 0; i < names.size(); ++i)
        nodes << row(kListPrefix + QString::number(i), names.at(i));
    if (!names.isEmpty())
        nodes << separator(QStringLiteral("line2"), folder + kLine);
    nodes << row(kListPrefix + QString::number(names.size()), QStringLiteral("添加到新列表"));
    return nodes;
}

bool isEnabledRow(SecondLevel *panel, const QString &id)
{
    GlobalMenuItem *item = MenuRows::find(panel, id);
    return item && item->getItemEnable();
}

// Gives an empty string for an id without a row; `panel` itself must not be null.
QString captionOf(SecondLevel *panel, const QString &id)
{
    GlobalMenuItem *item = panel->getItem(id);
    return item ? item->itemText() : QString();
}

// A null or hidden widget counts as not under the pointer.
bool underCursor(QWidget *widget)
{
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

} // namespace

ListRightMenu::ListRightMenu(QWidget *parent)
    : QMenu(parent)
    , m_owner(parent)
{
    // The nodes are made at once, though the panels come later, so getAddToMenulist() and
    // getMoveToMenulist() have rows to return from the start.
    m_mainNodes = mainNodes();
    m_searchNodes = searchNodes();
    m_addToNodes = listNodes({}, m_picFolder);
    m_moveToNodes = listNodes({}, m_picFolder);
    m_addNodes = addNodes(m_picFolder);
    // The counter spreads the building over time: the first menu waits 1500 ms, the second 1540
    // ms, and the ninth and later ones 1820 ms. The timer is tied to this menu, so nothing runs if
    // the menu is destroyed before then.
    const int order = qMin(idleBuildOrder++, 8);
    QTimer::singleShot(kIdleBuildDelayMs + order * kIdleBuildStepMs, this, [this] { ensurePanels(); });
}

// Every table has this menu: the panels, a few milliseconds a table, are
// made after start when the program is idle, or when first needed before.
void ListRightMenu::ensurePanels()
{
    if (m_built)
        return;
    // Set before the work starts, so a nested call returns at once and whenBuilt() stops queuing.
    m_built = true;
    // The main panel must come first, because it is the parent of the add-to and move-to panels.
    m_mainMenu = makePanel(m_mainNodes, QStringLiteral("listMainMenu"), m_owner);
    m_searchMenu = makePanel(m_searchNodes, QStringLiteral("listSearchMenu"), nullptr);
    m_addToMenu = makePanel(m_addToNodes, QStringLiteral("listAddToMenu"), m_mainMenu);
    m_moveToMenu = makePanel(m_moveToNodes, QStringLiteral("listMoveToMenu"), m_mainMenu);
    m_addMenu = makePanel(m_addNodes, QStringLiteral("listAddMenu"), nullptr);
    m_searchMenu->move(0, 0);
    m_addMenu->move(0, 0);
    m_addMenu->resizeAllItems(170);

    for (const MenuItemNode &node : qAsConst(m_mainNodes)) {
        GlobalMenuItem *item = m_mainMenu->getItem(node.m_objectName);
        if (!item)
            continue;
        // All main rows share one click slot. Entering a row differs: three ids open their own
        // panel, and the others close whichever of those panels is open.
        connect(item, &GlobalMenuItem::sendClicked, this, &ListRightMenu::respClickedMainMenu);
        const QString &id = node.m_objectName;
        if (id == QLatin1String("rmsearch"))
            connect(item, &GlobalMenuItem::sendEntered, this, &ListRightMenu::respEnteredSearch);
        else if (id == QLatin1String("rmaddto"))
            connect(item, &GlobalMenuItem::sendEntered, this, &ListRightMenu::respEnteredAddTo);
        else if (id == QLatin1String("rmmoveto"))
            connect(item, &GlobalMenuItem::sendEntered, this, &ListRightMenu::respEnteredMoveTo);
        else
            connect(item, &GlobalMenuItem::sendEntered, this, &ListRightMenu::respEnteredMainMenuOther);
    }
    connectClicks(m_searchMenu, m_searchNodes, &ListRightMenu::respClickedSearch);
    connect(m_searchMenu, &SecondLevel::sendClickMouse, this, &ListRightMenu::respMouseClick);
    connectClicks(m_addMenu, m_addNodes, &ListRightMenu::respClickedAddMenu);
    buildListPanels();
    // What the owner set before, in its order, as it would have been done.
    const QList<std::function<void()>> pending = m_pending + m_pendingLists;
    // Changes to the main, search and add panels are replayed before those to the list panels. The
    // order between the two queues does not matter, since no change in one touches a panel of the
    // other; within each queue the order is kept.
    m_pending.clear();
    m_pendingLists.clear();
    for (const std::function<void()> &change : pending)
        change();
}

// A queued change may run long after its caller has returned, so it must hold its arguments by
// value, as the lambdas below do. List panel changes have their own queue because
// updateMoveToAddToMenu() has to drop them without losing the rest.
void ListRightMenu::whenBuilt(std::function<void()> change, bool listPanels)
{
    if (m_built)
        change();
    else
        (listPanels ? m_pendingLists : m_pending).append(std::move(change));
}

SecondLevel *ListRightMenu::panel(const QPointer<SecondLevel> &which) const
{
    // `which` is a reference to the member, so it is read after the panels are made; a copy taken
    // at the call would still be null the first time. The cast lets the const accessors build on
    // demand.
    const_cast<ListRightMenu *>(this)->ensurePanels();
    return which;
}

ListRightMenu::~ListRightMenu()
{
    // The search and add panels have no parent: they go with the menu, also
    // at shutdown, when no deferred deletion runs any more. The main panel
    // (with the list panels inside it) may already have gone with the table.
    delete m_searchMenu;
    delete m_addMenu;
    // The pointer is null if the panel went with the table or was never made, and deleting null
    // does nothing.
    delete m_mainMenu;
}

QList<SecondLevel *> ListRightMenu::panels() const
{
    // The entries are null until the panels are made, which is why setBGPic() checks m_built
    // before it loops over them.
    return {m_mainMenu, m_searchMenu, m_addToMenu, m_moveToMenu, m_addMenu};
}

SecondLevel *ListRightMenu::makePanel(QList<MenuItemNode> &nodes, const QString &name, QWidget *parent)
{
    auto *panel = new SecondLevel(nodes, parent);
    // Uses the folder known at this moment; this is how a setBGPic() call made before the panels
    // exist takes effect.
    panel->setBGPic(m_picFolder);
    panel->setObjectName(name);
    panel->setMenuPreIconNull();
    panel->hide();
    return panel;
}

void ListRightMenu::connectClicks(SecondLevel *panel, const QList<MenuItemNode> &nodes,
                                  void (ListRightMenu::*clicked)(QString))
{
    for (const MenuItemNode &node : nodes) {
        if (GlobalMenuItem *item = panel->getItem(node.m_objectName))
            connect(item, &GlobalMenuItem::sendClicked, this, clicked);
    }
}

void ListRightMenu::buildListPanels()
{
    // Connects panels that makePanel() has already made. It must run once for each new pair:
    // without it their clicks go nowhere, and a second run on the same pair would deliver each
    // click twice.
    connectClicks(m_addToMenu, m_addToNodes, &ListRightMenu::respClickedAddTo);
    connectClicks(m_moveToMenu, m_moveToNodes, &ListRightMenu::respClickedMoveTo);
    connect(m_addToMenu, &SecondLevel::sendClickMouse, this, &ListRightMenu::respMouseClick);
    connect(m_moveToMenu, &SecondLevel::sendClickMouse, this, &ListRightMenu::respMouseClick);
}

void ListRightMenu::updateMoveToAddToMenu(QList<QString> names)
{
    // The tables ask at every right-click; with the same lists the panels
    // stay and only come back as new ones would be: hidden, every row
    // enabled. Rebuilding them costs close to a millisecond a list.
    if (names == m_listNames && (!m_built || (m_addToMenu && m_moveToMenu))) {
        // m_listNames starts empty, like the lists the constructor used, so a first call without
        // names also ends here. Before the panels exist the reset is queued behind earlier
        // changes: if row 1 was disabled and the same names come again, the replay disables it and
        // then enables it.
        whenBuilt([this]() {
            for (SecondLevel *panel : {m_addToMenu.data(), m_moveToMenu.data()}) {
                panel->hide();
                for (GlobalMenuItem *item : panel->findChildren<GlobalMenuItem *>())
                    if (!item->getItemEnable())
                        item->setItemEnable(true);
            }
        }, true);
        return;
    }
    m_listNames = names;
    m_addToNodes = listNodes(names, m_picFolder);
    m_moveToNodes = listNodes(names, m_picFolder);
    if (!m_built) {
        // New panels will be made from these nodes: what was set on the old
        // ones' rows is gone, as it would be with them.
        m_pendingLists.clear();
        return;
    }
    // A click on one of their rows may have led here: the old panels go
    // once that signal has returned.
    for (SecondLevel *old : {m_addToMenu.data(), m_moveToMenu.data()}) {
        if (!old)
            continue;
        old->hide();
        // The old panel lives on until the event loop deletes it. Were it still connected,
        // respMouseClick() would no longer recognise it and would treat it as the move-to panel.
        old->disconnect(this);
        for (GlobalMenuItem *item : old->findChildren<GlobalMenuItem *>())
            item->disconnect(this);
        old->deleteLater();
    }
    // From here the members point to the new panels, so a panel pointer fetched before this call
    // must not be used afterwards.
    m_addToMenu = makePanel(m_addToNodes, QStringLiteral("listAddToMenu"), m_mainMenu);
    m_moveToMenu = makePanel(m_moveToNodes, QStringLiteral("listMoveToMenu"), m_mainMenu);
    buildListPanels();
}

void ListRightMenu::setBGPic(QString folder)
{
    m_picFolder = folder;
    if (!m_built)
        return;
    // A panel's own pictures include the arrows of its rows that open
    // further panels.
    for (SecondLevel *panel : panels())
        panel->setBGPic(folder);
}

// Showing and hiding.

void ListRightMenu::setMenuShow(QPoint pos)
{
    // Must come first, since the panel's size is needed to place it. Moving before showing keeps
    // the panel from appearing at its old place.
    ensurePanels();
    if (m_addMenu->isVisible())
        m_addMenu->hide();
    m_mainMenu->move(Placement::atPoint(pos, m_mainMenu->size()));
    m_mainMenu->show();
    // A panel opened beside the main one last time may still be showing.
    hideOtherMenu();
}

void ListRightMenu::setAddMenuShow(QPoint pos)
{
    ensurePanels();
    if (m_mainMenu->isVisible())
        m_mainMenu->hide();
    hideOtherMenu();
    m_addMenu->move(Placement::atPoint(pos, m_addMenu->size()));
    m_addMenu->show();
}

void ListRightMenu::hideOtherMenu()
{
    // The pointers are checked because this can be called before the panels are made; hiding does
    // not build them.
    for (SecondLevel *panel : {m_searchMenu.data(), m_addToMenu.data(), m_moveToMenu.data()})
        if (panel)
            panel->hide();
}

void ListRightMenu::hideAllMenu()
{
    hideOtherMenu();
    for (SecondLevel *panel : {m_mainMenu.data(), m_addMenu.data()})
        if (panel)
            panel->hide();
}

void ListRightMenu::respEnteredMainMenuOther()
{
    hideOtherMenu();
}

void ListRightMenu::respEnteredSearch()
{
    ensurePanels();
    // Closes the add-to or move-to panel, so that one panel at most stands beside the main one.
    hideOtherMenu();
    placeSubPanel(m_searchMenu, QCursor::pos());
    m_searchMenu->show();
}

void ListRightMenu::placeSubPanel(SecondLevel *panel, const QPoint &place)
{
    // Opened from a row of the main panel the pointer stands on that row:
    // the panel goes beside the main panel, not over it. The search panel
    // of a row's search button opens at the pointer.
    if (m_mainMenu->isVisible())
        MenuRows::placeBeside(panel, m_mainMenu, place);
    else
        panel->move(Placement::atPoint(place, panel->size()));
}

void ListRightMenu::placeListPanel(SecondLevel *panel)
{
    hideOtherMenu();
    if (!panel)
        return;
    // At the pointer, lifted to end 110 px above the desktop's bottom when
    // it would reach below it.
    placeSubPanel(panel, Placement::lifted(QCursor::pos(), panel->height(), 110));
    panel->show();
}

void ListRightMenu::respEnteredAddTo()
{
    ensurePanels();
    placeListPanel(m_addToMenu);
}

void ListRightMenu::respEnteredMoveTo()
{
    ensurePanels();
    placeListPanel(m_moveToMenu);
}

// Clicks.

void ListRightMenu::respClickedMainMenu(QString objname)
{
    ensurePanels();
    // These rows only open further panels, so a click on them leaves the menu open.
    if (objname == QLatin1String("rmsearch") || objname == QLatin1String("rmaddto") ||
        objname == QLatin1String("rmmoveto"))
        return;
    if (!isEnabledRow(m_mainMenu, objname))
        return;
    // The caption is read before anything is hidden or emitted, and it is all the receiver gets.
    // Changing a text in mainNodes() therefore changes the command sent. The panels are hidden
    // before the signal, so they are gone even if the receiver opens a dialog.
    const QString caption = captionOf(m_mainMenu, objname);
    hideAllMenu();
    emit sendMainMenuCommand(caption);
}

void ListRightMenu::respClickedSearch(QString objname)
{
    ensurePanels();
    // Accepts the longer ids such as rmsearchsong, but not rmsearch itself, which is the main
    // panel's row.
    if (!objname.startsWith(QLatin1String("rmsearch")) || objname == QLatin1String("rmsearch"))
        return;
    if (!isEnabledRow(m_searchMenu, objname))
        return;
    const QString caption = captionOf(m_searchMenu, objname);
    hideAllMenu();
    emit sendSearch(caption);
}

void ListRightMenu::respClickedAddMenu(QString objname)
{
    ensurePanels();
    bool known = false;
    // Separators have no command text, so their ids are refused here along with unknown ones.
    for (const MenuItemNode &node : qAsConst(m_addNodes))
        known = known || (!node.m_command.isEmpty() && node.m_objectName == objname);
    if (!known || !isEnabledRow(m_addMenu, objname))
        return;
    const QString caption = captionOf(m_addMenu, objname);
    hideAllMenu();
    emit sendRBAddCommand(caption);
}

void ListRightMenu::clickedListRow(SecondLevel *panel, const QString &id, bool addTo)
{
    if (!id.startsWith(kListPrefix) || !isEnabledRow(panel, id))
        return;
    // Takes what follows the prefix: rmplay-1 gives -1 and rmplay3 gives 3. The number is read
    // before the signal because the receiver may call updateMoveToAddToMenu(), which replaces the
    // panel.
    const int index = id.mid(kListPrefix.size()).toInt();
    hideAllMenu();
    if (addTo)
        emit sendAddTo(index);
    else
        emit sendMoveTo(index);
}

void ListRightMenu::respClickedAddTo(QString objname)
{
    ensurePanels();
    clickedListRow(m_addToMenu, objname, true);
}

void ListRightMenu::respClickedMoveTo(QString objname)
{
    ensurePanels();
    clickedListRow(m_moveToMenu, objname, false);
}

void ListRightMenu::respMouseClick()
{
    // sender() is null when this is called directly instead of by a signal, and then nothing
    // happens.
    auto *panel = qobject_cast<SecondLevel *>(sender());
    if (!panel || underCursor(panel))
        return;
    // The three panels connected to this slot are search, add-to and move-to, so the last case
    // needs no test. A click on the row that opened the panel keeps both open; a click elsewhere
    // outside the panel closes the panel and the main one.
    const char *opener = panel == m_searchMenu ? "rmsearch" : panel == m_addToMenu ? "rmaddto" : "rmmoveto";
    if (underCursor(m_mainMenu->getItem(QString::fromLatin1(opener))))
        return;
    panel->hide();
    m_mainMenu->hide();
}

void ListRightMenu::respLeaveSearch()
{
    ensurePanels();
    // The panel stays if the pointer is still over it. The two slots below follow the same rule.
    if (!underCursor(m_searchMenu))
        m_searchMenu->hide();
}

void ListRightMenu::respLeaveAddTo()
{
    ensurePanels();
    if (!underCursor(m_addToMenu))
        m_addToMenu->hide();
}

void ListRightMenu::respLeaveMoveTo()
{
    ensurePanels();
    if (!underCursor(m_moveToMenu))
        m_moveToMenu->hide();
}

// Rows.

void ListRightMenu::setMainItemEnable(int index, bool on)
{
    whenBuilt([=]() {
        // Indexes count the captioned rows only.
        QStringList rows;
        for (const MenuItemNode &node : qAsConst(m_mainNodes))
            if (!node.m_command.isEmpty())
                rows << node.m_objectName;
        // The captioned rows are rmplay 0, rmorderring 1, rmopendirectory 2, rmsearch 3, rmaddto
        // 4, rmmoveto 5 and rmdelete 6. So 4 means rmaddto, although it is the seventh node. Other
        // indexes change nothing.
        if (index < 0 || index >= rows.size())
            return;
        m_mainMenu->setItemHideShow(index, on);
        if (GlobalMenuItem *item = m_mainMenu->getItem(rows.at(index)))
            item->setItemEnable(on);
    });
}

void ListRightMenu::setMainItemShown(const QString &id, bool shown)
{
    const QString row = id.trimmed();
    if (row != QLatin1String("rmopendirectory") && row != QLatin1String("rmaddto") &&
        row != QLatin1String("rmmoveto"))
        return;
    // Turns the name into an index of captioned rows. For rmopendirectory the loop counts rmplay
    // and rmorderring, giving 2; for rmaddto it skips both separators and gives 4. The check above
    // ensures that the name is found.
    int index = 0;
    for (const MenuItemNode &node : qAsConst(m_mainNodes)) {
        if (node.m_objectName == row)
            break;
        if (!node.m_command.isEmpty())
            ++index;
    }
    setMainItemEnable(index, shown);
}

void ListRightMenu::setMainItemEnable(QString id, bool on)
{
    // Unlike the overload with an index, this leaves the row shown and changes only whether it is
    // enabled.
    whenBuilt([=]() {
        if (GlobalMenuItem *item = m_mainMenu->getItem(id))
            item->setItemEnable(on);
    });
}

void ListRightMenu::setMoveAddItemEnable(int index, bool on)
{
    // Both panels are built from the same names, so one index means the same row in each. A change
    // still waiting is dropped if other names arrive before the panels are made.
    whenBuilt([=]() {
        for (SecondLevel *panel : {m_addToMenu.data(), m_moveToMenu.data()})
            if (panel)
                panel->respSetItemEnable(index, on);
    }, true);
}

void ListRightMenu::setSearchItemEnable(int index, bool on)
{
    whenBuilt([=]() {
        if (m_searchMenu)
            m_searchMenu->respSetItemEnable(index, on);
    });
}

void ListRightMenu::setSearchItemsAllEnabled(bool on)
{
    whenBuilt([=]() {
        if (!m_searchMenu)
            return;
        // The search panel has no separators, so positions in the node list are also row indexes.
        for (int i = 0; i < m_searchNodes.size(); ++i)
            m_searchMenu->respSetItemEnable(i, on);
    });
}

void ListRightMenu::setUpDownLoadItemEnabled(bool on)
{
    whenBuilt([=]() {
        // Counting captioned rows from 0, 4 is rmupload and 5 is rmdownload.
        m_addMenu->setItemHideShow(4, on);
        m_addMenu->setItemHideShow(5, on);
    });
}

void ListRightMenu::setHideShowMoveTo(bool)
{
    whenBuilt([=]() {
        // Captioned row 5 is rmmoveto.
        m_mainMenu->setItemHideShow(5, false);
    });
}

bool ListRightMenu::getItemVisible(int index)
{
    // Making the panels also applies the waiting changes, so the answer takes them into account.
    ensurePanels();
    return m_mainMenu->itemIsVisible(index);
}

bool ListRightMenu::getItemVisible(QString id)
{
    ensurePanels();
    return m_mainMenu->itemIsVisible(id);
}

void ListRightMenu::restoreLayout()
{
    // Waits in the same queue as the hiding and showing of main rows, so it undoes what was asked
    // before it and not what is asked after.
    whenBuilt([=]() {
        m_mainMenu->restoreLayout();
    });
}
