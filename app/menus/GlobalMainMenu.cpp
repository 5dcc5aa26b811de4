/*
 * Builds a tree of eight panels from lists of row nodes and turns the clicks on their rows into
 * signals. The constructor fills the lists, creates each panel after its parent, clears the marks
 * and only then connects. Hovering a row opens the panel beside it, while a click in whichever
 * panel ends in respClicked, which hides the panels before it acts. Rows are looked up by id
 * starting from the main panel, even when they sit in a panel further down, so a command's id
 * should be used once in the whole tree. The owner reports play, login, skin and view states back
 * through the setters.
 */
#include "app/menus/GlobalMainMenu.h"

#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/SettingsStore.h"
#include "app/core/WebLink.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuFont.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSettings>

using MenuRows::node;
using MenuRows::separator;

namespace {

// The captions the playlist panel recognises its commands by.
const QString kAddLocalSong = QStringLiteral("添加本地歌曲...");
const QString kAddLocalFolder = QStringLiteral("添加本地歌曲文件夹...");
const QString kAddNetworkUrl = QStringLiteral("添加网络URL...");

// These captions double as state: respClicked reads the text now on the row to decide what a click
// means, so the row must show exactly one of them.
const QString kLogIn = QStringLiteral("登录");
const QString kLoggingIn = QStringLiteral("取消登陆");
const QString kLogOff = QStringLiteral("注销");
const QString kPlay = QStringLiteral("播放");
const QString kPause = QStringLiteral("暂停");

// The rows setShowWebSongList switches together. The network row is called addnetworkurl here,
// while the tool bar's own table calls it addnetworksong.
const QStringList kAddRows{QStringLiteral("addlocalsong"), QStringLiteral("addlocalsongfile"),
                           QStringLiteral("addquzosong"), QStringLiteral("addnetworkurl")};
// Rows that open a panel instead of running a command. respClicked returns on them at once; a new
// row of this kind missing here would close the whole menu when clicked.
const QStringList kSubmenuRows{QStringLiteral("file"),     QStringLiteral("playcontrol"), QStringLiteral("playmodel"),
                               QStringLiteral("skin"),     QStringLiteral("viewboard"),   QStringLiteral("lyric"),
                               QStringLiteral("help")};

QString checkPicture(const QString &folder)
{
    return folder + QStringLiteral("/Playlist/menu/current_flag.png");
}

QString arrowPicture(const QString &folder)
{
    return folder + QStringLiteral("/Playlist/menu/menu_nextlevel.png");
}

QString check()
{
    // Serves the rows as they are first built; setBGPic later replaces the picture with the one
    // from the chosen folder.
    return checkPicture(GlobalMainMenu::PRE_PATH());
}

QString arrow()
{
    return arrowPicture(GlobalMainMenu::PRE_PATH());
}

QString line()
{
    return GlobalMainMenu::PRE_PATH() + QStringLiteral("/Playlist/menu/menu_line.png");
}

// The service's base address: the "HOST" setting, else the installation's.
QString serviceHost()
{
    return SettingsStore::open()
        .value(QStringLiteral("HOST"), InstallationConfig::instance().serviceHost())
        .toString();
}

} // namespace

QString GlobalMainMenu::PRE_PATH()
{
    return BundlePaths::thirdPartyDir();
}

