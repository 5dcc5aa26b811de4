/*
 * Builds a context menu from five SecondLevel panels and translates row identifiers into signals.
 * The constructor describes the rows, creates the main panel without a parent and hangs the others
 * below it. setMenuShow opens the main panel; entering its rows opens one sub-panel beside it, and
 * the lyric row opens a further one from the view panel. Clicking a command row hides all panels,
 * updates m_state for a toggle and emits the matching signal. Setters called from outside change
 * the same state and look rows up starting at the main panel, so the parent chain matters.
 */
#include "app/menus/GlobalRightMenu.h"

#include "app/core/BundlePaths.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuFont.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QCursor>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>

using MenuRows::node;
using MenuRows::separator;

namespace {

// Rows that carry a check mark: four independent toggles, then the four play modes. The
// constructor hides these marks and setBGPic gives them their pictures, so a new markable row has
// to be listed here too.
const QStringList kMarkRows{QStringLiteral("silence"),      QStringLiteral("songpool"),
                            QStringLiteral("desktoplyric"), QStringLiteral("desktopboardlyric"),
                            QStringLiteral("singlecycle"),  QStringLiteral("orderplay"),
                            QStringLiteral("listcycle"),    QStringLiteral("randomplay")};

// The first skin folder, whose pictures the rows name until the bundle's
// picture folder is applied.
QString skinFolder()
{
    return BundlePaths::skinResourceDir() + QStringLiteral("/pottery");
}

QString mark()
{
    return skinFolder() + QStringLiteral("/music bank/box in_h.png");
}

// Returns the path of the separator picture itself, not of a folder.
QString lineFolder()
{
    return skinFolder() + QStringLiteral("/out/line.png");
}

} // namespace

GlobalRightMenu::GlobalRightMenu(QWidget *parent)
    : QMenu(parent)
{
    // Needed beyond appearance: recalcMaxWidth measures the rows with this object's fontMetrics().
    setFont(MenuFont::caption());
    // The QMenu itself stays empty and hidden; what the user sees are the panels.
    resize(0, 0);
    hide();

    const QString logo = skinFolder() + QStringLiteral("/music bank/logo.png");
    // The rows given "out" open a sub-panel. Their identifiers must also stand in the submenus
    // list of respClicked, or a click on them would close the menu.
    m_mainList << node(QStringLiteral("playcontrol"), QStringLiteral("播放控制"), logo, QStringLiteral("out"))
               << node(QStringLiteral("playmodel"), QStringLiteral("播放模式"), logo, QStringLiteral("out"))
               << node(QStringLiteral("viewboard"), QStringLiteral("查看面板"), logo, QStringLiteral("out"))
               << separator(QStringLiteral("line1"), lineFolder())
               << node(QStringLiteral("minimodel"), QStringLiteral("迷你模式"))
               << separator(QStringLiteral("line2"), lineFolder())
               << node(QStringLiteral("setting"), QStringLiteral("苇音音乐设置"))
               << separator(QStringLiteral("line3"), lineFolder())
               << node(QStringLiteral("mix"), QStringLiteral("最小化"), skinFolder() + QStringLiteral("/music bank/minimize_h.png"))
               << node(QStringLiteral("quit"), QStringLiteral("退出"), skinFolder() + QStringLiteral("/music bank/close.png"));
    // The order is fixed: setPlayModelShortCut assigns its texts to these rows by position.
    m_playControlList
        << node(QStringLiteral("play"), QStringLiteral("播放"), QString(), QString(), QStringLiteral("Ctrl + Enter + Shift + Shift + Shift"))
        << node(QStringLiteral("preSong"), QStringLiteral("上一首"), QString(), QString(), QStringLiteral("Alt + <-"))
        << node(QStringLiteral("nextSong"), QStringLiteral("下一首"), QString(), QString(), QStringLiteral("Alt + -> + @"))
        << node(QStringLiteral("descreaseVoice"), QStringLiteral("减小音量"), QString(), QString(), QStringLiteral("Alt + Down"))
        << node(QStringLiteral("increaseVoice"), QStringLiteral("增大音量"), QString(), QString(), QStringLiteral("Alt + Up"))
        << node(QStringLiteral("silence"), QStringLiteral("静音"), mark(), QString(), QStringLiteral("Alt + S"));
    // These identifiers have to agree with MenuRows::playModeRows(), which respClicked uses to
    // recognise a mode and hidePlayModeMarks uses to clear the marks.
    m_playModelList << node(QStringLiteral("singlecycle"), QStringLiteral("单曲循环"), mark())
                    << node(QStringLiteral("orderplay"), QStringLiteral("顺序播放"), mark())
                    << node(QStringLiteral("listcycle"), QStringLiteral("列表循环"), mark())
                    << node(QStringLiteral("randomplay"), QStringLiteral("随机播放"), mark());
    m_viewBoardList << node(QStringLiteral("lyric"), QStringLiteral("歌词"), QString(), QStringLiteral("out"))
                    << node(QStringLiteral("songpool"), QStringLiteral("曲库"), mark());
    m_lyricList << node(QStringLiteral("desktoplyric"), QStringLiteral("显示桌面歌词"), mark())
                << node(QStringLiteral("desktopboardlyric"), QStringLiteral("显示歌词面板"), mark());

    // Creates one panel in its initial state: named, unmarked, hidden and with its clicks
    // connected. The object name is functional, since respMouseClicked picks its branch by it.
    auto make = [this](QList<MenuItemNode> &list, QWidget *panelParent, const char *name) {
        auto *panel = new SecondLevel(list, panelParent);
        panel->setBGPic(QString());
        panel->setObjectName(QLatin1String(name));
        // All eight identifiers are tried on each panel although a panel holds only some of them;
        // the lyric panel, for instance, has two.
        for (const QString &id : kMarkRows)
            MenuRows::setMark(panel, id, false);
        panel->hide();
        connect(panel, &SecondLevel::sendItemClicked, this, &GlobalRightMenu::respClicked);
        return panel;
    };
    // Parents come before their children: the play mode panel hangs below play control and the
    // lyric panel below the view panel. Changing this order would pass a null parent.
    m_mainMenu = make(m_mainList, nullptr, "grMainMenu");
    m_playControlMenu = make(m_playControlList, m_mainMenu, "grPlayControlMenu");
    m_playModelMenu = make(m_playModelList, m_playControlMenu, "grPlayModelMenu");
    m_viewBoardMenu = make(m_viewBoardList, m_mainMenu, "grViewBoardMenu");
    m_lyricMenu = make(m_lyricList, m_viewBoardMenu, "grLyricMenu");

    // Queued, so the row's enter event is finished before respEntered hides and shows panels,
    // which can itself cause further enter and leave events.
    connect(m_mainMenu, &SecondLevel::sendItemEntered, this, &GlobalRightMenu::respEntered, Qt::QueuedConnection);
    connect(m_viewBoardMenu, &SecondLevel::sendItemEntered, this, &GlobalRightMenu::respEnterViewBoard);
    // The main panel is left out: only sub-panels report clicks to respMouseClicked, which then
    // decides whether the main panel closes as well.
    for (SecondLevel *panel : {m_playControlMenu.data(), m_playModelMenu.data(), m_viewBoardMenu.data(), m_lyricMenu.data()})
        connect(panel, &SecondLevel::sendClickMouse, this, &GlobalRightMenu::respMouseClicked);
}

