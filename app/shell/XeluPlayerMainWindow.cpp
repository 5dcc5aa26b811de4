/*
 * Builds the player's main widget, connects the back-ends, skins, menus, tray and portal to one
 * another, and carries out window, login, skin and quit requests. The constructor works in stages
 * that lean on each other: settings, back-ends, panels, skin layout, connections, login. The menus
 * and the advert banner are made only after the first paint, so their pointers can be null until
 * then. window() is the outer window around this widget and the portal, m_pMiniSkin is the
 * separate compact window, and m_bMiniMode tells which of them stands for the player. Portal and
 * lyrics come back after a minimise through flags that are noted before they are hidden.
 */
#include "app/shell/XeluPlayerMainWindow.h"

#include "app/online/Advtsment.h"
#include "app/shell/MiniportUiLoader.h"

#include "app/core/BundlePaths.h"
#include "app/core/CloseChoice.h"
#include "app/core/InstallationConfig.h"
#include "app/core/PlayerWindowArea.h"
#include "app/core/SettingsStore.h"
#include "app/core/WebLink.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/CloseWindow.h"
#include "app/dialogs/LoginUI.h"
#include "app/dialogs/PromptProvider.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/downloads/PageDownloadLink.h"
#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/housekeeping/CMacUpdateDialog.h"
#include "app/housekeeping/LogManager.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/menus/GlobalMainMenu.h"
#include "app/menus/GlobalRightMenu.h"
#include "app/online/LoginCtroller.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "app/core/AppVersion.h"
#include "app/shell/BumpMmanager.h"
#include "app/shell/DeskTray.h"
#include "app/shell/DockMenu.h"
#include "app/shell/MusicPlayUiControl.h"
#include "app/shell/MusicPlayerSettingBe.h"
#include "app/shell/SkinManager.h"
#include "app/shell/UIControlShare.h"
#include "platform/dock/PlatformMediaControls.h"
#include "app/views/PlayList.h"
#include "interfaces/MiniPortBaseClass.h"
#include "interfaces/settinginterface.h"
#include "ui_XeluPlayerMainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <functional>

namespace {

// Both values start with "/../" because skinPathOf() puts "bin" in front of them. SkinChange()
// stores the same form in the settings.
const QString kFirstSkin = QStringLiteral("/../Resource/pottery");
const QString kSecondSkin = QStringLiteral("/../Resource/deepgray");

// The outer window's size when it opens for the first time.
const QSize kFirstOuterSize(752, 465);
// The outer window is this much wider than the controller when the portal
// shows beside the player.
const int kPortalWidthMargin = 31;

// Values of m_nMinimizeMarker. SlotMinimizeApplication() sets the first, and the next activation
// of the player turns it back into the second.
enum : int { MinimizedMarker = 80, RestoredMarker = 81 };

// A window that has not painted this long after its show (hidden at once,
// or a platform that paints nothing) no longer holds back what waits for it.
const int kFirstPaintWaitMs = 500;

// The widget that activating the window gives the focus to when none has it:
// the first one of its focus chain that takes the focus by Tab.
QWidget *firstTabFocusable(QWidget *window)
{
    // The focus chain is a ring, so the walk ends when it comes back to the window itself. The
    // null test covers a chain that breaks off.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // isVisibleTo() asks whether the widget would show once the window does, so the answer
        // also holds while the window is still hidden. A widget with a focus proxy passes the
        // focus on and is not counted.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

// Runs a step in the turn of the event loop after the window's first paint,
// so that the step's work does not delay what the user sees first.
class AfterFirstPaint : public QObject
{
public:
    // Becomes a child of the window, so nobody has to keep a pointer to it. If the window goes
    // first, this object goes too and its pending timers no longer fire.
    AfterFirstPaint(QWidget *window, std::function<void()> step)
        : QObject(window)
        , m_step(std::move(step))
    {
        // The filter and the timer race each other. Whichever fires first runs the step, and the
        // emptied m_step makes the later one do nothing.
        window->installEventFilter(this);
        QTimer::singleShot(kFirstPaintWaitMs, this, &AfterFirstPaint::run);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter sees the event before the window handles it. The zero timer therefore puts the
        // step off until the event loop has control again, after the painting.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &AfterFirstPaint::run);
        // False lets the event go on to the window; true would swallow the paint.
        return false;
    }

private:
    void run()
    {
        // Several paints can each queue a run before the first one comes up, and the fallback
        // timer adds another.
        if (!m_step)
            return;
        // The step is taken out before it is called. If it spins an event loop of its own, a
        // second run finds m_step empty instead of starting the step again.
        const std::function<void()> step = std::move(m_step);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly
        // for the test above.
        m_step = nullptr;
        deleteLater();
        step();
    }

    std::function<void()> m_step;
};

// A skin folder setting is relative to the application folder (bin/).
QString skinPathOf(const QString &stored)
{
    // For example "/../Resource/deepgray" becomes "bin/../Resource/deepgray", which cleans to
    // "Resource/deepgray" before BundlePaths resolves it.
    return BundlePaths::path(QDir::cleanPath(QStringLiteral("bin") + stored));
}

// Read afresh on each call, so InitUi() sees the value that SkinChange() has just stored.
QString skinSetting()
{
    return SettingsStore::open()
        .value(QStringLiteral("XeluPlayerMainWindow/skin"), kFirstSkin)
        .toString();
}

// "a/b/pottery" gives "pottery". A trailing slash would give an empty string, but the paths passed
// here were cleaned by skinPathOf() first.
QString lastSection(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// "NO", also the default, is the value with which LoadSettings() and SlotMiniApplication() open
// the portal.
QString miniPortSetting()
{
    return SettingsStore::open()
        .value(QStringLiteral("MusicPlayerSettingBe/MINIPORT"), QStringLiteral("NO"))
        .toString();
}

// The service address comes from the settings, which anyone can edit: only
// a web address goes to the desktop's browser, never a file or a program.
void openWebPage(const QUrl &url)
{
    if (!WebLink::isWebAddress(url)) {
        qWarning("Harmovo: not opening %s: not a web address", qPrintable(url.toDisplayString()));
        return;
    }
    WebLink::open(url);
}

} // namespace

// The stages must keep this order. LoadSettings() sets the mode and update flags that the later
// ones read, initUIClass() hands out back-ends made by initBEClass(), InitUi() lays out the
// panels, and initSignalSlots() connects objects from all of them.
XeluPlayerMainWindow::XeluPlayerMainWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_XeluPlayerMainWindow)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("苇音音乐"));
    setWindowFlags(Qt::FramelessWindowHint);
    // Windows that open over the player centre on the window the user sees.
    PlayerWindowArea::setSource([this] {
        // Evaluated at each request, not once, so it follows a change of mode. The null test
        // covers requests made before InitUi() has loaded the compact skin.
        const QWidget *player = m_bMiniMode && m_pMiniSkin ? m_pMiniSkin : window();
        return player->frameGeometry();
    });

    // Needed before LoadSettings(), which reports an installation or update through it.
    m_pLogManager = LogManager::getInstnce();
    LoadSettings();
    initBEClass();
    initUIClass();
    InitUi();
    initSignalSlots();
    // Starting as restored means that the first manageWindowStatus() call on an active window goes
    // straight to RestoreOtherWindow().
    m_nMinimizeMarker = RestoredMarker;
    m_pMainLabelBE->InitStatus();
    // An automatic login can start in here, and its outcome slots use the dock menu and the
    // back-ends, so it follows their creation.
    InitLogin();

    if (m_bMiniMode) {
        m_pMiniSkin->show();
    } else {
        window()->show();
        // Replaces the provisional value from LoadSettings() with the user's start setting. In
        // compact mode that value, false, stays until the mode changes.
        m_bPortalShown = m_bOpenPortalAtStart;
    }
    initMediaControls();
    // Watches the window that was just shown; the hidden one would not paint. The helper deletes
    // itself after the step.
    new AfterFirstPaint(m_bMiniMode ? m_pMiniSkin : window(), [this] { InitAfterFirstPaint(); });
}

