/*
 * Checks three draggable bars, VolumeWidget, Slider and ValueSlider, by sending them presses,
 * moves and releases and comparing the pixel geometry of their child widgets with the signals they
 * emit. A BarLog attached to a bar keeps its value and mouse signals in order, and each take()
 * hands over what came since the last one. Releases are expected as mouse(true) followed by the
 * value, and a press that reports at all gives the value first, then mouse(false). Values set by
 * program must move the parts without any signal.
 */
#include "Ui/plug-in/controls/Slider.h"
#include "Ui/plug-in/controls/ValueSlider.h"
#include "Ui/plug-in/controls/VolumeWidget.h"
#include "tests/common/TestSupport.h"
#include "tests/face1/FaceTestSupport.h"

#include <QLabel>
#include <cmath>

using namespace FaceTest;
using Log = QVector<BarLog::Entry>;

namespace {

// Searches all descendants by object name, so the names used in the tests must match those the
// widgets give their labels. The result is null when none matches, and callers use it unchecked.
QLabel *label(QWidget *bar, const char *name)
{
    return bar->findChild<QLabel *>(QLatin1String(name));
}

// The track frame names the skin's compiled-in picture, which a test
// program does not carry.
void withoutSkinPicture(Slider *slider)
{
    slider->frm->setStyleSheet(QString());
}

// A slider of the given size that has seen its resize, as a shown one has.
void layOut(Slider *slider, QSize size)
{
    withoutSkinPicture(slider);
    slider->resize(size);
    // resize() on a hidden widget changes its size but delivers no event until the show, so the
    // event is sent by hand. It comes after resize(), so a handler that asks for the current size
    // gets the new one.
    QResizeEvent resize(size, QSize());
    QApplication::sendEvent(slider, &resize);
}

// Catches NaN and infinity, which a division by a track of zero width would put into the reported
// values.
bool anyNonFinite(const Log &log)
{
    for (const BarLog::Entry &e : log)
        if (!std::isfinite(e.second))
            return true;
    return false;
}

} // namespace

// Holds no members, so each test and each data row builds its own bar and nothing carries over
// between them.
class TestSkinSliders : public QObject
{
    Q_OBJECT
private slots:
    // A press, then a release, at one x on a bar whose back label shows
    // `back` percent of it.
    void volumeBarFillsUpToItsBackLabel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("fill");
        QTest::addColumn<qreal>("fraction");

