// The pointer's way through a cascade of panels on a real X server: the
// topmost pop-up receives every pointer event, so it hands the moves over
// other panels on to them, and no menu machinery opens anything by itself.

#include "app/menus/GlobalMainMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "tests/common/TestSupport.h"

#include <QCursor>
#include <QSignalSpy>

namespace {

// The main menu of a player window, opened at `at` with the real pointer
// resting at `pointer`.
struct MainMenuRig
{
    // The members depend on their order: the window is built first, the menu takes its address,
    // and the main panel is looked up in the finished menu. Destruction runs the other way, so the
    // menu is gone before the window it points to.
    struct Window : QWidget
    {
        Window() { resize(320, 545); }
    } window;
    GlobalMainMenu menu{&window};
    SecondLevel *main = menu.panel(QStringLiteral("gMainMenu"));

    // The pointer is placed before the menu opens, so the panels appear with it already at rest at
    // a known spot. The result must be checked by the caller, since it is false when the main
    // panel is not exposed in time.
    bool open(const QPoint &pointer, const QPoint &at)
    {
        QCursor::setPos(pointer);
        menu.setMenuShow(at);
        return QTest::qWaitForWindowExposed(main);
    }
};

// The number ends both the id and the caption, so rows("b", 3) gives b0, b1 and b2 with the
// captions "B row 0" to "B row 2". Tests look rows up by these ids.
QList<MenuItemNode> rows(const QString &prefix, int count)
{
    QList<MenuItemNode> nodes;
    for (int i = 0; i < count; ++i) {
        MenuItemNode node;
        node.m_objectName = prefix + QString::number(i);
        node.m_command = prefix.toUpper() + QStringLiteral(" row ") + QString::number(i);
        nodes << node;
    }
    return nodes;
}

// Gives screen coordinates, as QCursor needs them. The result holds only while the panel stays
// where it is, so call this after the panel has been placed.
QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Moves the real pointer in a few steps, as a hand would.
void glide(const QPoint &from, const QPoint &to)
{
    // The start point itself is not set again and step 4 lands exactly on the target: a way of 100
    // px goes over 25, 50, 75 and 100. The wait after each step runs the event loop, so the panels
    // handle one move before the next one comes.
    for (int step = 1; step <= 4; ++step) {
        QCursor::setPos(from + (to - from) * step / 4);
        QTest::qWait(40);
    }
}

} // namespace

