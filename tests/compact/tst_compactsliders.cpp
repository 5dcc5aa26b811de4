/*
 * Checks two volume controls at pixel level: a pop-up with a bar, in two variants, and a slider
 * with a knob. Mouse events are sent straight to the widget, and the tests then compare the
 * geometry of its inner parts with the signals it sent. User gestures must report a volume, while
 * values set by the program must change the look silently. Expected numbers follow from fixed
 * widths, mostly a slider of 89 px, so the helpers create it at a given size and show it before a
 * test measures anything.
 */
#include "Ui/plug-in/compactcontrols/CVoiceSlider.h"
#include "Ui/plug-in/compactcontrols/VoiceSlider.h"
#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>
#include <memory>

using namespace CompactTest;

// Lets the enum be stored in a QVariant, which the test data columns and QFETCH need. It has to
// stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(VoiceSlider::Variant)

namespace {

// A shown slider, so that its resize handling has made the track as wide
// as the slider.
std::unique_ptr<CVoiceSlider> shownSlider(int width)
{
    auto slider = std::make_unique<CVoiceSlider>();
    slider->resize(width, 15);
    slider->show();
    return slider;
}

QWidget *part(const CVoiceSlider &slider, const char *name)
{
    return slider.findChild<QWidget *>(QLatin1String(name));
}

// The left edge of the knob, not its centre; it goes down to -2 at the silent end.
int knobX(const CVoiceSlider &slider)
{
    return part(slider, "SliderBar")->x();
}

int fillWidth(const CVoiceSlider &slider)
{
    return part(slider, "volume")->width();
}

// isHidden() asks whether the part itself was hidden, so the answer does not depend on its parents
// being visible.
bool capShown(const CVoiceSlider &slider, const char *name)
{
    return !part(slider, name)->isHidden();
}

} // namespace

class TestCompactSliders : public QObject
{
    Q_OBJECT
private slots:
    // The variant without a mute button returns null for it, so callers have to check before they
    // use it.
    void popupConstruction_data()
    {
        QTest::addColumn<VoiceSlider::Variant>("variant");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<bool>("muteButton");
        QTest::newRow("CompactSkinA") << VoiceSlider::CompactSkinA << QSize(87, 20) << QRect(20, 7, 55, 6) << true;
        QTest::newRow("BaseToolBar") << VoiceSlider::BaseToolBar << QSize(87, 6) << QRect(6, 7, 75, 6) << false;
    }
    void popupConstruction()
    {
        QFETCH(VoiceSlider::Variant, variant);
        QFETCH(QSize, size);
        QFETCH(QRect, bar);
        QFETCH(bool, muteButton);
        VoiceSlider popup(variant);
        QCOMPARE(popup.size(), size);
        QCOMPARE(popup.barLabel()->geometry(), bar);
        QCOMPARE(popup.silenceButton() != nullptr, muteButton);
        QCOMPARE(popup.getVolume(), 1.0);
        QVERIFY(popup.actions().isEmpty());
    }