// Shows one message per damaged file that was kept under another name, with the wording chosen by
// whether it is the download task file. It is queued after startup and again after each successful
// login, since a login brings further lists.
void XeluPlayerMainWindow::ReportSetAsideLists()
{
    for (const QString &kept : MusicXmlParse::TakeSetAsideFiles()) {
        const QString text = DownloadMusicXmlManager::isSetAsideTaskFile(kept)
            ? QStringLiteral("下载列表文件已损坏，无法读取。原文件已保存为：%1")
            : QStringLiteral("播放列表文件已损坏，无法读取。原文件已保存为：%1");
        PromptProvider::current()->message(m_bMiniMode ? m_pMiniSkin : window(),
                                           text.arg(QDir::toNativeSeparators(kept)));
    }
}

// Many of these objects are children of this widget and would be deleted by QObject anyway, but in
// creation order and only after this body. Deleting them here fixes the order; a child deleted by
// hand leaves its parent's list, so nothing is deleted twice.
XeluPlayerMainWindow::~XeluPlayerMainWindow()
{
    // The source set by the constructor captures this, so it must be gone before the members it
    // reads are.
    PlayerWindowArea::setSource(nullptr);
    // The desktop loses the player before the back-ends that it reaches go.
    delete m_pMediaControls;
    m_pMediaControls = nullptr;
    delete ui;
    ui = nullptr;
    delete m_pDeskTray;
    m_pDeskTray = nullptr;
    // The banner has no parent until SlotLoadFlashFinished() takes it in, so it needs a release of
    // its own. If it is a child by then, its deletion as a child cancels the deferred one.
    if (m_pAdvtsment)
        m_pAdvtsment->deleteLater();
    m_pAdvtsment = nullptr;
    delete m_pMainMenu;
    m_pMainMenu = nullptr;
    delete m_pGlobalRightMenu;
    m_pGlobalRightMenu = nullptr;
    // The skin host goes first, before the back-ends it drives: its engine
    // stops, the engine thread is joined and the output device closed while
    // the application object still exists.
    delete m_pMusicPlayUiControl;
    m_pMusicPlayUiControl = nullptr;
    delete m_pMainLabelBE;
    m_pMainLabelBE = nullptr;
    delete m_pMusicPlayBE;
    m_pMusicPlayBE = nullptr;
    delete m_pUIControlShare;
    m_pUIControlShare = nullptr;
    // Created without a parent in SlotAbout(), so nothing else deletes it.
    delete m_pAboutDialog;
    m_pAboutDialog = nullptr;
    LogManager::DelLogManager();
    m_pLogManager = nullptr;
    // Closes the settings group that LoadSettings() opened and stores what is still pending.
    QuitSettings();
    // The download manager stores its unfinished tasks as paused and ends
    // its downloads; nothing uses it afterwards.
    DownloadMusicControl::ReleaseAllResource();
}

// Opens the settings object that stays open for the whole run, compares the installed version with
// the running one and reads the window state. InstallVersion and VERSION are top-level keys, so
// they are handled before the group is opened.
void XeluPlayerMainWindow::LoadSettings()
{
    m_pSettings = SettingsStore::create();
    const QString version = m_pSettings->value(QStringLiteral("VERSION"), Harmovo::versionText()).toString();
    const QString installed = m_pSettings->value(QStringLiteral("InstallVersion")).toString();
    // An empty entry counts as a first installation. A different one, say "1.0" stored and "1.1"
    // running, is logged as an update from "1.0" to "1.1" and then as an installation of "1.1".
    // Equal versions log nothing.
    if (installed.isEmpty()) {
        m_pSettings->setValue(QStringLiteral("InstallVersion"), version);
        m_pLogManager->OptionInstall(version);
    } else if (installed != version) {
        m_pLogManager->OptionUpdate(installed, version);
        m_pSettings->setValue(QStringLiteral("InstallVersion"), version);
        m_pLogManager->OptionInstall(version);
    }

    // Uses the numbering of SkinChange(): 1 is the deepgray skin, 0 stands for everything else.
    // The main menu marks its current skin by this number.
    m_nSkinNumber = lastSection(skinPathOf(skinSetting())) == QLatin1String("deepgray") ? 1 : 0;

    // The group stays open until QuitSettings(), so each later key used through m_pSettings lies
    // below BE_MAIN, including those that SlotCloseApplication() writes.
    m_pSettings->beginGroup(QStringLiteral("BE_MAIN"));
    m_bAutoUpdate = m_pSettings->value(QStringLiteral("IsAutoUpdate"), true).toBool();

    // The virtual geometry spans all screens of the desktop. On a single one of 1440 by 900 the
    // first position is (1440 - 752) / 2 = 344 and (900 - 465) / 2 = 217.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint centred((desktop.width() - kFirstOuterSize.width()) / 2,
                         (desktop.height() - kFirstOuterSize.height()) / 2);
    window()->move(m_pSettings->value(QStringLiteral("XeluPlayerMainWindow/POS"), centred).toPoint());
    // This SIZE entry is the outer window's and lies in the BE_MAIN group. The "size" entry that
    // resizeEvent() writes is this widget's own and is stored outside the group.
    window()->resize(m_pSettings->value(QStringLiteral("XeluPlayerMainWindow/SIZE"), size()).toSize());

    m_bMiniMode = m_pSettings->value(QStringLiteral("IsMinimode"), false).toBool();
    // Provisional: in normal mode the constructor overwrites it once the window is shown.
    m_bPortalShown = !m_bMiniMode;
    m_bOpenPortalAtStart = miniPortSetting() == QLatin1String("NO");
}

// Creates the back-ends in order of need: the bump manager before the two that receive it, the
// play back-end before the skin host and the queue. The queue gets its portal pointer in
// initUIClass() and its menu pointer in InitMainMenu(), after these exist.
void XeluPlayerMainWindow::initBEClass()
{
    m_pListControler = CListControler::GetCtrlInstance();
    // The outer window is both the manager's constructor argument and its first registered view.
    // The lyrics back-end gets the same manager below, which is how its panel can move with the
    // player.
    m_pBumpManager = new BumpMmanager(window());
    m_pBumpManager->AddViewWidget(window());
    m_pMusicPlayBE = new MusicPlayBE(this);
    m_pMainLabelBE = new MainLabelBE(this);
    m_pMainLabelBE->SetBumpManager(m_pBumpManager);
    // Has no parent, so the delete in the destructor is what releases it.
    m_pMusicPlayUiControl = new MusicPlayUiControl(m_pMusicPlayBE, nullptr);
    m_pLyricsBE = new LyricsBE(this);
    // The lyrics panel snaps to the player.
    m_pLyricsBE->SetBumpManager(m_pBumpManager);
    // Works only because LoadSettings() has already run. False marks the check as one the user did
    // not ask for.
    if (m_bAutoUpdate)
        startUpdateCheck(false);
    m_pSettingBe = new MusicPlayerSettingBe(this);
    m_pUIControlShare = new UIControlShare(this);
    m_pUIControlShare->SetMusicPlayBEPointer(m_pMusicPlayBE);
    m_pUIControlShare->SetMainLabelBEPointer(m_pMainLabelBE);
    m_pUIControlShare->SetLyricsBEPointer(m_pLyricsBE);

    // The connections in this class name their signals and slots as text, which Qt looks up at run
    // time. Renaming a slot still compiles; the connection then fails with no more than a warning
    // on the console.
    connect(m_pSettingBe->shortcut(MusicPlayerSettingBe::PlayPause), SIGNAL(activated()), m_pMusicPlayUiControl,
            SLOT(SetPlayPause()));
    connect(m_pSettingBe->shortcut(MusicPlayerSettingBe::NextSong), SIGNAL(activated()), m_pMusicPlayBE,
            SLOT(SlotNext()));
    connect(m_pSettingBe->shortcut(MusicPlayerSettingBe::PreviousSong), SIGNAL(activated()), m_pMusicPlayBE,
            SLOT(SlotPre()));
    connect(m_pSettingBe, SIGNAL(VolumePlusMinus(bool)), m_pMusicPlayUiControl, SLOT(PlusMinusVolume(bool)));
}

