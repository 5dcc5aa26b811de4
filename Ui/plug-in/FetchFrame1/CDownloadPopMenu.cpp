/*
 * Builds the right-button menu of the download table from the states of the selected tasks.
 * setPosAndStatusAndList is the way in: it has repeatMainMenu choose the rows, create both panels
 * anew and connect them, then shows the main one. Row names are the keys throughout: they select
 * captions, find rows for connecting, and come back with each click to become a command number or
 * a play-list name. The play lists must be handed to getChildMenuList beforehand to appear in the
 * second panel.
 */
#include "Ui/plug-in/FetchFrame1/CDownloadPopMenu.h"

#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QHash>

namespace {

const QString kLine = QStringLiteral(":/downloadMenu/Resource/menu_line.png");
const QString kArrow = QStringLiteral(":/downloadMenu/Resource/menu_nextlevel.png");
// This text and the next serve as caption, object name and the value a click is compared with, so
// the rows and receiveClickedAddToList must go on sharing them.
const QString kDefaultList = QStringLiteral("默认列表");
const QString kNewList = QStringLiteral("添加到新建列表");

MenuItemNode node(const QString &name, const QString &caption, const QString &nextIcon = QString())
{
    MenuItemNode n;
    n.m_objectName = name;
    n.m_command = caption;
    n.m_nextIcon = nextIcon;
    return n;
}

MenuItemNode separator(const QString &name)
{
    // A separator is a row without a caption that carries the line picture as its icon.
    return node(name, QString(), kLine);
}

// Every main row by its object name.
MenuItemNode mainRow(const QString &name)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("playMusic"), QStringLiteral("播放")},
        {QStringLiteral("pauseTask"), QStringLiteral("暂停下载")},
        {QStringLiteral("startTask"), QStringLiteral("开始下载")},
        {QStringLiteral("addToList"), QStringLiteral("添加到")},
        {QStringLiteral("repeatDownLoad"), QStringLiteral("重新下载")},
        {QStringLiteral("checkAll"), QStringLiteral("全选")},
        {QStringLiteral("deleteTask"), QStringLiteral("删除任务")},
        {QStringLiteral("openFolder"), QStringLiteral("打开文件夹")},
    };
    // Separators need no caption entry, but no ordinary row may have a name starting with "line".
    if (name.startsWith(QLatin1String("line")))
        return separator(name);
    return node(name, captions.value(name), name == QLatin1String("addToList") ? kArrow : QString());
}

// A name added to one of these sets also needs a caption in mainRow, a code in commandOf and a
// place in setMainMenuClick's list; otherwise it shows no text, sends 0 or does not react.
const QStringList kCompletedSet{"playMusic", "line1", "addToList", "repeatDownLoad", "line2",
                                "checkAll", "deleteTask", "line3", "openFolder"};
const QStringList kRunningSet{"pauseTask", "line1", "checkAll", "deleteTask"};
const QStringList kStoppedSet{"startTask", "line1", "checkAll", "deleteTask"};
const QStringList kMixedSet{"checkAll", "deleteTask"};

int commandOf(const QString &name)
{
    // "addToList" is left out because it only opens the second panel, whose fixed rows send 14 and
    // 15.
    static const QHash<QString, int> codes{
        {QStringLiteral("playMusic"), 7},   {QStringLiteral("repeatDownLoad"), 8},
        {QStringLiteral("checkAll"), 9},    {QStringLiteral("deleteTask"), 10},
        {QStringLiteral("openFolder"), 11}, {QStringLiteral("pauseTask"), 12},
        {QStringLiteral("startTask"), 13},
    };
    return codes.value(name, 0);
}

} // namespace

CDownloadPopMenu::CDownloadPopMenu(QWidget *parent) : QMenu(parent) {}

CDownloadPopMenu::~CDownloadPopMenu()
{
    // The main panel has no parent, so it must be deleted here; the second panel is its child and
    // goes with it. deleteLater() waits for the event loop, so a panel still handling an event is
    // not pulled away.
    if (m_mainMenu)
        m_mainMenu->deleteLater();
    m_mainNodeList.clear();
    m_secondNodeList.clear();
}

void CDownloadPopMenu::getChildMenuList(const QList<QString> &names)
{
    // Only stored: panels that already exist keep their rows until the next repeatMainMenu.
    m_listNames = names;
}

void CDownloadPopMenu::useRows(const QStringList &names)
{
    m_mainNodeList.clear();
    for (const QString &name : names)
        m_mainNodeList.append(mainRow(name));
}