GlobalMainMenu::GlobalMainMenu(QWidget *parent)
    : QMenu(parent)
{
    // This font also decides widths: recalcMaxWidth measures with this widget's fontMetrics().
    setFont(MenuFont::caption());
    resize(0, 0);
    setObjectName(QStringLiteral("GlobalMainMenu"));
    hide();

    // The lists must be filled before the panels are made, because each panel is constructed from
    // its list.
    constructMenu();
    createFileMenu();
    createPlayControlMenu();
    createPlayModel();
    createSkinMenu();
    createViewBoard();
    createLyricMenu();
    createHelpMenu();

    // The object names are more than labels: respMouseClicked compares them to find out which
    // panel reported, and panel() searches by them.
    auto make = [](QList<MenuItemNode> &list, QWidget *panelParent, const char *name) {
        auto *panel = new SecondLevel(list, panelParent);
        panel->setBGPic(QString());
        panel->setObjectName(QLatin1String(name));
        panel->hide();
        return panel;
    };
    // The main panel hangs on this menu's parent and not on the menu itself, so it can be without
    // a parent; the destructor covers that case.
    m_mainMenu = make(m_mainList, parentWidget(), "gMainMenu");
    m_mainMenu->move(0, 0);
    m_fileMenu = make(m_fileList, m_mainMenu, "gFileMenu");
    m_playControlMenu = make(m_playControlList, m_mainMenu, "gPlayControlMenu");
    // Like the other hide calls in this block, it follows the making of its panel, because the
    // rows whose marks it clears must exist by then.
    hidePlayControl();
    m_playModelMenu = make(m_playModelList, m_playControlMenu, "gPlayModelMenu");
    m_playControlMenu->addMenu(m_playModelMenu);
    hidePlayModel();
    m_skinMenu = make(m_skinList, m_mainMenu, "gSkinMenu");
    m_skinMenu->setParent(m_mainMenu);
    hideSkin();
    m_viewBoardMenu = make(m_viewBoardList, m_mainMenu, "gViewBoardMenu");
    hideViewBoard();
    m_lyricMenu = make(m_lyricList, m_viewBoardMenu, "gLyricMenu");
    hideViewLyricModel();
    m_helpMenu = make(m_helpList, m_mainMenu, "gHelpMenu");

    // Comes after the last panel is made: connectSignal walks panels(), which leaves out null
    // pointers, so a panel created later would stay unconnected.
    connectSignal();
    // The row is built with the log-off caption, so this call gives it the right text for the
    // logged-out start.
    respLogState(false);
}

GlobalMainMenu::~GlobalMainMenu()
{
    // Panels without a parent are this menu's to delete; the others go
    // with their parents.
    // Deleting a panel deletes the panels below it: each pointer is
    // looked at only after the ones before it went.
    for (QPointer<SecondLevel> *panel : {&m_mainMenu, &m_fileMenu, &m_playControlMenu, &m_playModelMenu, &m_skinMenu, &m_viewBoardMenu, &m_lyricMenu, &m_helpMenu}) {
        if (*panel && !(*panel)->parent())
            delete panel->data();
    }
}

QList<SecondLevel *> GlobalMainMenu::panels() const
{
    // Skips panels that are gone, since a QPointer turns null when its object is deleted. Callers
    // can use the entries without testing them.
    QList<SecondLevel *> list;
    for (SecondLevel *panel : {m_mainMenu.data(), m_fileMenu.data(), m_playControlMenu.data(),
                               m_playModelMenu.data(), m_skinMenu.data(), m_viewBoardMenu.data(),
                               m_lyricMenu.data(), m_helpMenu.data()}) {
        if (panel)
            list << panel;
    }
    return list;
}

SecondLevel *GlobalMainMenu::panel(const QString &objectName) const
{
    return MenuRows::named(panels(), objectName);
}

void GlobalMainMenu::constructMenu()
{
    m_mainList.clear();
    // The ids are what respEntered and respClicked compare. The positions matter too, as
    // respEntered places the sub-panels with fixed pixel offsets that do not follow rows added or
    // removed here.
    m_mainList << node(QStringLiteral("file"), QStringLiteral("文件"), QString(), arrow())
               << node(QStringLiteral("playcontrol"), QStringLiteral("播放"), QString(), arrow())
               << node(QStringLiteral("viewboard"), QStringLiteral("查看面板"), QString(), arrow())
               << separator(QStringLiteral("line1"), line())
               << node(QStringLiteral("minimodel"), QStringLiteral("迷你模式"))
               << separator(QStringLiteral("line2"), line())
               << node(QStringLiteral("setting"), QStringLiteral("苇音音乐设置"))
               << node(QStringLiteral("webpage40417"), QStringLiteral("苇音音乐网"))
               << node(QStringLiteral("help"), QStringLiteral("帮助"), QString(), arrow())
               << node(QStringLiteral("logoff"), kLogOff);
}

void GlobalMainMenu::createFileMenu()
{
    m_fileList.clear();
    // setShowDownUpList addresses two of these rows by number, so a change of order here has to be
    // carried over there.
    m_fileList << node(QStringLiteral("addlocalsong"), kAddLocalSong)
               << node(QStringLiteral("addlocalsongfile"), kAddLocalFolder)
               << separator(QStringLiteral("line1"), line())
               << node(QStringLiteral("addquzosong"), QStringLiteral("添加苇音曲库歌曲..."))
               << node(QStringLiteral("addnetworkurl"), kAddNetworkUrl)
               << separator(QStringLiteral("line2"), line())
               << node(QStringLiteral("uploadlist"), QStringLiteral("上传列表"))
               << node(QStringLiteral("downloadlist"), QStringLiteral("下载列表"))
               << separator(QStringLiteral("line3"), line())
               << node(QStringLiteral("quit"), QStringLiteral("退出"));
}

