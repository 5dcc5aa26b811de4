// The in-window desktop-lyrics toolbar, its volume bar and the hover
// button: the codes of their clicks, their layouts for both skin folders,
// and pictures that resolve inside the staged bundle.

#include "app/core/BundlePaths.h"
#include "app/lyrics/DesktopLyricToolBar.h"
#include "app/lyrics/UserButton.h"
#include "app/lyrics/UserVoiceSlider.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// The order is part of the tests: the codes in clicksSendTheirCodes_data() and the rectangles in
// layouts_data() are matched to these names by index. COLOR1 to COLOR5 sit at 9 to 13, SETTING to
// CLOSE at 14 to 17.
const QStringList kButtons{"PRE",    "PLAY",   "PAUSE",  "NEXT",   "SILENCE", "VOICE",   "BACK",
                           "FORWARD", "MICROPHONE", "COLOR1", "COLOR2", "COLOR3", "COLOR4", "COLOR5",
                           "SETTING", "LOCK",   "SWITCH", "CLOSE"};

// A press or a move is sent with the left button held, so a move counts as dragging; a release has
// none held. The default y of 9 lies where the volume bar accepts a press.
void mouse(QWidget *widget, QEvent::Type type, int x, int y = 9)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Each test, and each row of a data-driven one, gets a new toolbar on empty settings from init().
// Tests click buttons or call the resp functions, then read child widgets found by object name and
// spy on the outgoing signals. Picture paths depend on the contents directory set once in
// initTestCase().
class TestLyricsToolbar : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesktopLyricToolBar> m_bar;

    QPushButton *button(const QString &name) const { return m_bar->findChild<QPushButton *>(name); }
    QLabel *background() const { return m_bar->findChild<QLabel *>(QStringLiteral("bg_label")); }
    QLabel *fill() const { return m_bar->volumeBar()->findChild<QLabel *>(QStringLiteral("voice_label")); }
    // Which colour buttons are held down, in the order COLOR1 to COLOR5, so that one comparison
    // checks both the chosen one and that the rest are up.
    QList<bool> colourDown() const
    {
        QList<bool> down;
        for (int i = 1; i <= 5; ++i)
            down << button(QStringLiteral("COLOR%1").arg(i))->isDown();
        return down;
    }

