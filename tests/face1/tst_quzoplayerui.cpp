// The full-size skin as the program meets it: created by class name
// through the form loader from the staged plug-in folder, driven only
// through the skin interface, heard only through its signals.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/common/SkinSignalWatch.h"
#include "tests/common/TestSupport.h"
#include "tests/face1/FaceTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTimeLine>
#include <QUiLoader>
#include <memory>

using namespace FaceTest;

namespace {

using SignalWatch = HarmovoTest::SkinSignalWatch;

// An entry as SignalWatch::emitted() lists it.
QString call(const char *name, const QString &arguments = QString())
{
    // The equals sign is there even without arguments, so a bare signal reads "Close=".
    return QString::fromLatin1(name) + QLatin1Char('=') + arguments;
}

QString text(QWidget *skin, const char *label)
{
    // The result of findChild is used at once, so the name must belong to a QLabel that the skin
    // has.
    return skin->findChild<QLabel *>(QLatin1String(label))->text();
}

} // namespace

// Every slot works on a fresh skin in a host of 320 by 198 pixels, so volume, time and search text
// start from their defaults. Actions go in through the interface or as mouse, key and focus
// events; results are read from child widgets found by object name and from the signal watch,
// which is cleared between steps so that each comparison covers one action.
class TestQuzoPlayerUi : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any skin is loaded, because the loader and the pictures depend on the
    // contents folder.
    void initTestCase()
    {
        // The staged bundle: plug-in folder and pictures as the program finds them.
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        // A fixed family and size keep text widths alike from test to test; the scrolling title
        // and the shortened user name depend on them.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    // Runs before each test and each data row. The exposed window matters to tests that use
    // visibility and mouse events.
    void init()
    {
        m_host.reset(new QWidget);
        m_host->resize(320, 198);
        m_skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(QStringLiteral("QuzoPlayerUi"), m_host.get());
        QVERIFY(m_skin);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        m_watch.reset(new SignalWatch(m_skin));
    }

    // The watch goes first because it was made on the skin. The host then deletes the skin as its
    // child, after which the plain pointer would dangle, so it is cleared.
    void cleanup()
    {
        m_watch.reset();
        m_host.reset();
        m_skin = nullptr;
    }

    void loadsFromTheStagedPluginFolder()
    {
        QCOMPARE(m_skin->metaObject()->className(), "QuzoPlayerUi");
        QVERIFY(m_skin->inherits("QuzoPlayerUibaseClass"));
        QCOMPARE(m_skin->parentWidget(), m_host.get());
        QVERIFY(m_skin->isVisible());
        QCOMPARE(m_skin->size(), QSize(320, 198));
        // The class name is case-sensitive: the lower-case form yields no widget.
        QVERIFY(!QuzoUiLoader::loader()->createWidget(QStringLiteral("quzoplayerui"), m_host.get()));
        QVERIFY(m_watch->emitted().isEmpty());  // building and showing asks nothing of the program
    }

    void controlsStandInTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");  // in the skin's coordinates

        // Position, then size. A control may reach past the skin: frm starts at 260 and is 80
        // wide, so it ends at 340 in a skin of 320, and the full size is still what gets compared.
        const struct {
            const char *name;
            QRect geometry;
        } controls[] = {
            {"SearchLine", {100, 41, 161, 22}},   {"SearchButton", {78, 41, 23, 22}},
            {"frm", {260, 40, 80, 24}},            {"MenuButton", {260, 40, 42, 24}},
            {"frmPic", {12, 37, 68, 68}},          {"MusicPixLabe", {19, 44, 54, 54}},
            {"TimeLabel", {18, 103, 38, 16}},      {"volume", {243, 74, 58, 23}},
            {"volumeControl", {220, 83, 18, 18}},  {"CloseButton", {15, 2, 32, 28}},
            {"MiniButton", {47, 2, 32, 28}},       {"MinimizeButton", {79, 2, 32, 28}},
            {"SongWidget", {82, 83, 136, 23}},     {"UserName", {111, 2, 185, 28}},
            {"slider", {53, 100, 255, 20}},        {"LyricsButton", {9, 130, 54, 58}},
            {"PreButton", {63, 124, 63, 66}},      {"PlayButton", {125, 119, 76, 78}},
            {"NextButton", {199, 124, 63, 66}},    {"MusiclibButton", {264, 130, 52, 56}},
            {"lyric", {9, 166, 54, 27}},           {"pre", {63, 171, 63, 27}},
            {"play", {126, 176, 74, 27}},          {"next", {200, 171, 63, 27}},
            {"lib", {264, 166, 54, 27}},
        };
        for (const auto &c : controls)
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.geometry;
    }

    void controlsStandInTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QWidget *control = m_skin->findChild<QWidget *>(name);
        QVERIFY(control);
        // Asks whether the control would show whenever the skin does, independent of the window's
        // own state.
        QVERIFY(control->isVisibleTo(m_skin));
        // The position is mapped up to the skin because geometry() is relative to the direct
        // parent, which may be a nested widget.
        QCOMPARE(QRect(control->mapTo(m_skin, QPoint(0, 0)), control->size()), geometry);
    }

    // The state before any total time or position has been set.
    void idleDisplay()
    {
        QCOMPARE(text(m_skin, "TimeLabel"), QStringLiteral("0:00"));
        QVERIFY(!m_skin->findChild<QWidget *>("slider")->isEnabled());
        QVERIFY(!m_skin->findChild<QWidget *>("TotalTime")->isVisibleTo(m_skin));
        QVERIFY(!m_skin->findChild<QCheckBox *>("volumeControl")->isChecked());
        for (const char *shadow : {"lyric", "pre", "play", "next", "lib"}) {
            const QPixmap pixmap = m_skin->findChild<QLabel *>(shadow)->pixmap(Qt::ReturnByValue);
            QVERIFY2(!pixmap.isNull(), shadow);  // the big shadow rests under every disc
        }
        // These are the pictures' sizes and not the labels': play is 74 wide and holds a picture
        // of 76, lib is 54 wide and holds one of 53.
        QCOMPARE(m_skin->findChild<QLabel *>("play")->pixmap(Qt::ReturnByValue).size(), QSize(76, 27));
        QCOMPARE(m_skin->findChild<QLabel *>("lib")->pixmap(Qt::ReturnByValue).size(), QSize(53, 27));
    }

    void downloadFillBeforeTheSkinIsShown()
    {
        // Never shown, so the fill width must be right without the help of a show event.
        QWidget hidden;
        auto *skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(QStringLiteral("QuzoPlayerUi"), &hidden);
        QVERIFY(skin);
        // Searched below the slider, so that a label of the same name elsewhere in the skin cannot
        // be picked up.
        auto *back = skin->findChild<QWidget *>("slider")->findChild<QLabel *>("volumeBack");
        QCOMPARE(back->width(), 0);  // idle: nothing available
        skin->SetDownLoadValue(100);
        // At 100 the fill covers the whole 235-pixel track; init takes it back to nothing.
        QCOMPARE(back->width(), 235);
        skin->init();
        QCOMPARE(back->width(), 0);
    }

    void timeText_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        // Milliseconds are cut off, not rounded: 999 stays at 0:00, and 59,999 in the next row at
        // 0:59.
        QTest::newRow("below a second") << 999.0 << "0:00";
        QTest::newRow("59.999 s") << 59999.0 << "0:59";
        QTest::newRow("a minute") << 60000.0 << "1:00";
        QTest::newRow("61 s") << 61000.0 << "1:01";
        // 3725 s are 62 minutes and 5 seconds; no hours are split off.
        QTest::newRow("62:05, minutes unbounded") << 3725000.0 << "62:05";
    }

    // The time label shows the skin's time text of whatever it is given.
    void timeText()
    {
        QFETCH(double, ms);
        // This local hides the helper function, hence ::text in the comparison.
        QFETCH(QString, text);
        // The total is set first and one second longer, since a position beyond the total is
        // ignored.
        m_skin->setTotalTime(qint64(ms) + 1000);
        m_skin->SetCurrentTime(qint64(ms));
        QCOMPARE(::text(m_skin, "TimeLabel"), text);
    }

    void elapsedAndRemainingTime()
    {
        auto *timeLabel = m_skin->findChild<QLabel *>("TimeLabel");
        m_skin->setTotalTime(200000);
        m_skin->SetCurrentTime(61000);
        QCOMPARE(timeLabel->text(), QStringLiteral("1:01"));
        // A click with either button switches between elapsed and remaining time. Here 200 s less
        // 61 s leaves 139 s, shown as -2:19.
        QTest::mouseClick(timeLabel, Qt::RightButton);
        QCOMPARE(timeLabel->text(), QStringLiteral("-2:19"));
        m_skin->SetCurrentTime(250000);  // beyond the total: ignored
        QCOMPARE(timeLabel->text(), QStringLiteral("-2:19"));
        // A position equal to the total is still accepted, and the minus sign stays even with
        // nothing remaining.
        m_skin->SetCurrentTime(200000);
        QCOMPARE(timeLabel->text(), QStringLiteral("-0:00"));
        // Back to elapsed time: 200 s are 3:20.
        QTest::mouseClick(timeLabel, Qt::LeftButton);
        QCOMPARE(timeLabel->text(), QStringLiteral("3:20"));
        QVERIFY(m_watch->emitted().isEmpty());  // positions pushed in emit no tick
    }

    void sliderFollowsPositionsAndSeeks()
    {
        auto *slider = m_skin->findChild<QWidget *>("slider");
        auto *track = slider->findChild<QWidget *>("progress");
        auto *handle = slider->findChild<QWidget *>("lbdot");
        m_skin->setTotalTime(183000);
        m_skin->SetDownLoadValue(100);
        QVERIFY(slider->isEnabled());
        m_skin->SetCurrentTime(91500);
        // 91,500 of 183,000 is one half, and 117.5 pixels are cut to 117.
        QCOMPARE(handle->x(), 117);  // half of the 235-pixel track
        QVERIFY(m_watch->emitted().isEmpty());

        // A click on the track seeks at the press and at the release; while
        // it is held, positions change the time text but not the slider.
        QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(47, 2));
        // 47 of 235 pixels is a fifth, and a fifth of 183,000 ms is 36,600.
        QCOMPARE(m_watch->emitted(), QStringList{call("tick", QStringLiteral("36600"))});
        m_watch->clear();
        m_skin->SetCurrentTime(120000);
        QCOMPARE(text(m_skin, "TimeLabel"), QStringLiteral("2:00"));
        // The handle stays under the pressed mouse; following the pushed position would have moved
        // it to 154.
        QCOMPARE(handle->x(), 47);
        QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(94, 2));
        // The release seeks again from its own place: 94 of 235 is two fifths, or 73,200 ms.
        QCOMPARE(m_watch->emitted(), QStringList{call("tick", QStringLiteral("73200"))});
        // With the button up, the slider follows positions again, here to the far end of the
        // track.
        m_skin->SetCurrentTime(183000);
        QCOMPARE(handle->x(), 235);
    }

    void noDurationNoSeeking()
    {
        auto *slider = m_skin->findChild<QWidget *>("slider");
        auto *track = slider->findChild<QWidget *>("progress");
        m_skin->setTotalTime(183000);
        m_skin->SetDownLoadValue(100);
        // Taking the duration away disables the slider even though the download value is still
        // 100.
        m_skin->setTotalTime(0);
        QVERIFY(!slider->isEnabled());
        QCOMPARE(text(m_skin, "TimeLabel"), QStringLiteral("0:00"));
        // Disabling the slider disables its child track as well, so press and release cause no
        // seek.
        QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(47, 2));
        QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(47, 2));
        QVERIFY(m_watch->emitted().isEmpty());

        // A new duration is enough to bring seeking back; the download value need not be set
        // again.
        m_skin->setTotalTime(183000);
        QVERIFY(slider->isEnabled());
    }

    void playStateIsDisplayOnly()
    {
        auto *play = m_skin->findChild<QAbstractButton *>("PlayButton");
        // State pushed in by the program changes the button and its tip but emits nothing, so it
        // cannot come back to the program as a request.
        m_skin->SetPlayPause(true);
        QVERIFY(play->isChecked());
        // The tip names what the next click does: pause while playing, play while paused.
        QVERIFY(play->toolTip().contains(QStringLiteral("暂停")));
        m_skin->SetPlayPause(false);
        QVERIFY(!play->isChecked());
        QVERIFY(play->toolTip().contains(QStringLiteral("播放")));
        QVERIFY(m_watch->emitted().isEmpty());

        // A click, unlike the setter, emits the new state, and the button updates its tip without
        // waiting for SetPlayPause.
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(m_watch->emitted(), QStringList{call("PlayPause", QStringLiteral("true"))});
        QVERIFY(play->toolTip().contains(QStringLiteral("暂停")));
        m_watch->clear();
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(m_watch->emitted(), QStringList{call("PlayPause", QStringLiteral("false"))});
    }

    // The mute box echoes each change of its state as one volume, also when
    // the program's own SetVolume changed it.
    void muteBoxEchoesVolume()
    {
        auto *mute = m_skin->findChild<QCheckBox *>("volumeControl");
        // Zero volume ticks the box, and that change of the box is what sends the echo.
        m_skin->SetVolume(0);
        QVERIFY(mute->isChecked());
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", QStringLiteral("0"))});
        m_watch->clear();

        // Any echo here comes from the box being unticked, so exactly one is expected.
        m_skin->SetVolume(0.5);
        QVERIFY(!mute->isChecked());
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", QStringLiteral("0.5"))});
        m_watch->clear();

        // Not echoed but remembered: unmuting further down brings back 0.8 and not the earlier
        // 0.5.
        m_skin->SetVolume(0.8);  // no change of the box: no echo
        QVERIFY(m_watch->emitted().isEmpty());

        mute->click();
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", QStringLiteral("0"))});
        m_watch->clear();
        mute->click();
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", QStringLiteral("0.8"))});
    }

    void muteBoxRestoresTheStartVolume()
    {
        auto *mute = m_skin->findChild<QCheckBox *>("volumeControl");
        // No volume has been set yet, so the second click has to fall back on the skin's starting
        // value, 0.7.
        mute->click();
        mute->click();
        QCOMPARE(m_watch->emitted(), (QStringList{call("VolumeChange", QStringLiteral("0")),
                                                  call("VolumeChange", QStringLiteral("0.7"))}));
    }

    void volumeBarSetsTheVolume()
    {
        auto *bar = m_skin->findChild<QWidget *>("volume");
        auto *mute = m_skin->findChild<QCheckBox *>("volumeControl");
        // The bar is 58 pixels wide, so x = 29 is one half. Press and release each report it,
        // which gives two equal entries.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(29, 10));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(29, 10));
        QCOMPARE(m_watch->emitted(), (QStringList{call("VolumeChange", QStringLiteral("0.5")),
                                                  call("VolumeChange", QStringLiteral("0.5"))}));
        QVERIFY(!mute->isChecked());
        m_watch->clear();

        // Left of the bar the value stops at 0 and ticks the mute box.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(-3, 10));
        QVERIFY(mute->isChecked());
        // The box's change brings an echo of its own besides the bar's report, so the list is only
        // asked to contain a zero.
        QVERIFY(m_watch->emitted().contains(call("VolumeChange", QStringLiteral("0"))));
    }

    void searchSendsTheLineAsItStands()
    {
        // A window that was never activated: the line has not had the focus yet.
        QWidget quiet;
        // Built apart from the skin made by init, with its own watch; that watch is declared after
        // the host and so is destroyed before it.
        auto *skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(QStringLiteral("QuzoPlayerUi"), &quiet);
        QVERIFY(skin);
        SignalWatch watch(skin);
        auto *line = skin->findChild<QLineEdit *>("SearchLine");
        auto *button = skin->findChild<QAbstractButton *>("SearchButton");
        // The prompt starts with a space at its end, and the search sends it unchanged, space
        // included.
        QCOMPARE(line->text(), QStringLiteral("搜索歌曲、歌手、专辑 "));
        button->click();
        QCOMPARE(watch.emitted(), QStringList{call("Search", QStringLiteral("搜索歌曲、歌手、专辑 "))});
        watch.clear();

        // The first focus empties the line. Losing it with nothing typed puts the prompt back,
        // this time without the space at the end, so the second search differs from the first by
        // that one character.
        focus(line, true);
        QCOMPARE(line->text(), QString());
        focus(line, false);
        button->click();
        QCOMPARE(watch.emitted(), QStringList{call("Search", QStringLiteral("搜索歌曲、歌手、专辑"))});
        watch.clear();

        // Focus has to come before typing, as it clears the prompt; otherwise the letters would be
        // added to it.
        focus(line, true);
        QTest::keyClicks(line, QStringLiteral("abc"));
        // Return sends the search just as the button does.
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(watch.emitted(), QStringList{call("Search", QStringLiteral("abc"))});
    }

    void buttonsReportTheirSignal_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");  // its name; empty: connected to nothing
        QTest::newRow("close") << "CloseButton" << "Close";
        QTest::newRow("minimize") << "MinimizeButton" << "Minimize";
        QTest::newRow("mini") << "MiniButton" << "Mini";
        QTest::newRow("menu") << "MenuButton" << "Menu";
        QTest::newRow("lyrics") << "LyricsButton" << "Lyrics";
        QTest::newRow("previous") << "PreButton" << "PreMusic";
        QTest::newRow("next") << "NextButton" << "NextMusic";
        QTest::newRow("library") << "MusiclibButton" << "Musiclib";
        // These last three buttons must exist, yet a click on them emits none of the watched
        // signals.
        QTest::newRow("equalizer") << "EqualizerButton" << "";
        QTest::newRow("skin") << "SkinButton" << "";
        QTest::newRow("spectrum") << "SpectrumButton" << "";
    }

    void buttonsReportTheirSignal()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        // click() needs an enabled button but not a visible one, so buttons missing from the
        // geometry table can be tested in the same way.
        m_skin->findChild<QAbstractButton *>(button)->click();
        QCOMPARE(m_watch->emitted(), signal.isEmpty() ? QStringList() : QStringList{call(qPrintable(signal))});
    }

    void liftedDiscCastsTheSmallShadow()
    {
        auto *pre = m_skin->findChild<QWidget *>("PreButton");
        auto *shadow = m_skin->findChild<QLabel *>("pre");
        // Scaled to the label's 63 by 27 with smooth transformation, because the images are
        // compared pixel by pixel; any other scaling would differ.
        const QImage big = QPixmap(QStringLiteral(":/main/shadow_big.png")).scaled(63, 27, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        const QImage small = QPixmap(QStringLiteral(":/main/shadow_small.png")).scaled(63, 27, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        // If the pictures were missing or alike, the comparisons below would prove nothing.
        QVERIFY(!big.isNull() && big != small);
        QCOMPARE(shadow->pixmap(Qt::ReturnByValue).toImage(), big);

        // A move with no button held is a plain hover. It lifts the disc by 8 pixels, from y 124
        // to 116.
        move(pre, 31, 31, Qt::NoButton);
        QCOMPARE(pre->pos(), QPoint(63, 116));
        QCOMPARE(shadow->pixmap(Qt::ReturnByValue).toImage(), small);
        // Sent by hand, since no real pointer ever entered the button. Leaving must undo both the
        // lift and the change of shadow.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pre, &leave);
        QCOMPARE(pre->pos(), QPoint(63, 124));
        QCOMPARE(shadow->pixmap(Qt::ReturnByValue).toImage(), big);
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void titleScrollsOnlyWhenTooWide_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << QStringLiteral("晴天");
        QTest::newRow("long") << QStringLiteral("周杰伦 - 晴天 (Live at the Hong Kong Coliseum, 2004 remaster)");
    }

    void titleScrollsOnlyWhenTooWide()
    {
        QFETCH(QString, title);
        m_skin->SetSongName(title);
        auto *label = m_skin->findChild<QLabel *>("NameLabel");
        auto *line = m_skin->findChild<QTimeLine *>();
        // Measured with the label's own font, so the expected width follows the font in use.
        const int width = QFontMetrics(label->font()).horizontalAdvance(title);
        QCOMPARE(label->text(), title);
        QCOMPARE(label->geometry(), QRect(0, 0, width, 23));
        // 136 is the width of SongWidget; a title exactly that wide still stands still.
        QCOMPARE(line->state() == QTimeLine::Running, width > 136);
        if (width > 136) {
            // Jumping the time line avoids waiting for it. At this end the title's right edge
            // meets the right edge of the 136 pixels: a title 400 wide would stand at -264.
            line->setCurrentTime(3000);  // the far end of the sine's swing
            QCOMPARE(label->x(), 136 - width);
            line->setCurrentTime(1500);
            // The conversion to int cuts toward zero, so the test has to convert in the same way
            // to match.
            QCOMPARE(label->x(), int((136 - width) * line->valueForTime(1500)));
            // A short title given in the middle of a scroll must stop the time line and also move
            // the label back, or it would stay shifted to the left.
            m_skin->SetSongName(QStringLiteral("晴天"));
            QCOMPARE(label->x(), 0);
            QCOMPARE(line->state(), QTimeLine::NotRunning);
        }
    }

    void userNameIsCutToFit()
    {
        auto *label = m_skin->findChild<QLabel *>("UserName");
        // An empty name shows the default text instead of a blank label.
        m_skin->SetUserName(QString());
        QCOMPARE(label->text(), QStringLiteral("苇音音乐"));
        m_skin->SetUserName(QStringLiteral("listener"));
        QCOMPARE(label->text(), QStringLiteral("listener"));

        const QString longName = QStringLiteral("一位非常非常喜欢听音乐的苇音音乐用户名字很长");
        m_skin->SetUserName(longName);
        const QString shown = label->text();
        QVERIFY(shown.endsWith(QStringLiteral("...")));
        // Takes off the three dots, leaving the part of the name that was kept.
        const QString kept = shown.chopped(3);
        QVERIFY(longName.startsWith(kept));
        const QFontMetrics metrics(label->font());
        // Widths are added character by character, because measuring the whole string at once can
        // give a different figure.
        int sum = 0;
        for (QChar c : kept)
            sum += metrics.horizontalAdvance(c);
        // The limit of 146 covers the kept characters only; the dots come on top of it.
        QVERIFY(sum <= 146);
        // The next character would pass the limit, so the name is cut no shorter than needed.
        QVERIFY(sum + metrics.horizontalAdvance(longName.at(kept.size())) > 146);
    }

    void pictureAndInit()
    {
        auto *picture = m_skin->findChild<QLabel *>("MusicPixLabe");
        // A null picture brings up the fallback disc from the bundle.
        m_skin->SetPix(QPixmap());
        const QPixmap fallback(BundlePaths::path(QStringLiteral("Resources/3rd/Player/cd.png")));
        QVERIFY(!fallback.isNull());
        QCOMPARE(picture->pixmap(Qt::ReturnByValue).toImage(), fallback.toImage());

        // One pixel larger each way than the 54 by 54 label, yet the image must come back
        // unchanged, so the label holds it unscaled.
        QPixmap song(55, 55);
        song.fill(Qt::red);
        m_skin->SetPix(song);
        QCOMPARE(picture->pixmap(Qt::ReturnByValue).toImage(), song.toImage());

        m_skin->setTotalTime(200000);
        m_skin->SetCurrentTime(61000);
        // init leaves no picture at all, not the fallback, and also resets the time and disables
        // the slider without emitting anything.
        m_skin->init();
        QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(text(m_skin, "TimeLabel"), QStringLiteral("0:00"));
        QVERIFY(!m_skin->findChild<QWidget *>("slider")->isEnabled());
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void lyricsToolTipAndDefaults()
    {
        auto *lyrics = m_skin->findChild<QWidget *>("LyricsButton");
        // The tip before ShowLyrics has ever been called; afterwards it names the action opposite
        // to the current state.
        QVERIFY(lyrics->toolTip().contains(QStringLiteral("皮肤")));
        m_skin->ShowLyrics(true);
        QVERIFY(lyrics->toolTip().contains(QStringLiteral("关闭歌词")));
        m_skin->ShowLyrics(false);
        QVERIFY(lyrics->toolTip().contains(QStringLiteral("打开歌词")));
        // These two calls are only required to be accepted and to emit nothing.
        m_skin->SetExternalWidget(m_host.get());
        m_skin->SetLyrcs({LRCSentenceNode()});
        QVERIFY(m_watch->emitted().isEmpty());
    }

private:
    // Owns the skin through Qt's parent relation.
    std::unique_ptr<QWidget> m_host;
    // Does not own: it is valid only from init until the host is reset.
    QuzoPlayerUibaseClass *m_skin = nullptr;
    // Declared after the host, so on destruction it goes first, in the same order as in cleanup.
    std::unique_ptr<SignalWatch> m_watch;
};

HARMOVO_TEST_MAIN(TestQuzoPlayerUi)
#include "tst_quzoplayerui.moc"
