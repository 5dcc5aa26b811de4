// The player's main menu and right-click menu offscreen: their rows turn
// clicks into the signals the controller window connects, with the log-in
// caption, the toggles, the play-mode and skin marks, the file rows and the
// help page; the signal table the controller connects by name.

#include "tests/common/BrowserStandIn.h"
#include "app/menus/GlobalMainMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/GlobalRightMenu.h"
#include "app/menus/SecondLevel.h"
#include "tests/common/TestSupport.h"
#include "tests/menus/MenuLines.h"
#include "tests/menus/PopupPlacement.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// Every signal of an object, recorded.
class AllSignals
{
public:
    // Spies are attached only from here on, so anything the object emitted earlier is not seen.
    // Build this after the set-up whose signals do not matter to the test.
    explicit AllSignals(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        // Starting at QObject's own method count leaves out destroyed and objectNameChanged.
        // QWidget's and QMenu's signals are dropped by their enclosing class further down, so
        // showing or hiding a menu does not count as an emission.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // indexOfSignal looks from the most derived class down. If a subclass declares a
            // signal again with the same signature, only the derived one passes and the signal is
            // not spied on twice.
            if (method.methodType() == QMetaMethod::Signal && meta->indexOfSignal(method.methodSignature()) == i
                && method.enclosingMetaObject() != &QWidget::staticMetaObject
                && method.enclosingMetaObject() != &QMenu::staticMetaObject)
                m_spies.emplace_back(new QSignalSpy(object, QByteArray("2") + method.methodSignature()));
        }
    }
    // The names come in meta-object order, not in the order of emission, and a signal sent several
    // times is listed once. An empty list means none of the spied signals has fired since
    // construction.
    QStringList emitted() const
    {
        QStringList names;
        for (const auto &spy : m_spies) {
            // The spy keeps the signature without the leading "2", the code that SIGNAL() puts in
            // front and that the string constructor of QSignalSpy requires.
            if (!spy->isEmpty())
                names << QString::fromLatin1(spy->signal());
        }
        return names;
    }

private:
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

using HarmovoTest::Browser;

// Tells whether a row carries its check mark. isVisibleTo asks if the label would show once the
// row does, so the answer holds for panels that were never opened; isVisible would be false for
// those. The label is found by object name, and renaming it makes findChild return null.
bool marked(GlobalMenuItem *row)
{
    return row->findChild<QLabel *>(QStringLiteral("preIcon_label"))->isVisibleTo(row);
}

// The text at the right end of a row, where the tests look for the shortcut. It is empty when no
// shortcut was given.
QString shortcutOf(GlobalMenuItem *row)
{
    return row->findChild<QLabel *>(QStringLiteral("nextLevel_label"))->text();
}

// Lists only the signals the class declares itself, because the loop starts at methodOffset. A
// signal moved up into a shared base class would vanish from this list, although connecting to it
// would still work.
QStringList signaturesOf(const QMetaObject *meta)
{
    QStringList list;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            list << QString::fromLatin1(meta->method(i).methodSignature());
    }
    return list;
}

} // namespace

// Each test builds its own menu on the stack, so marks, captions and open panels do not carry over
// from one test to the next. Clicks and hovering are played by calling the menu's slots with a row
// id, without mouse events, so a row need not be on screen to be clicked.
class TestPlayerMenus : public QObject
{
    Q_OBJECT

private:
    // Parent for the menus of nearly all tests. It is never shown and outlives them, since each
    // menu is a local of its test function.
    QWidget m_window;

    // Asks the top panel for the row. The tests use it for play modes and skins too, such as
    // "listcycle" and "skincool", so getItem on this panel has to find those as well.
    GlobalMenuItem *mainRow(GlobalMainMenu &menu, const char *id)
    {
        return menu.panel(QStringLiteral("gMainMenu"))->getItem(QLatin1String(id));
    }

    GlobalMenuItem *rightRow(GlobalRightMenu &menu, const char *id)
    {
        return menu.panel(QStringLiteral("grMainMenu"))->getItem(QLatin1String(id));
    }

private slots:
    void initTestCase()
    {
        // Set before the first menu exists, so that placement does not depend on the real screen.
        // The cascade test repeats the same 1280 x 800 rectangle; change both together.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        m_window.resize(320, 545);
    }

    // --- main menu ---

