// The download panel's task menu, built as the plug-in builds it (its
// sources, the menu toolkit's objects and the plug-in's pictures): the rows
// chosen by the selected states, the play-list panel, its placement, the
// toolkit's picture seam, and the menu inside the real panel.

#include "Ui/plug-in/FetchFrame1/CDownloadPopMenu.h"
#include "app/core/BundlePaths.h"
#include "app/downloads/CDownLoadViewModel.h"
#include "app/menus/CScrollButton.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/DownLoadBaseClass.h"
#include "tests/common/TestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace {

// Casts plain numbers to the state enum with no range check, so the data tables stay short. As the
// tables name them, 0 is new, 1 running, 2 paused, 3 stopped, 4 finished, 5 error and 6 waiting.
QList<THEDownloadState> states(std::initializer_list<int> codes)
{
    QList<THEDownloadState> out;
    for (int code : codes)
        out << THEDownloadState(code);
    return out;
}

// The rows of a panel, in order (its own, not those of a child panel).
QStringList rowNames(const SecondLevel *panel)
{
    // The play-list panel is a child of the main panel, so a recursive search would mix its rows
    // into this list. The order is that of the child objects, not of their y positions.
    QStringList names;
    for (const GlobalMenuItem *row : panel->findChildren<GlobalMenuItem *>(QString(), Qt::FindDirectChildrenOnly))
        names << row->objectName();
    return names;
}

QStringList lineNames(const SecondLevel *panel)
{
    QStringList names;
    for (const QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Other labels that sit directly in the panel are skipped; a separator is known by an
        // object name that begins with "line".
        if (label->objectName().startsWith(QLatin1String("line")))
            names << label->objectName();
    }
    return names;
}

// Delivers a hover without moving the real pointer. sendEvent returns after the handlers have run,
// so a test can check visibility on its next line.
void enter(QWidget *row)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(row, &event);
}

