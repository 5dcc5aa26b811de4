// The song tables' row menu (its list panels, clicks, placement and
// re-skinning) and the text-list menus on a 1280 x 800 desktop with the
// pointer set by the test: offscreen, and on an X server with the real
// pointer.

#include "app/menus/GlobalMenuItem.h"
#include "app/menus/ListRightMenu.h"
#include "app/menus/SecondLevel.h"
#include "app/menus/TextListMenus.h"
#include "tests/common/TestSupport.h"
#include "tests/menus/MenuLines.h"
#include "tests/menus/PopupPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Callers use the result without a null check, so the id has to name a row that the panel holds.
GlobalMenuItem *row(SecondLevel *panel, const QString &id)
{
    return panel->getItem(id);
}

// The position is local to the row, and the event goes to the row widget itself, wherever the real
// pointer is.
void click(SecondLevel *panel, const QString &id)
{
    QTest::mouseClick(row(panel, id), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
}

// The order comes from the node list but the texts from the panel's own rows, so a comparison
// fails if the two disagree. Nodes without a command are skipped, as they have no caption to
// compare.
QStringList captions(SecondLevel *panel, const QList<MenuItemNode> &nodes)
{
    QStringList texts;
    for (const MenuItemNode &node : nodes)
        if (!node.m_command.isEmpty())
            texts << row(panel, node.m_objectName)->itemText();
    return texts;
}

using MenuTest::placedAt;

// The press carries the pointer's current position translated into the panel's coordinates. A test
// therefore sets the pointer first, and the resulting point may lie outside the panel, which is
// how a press elsewhere is imitated.
void press(QWidget *panel)
{
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(QCursor::pos()));
}

// The row menu as a table holds it.
struct Table
{
    Table()
        : menu(&table)
    {
        table.resize(300, 300);
        // The window flags make the menu a window of its own although the table stays its parent.
        menu.setParent(&table, Qt::ToolTip | Qt::FramelessWindowHint);
        menu.hideAllMenu();
    }
    // The table is declared before the menu so that the menu is destroyed first and leaves its
    // parent. In the other order the table's destructor would try to delete a child that is a
    // member and not a heap object.
    QWidget table;
    ListRightMenu menu;
};

// What a table's owner can see of the menu's panels: sizes, rows shown and
// enabled, pictures.
QStringList stateOf(ListRightMenu &menu)
{
    QStringList state;
    // The panels are visited in a fixed order, which lets two menus be compared line by line.
    for (SecondLevel *panel : {menu.mainPanel(), menu.searchPanel(), menu.addToPanel(), menu.moveToPanel(),
                               menu.addPanel()}) {
        state << QStringLiteral("%1 %2x%3").arg(panel->objectName()).arg(panel->width()).arg(panel->height());
        // isVisibleTo tells whether the row would show if its panel were open, so the states of
        // closed panels can be compared as well.
        for (GlobalMenuItem *item : panel->findChildren<GlobalMenuItem *>())
            state << QStringLiteral("%1 %2 %3 %4,%5").arg(item->objectName()).arg(item->isVisibleTo(panel))
                         .arg(item->getItemEnable()).arg(item->x()).arg(item->y());
        // The skin's picture paths sit in the labels' style sheets, so a panel with the wrong skin
        // differs here.
        for (QLabel *label : panel->findChildren<QLabel *>())
            state << label->styleSheet();
    }
    return state;
}

} // namespace