    void logInRowCyclesItsCaptions()
    {
        GlobalMainMenu menu(&m_window);
        GlobalMenuItem *row = mainRow(menu, "logoff");
        QSignalSpy logIn(&menu, &GlobalMainMenu::sendLogIn);
        QSignalSpy logOff(&menu, &GlobalMainMenu::sendLogOff);
        // The row has three captions: log in, cancel while a log-in is under way, and log off once
        // respLogState(true) has arrived.
        QCOMPARE(row->itemText(), QStringLiteral("登录"));
        menu.respClicked(QStringLiteral("logoff"));
        QCOMPARE(row->itemText(), QStringLiteral("取消登陆"));
        QCOMPARE(logIn.count(), 1);
        // A second click before any answer cancels the attempt: it goes out as sendLogOff and the
        // caption returns to its first state.
        menu.respClicked(QStringLiteral("logoff"));
        QCOMPARE(row->itemText(), QStringLiteral("登录"));
        QCOMPARE(logOff.count(), 1);
        menu.respLogState(true);
        QCOMPARE(row->itemText(), QStringLiteral("注销"));
        // From the logged-in state the same row logs off. The totals of two log-offs and one
        // log-in show that no click sent both signals.
        menu.respClicked(QStringLiteral("logoff"));
        QCOMPARE(logOff.count(), 2);
        QCOMPARE(logIn.count(), 1);
    }

    void marksFollowTheSetters()
    {
        GlobalMainMenu menu(&m_window);
        const char *modes[] = {"singlecycle", "listcycle", "orderplay", "randomplay"};
        for (const char *id : modes)
            QVERIFY2(!marked(mainRow(menu, id)), id);
        menu.setPlayModel(61);
        QVERIFY(marked(mainRow(menu, "listcycle")));
        // 64 belongs to none of the four modes, so it takes the mark off "listcycle" and puts it
        // nowhere else.
        menu.setPlayModel(64);
        for (const char *id : modes)
            QVERIFY2(!marked(mainRow(menu, id)), id);

        // Skin 1 comes first so that the second call has an earlier choice to replace: the mark
        // must end on "skincool" alone. Setting a skin must not open the skin panel either.
        menu.setCurrentSkin(1);
        menu.setCurrentSkin(2);
        QVERIFY(marked(mainRow(menu, "skincool")));
        QVERIFY(!marked(mainRow(menu, "skinnormal")));
        QVERIFY(!menu.panel(QStringLiteral("gSkinMenu"))->isVisible());
    }

    void togglesSendTheirNewState()
    {
        GlobalMainMenu menu(&m_window);
        QSignalSpy silence(&menu, &GlobalMainMenu::sendGlobalSilence);
        menu.respClicked(QStringLiteral("silence"));
        QVERIFY(marked(mainRow(menu, "silence")));
        menu.respClicked(QStringLiteral("silence"));
        QVERIFY(!marked(mainRow(menu, "silence")));
        QCOMPARE(silence.count(), 2);
        // Each click flips the mark and sends the state just reached: unmarked to marked sends
        // true, marked to unmarked sends false.
        QCOMPARE(silence.at(0).at(0).toBool(), true);
        QCOMPARE(silence.at(1).at(0).toBool(), false);

        // The lyrics rows send the inverted flag; their marks wait for the
        // controller's next refresh.
        QSignalSpy desktop(&menu, &GlobalMainMenu::sendDeskTopLyric);
        // The setter puts the mark on. The click then sends false, the opposite of true, while the
        // mark stays because no setter was called with false.
        menu.setShowHideDeskTopLyric(true);
        menu.respClicked(QStringLiteral("desktoplyric"));
        QCOMPARE(desktop.count(), 1);
        QCOMPARE(desktop.at(0).at(0).toBool(), false);
        QVERIFY(marked(mainRow(menu, "desktoplyric")));
    }