GlobalRightMenu::~GlobalRightMenu()
{
    // The main panel has no parent: nothing else would ever delete it (and
    // the sub-panels below it).
    // Deleting a panel deletes the panels below it: each pointer is
    // looked at only after the ones before it went.
    for (QPointer<SecondLevel> *panel : {&m_mainMenu, &m_playControlMenu, &m_playModelMenu, &m_viewBoardMenu, &m_lyricMenu}) {
        // With the parents set by the constructor only the main panel passes this test. Deleting
        // it turns the other four pointers null, so the remaining rounds do nothing.
        if (*panel && !(*panel)->parent())
            delete panel->data();
    }
}

// Leaves out panels already destroyed, so callers can use each entry without a null test.
QList<SecondLevel *> GlobalRightMenu::panels() const
{
    QList<SecondLevel *> list;
    for (SecondLevel *panel : {m_mainMenu.data(), m_playControlMenu.data(), m_playModelMenu.data(),
                               m_viewBoardMenu.data(), m_lyricMenu.data()}) {
        if (panel)
            list << panel;
    }
    return list;
}

SecondLevel *GlobalRightMenu::panel(const QString &objectName) const
{
    return MenuRows::named(panels(), objectName);
}

void GlobalRightMenu::setMark(const QString &id, bool shown)
{
    MenuRows::setMark(m_mainMenu, id, shown);
}

// The four modes exclude one another, so their marks are cleared as a group; setPlayModel puts one
// back.
void GlobalRightMenu::hidePlayModeMarks()
{
    for (const QString &id : MenuRows::playModeRows())
        setMark(id, false);
}

// Places and shows only the main panel; the sub-panels wait for the pointer to enter a row.
void GlobalRightMenu::setMenuShow(QPoint pos)
{
    m_mainMenu->move(Placement::atPoint(pos, m_mainMenu->size()));
    m_mainMenu->show();
}

void GlobalRightMenu::setAllMenuHide()
{
    for (SecondLevel *panel : panels())
        panel->hide();
}