// Sets the desktop size through the process environment, so it must run before the menu is opened,
// and it stays in force until the next call.
void useDesktop(int width, int height)
{
    qputenv("HARMOVO_DESKTOP_GEOMETRY", QStringLiteral("0,0,%1,%2").arg(width).arg(height).toLatin1());
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row starts with a fresh menu.
// Most tests follow one order: give the play-list names if needed, open the menu with
// setPosAndStatusAndList(), then fetch the panels and drive them with clicks or hover events.
class TestDownloadMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<CDownloadPopMenu> m_menu;

private slots:
    void init()
    {
        // Set again every time because scrollButtonsForALongPanel() leaves a desktop only 280 px
        // high, which would upset the placement tests.
        useDesktop(1280, 800);
        m_menu.reset(new CDownloadPopMenu);
    }
    void cleanup()
    {
        m_menu.reset();
        // Objects handed to deleteLater() while the menu is destroyed would wait for an event
        // loop; flushing them here keeps them out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void rowsByStates_data()
    {
        QTest::addColumn<QList<THEDownloadState>>("selected");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("openFolderEnabled");
        const QStringList completed{"playMusic", "addToList", "repeatDownLoad", "checkAll", "deleteTask", "openFolder"};
        QTest::newRow("one finished") << states({4}) << completed << true;
        QTest::newRow("two finished") << states({4, 4}) << completed << false;
        QTest::newRow("running and finished") << states({1, 4}) << QStringList{"checkAll", "deleteTask"} << false;
        // New is accepted here only in company: state 0 alone opens nothing, as
        // nothingForNewStoppedOrNoRow() checks.
        QTest::newRow("new and waiting") << states({0, 6}) << completed << false;
        // The order of the selection matters: {2, 1} offers startTask, while the same two states
        // as {1, 2} offer pauseTask.
        QTest::newRow("paused first") << states({2, 1}) << QStringList{"startTask", "checkAll", "deleteTask"} << false;
        QTest::newRow("running first") << states({1, 2}) << QStringList{"pauseTask", "checkAll", "deleteTask"} << false;
        QTest::newRow("error alone") << states({5}) << QStringList{"startTask", "checkAll", "deleteTask"} << false;
        QTest::newRow("waiting alone") << states({6}) << QStringList{"pauseTask", "checkAll", "deleteTask"} << false;
        // A finished task in front of a paused one gives neither startTask nor pauseTask, only the
        // two rows that fit both.
        QTest::newRow("finished, then paused") << states({4, 2}) << QStringList{"checkAll", "deleteTask"} << false;
    }
    void rowsByStates()
    {
        QFETCH(QList<THEDownloadState>, selected);
        QFETCH(QStringList, rows);
        QFETCH(bool, openFolderEnabled);
        m_menu->setPosAndStatusAndList(QPoint(100, 100), selected);
        // Fetched after the call above, because that call is what builds and shows the panel.
        SecondLevel *panel = m_menu->mainMenu();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(rowNames(panel), rows);
        // Only the long row set has openFolder and the three separators; asking a short panel for
        // these rows would give nothing to check.
        if (rows.contains("openFolder")) {
            QCOMPARE(lineNames(panel), (QStringList{"line1", "line2", "line3"}));
            QCOMPARE(panel->getItem("openFolder")->getItemEnable(), openFolderEnabled);
            QCOMPARE(panel->getItem("playMusic")->findChild<QLabel *>("cmd_label")->text(), QStringLiteral("播放"));
        }
    }

    void nothingForNewStoppedOrNoRow_data()
    {
        QTest::addColumn<QList<THEDownloadState>>("selected");
        QTest::newRow("new") << states({0});
        QTest::newRow("stopped") << states({3});
        QTest::newRow("no row") << QList<THEDownloadState>();
    }
    void nothingForNewStoppedOrNoRow()
    {
        QFETCH(QList<THEDownloadState>, selected);
        m_menu->setPosAndStatusAndList(QPoint(100, 100), selected);
        // Both outcomes count as nothing shown: no main panel at all, or one that stays hidden.
        QVERIFY(!m_menu->mainMenu() || !m_menu->mainMenu()->isVisible());
    }

    void commands_data()
    {
        QTest::addColumn<QList<THEDownloadState>>("selected");
        QTest::addColumn<QString>("row");
        // The number the signal must carry. 0 is this table's own mark for a click that must send
        // nothing.
        QTest::addColumn<int>("code");
        QTest::newRow("play") << states({4}) << "playMusic" << 7;
        QTest::newRow("again") << states({4}) << "repeatDownLoad" << 8;
        QTest::newRow("select all") << states({1}) << "checkAll" << 9;
        QTest::newRow("delete") << states({2}) << "deleteTask" << 10;
        QTest::newRow("open folder") << states({4}) << "openFolder" << 11;
        QTest::newRow("pause") << states({1}) << "pauseTask" << 12;
        QTest::newRow("start") << states({5}) << "startTask" << 13;
        // Two finished tasks leave openFolder disabled, so the click has no effect. addToList in
        // the next row is enabled but leads to the play-list panel and sends no command itself.
        QTest::newRow("open folder of two") << states({4, 4}) << "openFolder" << 0;
        QTest::newRow("add to") << states({4}) << "addToList" << 0;
    }
    void commands()
    {
        QFETCH(QList<THEDownloadState>, selected);
        QFETCH(QString, row);
        QFETCH(int, code);
        m_menu->setPosAndStatusAndList(QPoint(100, 100), selected);
        // Attached after the menu has opened, so only signals caused by the click are counted.
        QSignalSpy commands(m_menu.get(), &CDownloadPopMenu::sendMainMenuCommand);
        QTest::mouseClick(m_menu->mainMenu()->getItem(row), Qt::LeftButton);
        // A click without a command must also leave the menu open, whereas a command closes it.
        if (code == 0) {
            QCOMPARE(commands.count(), 0);
            QVERIFY(m_menu->mainMenu()->isVisible()); // still open
        } else {
            QCOMPARE(commands.count(), 1);
            QCOMPARE(commands.at(0).at(0).toInt(), code);
            QVERIFY(!m_menu->mainMenu()->isVisible());
        }
    }

    void playListPanel()
    {
        // The names are handed over before the menu is opened, since opening is what lays out the
        // play-list panel.
        m_menu->getChildMenuList({"A", "B"});
        m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4}));
        SecondLevel *lists = m_menu->secondMenu();
        QVERIFY(lists && !lists->isVisible());
        // The parent link ties the lifetime of the play-list panel to the main panel, and it is
        // why rowNames() looks at direct children only.
        QCOMPARE(lists->parent(), m_menu->mainMenu());
        // The given names stand between two fixed rows: the default list first and the row for a
        // new list last, each set apart by a separator.
        QCOMPARE(rowNames(lists), (QStringList{"默认列表", "A", "B", "添加到新建列表"}));
        QCOMPARE(lineNames(lists), (QStringList{"line1", "line2"}));
        // Object order does not prove layout, so the positions are checked too: line1 lies between
        // the default list and A, line2 below the top of B.
        QVERIFY(lists->getLine("line1")->y() > lists->getItem("默认列表")->y());
        QVERIFY(lists->getLine("line1")->y() <= lists->getItem("A")->y());
        QVERIFY(lists->getLine("line2")->y() > lists->getItem("B")->y());
        enter(m_menu->mainMenu()->getItem("addToList"));
        QVERIFY(lists->isVisible());
        // A play list is reported by its name through sendAddToList; the numeric command signal
        // must stay silent for it.
        QSignalSpy named(m_menu.get(), &CDownloadPopMenu::sendAddToList);
        QSignalSpy commands(m_menu.get(), &CDownloadPopMenu::sendMainMenuCommand);
        QTest::mouseClick(lists->getItem("B"), Qt::LeftButton);
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("B"));
        QCOMPARE(commands.count(), 0);
        QVERIFY(!lists->isVisible() && !m_menu->mainMenu()->isVisible());

        // Without names only the default list; a list named like a fixed row
        // acts as that row.
        m_menu->getChildMenuList({});
        // Changed names show up at the next opening, so the menu is opened again after every
        // getChildMenuList().
        m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4}));
        QCOMPARE(rowNames(m_menu->secondMenu()), QStringList{"默认列表"});
        m_menu->getChildMenuList({"默认列表", "C"});
        m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4}));
        QTest::mouseClick(m_menu->secondMenu()->getItem("默认列表"), Qt::LeftButton);
        QCOMPARE(commands.count(), 1);
        // The fixed rows send numbers, 14 for the default list and 15 for a new list. The spy from
        // above is still in use, with a count of 0 before this click.
        QCOMPARE(commands.at(0).at(0).toInt(), 14);
        // The previous click closed both panels, so the menu has to be reopened before the next
        // one.
        m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4}));
        QTest::mouseClick(m_menu->secondMenu()->getItem("添加到新建列表"), Qt::LeftButton);
        QCOMPARE(commands.at(1).at(0).toInt(), 15);
    }

    // A play list named like a main row is only a play list: the menu's
    // own rows are not looked up in the play-list panel below it.
    void aPlayListNamedLikeACommandIsAPlayList()
    {
        // These names equal the object names of main rows, so a recursive lookup from the main
        // panel could hit the wrong widget.
        m_menu->getChildMenuList({"pauseTask", "startTask", "openFolder"});
        m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4, 4}));
        SecondLevel *lists = m_menu->secondMenu();
        // Two finished tasks disable openFolder in the main panel; the play list of the same name
        // must not be disabled along with it.
        QVERIFY(!m_menu->mainMenu()->getItem("openFolder")->getItemEnable());
        QVERIFY(lists->getItem("openFolder")->getItemEnable());
        QSignalSpy named(m_menu.get(), &CDownloadPopMenu::sendAddToList);
        QSignalSpy commands(m_menu.get(), &CDownloadPopMenu::sendMainMenuCommand);
        for (const char *name : {"pauseTask", "startTask", "openFolder"}) {
            // Every click closes the menu, so each round opens it afresh and fetches the play-list
            // panel again instead of reusing the pointer from above.
            m_menu->setPosAndStatusAndList(QPoint(100, 100), states({4, 4}));
            enter(m_menu->mainMenu()->getItem("addToList"));
            QTest::mouseClick(m_menu->secondMenu()->getItem(name), Qt::LeftButton);
        }
        QCOMPARE(commands.count(), 0);
        QCOMPARE(named.count(), 3);
        QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("pauseTask"));
    }

    // The main panel opens at the pointer, upwards or leftwards where it
    // would leave the desktop; the play-list panel beside it, on its left
    // where the right has no room, lifted 110 px above the bottom where it
    // would reach it.
    void playListPanelPlacement_data()
    {
        // The flags say how each panel is expected to move on the 1280 x 800 desktop that init()
        // sets.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("mainUp");
        QTest::addColumn<bool>("mainLeft");
        QTest::addColumn<bool>("listsLifted");
        QTest::addColumn<bool>("listsLeft");
        QTest::newRow("room") << QPoint(100, 100) << false << false << false << false;
        QTest::newRow("near the bottom") << QPoint(100, 700) << true << false << false << false;
        QTest::newRow("near the right edge") << QPoint(1200, 100) << false << true << false << true;
        // Not lifted, although the pointer is close to the bottom: the main panel has already
        // moved up, and the play-list panel takes its height from there.
        QTest::newRow("corner") << QPoint(1200, 760) << true << true << false << true;
        QTest::newRow("top left corner") << QPoint(0, 0) << false << false << false << false;
        // Room for the main panel on the right, none for the list beside it.
        QTest::newRow("list at the right edge") << QPoint(1100, 100) << false << false << false << true;
        // The main panel fits into the 200 px below y 600. The play-list panel would start at 648,
        // which leaves it 152 px, too little for its five rows.
        QTest::newRow("list at the bottom") << QPoint(100, 600) << false << false << true << false;
    }
    void playListPanelPlacement()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, mainUp);
        QFETCH(bool, mainLeft);
        QFETCH(bool, listsLifted);
        QFETCH(bool, listsLeft);
        m_menu->getChildMenuList({"A", "B", "C"});
        m_menu->setPosAndStatusAndList(at, states({4}));
        SecondLevel *main = m_menu->mainMenu();
        SecondLevel *lists = m_menu->secondMenu();
        // Expected positions are computed from the real panel sizes, so a change of row height or
        // width needs no new numbers. A panel that opens leftwards has its right edge at the
        // pointer.
        QCOMPARE(main->pos(), QPoint(mainLeft ? at.x() - main->width() : at.x(),
                                     mainUp ? at.y() - main->height() : at.y()));
        enter(main->getItem("addToList"));
        QVERIFY(lists->isVisible());
        const int x = listsLeft ? main->x() - lists->width() : main->x() + main->width();
        // Normally 48 px below the top of the main panel. When lifted, the lower edge lands at 800
        // - 110 = 690, whatever the panel's height.
        const int y = listsLifted ? 800 - lists->height() - 110 : main->y() + 48;
        QCOMPARE(lists->pos(), QPoint(x, y));
        // Checked apart from the formulas above, so a wrong expectation that pushes a panel off
        // the desktop is noticed as well.
        const QRect desktop(0, 0, 1280, 800);
        QVERIFY(desktop.contains(main->geometry()));
        QVERIFY(desktop.contains(lists->geometry()));
        // Moving on to another main row must hide the play-list panel again.
        enter(main->getItem("deleteTask"));
        QVERIFY(!lists->isVisible());
    }

    // The plug-in's build of the toolkit: its own pictures, whatever folder
    // a node or the owner names.
    void toolkitPictures()
    {
        // Both nodes name folders that do not exist in the resources; neither may appear in the
        // style sheets. The node named line1 becomes a separator, found by getLine() and not by
        // getItem().
        QList<MenuItemNode> nodes;
        MenuItemNode line;
        line.m_objectName = "line1";
        line.m_nextIcon = "/somewhere/else";
        MenuItemNode row;
        row.m_objectName = "r";
        row.m_command = "Row";
        row.m_nextIcon = "/elsewhere/arrow.png";
        nodes << line << row;
        SecondLevel panel(nodes);
        QVERIFY(panel.getLine("line1")->styleSheet().contains(":/downloadMenu/Resource/menu_line.png"));
        QVERIFY(!panel.getItem("line1"));
        // Changing the background folder, here to an empty one, must not redirect the pictures
        // either.
        panel.setBGPic(QString());
        QVERIFY(panel.getLine("line1")->styleSheet().contains(":/downloadMenu/Resource/menu_line.png"));
        QVERIFY(panel.getItem("r")->findChild<QLabel *>("bg_label")->styleSheet()
                    .contains(":/downloadMenu/Resource/menu_selected.png"));
        // A style sheet may name a picture that cannot be loaded, so one is loaded to prove that
        // the resource is built in.
        QVERIFY(QPixmap(":/downloadMenu/Resource/menu_selected.png").width() > 0);
        // A press on a panel that starts with a separator.
        panel.show();
        // Aims near the top edge, where the separator is and no row. Nothing is compared
        // afterwards; the test is that press and release come back.
        QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(panel.width() / 2, 16));
        QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(panel.width() / 2, 16));
    }

    void scrollButtonsForALongPanel()
    {
        // Has to come before the menu is opened. Twelve names plus the two fixed rows make 14,
        // more than the 10 that fit.
        useDesktop(1280, 280); // room for 10 rows
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("list %1").arg(i);
        m_menu->getChildMenuList(names);
        m_menu->setPosAndStatusAndList(QPoint(10, 10), states({4}));
        const QList<CScrollButton *> buttons = m_menu->secondMenu()->findChildren<CScrollButton *>();
        QCOMPARE(buttons.size(), 2);
        // The picture may be set on the button itself or on a widget inside it, so the style
        // sheets of both are gathered.
        QStringList pictures;
        for (const CScrollButton *button : buttons) {
            pictures << button->styleSheet();
            for (const QWidget *part : button->findChildren<QWidget *>())
                pictures << part->styleSheet();
        }
        const QString all = pictures.join(' ');
        // The full resource path goes in front of each name, so "bup.png" cannot be satisfied by
        // "bgup.png". The last two are matched by prefix only.
        for (const char *name : {"bup.png", "bgup.png", "bdown", "bgdown"})
            QVERIFY2(all.contains(QLatin1String(":/downloadMenu/Resource/") + QLatin1String(name)), qPrintable(all));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output is included after it.
HARMOVO_TEST_MAIN(TestDownloadMenu)
#include "tst_downloadmenu.moc"
