// The full-size face DivirEvozov2 as the program meets it: created by class
// name through the form loader from the staged plug-in folder as a child of
// a host window, driven only through the skin interface, heard only
// through its signals.

#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"
#include "tests/skin2/Skin2TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUiLoader>
#include <cmath>

using namespace Skin2Test;

namespace {

// The controller window the face lives in; it takes the presses the face
// leaves alone.
class Host : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

const int kHandle = 12; // the bars' handle width

} // namespace

class TestDivirEvozov2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpFaces();
    }

    void init()
    {
        m_host.reset(new Host);
        m_host->resize(311, 111);
        m_skin = createSkin(QStringLiteral("DivirEvozov2"), m_host.get());
        QVERIFY(m_skin);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        m_watch.reset(new SignalWatch(m_skin));
    }

    void cleanup()
    {
        m_watch.reset();
        m_host.reset();
        m_skin = nullptr;
    }

    void createdByTheFormLoader()
    {
        QCOMPARE(m_skin->metaObject()->className(), "DivirEvozov2");
        QVERIFY(m_skin->inherits("QuzoPlayerUibaseClass"));
        QCOMPARE(m_skin->parentWidget(), m_host.get());
        QVERIFY(m_skin->isVisible());
        QCOMPARE(m_skin->size(), QSize(311, 111));
        QVERIFY(!m_skin->autoFillBackground());
        QVERIFY(!QuzoUiLoader::loader()->createWidget(QStringLiteral("divirevozov2"), m_host.get()));
        QVERIFY(m_watch->emitted().isEmpty()); // building and showing asks nothing of the program
    }

    void idleDisplay()
    {
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:00"));
        QCOMPARE(label("UserName")->text(), QStringLiteral("苇音音乐"));
        QVERIFY(!label("NameLabel")->text().isEmpty()); // the idle slogan
        QVERIFY(!part(m_skin, "Slider")->isEnabled());
        // Until the program sets a volume, both speaker icons show.
        QVERIFY(label("SilenceWidget")->isVisible());
        QVERIFY(label("label")->isVisible());
        QCOMPARE(label("searchHint")->text(), QStringLiteral("搜索歌曲，歌手，专辑"));
        QVERIFY(label("searchHint")->isVisible());
        QCOMPARE(label("searchHint")->size(), line()->size());
        QCOMPARE(line()->maxLength(), 25);
        QCOMPARE(line()->contextMenuPolicy(), Qt::NoContextMenu);
        for (QAbstractButton *button : m_skin->findChildren<QAbstractButton *>())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    // The spots that the press handler tests cover the time and the
    // speaker where the layout puts them at the height of 111.
    void spotsCoverTheirLabels()
    {
        QCOMPARE(placed("TimeLabel"), QRect(117, 84, 32, 16));
        QCOMPARE(placed("label"), QRect(12, 85, 20, 16));
        QCOMPARE(placed("SilenceWidget"), QRect(13, 84, 20, 17));
        QCOMPARE(placed("volume"), QRect(36, 87, 77, 12));
        QCOMPARE(placed("LeftTopGroup"), QRect(0, 0, 272, 51));
        QCOMPARE(placed("widget_2").topRight(), QPoint(310, 0));
        QCOMPARE(placed("widget_3").topLeft(), QPoint(149, 52));
        // The progress bar spans the right part but its margin.
        QCOMPARE(part(m_skin, "Slider")->width(), 311 - 149 - 7);
        QCOMPARE(part(m_skin, "Slider")->height(), 14);
    }

    void resizingLimits_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("reached");
        QTest::newRow("too small") << QSize(200, 50) << QSize(310, 100);
        QTest::newRow("least") << QSize(310, 100) << QSize(310, 100);
        QTest::newRow("in between") << QSize(500, 105) << QSize(500, 105);
        QTest::newRow("too high") << QSize(800, 300) << QSize(800, 111);
    }
    void resizingLimits()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, reached);
        m_skin->resize(asked);
        QCOMPARE(m_skin->size(), reached);
        // The right part takes the width; the hint keeps the line's size.
        QCOMPARE(part(m_skin, "widget_3")->width(), reached.width() - 149);
        QCOMPARE(label("searchHint")->size(), line()->size());
    }

    // Widened, the progress handle stands at the same share of the bar.
    void resizeKeepsTheHandleAtThePosition()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(100);
        m_skin->SetCurrentTime(50000);
        m_skin->resize(611, 111);
        QWidget *bar = part(m_skin, "Slider");
        QCOMPARE(handle()->x(), int(std::trunc((bar->width() - kHandle) * 0.25f)));
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("9 999") << qint64(9999) << "0:09";
        QTest::newRow("65 000") << qint64(65000) << "1:05";
        QTest::newRow("600 000") << qint64(600000) << "10:00";
        QTest::newRow("62:05, minutes unbounded") << qint64(3725000) << "62:05";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        m_skin->setTotalTime(4000000);
        m_skin->SetCurrentTime(ms);
        QCOMPARE(label("TimeLabel")->text(), text);
    }

    void timeSpotSwitchesElapsedAndRemaining()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetCurrentTime(65000);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("1:05"));
        pressAt(QPoint(120, 90));
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("-2:15")); // 135 001 ms
        m_skin->SetCurrentTime(70000);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("-2:10"));
        pressAt(QPoint(147, 99)); // the spot's far corner
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("1:10"));
        // The right button goes on to the host and switches nothing.
        pressAt(QPoint(120, 90), Qt::RightButton);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("1:10"));
        QCOMPARE(m_host->presses, 1);
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void pressesOutsideTheSpotsGoToTheHost()
    {
        pressAt(QPoint(5, 100));   // free area left of the speaker
        pressAt(QPoint(290, 30));  // the empty widget of the top row
        pressAt(QPoint(150, 84));  // just right of the time spot
        QCOMPARE(m_host->presses, 3);
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void positionsBeyondTheLengthAreIgnored_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::newRow("past the end") << qint64(200001);
        QTest::newRow("negative") << qint64(-1);
    }
    void positionsBeyondTheLengthAreIgnored()
    {
        QFETCH(qint64, ms);
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(100);
        m_skin->SetCurrentTime(65000);
        const int handleX = handle()->x();
        m_skin->SetCurrentTime(ms);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("1:05"));
        QCOMPARE(handle()->x(), handleX);
        // The position is still 65 000: switching the mode shows its rest.
        pressAt(QPoint(120, 90));
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("-2:15"));
    }

    void zeroLengthAllowsNoSeek()
    {
        m_skin->setTotalTime(0);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:00"));
        QWidget *bar = part(m_skin, "Slider");
        QVERIFY(!bar->isEnabled());
        CompactTest::press(bar, QPoint(40, 6));
        CompactTest::move(bar, QPoint(60, 6));
        CompactTest::release(bar, QPoint(60, 6));
        QVERIFY(m_watch->emitted().isEmpty());
        QCOMPARE(handle()->x(), 0);
    }

    // A press seeks at once, the drag does not, the release seeks again;
    // while the bar is held, positions from the program move only the time.
    void seekingWithTheProgressBar()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(100);
        QWidget *bar = part(m_skin, "Slider");
        const int travel = bar->width() - kHandle;
        auto tickAt = [&](int x) {
            return QString::number(qint64(std::trunc(200000 * (double(x - kHandle / 2) / travel))));
        };

        CompactTest::press(bar, QPoint(80, 6));
        QCOMPARE(m_watch->emitted(), QStringList{call("tick", tickAt(80))});
        m_watch->clear();
        CompactTest::move(bar, QPoint(90, 6));
        QCOMPARE(handle()->x(), 90 - kHandle / 2);
        m_skin->SetCurrentTime(10000);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:10"));
        QCOMPARE(handle()->x(), 90 - kHandle / 2); // held: not moved by the program
        QVERIFY(m_watch->emitted().isEmpty());

        CompactTest::release(bar, QPoint(100, 6));
        QCOMPARE(m_watch->emitted(), QStringList{call("tick", tickAt(100))});
        // Let go, the handle follows the program again.
        m_skin->SetCurrentTime(100000);
        QCOMPARE(handle()->x(), int(std::trunc(travel * 0.5f)));
    }

    // A press past the downloaded part snaps back into it.
    void seekStaysInTheDownloadedPart()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(50);
        QWidget *bar = part(m_skin, "Slider");
        const int fill = part(bar, "volume")->width();
        QCOMPARE(fill, int(std::trunc((bar->width() - 14) * 0.5)));
        CompactTest::press(bar, QPoint(bar->width() - 10, 6));
        const QString expected = QString::number(qint64(std::trunc(200000 * (double(fill - 6) / (bar->width() - 12)))));
        QCOMPARE(m_watch->emitted(), QStringList{call("tick", expected)});
    }

    void downloadZeroResetsTheTime()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(50);
        m_skin->SetCurrentTime(65000);
        m_skin->SetDownLoadValue(0);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:00"));
        QCOMPARE(part(part(m_skin, "Slider"), "volume")->width(), 0);
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void initReturnsToTheIdleDisplay()
    {
        m_skin->setTotalTime(200000);
        m_skin->SetDownLoadValue(70);
        m_skin->SetCurrentTime(65000);
        m_skin->init();
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:00"));
        QVERIFY(!part(m_skin, "Slider")->isEnabled());
        QCOMPARE(part(part(m_skin, "Slider"), "volume")->width(), 0);
        QCOMPARE(handle()->x(), 0);
    }

    void userName()
    {
        m_skin->SetUserName(QStringLiteral("陶陶"));
        QCOMPARE(label("UserName")->text(), QStringLiteral("陶陶"));
        m_skin->SetUserName(QString());
        QCOMPARE(label("UserName")->text(), QStringLiteral("苇音音乐"));

        const QFontMetrics metrics(label("UserName")->font());
        // Wider than 95 but not than 105 pixels: shown whole.
        QString fits = QStringLiteral("w");
        while (metrics.horizontalAdvance(fits) <= 95)
            fits += QLatin1Char('i');
        QVERIFY(metrics.horizontalAdvance(fits) <= 105);
        m_skin->SetUserName(fits);
        QCOMPARE(label("UserName")->text(), fits);

        // Longer: cut before the character at which the widths pass 95.
        const QString name = QStringLiteral("苇音音乐的一位很爱听歌的老朋友");
        QVERIFY(metrics.horizontalAdvance(name) > 105);
        m_skin->SetUserName(name);
        const QString shown = label("UserName")->text();
        QVERIFY(shown.endsWith(QStringLiteral("...")));
        const QString kept = shown.chopped(3);
        QVERIFY(name.startsWith(kept));
        int sum = 0;
        for (const QChar c : kept)
            sum += metrics.horizontalAdvance(c);
        QVERIFY(sum <= 95);
        QVERIFY(sum + metrics.horizontalAdvance(name.at(kept.size())) > 95);
    }

    void settingTheVolumeOnlyShows()
    {
        m_skin->SetVolume(0.5);
        QVERIFY(label("SilenceWidget")->isHidden());
        QVERIFY(label("label")->isVisible());
        QCOMPARE(handle("volume")->x(), int(std::trunc((77 - kHandle) * 0.5)));
        m_skin->SetVolume(0);
        QVERIFY(label("SilenceWidget")->isVisible());
        QVERIFY(label("label")->isHidden());
        QCOMPARE(handle("volume")->x(), 0);
        QVERIFY(m_watch->emitted().isEmpty());
        // The speaker unmutes to the last audible volume.
        pressAt(QPoint(20, 90));
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", "0.5")});
        QVERIFY(label("label")->isVisible());
        QCOMPARE(handle("volume")->x(), int(std::trunc((77 - kHandle) * 0.5)));
        m_watch->clear();
        pressAt(QPoint(31, 101)); // the spot's far corner: mutes
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", "0")});
        QVERIFY(label("SilenceWidget")->isVisible());
    }

    void firstSpeakerPressUnmutesToTheDefault()
    {
        pressAt(QPoint(20, 90));
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", "0.7")});
        QVERIFY(label("SilenceWidget")->isHidden());
        m_watch->clear();
        pressAt(QPoint(20, 90), Qt::RightButton);
        QVERIFY(m_watch->emitted().isEmpty());
        QCOMPARE(m_host->presses, 1);
    }

    void volumeBarToZeroMutes()
    {
        m_skin->SetVolume(0.4);
        QWidget *bar = part(m_skin, "volume");
        CompactTest::press(bar, QPoint(0, 6));
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", "0")});
        QVERIFY(label("SilenceWidget")->isVisible());
        CompactTest::release(bar, QPoint(0, 6));
        m_watch->clear();
        // The saved volume is still the one before.
        pressAt(QPoint(20, 90));
        QCOMPARE(m_watch->emitted(), QStringList{call("VolumeChange", "0.4")});
    }

    void searching()
    {
        QTest::keyClick(line(), Qt::Key_Return);
        QCOMPARE(m_watch->emitted(), QStringList{call("Search", "")});
        m_watch->clear();
        line()->setText(QStringLiteral(" 晴天 "));
        part<QAbstractButton>(m_skin, "SearchButton")->click();
        QCOMPARE(m_watch->emitted(), QStringList{call("Search", " 晴天 ")});
    }

    // Qt 5's line edit has no lostFocus(): the focus-out event brings the
    // hint back over an empty line.
    void searchHintFollowsTheFocus()
    {
        auto *elsewhere = new QLineEdit(m_host.get());
        elsewhere->setGeometry(0, 0, 10, 10);
        elsewhere->show();
        elsewhere->lower();
        QApplication::setActiveWindow(m_host.get());
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        elsewhere->setFocus();

        QLabel *hint = label("searchHint");
        const QPoint onHint = hint->mapTo(m_skin, hint->rect().center());
        QCOMPARE(m_skin->childAt(onHint), hint); // the hint lies over the line
        pressAt(onHint);
        QVERIFY(line()->hasFocus());
        QVERIFY(hint->isHidden());
        QCOMPARE(m_host->presses, 0);

        elsewhere->setFocus();
        QVERIFY(!line()->hasFocus());
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->pos(), QPoint(68, 9));

        // With text in the line the hint stays away.
        pressAt(onHint);
        line()->setText(QStringLiteral("稻香"));
        elsewhere->setFocus();
        QVERIFY(hint->isHidden());
        QVERIFY(m_watch->emitted().isEmpty());
    }

    void titleThatFitsStandsStill()
    {
        m_skin->SetSongName(QStringLiteral("晴天"));
        QLabel *title = label("NameLabel");
        QCOMPARE(title->geometry(),
                 QRect(0, 0, QFontMetrics(title->font()).horizontalAdvance(QStringLiteral("晴天")), 21));
        QTest::qWait(300);
        QCOMPARE(title->x(), 0);
    }

    // An over-long title slides left and back; a second one while it
    // slides does not start the slide again.
    void longTitleScrolls()
    {
        QLabel *title = label("NameLabel");
        const QString first = QStringLiteral("七里香 - 周杰伦 - 2004 年的专辑");
        m_skin->SetSongName(first);
        const int travel = 100 - title->width();
        QVERIFY(travel < -20);
        QTest::qWait(1000); // a sixth of the period: a quarter of the way
        QVERIFY(title->x() < travel / 8);

        m_skin->SetSongName(QStringLiteral("稻香 - 周杰伦 - 2008 年的专辑魔杰座"));
        QTest::qWait(100);
        QVERIFY2(title->x() < (100 - title->width()) / 8, "the slide started again");
        // A short title stops it at the left.
        m_skin->SetSongName(QStringLiteral("晴天"));
        QTest::qWait(200);
        QCOMPARE(title->x(), 0);
    }

    void buttonsAskTheProgram_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::newRow("skin, only this face has it") << "SkinButton" << call("Skin");
        QTest::newRow("lyrics") << "LyricsButton" << call("Lyrics");
        QTest::newRow("previous") << "PreButton" << call("PreMusic");
        QTest::newRow("next") << "NextButton" << call("NextMusic");
        QTest::newRow("music library") << "MusiclibButton" << call("Musiclib");
        QTest::newRow("menu") << "MenuButton" << call("Menu");
        QTest::newRow("minimise") << "MinimizeButton" << call("Minimize");
        QTest::newRow("compact mode") << "MiniButton" << call("Mini");
        QTest::newRow("close") << "CloseButton" << call("Close");
        QTest::newRow("play") << "PlayButton" << call("PlayPause", "true");
    }
    void buttonsAskTheProgram()
    {
        QFETCH(QString, button);
        QFETCH(QString, request);
        m_skin->findChild<QAbstractButton *>(button)->click();
        QCOMPARE(m_watch->emitted(), QStringList{request});
    }

    void playStateOnlyShows()
    {
        auto *play = part<QCheckBox>(m_skin, "PlayButton");
        m_skin->SetPlayPause(true);
        QVERIFY(play->isChecked());
        QVERIFY(play->toolTip().contains(QStringLiteral("暂停")));
        m_skin->SetPlayPause(false);
        QVERIFY(!play->isChecked());
        QVERIFY(play->toolTip().contains(QStringLiteral("播放")));
        QVERIFY(m_watch->emitted().isEmpty());
        // The user's click asks for the other state.
        m_skin->SetPlayPause(true);
        play->click();
        QCOMPARE(m_watch->emitted(), QStringList{call("PlayPause", "false")});
        QVERIFY(play->toolTip().contains(QStringLiteral("播放")));
    }

    void lyricsButtonTip()
    {
        auto *lyrics = part<QAbstractButton>(m_skin, "LyricsButton");
        m_skin->ShowLyrics(true);
        QVERIFY(lyrics->toolTip().contains(QStringLiteral("关闭歌词")));
        m_skin->ShowLyrics(false);
        QVERIFY(lyrics->toolTip().contains(QStringLiteral("打开歌词")));
    }

    void languageChangeRestoresTheFormTexts()
    {
        const QString slogan = label("NameLabel")->text();
        m_skin->SetUserName(QStringLiteral("陶陶"));
        m_skin->SetSongName(QStringLiteral("晴天"));
        m_skin->SetPlayPause(true);
        line()->setText(QStringLiteral("稻香"));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(m_skin, &change);
        QCOMPARE(label("UserName")->text(), QStringLiteral("苇音音乐"));
        QCOMPARE(label("NameLabel")->text(), slogan);
        QCOMPARE(label("TimeLabel")->text(), QStringLiteral("0:00"));
        QVERIFY(line()->text().isEmpty());
        QVERIFY(part<QCheckBox>(m_skin, "PlayButton")->toolTip().contains(QStringLiteral("播放")));
        QCOMPARE(m_skin->windowTitle(), QStringLiteral("DivirEvozov2"));
    }

private:
    QLabel *label(const char *name) const { return part<QLabel>(m_skin, name); }
    QLineEdit *line() const { return part<QLineEdit>(m_skin, "SearchLine"); }
    QWidget *handle(const char *bar = "Slider") const { return part(part(m_skin, bar), "SliderBar"); }
    QRect placed(const char *name) const
    {
        QWidget *w = part(m_skin, name);
        return QRect(w->mapTo(m_skin, QPoint(0, 0)), w->size());
    }
    // A press where the user would make it: on the topmost widget there,
    // from which an unhandled press travels up to the face and the host.
    void pressAt(const QPoint &inSkin, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *target = m_skin->childAt(inSkin);
        if (!target)
            target = m_skin;
        CompactTest::press(target, target->mapFrom(m_skin, inSkin), button);
        CompactTest::release(target, target->mapFrom(m_skin, inSkin), button);
    }

    std::unique_ptr<Host> m_host;
    QuzoPlayerUibaseClass *m_skin = nullptr;
    std::unique_ptr<SignalWatch> m_watch;
};

HARMOVO_TEST_MAIN(TestDivirEvozov2)
#include "tst_divirevozov2.moc"