class TestMenuPointer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class. The tests need a server that
        // turns QCursor::setPos() into real pointer events.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run through xvfb-run)");
    }

    void movesOverAnotherPanelEnterItsRows()
    {
        QList<MenuItemNode> leftNodes = rows(QStringLiteral("a"), 3);
        QList<MenuItemNode> rightNodes = rows(QStringLiteral("b"), 3);
        SecondLevel left(leftNodes, nullptr);
        SecondLevel right(rightNodes, nullptr);
        left.move(200, 200);
        left.show();
        QVERIFY(QTest::qWaitForWindowExposed(&left));
        // Puts the right panel flush against the left one, so the pointer crosses from one to the
        // other without a gap. The width is already final here, as the rows are laid out on
        // construction.
        right.move(200 + left.width(), 200);
        right.show();
        QVERIFY(QTest::qWaitForWindowExposed(&right));
        QTest::qWait(100);

        // The spies start after the wait, so signals caused by the opening of the panels are not
        // counted below.
        QSignalSpy rightEntered(&right, &SecondLevel::sendItemEntered);
        QSignalSpy rightLeft(&right, &SecondLevel::sendItemLeft);
        QSignalSpy leftEntered(&left, &SecondLevel::sendItemEntered);

        // The right panel opened last: it is the topmost pop-up.
        QCursor::setPos(centreOf(right.getItem("b1")) + QPoint(0, -3));
        // The pointer starts 3 px above the centre, still inside the 28 px row. The moves of this
        // glide therefore stay within b1 and must not add a second entry to the count.
        glide(QCursor::pos(), centreOf(right.getItem("b1")));
        QTRY_VERIFY(right.getItem("b1")->isEntered());
        QCOMPARE(rightEntered.count(), 1);

        glide(QCursor::pos(), centreOf(left.getItem("a2")));
        QTRY_COMPARE(leftEntered.count(), 1);
        QCOMPARE(leftEntered.at(0).at(0).toString(), QStringLiteral("a2"));
        // No exact count here: a row reports every leave event it gets, even two in a row. What
        // matters is that the last one reported names b1.
        QVERIFY(!rightLeft.isEmpty());
        QCOMPARE(rightLeft.last().at(0).toString(), QStringLiteral("b1"));
        QVERIFY(!right.getItem("b1")->isEntered());

        // Within the other panel the rows follow the pointer too.
        glide(QCursor::pos(), centreOf(left.getItem("a0")));
        // From a2 to a0 the steps land at panel heights 70, 56, 42 and 28, so a1 is entered on the
        // way. That is why the check below takes the last entry and not a count.
        QTRY_VERIFY(left.getItem("a0")->isEntered());
        QCOMPARE(leftEntered.last().at(0).toString(), QStringLiteral("a0"));
        QVERIFY(!left.getItem("a2")->isEntered());

        // The pointer still rests on a0 when the panels hide. The row has to drop its entered
        // state all the same, because an entered row does not report another entry.
        right.hide();
        left.hide();
        QVERIFY(!left.getItem("a0")->isEntered());
    }

    void anAddedSubMenuNeverOpensItself()
    {
        QList<MenuItemNode> outerNodes = rows(QStringLiteral("o"), 4);
        QList<MenuItemNode> innerNodes = rows(QStringLiteral("i"), 2);
        SecondLevel outer(outerNodes, nullptr);
        // The inner panel gets the outer one as its parent, which then owns it, so nothing here
        // deletes it.
        auto *inner = new SecondLevel(innerNodes, &outer);
        outer.addMenu(inner);
        outer.move(300, 250);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        QTest::qWait(100);

        // Starts 10 px above the panel's top edge at y 250, so the pointer comes in from outside
        // and is seen entering. It then passes over two rows and rests for a full second, time
        // enough for a delayed opening to show itself.
        glide(QPoint(310, 240), centreOf(outer.getItem("o1")));
        glide(QCursor::pos(), centreOf(outer.getItem("o0")));
        QTest::qWait(1000);
        QVERIFY(!inner->isVisible());
        // 15 + 4 * 28 + 15 = 142: the added panel takes up no row of its own in the outer one.
        QCOMPARE(outer.size().height(), 15 + 4 * 28 + 15);
        outer.hide();
    }

    void theMainMenuCascadeFollowsThePointer()
    {
        MainMenuRig rig;
        GlobalMainMenu &menu = rig.menu;
        SecondLevel *main = rig.main;
        SecondLevel *file = menu.panel(QStringLiteral("gFileMenu"));
        SecondLevel *help = menu.panel(QStringLiteral("gHelpMenu"));
        QVERIFY(rig.open(QPoint(400, 200), QPoint(400, 200)));
        QCOMPARE(main->pos(), QPoint(400, 200));

        glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("file"))));
        QTRY_VERIFY(file->isVisible());
        // The file panel opens flush with the main panel's right edge and level with its top.
        QCOMPARE(file->pos(), QPoint(400 + main->width(), 200));

        // The pointer leaves the file panel's row for "help" on the main
        // panel, below the file panel that now receives the pointer.
        glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("help"))));
        QTRY_VERIFY(help->isVisible());
        // Checked without waiting: once the help panel is visible, the file panel must already be
        // closed, so the two never stand open together here.
        QVERIFY(!file->isVisible());
        // The help panel opens 140 px below the main panel's top (200 + 140), not level with it as
        // the file panel does.
        QCOMPARE(help->pos(), QPoint(400 + main->width(), 340));
        menu.setAllMenuHide();
    }

    // "歌词" opens its panel each time the pointer comes onto it, whichever
    // row or panel the pointer came from.
    void theLyricsRowOpensItsPanelWheneverThePointerEntersIt_data()
    {
        // The column holds the id of the row to visit first, and the test body picks the route
        // from it. The ids belong to different panels: "file" and "help" to the main one,
        // "songpool" to the view-board panel, "desktoplyric" to the lyrics panel and "playmodel"
        // to the play-control panel.
        QTest::addColumn<QString>("before");
        QTest::newRow("fresh") << "";
        QTest::newRow("after the file panel") << "file";
        QTest::newRow("after the help panel") << "help";
        QTest::newRow("after the song-library row") << "songpool";
        QTest::newRow("after the lyrics panel itself") << "desktoplyric";
        QTest::newRow("after the play-mode panel") << "playmodel";
    }

    void theLyricsRowOpensItsPanelWheneverThePointerEntersIt()
    {
        QFETCH(QString, before);
        MainMenuRig rig;
        GlobalMainMenu &menu = rig.menu;
        SecondLevel *main = rig.main;
        SecondLevel *view = menu.panel(QStringLiteral("gViewBoardMenu"));
        SecondLevel *lyrics = menu.panel(QStringLiteral("gLyricMenu"));
        // The pointer rests 20 px left of and above the panel's corner, so no row is under it when
        // the panel opens.
        QVERIFY(rig.open(QPoint(380, 180), QPoint(400, 200)));

        // Goes through the main panel's row, since the view-board panel must be open before its
        // rows can be located on screen. A failed check in here returns from the lambda, not from
        // the test.
        auto viaViewBoard = [&](const QString &id) {
            glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("viewboard"))));
            QTRY_VERIFY(view->isVisible());
            glide(QCursor::pos(), centreOf(view->getItem(id)));
        };
        // The second and third rounds begin with the panels of the round before still open and the
        // pointer on "歌词", so they test coming back to the row and not just a first visit.
        for (int round = 0; round < 3; ++round) {
            if (before == QLatin1String("file") || before == QLatin1String("help")) {
                glide(QCursor::pos(), centreOf(main->getItem(before)));
                QTRY_VERIFY(menu.panel(before == QLatin1String("file") ? QStringLiteral("gFileMenu")
                                                                       : QStringLiteral("gHelpMenu"))
                                ->isVisible());
            } else if (before == QLatin1String("songpool")) {
                viaViewBoard(before);
                // The lyrics panel has to close here. Otherwise the check at the end of the round
                // could pass on a panel left over from the round before.
                QTRY_VERIFY(!lyrics->isVisible());
            } else if (before == QLatin1String("desktoplyric")) {
                viaViewBoard(QStringLiteral("lyric"));
                QTRY_VERIFY(lyrics->isVisible());
                glide(QCursor::pos(), centreOf(lyrics->getItem(before)));
            } else if (before == QLatin1String("playmodel")) {
                SecondLevel *control = menu.panel(QStringLiteral("gPlayControlMenu"));
                glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("playcontrol"))));
                QTRY_VERIFY(control->isVisible());
                const QPoint modeRow = centreOf(control->getItem(before));
                // First sideways at the same height, then up or down inside the play-control
                // panel. A slanting way would cross other rows of the main panel, and those change
                // which panel is open.
                glide(QCursor::pos(), QPoint(modeRow.x(), QCursor::pos().y()));
                glide(QCursor::pos(), modeRow);
                QTRY_VERIFY(menu.panel(QStringLiteral("gPlayModelMenu"))->isVisible());
                glide(QCursor::pos(), centreOf(control->getItem(QStringLiteral("play"))));
            }
            // Across the main panel's row onto "歌词", and the pointer rests.
            glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("viewboard"))) + QPoint(0, 4));
            QTRY_VERIFY(view->isVisible());
            const QPoint lyricRow = centreOf(view->getItem(QStringLiteral("lyric")));
            glide(QCursor::pos(), QPoint(lyricRow.x(), QCursor::pos().y()));
            // Checked after the sideways leg alone: at the height of the "viewboard" row the
            // pointer is already on "歌词", and the panel must open from that. The second leg then
            // moves inside the row and must not close it.
            QTRY_VERIFY2(lyrics->isVisible(), qPrintable(QStringLiteral("round %1").arg(round)));
            glide(QCursor::pos(), lyricRow);
            QTest::qWait(100);
            QVERIFY(lyrics->isVisible());
            QCOMPARE(lyrics->pos(), QPoint(view->x() + view->width(), view->y()));
        }
        // The main panel's row was entered again on the way (its signal
        // comes queued): the panels close and the view-board panel opens
        // anew under the resting pointer, whose row opens its panel again.
        menu.respEntered(QStringLiteral("viewboard"));
        // The direct call opens the view-board panel before it returns, so this needs no wait. The
        // lyrics panel depends on events for the resting pointer and is waited for.
        QVERIFY(view->isVisible());
        QTRY_VERIFY(lyrics->isVisible());
        menu.setAllMenuHide();
    }

    void aPressOnTheRowThatOpenedThePlayModePanelKeepsTheCascade()
    {
        MainMenuRig rig;
        GlobalMainMenu &menu = rig.menu;
        SecondLevel *main = rig.main;
        SecondLevel *control = menu.panel(QStringLiteral("gPlayControlMenu"));
        SecondLevel *mode = menu.panel(QStringLiteral("gPlayModelMenu"));
        // The panels open by the menu's calls, not under the pointer.
        QVERIFY(rig.open(QPoint(10, 700), QPoint(300, 150)));
        // The order follows the cascade: the play-control panel opens from the main panel, and the
        // play-mode panel from a row of the play-control panel.
        menu.respEntered(QStringLiteral("playcontrol"));
        menu.respEnterPlayModel(QStringLiteral("playmodel"));
        QVERIFY(QTest::qWaitForWindowExposed(mode));

        QCursor::setPos(centreOf(control->getItem(QStringLiteral("playmodel"))));
        QTest::qWait(50);
        // Emits the press signal by name, without a real press. It carries no position, so the
        // outcome depends on where the pointer rests, which is why the pointer is moved and given
        // 50 ms first.
        QMetaObject::invokeMethod(mode, "sendClickMouse");
        QVERIFY(main->isVisible() && control->isVisible() && mode->isVisible());

        // 40 px left of the main panel and 60 px below it, off its rows. The same signal must now
        // close all three panels.
        QCursor::setPos(main->geometry().bottomLeft() + QPoint(-40, 60));
        QTest::qWait(50);
        QMetaObject::invokeMethod(mode, "sendClickMouse");
        QVERIFY(!main->isVisible());
        QVERIFY(!control->isVisible());
        QVERIFY(!mode->isVisible());
    }
};

HARMOVO_TEST_MAIN(TestMenuPointer)
#include "tst_menupointer.moc"