void CDownloadPopMenu::createPopMainMenu()
{
    useRows(kCompletedSet);
}

void CDownloadPopMenu::setOneStatusMenu(int state)
{
    // Waiting tasks share the rows of running ones, and failed tasks those of paused ones. Any
    // other state empties the list, and showPopMainMenu then shows nothing.
    switch (state) {
    case DLStateDownloading:
    case DLStateWaiting: useRows(kRunningSet); break;
    case DLStatePaused:
    case DLStateError: useRows(kStoppedSet); break;
    case DLStateFinished: createPopMainMenu(); break;
    default: useRows({}); break;
    }
}

// Only the first state, and whether another one is finished, choose.
void CDownloadPopMenu::setMultiStatusMenu(const QList<THEDownloadState> &states)
{
    // The list must not be empty, which setPosAndStatusAndList checks before coming here.
    const int first = states.first();
    bool otherFinished = false;
    bool allFinished = true;
    // Starts at 1 because the first state is judged separately. Paused then downloading gives the
    // stopped rows, paused then finished the mixed ones. A finished first task gets the completed
    // rows only if all the others are finished too.
    for (int i = 1; i < states.size(); ++i) {
        otherFinished = otherFinished || states.at(i) == DLStateFinished;
        allFinished = allFinished && states.at(i) == DLStateFinished;
    }
    if (first == DLStatePaused || first == DLStateError)
        otherFinished ? useRows(kMixedSet) : setOneStatusMenu(DLStatePaused);
    else if (first == DLStateDownloading || first == DLStateWaiting)
        otherFinished ? useRows(kMixedSet) : setOneStatusMenu(DLStateDownloading);
    else if (first == DLStateFinished)
        allFinished ? createPopMainMenu() : useRows(kMixedSet);
    else
        otherFinished ? useRows(kMixedSet) : createPopMainMenu();
}

void CDownloadPopMenu::createPopSecondMenu(QList<MenuItemNode> &nodes, QList<QString> &names)
{
    // Both lists are filled in step, so entry i of names belongs to row i. With play lists A and B
    // there are seven rows: default list, line, A, B, line and new list make six, plus none for an
    // empty set, where the default list stands alone.
    nodes.clear();
    names.clear();
    nodes.append(node(kDefaultList, kDefaultList));
    names.append(kDefaultList);
    if (!m_listNames.isEmpty()) {
        nodes.append(separator(QStringLiteral("line1")));
        // An empty name marks a separator; setSecondMenuClick skips it.
        names.append(QString());
        for (const QString &name : qAsConst(m_listNames)) {
            nodes.append(node(name, name));
            names.append(name);
        }
        nodes.append(separator(QStringLiteral("line2")));
        names.append(QString());
        nodes.append(node(kNewList, kNewList));
        names.append(kNewList);
    }
}

void CDownloadPopMenu::repeatMainMenu(const QList<THEDownloadState> &states, const QList<QString> &)
{
    if (states.size() == 1)
        setOneStatusMenu(states.first());
    else
        setMultiStatusMenu(states);
    createPopSecondMenu(m_secondNodeList, m_secondNameList);

    if (m_mainMenu)
        delete m_mainMenu; // its child, the play-list panel, goes with it
    // The rows go in through the constructor, so both node lists have to be complete by now.
    m_mainMenu = new SecondLevel(m_mainNodeList, nullptr);
    m_mainMenu->setBGPic(QString());
    m_mainMenu->setObjectName(QStringLiteral("popMainMenu"));
    m_mainMenu->setMenuPreIconNull();
    m_mainMenu->hide();
    // Being a child of the main panel, it is deleted together with it, so it needs no delete of
    // its own.
    m_secondMenu = new SecondLevel(m_secondNodeList, m_mainMenu);
    m_secondMenu->setBGPic(QString());
    m_secondMenu->setObjectName(QStringLiteral("popSecondMenu"));
    m_secondMenu->setMenuPreIconNull();
    m_secondMenu->hide();

    // Row sets without this entry give null. With two finished tasks the row is there but
    // disabled, and receiveClickedMainMenu ignores it.
    if (GlobalMenuItem *open = m_mainMenu->ownItem(QStringLiteral("openFolder")))
        open->setItemEnable(states.size() == 1);
    setMainMenuClick();
    setSecondMenuClick();
}