void GlobalMainMenu::createPlayControlMenu()
{
    m_playControlList.clear();
    m_playControlList
        << node(QStringLiteral("play"), kPlay, QString(), QString(), QStringLiteral("Ctrl + Enter + Shift + Shift + Shift"))
        << separator(QStringLiteral("line1"), line())
        << node(QStringLiteral("preSong"), QStringLiteral("上一首"), QString(), QString(), QStringLiteral("Alt + <-"))
        << node(QStringLiteral("nextSong"), QStringLiteral("下一首"), QString(), QString(), QStringLiteral("Alt + -> + @"))
        << separator(QStringLiteral("line2"), line())
        << node(QStringLiteral("descreaseVoice"), QStringLiteral("减小音量"), QString(), QString(), QStringLiteral("Alt + Down"))
        << node(QStringLiteral("increaseVoice"), QStringLiteral("增大音量"), QString(), QString(), QStringLiteral("Alt + Up"))
        << node(QStringLiteral("silence"), QStringLiteral("静音"), check())
        << separator(QStringLiteral("line3"), line())
        << node(QStringLiteral("playmodel"), QStringLiteral("播放模式"), QString(), arrow());
}

void GlobalMainMenu::createPlayModel()
{
    m_playModelList.clear();
    // Each mode gets a check mark picture from the start; hidePlayModel in the constructor then
    // hides the marks until a mode is known.
    m_playModelList << node(QStringLiteral("singlecycle"), QStringLiteral("单曲循环"), check())
                    << node(QStringLiteral("orderplay"), QStringLiteral("顺序播放"), check())
                    << node(QStringLiteral("listcycle"), QStringLiteral("列表循环"), check())
                    << node(QStringLiteral("randomplay"), QStringLiteral("随机播放"), check());
}

void GlobalMainMenu::createSkinMenu()
{
    m_skinList.clear();
    m_skinList << node(QStringLiteral("skinnormal"), QStringLiteral("玉瓷皮肤"), check())
               << node(QStringLiteral("skincool"), QStringLiteral("深灰皮肤"), check());
}

void GlobalMainMenu::createViewBoard()
{
    // An equaliser row ("eq", "均衡器") has no view to open and is left out.
    m_viewBoardList.clear();
    m_viewBoardList << node(QStringLiteral("lyric"), QStringLiteral("歌词"), QString(), QStringLiteral("out"))
                    << node(QStringLiteral("songpool"), QStringLiteral("曲库"), check());
}

void GlobalMainMenu::createLyricMenu()
{
    m_lyricList.clear();
    m_lyricList << node(QStringLiteral("desktoplyric"), QStringLiteral("显示桌面歌词"), check())
                << node(QStringLiteral("desktopboardlyric"), QStringLiteral("显示歌词面板"), check());
}

void GlobalMainMenu::createHelpMenu()
{
    m_helpList.clear();
    m_helpList << node(QStringLiteral("helpuseage"), QStringLiteral("使用帮助"))
               << node(QStringLiteral("helponlineupdate"), QStringLiteral("在线升级"))
               << separator(QStringLiteral("line1"), line())
               << node(QStringLiteral("helpabout"), QStringLiteral("关于..."));
}

void GlobalMainMenu::connectSignal()
{
    // Queued, so respEntered hides and shows panels from the event loop, after the main panel has
    // finished handling the event that reported the row.
    connect(m_mainMenu, &SecondLevel::sendItemEntered, this, &GlobalMainMenu::respEntered, Qt::QueuedConnection);
    for (SecondLevel *panel : panels())
        connect(panel, &SecondLevel::sendItemClicked, this, &GlobalMainMenu::respClicked);
    connect(m_playControlMenu, &SecondLevel::sendItemEntered, this, &GlobalMainMenu::respEnterPlayModel);
    connect(m_viewBoardMenu, &SecondLevel::sendItemEntered, this, &GlobalMainMenu::respEnterViewBoard);
    for (SecondLevel *panel : panels()) {
        // The main panel is left out because respMouseClicked is written for a sub-panel: it hides
        // the reporter and then the main panel too.
        if (panel != m_mainMenu)
            connect(panel, &SecondLevel::sendClickMouse, this, &GlobalMainMenu::respMouseClicked);
    }
}

