// The desktop-lyrics window as the lyrics back-end drives it: its toolbar
// plug-in loaded from the bundle only, the toolbar's actions turned into
// command codes and steps of the window, dragging, resizing, the wheel,
// the lock and the settings it reads and writes.

#include "app/core/BundlePaths.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "app/shell/DeskTray.h"
#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>

namespace {

const QRect kDesktop(0, 0, 1280, 800);

QSettings store()
{
    // QSettings can't be copied; returning the fresh object directly works because C++17 builds it
    // in place. Objects with the same two names share their values within the process, so what one
    // writes another reads at once.
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

QVariant stored(const char *key)
{
    // Gives an invalid QVariant when the key was never written. Tests use that to prove that
    // nothing was stored, and toInt() on it gives 0.
    return store().value(QStringLiteral("UI_DeskLyrics/") + QLatin1String(key));
}

void setStored(const char *key, const QVariant &value)
{
    store().setValue(QStringLiteral("UI_DeskLyrics/") + QLatin1String(key), value);
}

bool trayShown() { return true; }
bool noTray() { return false; }

void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Follows Qt's convention: a move names no button of its own but reports the held one, and a
    // release no longer counts its button as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position is worked out from where the widget is at the time of the call. Once a
    // drag has moved the window, the same local point therefore means another place on the screen.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the caller can check the result without running an event
    // loop.
    QCoreApplication::sendEvent(widget, &event);
}

void wheel(QWidget *widget, int delta)
{
    // The step goes into the angle delta, vertical part only; the pixel delta stays empty.
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

LRCSentenceNode sentenceOf(const QString &text, int index)
{
    LRCSentenceNode node;
    node.index = index;
    node.text = text;
    // Sentences follow each other without a gap: index 0 runs from 1000 to 3000 ms, index 1 from
    // 3000 to 5000 ms.
    node.startMs = 1000 + 2000 * index;
    node.durationMs = 2000;
    node.endMs = node.startMs + node.durationMs;
    return node;
}

void hover(QWidget *widget, bool enter)
{
    // Sends the bare event without moving the pointer, so results don't depend on where the real
    // cursor is.
    QEvent event(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestDeskLyricsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeskLyrics> m_window;
    // A contents directory without a plug-in, for tests that need a window without a toolbar.
    QString m_emptyBundle;

    // Null when no plug-in was loaded, so tests that use it after open() rely on the staged bundle
    // set in init().
    QWidget *toolbar() const { return m_window->LyricToolBar(); }
    QWidget *grip() const { return m_window->findChild<QLabel *>(QStringLiteral("DragLabel")); }
    // Looked up by object name, so the spelling must match the window's exactly; otherwise
    // findChild returns null.
    QWidget *background() const { return m_window->findChild<QWidget *>(QStringLiteral("backGrouand")); }
    QList<LyricsShowWidet *> lines() const { return m_window->findChildren<LyricsShowWidet *>(); }

    void open()
    {
        // The new window is built before reset() deletes the old one. Tests that reopen therefore
        // call m_window.reset() first, so that two windows never exist together. Settings and
        // bundle directory must be in place before this line, because the constructor reads them.
        m_window.reset(new DeskLyrics(nullptr));
        m_window->show();
    }

    void click(const char *name)
    {
        QPushButton *button = toolbar()->findChild<QPushButton *>(QLatin1String(name));
        // On failure this leaves only click(); the calling test goes on, though it is recorded as
        // failed.
        QVERIFY2(button, name);
        // click() needs an enabled button, not a visible one, so it works while the toolbar is
        // still hidden.
        button->click();
    }

private slots:
    void initTestCase()
    {
        // Fixes the desktop at 1280 x 800, on which the expected positions and widths in the tests
        // below are based. It is set before the first window opens.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        m_emptyBundle = HarmovoTest::scratchDir(QStringLiteral("empty/Contents"));
    }

    void init()
    {
        // Each test starts with an empty store, so the window opened at the end of init() has
        // default settings. A test that wants stored values closes it, writes them and opens
        // another.
        store().clear();
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        DeskTray::setTrayCheckForTesting(trayShown);
        open();
    }

    void cleanup()
    {
        // The window goes first, while the bundle directory and the tray check it was built with
        // are still in force.
        m_window.reset();
        DeskTray::setTrayCheckForTesting(nullptr);
        BundlePaths::setContentsDirForTesting(QString());
    }

    // ---- the toolbar's actions ----

    void toolbarActionsSendTheirCodes_data()
    {
        QTest::addColumn<QString>("button");
        // A zero in any of the three number columns means that the click must have no such effect:
        // no command, no stored colour or no lyrics offset.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("offset");
        QTest::newRow("close") << "pushButton_close" << 218 << 0 << 0;
        QTest::newRow("swap") << "pushButton_swap" << 217 << 0 << 0;
        QTest::newRow("option") << "pushButton_option" << 215 << 0 << 0;
        QTest::newRow("white") << "pushButton_color_white" << 210 << 4 << 0;
        QTest::newRow("green") << "pushButton_color_green" << 211 << 5 << 0;
        QTest::newRow("orange") << "pushButton_color_orange" << 212 << 3 << 0;
        QTest::newRow("purple") << "pushButton_color_purple" << 213 << 1 << 0;
        QTest::newRow("red") << "pushButton_color_red" << 214 << 2 << 0;
        QTest::newRow("previous") << "pushButton_pre" << 201 << 0 << 0;
        QTest::newRow("play") << "pushButton_play" << 202 << 0 << 0;
        QTest::newRow("next") << "pushButton_next" << 204 << 0 << 0;
        // Going back gives a positive offset and going forward a negative one, and neither sends a
        // command.
        QTest::newRow("lyrics back") << "pushButton_lyrics_pre" << 0 << 0 << 500;
        QTest::newRow("lyrics forward") << "pushButton_lyrics_next" << 0 << 0 << -500;
        QTest::newRow("mute") << "pushButton_loudspeaker" << 205 << 0 << 0;
        QTest::newRow("logo") << "pushButton_logo" << 0 << 0 << 0;
    }

    void toolbarActionsSendTheirCodes()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(int, colour);
        QFETCH(int, offset);
        QVERIFY(toolbar());
        QSignalSpy commands(m_window.get(), &DeskLyrics::sendCommand);
        QSignalSpy offsets(m_window.get(), &DeskLyrics::EditLyricsTime);
        QSignalSpy volumes(m_window.get(), &DeskLyrics::sendCurrentVolumn);
        // Taken before the click to show that none of these buttons changes the window's size.
        const QSize size = m_window->size();
        click(qPrintable(button));
        QCOMPARE(commands.size(), code ? 1 : 0);
        if (code)
            QCOMPARE(commands[0][0].toInt(), code);
        QCOMPARE(offsets.size(), offset ? 1 : 0);
        if (offset)
            QCOMPARE(offsets[0][0].toInt(), offset);
        QCOMPARE(volumes.size(), 0);
        // Nothing writes the colour at construction, so a button without a colour leaves the key
        // missing and this reads 0.
        QCOMPARE(stored("color").toInt(), colour);
        QCOMPARE(m_window->size(), size);
        QVERIFY(!m_window->isLocked());
        // Construction stored true; a button that toggled the sweep by mistake would leave false
        // here.
        QCOMPARE(stored("KaraOK").toBool(), true);
    }

    void theFirstNameInTheTextDecides()
    {
        QSignalSpy commands(m_window.get(), &DeskLyrics::sendCommand);
        // The text names the lock first, yet the close code 218 is expected and the window stays
        // unlocked. Precedence thus comes from the order in which the window looks for names, not
        // from their position in the text.
        QAction action(QStringLiteral("pushButton_lock pushButton_close"));
        // The slot is found by its name at run time, and invokeMethod returns false if none
        // matches. Both objects live in this thread, so the call is direct and finished when the
        // line returns.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "SlotDesklyricsToolbarAction", Q_ARG(QAction, action)));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][0].toInt(), 218);
        QVERIFY(!m_window->isLocked());
    }

    void colourFromTheToolbarRecoloursTheLines()
    {
        // Starts from a colour other than green, so the click has something to change. The
        // gradient is kept as a copy and still holds the old stops afterwards.
        m_window->SetColor(1);
        const QLinearGradient before = m_window->upperLine()->unsungGradient();
        click("pushButton_color_green");
        QVERIFY(m_window->upperLine()->unsungGradient().stops() != before.stops());
        QVERIFY(toolbar()->findChild<QPushButton *>("pushButton_color_green")->styleSheet().contains("dl_06_after"));
    }

    void sizeButtonsGrowAndShrinkByAStep()
    {
        m_window->move(300, 400);
        m_window->resize(800, 140);
        click("pushButton_enlarge");
        // One step is 120 px in width and 20 px in height. The left edge moves by half the width
        // step, from 300 to 240, which keeps the horizontal centre at 700; the top edge stays.
        QCOMPARE(m_window->size(), QSize(920, 160));
        QCOMPARE(m_window->pos(), QPoint(240, 400));
        click("pushButton_reduce");
        QCOMPARE(m_window->size(), QSize(800, 140));
        QCOMPARE(m_window->pos(), QPoint(300, 400));
    }

    void sizeButtonsStopAtTheLimits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("enlarge");
        // 1160 + 120 would be exactly the desktop's 1280, and 720 - 120 exactly the minimum of
        // 600. Both steps are refused, so the buttons stop short of the limits that a stored size
        // may reach.
        QTest::newRow("enlarge at the desktop's width") << 1160 << true;
        QTest::newRow("reduce at 720") << 720 << false;
    }

    void sizeButtonsStopAtTheLimits()
    {
        QFETCH(int, width);
        QFETCH(bool, enlarge);
        // A height of 150 leaves room for a step of 20 either way, so only the width can stop the
        // button.
        m_window->resize(width, 150);
        const QRect before = m_window->geometry();
        click(enlarge ? "pushButton_enlarge" : "pushButton_reduce");
        // Compares the position too, since a refused step must not shift the window by half a
        // step.
        QCOMPARE(m_window->geometry(), before);
    }

    void karaokeButtonTogglesTheSweep()
    {
        click("pushButton_karaOk");
        // The default is on, so the first click switches off. The stored value and the line itself
        // must change together.
        QCOMPARE(stored("KaraOK").toBool(), false);
        QVERIFY(!m_window->upperLine()->karaOK());
        click("pushButton_karaOk");
        QCOMPARE(stored("KaraOK").toBool(), true);
        QVERIFY(m_window->upperLine()->karaOK());
    }

    void volumeFromTheToolbarIsKeptWithinZeroToOne_data()
    {
        QTest::addColumn<double>("data");
        QTest::addColumn<double>("volume");
        QTest::newRow("inside") << 0.3 << 0.3;
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
    }

    void volumeFromTheToolbarIsKeptWithinZeroToOne()
    {
        QFETCH(double, data);
        QFETCH(double, volume);
        QSignalSpy volumes(m_window.get(), &DeskLyrics::sendCurrentVolumn);
        QAction action(QStringLiteral("volumeChanged"));
        // The volume travels in the action's data while its text only names the kind of action.
        action.setData(data);
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "SlotDesklyricsToolbarAction", Q_ARG(QAction, action)));
        QCOMPARE(volumes.size(), 1);
        QCOMPARE(volumes[0][0].toReal(), volume);
    }

    // The toolbar shows its answers inside the click: the play status the
    // back-end reports before the emission returns.
    void playAnswerReachesTheToolbarInsideTheClick()
    {
        // The lambda answers from inside the emission, as the back-end would. The connection ends
        // with the window, which cleanup() destroys, so it doesn't reach later tests.
        connect(m_window.get(), &DeskLyrics::sendCommand, this, [this](int code) {
            if (code == DeskLyrics::PlayCommand)
                m_window->respPlayPause(1);
        });
        click("pushButton_play");
        // No event loop runs between the click and this check, so an answer that was queued would
        // come too late.
        QVERIFY(toolbar()->findChild<QPushButton *>("pushButton_play")->styleSheet().contains("dl_pause_nor.png"));
    }

    void toolbarIsFixedAndHiddenUntilHovered()
    {
        QCOMPARE(toolbar()->size(), QSize(511, 37));
        QCOMPARE(toolbar()->parentWidget(), m_window.get());
        QVERIFY(toolbar()->isHidden());
        hover(m_window.get(), true);
        QVERIFY(!toolbar()->isHidden());
        QVERIFY(!grip()->isHidden());
        QVERIFY(!background()->isHidden());
        // Centred with integer division: (900 - 511) / 2 gives 194 at the default width.
        QCOMPARE(toolbar()->x(), (m_window->width() - 511) / 2);
        hover(m_window.get(), false);
        QVERIFY(toolbar()->isHidden());
        QVERIFY(grip()->isHidden());
        QVERIFY(background()->isHidden());
    }

    // ---- without a toolbar ----

    void withoutThePlugInTheWindowWorksAlone()
    {
        m_window.reset();
        BundlePaths::setContentsDirForTesting(m_emptyBundle);
        open();
        QVERIFY(!m_window->LyricToolBar());
        // These calls report to a toolbar that isn't there and must simply return.
        m_window->respPlayPause(1);
        m_window->respVolumeChanged(0.5);
        m_window->respSetSilence(true);
        m_window->SetColor(3);
        // The colour is stored even though no toolbar can show it.
        QCOMPARE(stored("color").toInt(), 3);
        hover(m_window.get(), true);
        QVERIFY(!grip()->isHidden());
        QVERIFY(!background()->isHidden());
    }

    // The toolbar is code: one lying in the working directory, under the
    // name the original bundle used or under ours, is never loaded.
    void aPlugInInTheWorkingDirectoryIsNotLoaded()
    {
        m_window.reset();
        const QString plugin = qEnvironmentVariable("HARMOVO_STAGE_DIR")
            + QStringLiteral("/Resources/3rd/Lyrics/LyricsPanl/libLyricsBarPlugin.so");
        const QString work = HarmovoTest::scratchDir(QStringLiteral("workdir"));
        QDir(work).mkpath(QStringLiteral("Resources/3rd/Lyrics/LyricsPanl"));
        for (const char *name : {"libLyricsBarPlugin.1.0.0.dylib", "libLyricsBarPlugin.so"})
            QFile::copy(plugin, work + QStringLiteral("/Resources/3rd/Lyrics/LyricsPanl/") + QLatin1String(name));
        // The working directory belongs to the whole process, so it is put back right after the
        // window has opened and before anything can fail the test.
        const QString before = QDir::currentPath();
        QDir::setCurrent(work);
        // The bundle offers no plug-in here, so a toolbar could come only from the working
        // directory.
        BundlePaths::setContentsDirForTesting(m_emptyBundle);
        open();
        QDir::setCurrent(before);
        QVERIFY(!m_window->LyricToolBar());
    }

    // ---- mouse ----

    void pressesNearTheTopOrWithTheRightButtonStartNoDrag_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::newRow("at y 49") << 49 << int(Qt::LeftButton);
        // At y 80 a left press would be low enough to drag, as presses at y 60 in the later tests
        // are, so this row fails on the button alone.
        QTest::newRow("right button") << 80 << int(Qt::RightButton);
    }

    void pressesNearTheTopOrWithTheRightButtonStartNoDrag()
    {
        QFETCH(int, y);
        QFETCH(int, button);
        m_window->move(200, 300);
        mouse(m_window.get(), QEvent::MouseButtonPress, QPoint(100, y), Qt::MouseButton(button));
        mouse(m_window.get(), QEvent::MouseMove, QPoint(160, y + 40), Qt::MouseButton(button));
        QCOMPARE(m_window->pos(), QPoint(200, 300));
        // Besides staying put, the window must not have written its position.
        QVERIFY(!stored("pos").isValid());
    }

    void dragsStayOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("inside") << QPoint(30, -40) << QPoint(230, 260);
        QTest::newRow("past the left") << QPoint(-500, 0) << QPoint(0, 300);
        // Sideways the whole window stays on the desktop: the largest x is 1280 - 900 = 380.
        QTest::newRow("past the right") << QPoint(2000, 0) << QPoint(1280 - 900, 300);
        // Up and down it may go 50 px over the edge, so the top stops at -50 and, in the next row,
        // at 700.
        QTest::newRow("past the top") << QPoint(0, -900) << QPoint(200, -50);
        QTest::newRow("past the bottom") << QPoint(0, 900) << QPoint(200, 800 + 50 - 150);
    }

    void dragsStayOnTheDesktop()
    {
        QFETCH(QPoint, by);
        QFETCH(QPoint, at);
        m_window->move(200, 300);
        mouse(m_window.get(), QEvent::MouseButtonPress, QPoint(100, 60));
        // The window is still at (200, 300), so the pointer moves by exactly the offset of the
        // row.
        mouse(m_window.get(), QEvent::MouseMove, QPoint(100, 60) + by);
        // By now the window has moved, and the same local point lies elsewhere on the screen; a
        // release must not move the window again.
        mouse(m_window.get(), QEvent::MouseButtonRelease, QPoint(100, 60) + by);
        QCOMPARE(m_window->pos(), at);
        QCOMPARE(stored("pos").toPoint(), at);
        // Above the top the toolbar goes under the lyrics.
        const LyricsShowWidet *line = m_window->upperLine();
        QCOMPARE(toolbar()->y(), at.y() < 0 ? line->y() + line->height() : 0);
    }

    void toolbarSitsUnderTheLyricsAtTheTop()
    {
        m_window->move(200, 0);
        // Entering treats y 0 as the top edge and puts the toolbar below, whereas a drag does so
        // only for a negative y. The same position can thus show either place, depending on what
        // happened last.
        hover(m_window.get(), true);
        const LyricsShowWidet *line = m_window->upperLine();
        QCOMPARE(toolbar()->y(), line->y() + line->height());
        // A drag that leaves the window at y 0 puts it back on top.
        mouse(m_window.get(), QEvent::MouseButtonPress, QPoint(100, 60));
        mouse(m_window.get(), QEvent::MouseMove, QPoint(140, 60));
        QCOMPARE(m_window->pos(), QPoint(240, 0));
        QCOMPARE(toolbar()->y(), 0);
    }

    void gripResizesWithinTheLimitsAndTheFontFollows()
    {
        m_window->resize(900, 150);
        // With one line the font is the height less 90: 150 gives 60, and 130 gives 40 further
        // down.
        QCOMPARE(m_window->upperLine()->font().pixelSize(), 60);
        // The events go to the window itself, at the grip's centre in the window's coordinates, so
        // it is the window that must recognise the grip.
        const QPoint corner = grip()->geometry().center();
        mouse(m_window.get(), QEvent::MouseButtonPress, corner);
        mouse(m_window.get(), QEvent::MouseMove, corner + QPoint(-100, -20));
        QCOMPARE(m_window->size(), QSize(800, 130));
        QCOMPARE(m_window->upperLine()->font().pixelSize(), 40);
        QCOMPARE(stored("size").toSize(), QSize(800, 130));
        // The grip follows the new width and the new font: (772, 84) at 800 x 130.
        QCOMPARE(grip()->pos(), QPoint(800 - 28, 30 + 40 + 40 - 26));
        mouse(m_window.get(), QEvent::MouseMove, corner + QPoint(-900, 400));
        // The pull asks for far less width and far more height than allowed, and each is limited
        // on its own.
        QCOMPARE(m_window->size(), QSize(600, 185));
        mouse(m_window.get(), QEvent::MouseButtonRelease, corner);
    }

    void wheelShiftsTheLyrics_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("step");
        QTest::newRow("up") << 120 << 100;
        QTest::newRow("down") << -120 << -100;
        // A wheel event without a vertical step counts as down, since only a positive delta shifts
        // the other way.
        QTest::newRow("none") << 0 << -100;
    }

    void wheelShiftsTheLyrics()
    {
        QFETCH(int, delta);
        QFETCH(int, step);
        QSignalSpy offsets(m_window.get(), &DeskLyrics::EditLyricsTime);
        wheel(m_window.get(), delta);
        QCOMPARE(offsets.size(), 1);
        QCOMPARE(offsets[0][0].toInt(), step);
    }

    // ---- lock ----

    void lockLetsTheMouseThroughUntilTheBackEndUnlocks()
    {
        m_window->move(200, 300);
        // Brings the toolbar up first, so that the check after locking shows that the lock hides
        // it.
        hover(m_window.get(), true);
        QSignalSpy commands(m_window.get(), &DeskLyrics::sendCommand);
        click("pushButton_lock");
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][0].toInt(), 216);
        QVERIFY(m_window->isLocked());
        QVERIFY(m_window->windowFlags() & Qt::WindowTransparentForInput);
        QVERIFY(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_window->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Qt hides a window when its flags change, so it must be shown again, and at its old
        // place.
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->pos(), QPoint(200, 300));
        QVERIFY(toolbar()->isHidden());

        QSignalSpy offsets(m_window.get(), &DeskLyrics::EditLyricsTime);
        // These events are sent straight to the window and don't pass through the window system,
        // which the input flag addresses. They show that the window itself ignores them while
        // locked.
        mouse(m_window.get(), QEvent::MouseButtonPress, QPoint(100, 60));
        mouse(m_window.get(), QEvent::MouseMove, QPoint(160, 90));
        wheel(m_window.get(), 120);
        hover(m_window.get(), true);
        QCOMPARE(m_window->pos(), QPoint(200, 300));
        QCOMPARE(offsets.size(), 0);
        QVERIFY(toolbar()->isHidden());
        QVERIFY(grip()->isHidden());

        // The window can't be clicked while locked, so the way out is this call from outside. It
        // has to take back the input flag and show the window again.
        m_window->LockWidget(false);
        QVERIFY(!m_window->isLocked());
        QVERIFY(!(m_window->windowFlags() & Qt::WindowTransparentForInput));
        QVERIFY(m_window->isVisible());
        hover(m_window.get(), true);
        QVERIFY(!toolbar()->isHidden());
    }

    void withoutAStatusAreaTheLockButtonDoesNothing()
    {
        DeskTray::setTrayCheckForTesting(noTray);
        QSignalSpy commands(m_window.get(), &DeskLyrics::sendCommand);
        // A locked window takes no clicks, so its own button could not undo the lock. Without a
        // status area the click is refused whole: no command, no lock, no changed flags.
        click("pushButton_lock");
        QCOMPARE(commands.size(), 0);
        QVERIFY(!m_window->isLocked());
        QVERIFY(!(m_window->windowFlags() & Qt::WindowTransparentForInput));
    }

    // ---- settings ----

    void anEmptyStoreGivesEveryDefault()
    {
        QVERIFY(m_window->isOneLine());
        QVERIFY(!m_window->lowerLine());
        QVERIFY(m_window->upperLine()->karaOK());
        QCOMPARE(m_window->windowOpacity(), 1.0);
        QCOMPARE(m_window->size(), QSize(900, 150));
        // Bottom centre, 100 px above the lower edge: (190, 550).
        QCOMPARE(m_window->pos(), QPoint((1280 - 900) / 2, 800 - 150 - 100));
        QCOMPARE(m_window->font().family(), QStringLiteral("黑体"));
        // The height limit depends on the number of lines: 185 for one, 280 for two as checked
        // further down.
        QCOMPARE(m_window->maximumSize(), QSize(1280, 185));
        QCOMPARE(m_window->minimumSize(), QSize(600, 120));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("歌词面板"));
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_window->windowFlags() & Qt::NoDropShadowWindowHint);
        QVERIFY(background()->findChild<QLabel *>("label_color")->styleSheet()
                    == QStringLiteral("background-color: rgba(225,225,225, 40);"));

        // Written at construction: the values read; the rest only by the
        // settings page, a drag or a colour.
        QCOMPARE(stored("ShowFlag"), QVariant(true));
        QCOMPARE(stored("KaraOK"), QVariant(true));
        QCOMPARE(stored("Alignment").toInt(), 102);
        QCOMPARE(stored("font").value<QFont>().family(), QStringLiteral("黑体"));
        // An absent key is the point here: reading a default must not write it, or a later change
        // of the default would no longer take effect for that store.
        for (const char *untouched : {"Opaque", "backGrouandFlag", "backgroundColor", "pos", "color"})
            QVERIFY2(!stored(untouched).isValid(), untouched);

        // With no colour stored, the update falls back to colour 1 and writes it.
        m_window->UpdateColor();
        QCOMPARE(stored("color").toInt(), 1);
    }

    void whatTheSettingsPageStoredIsRead()
    {
        m_window.reset();
        setStored("ShowFlag", false);
        setStored("KaraOK", false);
        setStored("Opaque", 0.5);
        setStored("backGrouandFlag", true);
        setStored("backgroundColor", QColor(10, 20, 30, 200));
        // High enough for two lines: (210 - 90) / 2 gives each a font of 60. One line would be
        // held to 185.
        setStored("size", QSize(900, 210));
        setStored("pos", QPoint(40, 50));
        setStored("color", 3);
        open();
        QVERIFY(!m_window->isOneLine());
        QVERIFY(m_window->lowerLine());
        QVERIFY(!m_window->upperLine()->karaOK());
        QVERIFY(!m_window->lowerLine()->karaOK());
        // Opacity is kept in 256 steps.
        QVERIFY(qAbs(m_window->windowOpacity() - 0.5) < 0.01);
        QCOMPARE(m_window->size(), QSize(900, 210));
        QCOMPARE(m_window->pos(), QPoint(40, 50));
        QCOMPARE(m_window->maximumHeight(), 280);
        QCOMPARE(m_window->upperLine()->font().pixelSize(), 60);
        QCOMPARE(m_window->lowerLine()->y(), 50 + 60);
        QCOMPARE(background()->height(), 2 * 60 + 40);
        QVERIFY(!background()->isHidden());
        // Leaving normally hides the background; the stored flag keeps it visible.
        hover(m_window.get(), false);
        QVERIFY(!background()->isHidden());
        // Only red, green and blue come from the stored colour. Its alpha of 200 is dropped and
        // the fixed 40 is used.
        QCOMPARE(background()->findChild<QLabel *>("label_color")->styleSheet(),
                 QStringLiteral("background-color: rgba(10,20,30, 40);"));
        m_window->UpdateColor();
        // Colour 3 is the number the orange button stores, so that button must be the marked one.
        QVERIFY(toolbar()->findChild<QPushButton *>("pushButton_color_orange")->styleSheet().contains("_after"));
    }

    // A stored place counts while the whole 900 x 150 window lies where a
    // drag may put it: on the 1280 x 800 desktop, up to 50 px over its top
    // or bottom edge. Else the bottom centre, 100 px above the bottom.
    void aStoredPlaceCountsWhileTheWholeWindowFits_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QPoint>("expected");
        const QPoint bottomCentre((1280 - 900) / 2, 800 - 150 - 100);
        QTest::newRow("none") << QVariant() << bottomCentre;
        QTest::newRow("on the desktop") << QVariant(QPoint(40, 50)) << QPoint(40, 50);
        QTest::newRow("dragged over the top") << QVariant(QPoint(200, -50)) << QPoint(200, -50);
        // 700 + 150 is 850, exactly 50 below the desktop, so the limit itself still counts as
        // fitting. One pixel more, two rows down, does not.
        QTest::newRow("dragged over the bottom") << QVariant(QPoint(200, 700)) << QPoint(200, 700);
        QTest::newRow("too far over the top") << QVariant(QPoint(200, -51)) << bottomCentre;
        QTest::newRow("too far over the bottom") << QVariant(QPoint(200, 701)) << bottomCentre;
        QTest::newRow("partly off the right edge") << QVariant(QPoint(1000, 300)) << bottomCentre;
        // Sideways there is no allowance: 10 px over the edge is enough to discard the place.
        QTest::newRow("partly off the left edge") << QVariant(QPoint(-10, 300)) << bottomCentre;
        QTest::newRow("on a screen that has gone") << QVariant(QPoint(3000, 2000)) << bottomCentre;
    }

    void aStoredPlaceCountsWhileTheWholeWindowFits()
    {
        QFETCH(QVariant, stored);
        QFETCH(QPoint, expected);
        m_window.reset();
        // Inside this slot the name means the fetched value and hides the helper function. An
        // invalid value writes nothing, which leaves the key missing.
        if (stored.isValid())
            setStored("pos", stored);
        open();
        // The expected places hold for this size only, so it is checked first.
        QCOMPARE(m_window->size(), QSize(900, 150));
        QCOMPARE(m_window->pos(), expected);
    }

    void storedSizesAreBroughtWithinTheLimits_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("size");
        // Width and height are limited separately, so the proportions may change.
        QTest::newRow("too large") << QSize(2000, 400) << QSize(1280, 185);
        QTest::newRow("too small") << QSize(300, 50) << QSize(600, 120);
    }

    void storedSizesAreBroughtWithinTheLimits()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, size);
        m_window.reset();
        setStored("size", stored);
        open();
        QCOMPARE(m_window->size(), size);
    }

    void alignmentCodes_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::newRow("left") << false << 101 << int(Qt::AlignLeft) << int(Qt::AlignLeft);
        QTest::newRow("right") << false << 103 << int(Qt::AlignRight) << int(Qt::AlignRight);
        QTest::newRow("spread over two lines") << false << 104 << int(Qt::AlignLeft) << int(Qt::AlignRight);
        // With one line there is no lower line to spread to, so the text is centred; the 0 marks
        // that missing line.
        QTest::newRow("spread on one line") << true << 104 << int(Qt::AlignHCenter) << 0;
        QTest::newRow("unknown") << true << 107 << int(Qt::AlignHCenter) << 0;
    }

    // A short sentence shows where its alignment puts it.
    void alignmentCodes()
    {
        QFETCH(bool, oneLine);
        QFETCH(int, code);
        QFETCH(int, upper);
        QFETCH(int, lower);
        m_window.reset();
        setStored("ShowFlag", oneLine);
        setStored("Alignment", code);
        open();
        // An unknown code such as 107 is shown centred, but the stored value is left as it was.
        QCOMPARE(stored("Alignment").toInt(), code);
        // Two sentences, so that each of two lines has one, and short enough to leave room in
        // which the alignments differ.
        m_window->SetLyrics({sentenceOf(QStringLiteral("短句"), 0), sentenceOf(QStringLiteral("短句"), 1)});
        // The free room is width() less MiniWidth(). With 800 and 200 the offset is 0 for left,
        // 600 for right and 300 for centre.
        auto placeOf = [](const LyricsShowWidet *line, int alignment) {
            const int room = line->width() - line->MiniWidth();
            return alignment == Qt::AlignLeft ? 0 : alignment == Qt::AlignRight ? room : room / 2;
        };
        QCOMPARE(m_window->upperLine()->textOffset(), placeOf(m_window->upperLine(), upper));
        // Skipped in the one-line rows, where lowerLine() is null.
        if (lower)
            QCOMPARE(m_window->lowerLine()->textOffset(), placeOf(m_window->lowerLine(), lower));
    }
};

HARMOVO_TEST_MAIN(TestDeskLyricsWindow)
#include "tst_desklyricswindow.moc"
