// Skin colours and opacity: the colour panel's sliders tint every registered
// window alike, reset switches the tint off, the opacity is applied to all
// windows and survives a restart through the settings, and the skin choice
// goes out as a skin number.

#include "app/core/BundlePaths.h"
#include "app/dialogs/ColorWidget.h"
#include "app/shell/SkinManager.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGraphicsColorizeEffect>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

// Builds a new settings object on each call. QSettings cannot be copied, so returning it by value
// relies on the result being constructed in place. All objects with this name pair see the same
// entries, so a value written through one call is readable through the next.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Gives null when the window has no effect or one of another class. Most callers dereference the
// result at once, so they may be used only on windows that have been registered.
QGraphicsColorizeEffect *effectOf(QWidget *window)
{
    return qobject_cast<QGraphicsColorizeEffect *>(window->graphicsEffect());
}

// Window opacities are kept in steps of 1/255.
bool sameOpacity(qreal a, qreal b)
{
    // An opacity of 0.5 has no exact step: 127/255 is about 0.498 and 128/255 about 0.502. Both
    // lie within 1/255 (about 0.0039) of 0.5, so either counts as equal.
    return qAbs(a - b) <= 1.0 / 255;
}

// The outer window with its skin manager, the mini-portal frame and the
// lyrics panel registered.
struct Player
{
    // The main window goes to the manager's constructor and is not registered again here, while
    // the other two need AddEffectWidget(). The panel is looked up only after the manager exists,
    // because the manager's construction is what puts it below the main window.
    Player()
    {
        for (QWidget *window : {&mainWindow, portal.data(), lyrics.data()})
            window->resize(120, 80);
        manager = new SkinManager(nullptr, &mainWindow);
        panel = mainWindow.findChild<ColorWidget *>();
        manager->AddEffectWidget(portal);
        manager->AddEffectWidget(lyrics);
    }

    // Portal and lyrics have no parent, so nothing else deletes them. A test may already have
    // deleted one; its QPointer is then null and the delete does nothing. Both go before
    // mainWindow, which is destroyed as a member after this body.
    ~Player()
    {
        delete portal;
        delete lyrics;
    }

    // Lists the windows still alive, so loops stay valid after a test has deleted one. The cast is
    // needed because mainWindow is const inside a const method, while callers want plain QWidget
    // pointers.
    QList<QWidget *> windows() const
    {
        QList<QWidget *> all{const_cast<QWidget *>(&mainWindow)};
        for (QWidget *window : {portal.data(), lyrics.data()}) {
            if (window)
                all.append(window);
        }
        return all;
    }

    QWidget mainWindow;
    // QPointer turns null by itself when the widget dies, which both windows() and the destructor
    // rely on. A plain pointer would dangle after removedWindowsAreNoLongerTouched() deletes the
    // lyrics window.
    QPointer<QWidget> portal = new QWidget;
    QPointer<QWidget> lyrics = new QWidget;
    SkinManager *manager = nullptr;
    ColorWidget *panel = nullptr;
};

} // namespace