private slots:
    void initTestCase()
    {
        // Without the variable the contents directory would be empty and the picture tests would
        // look in the wrong place, so the whole run stops here.
        QVERIFY(qEnvironmentVariableIsSet("HARMOVO_STAGE_DIR"));
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    }

    void init()
    {
        // Emptied before the toolbar is made, so that a karaoke or colour value stored by an
        // earlier test cannot reach it.
        store().clear();
        m_bar.reset(new DesktopLyricToolBar);
    }

    void constructionGivesTheWidePotteryBar()
    {
        QCOMPARE(m_bar->size(), QSize(495, 32));
        QCOMPARE(m_bar->skin(), QStringLiteral("pottery"));
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // every child here, since the toolbar is not shown.
        QVERIFY(!button("PLAY")->isHidden());
        QVERIFY(button("PAUSE")->isHidden());
        QVERIFY(button("VOICE")->isHidden());
        QVERIFY(m_bar->volumeBar()->isHidden());
        QCOMPARE(colourDown(), (QList<bool>{true, false, false, false, false}));
        for (const QString &name : kButtons)
            QCOMPARE(button(name)->focusPolicy(), Qt::NoFocus);
    }

    void clicksSendTheirCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // One code per name, by index. -1 marks VOICE, which opens the volume bar and sends
        // nothing. BACK and FORWARD run against the count, with 208 and 207.
        const int codes[] = {201, 202, 203, 204, 205, -1, 208, 207, 209, 1, 2, 3, 4, 5, 215, 216, 217, 218};
        for (int i = 0; i < kButtons.size(); ++i)
            QTest::newRow(qPrintable(kButtons[i])) << kButtons[i] << codes[i];
    }

    void clicksSendTheirCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QSignalSpy commands(m_bar.get(), &DesktopLyricToolBar::sendCommand);
        // click() works on a hidden button as long as it is enabled, so PAUSE can be tested
        // without pressing PLAY first.
        button(name)->click();
        if (code < 0) {
            QCOMPARE(commands.size(), 0);
            QVERIFY(!m_bar->volumeBar()->isHidden());
            // The bar opens directly beneath the toolbar, whose height is 32.
            QCOMPARE(m_bar->volumeBar()->pos(), QPoint(350, 32));
        } else {
            QCOMPARE(commands.size(), 1);
            QCOMPARE(commands[0][0].toInt(), code);
        }
    }

    void playAndPauseSwapEachOther()
    {
        // No host answers here; the toolbar swaps the two buttons on its own click.
        button("PLAY")->click();
        QVERIFY(button("PLAY")->isHidden());
        QVERIFY(!button("PAUSE")->isHidden());
        button("PAUSE")->click();
        QVERIFY(!button("PLAY")->isHidden());
        QVERIFY(button("PAUSE")->isHidden());

        m_bar->respPlayPause(1);
        QVERIFY(button("PLAY")->isHidden());
        // Checked while PLAY is hidden: 0 leaves it hidden, where 2 brings it back. So 0 is not
        // taken as paused.
        m_bar->respPlayPause(0);
        QVERIFY(button("PLAY")->isHidden());
        m_bar->respPlayPause(2);
        QVERIFY(!button("PLAY")->isHidden());
    }

    void muteClickFlipsItsStateLookAndTip()
    {
        QVERIFY(button("SILENCE")->styleSheet().contains("/mini/voice.png"));
        // The tip names what the next click will do, so it reads "mute" while there is sound and
        // "unmute" once muted.
        QCOMPARE(button("SILENCE")->toolTip(), QStringLiteral("静音"));
        button("SILENCE")->click();
        QVERIFY(m_bar->isMuted());
        QVERIFY(button("SILENCE")->styleSheet().contains("/mini/nonevoice_d.png"));
        QCOMPARE(button("SILENCE")->toolTip(), QStringLiteral("取消静音"));
        button("SILENCE")->click();
        QVERIFY(!m_bar->isMuted());
        QVERIFY(button("SILENCE")->styleSheet().contains("/mini/voice.png"));
        QCOMPARE(button("SILENCE")->toolTip(), QStringLiteral("静音"));
    }

    void karaokeClickRereadsTheLyricSettings()
    {
        QCOMPARE(button("MICROPHONE")->toolTip(), QStringLiteral("卡拉ok"));
        // Written behind the toolbar's back, after it was built. Only the click makes it read
        // them, and the stored colour 3 then puts COLOR3 down.
        store().setValue(QStringLiteral("UI_DeskLyrics/KaraOK"), false);
        store().setValue(QStringLiteral("UI_DeskLyrics/color"), 3);
        button("MICROPHONE")->click();
        // The blank at the end belongs to the expected text.
        QCOMPARE(button("MICROPHONE")->toolTip(), QStringLiteral("取消卡拉ok "));
        QCOMPARE(colourDown(), (QList<bool>{false, false, true, false, false}));
    }

    void colourButtonsHoldOneDown()
    {
        m_bar->respSetKaraColor(7);
        QCOMPARE(colourDown(), (QList<bool>{true, false, false, false, false}));
        m_bar->respSetKaraColor(4);
        QCOMPARE(colourDown(), (QList<bool>{false, false, false, true, false}));
        // Sent while COLOR4 is down, so that ignoring 0 can be told from falling back to the first
        // colour.
        m_bar->respSetKaraColor(0);
        QCOMPARE(colourDown(), (QList<bool>{false, false, false, true, false}));
        button("COLOR2")->click();
        QCOMPARE(colourDown(), (QList<bool>{false, true, false, false, false}));
    }

    void unmuteRestoresTheLastAudibleVolume()
    {
        m_bar->respVolumeChanged(0.5);
        // The fill is 70 pixels wide at full volume, so 0.5 gives 35.
        QCOMPARE(fill()->width(), 35);
        m_bar->respSetSilence(true);
        QCOMPARE(fill()->width(), 0);
        // No new volume is sent between muting and unmuting, so the 35 pixels must come from what
        // the toolbar remembered.
        m_bar->respSetSilence(false);
        QCOMPARE(fill()->width(), 35);
        QVERIFY(!m_bar->isMuted());
    }

    // From 6 to 66 the level is (x - 6) / 70, so 36 gives 30/70 and a fill of 30 pixels. Beyond 66
    // it jumps to full: 66 gives 60 pixels and 67 gives 70, not 61. At 6 and below it is 0.
    void volumeBarLevelFollowsThePointer_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<qreal>("level");
        QTest::addColumn<int>("width");
        QTest::newRow("past the end") << 70 << 1.0 << 70;
        QTest::newRow("just past 66") << 67 << 1.0 << 70;
        QTest::newRow("at 66") << 66 << 60.0 / 70 << 60;
        QTest::newRow("inside") << 36 << 30.0 / 70 << 30;
        QTest::newRow("at 6") << 6 << 0.0 << 0;
        QTest::newRow("at 5") << 5 << 0.0 << 0;
    }

    void volumeBarLevelFollowsThePointer()
    {
        QFETCH(int, x);
        QFETCH(qreal, level);
        QFETCH(int, width);
        UserVoiceSlider *bar = m_bar->volumeBar();
        // The spy listens to the toolbar, not the bar, so the test also covers the passing on of
        // the bar's signal.
        QSignalSpy levels(m_bar.get(), &DesktopLyricToolBar::sendCurrentVolumn);
        // The press only starts the drag; no level is sent until the pointer moves or the button
        // is released.
        mouse(bar, QEvent::MouseButtonPress, 40);
        QCOMPARE(levels.size(), 0);
        mouse(bar, QEvent::MouseMove, x);
        QCOMPARE(levels.size(), 1);
        QCOMPARE(levels[0][0].toReal(), level);
        QCOMPARE(fill()->width(), width);
        mouse(bar, QEvent::MouseButtonRelease, x);
        QCOMPARE(levels.size(), 2);
        QCOMPARE(levels[1][0].toReal(), level);
        QCOMPARE(bar->getVolume(), level);
        QCOMPARE(fill()->width(), width);
        // At 5 and below the fill loses its height as well as its width; the row at 6 has no such
        // check.
        if (x <= 5)
            QCOMPARE(fill()->height(), 0);
        // No drag after the release.
        mouse(bar, QEvent::MouseMove, 30);
        QCOMPARE(levels.size(), 2);
    }

    void pressOutsideTheBarStartsNoDrag()
    {
        UserVoiceSlider *bar = m_bar->volumeBar();
        QSignalSpy levels(bar, &UserVoiceSlider::sendCurrentVolumn);
        // Same x as the press in volumeBarLevelFollowsThePointer(), so only y = 2 can be what
        // keeps the drag from starting.
        mouse(bar, QEvent::MouseButtonPress, 40, 2);
        mouse(bar, QEvent::MouseMove, 50, 2);
        QCOMPARE(levels.size(), 0);
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("skin");
        // 0 keeps the width the skin chose; any other value is a width to ask for afterwards.
        QTest::addColumn<int>("narrowTo");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("places");
        // PLAY and PAUSE share a rectangle because only one shows at a time. In this skin SILENCE
        // and VOICE share one too, while the deepgray lists give them separate places.
        const QList<QRect> pottery{
            {343, 3, 30, 30}, {371, 3, 30, 30}, {371, 3, 30, 30}, {399, 3, 30, 30}, {428, 3, 30, 30},
            {428, 3, 30, 30}, {117, 3, 30, 30}, {144, 3, 30, 30}, {171, 3, 30, 30}, {205, 7, 16, 15},
            {232, 7, 16, 15}, {259, 7, 16, 15}, {286, 7, 16, 15}, {312, 7, 16, 15}, {83, 3, 30, 30},
            {57, 3, 30, 30},  {30, 3, 30, 30},  {5, 3, 30, 30}};
        const QList<QRect> deepgrayWide{
            {280, 7, 18, 18}, {306, 7, 18, 18}, {306, 7, 18, 18}, {330, 7, 18, 18}, {359, 7, 18, 18},
            {379, 7, 18, 18}, {230, 10, 12, 12}, {245, 10, 12, 12}, {210, 10, 12, 12}, {135, 6, 20, 20},
            {115, 6, 20, 20}, {95, 6, 20, 20},  {75, 6, 20, 20},  {55, 6, 20, 20},  {180, 10, 12, 12},
            {195, 10, 12, 12}, {38, 10, 12, 12}, {25, 10, 12, 12}};
        QList<QRect> deepgrayNarrow = deepgrayWide;
        // Indices 9 to 13 are the colour buttons. In the narrow bar all five are stacked at one
        // place; moveTo() keeps their size of 20 by 20.
        for (int i = 9; i < 14; ++i)
            deepgrayNarrow[i].moveTo(200, 6);
        deepgrayNarrow[14] = QRect(80, 10, 12, 12);
        deepgrayNarrow[15] = QRect(65, 10, 12, 12);
        deepgrayNarrow[16] = QRect(36, 10, 12, 12);
        deepgrayNarrow[17] = QRect(24, 10, 12, 12);
        QTest::newRow("pottery") << "pottery" << 0 << QSize(495, 32) << pottery;
        // The skin is given once as a path and once as a bare name; both must lead to the deepgray
        // layout.
        QTest::newRow("deepgray wide") << "/../Resource/deepgray" << 0 << QSize(439, 60) << deepgrayWide;
        QTest::newRow("deepgray narrow") << "deepgray" << 300 << QSize(142, 60) << deepgrayNarrow;
    }

    void layouts()
    {
        QFETCH(QString, skin);
        QFETCH(int, narrowTo);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, places);
        // Shown first, because Qt puts off the resize event of a hidden widget until it is shown,
        // and the layout for a narrower width depends on that event.
        m_bar->show();
        m_bar->respChangeBGPic(skin);
        if (narrowTo > 0)
            m_bar->resize(narrowTo, m_bar->height());
        QCOMPARE(m_bar->size(), size);
        for (int i = 0; i < kButtons.size(); ++i)
            QVERIFY2(button(kButtons[i])->geometry() == places[i], qPrintable(kButtons[i]));
        if (skin.contains("deepgray")) {
            // VOICE starts hidden in pottery, so the change of skin has to bring it out, in the
            // narrow layout as well as the wide one.
            QVERIFY(!button("VOICE")->isHidden());
            QVERIFY(!button("BACK")->isHidden());
        }
    }

    // On a change of skin both folders use the same limit: below 439 the bar becomes 142 wide,
    // from 439 it takes the skin's full width. Pottery at 439 therefore grows to 495, although a
    // plain resize to 494 would shrink it.
    void changeOfSkinFolderSizesByTheWidth_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("lyricsBack");
        QTest::newRow("deepgray at 438") << "deepgray" << 438 << QSize(142, 60) << true;
        QTest::newRow("deepgray at 439") << "deepgray" << 439 << QSize(439, 60) << true;
        QTest::newRow("pottery at 438") << "pottery" << 438 << QSize(142, 32) << false;
        QTest::newRow("pottery at 439") << "pottery" << 439 << QSize(495, 32) << true;
        QTest::newRow("pottery at 494") << "pottery" << 494 << QSize(495, 32) << true;
        QTest::newRow("pottery at 495") << "pottery" << 495 << QSize(495, 32) << true;
    }

    void changeOfSkinFolderSizesByTheWidth()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(QSize, size);
        QFETCH(bool, lyricsBack);
        // The toolbar is still hidden, so no resize event snaps this width first, and
        // respChangeBGPic() meets exactly the value of the row.
        m_bar->resize(width, 32);
        m_bar->respChangeBGPic(skin);
        QCOMPARE(m_bar->size(), size);
        QCOMPARE(background()->width(), size.width());
        QCOMPARE(!button("BACK")->isHidden(), lyricsBack);
        // The narrow background has its own picture, and its name must appear at width 142 and at
        // no other.
        QCOMPARE(background()->styleSheet().contains("bg08 2.png"), size.width() == 142);
    }

    // A plain resize is measured against the skin's own full width: 494 is too little for pottery
    // and gives 142, while 439 is enough for deepgray. Larger requests are cut back to the full
    // width.
    void resizingKeepsOneOfTwoWidths_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pottery 494") << "pottery" << 494 << QSize(142, 32);
        QTest::newRow("pottery 495") << "pottery" << 495 << QSize(495, 32);
        QTest::newRow("pottery 700") << "pottery" << 700 << QSize(495, 32);
        QTest::newRow("deepgray 438") << "deepgray" << 438 << QSize(142, 60);
        QTest::newRow("deepgray 439") << "deepgray" << 439 << QSize(439, 60);
        QTest::newRow("deepgray 700") << "deepgray" << 700 << QSize(439, 60);
    }

    void resizingKeepsOneOfTwoWidths()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(QSize, size);
        m_bar->show();
        m_bar->respChangeBGPic(skin);
        // The height passed is the one the skin has just set, so only the width is put to the
        // test.
        m_bar->resize(width, m_bar->height());
        QCOMPARE(m_bar->size(), size);
        QCOMPARE(background()->width(), size.width());
        // Only the narrow pottery bar drops BACK; narrow deepgray keeps it.
        QCOMPARE(button("BACK")->isHidden(), skin == "pottery" && size.width() == 142);
    }

    // The skin folder may be a bare name or relative to the executable; the
    // pictures come from the bundle whatever the working directory.
    void everyPictureNamedExistsInTheBundle_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("bare pottery") << "pottery";
        QTest::newRow("bare deepgray") << "deepgray";
        QTest::newRow("from the executable") << "/../Resource/deepgray";
    }

    void everyPictureNamedExistsInTheBundle()
    {
        QFETCH(QString, skin);
        const QString before = QDir::currentPath();
        // Moves to an unrelated directory, so that a picture path relative to the working
        // directory would not be found.
        QDir::setCurrent(HarmovoTest::scratchDir("elsewhere"));
        m_bar->respChangeBGPic(skin);
        // Mutes the toolbar so that the muted picture is among those checked.
        m_bar->respSetSilence(true);
        QList<QWidget *> styled{background(), fill(),
                                m_bar->volumeBar()->findChild<QLabel *>(QStringLiteral("voicebg_label"))};
        for (const QString &name : kButtons)
            styled << button(name);
        // Takes the path between double quotes. An unquoted url is not matched, and the widget
        // then fails the check for at least one picture.
        static const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
        int named = 0;
        for (QWidget *widget : styled) {
            QRegularExpressionMatchIterator it = url.globalMatch(widget->styleSheet());
            QVERIFY2(it.hasNext(), qPrintable(widget->objectName() + ": " + widget->styleSheet()));
            while (it.hasNext()) {
                const QString file = it.next().captured(1);
                QVERIFY2(QFileInfo(file).isAbsolute() && QFileInfo::exists(file), qPrintable(file));
                // An absolute path to an existing file is not enough; it must also lie in the
                // bundle's skin directory.
                QVERIFY(file.startsWith(BundlePaths::skinResourceDir()));
                ++named;
            }
        }
        // Guards against passing on too few matches. There are 21 widgets, so the buttons must
        // name several pictures each.
        QVERIFY(named > 50);
        // The working directory belongs to the whole process, so it is put back for the tests that
        // follow.
        QDir::setCurrent(before);
    }

    // Before a skin folder is given, the volume bar shows the pictures its
    // form names in the resources; the toolbar's library holds them itself,
    // whether or not a compact skin plug-in is loaded.
    void theVolumeBarsFormPicturesAreCompiledIn()
    {
        // Built alone, without a toolbar, so no skin has replaced the style sheets of its form.
        UserVoiceSlider bar;
        // Unlike the bundle pictures, these urls are unquoted resource paths that start with ":/".
        static const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
        const QList<QPair<QString, QSize>> expected{{QStringLiteral("voice_label"), QSize(75, 6)},
                                                    {QStringLiteral("voicebg_label"), QSize(82, 20)}};
        for (const auto &label : expected) {
            const QString style = bar.findChild<QLabel *>(label.first)->styleSheet();
            const QRegularExpressionMatch match = url.match(style);
            QVERIFY2(match.hasMatch(), qPrintable(label.first + ": " + style));
            // A missing resource gives a null image of size 0 by 0, so the size check also proves
            // that the picture is there.
            QCOMPARE(QImage(match.captured(1)).size(), label.second);
        }
    }

    // A picture of "desk lyric" shows: its url is written so that the blank
    // does not end it.
    void picturesInTheFolderWithABlankShow()
    {
        m_bar->show();
        const QImage shot = button("BACK")->grab().toImage();
        // No skin was set, so the picture is taken from pottery, the folder a new toolbar starts
        // with.
        const QImage picture(BundlePaths::skinResourceDir() + "/pottery/desk lyric/p0.5.png");
        QVERIFY(!picture.isNull());
        // The point (15, 15) is the middle of the 30 by 30 button.
        QCOMPARE(shot.pixelColor(15, 15).rgb(), picture.pixelColor(15, 15).rgb());
        // rgb() leaves out the alpha value, so a fully transparent spot could pass as a match
        // without this check.
        QVERIFY(shot.pixelColor(15, 15).alpha() > 0);
    }

    void hoverButtonShowsItsSecondPictureAndReportsClicks()
    {
        UserButton hover;
        hover.show();
        QCOMPARE(hover.size(), QSize(23, 20));
        QLabel *glow = hover.findChild<QLabel *>(QStringLiteral("bg_label"));
        QVERIFY(glow->isHidden());
        QEvent enter(QEvent::Enter);
        // The enter event is sent by hand, so the test does not depend on where the real pointer
        // is.
        QCoreApplication::sendEvent(&hover, &enter);
        QVERIFY(!glow->isHidden());

        QSignalSpy clicked(&hover, &UserButton::sendClicked);
        // The click goes to the inner button while the spy watches the outer widget, which has to
        // pass it on.
        QTest::mouseClick(hover.findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(clicked.size(), 1);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&hover, &leave);
        QVERIFY(glow->isHidden());

        const QString style = hover.findChild<QPushButton *>(QStringLiteral("pushButton"))->styleSheet();
        // This picture comes from the third-party directory, not from a skin folder, so no change
        // of skin is needed to find it.
        QVERIFY2(style.contains(BundlePaths::thirdPartyDir() + "/DeskTopLyrics/he.png"), qPrintable(style));
        QVERIFY(QFileInfo::exists(BundlePaths::thirdPartyDir() + "/DeskTopLyrics/he.png"));
    }
};

HARMOVO_TEST_MAIN(TestLyricsToolbar)
#include "tst_lyricstoolbar.moc"