void CDownloadPopMenu::setMainMenuClick()
{
    // Names the clickable rows of all the sets together; those the current panel lacks are skipped
    // below.
    for (const char *name : {"playMusic", "repeatDownLoad", "checkAll", "addToList", "deleteTask", "openFolder",
                             "pauseTask", "startTask"}) {
        GlobalMenuItem *row = m_mainMenu->ownItem(QLatin1String(name));
        if (!row)
            continue;
        connect(row, &GlobalMenuItem::sendClicked, this, &CDownloadPopMenu::receiveClickedMainMenu);
        // Entering "addToList" opens the second panel, and entering another row closes it again.
        if (qstrcmp(name, "addToList") == 0)
            connect(row, &GlobalMenuItem::sendEntered, this, &CDownloadPopMenu::receiveMouseMoveAddListPos);
        else
            connect(row, &GlobalMenuItem::sendEntered, this, &CDownloadPopMenu::receiveHideSecondMenu);
    }
    hideRightPopMenu();
}

void CDownloadPopMenu::setSecondMenuClick()
{
    for (const QString &name : qAsConst(m_secondNameList)) {
        if (name.trimmed().isEmpty())
            continue;
        // Should two names lead to the same row, for example a play list called like a fixed row,
        // the unique connection keeps one click from arriving twice.
        if (GlobalMenuItem *row = m_secondMenu->getItem(name))
            connect(row, &GlobalMenuItem::sendClicked, this, &CDownloadPopMenu::receiveClickedAddToList,
                    Qt::UniqueConnection);
    }
}

void CDownloadPopMenu::setPosAndStatusAndList(const QPoint &pos, const QList<THEDownloadState> &states)
{
    m_statusList = states;
    // Without a selected task no panel is built, and states.first() further down is never reached
    // with an empty list.
    if (states.isEmpty())
        return;
    // Has to run before showPopMainMenu, which places the panel by the size of the newly built
    // one.
    repeatMainMenu(states, m_listNames);
    showPopMainMenu(pos);
}

void CDownloadPopMenu::showPopMainMenu(const QPoint &pos)
{
    // A panel without rows (a new or a stopped task alone) would be an
    // empty box: nothing is shown.
    m_mainMenu->move(Placement::atPoint(pos, m_mainMenu->size()));
    if (!m_mainNodeList.isEmpty())
        m_mainMenu->show();
}

void CDownloadPopMenu::hideRightPopMenu()
{
    if (m_secondMenu)
        m_secondMenu->hide();
    if (m_mainMenu)
        m_mainMenu->hide();
}

void CDownloadPopMenu::receiveHideSecondMenu()
{
    if (m_secondMenu)
        m_secondMenu->hide();
}

void CDownloadPopMenu::receiveMouseMoveAddListPos(QString)
{
    if (!m_secondMenu || !m_mainMenu)
        return;
    // Beside the main panel, lifted to end 110 px above the desktop's bottom
    // when it would reach below it; on the main panel's left side when the
    // right one has no room.
    const QRect main(m_mainMenu->pos(), m_mainMenu->size());
    // With the main panel at (100, 200) and 150 wide, the starting point is (250, 248), before the
    // two placement steps adjust it.
    const QPoint at = Placement::lifted(QPoint(main.x() + main.width(), main.y() + 48), m_secondMenu->height(), 110);
    m_secondMenu->move(Placement::beside(main, at, m_secondMenu->size()));
    m_secondMenu->show();
}

void CDownloadPopMenu::receiveClickedMainMenu(QString name)
{
    // This row works by hovering, so a click on it leaves both panels open.
    if (name == QLatin1String("addToList") || !m_mainMenu)
        return;
    GlobalMenuItem *row = m_mainMenu->ownItem(name);
    if (!row || !row->getItemEnable())
        return;
    // The panels are hidden first, so whatever the command starts runs with the menu gone.
    hideRightPopMenu();
    emit sendMainMenuCommand(commandOf(name));
}

void CDownloadPopMenu::receiveClickedAddToList(QString name)
{
    GlobalMenuItem *row = m_secondMenu ? m_secondMenu->getItem(name) : nullptr;
    if (row && row->getItemEnable()) {
        hideRightPopMenu();
        // A play list named like a fixed row acts as that row.
        if (name == kDefaultList)
            emit sendMainMenuCommand(14);
        else if (name == kNewList)
            emit sendMainMenuCommand(15);
        else
            emit sendAddToList(name);
    }
    // Also reached for a disabled or unknown row, so each click here closes both panels, while a
    // disabled row of the main panel leaves them open.
    hideRightPopMenu();
}