// Creates the visible parts around the skin. The portal comes first, because the queue, the
// playlist back-end and the skin manager are handed its pointer here.
void XeluPlayerMainWindow::initUIClass()
{
    m_pDeskTray = new DeskTray(this);
    // The mini portal; without its plug-in the program runs without one.
    m_pMiniportUiCtrl = new MiniportUiCongtrol(this);
    // Can return null, and the program then goes on without a portal. Each use of m_pMiniPort must
    // therefore be guarded, as those in this class are.
    m_pMiniPort = m_pMiniportUiCtrl->loadUi(QStringLiteral("testName"), nullptr);
    if (m_pMiniPort) {
        // The portal sits beside this widget in the outer window, not inside it. Setting a parent
        // hides a widget, hence the show() that follows.
        m_pMiniPort->setParent(window());
        m_pMiniPort->show();
        connect(m_pMiniPort, SIGNAL(sendClose()), this, SLOT(SlotCloseWebWindow()));
        m_pUIControlShare->SetWebWindowPointer(m_pMiniPort);
        m_pMainLabelBE->SetWebWindowPointer(m_pMiniPort);
    }
    m_pPlayList = new PlayList(m_pMainLabelBE, QStringLiteral("pottery"), this);
    // Only a starting geometry; InitUi() replaces it with the one of the chosen skin.
    m_pPlayList->resize(321, 365);
    m_pPlayList->move(0, 230);
    m_pPlayList->raise();
    m_pPlayList->show();
    m_pSkinManager = new SkinManager(m_pMusicPlayUiControl, window());
    connect(m_pMusicPlayUiControl, SIGNAL(SkinShow()), m_pSkinManager, SLOT(ShowSkinWidget()));
    connect(m_pSkinManager, SIGNAL(SkinChange(int)), this, SLOT(SkinChange(int)));
    if (m_pMiniPort)
        m_pSkinManager->AddEffectWidget(m_pMiniPort);
    m_pDockMenu = new DockMenu(this);
    m_pMusicPlayBE->SetDockMenu(m_pDockMenu);
    connect(m_pDockMenu, SIGNAL(login()), this, SLOT(SlotOpenLoginWindow()));
    connect(m_pDockMenu, SIGNAL(loginOff()), this, SLOT(SlotLogout()));
    connect(m_pDockMenu, SIGNAL(setting()), m_pSettingBe, SLOT(ShowSettingWindow()));
    connect(m_pDockMenu, SIGNAL(preMusic()), m_pMusicPlayBE, SLOT(SlotPre()));
    connect(m_pDockMenu, SIGNAL(nextMusic()), m_pMusicPlayBE, SLOT(SlotNext()));
    connect(m_pDockMenu, SIGNAL(playMusic()), m_pMusicPlayUiControl, SLOT(SetPlayPause()));
}

// Makes both menus at the first need, either after the first paint or at an earlier click.
// m_pMainMenu doubles as the mark that both exist, which is why other methods test it alone before
// they use the right-click menu too.
void XeluPlayerMainWindow::InitMenus()
{
    if (m_pMainMenu)
        return;
    InitGlobalMenu();
    InitMainMenu();
    m_pGlobalRightMenu->setBGPic(BundlePaths::thirdPartyDir());
}

void XeluPlayerMainWindow::InitGlobalMenu()
{
    m_pGlobalRightMenu = new GlobalRightMenu(this);
    m_pGlobalRightMenu->move(0, 0);
    m_pGlobalRightMenu->hide();
    m_pGlobalRightMenu->raise();
    // The right-click menu gets its shortcut texts only here, while the main menu gets fresh ones
    // each time it opens.
    giveShortcutTexts(nullptr, m_pGlobalRightMenu);

    // Minimise, quit and compact mode go to the play back-end instead of to this window.
    // initSignalSlots() connects that back-end's corresponding signals to the slots here.
    connect(m_pGlobalRightMenu, SIGNAL(sendMix()), m_pMusicPlayBE, SLOT(SlotMinimizeApplication()));
    connect(m_pGlobalRightMenu, SIGNAL(sendQuit()), m_pMusicPlayBE, SLOT(SlotCloseApplication()));
    connect(m_pGlobalRightMenu, SIGNAL(sendMiniModel()), m_pMusicPlayBE, SLOT(SlotMiniMode()));
    connect(m_pGlobalRightMenu, SIGNAL(sendDeskTopBoardLyric(bool)), m_pLyricsBE, SLOT(SlotOpenOrCloseLabelLyrics(bool)));
    connect(m_pGlobalRightMenu, SIGNAL(sendDeskTopLyric(bool)), m_pLyricsBE, SLOT(SlotOpenOrCloseDeskLyrics(bool)));
    connect(m_pGlobalRightMenu, SIGNAL(sendMenuCommand(int)), m_pMainLabelBE, SLOT(SlotSortSwapMode(int)));
    connect(m_pGlobalRightMenu, SIGNAL(sendViewSongPool()), m_pMusicPlayBE, SLOT(SlotCloseOrOpenWebWindow()));
    connect(m_pGlobalRightMenu, SIGNAL(sendGlobalPlay()), m_pMusicPlayUiControl, SLOT(SetPlayPause()));
    connect(m_pGlobalRightMenu, SIGNAL(sendGlobalNext()), m_pMusicPlayBE, SLOT(SlotNext()));
    connect(m_pGlobalRightMenu, SIGNAL(sendGlobalPre()), m_pMusicPlayBE, SLOT(SlotPre()));
    connect(m_pGlobalRightMenu, SIGNAL(sendGlobalVoice(bool)), m_pMusicPlayUiControl, SLOT(PlusMinusVolume(bool)));
    connect(m_pGlobalRightMenu, SIGNAL(sendGlobalSilence(bool)), m_pMusicPlayBE, SLOT(SlotVolumeSilence(bool)));
    connect(m_pGlobalRightMenu, SIGNAL(sendSetting()), m_pSettingBe, SLOT(ShowSettingWindow()));
}

// Either pointer may be null, so that one menu can be updated without the other. The keys are read
// from the live shortcut objects at each call.
void XeluPlayerMainWindow::giveShortcutTexts(GlobalMainMenu *mainMenu, GlobalRightMenu *rightMenu)
{
    // NativeText writes a key the way the platform shows it in its own menus, for instance with
    // the Command symbol on macOS.
    auto text = [this](MusicPlayerSettingBe::Shortcut which) {
        return m_pSettingBe->shortcut(which)->key().toString(QKeySequence::NativeText);
    };
    const QString play = text(MusicPlayerSettingBe::PlayPause);
    const QString previous = text(MusicPlayerSettingBe::PreviousSong);
    const QString next = text(MusicPlayerSettingBe::NextSong);
    const QString down = text(MusicPlayerSettingBe::VolumeDown);
    const QString up = text(MusicPlayerSettingBe::VolumeUp);
    if (mainMenu)
        mainMenu->setPlayModelShortCut(play, previous, next, down, up, QString());
    if (rightMenu)
        rightMenu->setPlayModelShortCut(play, previous, next, down, up, QString());
}

