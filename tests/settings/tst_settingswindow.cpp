// The settings window: made through the form loader, its categories and
// tabs (in the order they are made), Apply with its change codes (each page saved before its code),
// showPage, dragging, and presses released outside a tab.

#include "tests/common/TestSupport.h"
#include "tests/settings/SettingsWindowSupport.h"

#include <QMouseEvent>
#include <QSignalSpy>

using namespace SettingsTest;

// Drives the settings window through its child widgets and its public calls, then reads the
// outcome from the page shown, the tabs' down state and the keys in the settings store. Each test
// starts with an emptied store and a newly made window, so no test leans on what another one saved
// or selected. Widgets are looked up by object name, which makes those names part of what is
// tested. Functions ending in _data fill the rows for the slot of the same name, which Qt Test
// then runs once for each row, with init() and cleanup() around it.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<settinginterface> m_window;

    QWidget *w() const { return m_window.get(); }

private slots:
    // Runs once before the first init(), so the plug-ins are set up before any window is made.
    void initTestCase() { useStagedPlugins(); }

    void init()
    {
        // Cleared before the window is made, so it can't pick up values that an earlier test
        // saved.
        store().clear();
        m_window = makeWindow();
        QVERIFY(m_window);
        // The tests check visibility and send mouse events, so they wait until the window is on
        // screen. If this fails, Qt Test doesn't run the test function.
        QVERIFY(QTest::qWaitForWindowExposed(w()));
    }

    void cleanup() { m_window.reset(); }

    void madeByClassNameAndShowsItself()
    {
        QVERIFY(m_window->inherits("settinginterface"));
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->size(), QSize(320, 555));
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(m_window->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(shownPage(w()), QStringLiteral("ConventionPage"));
        // The selection has two levels, a tab and its category, and both show it by staying down
        // rather than by being checked.
        QVERIFY(child<QPushButton>(w(), "generalTab")->isDown());
        QVERIFY(child<QPushButton>(w(), "baseButton")->isDown());
    }

    // The strips' tabs are made in the order general, hot keys, software
    // update, system (and the lyric ones in theirs), whatever their ids; each
    // tab still opens its own page.
    void tabsAreMadeInTheStripsOrder()
    {
        // findChildren() follows the parent's list of children, which is in creation order as long
        // as no tab is raised or lowered.
        QStringList made;
        for (const char *strip : {"baseStrip", "lyricsStrip"}) {
            for (QPushButton *tab : child(w(), strip)->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
                made << tab->objectName();
        }
        QCOMPARE(made, (QStringList{"generalTab", "hotKeyTab", "updateTab", "systemTab", "deskLyricsTab",
                                    "lyricPanelTab"}));
        click(w(), "hotKeyTab");
        QCOMPARE(shownPage(w()), QStringLiteral("HotKeyPage"));
        click(w(), "updateTab");
        QCOMPARE(shownPage(w()), QStringLiteral("SWUpgradePage"));
    }

    // Each Apply saves the page on screen before it tells the code; the
    // update page saves and tells nothing.
    void applySavesThenTells_data()
    {
        // The column "select" holds a button to click or "page N" for showPage. A code of -1 means
        // that no signal is expected, and an empty savedKey means that Apply must add no key.
        QTest::addColumn<QByteArray>("select");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("savedKey");
        QTest::newRow("general") << QByteArray("generalTab") << 0 << "CloseWindow/quite";
        QTest::newRow("hot keys") << QByteArray("hotKeyTab") << 1 << "MusicPlayerSettingBe/PlayPause";
        // The system page is opened by number because its tab is kept hidden, as the showPage test
        // below checks.
        QTest::newRow("system") << QByteArray("page 3") << 3 << QString();
        QTest::newRow("desktop lyrics") << QByteArray("lyricsButton") << 5 << "UI_DeskLyrics/KaraOK";
        QTest::newRow("lyric panel") << QByteArray("lyricPanelTab") << 4 << "LyricsWidget/KaraOK";
        QTest::newRow("download folder") << QByteArray("favButton") << 6 << "Download/SaveDir";
        QTest::newRow("software update") << QByteArray("updateTab") << -1 << "BE_MAIN/IsAutoUpdate";
    }

    void applySavesThenTells()
    {
        QFETCH(QByteArray, select);
        QFETCH(int, code);
        QFETCH(QString, savedKey);
        // For "page 3", mid(5) leaves "3", which becomes the page value.
        if (select.startsWith("page "))
            m_window->showPage(EWidgetFlag(select.mid(5).toInt()));
        else if (select == "lyricPanelTab")
            m_window->showPage(ELyricPanelPage);
        else
            click(w(), select.constData());
        // Taken after the page is chosen, so a key written by merely opening the page isn't
        // counted as saved by Apply.
        const QStringList before = store().allKeys();

        QList<int> codes;
        QStringList keysAtSignal;
        // The lambda runs inside the emit, so keysAtSignal is what the store held when the code
        // was told. A page saved only after its code would lack its key here.
        connect(m_window.get(), &settinginterface::settingsChanged, this, [&](int c) {
            codes << c;
            keysAtSignal = store().allKeys();
        });
        apply(w());
        // Comparing whole lists also catches a code told twice, or a second code from another
        // page.
        QCOMPARE(codes, code < 0 ? QList<int>() : QList<int>{code});
        // Without a signal keysAtSignal stays empty, so the update page's keys are read after
        // Apply instead.
        const QStringList after = code < 0 ? store().allKeys() : keysAtSignal;
        if (savedKey.isEmpty())
            QCOMPARE(after, before);
        else
            QVERIFY2(after.contains(savedKey), qPrintable(after.join(QLatin1Char(' '))));
        QVERIFY(m_window->isVisible());
    }

    void applySavesOnlyThePageOnScreen()
    {
        // The three keys below belong to the general, update and desktop lyrics pages, so any of
        // them in the store means that Apply saved a page that wasn't on screen.
        click(w(), "favButton");
        apply(w());
        QVERIFY(!store().contains(QStringLiteral("CloseWindow/quite")));
        QVERIFY(!store().contains(QStringLiteral("BE_MAIN/IsAutoUpdate")));
        QVERIFY(!store().contains(QStringLiteral("UI_DeskLyrics/KaraOK")));
    }

    void showPageOpensItsCategoryAndTab_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("tab");
        QTest::newRow("0 general") << 0 << "ConventionPage" << QByteArray("generalTab");
        QTest::newRow("1 hot keys") << 1 << "HotKeyPage" << QByteArray("hotKeyTab");
        QTest::newRow("2 software update") << 2 << "SWUpgradePage" << QByteArray("updateTab");
        QTest::newRow("3 system") << 3 << "SysRelatePage" << QByteArray("systemTab");
        QTest::newRow("4 lyric panel") << 4 << "LyricPanePage" << QByteArray("lyricPanelTab");
        QTest::newRow("5 desktop lyrics") << 5 << "DeskLRCPage" << QByteArray("deskLyricsTab");
        // Others change nothing: the download folder stays on screen.
        QTest::newRow("6") << 6 << "SaveSetting" << QByteArray();
        QTest::newRow("-1") << -1 << "SaveSetting" << QByteArray();
    }

    void showPageOpensItsCategoryAndTab()
    {
        QFETCH(int, page);
        QFETCH(QString, shown);
        QFETCH(QByteArray, tab);
        // Starting from the download folder makes rows 0 to 5 change the category as well as the
        // tab, and gives the other rows a page that must stay.
        click(w(), "favButton");
        m_window->showPage(EWidgetFlag(page));
        QCOMPARE(shownPage(w()), shown);
        if (!tab.isEmpty())
            QVERIFY(child<QPushButton>(w(), tab.constData())->isDown());
        // Holds in row 3 too: the system page is shown and its tab is down, yet the tab itself
        // stays hidden.
        QVERIFY(!child(w(), "systemTab")->isVisible());
    }

    void desktopLyricsAfterLyricPanelHoldsOneTabDown()
    {
        // Both pages are in the lyrics category, so the second call has to let go of the tab that
        // the first one put down.
        m_window->showPage(ELyricPanelPage);
        m_window->showPage(EDeskLyricsPage);
        QVERIFY(child<QPushButton>(w(), "deskLyricsTab")->isDown());
        QVERIFY(!child<QPushButton>(w(), "lyricPanelTab")->isDown());
        QCOMPARE(shownPage(w()), QStringLiteral("DeskLRCPage"));
        QVERIFY(child<QPushButton>(w(), "lyricsButton")->isDown());
        QVERIFY(!child<QPushButton>(w(), "baseButton")->isDown());
    }

    // The band above the tab strips drags the window, with the left button.
    void dragsOnlyFromTheTopBand_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left, top band") << int(Qt::LeftButton) << QPoint(250, 50) << true;
        // Together with the row below, this places the band's lower limit somewhere from 94 up to
        // 300, not at an exact pixel.
        QTest::newRow("left, y 94") << int(Qt::LeftButton) << QPoint(250, 94) << true;
        QTest::newRow("left, below the band") << int(Qt::LeftButton) << QPoint(250, 300) << false;
        QTest::newRow("right, top band") << int(Qt::RightButton) << QPoint(250, 50) << false;
    }

    void dragsOnlyFromTheTopBand()
    {
        QFETCH(int, button);
        QFETCH(QPoint, press);
        QFETCH(bool, moves);
        m_window->move(100, 100);
        const QPoint start = m_window->pos();
        // The press goes to the child under the point, as a real one would, with the point mapped
        // into that child's coordinates. Where there is no child, the window itself gets it.
        QWidget *target = m_window->childAt(press);
        if (!target)
            target = w();
        QTest::mousePress(target, Qt::MouseButton(button), {}, target->mapFrom(w(), press));
        const QPoint to = press + QPoint(30, 20);
        // A move event names no button of its own and carries the held one in its button state.
        // From a press at (250, 50) it goes to (280, 70), so a window at (100, 100) should end at
        // (130, 120).
        QMouseEvent move(QEvent::MouseMove, to, m_window->mapToGlobal(to), Qt::NoButton, Qt::MouseButton(button),
                         Qt::NoModifier);
        QApplication::sendEvent(w(), &move);
        QTest::mouseRelease(w(), Qt::MouseButton(button), {}, to);
        QCOMPARE(m_window->pos(), moves ? start + QPoint(30, 20) : start);
    }

    // A tab pressed and released elsewhere: the basic tabs act on a click
    // only, so the current one stays; a lyric tab is chosen on letting go.
    void pressReleasedOutsideATab_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("pressed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("heldDown");
        QTest::newRow("another basic tab") << 0 << QByteArray("updateTab") << "ConventionPage" << QByteArray("generalTab");
        QTest::newRow("the current basic tab") << 0 << QByteArray("generalTab") << "ConventionPage" << QByteArray("generalTab");
        QTest::newRow("another lyric tab") << 5 << QByteArray("lyricPanelTab") << "LyricPanePage" << QByteArray("lyricPanelTab");
    }

    void pressReleasedOutsideATab()
    {
        QFETCH(int, page);
        QFETCH(QByteArray, pressed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, heldDown);
        m_window->showPage(EWidgetFlag(page));
        auto *tab = child<QPushButton>(w(), pressed.constData());
        QTest::mousePress(tab, Qt::LeftButton);
        // 150 pixels past the tab's right edge, so letting go there is no click.
        const QPoint outside(tab->width() + 150, tab->height() / 2);
        // Sent to the tab and not to the window, since the widget that took the press keeps
        // getting the mouse until release.
        QMouseEvent leave(QEvent::MouseMove, outside, tab->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tab, &leave);
        QTest::mouseRelease(tab, Qt::LeftButton, {}, outside);
        QCOMPARE(shownPage(w()), shown);
        // Counts the tabs of both categories, as a tab stays down while its category is off
        // screen. A pressed tab that was never let go would make three.
        int down = 0;
        for (const char *name : {"generalTab", "updateTab", "hotKeyTab", "systemTab", "deskLyricsTab", "lyricPanelTab"})
            down += child<QPushButton>(w(), name)->isDown() ? 1 : 0;
        QCOMPARE(down, 2); // one in each tabbed category
        QVERIFY(child<QPushButton>(w(), heldDown.constData())->isDown());
    }

    void closingHidesAndReopeningKeepsCategoryAndTab()
    {
        m_window->showPage(EHotKeyPage);
        click(w(), "closeButton");
        QVERIFY(!m_window->isVisible());
        // The same object is shown again, so closing may only hide the window, not delete it.
        m_window->setVisible(true);
        QCOMPARE(shownPage(w()), QStringLiteral("HotKeyPage"));
        click(w(), "lyricsButton");
        QCOMPARE(shownPage(w()), QStringLiteral("DeskLRCPage"));
        // Coming back to the basic category must restore hot keys, the tab last used there, and
        // not the general tab.
        click(w(), "baseButton");
        QCOMPARE(shownPage(w()), QStringLiteral("HotKeyPage"));
    }

    void checkUpdateButtonAsksWithoutSaving()
    {
        m_window->showPage(EUpdatePage);
        QSignalSpy changed(m_window.get(), &settinginterface::settingsChanged);
        // Toggled first, so there is an unsaved change that the button could wrongly write.
        click(w(), "autoUpdate");
        click(w(), "checkUpdateButton");
        QCOMPARE(changed.size(), 1);
        // No Apply row above uses code 2, so it can't be mistaken for a saved page.
        QCOMPARE(changed.first().first().toInt(), 2);
        QVERIFY(store().allKeys().filter(QStringLiteral("BE_MAIN")).isEmpty());
    }
};

HARMOVO_TEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