    void submenuRowsKeepTheCascadeAndCommandsCloseIt()
    {
        GlobalMainMenu menu(&m_window);
        // The cascade is opened before the spies are made, so only what the clicks below send is
        // recorded.
        menu.setMenuShow(QPoint(100, 100));
        menu.respEntered(QStringLiteral("file"));
        AllSignals emitted(&menu);
        for (const char *id : {"file", "playcontrol", "playmodel", "skin", "viewboard", "lyric", "help"})
            menu.respClicked(QLatin1String(id));
        QVERIFY(emitted.emitted().isEmpty());
        QVERIFY(menu.panel(QStringLiteral("gMainMenu"))->isVisible());
        QVERIFY(menu.panel(QStringLiteral("gFileMenu"))->isVisible());

        // Disabled command rows only close the cascade.
        menu.setShowWebSongList(false);
        menu.setMiniModelEnabled(false);
        menu.respClicked(QStringLiteral("addlocalsong"));
        QVERIFY(!menu.panel(QStringLiteral("gMainMenu"))->isVisible());
        QVERIFY(!menu.panel(QStringLiteral("gFileMenu"))->isVisible());
        menu.respClicked(QStringLiteral("addnetworkurl"));
        menu.respClicked(QStringLiteral("addquzosong"));
        menu.respClicked(QStringLiteral("minimodel"));
        // The same spies have listened since the submenu clicks, so this also shows that switching
        // rows off and closing the cascade send nothing.
        QVERIFY(emitted.emitted().isEmpty());

        menu.setShowWebSongList(true);
        menu.setMiniModelEnabled(true);
        QSignalSpy add(&menu, &GlobalMainMenu::sendFileAddLocalSong);
        QSignalSpy url(&menu, &GlobalMainMenu::sendFileUrlSong);
        QSignalSpy mini(&menu, &GlobalMainMenu::sendMiniModel);
        // The cascade is already closed here. respClicked works from the id alone, so the rows
        // still send their commands.
        menu.respClicked(QStringLiteral("addlocalsong"));
        menu.respClicked(QStringLiteral("addnetworkurl"));
        menu.respClicked(QStringLiteral("minimodel"));
        QCOMPARE(add.count(), 1);
        // The argument is the row's caption, dots included, so changing that text changes what the
        // receiver gets.
        QCOMPARE(add.at(0).at(0).toString(), QStringLiteral("添加本地歌曲..."));
        QCOMPARE(url.at(0).at(0).toString(), QStringLiteral("添加网络URL..."));
        QCOMPARE(mini.count(), 1);
    }