// Creates the main menu and connects its rows. The menu's state is not set here but in
// InitMainMenuInfo(), just before each opening.
void XeluPlayerMainWindow::InitMainMenu()
{
    m_pMainMenu = new GlobalMainMenu(this);
    m_pMainMenu->setBGPic(BundlePaths::thirdPartyDir());
    // The queue was created long before the menu and holds a null menu pointer up to this call.
    m_pUIControlShare->SetMainMenuPointer(m_pMainMenu);
    giveShortcutTexts(m_pMainMenu, nullptr);

    connect(m_pMainMenu, SIGNAL(sendDeskTopBoardLyric(bool)), m_pLyricsBE, SLOT(SlotOpenOrCloseLabelLyrics(bool)));
    connect(m_pMainMenu, SIGNAL(sendDeskTopLyric(bool)), m_pLyricsBE, SLOT(SlotOpenOrCloseDeskLyrics(bool)));
    connect(m_pMainMenu, SIGNAL(sendDownLoadList()), m_pMainLabelBE, SLOT(SlotDownloadList()));
    // The three add rows carry their captions to the playlist panel.
    connect(m_pMainMenu, SIGNAL(sendFileAddLocalSong(QString)), m_pPlayList, SLOT(respMenuCommand(QString)));
    connect(m_pMainMenu, SIGNAL(sendFileAddLocalFile(QString)), m_pPlayList, SLOT(respMenuCommand(QString)));
    connect(m_pMainMenu, SIGNAL(sendFileUrlSong(QString)), m_pPlayList, SLOT(respMenuCommand(QString)));
    connect(m_pMainMenu, SIGNAL(sendFileSongPoolSong()), m_pMainLabelBE, SLOT(SlotAddLibSong()));
    connect(m_pMainMenu, SIGNAL(sendGlobalNext()), m_pMusicPlayBE, SLOT(SlotNext()));
    connect(m_pMainMenu, SIGNAL(sendGlobalPlay()), m_pMusicPlayUiControl, SLOT(SetPlayPause()));
    connect(m_pMainMenu, SIGNAL(sendGlobalPre()), m_pMusicPlayBE, SLOT(SlotPre()));
    connect(m_pMainMenu, SIGNAL(sendGlobalSilence(bool)), m_pMusicPlayBE, SLOT(SlotVolumeSilence(bool)));
    connect(m_pMainMenu, SIGNAL(sendGlobalVoice(bool)), m_pMusicPlayUiControl, SLOT(PlusMinusVolume(bool)));
    connect(m_pMainMenu, SIGNAL(sendHelpAbout()), this, SLOT(SlotAbout()));
    connect(m_pMainMenu, SIGNAL(sendHelpOnlineUpdate()), this, SLOT(SlotUpdateWindow()));
    connect(m_pMainMenu, SIGNAL(sendLogIn()), this, SLOT(SlotOpenLoginWindow()));
    connect(m_pMainMenu, SIGNAL(sendViewSongPool()), this, SLOT(SlotCloseOrOpenWebWindow()));
    connect(m_pMainMenu, SIGNAL(sendLogOff()), this, SLOT(SlotLogout()));
    connect(m_pMainMenu, SIGNAL(sendMiniModel()), m_pMusicPlayBE, SLOT(SlotMiniMode()));
    connect(m_pMainMenu, SIGNAL(sendQuit()), m_pMusicPlayBE, SLOT(SlotCloseApplication()));
    connect(m_pMainMenu, SIGNAL(sendSetting()), m_pSettingBe, SLOT(ShowSettingWindow()));
    connect(m_pMainMenu, SIGNAL(sendUpLoadList()), m_pMainLabelBE, SLOT(SlotUploadList()));
    // The skin number arrives here from the menu and from the skin manager alike, and both end in
    // SkinChange().
    connect(m_pMainMenu, SIGNAL(sendSkinSelectedNumber(int)), this, SLOT(SkinChange(int)));
    connect(m_pMainMenu, SIGNAL(sendMenuCommand(int)), m_pMainLabelBE, SLOT(SlotSortSwapMode(int)));
}

// Runs in the constructor and again at each skin change, so all it does must bear repeating. It
// reads the stored skin, loads both skin widgets for it and lays out the playlist panel to match.
void XeluPlayerMainWindow::InitUi()
{
    const QString skinPath = skinPathOf(skinSetting());
    SetSkin(skinPath);
    // At construction there are no menus yet; InitMenus() gives them their pictures later. At a
    // skin change they normally exist and are updated here.
    if (m_pMainMenu) {
        m_pMainMenu->setBGPic(BundlePaths::thirdPartyDir());
        m_pGlobalRightMenu->setBGPic(BundlePaths::thirdPartyDir());
    }
    m_pPlayList->setCHPic(BundlePaths::thirdPartyDir());
    m_pSettingBe->SetSkin(skinPath);
    m_pSkinManager->SetSkin(skinPath);

    const bool firstSet = lastSection(skinPath) == QLatin1String("pottery");
    // Must be set before any resize below, because resizeEvent() reads it to decide whether the
    // playlist panel follows the window's size.
    m_bSecondSkinLayout = !firstSet;
    m_pFullSkin = m_pMusicPlayUiControl->LoadUi(firstSet ? QStringLiteral("QuzoPlayerUi")
                                                         : QStringLiteral("DivirEvozov2"), this);
    m_pMiniSkin = m_pMusicPlayUiControl->LoadMiniUi(firstSet ? QStringLiteral("CompactSkinB")
                                                             : QStringLiteral("QuzoMiniModule"), nullptr);
    // The compact skin has just been loaded anew, so its signal has to be connected again on each
    // pass.
    initMiniWindowSignalSlots();
    // Also hides the new compact skin until a mode shows it.
    m_pMiniSkin->setWindowFlags(Qt::FramelessWindowHint);

    // The first skin has a fixed size and the other one can be resized, so each has its own order
    // of steps.
    if (firstSet) {
        if (m_bMiniMode)
            ShowMiniUI();
        else
            ShowNormalUI();
        // Equal minimum and maximum fix the size at 320 by 545. The playlist panel starts at row
        // 200 and is 344 high, so it ends at 544 and leaves one row free.
        setMinimumSize(320, 545);
        setMaximumSize(320, 545);
        // Its tool bars end above the window's bottom frame row.
        m_pPlayList->setGeometry(0, 200, 320, 344);
    } else {
        // Lifts the limit of 320 by 545 that the first skin leaves behind; without this the resize
        // to the stored size would be cut down to it.
        setMaximumSize(2000, 3000);
        // Read before the window shows: showing it stores its present size.
        const QSize mainPicture = QPixmap(BundlePaths::path(QStringLiteral("Resources/3rd/Common/main_bg.png"))).size();
        const QSize stored = SettingsStore::open()
                                 .value(QStringLiteral("XeluPlayerMainWindow/size"), mainPicture)
                                 .toSize();
        if (m_bMiniMode)
            ShowMiniUI();
        else
            ShowNormalUI();
        // The panel is sized here and again by resizeEvent() when the stored size is applied. Both
        // are needed: if the stored size equals the present one, no resize event comes.
        m_pPlayList->move(6, 160);
        m_pPlayList->resize(width() - 17, height() - 180);
        resize(stored);
    }
    // The lyrics panel and the desktop lyrics may not exist at this point, so each is styled only
    // if its pointer is set.
    if (LyricsWidget *panel = m_pLyricsBE->LyricsLabelWidget())
        panel->SetSkin(skinPath);
    if (DeskLyrics *desk = m_pLyricsBE->DeskLyricsWidget())
        desk->SetSkin(skinPath);
    // Puts the portal at this widget's right edge, in the outer window's coordinates.
    if (m_pMiniPort)
        m_pMiniPort->move(width(), y());
}

// Gives each of the eight background labels its own numbered picture: with i = 0, background_1
// gets main/bg01_01.png, and with i = 7, background_8 gets main/bg01_08.png. The array order must
// match the picture numbers.
void XeluPlayerMainWindow::SetSkin(const QString &skinPath)
{
    QLabel *const pieces[] = {ui->background_1, ui->background_2, ui->background_3, ui->background_4,
                              ui->background_5, ui->background_6, ui->background_7, ui->background_8};
    for (int i = 0; i < 8; ++i) {
        pieces[i]->setStyleSheet(QStringLiteral("background-image: url(%1/main/bg01_0%2.png);")
                                     .arg(skinPath)
                                     .arg(i + 1));
    }
}

