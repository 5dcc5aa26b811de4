// The menu toolkit offscreen: what a row shows and reports, how a panel
// lays out, hides, scrolls and re-skins its rows, and the picture buttons
// of the list tool bars.

#include "app/menus/ButtonMenu.h"
#include "app/menus/CScrollButton.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuFont.h"
#include "app/menus/NewPushButton.h"
#include "app/menus/SecondLevel.h"
#include "tests/common/TestSupport.h"
#include "tests/menus/MenuLines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

// With the defaults the row has neither arrow nor shortcut. An arrow matters for the layout too:
// such a row does not count towards the panel's width.
MenuItemNode row(const QString &id, const QString &caption, const QString &arrow = QString(),
                 const QString &shortcut = QString())
{
    MenuItemNode node;
    node.m_objectName = id;
    node.m_command = caption;
    node.m_nextIcon = arrow;
    node.m_shortCut = shortcut;
    return node;
}

// A node with a name but no caption becomes a separating line. Its m_nextIcon is then the folder
// of the line's picture, so "folder" gives "folder/out/line.png".
MenuItemNode separator(const QString &name)
{
    MenuItemNode node;
    node.m_objectName = name;
    node.m_nextIcon = QStringLiteral("folder");
    return node;
}

// The number in the id is the row's index, so "r28" is also row 28 for the calls that take an
// index.
QList<MenuItemNode> rows(int count)
{
    QList<MenuItemNode> nodes;
    for (int i = 0; i < count; ++i)
        nodes << row(QStringLiteral("r%1").arg(i), QStringLiteral("Row %1").arg(i));
    return nodes;
}

// The label is found by its object name, and the result is used without a null check: a row
// without a "cmd_label" would crash the test.
QString captionStyle(GlobalMenuItem *item)
{
    return item->findChild<QLabel *>(QStringLiteral("cmd_label"))->styleSheet();
}

QLabel *label(QWidget *widget, const char *name)
{
    return widget->findChild<QLabel *>(QLatin1String(name));
}

// The button is the one that caused the event, held is what is down during it. A release therefore
// passes no held button, and a drag passes NoButton with the left button held. The event goes
// straight to the widget, so the position may lie outside it.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, const QPoint &pos,
               Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends the event without moving a pointer, so a test can enter a row twice without leaving it in
// between.
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Kept outside the test class because a Qt message handler is a plain function and can't capture
// anything.
QStringList warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

} // namespace