class TestSkinManager : public QObject
{
    Q_OBJECT

private slots:
    // The panel's pictures come from the staged skin folders.
    void initTestCase() { BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR")); }

    // Runs before every test function and every data row. Opacity and skin are kept in the
    // settings, so without the clearing a row would start with what the previous one stored.
    void init()
    {
        store().clear();
    }

    void startsUntintedAndOpaque()
    {
        Player player;
        QVERIFY(player.panel);
        QCOMPARE(player.panel->parentWidget(), &player.mainWindow);
        for (QWidget *window : player.windows()) {
            // The effect is expected from registration on, merely disabled. Checking the pointer
            // first also keeps the next line from dereferencing null.
            QVERIFY(effectOf(window));
            QVERIFY(!effectOf(window)->isEnabled());
            QCOMPARE(window->windowOpacity(), 1.0);
        }
    }

    // Each expected colour takes the moved slider's value and the start values 180, 127, 127 for
    // the other two. Hue moved to 90 therefore gives (90, 127, 127).
    void firstColourChangeTintsEveryWindowAlike_data()
    {
        QTest::addColumn<int>("slider"); // 0 hue, 1 saturation, 2 lightness
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("hue") << 0 << 90 << QColor::fromHsl(90, 127, 127);
        QTest::newRow("saturation") << 1 << 30 << QColor::fromHsl(180, 30, 127);
        QTest::newRow("lightness") << 2 << 200 << QColor::fromHsl(180, 127, 200);
    }

    void firstColourChangeTintsEveryWindowAlike()
    {
        QFETCH(int, slider);
        QFETCH(int, value);
        QFETCH(QColor, colour);
        Player player;
        // The order must match the numbers in the "slider" column: 0 hue, 1 saturation, 2
        // lightness. A new Player per row ensures that just one slider has left its start value.
        QSlider *sliders[] = {player.panel->hueSlider(), player.panel->saturationSlider(),
                              player.panel->lightnessSlider()};
        sliders[slider]->setValue(value);
        for (QWidget *window : player.windows()) {
            QVERIFY(effectOf(window)->isEnabled());
            QCOMPARE(effectOf(window)->color(), colour);
        }
    }

    // Reset turns the tint off and leaves 180, 127, 127; the next slider
    // turns it on again with the other two at their start values.
    void resetTurnsTheTintOff()
    {
        Player player;
        player.panel->hueSlider()->setValue(20);
        player.panel->saturationSlider()->setValue(40);
        // Created after both slider moves, so it covers the reset alone. Two sliders return to
        // their start values, yet a single ColorReSet() is expected.
        QSignalSpy reset(player.panel, &ColorWidget::ColorReSet);
        player.panel->ReSet();
        QCOMPARE(reset.count(), 1);
        for (QWidget *window : player.windows())
            QVERIFY(!effectOf(window)->isEnabled());

        // Lightness is the one slider not moved before. The expected (180, 127, 60) shows that hue
        // 20 and saturation 40 were really dropped by the reset and not just hidden with the
        // effect.
        player.panel->lightnessSlider()->setValue(60);
        for (QWidget *window : player.windows()) {
            QVERIFY(effectOf(window)->isEnabled());
            QCOMPARE(effectOf(window)->color(), QColor::fromHsl(180, 127, 60));
        }
    }

    void aWindowJoiningWhileTintedIsTintedAlike()
    {
        Player player;
        player.panel->hueSlider()->setValue(300);
        // Declared after player, so it is destroyed first, while still registered. The manager
        // must cope with a registered window that disappears.
        QWidget late;
        player.manager->AddEffectWidget(&late);
        QVERIFY(effectOf(&late)->isEnabled());
        QCOMPARE(effectOf(&late)->color(), QColor::fromHsl(300, 127, 127));
    }

    // A closed lyrics panel leaves the lists; a window taken off directly
    // keeps its effect but is no longer tinted.
    void removedWindowsAreNoLongerTouched()
    {
        Player player;
        // Deleted without telling the manager. The next slider move goes through the registered
        // windows, so an entry left behind would be a dangling pointer. The QPointer becomes null,
        // which keeps the Player destructor from deleting the window twice.
        delete player.lyrics.data();
        player.panel->hueSlider()->setValue(10);
        QCOMPARE(effectOf(&player.mainWindow)->color(), QColor::fromHsl(10, 127, 127));
        QCOMPARE(effectOf(player.portal)->color(), QColor::fromHsl(10, 127, 127));

        // Taken off at hue 10, the portal must keep that colour when the hue goes to 50. The
        // opacity slider is also moved after the removal, so the portal stays at 1.0 while the
        // main window follows.
        player.manager->RemoveEffectWidget(player.portal);
        player.panel->hueSlider()->setValue(50);
        player.panel->opacitySlider()->setValue(40);
        QCOMPARE(effectOf(&player.mainWindow)->color(), QColor::fromHsl(50, 127, 127));
        QCOMPARE(effectOf(player.portal)->color(), QColor::fromHsl(10, 127, 127));
        QCOMPARE(player.portal->windowOpacity(), 1.0);
    }

    // 0.5 chosen in the panel is stored, applied to every window and to
    // windows registered later, and applied again at the next start.
    void opacityRoundTrip()
    {
        {
            // The inner block ends this player before the next one is built. The second start can
            // then learn the opacity only from the settings.
            Player player;
            QSignalSpy opacity(player.panel, &ColorWidget::OpacityChange);
            player.panel->opacitySlider()->setValue(50);
            QCOMPARE(opacity.count(), 1);
            QCOMPARE(opacity.first().first().toReal(), 0.5);
            QCOMPARE(store().value(QStringLiteral("XeluPlaer/opacity")).toDouble(), 0.5);
            for (QWidget *window : player.windows())
                QVERIFY(sameOpacity(window->windowOpacity(), 0.5));
            // The slider is not moved again after this window joins, so its opacity must be set by
            // the registration itself.
            QWidget late;
            player.manager->AddEffectWidget(&late);
            QVERIFY(sameOpacity(late.windowOpacity(), 0.5));
        }
        Player nextStart;
        QVERIFY(sameOpacity(nextStart.mainWindow.windowOpacity(), 0.5));
        QVERIFY(sameOpacity(nextStart.portal->windowOpacity(), 0.5));
        QCOMPARE(nextStart.panel->opacitySlider()->value(), 50);
    }

    // The slider shows transparency, 100 minus the opacity in percent. For 0.9 the floating-point
    // result of (1 - 0.9) * 100 is just under 10, so cutting off the fraction would give 9. An
    // opacity of 0.1 would give 90, above the limit of 80.
    void transparencySliderFromTheStoredOpacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("transparency");
        QTest::newRow("0.9 rounds to 10, the step it was stored for") << 0.9 << 10;
        QTest::newRow("0.6") << 0.6 << 40;
        QTest::newRow("0.1 is limited to 80") << 0.1 << 80;
        QTest::newRow("1") << 1.0 << 0;
    }

