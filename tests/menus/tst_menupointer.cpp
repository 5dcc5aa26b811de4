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

QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Moves the real pointer in a few steps, as a hand would.
void glide(const QPoint &from, const QPoint &to)
{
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
        right.move(200 + left.width(), 200);
        right.show();
        QVERIFY(QTest::qWaitForWindowExposed(&right));
        QTest::qWait(100);

        QSignalSpy rightEntered(&right, &SecondLevel::sendItemEntered);
        QSignalSpy rightLeft(&right, &SecondLevel::sendItemLeft);
        QSignalSpy leftEntered(&left, &SecondLevel::sendItemEntered);

        // The right panel opened last: it is the topmost pop-up.
        QCursor::setPos(centreOf(right.getItem("b1")) + QPoint(0, -3));
        glide(QCursor::pos(), centreOf(right.getItem("b1")));
        QTRY_VERIFY(right.getItem("b1")->isEntered());
        QCOMPARE(rightEntered.count(), 1);

        glide(QCursor::pos(), centreOf(left.getItem("a2")));
        QTRY_COMPARE(leftEntered.count(), 1);
        QCOMPARE(leftEntered.at(0).at(0).toString(), QStringLiteral("a2"));
        QVERIFY(!rightLeft.isEmpty());
        QCOMPARE(rightLeft.last().at(0).toString(), QStringLiteral("b1"));
        QVERIFY(!right.getItem("b1")->isEntered());

        // Within the other panel the rows follow the pointer too.
        glide(QCursor::pos(), centreOf(left.getItem("a0")));
        QTRY_VERIFY(left.getItem("a0")->isEntered());
        QCOMPARE(leftEntered.last().at(0).toString(), QStringLiteral("a0"));
        QVERIFY(!left.getItem("a2")->isEntered());

        right.hide();
        left.hide();
        QVERIFY(!left.getItem("a0")->isEntered());
    }

    void anAddedSubMenuNeverOpensItself()
    {
        QList<MenuItemNode> outerNodes = rows(QStringLiteral("o"), 4);
        QList<MenuItemNode> innerNodes = rows(QStringLiteral("i"), 2);
        SecondLevel outer(outerNodes, nullptr);
        auto *inner = new SecondLevel(innerNodes, &outer);
        outer.addMenu(inner);
        outer.move(300, 250);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        QTest::qWait(100);

        glide(QPoint(310, 240), centreOf(outer.getItem("o1")));
        glide(QCursor::pos(), centreOf(outer.getItem("o0")));
        QTest::qWait(1000);
        QVERIFY(!inner->isVisible());
        QCOMPARE(outer.size().height(), 15 + 4 * 28 + 15);
        outer.hide();
    }

    void theMainMenuCascadeFollowsThePointer()
    {
        QWidget window;
        window.resize(320, 545);
        GlobalMainMenu menu(&window);
        SecondLevel *main = menu.panel(QStringLiteral("gMainMenu"));
        SecondLevel *file = menu.panel(QStringLiteral("gFileMenu"));
        SecondLevel *help = menu.panel(QStringLiteral("gHelpMenu"));
        QCursor::setPos(400, 200);
        menu.setMenuShow(QCursor::pos());
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(main->pos(), QPoint(400, 200));

        glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("file"))));
        QTRY_VERIFY(file->isVisible());
        QCOMPARE(file->pos(), QPoint(400 + main->width(), 200));

        // The pointer leaves the file panel's row for "help" on the main
        // panel, below the file panel that now receives the pointer.
        glide(QCursor::pos(), centreOf(main->getItem(QStringLiteral("help"))));
        QTRY_VERIFY(help->isVisible());
        QVERIFY(!file->isVisible());
        QCOMPARE(help->pos(), QPoint(400 + main->width(), 340));
        menu.setAllMenuHide();
    }

    void aPressOnTheRowThatOpenedThePlayModePanelKeepsTheCascade()
    {
        QWidget window;
        window.resize(320, 545);
        GlobalMainMenu menu(&window);
        SecondLevel *main = menu.panel(QStringLiteral("gMainMenu"));
        SecondLevel *control = menu.panel(QStringLiteral("gPlayControlMenu"));
        SecondLevel *mode = menu.panel(QStringLiteral("gPlayModelMenu"));
        menu.setMenuShow(QPoint(300, 150));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        menu.respEntered(QStringLiteral("playcontrol"));
        menu.respEnterPlayModel(QStringLiteral("playmodel"));
        QVERIFY(QTest::qWaitForWindowExposed(mode));

        QCursor::setPos(centreOf(control->getItem(QStringLiteral("playmodel"))));
        QTest::qWait(50);
        QMetaObject::invokeMethod(mode, "sendClickMouse");
        QVERIFY(main->isVisible() && control->isVisible() && mode->isVisible());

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