GlobalMenuItem *GlobalMainMenu::row(const QString &id) const
{
    return MenuRows::find(m_mainMenu, id);
}

void GlobalMainMenu::showMark(const QString &id, bool shown)
{
    MenuRows::setMark(m_mainMenu, id, shown);
}

void GlobalMainMenu::enableRow(const QString &id, bool enable)
{
    if (GlobalMenuItem *item = row(id))
        item->setItemEnable(enable);
}

bool GlobalMainMenu::underPointer(const QString &id) const
{
    return MenuRows::underCursor(m_mainMenu, id);
}

// --- showing ---

void GlobalMainMenu::setMenuShow(QPoint pos)
{
    // Also closes sub-panels left from an earlier opening, so the menu starts with the main panel
    // alone.
    setAllMenuHide();
    m_mainMenu->move(Placement::atPoint(pos, m_mainMenu->size()));
    m_mainMenu->raise();
    m_mainMenu->show();
}

void GlobalMainMenu::setAllMenuHide()
{
    for (SecondLevel *panel : panels())
        panel->hide();
}

void GlobalMainMenu::respEntered(QString id)
{
    // Closing the rest first keeps one branch open at a time. Entering a row without a panel, such
    // as setting, therefore just closes the open branch.
    for (SecondLevel *panel : panels()) {
        if (panel != m_mainMenu)
            panel->hide();
    }
    // The main panel's upper right corner. With the panel at (100, 50) and 180 wide it is (280,
    // 50), so the help panel is asked for at (280, 190).
    const QPoint corner(m_mainMenu->x() + m_mainMenu->width(), m_mainMenu->y());
    if (id == QLatin1String("file")) {
        MenuRows::placeBeside(m_fileMenu, m_mainMenu, corner);
        m_fileMenu->setBGPic(m_picFolder);
        m_fileMenu->show();
        m_mainMenu->show();
    } else if (id == QLatin1String("playcontrol")) {
        MenuRows::placeBeside(m_playControlMenu, m_mainMenu, corner + QPoint(0, 20));
        m_playControlMenu->setBGPic(m_picFolder);
        m_playControlMenu->show();
    } else if (id == QLatin1String("viewboard")) {
        MenuRows::placeBeside(m_viewBoardMenu, m_mainMenu, corner + QPoint(0, 60));
        m_viewBoardMenu->show();
    } else if (id == QLatin1String("help")) {
        MenuRows::placeBeside(m_helpMenu, m_mainMenu, corner + QPoint(0, 140));
        m_helpMenu->show();
    }
}

void GlobalMainMenu::respEnterPlayModel(QString id)
{
    if (id == QLatin1String("playmodel")) {
        // Aims at the right edge of the play control panel, taken as the sum of both widths: a
        // main panel at x = 100, 180 wide, and a control panel 200 wide give 480. The 125 is a
        // fixed drop from the control panel's top.
        MenuRows::placeBeside(m_playModelMenu, m_playControlMenu,
                    QPoint(m_mainMenu->x() + m_mainMenu->width() + m_playControlMenu->width(),
                           m_playControlMenu->y() + 125),
                    m_mainMenu);
        m_playModelMenu->show();
    } else {
        // Any other row of the play control panel closes the play mode panel again, so it is open
        // only for its own row.
        m_playModelMenu->hide();
    }
}

void GlobalMainMenu::respEnterViewBoard(QString id)
{
    if (id == QLatin1String("lyric")) {
        MenuRows::placeBeside(m_lyricMenu, m_viewBoardMenu,
                    QPoint(m_viewBoardMenu->x() + m_viewBoardMenu->width(), m_viewBoardMenu->y()), m_mainMenu);
        m_lyricMenu->show();
    } else {
        m_lyricMenu->hide();
    }
}

