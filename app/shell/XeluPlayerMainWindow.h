#pragma once

// The controller window: the child of the outer window that carries the
// skin's background frame and the full-size skin, and that creates and wires
// every back-end and window of the running program. Its slots switch between
// the normal window and the compact player, minimise, close and quit, log in
// and out and change the skin.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class BumpMmanager;
class CMacUpdateDialog;
class CListControler;
class DeskTray;
class DockMenu;
class GlobalMainMenu;
class GlobalRightMenu;
class LogManager;
class LoginCtroller;
class LyricsBE;
class MainLabelBE;
class MiniportUiCongtrol;
class AboutDialog;
class Advtsment;
class PlayList;
class MiniPortBaseClass;
class MusicPlayBE;
class MusicPlayUiControl;
class MusicPlayerSettingBe;
class PlatformMediaControls;
class QSettings;
class SkinManager;
class UIControlShare;
class Ui_XeluPlayerMainWindow;

class XeluPlayerMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit XeluPlayerMainWindow(QWidget *parent);
    ~XeluPlayerMainWindow() override;

    // Called by the outer window.
    bool isMiniMode() const { return m_bMiniMode; }
    void OpenNewFile(const QString &path);
    void OpenNewFiles(const QStringList &paths);
    void GetPressPos();
    void globlMove(QPoint offset);
    void manageWindowStatus();
    // The web engine's windows and the download panel are made after the
    // first window has painted.
    bool isStartupFinished() const { return m_bStartupFinished; }

signals:
    void hideShowMiniPort(bool shown);
    void sendShowHideBackendImage(bool show);
    // Everything made at start exists, the web engine's windows and the
    // download panel included.
    void startupFinished();

public slots:
    void SlotCloseApplication();
    void SlotUpdateApplication();
    void SlotMinimizeApplication();
    void SlotMiniApplication();
    void SlotLoadFlashFinished();
    void SlotActiveWindow();
    void SlotLoginSuccess(const QString &name);
    void SlotLoginFail(const QString &text);
    void SlotLoginDismiss(const QString &text);
    void SlotLoginPasswdErr();
    void SlotOpenLoginWindow();
    void SlotOpenMainMenu();
    void SlotOpenWebWindow();
    void SlotCloseOrOpenWebWindow();
    void SlotHelp();
    void SlotAbout();
    void SlotUpdateWindow();
    void SlotLogout();
    void SlotSetting();
    void SlotOfficeWeb();
    void SlotSettingChanged(int code);
    void SlotDeskTrayOption(int code);
    void SlotLockLoginWindow();
    void SlotStopRestoreLyrics();

private slots:
    void SkinChange(int number);
    // Tells the user of every damaged list file that was set aside, and
    // where its content was kept.
    void ReportSetAsideLists();
    void SlotCloseWebWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Construction steps, in their order.
    void LoadSettings();
    void initBEClass();
    void initUIClass();
    // The right-click and main menus, made once after the first paint.
    void InitMenus();
    void InitGlobalMenu();
    void InitMainMenu();
    void InitUi();
    void SetSkin(const QString &skinPath);
    void initMiniWindowSignalSlots();
    void initSignalSlots();
    void InitLogin();
    // The desktop's media controls, wired as the Dock menu is; offered on
    // the session bus once the back-ends exist.
    void initMediaControls();
    // What the first window does not show, made once it has painted: the
    // menus, the shared web page, the portal's web view and download panel,
    // and the advert banner.
    void InitAfterFirstPaint();

    void ShowNormalUI();
    void ShowMiniUI();
    void HideOtherWindow();
    void RestoreOtherWindow();
    void InitMainMenuInfo();
    void QuitSettings();
    // The five hot keys' texts for the menus' play-control rows, with an
    // empty text for mute.
    void giveShortcutTexts(GlobalMainMenu *mainMenu, GlobalRightMenu *rightMenu);

    // The outer window is widened to show the portal beside the player.
    bool isPortalOpen() const;
    // The advert banner's place: centred, 61 pixels above the bottom.
    void placeAdvert();
    void logoutReset();
    void startUpdateCheck(bool interactive);

    bool m_bPortalFirstOpen = true;
    bool m_bPortalShown = true;
    bool m_bRestoreLyrics = false;
    bool m_bSecondSkinLayout = false;
    bool m_bLogin = false;
    int m_nMinimizeMarker = 81;
    bool m_bMiniMode = false;
    bool m_bAutoUpdate = true;
    bool m_bOpenPortalAtStart = true;
    int m_nSkinNumber = 0;
    bool m_bLoginWindowAllowed = true;
    bool m_bMiniRestoreDone = false;
    bool m_bStartupFinished = false;

    Ui_XeluPlayerMainWindow *ui = nullptr;
    BumpMmanager *m_pBumpManager = nullptr;
    MusicPlayBE *m_pMusicPlayBE = nullptr;
    MainLabelBE *m_pMainLabelBE = nullptr;
    LyricsBE *m_pLyricsBE = nullptr;
    UIControlShare *m_pUIControlShare = nullptr;
    CListControler *m_pListControler = nullptr;
    SkinManager *m_pSkinManager = nullptr;
    MiniportUiCongtrol *m_pMiniportUiCtrl = nullptr;
    MiniPortBaseClass *m_pMiniPort = nullptr;
    Advtsment *m_pAdvtsment = nullptr;
    PlayList *m_pPlayList = nullptr;
    QWidget *m_pMiniSkin = nullptr;
    QWidget *m_pFullSkin = nullptr;
    MusicPlayUiControl *m_pMusicPlayUiControl = nullptr;
    DeskTray *m_pDeskTray = nullptr;
    MusicPlayerSettingBe *m_pSettingBe = nullptr;
    LoginCtroller *m_pLoginCtroller = nullptr;
    QSettings *m_pSettings = nullptr;
    LogManager *m_pLogManager = nullptr;
    DockMenu *m_pDockMenu = nullptr;
    QPointer<CMacUpdateDialog> m_pUpdate;
    GlobalRightMenu *m_pGlobalRightMenu = nullptr;
    GlobalMainMenu *m_pMainMenu = nullptr;
    AboutDialog *m_pAboutDialog = nullptr;
    PlatformMediaControls *m_pMediaControls = nullptr;
    // The row and song that the desktop's stop left current, or -1.
    int m_nDesktopStopRow = -1;
    QString m_sDesktopStopSong;
};