class TestMenuToolkit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test and every data row. One test sets a desktop height of 150, and
        // without this reset the tests after it would lay out their panels for that height.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
    }

    // --- rows ---

    void rowReportsLeftReleasesAndOneEntryPerStay()
    {
        GlobalMenuItem item;
        item.setObjectName(QStringLiteral("silence"));
        // The row is disabled on purpose: it reports the left release below all the same. Whether
        // a click on a disabled row does anything is left to the receiver.
        item.setItemEnable(false);
        QSignalSpy clicked(&item, &GlobalMenuItem::sendClicked);
        QSignalSpy entered(&item, &GlobalMenuItem::sendEntered);
        QSignalSpy left(&item, &GlobalMenuItem::sendLeft);

        sendMouse(&item, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
        sendMouse(&item, QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(5, 5));
        QCOMPARE(clicked.count(), 0);
        sendMouse(&item, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("silence"));

        // The second enter event comes without a leave and is swallowed. Leave events are not
        // filtered this way: two of them give two signals, and after them the next entry counts
        // again.
        enter(&item);
        enter(&item);
        QCOMPARE(entered.count(), 1);
        leave(&item);
        leave(&item);
        QCOMPARE(left.count(), 2);
        enter(&item);
        QCOMPARE(entered.count(), 2);
    }

    void captionColourFollowsStateAndHover_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("hoverShown");
        // The styles are compared as text, so the spaces inside rgb(58, 58, 58) count as much as
        // the numbers.
        QTest::newRow("command") << QStringList{"command"} << "color:rgb(0,0,0);" << false;
        QTest::newRow("enabled") << QStringList{"enable"} << "color:rgb(58, 58, 58);" << false;
        QTest::newRow("disabled") << QStringList{"disable"} << "color:rgb(189,188,192);" << false;
        QTest::newRow("enabled, entered") << QStringList{"enable", "enter"}
                                          << "color:rgb(255,255,255);font-size:12;" << true;
        // Leaving does not bring back the style from before the hover: an enabled row goes from 58
        // to 57 per channel and keeps the font size that the hover added.
        QTest::newRow("enabled, left") << QStringList{"enable", "enter", "leave"}
                                       << "color:rgb(57,57,57);font-size:12;" << false;
        // A disabled row shows the hover background too. Only its caption colour tells it from an
        // enabled one.
        QTest::newRow("disabled, entered") << QStringList{"disable", "enter"}
                                           << "color:rgb(167,167,167);font-size:12;" << true;
        QTest::newRow("disabled, left") << QStringList{"disable", "enter", "leave"}
                                        << "color:rgb(167,167,167);font-size:12;" << false;
        // Setting a caption turns the text black again but leaves the hover background on, since
        // the pointer has not left the row.
        QTest::newRow("command after hover") << QStringList{"enter", "command"} << "color:rgb(0,0,0);" << true;
    }

    void captionColourFollowsStateAndHover()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, style);
        QFETCH(bool, hoverShown);
        GlobalMenuItem item;
        // A step that matches none of the names is taken as "leave", so a new kind of step needs
        // its own branch before the last one.
        for (const QString &step : steps) {
            if (step == QLatin1String("command"))
                item.setCommand(QStringLiteral("静音"));
            else if (step == QLatin1String("enable"))
                item.setItemEnable(true);
            else if (step == QLatin1String("disable"))
                item.setItemEnable(false);
            else if (step == QLatin1String("enter"))
                enter(&item);
            else
                leave(&item);
        }
        QCOMPARE(captionStyle(&item), style);
        // The row itself is never shown, so isVisible() would be false in every case.
        // isVisibleTo() asks whether the label would show along with its row.
        QCOMPARE(label(&item, "bg_label")->isVisibleTo(&item), hoverShown);
    }

    void rowMarksAndPictures()
    {
        GlobalMenuItem item;
        // A fresh row already has the caption "C" before any is set.
        QCOMPARE(item.itemText(), QStringLiteral("C"));
        // A path made of blanks counts as no icon.
        item.setPreIcon(QStringLiteral("   "));
        QVERIFY(!item.hasPreIcon());
        item.setPreIcon(QStringLiteral("/pics/flag.png"));
        QVERIFY(item.hasPreIcon());
        QCOMPARE(label(&item, "preIcon_label")->geometry(), QRect(3, 6, 14, 15));

        item.setShortCut(QStringLiteral("Alt + S"));
        // The row has a shortcut, and the same label serves for the shortcut text and the arrow
        // picture. So the picture is left off here, while the row without a shortcut below gets
        // one from the same call.
        item.setPic(QStringLiteral("/b/Resources/3rd"));
        QCOMPARE(label(&item, "nextLevel_label")->styleSheet(), QStringLiteral("none;"));
        QCOMPARE(label(&item, "bg_label")->styleSheet(),
                 QStringLiteral("border-image:url(/b/Resources/3rd/../../Resources/3rd/Playlist/menu/menu_selected.png);"));

        GlobalMenuItem arrow;
        arrow.setPic(QStringLiteral("/b/Resources/3rd"));
        QCOMPARE(label(&arrow, "nextLevel_label")->styleSheet(),
                 QStringLiteral("border-image:url(/b/Resources/3rd/../../Resources/3rd/Playlist/menu/menu_nextlevel.png);"));
    }

    void rowLaysOutForItsWidth()
    {
        GlobalMenuItem item;
        item.setShortCut(QStringLiteral("Alt + Up"));
        // The shortcut's label is 20 px wider than its text.
        const int shortcutWidth = item.fontMetrics().horizontalAdvance(QStringLiteral("Alt + Up")) + 20;
        // Without an argument the row takes a width of 150. The hover background keeps 2 px free
        // on each side, which leaves 146.
        item.respResize();
        QCOMPARE(item.size(), QSize(150, 28));
        QCOMPARE(label(&item, "bg_label")->geometry(), QRect(2, 0, 146, 28));
        // The shortcut text ends 10 px from the right edge.
        QCOMPARE(label(&item, "nextLevel_label")->geometry().right() + 1, 140);
        QCOMPARE(label(&item, "nextLevel_label")->width(), shortcutWidth);

        GlobalMenuItem arrow;
        arrow.setNextIcon(QStringLiteral("/a.png"));
        arrow.respResize(200);
        // The arrow picture is 10 px wide and ends 10 px from the right edge: 200 - 20 = 180.
        QCOMPARE(label(&arrow, "nextLevel_label")->geometry(), QRect(180, 8, 10, 11));
        QVERIFY(arrow.hasNextIcon());
    }

    // --- panels ---

    void panelLaysOutRowsAndSeparators()
    {
        QList<MenuItemNode> nodes{row("a", "Alpha"), separator("line1"), row("b", "Beta"), row("c", "Gamma")};
        SecondLevel panel(nodes, nullptr);
        QCOMPARE(panel.font().family(), MenuFont::caption().family());
        QCOMPARE(panel.font().pointSize(), 12);
        // The widest caption plus 50 px, but never under 100. "Gamma" is taken to be the widest of
        // the three.
        const int width = qMax(100, panel.fontMetrics().horizontalAdvance(QStringLiteral("Gamma")) + 50);
        // 114 = 15 + 3 * 28 + 15. The separator adds no height.
        QCOMPARE(panel.size(), QSize(width, 114));
        QCOMPARE(panel.getItem("a")->geometry(), QRect(0, 15, width, 28));
        QCOMPARE(panel.getItem("b")->y(), 43);
        QCOMPARE(panel.getItem("c")->y(), 71);
        QLabel *line = panel.getLine("line1");
        QVERIFY(line);
        // The line lies on the top edge of row b, at 15 + 28 = 43. It starts at x 30 and ends 10
        // px before the right edge, as 30 + width - 40 = width - 10.
        QCOMPARE(line->geometry(), QRect(30, 43, width - 40, 2));
        QCOMPARE(line->styleSheet(), QStringLiteral("border-image:url(folder/out/line.png);"));
        QVERIFY(!panel.findChild<CScrollButton *>());
    }

    void widthComesFromCaptionsAndShortcutsButNotArrowRows()
    {
        const QString longCaption = QStringLiteral("A caption far wider than every other row of the panel");
        QList<MenuItemNode> nodes{row("a", "Play", QString(), "Ctrl + Enter"),
                                  row("sub", longCaption, QStringLiteral("arrow.png"))};
        SecondLevel panel(nodes, nullptr);
        const QFontMetrics metrics = panel.fontMetrics();
        // A row with a shortcut needs 50 px besides its caption and 10 px besides its shortcut.
        // The row with the arrow is left out of the sum, however long its caption is.
        const int expected = metrics.horizontalAdvance(QStringLiteral("Play")) + 50
                             + metrics.horizontalAdvance(QStringLiteral("Ctrl + Enter")) + 10;
        QCOMPARE(panel.width(), qMax(100, expected));
        QVERIFY(panel.width() < metrics.horizontalAdvance(longCaption));
        // A row that does not count for the width is still stretched to it.
        QCOMPARE(panel.getItem("sub")->width(), panel.width());
    }

    void tallPanelsGetScrollButtons()
    {
        QList<MenuItemNode> fits = rows(28);
        SecondLevel short28(fits, nullptr);
        QVERIFY(!short28.findChild<CScrollButton *>());
        // With its margins the panel is 814 px high, more than the 800 px desktop that init()
        // sets, and still has no scroll buttons.
        QCOMPARE(short28.height(), 15 + 28 * 28 + 15);

        QList<MenuItemNode> tall = rows(29);
        SecondLevel panel(tall, nullptr);
        auto *up = panel.findChild<CScrollButton *>(QStringLiteral("upscrollbtn"));
        auto *down = panel.findChild<CScrollButton *>(QStringLiteral("dscrollbtn"));
        QVERIFY(up && down);
        // 784 is 28 rows of 28 px. The down button takes the last 20 px of it, from 764 on.
        QCOMPARE(panel.height(), 784);
        QCOMPARE(up->geometry(), QRect(0, 0, panel.width(), 20));
        QCOMPARE(down->geometry(), QRect(0, 764, panel.width(), 20));
        // The rows start below the up button: 20 px for the button and the usual 15 px margin.
        QCOMPARE(panel.getItem("r0")->y(), 35);

        panel.setBGPic(QStringLiteral("/pics"));
        QLabel *downArrow = down->findChild<QLabel *>();
        QCOMPARE(downArrow->styleSheet(), QStringLiteral("border-image:url(/pics/out/bdown_f.png);"));
        // The fresh panel shows its first row: the down button is at its limit.
        QTest::mousePress(down, Qt::LeftButton);
        // Held long enough for several steps, so a button that ignored its limit would show in the
        // position of r0.
        QTest::qWait(160);
        QTest::mouseRelease(down, Qt::LeftButton);
        QTest::qWait(80);
        QCOMPARE(panel.getItem("r0")->y(), 35);
        QCOMPARE(downArrow->styleSheet(), QStringLiteral("border-image:url(/pics/out/bdown_f.png);"));
        QCOMPARE(down->styleSheet(), QStringLiteral("QPushButton,QPushButton:hover{border-image:url(/pics/out/bgdown_f.png);}"));

        // Holding the top button brings later rows up, 28 px a step, and
        // stops once the last row has come into view.
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(130);
        QTest::mouseRelease(up, Qt::LeftButton);
        QTest::qWait(80);
        // How many steps fit into the hold depends on timing, so the test asks just for some
        // movement in whole rows of 28 px.
        const int moved = 35 - panel.getItem("r0")->y();
        QVERIFY2(moved > 0 && moved % 28 == 0, qPrintable(QString::number(moved)));
        QCOMPARE(down->findChild<QLabel *>()->styleSheet(), QStringLiteral("border-image:url(/pics/out/bdown.png);"));
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(600);
        QTest::mouseRelease(up, Qt::LeftButton);
        QTest::qWait(80);
        // The last row must lie wholly above the down button, but by less than one more step. It
        // starts at 35 + 28 * 28 = 819; three steps take it to 735, which is within 736 and above
        // 708, while two would leave it at 763.
        QVERIFY(panel.getItem("r28")->y() <= down->y() - 28);
        QVERIFY(panel.getItem("r28")->y() > down->y() - 56);
        QCOMPARE(up->findChild<QLabel *>()->styleSheet(), QStringLiteral("border-image:url(/pics/out/bup_f.png);"));
    }

    void scrollArrowStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("button");
        const QString plain = QStringLiteral("QPushButton,QPushButton:hover{border-image:url(/p/bg.v2.png);}");
        QTest::newRow("normal") << 0 << false << "border-image:url(/p/up.v2.png);" << plain;
        // State 1 has two looks: "_click" while pressed, "_f" otherwise. In the second one the
        // button's background is set for hovering alone.
        QTest::newRow("pressed") << 1 << true << "border-image:url(/p/up.v2_click.png);"
                                 << "QPushButton,QPushButton:hover{border-image:url(/p/bg.v2_click.png);}";
        QTest::newRow("focus") << 1 << false << "border-image:url(/p/up.v2_f.png);"
                               << "QPushButton:hover{border-image:url(/p/bg.v2_f.png);}";
        // State -1 uses the same "_f" pictures as the focus state, but its background shows
        // without hovering too.
        QTest::newRow("limit") << -1 << false << "border-image:url(/p/up.v2_f.png);"
                               << "QPushButton,QPushButton:hover{border-image:url(/p/bg.v2_f.png);}";
        // A state with no look of its own falls back to the normal pictures.
        QTest::newRow("other") << 7 << false << "border-image:url(/p/up.v2.png);" << plain;
    }

    void scrollArrowStates()
    {
        QFETCH(int, state);
        QFETCH(bool, pressed);
        QFETCH(QString, arrow);
        QFETCH(QString, button);
        CScrollButton scroll;
        // The names hold a second dot on purpose: the state suffix goes before the last one, so
        // "up.v2.png" becomes "up.v2_click.png".
        scroll.setBGPic(QStringLiteral("/p/up.v2.png"), QStringLiteral("/p/bg.v2.png"));
        scroll.setArrowState(state, pressed);
        QCOMPARE(scroll.findChild<QLabel *>()->styleSheet(), arrow);
        QCOMPARE(scroll.styleSheet(), button);
    }

    void hidingARowClosesItsSlot()
    {
        QList<MenuItemNode> nodes{row("r0", "Zero"), row("r1", "One"), separator("line1"), row("r2", "Two"),
                                  row("r3", "Three"), separator("line2"), row("r4", "Four")};
        SecondLevel panel(nodes, nullptr);
        const int height = panel.height();
        const int line1 = panel.getLine("line1")->y();
        const int line2 = panel.getLine("line2")->y();
        const int r3 = panel.getItem("r3")->y();
        const int r4 = panel.getItem("r4")->y();

        // The index counts rows and skips separators, so 2 means r2 although "line1" stands at
        // place 2 in the list.
        panel.setItemHideShow(2, false);
        QVERIFY(!panel.itemIsVisible(QStringLiteral("r2")));
        QVERIFY(!panel.getItem("r2")->getItemEnable());
        QCOMPARE(panel.getItem("r3")->y(), r3 - 28);
        QCOMPARE(panel.getItem("r4")->y(), r4 - 28);
        // "line1" lay on the top edge of r2, and r3 moves up to just that height. The line can
        // stay, while "line2" further down moves with its rows.
        QCOMPARE(panel.getLine("line1")->y(), line1);
        QCOMPARE(panel.getLine("line2")->y(), line2 - 28);
        QCOMPARE(panel.height(), height - 28);

        // Hiding a hidden row must change nothing, or each repeated call would take another 28 px
        // off the panel. The same holds for showing a row twice.
        panel.setItemHideShow(2, false);
        QCOMPARE(panel.getItem("r3")->y(), r3 - 28);
        QCOMPARE(panel.height(), height - 28);

        panel.setItemHideShow(2, true);
        panel.setItemHideShow(2, true);
        QCOMPARE(panel.getItem("r3")->y(), r3);
        QCOMPARE(panel.getLine("line2")->y(), line2);
        QCOMPARE(panel.height(), height);

        // The two rows are hidden and shown in nested order, ten times over, so an error of even
        // one pixel per turn would add up and show.
        for (int i = 0; i < 10; ++i) {
            panel.setItemHideShow(4, false);
            panel.setItemHideShow(3, false);
            panel.setItemHideShow(3, true);
            panel.setItemHideShow(4, true);
        }
        QCOMPARE(panel.height(), height);
        QCOMPARE(panel.getItem("r4")->y(), r4);
        QVERIFY(panel.itemIsVisible(4));
    }

    void hidingTheFirstRowMovesOnlyTheOthers()
    {
        QList<MenuItemNode> nodes = rows(3);
        SecondLevel panel(nodes, nullptr);
        panel.setItemHideShow(0, false);
        // The hidden row keeps its own place while r1 moves up into the same slot. Showing r0
        // again therefore just has to push the others down.
        QCOMPARE(panel.getItem("r0")->y(), 15);
        QCOMPARE(panel.getItem("r1")->y(), 15);
        QCOMPARE(panel.getItem("r2")->y(), 43);
        panel.setItemHideShow(0, true);
        QCOMPARE(panel.getItem("r0")->y(), 15);
        QCOMPARE(panel.getItem("r1")->y(), 43);
        QCOMPARE(panel.getItem("r2")->y(), 71);
        QCOMPARE(panel.height(), 114);
    }

    // Laid out afresh (after rows were hidden, as the owners do at every
    // login change), a panel has the layout it was built with: rows 28 px
    // apart from y 15, separators on the top edge of the row after them and
    // the 15 px margin under the last row.
    void aRelaidOutPanelKeepsItsBuildingLayout_data()
    {
        QTest::addColumn<int>("desktopHeight");
        QTest::newRow("plain") << 800;
        QTest::newRow("scrolling") << 150;
    }

    void aRelaidOutPanelKeepsItsBuildingLayout()
    {
        QFETCH(int, desktopHeight);
        // Has to come before the panel is built, since the layout recorded below is the one made
        // on construction.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", QByteArray("0,0,1280,") + QByteArray::number(desktopHeight));
        QList<MenuItemNode> nodes{row("r0", "Zero"), row("r1", "One"), separator("line1"), row("r2", "Two"),
                                  row("r3", "Three"), separator("line2"), row("r4", "Four")};
        SecondLevel panel(nodes, nullptr);
        // Maps each child's object name to its place and puts the panel's own size under the empty
        // name, which is why unnamed children are left out. Only direct children are taken,
        // because the labels inside the rows have the same names in every row.
        auto layout = [&panel] {
            QMap<QString, QRect> places{{QString(), QRect(QPoint(), panel.size())}};
            for (QWidget *widget : panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!widget->objectName().isEmpty())
                    places.insert(widget->objectName(), widget->geometry());
            }
            return places;
        };
        const QMap<QString, QRect> built = layout();
        // Hides a row on either side of "line2", the later one first, so restoreLayout() has to
        // undo changes that built on each other.
        panel.setItemHideShow(3, false);
        panel.setItemHideShow(1, false);
        panel.restoreLayout();
        // Compares rows, separators and the panel's size in one go. Hiding also disables a row, so
        // the loop after this checks that each one is enabled again.
        QCOMPARE(layout(), built);
        for (const char *id : {"r0", "r1", "r2", "r3", "r4"})
            QVERIFY(panel.itemIsVisible(QString::fromLatin1(id)) && panel.getItem(id)->getItemEnable());
    }

    // Whatever changed its size, the panel's background never covers its
    // frame: the black bottom line stays under the last row.
    void theFrameStaysWhole_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("built") << "";
        QTest::newRow("row hidden") << "hide";
        QTest::newRow("laid out afresh") << "restore";
        QTest::newRow("narrowed") << "narrow";
    }

    void theFrameStaysWhole()
    {
        QFETCH(QString, change);
        QList<MenuItemNode> nodes = rows(4);
        SecondLevel panel(nodes, nullptr);
        panel.setMenuPreIconNull();
        panel.setBGPic(QString());
        // Every label that is a direct child of the panel turns yellow. If one of them covered the
        // frame, its colour would stand in the bottom pixels in place of black.
        for (QLabel *label : panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            label->setStyleSheet(QStringLiteral("background-color:rgb(200,200,0);"));
        if (change == QLatin1String("hide"))
            panel.setItemHideShow(3, false);
        else if (change == QLatin1String("restore"))
            panel.restoreLayout();
        else if (change == QLatin1String("narrow"))
            panel.resizeAllItems(60);
        panel.show();
        const QImage picture = panel.grab().toImage();
        const int bottom = picture.height() - 1;
        QCOMPARE(picture.height(), panel.height());
        // Samples every seventh pixel of the lowest line and keeps 4 px away from both ends, so
        // the corners do not count.
        for (int x = 4; x < picture.width() - 4; x += 7)
            QCOMPARE(QColor(picture.pixel(x, bottom)), QColor(Qt::black));
    }

    // A width change never makes a panel narrower than its widest caption
    // needs; wider widths are taken.
    void aWidthChangeNeverCutsACaption()
    {
        const QString longCaption = QStringLiteral("添加本地歌曲文件夹...");
        QList<MenuItemNode> nodes{row("a", "Add"), row("b", longCaption)};
        SecondLevel panel(nodes, nullptr);
        const int needed = panel.fontMetrics().horizontalAdvance(longCaption) + 50;
        // Holds because this caption with its 50 px is wider than the minimum of 100.
        QCOMPARE(panel.width(), needed);
        panel.resizeAllItems(170);
        // Asking for 170 gives 170 when the caption fits into it and the needed width otherwise,
        // so the test does not depend on the installed font.
        QCOMPARE(panel.width(), qMax(170, needed));
        QCOMPARE(panel.getItem("b")->width(), panel.width());
        panel.resizeAllItems(needed + 40);
        QCOMPARE(panel.width(), needed + 40);
    }

    // Under an owner whose style sheet gives widgets a background, a row's
    // empty shortcut label (on the caption's last 10 px) stays clear: the
    // caption's end shows.
    void anOwnersBackgroundLeavesTheCaptionWhole()
    {
        QWidget owner;
        // A style sheet without a selector applies to the owner and to all widgets below it, so
        // the labels inside the rows get the background as well.
        owner.setStyleSheet(QStringLiteral("background-color:rgb(251,248,245);"));
        QList<MenuItemNode> nodes{row("a", "MMMMMMMMMMMMMMMM")};
        SecondLevel panel(nodes, &owner);
        GlobalMenuItem *item = panel.getItem("a");
        QLabel *shortcut = label(item, "nextLevel_label");
        // The caption starts at x 30 and the row is 50 px wider than the text, so the text ends 20
        // px before the right edge. The empty shortcut label is 20 px wide and ends 10 px before
        // it, so it starts 30 px from the edge and covers the last 10 px of the text.
        const int captionEnd = 30 + item->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMMM"));
        // Makes sure that the two really overlap. Without an overlap the loop below would have
        // nothing to look at.
        QVERIFY(shortcut->x() < captionEnd);
        panel.show();
        const QImage picture = item->grab().toImage();
        bool ink = false;
        for (int x = shortcut->x(); x < captionEnd && !ink; ++x) {
            // The background has a grey value near 248, so anything under 100 is part of a letter.
            // One such pixel is enough, and both loops stop there.
            for (int y = 0; y < picture.height() && !ink; ++y)
                ink = qGray(picture.pixel(x, y)) < 100;
        }
        QVERIFY(ink);
    }

    void anEmptyNodeCountsAsARowForLaterSeparators()
    {
        // The empty node takes a row number, so "line1" counts as lying
        // below row 1 and moves when row 1 hides; shown, it still lies on
        // the top edge of the next shown row, as without the empty node.
        QList<MenuItemNode> nodes{row("r0", "Zero"), MenuItemNode(), separator("line1"), row("r1", "One"),
                                  row("r2", "Two")};
        SecondLevel panel(nodes, nullptr);
        panel.setItemHideShow(1, false);
        QCOMPARE(panel.getLine("line1")->y(), panel.getItem("r2")->y());

        // The same rows without the empty node serve as the reference: after the same call both
        // panels must show the same lines at the same height.
        QList<MenuItemNode> plain{row("r0", "Zero"), separator("line1"), row("r1", "One"), row("r2", "Two")};
        SecondLevel reference(plain, nullptr);
        reference.setItemHideShow(1, false);
        QCOMPARE(reference.getLine("line1")->y(), panel.getLine("line1")->y());
        QCOMPARE(MenuTest::shownSeparators(&panel), MenuTest::shownSeparators(&reference));
    }

    // A separator shows only between two shown rows, once, on the top edge
    // of the row below it, however rows are hidden, shown or laid out again.
    void separatorsOnlyPartShownRows_data()
    {
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<bool>("relaidOut");
        QTest::addColumn<QStringList>("separators");
        // Each entry names the shown rows directly above and below a visible separator, so "r1|r2"
        // is a line between r1 and r2.
        const QStringList all{"r1|r2", "r3|r4"};
        QTest::newRow("built") << QList<int>() << false << all;
        // With r4 and r5 gone, "line2" has no row below it and must not show as a loose line at
        // the bottom.
        QTest::newRow("last rows hidden") << QList<int>{4, 5} << false << QStringList{"r1|r2"};
        // Without r2 and r3 both separators fall between r1 and r4. One line shows there, not two.
        QTest::newRow("middle rows hidden") << QList<int>{2, 3} << false << QStringList{"r1|r4"};
        QTest::newRow("first rows hidden") << QList<int>{0, 1} << false << QStringList{"r3|r4"};
        // Just r2 and r3 are left, with a separator on their outer sides only, so no line shows.
        QTest::newRow("all but one group") << QList<int>{0, 1, 4, 5} << false << QStringList();
        QTest::newRow("a row each side") << QList<int>{1, 4} << false << QStringList{"r0|r2", "r3|r5"};
        QTest::newRow("laid out again") << QList<int>{4, 5} << true << all;
    }

    void separatorsOnlyPartShownRows()
    {
        QFETCH(QList<int>, hidden);
        QFETCH(bool, relaidOut);
        QFETCH(QStringList, separators);
        QList<MenuItemNode> nodes{row("r0", "Zero"),  row("r1", "One"),  separator("line1"), row("r2", "Two"),
                                  row("r3", "Three"), separator("line2"), row("r4", "Four"), row("r5", "Five")};
        SecondLevel panel(nodes, nullptr);
        for (int index : hidden)
            panel.setItemHideShow(index, false);
        if (relaidOut)
            panel.restoreLayout();
        QCOMPARE(MenuTest::shownSeparators(&panel), separators);
        // Shown again, every row and separator is back where it was built.
        for (int index : hidden)
            panel.setItemHideShow(index, true);
        // This also runs after restoreLayout(), when the rows are already shown. Showing them
        // again must not move anything.
        QCOMPARE(MenuTest::shownSeparators(&panel), QStringList({"r1|r2", "r3|r4"}));
    }

    void aChildPanelKeepsItsRowsWhileItsParentChanges()
    {
        QList<MenuItemNode> parentNodes = rows(29);
        // The parent's separator gets the same name as the child's, so a search by name that also
        // went into child panels could hit the wrong one.
        parentNodes.insert(2, separator("line1"));
        SecondLevel parent(parentNodes, nullptr);
        QList<MenuItemNode> childNodes{row("c0", "Child zero"), separator("line1"), row("c1", "Child one")};
        SecondLevel child(childNodes, &parent);
        // Looked up from the child, which finds its own line and not the parent's of the same
        // name.
        QLabel *childLine = child.findChild<QLabel *>(QStringLiteral("line1"));
        const QRect c1 = child.getItem("c1")->geometry();
        const QRect lineRect = childLine->geometry();
        const QSize childSize = child.size();

        // Each of these calls goes over the rows or labels of the parent: hiding moves them, the
        // width change resizes them, and holding the button scrolls them. The child is a child
        // widget of the same panel and must be left out every time.
        parent.setItemHideShow(0, false);
        parent.resizeAllItems(300);
        parent.setMenuPreIconNull();
        QTest::mousePress(parent.findChild<CScrollButton *>(QStringLiteral("upscrollbtn")), Qt::LeftButton);
        QTest::qWait(130);
        QTest::mouseRelease(parent.findChild<CScrollButton *>(QStringLiteral("upscrollbtn")), Qt::LeftButton);
        QTest::qWait(60);

        // First makes sure that the parent has changed: r5 was built at 35 + 5 * 28 = 175. Without
        // that the checks on the child would prove nothing.
        QVERIFY(parent.getItem("r5")->y() < 15 + 5 * 28);
        QCOMPARE(parent.getItem("r5")->width(), 300);
        QCOMPARE(child.getItem("c1")->geometry(), c1);
        QCOMPARE(childLine->geometry(), lineRect);
        QCOMPARE(child.size(), childSize);
        // Lookups still reach the child's rows through the parent.
        QCOMPARE(parent.getItem("c1"), child.getItem("c1"));
    }

    void pressesReachThePanelFirstAndClicksComeForDisabledRows()
    {
        QList<MenuItemNode> nodes = rows(3);
        SecondLevel panel(nodes, nullptr);
        // Called without a flag, this disables the row.
        panel.respSetItemEnable(QStringLiteral("r1"));
        QVERIFY(!panel.getItem("r1")->getItemEnable());
        // The panel has rows 0 to 2, so index 7 matches none and the call must pass without
        // effect.
        panel.respSetItemEnable(7, true);
        panel.respSetItemEnable(1, true);
        QVERIFY(panel.getItem("r1")->getItemEnable());
        panel.respSetItemEnable(1, false);

        panel.move(100, 100);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy pressed(&panel, &SecondLevel::sendClickMouse);
        QSignalSpy clicked(&panel, &SecondLevel::sendItemClicked);
        GlobalMenuItem *item = panel.getItem("r1");
        // The panel reports the press at once, while the row's click comes with the release. The
        // row is disabled here and is reported all the same.
        QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("r1"));
        panel.hide();
    }

    void lookupsThatFindNothingWarn()
    {
        QList<MenuItemNode> nodes = rows(2);
        SecondLevel panel(nodes, nullptr);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
        // The results are kept and checked after the old handler is back. A failed check returns
        // from the test at once and would leave the recording handler installed.
        const bool outOfRange = panel.itemIsVisible(-1);
        const bool blank = panel.itemIsVisible(QStringLiteral("  "));
        const bool unknown = panel.itemIsVisible(QStringLiteral("nope"));
        // Deletes the row behind the panel's back. Its node is still in the list, so index 0 is in
        // range, but the lookup by name finds nothing, which gives the fourth warning.
        delete panel.getItem("r0");
        const bool gone = panel.itemIsVisible(0);
        qInstallMessageHandler(previous);
        QVERIFY(!outOfRange && !blank && !unknown && !gone);
        // One warning for each lookup, in the order of the calls. The texts are compared whole,
        // down to the spaces and line breaks.
        QCOMPARE(warnings, (QStringList{
                               "error!\n out of range ----- bool SecondLevel::itemIsVisible(int index)",
                               "error! \nbool SecondLevel::itemIsVisible(QString obj) --- obj is empty",
                               "error ! \n this->getItem(obj) is NULL",
                               "error ! \n this->getItem(m_cmdnodlist.value(index).m_objectName) is NULL",
                           }));
        // A row hidden while the panel is closed reads as hidden, one left
        // alone as visible.
        QVERIFY(panel.itemIsVisible(1));
    }

    void skinningNamesThePicturesOfTheFolder()
    {
        QList<MenuItemNode> nodes{row("a", "Alpha", QStringLiteral("x")), separator("line1"), row("b", "Beta")};
        SecondLevel panel(nodes, nullptr);
        panel.setBGPic(QStringLiteral("/r"));
        // Once skinned, the line's picture comes from the new folder and no longer from the one
        // its node named.
        QCOMPARE(panel.getLine("line1")->styleSheet(), QStringLiteral("border-image:url(/r/Playlist/menu/menu_line.png);"));
        QCOMPARE(label(panel.getItem("a"), "nextLevel_label")->styleSheet(),
                 QStringLiteral("border-image:url(/r/out/right.png);"));
        // On a skinned panel the arrow sits 15 px from the right edge. Row b has no arrow, so its
        // label stays without a picture.
        QCOMPARE(label(panel.getItem("a"), "nextLevel_label")->x(), panel.width() - 15);
        QCOMPARE(label(panel.getItem("b"), "nextLevel_label")->styleSheet(), QStringLiteral("none;"));
    }

    // --- picture buttons ---

    void pictureNamesShareTheirBase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        // The name is cut at its last underscore, so the one inside "genremenu_free" stays. Any
        // state's picture may be given: "_nor" and "_over" lead to the same base.
        QTest::newRow("state suffix") << "/m/genremenu_free_nor.png" << "/m/genremenu_free";
        QTest::newRow("other suffix") << "/m/genremenu_free_over.png" << "/m/genremenu_free";
        QTest::newRow("no underscore") << "/m/plain.png" << "/m/plain.png";
    }

    void pictureNamesShareTheirBase()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        NewPushButton button(name, nullptr);
        // One name gives the pictures for all three states. The button has to be built with the
        // hover rule in place, since it gets no call between construction and this check.
        QCOMPARE(label(&button, "bg_label")->styleSheet(),
                 "QLabel:hover{border-image:url(" + base + "_over.png);}QLabel:pressed{border-image:url(" + base
                     + "_click.png);}QLabel{border-image:url(" + base + "_nor.png);}");
        QCOMPARE(button.size(), QSize(70, 20));
        QCOMPARE(label(&button, "bg_label")->geometry(), QRect(0, 0, 70, 20));
        QVERIFY(label(&button, "bg_label")->text().isEmpty());
    }

    void buttonClicksOnLeftReleasesOnly()
    {
        NewPushButton button(QStringLiteral("/m/b_nor.png"), nullptr);
        QLabel *picture = label(&button, "bg_label");
        QSignalSpy clicked(&button, &NewPushButton::sendClicked);

        // A press with any button changes the picture, here with the right one. The click signal
        // alone is tied to the left button, as the count of 0 below shows.
        sendMouse(&button, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5), Qt::RightButton);
        QCOMPARE(picture->styleSheet(), QStringLiteral("QLabel{border-image:url(/m/b_click.png);}"));
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
        QCOMPARE(picture->styleSheet(), QStringLiteral("QLabel{border-image:url(/m/b_nor.png);}"));
        QCOMPARE(clicked.count(), 0);

        // Pressed inside, dragged out and let go there: one click.
        sendMouse(&button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5), Qt::LeftButton);
        // The position lies far outside the 70 x 20 button. While the left button is held the
        // picture changes to "_over" even there.
        sendMouse(&button, QEvent::MouseMove, Qt::NoButton, QPoint(200, 90), Qt::LeftButton);
        QCOMPARE(picture->styleSheet(), QStringLiteral("QLabel{border-image:url(/m/b_over.png);}"));
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(200, 90));
        QCOMPARE(clicked.count(), 1);
        // No hover picture until the bar gives the picture again.
        QVERIFY(!picture->styleSheet().contains(QLatin1String(":hover")));
        // Mouse events replace the style sheet with a single rule and so drop the hover rule.
        // Giving the picture again puts all three rules back.
        button.respChangePic(QStringLiteral("/m/b_nor.png"));
        QVERIFY(picture->styleSheet().startsWith(QLatin1String("QLabel:hover{")));
    }

    void dropDownButtonFillsItselfAndPointsBelow()
    {
        ButtonMenu menu(QStringLiteral("/m/sort_nor.png"), nullptr);
        QCOMPARE(menu.size(), QSize(76, 25));
        // Wider than the 76 px it was built with, so the checks below show that the inner button
        // and its picture follow the new size. They come after the window is exposed, when the
        // resize has been delivered.
        menu.setGeometry(500, 300, 104, 25);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.button()->size(), QSize(104, 25));
        QCOMPARE(label(menu.button(), "bg_label")->size(), QSize(104, 25));

        QSignalSpy requested(&menu, &ButtonMenu::sendClickedMenu);
        const QPoint corner = menu.mapToGlobal(QPoint(0, 0));
        // Makes sure that the window stands where it was put, as the expected point below is
        // counted from this corner.
        QCOMPARE(corner, QPoint(500, 300));
        sendMouse(menu.button(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5), Qt::LeftButton);
        sendMouse(menu.button(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(requested.count(), 1);
        // The point is the button's top left corner moved down by 20 px, 300 + 20 = 320. It does
        // not depend on where inside the button the click fell.
        QCOMPARE(requested.at(0).at(0).toPoint(), QPoint(500, 320));
    }
};

HARMOVO_TEST_MAIN(TestMenuToolkit)
#include "tst_menutoolkit.moc"
