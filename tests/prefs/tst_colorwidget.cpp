// The skin colour panel: the transparency slider's steps and opacity, the
// stored opacity, marking the skin without announcing it, the reset and the
// presses that keep it open or close it.

#include "app/core/BundlePaths.h"
#include "app/dialogs/ColorWidget.h"
#include "tests/common/TestSupport.h"

#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QWheelEvent>

namespace {

// Writes the opacity under the key that the panel reads when it is built, so call it before
// creating the panel that should see it.
void setStoredOpacity(const QVariant &opacity)
{
    QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("XeluPlaer/opacity"), opacity);
}

// Sends one wheel event straight to the widget. The angle is in eighths of a degree, so 120 is one
// notch of an ordinary mouse; the pixel delta is left empty, and x and y let a test turn the wheel
// sideways as well.
void wheel(QWidget *widget, QPoint angle)
{
    QWheelEvent event(QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Each test builds its own panel on settings that init() has emptied, so a panel starts at
// transparency 0 unless the test stores an opacity first. The panel reads the store when it is
// built and announces changes by signals; saving the opacity is up to a receiver, a part that
// everyStepSurvivesARestart() plays itself.
class TestColorWidget : public QObject
{
    Q_OBJECT

private slots:
    // The panel's pictures come from the staged skin folders.
    void initTestCase() { BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR")); }

    void init() { QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).clear(); }

    void formPlacesTheControls()
    {
        ColorWidget panel;
        QCOMPARE(panel.size(), QSize(157, 220));
        QCOMPARE(panel.opacitySlider()->geometry(), QRect(13, 76, 131, 18));
        // The limit of 80 keeps the opacity from falling below 0.2.
        QCOMPARE(panel.opacitySlider()->maximum(), 80);
        // The colour sliders lie outside the visible panel.
        QVERIFY(panel.hueSlider()->x() >= 157);
        QVERIFY(panel.skinButton(0)->isChecked());
    }

    void transparencySteps()
    {
        ColorWidget panel;
        QSignalSpy opacity(&panel, &ColorWidget::OpacityChange);
        // The slider holds transparency in percent and the signal carries opacity: 30 gives 1 -
        // 0.30 = 0.7, and 80 gives 0.2.
        panel.opacitySlider()->setValue(30);
        QCOMPARE(opacity.last().first().toReal(), 0.7);
        panel.opacitySlider()->setValue(80);
        QCOMPARE(opacity.last().first().toReal(), 0.2);

        // One wheel notch is 5, both ways, and the range stops it.
        panel.opacitySlider()->setValue(40);
        wheel(panel.opacitySlider(), QPoint(0, 120));
        QCOMPARE(panel.opacitySlider()->value(), 45);
        // Three notches in one event still move the slider by a single step of 5, from 45 to 40:
        // the direction counts, not the size of the angle.
        wheel(panel.opacitySlider(), QPoint(0, -360));
        QCOMPARE(panel.opacitySlider()->value(), 40);
        // Sideways the sign is reversed: a negative x raises the value from 40 to 45 and a
        // positive x lowers it again.
        wheel(panel.opacitySlider(), QPoint(-120, 0));
        QCOMPARE(panel.opacitySlider()->value(), 45);
        wheel(panel.opacitySlider(), QPoint(120, 0));
        QCOMPARE(panel.opacitySlider()->value(), 40);
        // A step of 5 from 78 would give 83, so the slider stops at 80.
        panel.opacitySlider()->setValue(78);
        wheel(panel.opacitySlider(), QPoint(0, 120));
        QCOMPARE(panel.opacitySlider()->value(), 80);
        const int before = opacity.count();
        // An event without any movement must leave the value alone and announce nothing.
        wheel(panel.opacitySlider(), QPoint(0, 0));
        QCOMPARE(opacity.count(), before);
    }

    void storedOpacity_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("transparency");
        // 0.9 is what the manager writes for step 10 (its product with 100
        // is 9.999…).
        QTest::newRow("0.9 rounds") << QVariant(0.9) << 10;
        QTest::newRow("0.6") << QVariant(0.6) << 40;
        // An opacity of 0.1 would be transparency 90 and is cut to 80; 1.5 would be -50 and is
        // raised to 0.
        QTest::newRow("0.1 limited") << QVariant(0.1) << 80;
        QTest::newRow("above 1") << QVariant(1.5) << 0;
        // Text that is no number, and text that converts to a value that isn't finite, both count
        // as fully opaque.
        QTest::newRow("no number") << QVariant(QStringLiteral("half")) << 0;
        QTest::newRow("not finite") << QVariant(QStringLiteral("nan")) << 0;
        QTest::newRow("none") << QVariant() << 0;
    }
    void storedOpacity()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, transparency);
        if (stored.isValid())
            setStoredOpacity(stored);
        ColorWidget panel;
        QCOMPARE(panel.opacitySlider()->value(), transparency);
    }

    // Every step, stored as the skin colour manager stores the panel's
    // opacity, comes back the same at the next start.
    void everyStepSurvivesARestart()
    {
        // Collects the steps that come back changed, so that a failure lists all of them and not
        // just the first.
        QList<int> drifted;
        for (int step = 0; step <= 80; ++step) {
            {
                // The inner block destroys this panel before the next one is built, as a restart
                // would, so the value can pass between them only through the settings.
                ColorWidget panel;
                connect(&panel, &ColorWidget::OpacityChange, [](qreal opacity) { setStoredOpacity(opacity); });
                // A slider announces only a real change, and this panel already starts at the step
                // stored by the previous round. Moving away first makes sure that the target gets
                // announced and stored: step 0 goes through 1, the others through 0. For step 1
                // the panel starts at 0, stays there, then moves to 1.
                panel.opacitySlider()->setValue(step == 0 ? 1 : 0);
                panel.opacitySlider()->setValue(step);
            }
            ColorWidget next;
            if (next.opacitySlider()->value() != step)
                drifted << step;
        }
        QCOMPARE(drifted, QList<int>());
    }

    void markingTheSkinIsSilent()
    {
        ColorWidget panel;
        QSignalSpy skin(&panel, qOverload<int>(&ColorWidget::SkinChange));
        panel.skinButton(1)->click();
        QCOMPARE(skin.count(), 0); // before the first mark nothing is announced
        // The first mark switches announcements on but is itself silent, and so is the second,
        // although both change the checked button.
        panel.SetCurrentSkin(0);
        panel.SetCurrentSkin(1);
        QVERIFY(panel.skinButton(1)->isChecked());
        QCOMPARE(skin.count(), 0);
        // After the marks, a click that changes the skin is announced once, with the index of the
        // button.
        panel.skinButton(0)->click();
        QCOMPARE(skin.count(), 1);
        QCOMPARE(skin.last().first().toInt(), 0);
    }

    void resetAnnouncesOnlyWhatMoves()
    {
        ColorWidget panel;
        // One list for all three signals, so the comparison covers their order as well as their
        // number.
        QStringList order;
        connect(&panel, &ColorWidget::HueChange, this, [&](int v) { order << QStringLiteral("hue %1").arg(v); });
        connect(&panel, &ColorWidget::SatChange, this, [&](int v) { order << QStringLiteral("sat %1").arg(v); });
        connect(&panel, &ColorWidget::ColorReSet, this, [&] { order << QStringLiteral("reset"); });
        // A new panel already has its colour sliders in the reset position, so nothing moves and
        // just the reset itself is announced.
        panel.ReSet();
        QCOMPARE(order, QStringList{QStringLiteral("reset")});
        panel.hueSlider()->setValue(90);
        // Drops what moving the slider to 90 announced, leaving the list to the reset alone. The
        // hue then goes back to 180 and is reported before the reset; the saturation hasn't moved
        // and stays silent.
        order.clear();
        panel.ReSet();
        QCOMPARE(order, (QStringList{QStringLiteral("hue 180"), QStringLiteral("reset")}));
    }

    void pressesInsideKeepItOpen()
    {
        ColorWidget panel;
        // Gives the panel a known place on the screen, from which the press outside it is worked
        // out below.
        panel.move(100, 100);
        panel.setVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(60, 30));
        QVERIFY(panel.isVisible());
        // A press that lands outside the panel's geometry closes it.
        QMouseEvent outside(QEvent::MouseButtonPress, QPointF(-20, -20), QPointF(80, 80), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &outside);
        QTRY_VERIFY(!panel.isVisible());
    }

    void skinFolderPictures()
    {
        ColorWidget panel;
        // The folder is a path inside the staged contents, set in initTestCase(). The pictures are
        // checked through the style sheets, which must name files in the "change skin" folder
        // below it.
        panel.SetSking(QStringLiteral("/skins/deepgray"));
        QVERIFY(panel.findChild<QLabel *>(QStringLiteral("BackGrouand"))
                    ->styleSheet()
                    .contains(QStringLiteral("/skins/deepgray/change skin/bg09.png")));
        QVERIFY(panel.findChild<QWidget *>(QStringLiteral("groupBox"))
                    ->styleSheet()
                    .contains(QStringLiteral("/skins/deepgray/change skin/choose_h.png")));
    }
};

HARMOVO_TEST_MAIN(TestColorWidget)
#include "tst_colorwidget.moc"