// Kept apart from initSignalSlots() because this connection is needed for each newly loaded
// compact skin, while the others are made once.
void XeluPlayerMainWindow::initMiniWindowSignalSlots()
{
    connect(m_pMiniSkin, SIGNAL(SignalActiveWidow()), this, SLOT(SlotActiveWindow()));
}

// Must run exactly once and after all these objects exist. Qt does not merge repeated connections,
// so a second call would run each slot twice per signal.
void XeluPlayerMainWindow::initSignalSlots()
{
    m_pUIControlShare->InitSignalSlots();
    connect(m_pMusicPlayBE, SIGNAL(SignalBEMinimize()), this, SLOT(SlotMinimizeApplication()));
    connect(m_pMusicPlayBE, SIGNAL(SignalBEClose()), this, SLOT(SlotCloseApplication()));
    connect(m_pMusicPlayBE, SIGNAL(SignalBEMinimode()), this, SLOT(SlotMiniApplication()));
    connect(m_pMusicPlayBE, SIGNAL(SignalUpdateDeskTray(QString)), m_pDeskTray, SLOT(SlotDeskTrayInfo(QString)));
    connect(m_pMusicPlayBE, SIGNAL(SignalBECloseOrOpenWebWindow()), this, SLOT(SlotCloseOrOpenWebWindow()));
    connect(m_pMusicPlayBE, SIGNAL(SignalBEOpenWebWindow()), this, SLOT(SlotOpenWebWindow()));
    connect(m_pLyricsBE, SIGNAL(SignalOpenSetting()), m_pSettingBe, SLOT(SetDeskLyricSettingWindow()));
    connect(m_pDeskTray, SIGNAL(SignalOption(int)), this, SLOT(SlotDeskTrayOption(int)));
    connect(m_pLyricsBE, SIGNAL(SignalDeskTrayOption(int)), m_pDeskTray, SLOT(SlotOption(int)));
    connect(m_pLyricsBE, SIGNAL(SignalLyricsClosed()), this, SLOT(SlotStopRestoreLyrics()));
    connect(m_pListControler, SIGNAL(WebLogin()), this, SLOT(SlotOpenLoginWindow()));
    connect(m_pListControler, SIGNAL(WebLogout()), this, SLOT(SlotLogout()));
    connect(m_pMainLabelBE, SIGNAL(SignalOpenLoginWindow()), this, SLOT(SlotOpenLoginWindow()));
    connect(m_pMainLabelBE, SIGNAL(SignalOpenWebFrame()), this, SLOT(SlotOpenWebWindow()));
    connect(m_pMainLabelBE, SIGNAL(SignalPause()), m_pMusicPlayUiControl, SLOT(SetPlayPause()));
    connect(m_pSettingBe, SIGNAL(settingsChanged(int)), this, SLOT(SlotSettingChanged(int)));
    connect(m_pSettingBe, SIGNAL(UpdateWindow()), this, SLOT(SlotUpdateWindow()));
    connect(m_pLyricsBE, SIGNAL(SignalLyricLabelWidget(QWidget*)), m_pSkinManager, SLOT(AddEffectWidget(QWidget*)));
    connect(m_pMusicPlayUiControl, SIGNAL(openViewList()), m_pUIControlShare, SLOT(SlotShowMiniListMenu()));
    connect(m_pMusicPlayBE, SIGNAL(SignalBEOpenMainMenu()), this, SLOT(SlotOpenMainMenu()));
    connect(m_pMusicPlayBE, SIGNAL(SignalOpenSetting()), m_pSettingBe, SLOT(ShowSettingWindow()));
    // The portal reports its activation to the same slot as the compact skin; SlotActiveWindow()
    // tells the cases apart by m_bMiniMode.
    if (m_pMiniPort)
        connect(m_pMiniPort, SIGNAL(SignalActiveWidow()), this, SLOT(SlotActiveWindow()));
}

// Connects the login outcomes first and only then tries the automatic login, so that an outcome
// reported at once is not lost.
void XeluPlayerMainWindow::InitLogin()
{
    m_pLoginCtroller = LoginCtroller::GetLoginCtrIns();
    connect(m_pLoginCtroller, SIGNAL(LoginSucc(QString)), this, SLOT(SlotLoginSuccess(QString)));
    connect(m_pLoginCtroller, SIGNAL(LoginFail(QString)), this, SLOT(SlotLoginFail(QString)));
    connect(m_pLoginCtroller, SIGNAL(PasswdErr()), this, SLOT(SlotLoginPasswdErr()));
    connect(m_pLoginCtroller, SIGNAL(Logining()), this, SLOT(SlotLockLoginWindow()));

    const QString name = m_pLoginCtroller->GetDafualtLogin();
    // Logs in without a dialog, but only if the default account is marked for it. The stored
    // remember and automatic flags are passed along as they are.
    if (m_pLoginCtroller->IsAutoLogin(name)) {
        m_pLoginCtroller->Login(name, m_pLoginCtroller->GetPasswd(name), m_pLoginCtroller->IsRemberAccount(name),
                                m_pLoginCtroller->IsAutoLogin(name));
    }
}

void XeluPlayerMainWindow::InitAfterFirstPaint()
{
    // The menus open at a click (the main menu at once if clicked sooner).
    InitMenus();
    // The shared page, made by the list controller, queues the songs its
    // pages download and passes the login state to the download manager.
    PageDownloadLink::attach(m_pListControler->AttachWebPage());
    // Made with the window, the portal's view came first in the window's
    // focus chain and took the focus when the window was activated; it
    // takes its place in the chain and the focus, unless the focus has
    // moved on since the activation gave it.
    QWidget *focus = window()->focusWidget();
    // Has to be worked out before attachPages(), which puts the portal's view into the focus chain
    // and so changes what firstTabFocusable() returns.
    const bool focusAsActivated = !focus || focus == firstTabFocusable(window());
    m_pMiniportUiCtrl->attachPages();
    QWidget *view = m_pMiniportUiCtrl->loader()->webView();
    // The view takes the focus only if it exists, the user has not moved the focus meanwhile, and
    // it really comes first in the chain now.
    if (view && focusAsActivated && firstTabFocusable(window()) == view)
        view->setFocus(Qt::ActiveWindowFocusReason);
    // The advert banner waits hidden, without a parent, until its page has loaded.
    m_pAdvtsment = new Advtsment(nullptr);
    m_pAdvtsment->hide();
    connect(m_pAdvtsment, SIGNAL(SignalLoadFlashFinish()), this, SLOT(SlotLoadFlashFinished()));
    // Set before the signal, so that a receiver that asks already sees the startup as finished.
    m_bStartupFinished = true;
    emit startupFinished();
    // The lists read at start, the download list among them, have been read.
    QTimer::singleShot(0, this, &XeluPlayerMainWindow::ReportSetAsideLists);
}

// ---------------------------------------------------------------------------
// Operations of the outer window

void XeluPlayerMainWindow::OpenNewFile(const QString &path)
{
    OpenNewFiles({path});
}

// Hands files to the playlist back-end. OpenNewFile() comes through here as well, so a single file
// gets the same preparation.
void XeluPlayerMainWindow::OpenNewFiles(const QStringList &paths)
{
    // The hand-over ends by playing one of the files; the decoder loads
    // while their tags are read, not in the GUI thread at the play.
    if (!paths.isEmpty())
        CBassPlayer::PrepareDecoding();
    m_pMainLabelBE->OpenNewFiles(paths);
}

