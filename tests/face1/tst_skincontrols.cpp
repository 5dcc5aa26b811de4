/*
 * Drives the push buttons, the animated handle, the search line and the time label of the skin
 * with synthetic events, and checks position, painted colour, text and signals. Before the tests
 * run, a scratch bundle is filled with one-colour pictures, so a single pixel tells which picture
 * the handle drew; a second bundle stays without pictures. A test that needs a bundle selects it
 * before building the handle, and the setting is replaced after each test.
 */
#include "Ui/plug-in/controls/FlashButtons.h"
#include "Ui/plug-in/controls/FlashDot.h"
#include "Ui/plug-in/controls/SpecialLabel.h"
#include "Ui/plug-in/controls/SpecialLinEdit.h"
#include "app/core/BundlePaths.h"
#include "tests/common/TestSupport.h"
#include "tests/face1/FaceTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

using namespace FaceTest;

namespace {

// Frame i of the handle is painted in a colour of its own, the pressed picture in white.
QColor frameColour(int i) { return QColor::fromHsv((i * 25) % 360, 255, 200); }
// The hue step of 25 gives neighbouring frames different colours, and full saturation keeps them
// all apart from white. Frame 2, for example, has hue 50. The value carries full alpha, so it also
// differs from an unpainted pixel.
QRgb frameRgb(int i) { return frameColour(i).rgba(); }

// The file names are what ties these pictures to the handle. A QVERIFY that fails here returns
// from this helper alone; the caller goes on, with the failure recorded.
void writePlayerPictures(const QString &contents)
{
    const QString dir = contents + QStringLiteral("/Resources/3rd/Player/");
    QDir().mkpath(dir);
    for (int i = 1; i <= FlashDot::FramePictures; ++i) {
        QImage frame(24, 20, QImage::Format_ARGB32);
        frame.fill(frameColour(i));
        // Picture numbers start at 1 and are padded to two digits: 1 gives l01.png, 12 gives
        // l12.png.
        QVERIFY(frame.save(dir + QStringLiteral("l%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    }
    QImage pressed(24, 20, QImage::Format_ARGB32);
    pressed.fill(Qt::white);
    QVERIFY(pressed.save(dir + QStringLiteral("q_dot.png")));
}

// What the handle's own paint handler draws, on a transparent ground.
QRgb paintedColour(FlashDot *dot)
{
    QImage image(dot->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The empty flags leave out the window background and children that render() would draw by
    // default. A pixel the handle doesn't paint therefore keeps alpha 0, which the test without
    // pictures relies on.
    dot->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixel(4, 4);
}

} // namespace

class TestSkinControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_bundle = HarmovoTest::scratchDir(QStringLiteral("bundle/Contents"));
        writePlayerPictures(m_bundle);
        m_emptyBundle = HarmovoTest::scratchDir(QStringLiteral("empty/Contents"));
    }

    // Runs after each test function and each data row, so a bundle chosen by one test isn't still
    // selected in the next.
    void cleanup() { BundlePaths::setContentsDirForTesting(QString()); }

    // Each button is placed as the skin places it, shown (its first resize
    // takes the resting place), then the pointer moves to one point.
    void discButtonsHopOnlyOverTheirDisc_data()
    {
        QTest::addColumn<bool>("playButton");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("lifts");

        // The play rows measure from (38, 38), not from the middle of the 78 pixel height. A
        // pointer 33 above it lifts the button, while one exactly 34 to the right doesn't, so the
        // radius itself counts as outside.
        QTest::newRow("play centre") << true << QSize(76, 78) << QPoint(38, 38) << true;
        QTest::newRow("play near top") << true << QSize(76, 78) << QPoint(38, 5) << true;
        QTest::newRow("play 35 below centre") << true << QSize(76, 78) << QPoint(38, 73) << false;
        QTest::newRow("play on the radius") << true << QSize(76, 78) << QPoint(38 + 34, 38) << false;
        QTest::newRow("play corner") << true << QSize(76, 78) << QPoint(2, 2) << false;
        QTest::newRow("control centre") << false << QSize(63, 66) << QPoint(31, 31) << true;
        QTest::newRow("control inside") << false << QSize(63, 66) << QPoint(31 + 26, 31) << true;
        // Measured from (31, 31) this point is 29 across and 33 down, about 44 away, whereas the
        // row before it is 26 away and lifts.
        QTest::newRow("control corner") << false << QSize(63, 66) << QPoint(60, 64) << false;
    }

    void discButtonsHopOnlyOverTheirDisc()
    {
        QFETCH(bool, playButton);
        QFETCH(QSize, size);
        QFETCH(QPoint, pointer);
        QFETCH(bool, lifts);

        QWidget host;
        host.resize(320, 198);
        QAbstractButton *button = playButton ? static_cast<QAbstractButton *>(new FlashPlayButton(&host))
                                             : new FlashControlButton(&host);
        button->setGeometry(QRect(QPoint(125, 119), size));
        // As in the skin: the control buttons track the pointer, the play
        // button sees moves only while pressed.
        button->setMouseTracking(!playButton);
        host.show();
        // Qt holds back the resize event of a hidden widget until it is shown, so the resting
        // place isn't known before this point.
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // A lifted button keeps its x and loses this much in y: 119 becomes 109 for the play
        // button and 111 for the control button.
        const int lift = playButton ? 10 : 8;
        move(button, pointer.x(), pointer.y(), playButton ? Qt::LeftButton : Qt::NoButton);
        QCOMPARE(button->pos(), lifts ? QPoint(125, 119 - lift) : QPoint(125, 119));

        QEvent leave(QEvent::Leave);
        // sendEvent delivers at once, so the position can be compared right after it. Rows that
        // never lifted must stay where they were.
        QApplication::sendEvent(button, &leave);
        QCOMPARE(button->pos(), QPoint(125, 119));
    }

    void controlButtonReportsEveryLiftAndTheDrop()
    {
        QWidget host;
        auto *button = new FlashControlButton(&host);
        button->setGeometry(63, 124, 63, 66);
        button->setMouseTracking(true);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The spy starts once the button is on screen, so the counts below cover just the moves
        // and the leave.
        QSignalSpy picture(button, &FlashControlButton::picture);

        move(button, 30, 30, Qt::NoButton);
        move(button, 32, 28, Qt::NoButton);
        move(button, 62, 65, Qt::NoButton);  // outside the disc: no report
        // The second move is reported although the button is already up, but it doesn't lift it
        // further: y is 124 - 8 = 116, not 108. The move outside the disc doesn't lower it either;
        // the drop comes with the leave event.
        QCOMPARE(picture.count(), 2);
        QVERIFY(picture.at(0).at(0).toBool() && picture.at(1).at(0).toBool());
        QCOMPARE(button->pos(), QPoint(63, 116));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(picture.count(), 3);
        QCOMPARE(picture.at(2).at(0).toBool(), false);
        QCOMPARE(button->pos(), QPoint(63, 124));
    }

    void handleShowsStillFrameAnimationOrPressedPicture()
    {
        BundlePaths::setContentsDirForTesting(m_bundle);
        FlashDot dot;
        dot.resize(24, 20);
        dot.show();

        QCOMPARE(paintedColour(&dot), frameRgb(2));  // idle: the second frame

        dot.flashswitch(true);
        QTRY_VERIFY(dot.frameIndex() != 0);
        // The index is copied and the handle painted without returning to the event loop, so no
        // timer tick can fall between the two.
        const int index = dot.frameIndex();
        // The index counts from 0 and the pictures from 1: index 3 shows l04.png. An index equal
        // to FramePictures has no picture left, and that step is expected to be blank.
        const QRgb expected = index < FlashDot::FramePictures ? frameRgb(index + 1) : QRgb(0);
        QCOMPARE(paintedColour(&dot), expected);

        QVERIFY(!press(&dot, 4, 4, Qt::RightButton));
        QVERIFY(!dot.isPressed());
        QVERIFY(!press(&dot, 4, 4, Qt::LeftButton));  // ignored, so the slider sees it too
        QVERIFY(dot.isPressed());
        // The pressed picture takes precedence over the animation, which is still switched on
        // here.
        QCOMPARE(paintedColour(&dot), QColor(Qt::white).rgba());
        QVERIFY(!release(&dot, 4, 4, Qt::LeftButton));
        QVERIFY(!dot.isPressed());

        dot.flashswitch(false);
        // Stopping brings back the second frame, whatever index the animation had reached.
        QCOMPARE(paintedColour(&dot), frameRgb(2));
    }

    // The frames move only while the song plays and the handle is shown.
    void handleStandsStillWhenPausedOrHidden()
    {
        BundlePaths::setContentsDirForTesting(m_bundle);
        FlashDot dot;
        dot.resize(24, 20);
        dot.flashswitch(true);  // playing, not yet shown
        QTest::qWait(3 * FlashDot::FrameIntervalMs);
        QCOMPARE(dot.frameIndex(), 0);
        dot.show();
        QTRY_VERIFY(dot.frameIndex() != 0);
        dot.hide();
        int still = dot.frameIndex();
        QTest::qWait(3 * FlashDot::FrameIntervalMs);
        QCOMPARE(dot.frameIndex(), still);
        dot.show();
        // Any index other than the one kept while hidden will do, so the test leaves open whether
        // the count goes on or starts again.
        QTRY_VERIFY(dot.frameIndex() != still);
        dot.flashswitch(false);
        still = dot.frameIndex();
        QTest::qWait(3 * FlashDot::FrameIntervalMs);
        QCOMPARE(dot.frameIndex(), still);
    }

    void handleWithoutPicturesPaintsNothingAndKeepsTicking()
    {
        BundlePaths::setContentsDirForTesting(m_emptyBundle);
        FlashDot dot;
        dot.resize(24, 20);
        dot.show();
        dot.flashswitch(true);
        QCOMPARE(qAlpha(paintedColour(&dot)), 0);
        // Waiting for 2 rather than 1 shows that the timer keeps running after a tick that had
        // nothing to draw.
        QTRY_VERIFY(dot.frameIndex() >= 2);
        QCOMPARE(qAlpha(paintedColour(&dot)), 0);
        press(&dot, 4, 4);
        QCOMPARE(qAlpha(paintedColour(&dot)), 0);
    }

    void searchLineTakesItsFormTextAsHint_data()
    {
        QTest::addColumn<QString>("formText");
        QTest::addColumn<QString>("typed");      // entered while focused; null: nothing typed
        QTest::addColumn<QString>("afterLeave");

        // The form text ends in a space that the hint below lacks, so the line has to trim it.
        const QString formText = QStringLiteral("搜索歌曲、歌手、专辑 ");
        const QString hint = QStringLiteral("搜索歌曲、歌手、专辑");
        QTest::newRow("left empty") << formText << QString() << hint;
        // Spaces count as typed text: they stay and the hint doesn't return.
        QTest::newRow("only spaces") << formText << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("typed text") << formText << QStringLiteral("周杰伦") << QStringLiteral("周杰伦");
        QTest::newRow("no form text") << QString() << QString() << QString();
    }

    void searchLineTakesItsFormTextAsHint()
    {
        QFETCH(QString, formText);
        QFETCH(QString, typed);
        QFETCH(QString, afterLeave);

        SpecialLinEdit line;
        QVERIFY(!line.hasFrame());
        // Text set before the first focus becomes the hint, and gaining focus clears it. The same
        // call made during focus stands for typing.
        line.setText(formText);
        focus(&line, true);
        QCOMPARE(line.text(), QString());
        if (!typed.isNull())
            line.setText(typed);
        focus(&line, false);
        QCOMPARE(line.text(), afterLeave);

        // Coming back: the hint goes away again, typed text stays.
        focus(&line, true);
        QCOMPARE(line.text(), afterLeave == line.hintText() ? QString() : afterLeave);
    }

    void timeLabelReportsAnyButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void timeLabelReportsAnyButton()
    {
        QFETCH(int, button);
        SpecialLabel label;
        QSignalSpy change(&label, &SpecialLabel::change);
        // The press alone must be accepted and emit the signal; no release follows.
        QVERIFY(press(&label, 3, 3, Qt::MouseButton(button)));
        QCOMPARE(change.count(), 1);
    }

private:
    QString m_bundle;
    QString m_emptyBundle;
};

// The class is declared in a .cpp file, so its moc output has to be included after it for the
// slots to be built in.
HARMOVO_TEST_MAIN(TestSkinControls)
#include "tst_skincontrols.moc"
