// Window snapping: a panel dragged within 30 pixels of the outer window's
// edges lands on them, stays while the drag adds up to 30 pixels, breaks
// free beyond, and travels with the outer window while glued.

#include "app/shell/BumpMmanager.h"
#include "tests/common/TestSupport.h"

#include <QWidget>

namespace {

// A free-floating window that asks to be moved, as the lyrics panel does.
class Panel : public QWidget
{
    Q_OBJECT
public:
    Panel()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        resize(300, 100);
    }

    void drag(int dx, int dy) { emit WidgetMove(QPoint(dx, dy)); }

signals:
    void WidgetMove(QPoint delta);
};

// The outer window at (100, 100), 400 × 300: right 500, bottom 400, with
// the manager and one registered panel.
struct Desk
{
    explicit Desk(int outerHeight = 300)
    {
        outer.setGeometry(100, 100, 400, outerHeight);
        outer.show();
        manager = new BumpMmanager(&outer);
        manager->AddViewWidget(&outer);
        manager->AddViewWidget(&panel);
        QObject::connect(&panel, &Panel::WidgetMove, manager, &BumpMmanager::Bump);
    }

    bool glued() const { return manager->gluedWindows().contains(const_cast<Panel *>(&panel)); }

    QWidget outer{nullptr, Qt::FramelessWindowHint};
    Panel panel;
    BumpMmanager *manager;
};

} // namespace