// Notes where a drag starts; mousePressEvent() calls it. SlotMiniApplication() makes the same pair
// of calls on the manager, first the position and then the move.
void XeluPlayerMainWindow::GetPressPos()
{
    m_pBumpManager->GetPressPos();
}

void XeluPlayerMainWindow::globlMove(QPoint offset)
{
    m_pBumpManager->MoveBumpWidget(offset);
}

// In normal mode, the first call on an active window after a minimise only resets the marker, and
// a later call restores the portal and lyrics. Compact mode has its own version of this in
// SlotActiveWindow().
void XeluPlayerMainWindow::manageWindowStatus()
{
    if (m_bMiniMode || !window()->isActiveWindow())
        return;
    if (m_nMinimizeMarker == MinimizedMarker)
        m_nMinimizeMarker = RestoredMarker;
    else
        RestoreOtherWindow();
    if (m_pMiniPort && isPortalOpen())
        m_pMiniPort->raise();
}

// ---------------------------------------------------------------------------
// Window operations

bool XeluPlayerMainWindow::isPortalOpen() const
{
    // There is no separate state for this: the outer window's width tells it. With a controller
    // 320 wide the portal counts as open from an outer width of 351.
    return window()->width() >= width() + kPortalWidthMargin;
}

void XeluPlayerMainWindow::ShowNormalUI()
{
    window()->show();
    emit hideShowMiniPort(true);
    if (m_pLyricsBE)
        m_pLyricsBE->RefreshLyricsWidget();
}

// Only swaps the windows. m_bMiniMode is not touched, so the caller must have it set already.
void XeluPlayerMainWindow::ShowMiniUI()
{
    window()->hide();
    m_pMiniSkin->show();
}

// Hides the windows that go with the player but leaves m_bPortalShown and m_bRestoreLyrics alone,
// since RestoreOtherWindow() decides by them.
void XeluPlayerMainWindow::HideOtherWindow()
{
    emit hideShowMiniPort(false);
    if (QWidget *settings = m_pSettingBe->SettingWidget())
        settings->hide();
    m_pLyricsBE->CloseLabelLyrics();
}

// Brings back only what the two flags say was showing. They are not cleared here, so calling it
// again does the same again.
void XeluPlayerMainWindow::RestoreOtherWindow()
{
    if (m_bPortalShown) {
        emit hideShowMiniPort(true);
        if (m_pMiniPort)
            m_pMiniPort->raise();
    }
    if (m_bRestoreLyrics)
        m_pLyricsBE->SlotOpenLyricsWindow();
}

void XeluPlayerMainWindow::SlotOpenWebWindow()
{
    if (!m_pMiniPort)
        return;
    emit hideShowMiniPort(true);
    m_bPortalShown = true;
}

void XeluPlayerMainWindow::SlotCloseOrOpenWebWindow()
{
    if (!m_pMiniPort)
        return;
    // Read before the signal, because a receiver that opens or closes the portal changes the width
    // this is judged by.
    const bool open = isPortalOpen();
    emit hideShowMiniPort(!open);
    m_bPortalShown = !open;
}

// Answers the portal's own close button: the player is activated first, and the portal is then
// switched through the common toggle.
void XeluPlayerMainWindow::SlotCloseWebWindow()
{
    activateWindow();
    SlotCloseOrOpenWebWindow();
}

// Everything that tells what was showing must be noted before HideOtherWindow(), which hides the
// portal and closes the lyrics panel. Noted afterwards, both would read as closed and would not
// come back.
void XeluPlayerMainWindow::SlotMinimizeApplication()
{
    m_nMinimizeMarker = MinimizedMarker;
    m_bPortalShown = isPortalOpen();
    m_bRestoreLyrics = m_pLyricsBE->IsDeskLyricsShown() || m_pLyricsBE->IsLabelLyricsShown();
    m_pPlayList->respHideMenus();
    HideOtherWindow();
    if (m_bMiniMode)
        m_pMiniSkin->showMinimized();
    else
        window()->showMinimized();
    if (m_pMainMenu)
        m_pMainMenu->setAllMenuHide();
}

void XeluPlayerMainWindow::SlotActiveWindow()
{
    if (m_pMainMenu) {
        m_pGlobalRightMenu->setAllMenuHide();
        m_pMainMenu->setAllMenuHide();
    }
    m_pPlayList->respHideMenus();
    if (m_bMiniMode) {
        if (m_pMiniSkin->isActiveWindow()) {
            // The first activation after a minimise only resets the marker and clears
            // m_bMiniRestoreDone. The next one restores the portal and lyrics and sets the flag,
            // and further ones do nothing until the next minimise.
            if (m_nMinimizeMarker == MinimizedMarker) {
                m_nMinimizeMarker = RestoredMarker;
                m_bMiniRestoreDone = false;
            } else if (!m_bMiniRestoreDone) {
                RestoreOtherWindow();
                m_bMiniRestoreDone = true;
            }
        }
        // Activation in compact mode must not leave the full window showing beside the compact
        // one.
        window()->hide();
    } else {
        raise();
        RestoreOtherWindow();
    }
}

// Once the lyrics are reported closed, the next activation must not open them again.
void XeluPlayerMainWindow::SlotStopRestoreLyrics()
{
    m_bRestoreLyrics = false;
}

void XeluPlayerMainWindow::SlotMiniApplication()
{
    QWidget *outer = window();
    // One slot serves both directions: here into compact mode, below back to the full window.
    if (!m_bMiniMode) {
        m_pMiniSkin->move(outer->pos());
        // Shown before the outer window is hidden, so the player does not vanish from the screen
        // in between.
        m_pMiniSkin->show();
        m_bMiniMode = true;
        // Entering the mode activates the compact window. With the flag already true, that
        // activation does not run RestoreOtherWindow().
        m_bMiniRestoreDone = true;
        outer->hide();
        m_pLyricsBE->QueryCurLrc(false);
        if (m_pLyricsBE->IsDeskLyricsShown() || m_pLyricsBE->IsLabelLyricsShown())
            m_pMusicPlayBE->TellMiniModuleLyricsStatus(true);
        m_pMusicPlayUiControl->InitUiInfo(MusicPlayUiControl::CompactSkin);
        // Remembered for the way back. Hiding a window keeps its width, so isPortalOpen() still
        // answers correctly here.
        m_bPortalShown = m_pMiniPort ? isPortalOpen() : true;
    } else {
        m_bMiniMode = false;
        m_bRestoreLyrics = m_pLyricsBE->IsDeskLyricsShown() || m_pLyricsBE->IsLabelLyricsShown();
        // The bump manager is given the whole shift first, so windows snapped to the player can
        // follow. With the compact window at (500, 300) and the outer one at (200, 100) that is
        // (300, 200). The direct move then sets the exact position.
        m_pBumpManager->GetPressPos();
        m_pBumpManager->MoveBumpWidget(m_pMiniSkin->pos() - outer->pos());
        outer->move(m_pMiniSkin->pos());
        outer->show();
        // A portal that was open comes back. If it was not, the first such return still opens it
        // when the setting says so; m_bPortalFirstOpen then goes false, and later returns respect
        // the closed state.
        if (m_pMiniPort && m_bPortalShown) {
            emit hideShowMiniPort(true);
            m_pMiniPort->respRefresh();
        } else if (m_bPortalFirstOpen) {
            if (miniPortSetting() == QLatin1String("NO") && m_pMiniPort) {
                m_bPortalShown = true;
                emit hideShowMiniPort(true);
                m_pMiniPort->respRefresh();
            }
            m_bPortalFirstOpen = false;
        }
        outer->show();
        if (m_pAdvtsment)
            m_pAdvtsment->reloadAD();
        // Hidden only after the outer window is up, for the same reason as in the other direction.
        m_pMiniSkin->hide();
        m_pMusicPlayUiControl->InitUiInfo(MusicPlayUiControl::FullSizeSkin);
    }
    if (m_pMainMenu)
        m_pMainMenu->setAllMenuHide();
}