    // Opened at `at`, the main panel opens upwards or leftwards of the point
    // where it would leave the 1280 x 800 desktop; every sub-panel keeps the
    // place its rule gives (right of its parent, a fixed step lower) where
    // that fits, and otherwise stays whole on the desktop without covering
    // its parent, on the parent's left where the right has no room.
    void theCascadeOpensWholeNearEachEdge_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("subLeft");
        QTest::newRow("middle") << QPoint(400, 300) << false << false << false;
        QTest::newRow("top left corner") << QPoint(0, 0) << false << false << false;
        QTest::newRow("bottom edge") << QPoint(400, 790) << true << false << false;
        // At x = 1270 only 10 pixels are left, so the main panel ends at the point instead of
        // starting there, and the sub-panels go to its left as well.
        QTest::newRow("right edge") << QPoint(1270, 300) << false << true << true;
        QTest::newRow("bottom right corner") << QPoint(1279, 799) << true << true << true;
        // The main panel still fits in the 230 pixels right of x = 1050, but a sub-panel beyond it
        // does not. So the main panel opens to the right and its sub-panels to the left.
        QTest::newRow("near the right edge") << QPoint(1050, 300) << false << false << true;
    }

    void theCascadeOpensWholeNearEachEdge()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, up);
        QFETCH(bool, left);
        QFETCH(bool, subLeft);
        const QRect desktop(0, 0, 1280, 800);
        GlobalMainMenu menu(&m_window);
        SecondLevel *main = menu.panel(QStringLiteral("gMainMenu"));
        menu.setMenuShow(at);
        // Each axis flips on its own. For the bottom edge, x stays 400 and y becomes 790 minus the
        // panel's height, which puts the panel's lower edge at the point.
        QCOMPARE(MenuTest::placedAt(main),
                 QPoint(left ? at.x() - main->width() : at.x(), up ? at.y() - main->height() : at.y()));
        // Where a sub-panel was put, against its parent (and the main panel
        // for the third level) as the menu saw them (offscreen, with the
        // frame a shown panel gets).
        auto check = [&](SecondLevel *panel, SecondLevel *parent, const QPoint &rule) {
            const QRect placed(MenuTest::placedAt(panel), panel->size());
            // The main panel counts even for a third-level panel. When a second-level panel sits
            // left of the main one, the place to its right can land on the main panel. For a
            // second-level panel both entries are the same rectangle.
            const QRect shut[] = {QRect(parent->pos(), parent->size()), QRect(main->pos(), main->size())};
            QVERIFY2(panel->isVisible(), qPrintable(panel->objectName()));
            QVERIFY2(desktop.contains(placed), qPrintable(panel->objectName()));
            bool ruleCovers = false;
            for (const QRect &other : shut) {
                QVERIFY2(!placed.intersects(other), qPrintable(panel->objectName()));
                ruleCovers = ruleCovers || QRect(rule, panel->size()).intersects(other);
            }
            // The exact place is demanded only where the rule's rectangle is whole on the desktop
            // and covers neither panel. Elsewhere the checks above and the side check below are
            // all that is asked.
            if (desktop.contains(QRect(rule, panel->size())) && !ruleCovers)
                QCOMPARE(placed.topLeft(), rule);
            // The side is judged by the left edges: a sub-panel counts as being on the left when
            // it starts before its parent does.
            QCOMPARE(placed.x() < parent->x(), subLeft);
        };
        // Top right corner of the main panel, from which second-level places are measured. The
        // step is added to y: the view panel belongs 60 below the main panel's top, the help panel
        // 140.
        const QPoint corner(main->x() + main->width(), main->y());
        const struct { const char *row; const char *panel; int step; } subPanels[] = {
            {"file", "gFileMenu", 0}, {"playcontrol", "gPlayControlMenu", 20},
            {"viewboard", "gViewBoardMenu", 60}, {"help", "gHelpMenu", 140}};
        for (const auto &sub : subPanels) {
            menu.respEntered(QLatin1String(sub.row));
            check(menu.panel(QLatin1String(sub.panel)), main, corner + QPoint(0, sub.step));
        }
        // The loop ended on the help panel, so the parent row is entered again before its
        // third-level panel is opened and measured.
        menu.respEntered(QStringLiteral("playcontrol"));
        SecondLevel *control = menu.panel(QStringLiteral("gPlayControlMenu"));
        menu.respEnterPlayModel(QStringLiteral("playmodel"));
        // This rule adds the widths of both panels to the main panel's x and puts the play-mode
        // panel 125 below the top of its parent.
        check(menu.panel(QStringLiteral("gPlayModelMenu")), control,
              QPoint(main->x() + main->width() + control->width(), control->y() + 125));
        menu.respEntered(QStringLiteral("viewboard"));
        SecondLevel *view = menu.panel(QStringLiteral("gViewBoardMenu"));
        menu.respEnterViewBoard(QStringLiteral("lyric"));
        // The lyric panel has no step: it starts level with the view panel, directly at its right
        // edge.
        check(menu.panel(QStringLiteral("gLyricMenu")), view, QPoint(view->x() + view->width(), view->y()));
    }

    void upAndDownloadRowsFollowTheLogin()
    {
        GlobalMainMenu menu(&m_window);
        SecondLevel *file = menu.panel(QStringLiteral("gFileMenu"));
        const int height = file->height();
        menu.setShowDownUpList(false);
        QVERIFY(!file->itemIsVisible(QStringLiteral("uploadlist")));
        QVERIFY(!file->itemIsVisible(QStringLiteral("downloadlist")));
        QVERIFY(file->itemIsVisible(QStringLiteral("quit")));
        // One separator parts the add rows from "quit".
        QCOMPARE(MenuTest::shownSeparators(file),
                 QStringList({"addlocalsongfile|addquzosong", "addnetworkurl|quit"}));
        const int shortened = file->height();
        // Hidden rows must give up their space, not leave a gap in the panel.
        QVERIFY(shortened < height);
        menu.setShowDownUpList(true);
        QVERIFY(file->itemIsVisible(QStringLiteral("uploadlist")));
        QVERIFY(file->itemIsVisible(QStringLiteral("downloadlist")));
        // The 56 pixels are all that may come back with the two rows and the extra separator that
        // shows with them, three separators instead of two.
        QCOMPARE(file->height(), shortened + 56);
        QCOMPARE(MenuTest::shownSeparators(file),
                 QStringList({"addlocalsongfile|addquzosong", "addnetworkurl|uploadlist", "downloadlist|quit"}));
        // Every login change lays the panel out afresh.
        for (int i = 0; i < 5; ++i) {
            // Five more rounds make a small leftover visible: a layout that kept even one pixel
            // each time would end five too tall.
            menu.setShowDownUpList(false);
            menu.setShowDownUpList(true);
        }
        QCOMPARE(file->height(), shortened + 56);
    }

    void playControlWidthHoldsItsShortcuts()
    {
        GlobalMainMenu menu(&m_window);
        SecondLevel *control = menu.panel(QStringLiteral("gPlayControlMenu"));
        // The arguments follow the order play, previous, next, two more and silence last. With all
        // six empty the panel still keeps its least width of 150, and the rows are stretched to
        // the full panel.
        menu.setPlayModelShortCut(QString(), QString(), QString(), QString(), QString(), QString());
        QVERIFY(control->width() >= 150);
        QCOMPARE(control->getItem(QStringLiteral("play"))->width(), control->width());

        const QString longKeys = QStringLiteral("Ctrl+Alt+Shift+Meta+F12");
        menu.setPlayModelShortCut(longKeys, QStringLiteral("Ctrl+Left"), QStringLiteral("Ctrl+Right"),
                                  QStringLiteral("Ctrl+Down"), QStringLiteral("Ctrl+Up"), QString());
        const QFontMetrics metrics = menu.fontMetrics();
        // Caption plus shortcut plus 70, but never under 150. With texts 30 and 160 wide the panel
        // gets 260; with 30 and 40 the sum is 140 and 150 applies. The play row alone decides
        // here, as the other shortcuts are much shorter.
        QCOMPARE(control->width(), qMax(150, metrics.horizontalAdvance(QStringLiteral("播放"))
                                                 + metrics.horizontalAdvance(longKeys) + 70));
        QCOMPARE(shortcutOf(control->getItem(QStringLiteral("play"))), longKeys);
        QVERIFY(shortcutOf(control->getItem(QStringLiteral("silence"))).isEmpty());
    }

    void helpRowOpensTheServiceHelpPage_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("page");
        QTest::newRow("host") << "http://music.example:8080" << "http://music.example:8080/miniportal/help-mac/index.html";
        // The path is appended to the host as it stands, so a host ending in a slash gives two
        // slashes in a row.
        QTest::newRow("trailing slash") << "http://music.example/"
                                        << "http://music.example//miniportal/help-mac/index.html";
        // An empty page means that nothing may be opened at all.
        QTest::newRow("not a web address") << "file:///etc" << "";
    }

    void helpRowOpensTheServiceHelpPage()
    {
        QFETCH(QString, host);
        QFETCH(QString, page);
        // The menu takes the host from the stored settings, so the value has to be there before
        // the row is clicked.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("HOST"), host);
        Browser browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
        GlobalMainMenu menu(&m_window);
        menu.respClicked(QStringLiteral("helpuseage"));
        // Handlers and setting are removed before the checks, because a failed check leaves the
        // function at once. The handlers point to the local browser object, and a setting left
        // behind would reach later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("HOST"));
        if (page.isEmpty()) {
            QVERIFY(browser.opened.isEmpty());
        } else {
            QCOMPARE(browser.opened.size(), 1);
            QCOMPARE(browser.opened.first().toString(), page);
        }
    }

    // Connecting by name is checked only at run time: a renamed signal or changed argument type
    // still compiles and merely fails to connect. The lists are a minimum, so new signals may be
    // added freely.
    void signalsAreThoseTheControllerConnects()
    {
        const QStringList main = signaturesOf(&GlobalMainMenu::staticMetaObject);
        for (const char *signature :
             {"sendDeskTopBoardLyric(bool)", "sendDeskTopLyric(bool)", "sendDownLoadList()",
              "sendFileAddLocalFile(QString)", "sendFileAddLocalSong(QString)", "sendFileSongPoolSong()",
              "sendFileUrlSong(QString)", "sendGlobalNext()", "sendGlobalPlay()", "sendGlobalPre()",
              "sendGlobalSilence(bool)", "sendGlobalVoice(bool)", "sendHelpAbout()", "sendHelpOnlineUpdate()",
              "sendLogIn()", "sendViewSongPool()", "sendLogOff()", "sendMiniModel()", "sendQuit()", "sendSetting()",
              "sendUpLoadList()", "sendSkinSelectedNumber(int)", "sendMenuCommand(int)"})
            QVERIFY2(main.contains(QLatin1String(signature)), signature);
        const QStringList right = signaturesOf(&GlobalRightMenu::staticMetaObject);
        for (const char *signature :
             {"sendMix()", "sendQuit()", "sendMiniModel()", "sendDeskTopBoardLyric(bool)", "sendDeskTopLyric(bool)",
              "sendMenuCommand(int)", "sendViewSongPool()", "sendGlobalPlay()", "sendGlobalNext()", "sendGlobalPre()",
              "sendGlobalVoice(bool)", "sendGlobalSilence(bool)", "sendSetting()"})
            QVERIFY2(right.contains(QLatin1String(signature)), signature);
        // indexOfSlot gives -1 for an unknown name, and also when the method exists but is not
        // declared as a slot.
        QVERIFY(GlobalMainMenu::staticMetaObject.indexOfSlot("respLogState(bool)") >= 0);
    }

    // --- right-click menu ---

    void playModeRowsSendTheirCodes()
    {
        GlobalRightMenu menu(&m_window);
        QSignalSpy command(&menu, &GlobalRightMenu::sendMenuCommand);
        // The rows are clicked in the reverse order of their codes, so each code is tied to its
        // own row: 62 to "orderplay", 61 to "listcycle".
        menu.respClicked(QStringLiteral("orderplay"));
        menu.respClicked(QStringLiteral("listcycle"));
        QCOMPARE(command.count(), 2);
        QCOMPARE(command.at(0).at(0).toInt(), 62);
        QCOMPARE(command.at(1).at(0).toInt(), 61);
        // "listcycle" was clicked last, yet the mark goes to "orderplay": it follows the setter,
        // which takes the same codes the rows send.
        menu.setPlayModel(62);
        QVERIFY(marked(rightRow(menu, "orderplay")));
        QVERIFY(!marked(rightRow(menu, "listcycle")));
    }

    void aCommandClosesTheCascadeAndClearsThePlayMode()
    {
        GlobalRightMenu menu(&m_window);
        // Opens all three levels, main, view and lyric, so that the command has a full cascade to
        // close.
        menu.setMenuShow(QPoint(50, 50));
        menu.respEntered(QStringLiteral("viewboard"));
        menu.respEnterViewBoard(QStringLiteral("lyric"));
        QVERIFY(menu.panel(QStringLiteral("grLyricMenu"))->isVisible());
        menu.setPlayModel(63);
        QSignalSpy quit(&menu, &GlobalRightMenu::sendQuit);
        menu.respClicked(QStringLiteral("quit"));
        QCOMPARE(quit.count(), 1);
        // The two play panels were never opened, but closing must leave them hidden as well.
        for (const char *name : {"grMainMenu", "grPlayControlMenu", "grPlayModelMenu", "grViewBoardMenu", "grLyricMenu"})
            QVERIFY2(!menu.panel(QLatin1String(name))->isVisible(), name);
        // The mode set with 63 must not leave a mark on "randomplay" once a command has closed the
        // menu.
        QVERIFY(!marked(rightRow(menu, "randomplay")));
    }

    void shortcutTextsFitThePanel()
    {
        GlobalRightMenu menu(&m_window);
        SecondLevel *control = menu.panel(QStringLiteral("grPlayControlMenu"));
        menu.setPlayModelShortCut(QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"),
                                  QStringLiteral("F8"), QStringLiteral("F9"), QString());
        QVERIFY(control->width() >= 150);
        QCOMPARE(shortcutOf(rightRow(menu, "play")), QStringLiteral("F5"));
        QVERIFY(shortcutOf(rightRow(menu, "silence")).isEmpty());
        // With nothing to measure the width falls back to the lower limit of 150, the same floor
        // the panel keeps.
        QCOMPARE(menu.recalcMaxWidth({}, {}), 150.0);
    }

    void parentlessPanelsGoWithTheirMenu()
    {
        // A QPointer turns null when its object is destroyed, so it can be tested after the menu
        // is gone, where a plain pointer would dangle.
        QPointer<SecondLevel> main;
        QPointer<SecondLevel> lyrics;
        {
            GlobalRightMenu menu(nullptr);
            main = menu.panel(QStringLiteral("grMainMenu"));
            lyrics = menu.panel(QStringLiteral("grLyricMenu"));
            // Having no parent, the panel is deleted by no other QObject, so the menu itself has
            // to do it. Without that check the test could pass through ordinary parent ownership.
            QVERIFY(main && !main->parent());
        }
        QVERIFY(!main);
        QVERIFY(!lyrics);
        {
            // The main menu must free its parentless panels in the same way.
            GlobalMainMenu menu(nullptr);
            main = menu.panel(QStringLiteral("gMainMenu"));
        }
        QVERIFY(!main);
    }
};

HARMOVO_TEST_MAIN(TestPlayerMenus)
#include "tst_playermenus.moc"