class TestBumpManager : public QObject
{
    Q_OBJECT

private slots:
    void snapsBelowTheOuterWindowWithin30Pixels_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("29") << 29 << true;
        QTest::newRow("30") << 30 << true;
        QTest::newRow("31") << 31 << false;
        QTest::newRow("29 above the bottom edge") << -29 << true;
    }

    // The panel overlaps the outer window horizontally and is dragged up
    // so that its top comes `distance` pixels below the outer bottom.
    void snapsBelowTheOuterWindowWithin30Pixels()
    {
        QFETCH(int, distance);
        QFETCH(bool, snaps);
        Desk desk;
        desk.panel.move(150, 460);
        desk.panel.drag(0, 400 + distance - 460);
        QCOMPARE(desk.panel.pos(), QPoint(150, snaps ? 400 : 400 + distance));
        QCOMPARE(desk.glued(), snaps);
    }

    // Glued, the panel ignores up to 30 pixels of drag in total; the 31st
    // makes it jump by the whole drag and it is free.
    void staysGluedUntilTheDragExceeds30Pixels()
    {
        Desk desk;
        desk.panel.move(150, 420);
        desk.panel.drag(0, -5);
        QCOMPARE(desk.panel.y(), 400);
        for (int step : {10, 10, -4, 14}) {
            desk.panel.drag(0, step);
            QCOMPARE(desk.panel.y(), 400);
            QVERIFY(desk.glued());
        }
        desk.panel.drag(0, 1);
        QCOMPARE(desk.panel.y(), 431);
        QVERIFY(!desk.glued());
        desk.panel.drag(0, 2);
        QCOMPARE(desk.panel.y(), 433);
    }

    // Vertical snapping wants the panel beside the outer window within 30
    // pixels inclusive; horizontal snapping wants it level within 30
    // pixels exclusive.
    void nearnessAtExactly30Pixels_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QPoint>("landing");
        // Left edge 30 right of the outer right edge: tops align, and the
        // left edge snaps onto the right edge too.
        QTest::newRow("30 to the right, tops") << QPoint(530, 150) << QPoint(0, -40) << QPoint(500, 100);
        QTest::newRow("31 to the right, tops") << QPoint(531, 150) << QPoint(0, -40) << QPoint(531, 110);
        // 10 right of the right edge and 29 or 30 below the bottom: the top
        // snaps onto the bottom either way, the left edge only at 29.
        QTest::newRow("29 below, left edge") << QPoint(510, 429) << QPoint(0, 0) << QPoint(500, 400);
        QTest::newRow("30 below, left edge") << QPoint(510, 430) << QPoint(0, 0) << QPoint(510, 400);
    }

    void nearnessAtExactly30Pixels()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, drag);
        QFETCH(QPoint, landing);
        Desk desk;
        desk.panel.move(start);
        desk.panel.drag(drag.x(), drag.y());
        QCOMPARE(desk.panel.pos(), landing);
    }

    // Near both edges of a low outer window, landing below it wins.
    void belowWinsOverTopsAligned()
    {
        Desk desk(40); // top 100, bottom 140
        desk.panel.move(150, 160);
        desk.panel.drag(0, -40); // proposed top 120
        QCOMPARE(desk.panel.y(), 140);
    }

    void snapsAboveAndAlongsideTheOuterWindow_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QPoint>("landing");
        QTest::addColumn<int>("height");
        QTest::newRow("bottom onto the outer top") << QPoint(150, -10) << QPoint(0, 40) << QPoint(150, 50) << 50;
        QTest::newRow("bottoms aligned") << QPoint(520, 320) << QPoint(40, -10) << QPoint(560, 300) << 100;
        QTest::newRow("right edge onto the outer left") << QPoint(-250, 200) << QPoint(20, 0) << QPoint(-200, 200) << 100;
    }

    void snapsAboveAndAlongsideTheOuterWindow()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, drag);
        QFETCH(QPoint, landing);
        QFETCH(int, height);
        Desk desk;
        desk.panel.resize(300, height);
        desk.panel.move(start);
        desk.panel.drag(drag.x(), drag.y());
        QCOMPARE(desk.panel.pos(), landing);
        QVERIFY(desk.glued());
    }

    // A glued panel follows the outer window's drag by its displacement
    // since the press; a free one stays.
    void gluedPanelsTravelWithTheOuterWindow()
    {
        Desk desk;
        Panel loose;
        desk.manager->AddViewWidget(&loose);
        QObject::connect(&loose, &Panel::WidgetMove, desk.manager, &BumpMmanager::Bump);
        loose.move(700, 700);
        loose.drag(1, 1);
        desk.panel.move(150, 410);
        desk.panel.drag(0, -1);
        QCOMPARE(desk.panel.pos(), QPoint(150, 400));

        desk.manager->GetPressPos();
        desk.manager->MoveBumpWidget(QPoint(10, 5));
        desk.manager->MoveBumpWidget(QPoint(35, -12));
        QCOMPARE(desk.panel.pos(), QPoint(185, 388));
        QCOMPARE(loose.pos(), QPoint(701, 701));
    }

    void unregisteredPanelsNoLongerTravel()
    {
        Desk desk;
        desk.panel.move(150, 410);
        desk.panel.drag(0, -1);
        QVERIFY(desk.glued());
        desk.manager->RemoveViewWidget(&desk.panel);
        QVERIFY(!desk.glued());
        desk.manager->GetPressPos();
        desk.manager->MoveBumpWidget(QPoint(50, 50));
        QCOMPARE(desk.panel.pos(), QPoint(150, 400));
    }

    // In compact mode the outer window is hidden: plain moves, never above 23.
    void movesFreelyWhileTheOuterWindowIsHidden()
    {
        Desk desk;
        desk.outer.hide();
        desk.panel.move(150, 410);
        desk.panel.drag(0, -1);
        QCOMPARE(desk.panel.pos(), QPoint(150, 409));
        QVERIFY(!desk.glued());
        desk.panel.move(150, 30);
        desk.panel.drag(3, -20);
        QCOMPARE(desk.panel.pos(), QPoint(153, 23));
    }

    // The outer window, registered first, is nobody's follower.
    void theFirstWindowIsNeverSnapped()
    {
        Desk desk;
        desk.panel.move(100, 400);
        Panel first;
        BumpMmanager manager(&desk.outer);
        manager.AddViewWidget(&first);
        manager.AddViewWidget(&desk.panel);
        QObject::connect(&first, &Panel::WidgetMove, &manager, &BumpMmanager::Bump);
        first.move(120, 510);
        first.drag(0, -5);
        QCOMPARE(first.pos(), QPoint(120, 505));
    }
};

HARMOVO_TEST_MAIN(TestBumpManager)
#include "tst_bumpmanager.moc"