void GlobalMainMenu::respMouseClicked()
{
    // Relies on being called by a signal from a panel; without one there is nothing to close and
    // the call returns.
    auto *reporter = qobject_cast<SecondLevel *>(sender());
    if (!reporter)
        return;
    // The pointer's current position is tested, not one carried by the signal. Inside the
    // reporting panel the press belongs to its rows and nothing closes.
    if (reporter->rect().contains(reporter->mapFromGlobal(QCursor::pos())))
        return;
    const QString name = reporter->objectName();
    // A press on the main row that opened this panel keeps the branch open; hiding it here would
    // close the menu under the pointer.
    if ((name == QLatin1String("gFileMenu") && underPointer(QStringLiteral("file")))
        || (name == QLatin1String("gViewBoardMenu") && underPointer(QStringLiteral("viewboard")))
        || (name == QLatin1String("gHelpMenu") && underPointer(QStringLiteral("help")))
        || (name == QLatin1String("gPlayControlMenu") && underPointer(QStringLiteral("playcontrol"))))
        return;
    // The play mode and lyric panels lie one level deeper. They are checked against the row in
    // their own parent panel, and that parent has to be hidden as well, since the code below hides
    // only the reporter and the main panel.
    if (name == QLatin1String("gPlayModelMenu")) {
        if (MenuRows::underCursor(m_playControlMenu, QStringLiteral("playmodel")))
            return;
        m_playControlMenu->hide();
    } else if (name == QLatin1String("gLyricMenu")) {
        if (MenuRows::underCursor(m_viewBoardMenu, QStringLiteral("lyric")))
            return;
        m_viewBoardMenu->hide();
    }
    reporter->hide();
    m_mainMenu->hide();
}

// --- clicks ---

void GlobalMainMenu::respClicked(QString id)
{
    if (kSubmenuRows.contains(id))
        return;
    // Done before anything is sent, so a window the owner opens in answer does not meet the menu's
    // panels.
    setAllMenuHide();

    GlobalMenuItem *item = row(id);
    // A row that is not found counts as disabled, so the branches testing this flag may use item
    // without a null check of their own.
    const bool enabled = item && item->getItemEnable();
    if (id == QLatin1String("addlocalsong")) {
        if (enabled)
            emit sendFileAddLocalSong(item->itemText());
    } else if (id == QLatin1String("addlocalsongfile")) {
        if (enabled)
            emit sendFileAddLocalFile(item->itemText());
    } else if (id == QLatin1String("addnetworkurl")) {
        if (enabled)
            emit sendFileUrlSong(item->itemText());
    } else if (id == QLatin1String("addquzosong")) {
        if (enabled)
            emit sendFileSongPoolSong();
    } else if (id == QLatin1String("uploadlist")) {
        emit sendUpLoadList();
    } else if (id == QLatin1String("downloadlist")) {
        emit sendDownLoadList();
    } else if (id == QLatin1String("quit")) {
        emit sendQuit();
    } else if (id == QLatin1String("logoff")) {
        if (!item)
            return;
        // The caption carries the login state. A click on log in shows the cancel text and sends
        // sendLogIn; a second click meets that text, restores log in and sends sendLogOff. Once
        // the login succeeds, respLogState(true) puts the log-off text in place.
        const QString caption = item->itemText();
        if (caption == kLogIn) {
            item->setCommand(kLoggingIn);
            emit sendLogIn();
        } else if (caption == kLoggingIn || caption == kLogOff) {
            item->setCommand(kLogIn);
            emit sendLogOff();
        }
    } else if (id == QLatin1String("helpuseage")) {
        WebLink::open(serviceHost() + QStringLiteral("/miniportal/help-mac/index.html"));
    } else if (id == QLatin1String("helponlineupdate")) {
        emit sendHelpOnlineUpdate();
    } else if (id == QLatin1String("helpabout")) {
        emit sendHelpAbout();
    } else if (id == QLatin1String("play")) {
        // The caption flips at once, ahead of the player; setPlayPause can set it to the real
        // state later.
        if (item)
            item->setCommand(item->itemText() == kPlay ? kPause : kPlay);
        emit sendGlobalPlay();
    } else if (id == QLatin1String("preSong")) {
        emit sendGlobalPre();
    } else if (id == QLatin1String("nextSong")) {
        emit sendGlobalNext();
    } else if (id == QLatin1String("descreaseVoice")) {
        emit sendGlobalVoice(false);
    } else if (id == QLatin1String("increaseVoice")) {
        emit sendGlobalVoice(true);
    } else if (id == QLatin1String("silence")) {
        // The toggle is set before the emission, because the signal reads m_state.muted
        // afterwards.
        setShowHideSilence(!m_state.muted);
        emit sendGlobalSilence(m_state.muted);
    } else if (MenuRows::playModeRows().contains(id)) {
        // One mode at a time: the marks of the whole group are cleared before the clicked one is
        // shown. The skin rows below work the same way.
        hidePlayModel();
        showMark(id, true);
        emit sendMenuCommand(MenuRows::playModeCode(id));
    } else if (id == QLatin1String("skinnormal") || id == QLatin1String("skincool")) {
        hideSkin();
        showMark(id, true);
        // 0 and 1 are the same numbers setCurrentSkin accepts.
        emit sendSkinSelectedNumber(id == QLatin1String("skinnormal") ? 0 : 1);
    } else if (id == QLatin1String("minimodel")) {
        if (enabled)
            emit sendMiniModel();
    } else if (id == QLatin1String("raise")) {
        m_state.stayOnTop = !m_state.stayOnTop;
    } else if (id == QLatin1String("setting")) {
        emit sendSetting();
    } else if (id == QLatin1String("webpage40417")) {
        WebLink::open(InstallationConfig::instance().serviceHost() + QLatin1Char('/'));
    } else if (id == QLatin1String("songpool")) {
        setShowHideSongPool(!m_state.songPoolShown);
        emit sendViewSongPool();
    } else if (id == QLatin1String("eq")) {
        m_state.eqShown = !m_state.eqShown;
    } else if (id == QLatin1String("desktoplyric")) {
        // Only the stored state flips here and goes out with the signal; the row's mark is changed
        // through setShowHideDeskTopLyric. The lyric panel row below behaves alike.
        m_state.deskLyricShown = !m_state.deskLyricShown;
        emit sendDeskTopLyric(m_state.deskLyricShown);
    } else if (id == QLatin1String("desktopboardlyric")) {
        m_state.boardLyricShown = !m_state.boardLyricShown;
        emit sendDeskTopBoardLyric(m_state.boardLyricShown);
    }
}