        // The expected fill is x limited to the bar and then to the back label, and the fraction
        // is that fill divided by the full width.
        QTest::newRow("inside") << 100 << 100 << 70 << 70 << single(0.7);
        // The back label covers 40 percent of 100 pixels, so a press at 70 fills 40 and reports
        // 0.4.
        QTest::newRow("stops at the download") << 100 << 40 << 70 << 40 << single(0.4);
        QTest::newRow("left of the bar") << 100 << 100 << -5 << 0 << 0.0;
        QTest::newRow("right of the bar") << 100 << 100 << 150 << 100 << 1.0;
        QTest::newRow("right end") << 58 << 100 << 58 << 58 << 1.0;
        QTest::newRow("odd width") << 58 << 100 << 29 << 29 << single(29.0 / 58.0);
        // With no width to divide by, the fraction must be 0.
        QTest::newRow("zero width") << 0 << 100 << 10 << 0 << 0.0;
    }

    void volumeBarFillsUpToItsBackLabel()
    {
        QFETCH(int, width);
        QFETCH(int, back);
        QFETCH(int, x);
        QFETCH(int, fill);
        QFETCH(qreal, fraction);

        VolumeWidget bar;
        // The width is set before the back value because the label's pixel width is worked out
        // from it.
        bar.resize(width, 22);
        bar.SetBackGround(QStringLiteral("background: gray;"), QStringLiteral("background: white;"));
        bar.SetBackGroundValue(back);
        BarLog log(&bar);

        QVERIFY(press(&bar, x));
        QCOMPARE(label(&bar, "Volume")->width(), fill);
        // The parentheses around Log{...} are needed: without them the preprocessor would take the
        // comma between the entries as a separator of macro arguments.
        QCOMPARE(log.take(), (Log{valueOf(fraction), mouseOf(false)}));

        QVERIFY(release(&bar, x));
        // The release sends the value a second time, now after the mouse signal, so a listener
        // gets the final position once the button is up.
        QCOMPARE(log.take(), (Log{mouseOf(true), valueOf(fraction)}));
    }

    void volumeBarIgnoresRightButtonAndLoneMoves()
    {
        VolumeWidget bar;
        bar.resize(100, 22);
        bar.SetBackGround(QString(), QString());
        BarLog log(&bar);

        // A false result means the bar left the event unaccepted.
        QVERIFY(!press(&bar, 50, 2, Qt::RightButton));
        QVERIFY(!move(&bar, 60, 2, Qt::LeftButton));  // held, but the press went elsewhere
        QVERIFY(!release(&bar, 50, 2, Qt::RightButton));
        QVERIFY(log.entries.isEmpty());

        press(&bar, 10);
        // Discards the entries of the press, leaving the two moves to be compared.
        log.take();
        move(&bar, 30);
        move(&bar, 130);
        // The move to 30 gives 30 / 100 = 0.3, and the one to 130 is held at the right end and
        // still reported as 1.0.
        QCOMPARE(log.take(), (Log{valueOf(single(0.3)), valueOf(1.0)}));
    }

    void volumeBarSettersEmitNothing()
    {
        VolumeWidget bar;
        bar.resize(99, 22);
        bar.SetBackGround(QString(), QString());
        BarLog log(&bar);

        bar.SetBackGroundValue(33);
        QCOMPARE(label(&bar, "volumeBack")->width(), 32);  // 99 * 33 / 100, truncated
        bar.SetValue(0.5);
        // Half of 99 is 49.5, which is truncated as well.
        QCOMPARE(label(&bar, "Volume")->width(), 49);
        QVERIFY(log.entries.isEmpty());
    }

    void sliderLaysOutTrackAndHandle_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("track");
        QTest::addColumn<QRect>("handle");

        // The track leaves 10 pixels free on both sides, so 255 gives 235, and its top is half the
        // height less 1: 13 for 28, 9 for 20. The handle is 24 wide and as tall as the slider.
        QTest::newRow("form size") << QSize(255, 28) << QRect(10, 13, 235, 5) << QRect(0, 0, 24, 28);
        QTest::newRow("skin size") << QSize(255, 20) << QRect(10, 9, 235, 5) << QRect(0, 0, 24, 20);
        // At 20 pixels the two margins use up the whole width, leaving a track of width 0; the
        // handle keeps its 24 pixels.
        QTest::newRow("narrowest") << QSize(20, 20) << QRect(10, 9, 0, 5) << QRect(0, 0, 24, 20);
    }

    void sliderLaysOutTrackAndHandle()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, track);
        QFETCH(QRect, handle);

        QWidget host;
        auto *slider = new Slider(&host);
        withoutSkinPicture(slider);
        slider->setGeometry(QRect(QPoint(53, 100), size));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Moves the handle away from the left first; otherwise its return to 0 would prove
        // nothing.
        slider->SetValue(0.3);
        // Qt sends no resize event when the size is unchanged, so the height goes up by one pixel
        // and back.
        slider->resize(size.width(), size.height() + 1);
        slider->resize(size);  // every resize puts the handle back at the left

        QCOMPARE(slider->frm->geometry(), track);
        QCOMPARE(slider->progress->size(), track.size());
        QCOMPARE(slider->lbdot->geometry(), handle);
    }

    void hiddenSliderHasItsTrackWidth()
    {
        // Pictures and fills set before the first show use the real track.
        QWidget host;
        auto *slider = new Slider(&host);
        withoutSkinPicture(slider);
        slider->setGeometry(53, 100, 255, 20);
        slider->SetBackGround(QString(), QString());
        // The host is never shown, so no resize event has reached the slider, yet 100 percent must
        // already mean 255 - 20 = 235 pixels.
        slider->SetBackGroundValue(100);
        QCOMPARE(slider->progress->findChild<QLabel *>("volumeBack")->width(), 235);
        slider->SetValue(0.5);
        // 0.5 * 235 = 117.5, truncated.
        QCOMPARE(slider->lbdot->x(), 117);
    }

    // A drag of the handle: press on it, move to x, release at x.
    void sliderHandleDrag_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("handleX");
        QTest::addColumn<int>("fill");
        QTest::addColumn<Log>("onMove");
        QTest::addColumn<qreal>("released");

        // The handle's left edge goes to the pointer's x itself; the 5 pixels between edge and
        // press point are not subtracted. The fraction is that x over the track width of 235.
        QTest::newRow("inside") << 100 << 100 << 100 << Log{valueOf(single(100.0 / 235))} << single(100.0 / 235);
        QTest::newRow("start") << 0 << 0 << 0 << Log{valueOf(0.0)} << 0.0;
        QTest::newRow("end") << 235 << 235 << 235 << Log{valueOf(1.0)} << 1.0;
        // A move beyond either end reports nothing, though the handle and the fill still go to
        // that end. The value for it arrives with the release.
        QTest::newRow("past the end") << 300 << 235 << 235 << Log{} << 1.0;
        QTest::newRow("before the start") << -20 << 0 << 0 << Log{} << 0.0;
    }

    void sliderHandleDrag()
    {
        QFETCH(int, x);
        QFETCH(int, handleX);
        QFETCH(int, fill);
        QFETCH(Log, onMove);
        QFETCH(qreal, released);

        Slider slider;
        layOut(&slider, QSize(255, 28));
        slider.SetBackGround(QString(), QString());
        BarLog log(&slider);

        // Taking hold of the handle is accepted but silent, unlike a press on the track, which
        // reports at once.
        QVERIFY(press(&slider, 5, 5));
        QVERIFY(log.entries.isEmpty());
        move(&slider, x, 5);
        QCOMPARE(log.take(), onMove);
        QCOMPARE(slider.lbdot->x(), handleX);
        QCOMPARE(slider.progress->findChild<QLabel *>("Volume")->width(), fill);

        release(&slider, x, 5);
        QCOMPARE(log.take(), (Log{mouseOf(true), valueOf(released)}));
        QCOMPARE(slider.lbdot->x(), handleX);
        // The release ends the drag, so a later move is refused.
        QVERIFY(!move(&slider, 50, 5));  // the drag is over
        QVERIFY(log.entries.isEmpty());
    }

    void sliderIgnoresPressesBesideTheHandle()
    {
        Slider slider;
        layOut(&slider, QSize(255, 28));
        BarLog log(&slider);

        // The handle rests at x 0 to 23, so a press at 100 misses it. With no drag begun, the move
        // and the release are left unaccepted too.
        QVERIFY(!press(&slider, 100, 2));
        QVERIFY(!move(&slider, 120, 2));
        QVERIFY(!release(&slider, 120, 2));
        QVERIFY(log.entries.isEmpty());
    }

    void sliderValueMovesHandleAndFillSilently()
    {
        Slider slider;
        layOut(&slider, QSize(255, 28));
        slider.SetBackGround(QString(), QString());
        BarLog log(&slider);

        slider.SetValue(0.5);
        QCOMPARE(slider.lbdot->x(), 117);
        // The fill ends where the handle's left edge stands, both at 117.
        QCOMPARE(slider.progress->findChild<QLabel *>("Volume")->width(), 117);
        QVERIFY(log.entries.isEmpty());

        // The track must follow the slider's enabled state in both directions.
        slider.setEnabled(false);
        QVERIFY(!slider.progress->isEnabled());
        slider.setEnabled(true);
        QVERIFY(slider.progress->isEnabled());
    }

    // Real pointer events through the window: a click on the track is the
    // track's, the handle passes its presses on to the slider.
    void sliderSeesClicksThroughTrackAndHandle()
    {
        QWidget host;
        host.resize(320, 198);
        auto *slider = new Slider(&host);
        withoutSkinPicture(slider);
        slider->setGeometry(53, 100, 255, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        slider->SetBackGround(QString(), QString());
        slider->SetBackGroundValue(100);
        BarLog log(slider);

        // The press goes straight to the track, so 47 is measured from the track's left edge, not
        // the slider's: 47 / 235 = 0.2. The handle must follow the track's value.
        QTest::mousePress(slider->progress, Qt::LeftButton, Qt::NoModifier, QPoint(47, 2));
        QCOMPARE(log.take(), (Log{valueOf(single(47.0 / 235)), mouseOf(false)}));
        QCOMPARE(slider->lbdot->x(), 47);
        QTest::mouseRelease(slider->progress, Qt::LeftButton, Qt::NoModifier, QPoint(47, 2));
        QCOMPARE(log.take(), (Log{mouseOf(true), valueOf(single(47.0 / 235))}));

        // Points are now relative to the handle, which the click has moved to x 47.
        QTest::mousePress(slider->lbdot, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(slider->lbdot->isPressed());
        QTest::mouseMove(slider->lbdot, QPoint(60, 5));
        QTest::mouseRelease(slider->lbdot, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
        const Log drag = log.take();
        QVERIFY(!slider->lbdot->isPressed());
        QVERIFY(!drag.isEmpty());
        QCOMPARE(drag.last().first, QStringLiteral("value"));
        // Just the tail of the drag is fixed, mouse(true) and then a value. How many moves were
        // reported, and the final fraction, are left open.
        QCOMPARE(drag.at(drag.size() - 2), mouseOf(true));
    }

    void sliderWithoutTrackReportsZero()
    {
        Slider slider;
        // A width of 20 gives a track of width 0.
        layOut(&slider, QSize(20, 20));
        BarLog log(&slider);

        press(&slider, 2, 2);
        move(&slider, 0, 2);
        release(&slider, 0, 2);
        slider.SetValue(0.5);
        const Log all = log.take();
        // The first 0 comes from the move, since x 0 is still within the empty track, and the
        // other two entries from the release. The press and SetValue add nothing.
        QCOMPARE(all, (Log{valueOf(0.0), mouseOf(true), valueOf(0.0)}));
        QVERIFY(!anyNonFinite(all));
    }

    void valueSliderMoves_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("handleX");
        QTest::addColumn<qreal>("fraction");

        // The handle is 12 wide and centred on the pointer, so its left edge is x - 6, kept
        // between 0 and the travel of 214 - 12 = 202. Here 3 - 6 is raised to 0.
        QTest::newRow("left of half") << 214 << 3 << 0 << 0.0;
        // 107 - 6 = 101, half of the travel.
        QTest::newRow("middle") << 214 << 107 << 101 << 101.0 / 202;
        QTest::newRow("right end") << 214 << 210 << 202 << 1.0;
        QTest::newRow("beyond") << 214 << 400 << 202 << 1.0;
        // A bar as wide as its handle has no travel, and the fraction must be 0 instead of 0 / 0.
        QTest::newRow("no travel") << 12 << 6 << 0 << 0.0;
    }

    void valueSliderMoves()
    {
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(int, handleX);
        QFETCH(qreal, fraction);

        ValueSlider bar;
        bar.resize(width, 16);
        BarLog log(&bar);
        // No press comes before this move: unlike VolumeWidget, this bar follows a move on its
        // own.
        move(&bar, x);
        QCOMPARE(label(&bar, "SliderBar")->x(), handleX);
        QCOMPARE(log.take(), (Log{valueOf(fraction)}));
    }

    // A press and a release at x with the download fill `fill` pixels wide.
    void valueSliderPressSnapsIntoTheDownload_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("handleX");
        QTest::addColumn<qreal>("fraction");

        QTest::newRow("inside the fill") << 214 << 100 << 110 << 104 << 104.0 / 202;
        // A press may lie a little beyond the fill. At 114 it is 14 past the 100 pixels and still
        // places the handle at 114 - 6 = 108.
        QTest::newRow("within the allowance") << 214 << 100 << 114 << 108 << 108.0 / 202;
        // 150 is too far past the fill, so the handle is centred on the end of the fill: 100 - 6 =
        // 94.
        QTest::newRow("snaps back") << 214 << 100 << 150 << 94 << 94.0 / 202;
        QTest::newRow("nothing downloaded") << 214 << 0 << 150 << 0 << 0.0;
        // 214 is also 14 past its fill of 200, so it isn't snapped back to 194; 208 is merely
        // limited to the travel of 202.
        QTest::newRow("complete, right end") << 214 << 200 << 214 << 202 << 1.0;
        QTest::newRow("left of the bar") << 214 << 200 << -30 << 0 << 0.0;
        QTest::newRow("no travel") << 12 << 0 << 6 << 0 << 0.0;
        // 8 - 12 would make the travel negative, and this too must give position and fraction 0.
        QTest::newRow("narrower than the handle") << 8 << 0 << 4 << 0 << 0.0;
    }

    void valueSliderPressSnapsIntoTheDownload()
    {
        QFETCH(int, width);
        QFETCH(int, fill);
        QFETCH(int, x);
        QFETCH(int, handleX);
        QFETCH(qreal, fraction);

        ValueSlider bar;
        bar.resize(width, 16);
        // Sizing the label directly sets the fill in exact pixels, without the rounding of a
        // percentage.
        label(&bar, "volume")->resize(fill, 7);
        BarLog log(&bar);

        QVERIFY(press(&bar, x));
        QCOMPARE(label(&bar, "SliderBar")->x(), handleX);
        QCOMPARE(log.take(), (Log{valueOf(fraction), mouseOf(false)}));
        QVERIFY(release(&bar, x));
        QCOMPARE(log.take(), (Log{mouseOf(true), valueOf(fraction)}));

        QVERIFY(!press(&bar, x, 2, Qt::RightButton));
        QVERIFY(log.entries.isEmpty());
    }

    void valueSliderDownloadFillAndCaps_data()
    {
        QTest::addColumn<bool>("pictured");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("head");
        QTest::addColumn<bool>("end");

        // The full fill is 214 - 14 = 200 pixels, so one percent is 2. The head needs both a
        // picture and some fill; the end needs 100 percent, with or without a picture.
        QTest::newRow("complete") << true << 100 << 200 << true << true;
        QTest::newRow("complete, no picture") << false << 100 << 200 << false << true;
        QTest::newRow("half") << true << 50 << 100 << true << false;
        QTest::newRow("one percent") << true << 1 << 2 << true << false;
        QTest::newRow("nothing") << true << 0 << 0 << false << false;
        // Values below zero are treated as nothing downloaded.
        QTest::newRow("negative") << true << -5 << 0 << false << false;
    }

    void valueSliderDownloadFillAndCaps()
    {
        QFETCH(bool, pictured);
        QFETCH(int, percent);
        QFETCH(int, fill);
        QFETCH(bool, head);
        QFETCH(bool, end);

        QWidget host;
        auto *bar = new ValueSlider(&host);
        bar->setGeometry(0, 0, 214, 16);
        if (pictured)
            bar->SetBackGround(QStringLiteral("border-image: url(:Ui2/main/time_d02.png);"), QString(), QString());
        bar->SetBackGroundValue(percent);
        QCOMPARE(label(bar, "volume")->width(), fill);
        // The host is never shown, so isVisible() would be false for both caps. isVisibleTo()
        // tells whether they would appear if it were.
        QCOMPARE(label(bar, "SliderHead")->isVisibleTo(&host), head);
        QCOMPARE(label(bar, "SliderEnd")->isVisibleTo(&host), end);
        if (end)
            QCOMPARE(label(bar, "SliderEnd")->x(), 203);
    }

    void valueSliderKeepsItsShareWhenResized_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("newFill");
        QTest::newRow("half kept") << 100 << 143;   // 100 * 100 / 199 = 50 %, of 286
        // By the rule of the row above, 30 would be 15 percent and grow to 42; a fill this small
        // keeps its pixels instead.
        QTest::newRow("small fill stays") << 30 << 30;
    }

    void valueSliderKeepsItsShareWhenResized()
    {
        QFETCH(int, fill);
        QFETCH(int, newFill);

        QWidget host;
        auto *bar = new ValueSlider(&host);
        bar->setGeometry(0, 0, 214, 16);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Set after the window is up, so the resize events of the first show can't alter it. The
        // resize that follows then reaches a visible bar at once.
        label(bar, "volume")->resize(fill, 7);
        bar->resize(300, 16);
        QCOMPARE(label(bar, "volume")->width(), newFill);
        QCOMPARE(label(bar, "volumeBack")->width(), 280);
    }

    void valueSliderValueMovesOnlyTheHandle()
    {
        ValueSlider bar;
        bar.resize(214, 16);
        BarLog log(&bar);
        bar.SetValue(0.5);
        // 0.5 of the travel of 202.
        QCOMPARE(label(&bar, "SliderBar")->x(), 101);
        QVERIFY(log.entries.isEmpty());
    }
};

// As Q_OBJECT stands in a .cpp file, the moc output is included below, after the class it refers
// to.
HARMOVO_TEST_MAIN(TestSkinSliders)
#include "tst_skinsliders.moc"
