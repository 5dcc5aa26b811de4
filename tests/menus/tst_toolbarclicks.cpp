// The list tool bars and the main menu under the real pointer of an X
// server: clicks and moves come from the X server (xdotool), so an open
// pop-up takes them the way it takes a user's.

#include "app/menus/ButtonMenu.h"
#include "app/menus/CMyLoveMenus.h"
#include "app/menus/FourButtonMenu.h"
#include "app/menus/GlobalMainMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "app/menus/ThreeButtonMenu.h"
#include "tests/common/TestSupport.h"

#include <QCursor>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool pointerTo(const QPoint &global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// A left click at a point of the screen, pressed and let go as a hand does.
bool clickAt(const QPoint &global)
{
    if (!pointerTo(global))
        return false;
    QTest::qWait(60);
    if (!xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    QTest::qWait(60);
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

QPoint centreOf(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The shown one of the panels, or null when none or several show.
SecondLevel *onlyShown(const QList<SecondLevel *> &panels)
{
    SecondLevel *shown = nullptr;
    for (SecondLevel *panel : panels) {
        if (panel->isVisible()) {
            if (shown)
                return nullptr;
            shown = panel;
        }
    }
    return shown;
}

} // namespace

class TestToolbarClicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run through xvfb-run)");
        if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) != 0)
            QFAIL("xdotool is missing");
    }

    // With one drop-down open, one click on another button of the bar opens
    // that one: the click that closes the open panel reaches the button.
    void oneClickSwitchesTheDropDown_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Buttons: 0 add, 1 delete, 2 sort, 3 play mode (free-listen: 1
        // genre, 2 play mode).
        QTest::newRow("local delete to sort") << "local" << 1 << 2;
        QTest::newRow("local sort to play mode") << "local" << 2 << 3;
        QTest::newRow("local play mode to delete") << "local" << 3 << 1;
        QTest::newRow("local delete to add") << "local" << 1 << 0;
        QTest::newRow("favourites sort to delete") << "favourites" << 2 << 1;
        QTest::newRow("free-listen genre to play mode") << "free" << 1 << 2;
        QTest::newRow("free-listen play mode to genre") << "free" << 2 << 1;
    }

    void oneClickSwitchesTheDropDown()
    {
        QFETCH(QString, bar);
        QFETCH(int, from);
        QFETCH(int, to);
        QWidget window;
        window.setGeometry(200, 200, 340, 120);
        QList<QWidget *> buttons;
        QList<SecondLevel *> panels;
        if (bar == QLatin1String("free")) {
            auto *three = new ThreeButtonMenu(QStringLiteral("pottery"), &window);
            buttons = QList<QWidget *>{three->changeListenButton(), three->typeButton(), three->playModelButton()};
            panels = {three->typePanel(), three->playModelPanel()};
            panels.prepend(nullptr);
        } else {
            FourButtonMenu *four = nullptr;
            if (bar == QLatin1String("favourites")) {
                auto *love = new CMyLoveMenus(QStringLiteral("pottery"), &window);
                love->setLogState(false);
                four = love;
            } else {
                four = new FourButtonMenu(QStringLiteral("pottery"), &window);
            }
            buttons = QList<QWidget *>{four->addButton(), four->delButton(), four->sortButton(), four->playModelButton()};
            panels = {four->addPanel(), four->delPanel(), four->sortPanel(), four->playModelPanel()};
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);
        const QList<SecondLevel *> dropDowns = panels.mid(panels.first() ? 0 : 1);

        QVERIFY(clickAt(centreOf(buttons.at(from))));
        QTRY_COMPARE(onlyShown(dropDowns), panels.at(from));
        QVERIFY(QTest::qWaitForWindowExposed(panels.at(from)));

        QVERIFY(clickAt(centreOf(buttons.at(to))));
        QTRY_COMPARE(onlyShown(dropDowns), panels.at(to));
        QTest::qWait(200);
        QCOMPARE(onlyShown(dropDowns), panels.at(to));

        // A click beside the bar only closes it.
        QVERIFY(clickAt(window.mapToGlobal(QPoint(300, 100))));
        QTRY_VERIFY(!panels.at(to)->isVisible());
        QTest::qWait(200);
        for (SecondLevel *panel : dropDowns)
            QVERIFY(!panel->isVisible());
    }
};

HARMOVO_TEST_MAIN(TestToolbarClicks)
#include "tst_toolbarclicks.moc"