// --- states ---

void GlobalMainMenu::respLogState(bool loggedIn)
{
    // Overwrites whichever caption is there, so a false result also ends the cancel state and
    // offers logging in again.
    if (GlobalMenuItem *item = row(QStringLiteral("logoff")))
        item->setCommand(loggedIn ? kLogOff : kLogIn);
}

void GlobalMainMenu::setPlayPause(bool playing)
{
    // Sends nothing. The row shows the action a click would take, so while playing it reads pause.
    if (GlobalMenuItem *item = row(QStringLiteral("play")))
        item->setCommand(playing ? kPause : kPlay);
}

void GlobalMainMenu::setPlayModel(int code)
{
    MenuRows::setPlayModeMark(m_mainMenu, code);
}

void GlobalMainMenu::setCurrentSkin(int skin)
{
    // Returns before the marks are cleared, so an unknown number keeps the present skin marked.
    if (skin != 0 && skin != 1)
        return;
    hideSkin();
    showMark(skin == 0 ? QStringLiteral("skinnormal") : QStringLiteral("skincool"), true);
}

void GlobalMainMenu::setShowHideSilence(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.muted, QStringLiteral("silence"), on);
}

void GlobalMainMenu::setShowHideSongPool(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.songPoolShown, QStringLiteral("songpool"), on);
}

void GlobalMainMenu::setShowHideDeskTopLyric(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.deskLyricShown, QStringLiteral("desktoplyric"), on);
}

void GlobalMainMenu::setShowHideDeskTopBoardLyric(bool on)
{
    MenuRows::setToggle(m_mainMenu, &m_state.boardLyricShown, QStringLiteral("desktopboardlyric"), on);
}

void GlobalMainMenu::setMiniModelEnabled(bool enable)
{
    enableRow(QStringLiteral("minimodel"), enable);
}

void GlobalMainMenu::setShowWebSongList(bool enable)
{
    // Enables or disables the four rows for adding songs; despite the method's name, nothing is
    // shown or hidden.
    for (const QString &id : kAddRows)
        enableRow(id, enable);
}

void GlobalMainMenu::setShowDownUpList(bool show)
{
    // Starting from the restored layout makes repeated calls give the same result, and for show =
    // true it is all that is needed.
    m_fileMenu->restoreLayout();
    if (!show) {
        // With the separators left out and counting from zero, 4 and 5 are uploadlist and
        // downloadlist, after the four rows for adding songs.
        m_fileMenu->setItemHideShow(4, false);
        m_fileMenu->setItemHideShow(5, false);
    }
}

void GlobalMainMenu::setPlayModelEnabled(bool enable)
{
    for (const QString &id : MenuRows::playModeRows())
        enableRow(id, enable);
}