// Closes every sub-panel first and then opens at most one, as the three lists below share no
// identifier. A row in none of them, such as "setting", simply leaves them closed.
void GlobalRightMenu::respEntered(QString objname)
{
    // One pointer stands for the whole set: the panels are created together and go together with
    // the main panel.
    if (!m_playControlMenu)
        return;
    m_playControlMenu->hide();
    m_playModelMenu->hide();
    m_viewBoardMenu->hide();
    m_lyricMenu->hide();
    // The top right corner of the main panel. With the panel at (100, 50) and 160 wide it is (260,
    // 50); play control is asked for there, play mode at (260, 70) and the view panel at (260,
    // 90).
    const QPoint corner(m_mainMenu->x() + m_mainMenu->width(), m_mainMenu->y());
    static const QStringList playMode{"playmodel", "singlecycle", "orderplay", "listcycle", "randomplay"};
    static const QStringList playControl{"playcontrol", "play", "preSong", "nextSong", "descreaseVoice",
                                         "increaseVoice", "silence"};
    static const QStringList view{"viewboard", "lyric", "songpool", "eq", "desktoplyric", "desktopboardlyric"};
    if (playMode.contains(objname)) {
        MenuRows::placeBeside(m_playModelMenu, m_mainMenu, corner + QPoint(0, 20));
        m_playModelMenu->show();
    }
    if (playControl.contains(objname)) {
        MenuRows::placeBeside(m_playControlMenu, m_mainMenu, corner);
        m_playControlMenu->show();
    }
    if (view.contains(objname)) {
        MenuRows::placeBeside(m_viewBoardMenu, m_mainMenu, corner + QPoint(0, 40));
        m_viewBoardMenu->show();
    }
}

// Keeps the lyric panel open only while its own row was the last one entered; moving on to
// "songpool" hides it.
void GlobalRightMenu::respEnterViewBoard(QString objname)
{
    if (objname == QLatin1String("lyric")) {
        MenuRows::placeBeside(m_lyricMenu, m_viewBoardMenu,
                    QPoint(m_viewBoardMenu->x() + m_viewBoardMenu->width(), m_viewBoardMenu->y()), m_mainMenu);
        m_lyricMenu->show();
    } else {
        m_lyricMenu->hide();
    }
}

void GlobalRightMenu::respClicked(QString objname)
{
    static const QStringList submenus{"playcontrol", "playmodel", "viewboard", "lyric"};
    // Rows that open a sub-panel are no commands: the click is dropped before anything is hidden,
    // so the cascade stays open.
    if (submenus.contains(objname))
        return;
    // Hidden before any signal goes out, because a directly connected slot runs inside the emit
    // and may open a window of its own.
    setAllMenuHide();
    hidePlayModeMarks();

    if (objname == QLatin1String("play")) {
        emit sendGlobalPlay();
    } else if (objname == QLatin1String("preSong")) {
        emit sendGlobalPre();
    } else if (objname == QLatin1String("nextSong")) {
        emit sendGlobalNext();
    } else if (objname == QLatin1String("descreaseVoice")) {
        emit sendGlobalVoice(false);
    } else if (objname == QLatin1String("increaseVoice")) {
        emit sendGlobalVoice(true);
    } else if (objname == QLatin1String("silence")) {
        // The setter gets the opposite of the stored flag and the signal then sends the flag
        // itself: from unmuted, m_state.muted becomes true and true is emitted. Swapping the two
        // lines would send the old value.
        setShowHideSilence(!m_state.muted);
        emit sendGlobalSilence(m_state.muted);
    } else if (MenuRows::playModeRows().contains(objname)) {
        // Only the code is sent and no mark is set here; the mark follows when setPlayModel is
        // called.
        emit sendMenuCommand(MenuRows::playModeCode(objname));
    } else if (objname == QLatin1String("minimodel")) {
        emit sendMiniModel();
    } else if (objname == QLatin1String("setting")) {
        emit sendSetting();
    } else if (objname == QLatin1String("mix")) {
        emit sendMix();
    } else if (objname == QLatin1String("quit")) {
        emit sendQuit();
    } else if (objname == QLatin1String("songpool")) {
        // The flag and mark are switched here, but the signal carries no value, so the receiver
        // has to know the current state itself.
        setShowHideSongPool(!m_state.songPoolShown);
        emit sendViewSongPool();
    } else if (objname == QLatin1String("desktoplyric")) {
        // Unlike "silence", this flips the flag alone. The row's mark is changed by
        // setShowHideDeskTopLyric.
        m_state.deskLyricShown = !m_state.deskLyricShown;
        emit sendDeskTopLyric(m_state.deskLyricShown);
    } else if (objname == QLatin1String("desktopboardlyric")) {
        m_state.boardLyricShown = !m_state.boardLyricShown;
        emit sendDeskTopBoardLyric(m_state.boardLyricShown);
    }
}