// The row-menu tests build a fresh Table, drive it by direct calls or simulated clicks, and read
// the outcome from signal spies, panel visibility and panel positions. The text-list tests at the
// end create their menus directly. The pointer position outlives a test, so a test that checks
// placement by the pointer sets it first.
class RowMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and data row. The placement tests work out their
    // expected positions from this 1280 x 800 size.
    void init() { qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800"); }

    void theListPanelsNumberTheirRows_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("indexes");
        // The first row has index -1, the names count from 0, and the new-list row follows them,
        // so its index equals the number of names: 0 here, 2 with two names.
        QTest::newRow("no names") << QStringList() << QStringList{"播放列表", "添加到新列表"} << QList<int>{-1, 0};
        QTest::newRow("two names") << QStringList{"Road", "夜"}
                                   << QStringList{"播放列表", "Road", "夜", "添加到新列表"}
                                   << QList<int>{-1, 0, 1, 2};
    }

    void theListPanelsNumberTheirRows()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, indexes);
        Table table;
        table.menu.updateMoveToAddToMenu(names);
        QCOMPARE(captions(table.menu.addToPanel(), table.menu.getAddToMenulist()), rows);
        QCOMPARE(captions(table.menu.moveToPanel(), table.menu.getMoveToMenulist()), rows);
        QSignalSpy addTo(&table.menu, &ListRightMenu::sendAddTo);
        QSignalSpy moveTo(&table.menu, &ListRightMenu::sendMoveTo);
        for (int index : indexes) {
            const QString id = QStringLiteral("rmplay%1").arg(index);
            // A click on a list row closes the main panel, so the menu is opened again for the
            // next index.
            table.menu.setMenuShow(QPoint(100, 100));
            table.menu.respEnteredAddTo();
            click(table.menu.addToPanel(), id);
            QVERIFY(!table.menu.mainPanel()->isVisible());
            // The move-to row is clicked without a call that opens its panel; it has to report its
            // index all the same.
            click(table.menu.moveToPanel(), id);
        }
        // The counts are checked first because a failed comparison leaves the function, so the
        // loop below cannot read past the end of a spy.
        QCOMPARE(addTo.count(), indexes.size());
        QCOMPARE(moveTo.count(), indexes.size());
        for (int i = 0; i < indexes.size(); ++i) {
            QCOMPARE(addTo.at(i).first().toInt(), indexes.at(i));
            QCOMPARE(moveTo.at(i).first().toInt(), indexes.at(i));
        }
    }

    void theSameListsKeepThePanelsAsNewOnes()
    {
        Table table;
        const QStringList names{QStringLiteral("Road"), QStringLiteral("夜")};
        table.menu.updateMoveToAddToMenu(names);
        // A QPointer turns null when its object is destroyed, which lets the test tell a reused
        // panel from a replaced one.
        QPointer<SecondLevel> addTo = table.menu.addToPanel();
        QPointer<SecondLevel> moveTo = table.menu.moveToPanel();
        // Positions here count from 0 while the row ids start at -1, so position 0 greys the row
        // "rmplay-1".
        table.menu.setMoveAddItemEnable(0, false);
        table.menu.setMenuShow(QPoint(100, 100));
        table.menu.respEnteredAddTo();

        // An unchanged list keeps the panel objects, but they must behave like new ones: closed,
        // and with the greyed row enabled again.
        table.menu.updateMoveToAddToMenu(names);
        QCOMPARE(table.menu.addToPanel(), addTo.data());
        QCOMPARE(table.menu.moveToPanel(), moveTo.data());
        QVERIFY(!addTo->isVisible());
        QVERIFY(row(addTo, QStringLiteral("rmplay-1"))->getItemEnable());
        QVERIFY(row(moveTo, QStringLiteral("rmplay-1"))->getItemEnable());
        QSignalSpy sent(&table.menu, &ListRightMenu::sendAddTo);
        click(addTo, QStringLiteral("rmplay1"));
        // Exactly one signal also shows that the second update did not connect the kept rows
        // twice.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toInt(), 1);

        // Another list: new panels.
        table.menu.updateMoveToAddToMenu(names + QStringList{QStringLiteral("新")});
        // The replaced panels are deleted through the event queue, and without a running event
        // loop that deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!addTo);
        // Three names plus the first row and the new-list row make five.
        QCOMPARE(captions(table.menu.addToPanel(), table.menu.getAddToMenulist()).size(), 5);
    }

    void rowsThatOpenPanelsOrAreGreyedSendNothing()
    {
        Table table;
        SecondLevel *main = table.menu.mainPanel();
        // This row is tested for being greyed; the other three clicked below are the ones that
        // open panels.
        table.menu.setMainItemEnable(QStringLiteral("rmorderring"), false);
        table.menu.setMenuShow(QPoint(100, 100));
        QSignalSpy commands(&table.menu, &ListRightMenu::sendMainMenuCommand);
        for (const char *id : {"rmorderring", "rmaddto", "rmsearch", "rmmoveto"})
            click(main, QString::fromLatin1(id));
        QCOMPARE(commands.count(), 0);
        QVERIFY(main->isVisible());
        // A plain command row serves as the counter-check: it sends its caption, not its id, and
        // closes the panel that the earlier clicks left open.
        click(main, QStringLiteral("rmdelete"));
        QCOMPARE(commands.takeFirst().first().toString(), QStringLiteral("删除"));
        QVERIFY(!main->isVisible());
    }

    void theMainAndTheAddPanelNeverOpenTogether()
    {
        Table table;
        table.menu.setMenuShow(QPoint(100, 100));
        // The main panel is still open at this point, so opening the add panel has to close it;
        // the next call tests the opposite direction.
        table.menu.setAddMenuShow(QPoint(120, 120));
        QVERIFY(!table.menu.mainPanel()->isVisible());
        QVERIFY(table.menu.addPanel()->isVisible());
        table.menu.setMenuShow(QPoint(100, 100));
        QVERIFY(!table.menu.addPanel()->isVisible());
        QVERIFY(table.menu.mainPanel()->isVisible());
        QSignalSpy added(&table.menu, &ListRightMenu::sendRBAddCommand);
        table.menu.setAddMenuShow(QPoint(120, 120));
        click(table.menu.addPanel(), QStringLiteral("rmaddlocalsong"));
        QCOMPARE(added.takeFirst().first().toString(), QStringLiteral("添加本地歌曲..."));
    }

    void rebuiltPanelsTakeTheStoredPictures()
    {
        Table table;
        // The picture path is set before the list changes, so the panels built by the update can
        // get it only from what the menu has stored.
        table.menu.setBGPic(QStringLiteral("/skin/two"));
        table.menu.updateMoveToAddToMenu({QStringLiteral("Road")});
        for (SecondLevel *panel : {table.menu.addToPanel(), table.menu.moveToPanel()}) {
            // The sheets are gathered into one text, so a single label with the new path is enough
            // to pass, and a failure prints them all.
            const QStringList sheets = [panel] {
                QStringList all;
                for (QLabel *label : panel->findChildren<QLabel *>())
                    all << label->styleSheet();
                return all;
            }();
            QVERIFY2(sheets.join(QLatin1Char('\n')).contains(QStringLiteral("/skin/two/")),
                     qPrintable(sheets.join(QLatin1Char('\n'))));
        }
    }

    void whatIsSetBeforeTheFirstUseHoldsOnceThePanelsAreMade()
    {
        // The panels are made when first needed; the owner's settings and
        // the skin's pictures from before must be on them as on panels made
        // at once, a list update undoing the list rows' settings alike.
        auto settle = [](ListRightMenu &menu) {
            menu.setBGPic(QStringLiteral("/skin/two"));
            menu.restoreLayout();
            menu.setMainItemShown(QStringLiteral("rmaddto"), false);
            menu.setMainItemEnable(QStringLiteral("rmorderring"), false);
            menu.setUpDownLoadItemEnabled(false);
            menu.setSearchItemEnable(1, false);
            menu.setMoveAddItemEnable(0, false);
            // This update cancels the greying of position 0 set just before it.
            menu.updateMoveToAddToMenu({QStringLiteral("Road")});
            menu.setMoveAddItemEnable(1, false);
            // The names are the same as in the previous update, so this takes the path that keeps
            // the panels. It must cancel the greying of position 1 just as a rebuild would.
            menu.updateMoveToAddToMenu({QStringLiteral("Road")});
            // No update follows, so this setting stays. With one name, position 2 is the row
            // "rmplay1", the new-list row.
            menu.setMoveAddItemEnable(2, false);
        };
        Table made;
        // Asking for a panel makes this menu's panels before the settings arrive, while the second
        // menu receives the same settings first.
        made.menu.mainPanel();
        settle(made.menu);
        Table later;
        settle(later.menu);
        // The made menu's replaced list panels go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList expected = stateOf(made.menu);
        QCOMPARE(stateOf(later.menu), expected);
        // Two menus that both lack the pictures would compare equal, so the path is looked for
        // separately.
        QVERIFY(expected.join(QLatin1Char('\n')).contains(QStringLiteral("/skin/two/")));
        QVERIFY(!later.menu.getItemVisible(QStringLiteral("rmaddto")));
        QVERIFY(!row(later.menu.addToPanel(), QStringLiteral("rmplay1"))->getItemEnable());
        QVERIFY(row(later.menu.addToPanel(), QStringLiteral("rmplay0"))->getItemEnable());
    }

    void visibilityOperations()
    {
        Table table;
        QVERIFY(table.menu.getItemVisible(5));
        // Passing true hides the row. Index 5 and the id "rmmoveto" reach the same row, and both
        // forms must agree.
        table.menu.setHideShowMoveTo(true);
        QVERIFY(!table.menu.getItemVisible(5));
        QVERIFY(!table.menu.getItemVisible(QStringLiteral("rmmoveto")));
        QVERIFY(!table.menu.getItemVisible(-1));
        QVERIFY(!table.menu.getItemVisible(7));
        QVERIFY(!table.menu.getItemVisible(QStringLiteral(" ")));

        SecondLevel *add = table.menu.addPanel();
        const int fullHeight = add->height();
        // Each entry names the rows above and below a visible separator, joined by a bar.
        QCOMPARE(MenuTest::shownSeparators(add),
                 QStringList({"rmaddlocalfilesong|rmaddquzosong", "rmaddurl|rmupload"}));
        table.menu.setUpDownLoadItemEnabled(false);
        const int shortHeight = add->height();
        QVERIFY(shortHeight < fullHeight);
        QVERIFY(!add->itemIsVisible(QStringLiteral("rmupload")));
        // The add menu over an empty list: no separator under its last row.
        QCOMPARE(MenuTest::shownSeparators(add), QStringList({"rmaddlocalfilesong|rmaddquzosong"}));
        // Repeating the switch would expose a height that is adjusted by small steps and drifts,
        // instead of returning to the same two values.
        for (int i = 0; i < 10; ++i) {
            table.menu.setUpDownLoadItemEnabled(true);
            QCOMPARE(add->height(), fullHeight);
            table.menu.setUpDownLoadItemEnabled(false);
            QCOMPARE(add->height(), shortHeight);
        }
    }

    void aClickWhoseHandlerRebuildsTheListsRunsClean()
    {
        // The owner answers "a new list" by rebuilding the panels inside the
        // click's own signal (the row under the click must outlive it).
        Table table;
        table.menu.updateMoveToAddToMenu({QStringLiteral("Road")});
        QList<int> chosen;
        // The handler runs directly inside the signal, so the panels are replaced while the click
        // on one of their rows is still being processed.
        connect(&table.menu, &ListRightMenu::sendAddTo, &table.menu, [&](int index) {
            chosen << index;
            table.menu.updateMoveToAddToMenu({QStringLiteral("Road"), QStringLiteral("新建列表1")});
        });
        QPointer<SecondLevel> old = table.menu.addToPanel();
        table.menu.setMenuShow(QPoint(100, 100));
        table.menu.respEnteredAddTo();
        // With one name, "rmplay1" is the new-list row.
        click(old, QStringLiteral("rmplay1"));
        QCOMPARE(chosen, QList<int>({1}));
        // The old panel is hidden and replaced but still exists, because its deletion waits in the
        // event queue until the click has finished.
        QVERIFY(old);
        QVERIFY(!old->isVisible());
        QVERIFY(table.menu.addToPanel() != old);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        // The new panel answers; a click on the hidden old one could not.
        table.menu.respEnteredAddTo();
        // The list now has two names, which moves the new-list row to index 2. The handler then
        // passes the same two names again.
        click(table.menu.addToPanel(), QStringLiteral("rmplay2"));
        QCOMPARE(chosen, QList<int>({1, 2}));
    }

    void theMenuTakesItsParentlessPanelsAlong()
    {
        QPointer<SecondLevel> search;
        QPointer<SecondLevel> add;
        {
            Table table;
            search = table.menu.searchPanel();
            add = table.menu.addPanel();
            // Having no parent, these panels are not deleted by Qt's object tree; the menu has to
            // delete them itself.
            QVERIFY(!search->parent() && !add->parent());
        }
        // No events are delivered between the end of the block and this check, so the panels must
        // be gone as soon as the menu is destroyed.
        QVERIFY(!search);
        QVERIFY(!add);
    }

    // The main panel open at (200, 200), the pointer elsewhere: the list
    // and search panels open at the pointer; where one would leave the
    // desktop on the right it opens left of the main panel, the list panel
    // lifted 110 px above the bottom, the search panel moved up onto it.
    void theListPanelsStayOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<bool>("leftOfMain");
        QTest::addColumn<bool>("searchUp");
        QTest::newRow("middle") << QPoint(400, 300) << false << false << false;
        // With the pointer at y 780 the list panel's top is expected at 690 minus its height, and
        // the search panel's at 800 minus its height.
        QTest::newRow("bottom") << QPoint(400, 780) << true << false << true;
        QTest::newRow("right") << QPoint(1260, 300) << false << true << false;
    }

    void theListPanelsStayOnTheDesktop()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, lifted);
        QFETCH(bool, leftOfMain);
        QFETCH(bool, searchUp);
        Table table;
        table.menu.updateMoveToAddToMenu({QStringLiteral("Road"), QStringLiteral("夜")});
        table.menu.setMenuShow(QPoint(200, 200));
        SecondLevel *main = table.menu.mainPanel();
        // The pointer is moved after the main panel has opened, so a panel placed by the main
        // panel's opening point would be caught.
        QCursor::setPos(pointer);
        table.menu.respEnteredAddTo();
        SecondLevel *panel = table.menu.addToPanel();
        const QPoint at = placedAt(panel);
        QCOMPARE(at.y(), lifted ? 800 - panel->height() - 110 : pointer.y());
        QCOMPARE(at.x(), leftOfMain ? main->x() - panel->width() : pointer.x());

        table.menu.respEnteredSearch();
        // Opening the search panel closes the list panel, so the two do not stand open together.
        QVERIFY(!panel->isVisible());
        SecondLevel *search = table.menu.searchPanel();
        QCOMPARE(placedAt(search), QPoint(leftOfMain ? main->x() - search->width() : pointer.x(),
                                          searchUp ? 800 - search->height() : pointer.y()));
    }

    // Right-clicked at `at`, the main panel (and, over the empty part of a
    // list, the add panel) opens whole: upwards and leftwards of the point
    // where it would leave the desktop. With the pointer on "在苇音曲库中搜索"
    // or "添加到", the search and add-to panels open beside the main panel,
    // never over it, on its left where the right has no room; the add-to
    // panel lifted 110 px above the bottom where it would reach it, the
    // search panel moved up just onto the desktop.
    void theMenuOpensWholeNearEachEdge_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("subLeft");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<bool>("searchUp");
        QTest::newRow("middle") << QPoint(400, 300) << false << false << false << false << false;
        QTest::newRow("top left corner") << QPoint(0, 0) << false << false << false << false << false;
        // The main panel opens upwards from 790, which brings its search row high enough for the
        // search panel to open downwards, while the add-to panel still has to be lifted.
        QTest::newRow("bottom edge") << QPoint(400, 790) << true << false << false << true << false;
        // Below y 574 there are 226 px, enough for the main panel to open downwards, but its two
        // sub-panels start at rows further down and must move up.
        QTest::newRow("just above the bottom") << QPoint(400, 574) << false << false << false << true << true;
        QTest::newRow("right edge") << QPoint(1270, 300) << false << true << true << false << false;
        QTest::newRow("bottom right corner") << QPoint(1279, 790) << true << true << true << true << false;
        // The main panel has room, its sub-panels have none on the right.
        QTest::newRow("near the right edge") << QPoint(1050, 300) << false << false << true << false << false;
    }

    void theMenuOpensWholeNearEachEdge()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, up);
        QFETCH(bool, left);
        QFETCH(bool, subLeft);
        QFETCH(bool, lifted);
        QFETCH(bool, searchUp);
        const QRect desktop(0, 0, 1280, 800);
        // The expected corner mirrors the panel about the clicked point: at x 1270 with no room on
        // the right, the panel's x is 1270 minus its width.
        auto opened = [&](SecondLevel *panel) {
            return QPoint(left ? at.x() - panel->width() : at.x(), up ? at.y() - panel->height() : at.y());
        };
        Table table;
        table.menu.updateMoveToAddToMenu({QStringLiteral("Road"), QStringLiteral("夜")});

        // The add panel is checked first, since opening the main panel afterwards closes it.
        table.menu.setAddMenuShow(at);
        SecondLevel *add = table.menu.addPanel();
        QCOMPARE(placedAt(add), opened(add));
        QVERIFY(desktop.contains(QRect(placedAt(add), add->size())));

        table.menu.setMenuShow(at);
        SecondLevel *main = table.menu.mainPanel();
        const QPoint corner = placedAt(main);
        QCOMPARE(corner, opened(main));
        // Beside the main panel as it stands (offscreen, with its frame).
        auto besideMain = [&](SecondLevel *panel) {
            // The sub-panel touches the main panel's edge without covering it: its own width is
            // subtracted on the left, the main panel's width is added on the right.
            return subLeft ? main->x() - panel->width() : main->x() + main->width();
        };
        const QPoint onAddTo = row(main, QStringLiteral("rmaddto"))->mapToGlobal(QPoint(20, 14));
        // The pointer now stands on a row inside the main panel, so x is expected from the panel's
        // edge and just y from the pointer. In the previous test the pointer was outside, and x
        // followed it where there was room.
        QCursor::setPos(onAddTo);
        table.menu.respEnteredAddTo();
        SecondLevel *addTo = table.menu.addToPanel();
        QCOMPARE(placedAt(addTo),
                 QPoint(besideMain(addTo), lifted ? 800 - addTo->height() - 110 : onAddTo.y()));
        QVERIFY(desktop.contains(QRect(placedAt(addTo), addTo->size())));

        const QPoint onSearch = row(main, QStringLiteral("rmsearch"))->mapToGlobal(QPoint(20, 14));
        // The row's position is taken from the main panel as placed, so the expected y follows the
        // panel when it has opened upwards.
        QCursor::setPos(onSearch);
        table.menu.respEnteredSearch();
        QVERIFY(!addTo->isVisible());
        SecondLevel *search = table.menu.searchPanel();
        QCOMPARE(placedAt(search), QPoint(besideMain(search), searchUp ? 800 - search->height() : onSearch.y()));
        QVERIFY(desktop.contains(QRect(placedAt(search), search->size())));
    }

    // A row's search button opens the search panel at the pointer, kept on
    // the desktop.
    void theSearchButtonOpensThePanelAtThePointer_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("left");
        QTest::newRow("middle") << QPoint(400, 300) << false << false;
        QTest::newRow("bottom") << QPoint(400, 780) << true << false;
        QTest::newRow("right") << QPoint(1260, 300) << false << true;
    }

    void theSearchButtonOpensThePanelAtThePointer()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, up);
        QFETCH(bool, left);
        Table table;
        QCursor::setPos(pointer);
        // The main panel has not been opened here, so there is nothing to stand beside and the
        // pointer alone decides the place.
        table.menu.respEnteredSearch();
        SecondLevel *search = table.menu.searchPanel();
        // Near the bottom the panel ends at the pointer and not at the desktop's edge: at y 780
        // its top is 780 minus its height, where the panel beside an open menu would use 800.
        QCOMPARE(placedAt(search), QPoint(left ? pointer.x() - search->width() : pointer.x(),
                                          up ? pointer.y() - search->height() : pointer.y()));
    }

    void aPressOnItsOwnMainRowKeepsTheMenuOpen()
    {
        Table table;
        table.menu.setMenuShow(QPoint(200, 200));
        // Pending events are handled first, before the row's place on the screen is worked out.
        QCoreApplication::processEvents();
        SecondLevel *main = table.menu.mainPanel();
        GlobalMenuItem *addTo = row(main, QStringLiteral("rmaddto"));
        // The pointer is on the main panel's row while the press is sent to the sub-panel, so the
        // position in the event lies on the menu itself.
        QCursor::setPos(addTo->mapToGlobal(QPoint(20, 10)));
        table.menu.respEnteredAddTo();
        SecondLevel *panel = table.menu.addToPanel();
        QVERIFY(panel->isVisible());
        // What the panel does with the press itself is its own affair; the
        // menu closes nothing.
        press(panel);
        QVERIFY(main->isVisible());

        // The first press may have closed the sub-panel, so it is opened again before the second
        // case.
        table.menu.respEnteredAddTo();
        // This point is away from the main panel opened at (200, 200), so the press counts as one
        // outside and closes both panels.
        QCursor::setPos(QPoint(1000, 50));
        press(panel);
        QVERIFY(!panel->isVisible());
        QVERIFY(!main->isVisible());
    }

    // --- the text-list menus ---

    void aMenuListReplacesItsRows()
    {
        Menu menu(nullptr);
        menu.setMenuList({QStringLiteral("a"), QStringLiteral("b")});
        menu.setMenuList({QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
        // Three rows of 25 px give the height of 75; rows left over from the first list would make
        // it larger.
        QCOMPARE(menu.size(), QSize(180, 75));
        // The children are counted without delivering deferred deletions, so the old rows must
        // have left the menu by the time setMenuList returns.
        QCOMPARE(menu.findChildren<Item *>().size(), 3);
        QList<int> ys;
        for (Item *item : menu.items())
            ys << item->y();
        QCOMPARE(ys, QList<int>({0, 25, 50}));
        NewItemLabel *label = menu.items().first()->label();
        QCOMPARE(label->leftPart()->text(), QStringLiteral("Pre"));
        QCOMPARE(label->rightPart()->text(), QStringLiteral("end"));
        QCOMPARE(label->rightPart()->x(), 135);
        QCOMPARE(label->caption()->text(), QStringLiteral("c"));

        // An empty list is valid: the width stays, the height drops to 0 and no row remains.
        menu.setMenuList({});
        QCOMPARE(menu.size(), QSize(180, 0));
        QCOMPARE(menu.findChildren<Item *>().size(), 0);
    }

    void aClickOnARowLabelReportsItsCaption()
    {
        Menu menu({QStringLiteral("a"), QStringLiteral("b")}, nullptr);
        menu.show();
        QSignalSpy clicked(&menu, &Menu::sendClickItem);
        // The click lands on the caption inside the row's label, so it has to pass through the
        // nested widgets to reach the menu's signal.
        QTest::mouseClick(menu.items().at(1)->label()->caption(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("b"));
    }

    void changeColourStylesTheCaptionAndTheHover()
    {
        NewItemLabel label(nullptr);
        QCOMPARE(label.caption()->text(), QStringLiteral("default text"));
        label.changeColor(QColor(10, 20, 30));
        QCOMPARE(label.caption()->styleSheet(), QStringLiteral("color:rgb(10,20,30);"));
        // The hover background takes the same colour as the caption with an alpha of 80, so the
        // two change together.
        QCOMPARE(label.hoverBackground()->styleSheet(), QStringLiteral("background-color:rgba(10,20,30,80);"));
    }

    void theSongMenuOpensItsSecondLevel()
    {
        RightBtnMenu menu(nullptr);
        menu.show();
        // A left click must not open the list; the right click that follows does, at the clicked
        // point.
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(!menu.mainList()->isVisible());
        QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
        QVERIFY(menu.mainList()->isVisible());
        QCOMPARE(menu.mainList()->pos(), QPoint(40, 30));

        const QList<Item *> rows = menu.mainList()->items();
        QEvent enter(QEvent::Enter);
        // The enter event is sent straight to the row, so hovering is tested without moving the
        // pointer.
        QCoreApplication::sendEvent(rows.at(3), &enter);
        QVERIFY(menu.nextList()->isVisible());
        // The second list stands 180 px right of the first and 50 px lower, here at (220, 80).
        QCOMPARE(menu.nextList()->pos(), QPoint(40 + 180, 30 + 50));
        QStringList texts;
        for (Item *item : menu.nextList()->items())
            texts << item->label()->caption()->text();
        QCOMPARE(texts, QStringList({QStringLiteral("按歌曲"), QStringLiteral("按歌手"), QStringLiteral("按专辑")}));

        QSignalSpy chosen(&menu, &RightBtnMenu::sendClickEvent);
        QTest::mouseClick(menu.nextList()->items().at(1), Qt::LeftButton);
        // takeFirst also removes the signal, so the check further down sees the next click and not
        // this one again.
        QCOMPARE(chosen.takeFirst().first().toString(), QStringLiteral("按歌手"));

        // Entering a row without a second level has to close the one still open.
        QCoreApplication::sendEvent(rows.at(6), &enter);
        QVERIFY(!menu.nextList()->isVisible());
        QTest::mouseClick(rows.at(6)->label(), Qt::LeftButton);
        QCOMPARE(chosen.takeFirst().first().toString(), QStringLiteral("删除"));
    }

    void thePlainMenuRunsAtTheOrigin()
    {
        QPoint shownAt(-1, -1);
        // The menu runs its popup inside the constructor, which blocks until the popup closes. The
        // timer is therefore queued beforehand and fires in the popup's own event loop, where it
        // records the position and closes it.
        QTimer::singleShot(0, this, [&shownAt] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shownAt = placedAt(popup);
                popup->close();
            }
        });
        RightMenu menu({QStringLiteral("one"), QStringLiteral("two")}, nullptr);
        // If no popup was active when the timer fired, the position is still (-1, -1) and this
        // comparison fails.
        QCOMPARE(shownAt, QPoint(0, 0));
        QCOMPARE(menu.size(), QSize(80, 50));
        QCOMPARE(menu.menu()->actions().size(), 2);
        QCOMPARE(menu.contextMenuPolicy(), Qt::CustomContextMenu);
    }
};

HARMOVO_TEST_MAIN(RowMenuTest)
#include "tst_rowmenu.moc"