void GlobalMainMenu::hidePlayControl()
{
    showMark(QStringLiteral("silence"), false);
}

void GlobalMainMenu::hidePlayModel()
{
    // Clears the marks of the modes; the panel itself stays as it is. The other hide methods here
    // also work on marks and not on panels.
    for (const QString &id : MenuRows::playModeRows())
        showMark(id, false);
}

void GlobalMainMenu::hideSkin()
{
    showMark(QStringLiteral("skinnormal"), false);
    showMark(QStringLiteral("skincool"), false);
}

void GlobalMainMenu::hideViewBoard()
{
    showMark(QStringLiteral("songpool"), false);
}

void GlobalMainMenu::hideViewLyricModel()
{
    showMark(QStringLiteral("desktoplyric"), false);
    showMark(QStringLiteral("desktopboardlyric"), false);
}

void GlobalMainMenu::hideHelp()
{
    showMark(QStringLiteral("helpuseage"), false);
    showMark(QStringLiteral("helponlineupdate"), false);
    showMark(QStringLiteral("helpabout"), false);
}

// --- pictures and widths ---

void GlobalMainMenu::setBGPic(QString folder)
{
    // Kept because respEntered passes the folder on again when it opens the file or play control
    // panel.
    m_picFolder = folder;
    for (SecondLevel *panel : panels())
        panel->setBGPic(folder);
    const QString mark = checkPicture(folder);
    // An id without a row, such as eq, is passed over by the null check. A new row with a check
    // mark must be named here, or it keeps its old picture after a change of folder.
    for (const char *id : {"silence", "skinnormal", "skincool", "songpool", "eq", "desktoplyric", "desktopboardlyric",
                           "singlecycle", "orderplay", "listcycle", "randomplay"}) {
        if (GlobalMenuItem *item = row(QLatin1String(id)))
            item->setPreIcon(mark);
    }
    if (GlobalMenuItem *item = row(QStringLiteral("raise"))) {
        item->setPreIcon(mark);
        // The mark's visibility is set again from the stored flag along with its new picture.
        item->setShowHidePreIcon(m_state.stayOnTop);
    }
    const QString nextArrow = arrowPicture(folder);
    for (const char *id : {"file", "playcontrol", "skin", "viewboard", "help", "lyric", "playmodel"}) {
        if (GlobalMenuItem *item = row(QLatin1String(id)))
            item->setNextIcon(nextArrow);
    }
}

void GlobalMainMenu::setPlayModelShortCut(QString play, QString previous, QString next, QString volumeDown,
                                          QString volumeUp, QString mute)
{
    // Keyed by row id, so the hash's arbitrary order does not matter: each text finds its own row.
    const QHash<QString, QString> texts{{QStringLiteral("play"), play},
                                        {QStringLiteral("preSong"), previous},
                                        {QStringLiteral("nextSong"), next},
                                        {QStringLiteral("descreaseVoice"), volumeDown},
                                        {QStringLiteral("increaseVoice"), volumeUp},
                                        {QStringLiteral("silence"), mute}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_playControlMenu->setShortCut(it.key(), it.value());
    // Comes after all the texts are set and widens every row of the panel alike. The cast drops
    // the fraction, so a width of 210.7 becomes 210.
    m_playControlMenu->resizeAllItems(int(recalcMaxWidth(texts)));
}

double GlobalMainMenu::recalcMaxWidth(const QHash<QString, QString> &texts) const
{
    // Each row's new text, by the index of its node in the item list.
    QList<QString> aligned;
    // One entry per node, separators included: value() gives an empty string for a row without a
    // new text. Entry 0 is thus the text for play, entry 1 is empty for line1 and entry 2 belongs
    // to preSong; skipping empty ones would shift the rest.
    for (const MenuItemNode &item : m_playControlList)
        aligned << texts.value(item.m_objectName);
    return MenuRows::playControlWidth(m_playControlList, aligned, fontMetrics());
}

void GlobalMainMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // Calls QWidget's handler and so passes over QMenu's, which would act on the menu's own
    // actions; the rows live in the panels instead.
    QWidget::mouseReleaseEvent(event);
}

void GlobalMainMenu::changeEvent(QEvent *event)
{
    // Passes over QMenu's handling in the same way, so its reactions to style or enabled changes
    // do not run for this widget.
    QWidget::changeEvent(event);
}