// ---------------------------------------------------------------------------
// Closing and quitting

void XeluPlayerMainWindow::SlotCloseApplication()
{
    // Saves the window state before asking anything, so it is stored whichever way the question is
    // answered.
    m_pPlayList->respHideMenus();
    m_pSettings->setValue(QStringLiteral("XeluPlayerMainWindow/POS"), window()->pos());
    m_pSettings->setValue(QStringLiteral("XeluPlayerMainWindow/SIZE"), window()->size());
    m_pSettings->setValue(QStringLiteral("IsMinimode"), m_bMiniMode);

    QSettings store = SettingsStore::open();
    // With the reminder off, the stored choice is carried out without a prompt: either quit, or
    // minimise through the back-end.
    if (store.value(CloseChoice::noReminderKey(), false).toBool()) {
        // Every path that sets the reminder off also stores the choice; a
        // missing one minimises.
        if (store.value(CloseChoice::quitKey(), false).toBool()) {
            m_pLogManager->OptionClose();
            QCoreApplication::quit();
        } else {
            m_pMusicPlayBE->SlotMinimizeApplication();
        }
        return;
    }
    CloseWindow prompt;
    // Minimising is the only answer handled here, and it takes the same way as the minimise
    // command of the right-click menu.
    connect(&prompt, SIGNAL(MiniSize()), m_pMusicPlayBE, SLOT(SlotMinimizeApplication()));
    if (m_bMiniMode)
        prompt.move(m_pMiniSkin->pos());
    prompt.exec();
}

void XeluPlayerMainWindow::SlotDeskTrayOption(int code)
{
    // Quitting from the tray asks nothing. Position and mode are saved here, because this path
    // does not pass through SlotCloseApplication().
    if (code == DeskTray::Quit) {
        m_pSettings->setValue(QStringLiteral("XeluPlayerMainWindow/POS"), window()->pos());
        m_pSettings->setValue(QStringLiteral("IsMinimode"), m_bMiniMode);
        m_pLogManager->OptionClose();
        QCoreApplication::quit();
    }
    if (code == DeskTray::UnlockLyrics)
        m_pLyricsBE->UnlockDeskLyrics();
}

// Harmless to call twice, as the pointer is null after the first time. Deleting the settings
// object also writes its pending changes to disk.
void XeluPlayerMainWindow::QuitSettings()
{
    if (!m_pSettings)
        return;
    m_pSettings->endGroup();
    delete m_pSettings;
    m_pSettings = nullptr;
}

// ---------------------------------------------------------------------------
// Login

void XeluPlayerMainWindow::SlotOpenLoginWindow()
{
    // False while a login is running, so that no second dialog opens over it. Each outcome slot
    // sets it to true again.
    if (!m_bLoginWindowAllowed)
        return;
    // A new dialog for each request; every way out of it (a login started,
    // cancel, close, Escape) ends the modal run, and the dialog goes with
    // it. The main window announces the login's outcome.
    auto *dialog = new LoginUI(nullptr);
    dialog->setModal(true);
    // InitLogin() also connects a success signal to this slot, so one login may be reported twice;
    // m_bLogin in SlotLoginSuccess() keeps the second report from repeating the changes.
    connect(dialog->LoginBe(), SIGNAL(LoginSucc(QString)), this, SLOT(SlotLoginSuccess(QString)));
    connect(dialog, SIGNAL(login()), m_pMusicPlayBE, SLOT(SlotLogining()));
    connect(dialog, SIGNAL(sendCancelLogin(QString)), this, SLOT(SlotLoginDismiss(QString)));
    const QRect outer = window()->frameGeometry();
    // Centres the dialog on the outer window: with that at x = 100 and 320 wide, a dialog 200 wide
    // goes to 100 + 160 - 100 = 160.
    dialog->move(outer.x() + outer.width() / 2 - dialog->width() / 2,
                 outer.y() + outer.height() / 2 - dialog->height() / 2);
    dialog->exec();
    dialog->DelLoginUI();
}

// Runs when the controller reports that a login has started, including the automatic one at
// startup.
void XeluPlayerMainWindow::SlotLockLoginWindow()
{
    m_bLoginWindowAllowed = false;
}

void XeluPlayerMainWindow::SlotLoginSuccess(const QString &name)
{
    // Only the change from logged out to logged in is passed on; a repeated success just unlocks
    // the dialog below.
    if (!m_bLogin) {
        m_pMainLabelBE->SetAutoLogin(m_pLoginCtroller->IsAutoLogin(name));
        m_pMainLabelBE->SetLogin(true);
        m_pMusicPlayBE->SetLogin(true, name);
        if (m_pMainMenu)
            m_pMainMenu->respLogState(true);
        m_bLogin = true;
        // The dock menu's argument is the reverse of the login state: false after a login, true
        // after a logout.
        m_pDockMenu->setLoginStatus(false);
    }
    m_bLoginWindowAllowed = true;
    // The user's lists have been read by now; any set aside is reported.
    QTimer::singleShot(0, this, &XeluPlayerMainWindow::ReportSetAsideLists);
}

// The part that cancel, failure and wrong password have in common. The main menu may not exist yet
// when an automatic login fails early.
void XeluPlayerMainWindow::logoutReset()
{
    m_pMainLabelBE->SetLogin(false);
    m_pMusicPlayBE->SetLogin(false, QString());
    if (m_pMainMenu)
        m_pMainMenu->respLogState(false);
    m_bLogin = false;
}

// The user gave up the login, so unlike the failure slots this shows no message.
void XeluPlayerMainWindow::SlotLoginDismiss(const QString &)
{
    logoutReset();
    m_pDockMenu->setLoginStatus(true);
    m_bLoginWindowAllowed = true;
}

void XeluPlayerMainWindow::SlotLoginFail(const QString &)
{
    logoutReset();
    m_pDockMenu->setLoginStatus(true);
    QMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("登录失败"), QMessageBox::Ok, QMessageBox::NoButton);
    // Released only after the modal box is closed, so the login window cannot open while the
    // message is still up.
    m_bLoginWindowAllowed = true;
}

void XeluPlayerMainWindow::SlotLoginPasswdErr()
{
    logoutReset();
    QMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("用户名或登录密码错误"), QMessageBox::Ok,
                          QMessageBox::NoButton);
    m_bLoginWindowAllowed = true;
}

void XeluPlayerMainWindow::SlotLogout()
{
    // The list controller ends the session first, then the back-ends and the dock menu are told.
    // The main menu needs no call here, since InitMainMenuInfo() gives it m_bLogin at its next
    // opening.
    CListControler::GetCtrlInstance()->Logout();
    m_pMainLabelBE->SetLogout(true);
    m_pMusicPlayBE->SetLogin(false, QString());
    m_pDockMenu->setLoginStatus(true);
    m_bLogin = false;
}

// ---------------------------------------------------------------------------
// Main menu, about, help, settings and update

void XeluPlayerMainWindow::SlotOpenMainMenu()
{
    // A click can come before the first paint has led to the menus, so they are made here if
    // needed. The steps after this rely on m_pMainMenu being set.
    InitMenus();
    InitMainMenuInfo();
    giveShortcutTexts(m_pMainMenu, nullptr);
    m_pMainMenu->raise();
    m_pPlayList->respHideMenus();
    m_pMainMenu->setMenuShow(QCursor::pos());
}