// Closes the cascade after a click reported by a sub-panel, unless the pointer is on that panel or
// on the row that opened it. It depends on sender(), so a direct call finds no reporter and does
// nothing.
void GlobalRightMenu::respMouseClicked()
{
    auto *reporter = qobject_cast<SecondLevel *>(sender());
    // A click inside the panel belongs to its rows and is handled by respClicked.
    if (!reporter || reporter->geometry().contains(QCursor::pos()))
        return;
    const QString name = reporter->objectName();
    if (name == QLatin1String("grViewBoardMenu")) {
        if (MenuRows::underCursor(m_mainMenu, QStringLiteral("viewboard")))
            return;
    } else if (name == QLatin1String("grPlayControlMenu")) {
        if (MenuRows::underCursor(m_mainMenu, QStringLiteral("playcontrol")))
            return;
        m_mainMenu->hide();
    } else if (name == QLatin1String("grPlayModelMenu")) {
        if (MenuRows::underCursor(m_mainMenu, QStringLiteral("playmodel")))
            return;
        m_mainMenu->hide();
        m_playControlMenu->hide();
    } else if (name == QLatin1String("grLyricMenu")) {
        // The lyric panel's opener sits in the view panel, not the main one. With the pointer on
        // that row all stays open; elsewhere the view panel, the lyric panel and the main panel
        // all close.
        if (MenuRows::underCursor(m_viewBoardMenu, QStringLiteral("lyric")))
            return;
        m_viewBoardMenu->hide();
    }
    // Reached by each branch that did not return; hiding an already hidden panel has no effect.
    reporter->hide();
    m_mainMenu->hide();
}

void GlobalRightMenu::setPlayPause(bool playing)
{
    // Only the caption changes. The identifier stays "play", so a click emits sendGlobalPlay in
    // both states and the receiver tells play from pause.
    if (GlobalMenuItem *item = MenuRows::find(m_mainMenu, QStringLiteral("play")))
        item->setCommand(playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
}

// The code is the same kind of number that respClicked obtains from MenuRows::playModeCode.
void GlobalRightMenu::setPlayModel(int code)
{
    MenuRows::setPlayModeMark(m_mainMenu, code);
}

// Passes the flag's address along with the row's identifier, so that one call handles both the
// stored state and the mark. The other toggle setters below work the same way.
void GlobalRightMenu::setShowHideSilence(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.muted, QStringLiteral("silence"), on);
}

void GlobalRightMenu::setShowHideSongPool(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.songPoolShown, QStringLiteral("songpool"), on);
}

void GlobalRightMenu::setShowHideDeskTopLyric(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.deskLyricShown, QStringLiteral("desktoplyric"), on);
}

void GlobalRightMenu::setShowHideDeskTopBoardLyric(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.boardLyricShown, QStringLiteral("desktopboardlyric"), on);
}

void GlobalRightMenu::setShowHideEQ(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.eqShown, QStringLiteral("eq"), on);
}

void GlobalRightMenu::setAllwayRaise(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.stayOnTop, QStringLiteral("raise"), on);
}

void GlobalRightMenu::setBGPic(QString folder)
{
    // Each panel names its rows' arrows from the folder too.
    for (SecondLevel *panel : panels())
        panel->setBGPic(folder);
    const QString markPicture = folder + QStringLiteral("/music bank/box in.png");
    for (const QString &id : kMarkRows) {
        // setPreIcon replaces the picture without showing or hiding it, so marks keep their
        // visibility when the folder changes. Rows that are not found are skipped.
        if (GlobalMenuItem *item = MenuRows::find(m_mainMenu, id))
            item->setPreIcon(markPicture);
    }
}

void GlobalRightMenu::setPlayModelShortCut(QString play, QString previous, QString next, QString volumeDown,
                                           QString volumeUp, QString mute)
{
    // Texts and rows are paired by index, so with any other number of rows nothing is changed.
    if (m_playControlList.size() != 6)
        return;
    const QList<QString> texts{play, previous, next, volumeDown, volumeUp, mute};
    // For example, index 3 pairs volumeDown with the "descreaseVoice" row.
    for (int i = 0; i < texts.size(); ++i)
        m_playControlMenu->setShortCut(m_playControlList.at(i).m_objectName, texts.at(i));
    // Longer texts may need a wider panel, so the width is worked out from the new texts; the cast
    // drops any fraction.
    m_playControlMenu->resizeAllItems(int(recalcMaxWidth(m_playControlList, texts)));
}

double GlobalRightMenu::recalcMaxWidth(QList<MenuItemNode> rows, QList<QString> texts) const
{
    return MenuRows::playControlWidth(rows, texts, fontMetrics());
}

void GlobalRightMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // Goes to QWidget's handler and bypasses QMenu's, whose release handling deals with menu
    // actions; the rows here are widgets in the panels.
    QWidget::mouseReleaseEvent(event);
}