    void transparencySliderFromTheStoredOpacity()
    {
        QFETCH(double, opacity);
        QFETCH(int, transparency);
        // Must come before the panel is built. The panel stands alone here without a SkinManager,
        // so it has to take its start position from the settings itself.
        store().setValue(QStringLiteral("XeluPlaer/opacity"), opacity);
        ColorWidget panel;
        QCOMPARE(panel.opacitySlider()->value(), transparency);
    }

    void panelOpacityRange()
    {
        ColorWidget panel;
        QSignalSpy opacity(&panel, &ColorWidget::OpacityChange);
        panel.opacitySlider()->setValue(30);
        panel.opacitySlider()->setValue(80);
        // 95 is held at 80, where the slider already stands. Nothing changes, so no third signal
        // follows: 30 gave 0.7, 80 gave 0.2, and the count stays at 2.
        panel.opacitySlider()->setValue(95);
        QCOMPARE(opacity.count(), 2);
        QCOMPARE(opacity[0].first().toReal(), 0.7);
        QCOMPARE(opacity[1].first().toReal(), 0.2);
    }

    // Only the exact deepgray path counts as skin 1. A trailing slash, another case or a longer
    // folder name falls back to 0, just like a missing entry.
    void currentSkinNumber_data()
    {
        QTest::addColumn<QVariant>("skin");
        QTest::addColumn<int>("number");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("deepgray") << QVariant(QStringLiteral("/../Resource/deepgray")) << 1;
        QTest::newRow("pottery") << QVariant(QStringLiteral("/../Resource/pottery")) << 0;
        QTest::newRow("trailing slash") << QVariant(QStringLiteral("/../Resource/deepgray/")) << 0;
        QTest::newRow("other case") << QVariant(QStringLiteral("/../Resource/DeepGray")) << 0;
        QTest::newRow("other folder") << QVariant(QStringLiteral("/../Resource/deepgray2")) << 0;
    }

    void currentSkinNumber()
    {
        QFETCH(QVariant, skin);
        QFETCH(int, number);
        // An invalid variant stands for a missing entry, so nothing is written and the key stays
        // absent after init() has cleared the store.
        if (skin.isValid())
            store().setValue(QStringLiteral("XeluPlayerMainWindow/skin"), skin);
        QCOMPARE(SkinManager::CurrentSkinNum(), number);
    }

    // Showing the panel marks the current skin without announcing it; the
    // user's choice goes out as the skin number.
    void skinChoice()
    {
        // Stored before the player is built, so that showing the panel finds skin 1 as the current
        // one. The spy must stay at 0 although button 1 becomes checked.
        store().setValue(QStringLiteral("XeluPlayerMainWindow/skin"), QStringLiteral("/../Resource/deepgray"));
        Player player;
        QSignalSpy chosen(player.manager, &SkinManager::SkinChange);
        player.manager->ShowSkinWidget();
        QVERIFY(player.panel->isVisible());
        QVERIFY(player.panel->skinButton(1)->isChecked());
        QCOMPARE(chosen.count(), 0);

        player.panel->skinButton(0)->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().first().toInt(), 0);
        player.panel->skinButton(1)->click();
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.last().first().toInt(), 1);

        // A skin folder of its own, with the one picture the panel shows.
        const QString folder = HarmovoTest::scratchDir(QStringLiteral("Resource/pottery"));
        // QFile::copy() creates no folders and does not overwrite, so the target folder must exist
        // and must not yet hold the picture.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/change skin")));
        QVERIFY(QFile::copy(BundlePaths::skinResourceDir() + QStringLiteral("/pottery/change skin/bg09.png"),
                            folder + QStringLiteral("/change skin/bg09.png")));
        player.manager->SetSkin(folder);
        // The object name has to be spelled exactly as in the panel; with another spelling
        // findChild() returns null and the call on it crashes.
        QVERIFY(player.panel->findChild<QLabel *>(QStringLiteral("BackGrouand"))
                    ->styleSheet()
                    .contains(folder + QStringLiteral("/change skin/bg09.png")));
    }

    // Reset emits a change only for a slider that moves, then ColorReSet().
    void resetSignals()
    {
        ColorWidget panel;
        QList<QByteArray> order;
        connect(&panel, &ColorWidget::HueChange, this, [&](int v) { order << "hue " + QByteArray::number(v); });
        connect(&panel, &ColorWidget::SatChange, this, [&](int v) { order << "sat " + QByteArray::number(v); });
        connect(&panel, &ColorWidget::ValChange, this, [&](int v) { order << "val " + QByteArray::number(v); });
        connect(&panel, &ColorWidget::ColorReSet, this, [&] { order << "reset"; });
        panel.ReSet();
        // On a new panel all three sliders stand at their start values, so none moves and "reset"
        // comes alone.
        QCOMPARE(order, QList<QByteArray>{"reset"});
        order.clear();
        panel.hueSlider()->setValue(90);
        // Drops the "hue 90" entry from the move above, leaving only what the following reset
        // sends. The expected order also matters: a slider change turns the tint on, so the reset
        // signal has to come last.
        order.clear();
        panel.ReSet();
        QCOMPARE(order, (QList<QByteArray>{"hue 180", "reset"}));
    }
};

HARMOVO_TEST_MAIN(TestSkinManager)
#include "tst_skinmanager.moc"