// Sets the whole state of the menu at each opening, so the many places that change this state need
// not keep the menu up to date themselves.
void XeluPlayerMainWindow::InitMainMenuInfo()
{
    m_pMainMenu->setPlayModel(m_pUIControlShare->CurPlayModel());
    m_pMainMenu->setShowHideDeskTopBoardLyric(m_pLyricsBE->IsLabelLyricsShown());
    m_pMainMenu->setShowHideDeskTopLyric(m_pLyricsBE->IsDeskLyricsShown());
    m_pMainMenu->setCurrentSkin(m_nSkinNumber);
    m_pMainMenu->setPlayPause(!m_pMusicPlayBE->IsPause());
    // Taken from the real width and not from m_bPortalShown, which may hold a state remembered for
    // a later restore.
    m_pMainMenu->setShowHideSongPool(isPortalOpen());
    m_pMainMenu->setShowHideSilence(m_pMusicPlayBE->IsSilent());
    m_pMainMenu->respLogState(m_bLogin);
    m_pMainMenu->setShowDownUpList(m_bLogin);
    m_pMainMenu->setMiniModelEnabled(!m_bMiniMode);
    m_pMainMenu->setShowWebSongList(m_pMainLabelBE->IsShowAddSongMenu());
}

void XeluPlayerMainWindow::SlotAbout()
{
    // One box for the whole run, a window of its own.
    if (!m_pAboutDialog)
        m_pAboutDialog = new AboutDialog(nullptr);
    // Placed anew at each opening, because the player may have moved or changed its mode since the
    // box was last shown.
    if (m_bMiniMode) {
        m_pAboutDialog->move(m_pMiniSkin->pos());
    } else {
        const QRect outer = window()->frameGeometry();
        m_pAboutDialog->move(outer.x() + outer.width() / 2 - m_pAboutDialog->width() / 2,
                             outer.y() + outer.height() / 2 - m_pAboutDialog->height() / 2);
    }
    m_pAboutDialog->show();
    m_pAboutDialog->raise();
}

// A HOST entry in the settings takes precedence over the installation's own service host. The
// finished address still has to pass the check in openWebPage().
void XeluPlayerMainWindow::SlotHelp()
{
    const QString host = SettingsStore::open()
                             .value(QStringLiteral("HOST"), InstallationConfig::instance().serviceHost())
                             .toString();
    openWebPage(QUrl(host + QStringLiteral("/trdinterface/mac/help_v3.jsp")));
}

void XeluPlayerMainWindow::SlotOfficeWeb()
{
    openWebPage(QUrl(InstallationConfig::instance().serviceHost() + QLatin1Char('/')));
}

void XeluPlayerMainWindow::SlotSetting()
{
    m_pSettingBe->ShowSettingWindow();
}

// Passes on only the codes that matter outside the settings window: 0 to the playlist back-end, 4
// and 5 to the lyrics. Others are ignored.
void XeluPlayerMainWindow::SlotSettingChanged(int code)
{
    if (code == 0)
        m_pMainLabelBE->UpdateSetting();
    else if (code == 4 || code == 5)
        m_pLyricsBE->RefreshLyricsWidget();
}

void XeluPlayerMainWindow::SlotUpdateWindow()
{
    startUpdateCheck(true);
}

void XeluPlayerMainWindow::startUpdateCheck(bool interactive)
{
    // A new check abandons the run in progress with its dialogs and
    // download; it may be inside one of its boxes, so it goes later.
    if (m_pUpdate) {
        m_pUpdate->abandon();
        m_pUpdate->deleteLater();
    }
    // m_pUpdate now names the new check. A late end signal from the abandoned one no longer
    // matches it and is ignored by SlotUpdateApplication().
    m_pUpdate = new CMacUpdateDialog(this, interactive);
    connect(m_pUpdate, SIGNAL(endUpdate()), this, SLOT(SlotUpdateApplication()));
}

void XeluPlayerMainWindow::SlotUpdateApplication()
{
    if (!m_pUpdate || sender() != m_pUpdate)
        return;
    // Deleted later because the dialog is the sender and is still inside its own signal.
    m_pUpdate->deleteLater();
    m_pUpdate = nullptr;
}

// ---------------------------------------------------------------------------
// Skin change and the advert banner

void XeluPlayerMainWindow::SkinChange(int number)
{
    // Stored before InitUi(), which takes the skin from the settings and not from the number. Any
    // number other than 0 selects the second skin.
    SettingsStore::open()
        .setValue(QStringLiteral("XeluPlayerMainWindow/skin"), number != 0 ? kSecondSkin : kFirstSkin);
    m_nSkinNumber = number;
    InitUi();
    // The skin widgets are new at this point, so the lyrics are queried and the song list
    // refreshed once more.
    m_pLyricsBE->QueryCurLrc(false);
    m_pMainLabelBE->RefreshMainLabel();
}

void XeluPlayerMainWindow::SlotLoadFlashFinished()
{
    if (!m_pAdvtsment)
        return;
    // Taking the banner in hides it: it is shown again.
    if (m_pAdvtsment->parent() != this)
        m_pAdvtsment->setParent(this);
    // Placing works only now that the banner is a child of this widget; raise() and stackUnder()
    // then put it above the other children but below the playlist panel, which has the same
    // parent.
    placeAdvert();
    m_pAdvtsment->show();
    m_pAdvtsment->raise();
    m_pAdvtsment->stackUnder(m_pPlayList);
}

// Centres the banner, less 3 pixels, at 61 pixels above the bottom: in a window of 320 by 545 a
// banner 200 wide goes to int(58.5) = 58 and 484. Until it is taken in, its coordinates would be
// those of the screen, so nothing is moved.
void XeluPlayerMainWindow::placeAdvert()
{
    if (m_pAdvtsment && m_pAdvtsment->parent() == this)
        m_pAdvtsment->move(int((width() - m_pAdvtsment->width() - 3) * 0.5), height() - 61);
}

// ---------------------------------------------------------------------------
// Events

void XeluPlayerMainWindow::mousePressEvent(QMouseEvent *event)
{
    m_pPlayList->respHideMenus();
    if (event->button() == Qt::LeftButton && m_pGlobalRightMenu)
        m_pGlobalRightMenu->setAllMenuHide();
    // Noted for every button, so a drag that follows has its starting point.
    GetPressPos();
    QWidget::mousePressEvent(event);
}

void XeluPlayerMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release above or below the playlist panel opens the main menu.
    const int y = event->pos().y();
    // With the second skin at a height of 500, the panel covers 160 to 480, so the menu opens for
    // y below 160 or above 480. Both edges belong to the panel.
    if (event->button() == Qt::RightButton &&
        (y < m_pPlayList->y() || y > m_pPlayList->y() + m_pPlayList->height()))
        SlotOpenMainMenu();
    if (LyricsWidget *panel = m_pLyricsBE->LyricsLabelWidget())
        panel->raise();
    QWidget::mouseReleaseEvent(event);
}

void XeluPlayerMainWindow::wheelEvent(QWheelEvent *event)
{
    // Accepted even where the wheel has no effect, so the event does not travel on to the outer
    // window.
    event->accept();
    if (event->position().y() >= m_pFullSkin->height())
        return;
    // Away from the user, or a sideways turn to the left, is louder.
    const QPoint delta = event->angleDelta();
    // The vertical turn wins if both are present, and an event with no angle at all changes
    // nothing. One event is one volume step, however large its angle.
    if (delta.y() != 0)
        m_pMusicPlayUiControl->PlusMinusVolume(delta.y() > 0);
    else if (delta.x() != 0)
        m_pMusicPlayUiControl->PlusMinusVolume(delta.x() < 0);
}

// Can run during construction, before the skin, the banner and the playlist panel exist, so each
// is tested first. The skin takes the new width but keeps its own height.
void XeluPlayerMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_pFullSkin)
        m_pFullSkin->resize(width(), m_pFullSkin->height());
    placeAdvert();
    // Written at every resize, also those made by the program. InitUi() therefore has to read the
    // stored size before it shows the window.
    SettingsStore::open().setValue(QStringLiteral("XeluPlayerMainWindow/size"), size());
    // The panel starts at (6, 160), so these margins leave 11 pixels on its right and 20 below it.
    // With the first skin it keeps its fixed place.
    if (m_bSecondSkinLayout && m_pPlayList)
        m_pPlayList->resize(width() - 17, height() - 180);
}