    // A gesture on the pop-up: the bar length after each step and what was
    // sent. An empty press point means the gesture starts without a press.
    void popupGestures_data()
    {
        // Variant A has its bar from x = 20 to 75, so a press at 70 gives a length of 50 out of
        // 55. A move counts as full beyond 65, which is why the same 70 then gives 55, and the
        // release measures plainly again and gives 50. Lengths are kept between 0 and 55. A value
        // of -1 leaves that step out.
        QTest::addColumn<VoiceSlider::Variant>("variant");
        QTest::addColumn<int>("pressX");
        QTest::addColumn<int>("moveX");
        QTest::addColumn<int>("releaseX");
        QTest::addColumn<QList<int>>("barLengths");
        QTest::addColumn<QList<qreal>>("sent");

        const auto A = VoiceSlider::CompactSkinA;
        const auto B = VoiceSlider::BaseToolBar;
        // A drag is full 10 px before the bar's end; the release there is not.
        QTest::newRow("A drag and release at 70") << A << 70 << 70 << 70 << QList<int>{50, 55, 50}
                                                  << QList<qreal>{1.0, 50.0 / 55};
        QTest::newRow("A release left of the bar") << A << -1 << -1 << 10 << QList<int>{0} << QList<qreal>{0.0};
        QTest::newRow("A release right of the bar") << A << -1 << -1 << 80 << QList<int>{55} << QList<qreal>{1.0};
        QTest::newRow("A release at the bar's end") << A << -1 << -1 << 75 << QList<int>{55} << QList<qreal>{1.0};
        QTest::newRow("A drag left of the bar") << A << 30 << 5 << 5 << QList<int>{10, 0, 0}
                                                << QList<qreal>{0.0, 0.0};
        // Variant B starts at x = 6 and counts 70 px as full. A move to 66 gives 60, one to 67
        // jumps to 70, and the release at 67 falls back to 61.
        QTest::newRow("B drag at 66") << B << 30 << 66 << 66 << QList<int>{24, 60, 60}
                                      << QList<qreal>{60.0 / 70, 60.0 / 70};
        QTest::newRow("B drag at 67") << B << 30 << 67 << 67 << QList<int>{24, 70, 61}
                                      << QList<qreal>{1.0, 61.0 / 70};
        QTest::newRow("B release at 76") << B << -1 << -1 << 76 << QList<int>{70} << QList<qreal>{1.0};
        // A press outside the bar starts no drag: the move sends nothing.
        QTest::newRow("A press beside the bar") << A << 10 << 50 << 50 << QList<int>{55, 55, 30}
                                                << QList<qreal>{30.0 / 55};
    }
    void popupGestures()
    {
        QFETCH(VoiceSlider::Variant, variant);
        QFETCH(int, pressX);
        QFETCH(int, moveX);
        QFETCH(int, releaseX);
        QFETCH(QList<int>, barLengths);
        QFETCH(QList<qreal>, sent);

        VoiceSlider popup(variant);
        QSignalSpy volumes(&popup, &VoiceSlider::sendCurrentVolumn);
        QList<int> lengths;
        if (pressX >= 0) {
            // The y of 9 lies within the bar, which covers 7 to 12, so x alone decides what a step
            // does.
            press(&popup, QPoint(pressX, 9));
            lengths << popup.barLabel()->width();
            // A press changes the bar but reports nothing; the moves and the release do that.
            QCOMPARE(volumes.count(), 0);
        }
        if (moveX >= 0) {
            move(&popup, QPoint(moveX, 9));
            lengths << popup.barLabel()->width();
        }
        release(&popup, QPoint(releaseX, 9));
        lengths << popup.barLabel()->width();

        QCOMPARE(lengths, barLengths);
        QCOMPARE(volumes.count(), sent.size());
        // qFuzzyCompare() does not work when one value is 0, so 1 is added to both sides.
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + volumes.at(i).at(0).toReal(), 1 + sent.at(i)), qPrintable(QString::number(i)));
        // A gesture down to zero is remembered as 0, unlike a zero that comes in through
        // respVolumeChanged().
        QCOMPARE(popup.getVolume(), sent.last());
    }

    void popupFullDragKeepsRememberedVolume()
    {
        VoiceSlider popup(VoiceSlider::CompactSkinA);
        popup.respVolumeChanged(0.4);
        press(&popup, QPoint(30, 9));
        // 70 lies in the zone that counts as full, yet the remembered volume stays at 0.4 as long
        // as the button is not released.
        move(&popup, QPoint(70, 9));
        QCOMPARE(popup.getVolume(), 0.4);
    }

    void popupShowsVolume_data()
    {
        QTest::addColumn<VoiceSlider::Variant>("variant");
        QTest::addColumn<int>("halfBar");
        // Half of 55 is 27.5, cut to 27; the other variant takes half of 70, not of the 75 px its
        // bar has at first.
        QTest::newRow("CompactSkinA") << VoiceSlider::CompactSkinA << 27;
        QTest::newRow("BaseToolBar") << VoiceSlider::BaseToolBar << 35;
    }
    void popupShowsVolume()
    {
        QFETCH(VoiceSlider::Variant, variant);
        QFETCH(int, halfBar);
        VoiceSlider popup(variant);
        QSignalSpy volumes(&popup, &VoiceSlider::sendCurrentVolumn);
        popup.respVolumeChanged(0.5);
        QCOMPARE(popup.barLabel()->size(), QSize(halfBar, 6));
        QCOMPARE(popup.getVolume(), 0.5);
        // A mute empties the bar and keeps the audible volume for its undo.
        popup.respVolumeChanged(0);
        QCOMPARE(popup.barLabel()->width(), 0);
        QCOMPARE(popup.getVolume(), 0.5);
        // Values from outside must not be sent back, or the program and the pop-up would answer
        // each other.
        QCOMPARE(volumes.count(), 0);
    }

    void popupMuteButton()
    {
        VoiceSlider popup(VoiceSlider::CompactSkinA);
        QSignalSpy mutes(&popup, &VoiceSlider::sendSilenceClick);
        // The tool tip names what the next click will do, while the signal carries the new state,
        // true for muted.
        popup.silenceButton()->click();
        QCOMPARE(popup.silenceButton()->toolTip(), QStringLiteral("取消静音"));
        popup.silenceButton()->click();
        QCOMPARE(popup.silenceButton()->toolTip(), QStringLiteral("静音"));
        QCOMPARE(mutes.count(), 2);
        QCOMPARE(mutes.at(0).at(0).toBool(), true);
        QCOMPARE(mutes.at(1).at(0).toBool(), false);
    }

    void sliderPressAtLeftEnd()
    {
        auto slider = shownSlider(89);
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        QSignalSpy mouseEvents(slider.get(), &CVoiceSlider::MouseEvent);
        // The knob is centred on the pointer by taking off 9, and -9 is then raised to -2. The
        // fill is the knob's position plus 9, so 7 px remain even at volume 0.
        press(slider.get(), QPoint(0, 7));
        QCOMPARE(knobX(*slider), -2);
        QCOMPARE(fillWidth(*slider), 7);
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.at(0).at(0).toReal(), 0.0);
        QCOMPARE(mouseEvents.count(), 1);
        QCOMPARE(mouseEvents.at(0).at(0).toBool(), false);
    }

    void sliderDragPastRightEnd()
    {
        auto slider = shownSlider(89);
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        press(slider.get(), QPoint(40, 7));
        QVERIFY(!capShown(*slider, "SliderEnd"));
        move(slider.get(), QPoint(200, 7));
        // A drag stops the knob at 72, 2 px short of where SetValue(1.0) puts it. As 72 / 71 is
        // above 1, the reported volume is capped at 1.0.
        QCOMPARE(knobX(*slider), 72);
        QVERIFY(capShown(*slider, "SliderEnd"));
        QVERIFY(capShown(*slider, "SliderHead"));
        QCOMPARE(values.last().at(0).toReal(), 1.0);

        // The release reports after MouseEvent(true) and leaves the look alone.
        QList<QString> order;
        // Connected after the move, so the list holds only what the release sends.
        connect(slider.get(), &CVoiceSlider::MouseEvent, this, [&](bool r) { order << (r ? "released" : "pressed"); });
        connect(slider.get(), &CVoiceSlider::value, this, [&](qreal) { order << "value"; });
        const int fill = fillWidth(*slider);
        release(slider.get(), QPoint(200, 7));
        QCOMPARE(order, (QList<QString>{"released", "value"}));
        QCOMPARE(fillWidth(*slider), fill);
        QCOMPARE(values.last().at(0).toReal(), 1.0);
    }

    void sliderPressAtMiddle()
    {
        auto slider = shownSlider(89);
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        press(slider.get(), QPoint(44, 7));
        QCOMPARE(knobX(*slider), 35);
        QCOMPARE(fillWidth(*slider), 44);
        // The travel is the slider's width less the 18 px of the knob: 89 - 18 = 71.
        QCOMPARE(values.at(0).at(0).toReal(), 35.0 / 71);
    }

    void sliderRightButton()
    {
        auto slider = shownSlider(89);
        slider->SetValue(0.5);
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        press(slider.get(), QPoint(80, 7), Qt::RightButton);
        release(slider.get(), QPoint(80, 7), Qt::RightButton);
        // A right press at 80 would otherwise have put the knob at 71; it stays at the 35 that
        // SetValue(0.5) gave it.
        QCOMPARE(knobX(*slider), 35);
        QCOMPARE(values.count(), 0);
        // A drag with the right button held still moves the knob.
        move(slider.get(), QPoint(60, 7), Qt::RightButton);
        // 60 - 9 = 51.
        QCOMPARE(knobX(*slider), 51);
        QCOMPARE(values.count(), 1);
    }

    void sliderWithoutTravel()
    {
        // As wide as its knob: the volume divides by zero and must stay 0.
        auto slider = shownSlider(18);
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        press(slider.get(), QPoint(5, 7));
        move(slider.get(), QPoint(50, 7));
        release(slider.get(), QPoint(50, 7));
        // Press, move and release each report, even though the knob has nowhere to go.
        QCOMPARE(values.count(), 3);
        for (const QList<QVariant> &args : values) {
            const qreal v = args.at(0).toReal();
            QVERIFY(!std::isnan(v));
            QCOMPARE(v, 0.0);
        }
    }

    void sliderSetValue_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("knob");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("head");
        QTest::addColumn<bool>("end");
        // Set to 0, the slider shows no fill at all, while a press at the left end leaves 7 px.
        // The other rows follow the rule of knob plus 9: 35 gives 44 and 74 gives 83.
        QTest::newRow("silent") << 0.0 << -2 << 0 << false << false;
        QTest::newRow("half") << 0.5 << 35 << 44 << true << false;
        QTest::newRow("full") << 1.0 << 89 - 15 << 83 << true << true;
    }
    void sliderSetValue()
    {
        QFETCH(double, volume);
        QFETCH(int, knob);
        QFETCH(int, fill);
        QFETCH(bool, head);
        QFETCH(bool, end);
        auto slider = shownSlider(89);
        slider->SetValue(0.3); // the head shows, so that 0 has to hide it
        QSignalSpy values(slider.get(), &CVoiceSlider::value);
        slider->SetValue(volume);
        QCOMPARE(knobX(*slider), knob);
        QCOMPARE(fillWidth(*slider), fill);
        QCOMPARE(capShown(*slider, "SliderHead"), head);
        QCOMPARE(capShown(*slider, "SliderEnd"), end);
        QCOMPARE(values.count(), 0);
    }

    void sliderResizeSpreadsFill()
    {
        auto slider = shownSlider(89);
        slider->SetValue(0.5); // fill 44 of an old track of 89 - 15: 59 %
        slider->resize(189, 15);
        QCOMPARE(part(*slider, "volumeBack")->width(), 189);
        // The share is kept as a whole percentage: 44 * 100 / 74 is cut to 59, and 59 * 175 / 100
        // is cut to 103.
        QCOMPARE(fillWidth(*slider), 59 * (189 - 14) / 100);

        // A fill below a fifth of the old track stays as it is.
        slider->SetValue(0.1); // knob 17, fill 26 of 174: 14 %
        slider->resize(89, 15);
        QCOMPARE(fillWidth(*slider), 26);
    }

    void sliderBackGroundValue_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("end");
        QTest::addColumn<int>("endX");
        QTest::newRow("empty") << 0 << 0 << false << -1;
        // The full length is 89 - 14 = 75, so 50 percent is 37.5, cut to 37. An endX of -1 means
        // that the position of the end cap is not checked.
        QTest::newRow("half") << 50 << 37 << false << -1;
        QTest::newRow("full") << 100 << 75 << true << 89 - 11;
    }
    void sliderBackGroundValue()
    {
        QFETCH(int, percent);
        QFETCH(int, fill);
        QFETCH(bool, end);
        QFETCH(int, endX);
        auto slider = shownSlider(89);
        slider->SetBackGround(QStringLiteral("background: red;"));
        slider->SetBackGroundValue(percent);
        QCOMPARE(fillWidth(*slider), fill);
        QCOMPARE(capShown(*slider, "SliderEnd"), end);
        QCOMPARE(capShown(*slider, "SliderHead"), percent > 0);
        if (endX >= 0)
            QCOMPARE(part(*slider, "SliderEnd")->x(), endX);
        // The style goes to the filled part, and setting a percentage afterwards does not replace
        // it.
        QCOMPARE(part(*slider, "volume")->styleSheet(), QStringLiteral("background: red;"));
    }
};

HARMOVO_TEST_MAIN(TestCompactSliders)
#include "tst_compactsliders.moc"
