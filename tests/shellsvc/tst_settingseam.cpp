// The settings back-end: the settings window made once through the form
// loader (and nothing at all without a settings plug-in), its change codes
// relayed, and the five shortcuts with their default and stored keys, each
// firing while any window of the application is active.

#include "app/core/PlayerWindowArea.h"
#include "app/shell/MusicPlayerSettingBe.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/settinginterface.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QMainWindow>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QUiLoader>

#include <memory>
#include <vector>

namespace {

using Be = MusicPlayerSettingBe;

// Points the one form loader at one of the stand-in plug-in folders:
// "present", "impostor" (a SettingsWindow1 that is no settings window) or
// "absent" (empty).
void useSettingsPlugin(const char *kind)
{
    // The loader is one object for the whole process, so the old search path has to go first.
    // Without that, "absent" would still find the window in a folder set by an earlier test.
    QUiLoader *loader = QuzoUiLoader::loader();
    loader->clearPluginPaths();
    loader->addPluginPath(qEnvironmentVariable("SHELLSVC_PLUGIN_DIR") + QLatin1Char('/') + QLatin1String(kind));
}

// Each call opens the same organisation and application pair anew, so a value written through one
// temporary is seen by the next. QSettings cannot be copied, so returning it by value relies on
// the object being built directly in the caller.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Counts hidden and parentless main windows too, since allWidgets() lists every widget alive. That
// is how a window made by the loader and then left behind shows up in a before-and-after
// comparison.
int livingMainWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<QMainWindow *>(widget))
            ++count;
    }
    return count;
}

// The controller window (the shortcuts' parent) and another window of the
// application, both shown; the other one is active.
struct Windows
{
    // Showing the two windows does not settle which of them is active. A test that sends keys
    // calls activate() first.
    Windows()
    {
        controller.setWindowTitle(QStringLiteral("controller"));
        controller.resize(200, 100);
        controller.show();
        other.setWindowTitle(QStringLiteral("other"));
        other.resize(200, 100);
        other.move(300, 0);
        other.show();
    }

    // Activation is answered by the window system later, so this waits for it and returns false on
    // a timeout. Callers wrap it in QVERIFY, because keys sent to an inactive window would make
    // the counts meaningless.
    bool activate(QWidget *window)
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // The back-end is handed a pointer to this window, so tests declare Windows before Be. Locals
    // are destroyed in reverse order, which ends the back-end while its controller still exists.
    QWidget controller;
    QWidget other;
};

} // namespace

// Qt Test calls each private slot as a test and runs it once per row of the slot with the same
// name plus _data. The rows share one process, and with it the settings store, the form loader's
// paths and the source of the player's window area.
class TestSettingSeam : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, not just once per test function. Keys stored by one row are therefore
    // gone before the next row builds its back-end, and a folder chosen by a plug-in test does not
    // outlive it.
    void init()
    {
        store().clear();
        useSettingsPlugin("present");
    }

    // --- the shortcuts -------------------------------------------------

    void defaultKeysFireInAnyActiveWindow_data()
    {
        // The enum values travel as int, a type Qt Test can store in a column without
        // registration, and are cast back where they are used.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("otherWindowActive");
        const struct { const char *name; Be::Shortcut which; Qt::Key key; } rows[] = {
            {"play/pause Ctrl+F5", Be::PlayPause, Qt::Key_F5},
            {"previous Ctrl+Left", Be::PreviousSong, Qt::Key_Left},
            {"next Ctrl+Right", Be::NextSong, Qt::Key_Right},
            {"volume up Ctrl+Up", Be::VolumeUp, Qt::Key_Up},
            {"volume down Ctrl+Down", Be::VolumeDown, Qt::Key_Down},
        };
        // Five shortcuts times two windows give ten rows, for example "next Ctrl+Right, other
        // window active".
        for (const auto &row : rows) {
            QTest::addRow("%s, controller active", row.name) << int(row.which) << int(row.key) << false;
            QTest::addRow("%s, other window active", row.name) << int(row.which) << int(row.key) << true;
        }
    }

    // Listens to all the shortcuts at once, so a row proves both that its own chord fires and that
    // no other shortcut answers to it.
    void defaultKeysFireInAnyActiveWindow()
    {
        QFETCH(int, which);
        QFETCH(int, key);
        QFETCH(bool, otherWindowActive);
        Windows windows;
        Be be(&windows.controller);
        QWidget *active = otherWindowActive ? &windows.other : &windows.controller;
        QVERIFY(windows.activate(active));

        // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers to them.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int i = 0; i < Be::ShortcutCount; ++i)
            spies.emplace_back(new QSignalSpy(be.shortcut(Be::Shortcut(i)), &QShortcut::activated));
        QSignalSpy volume(&be, &Be::VolumePlusMinus);

        QTest::keyClick(active, Qt::Key(key), Qt::ControlModifier);
        for (int i = 0; i < Be::ShortcutCount; ++i)
            QCOMPARE(spies[i]->count(), i == which ? 1 : 0);
        // Both volume shortcuts end in the same signal and differ in its argument: true for up,
        // false for down. The other three must not emit it.
        if (which == Be::VolumeUp || which == Be::VolumeDown) {
            QCOMPARE(volume.count(), 1);
            QCOMPARE(volume.first().first().toBool(), which == Be::VolumeUp);
        } else {
            QCOMPARE(volume.count(), 0);
        }

        // Without Ctrl the key is an ordinary key.
        QTest::keyClick(active, Qt::Key(key));
        // The count is still the 1 from the click with Ctrl; a 2 would mean the bare key had fired
        // as well.
        QCOMPARE(spies[which]->count(), 1);
    }

    // Compact mode hides the controller window: no shortcut fires then.
    void nothingFiresWhileTheControllerWindowIsHidden()
    {
        Windows windows;
        Be be(&windows.controller);
        // Hidden only after the back-end has set up its shortcuts, as in a switch made while
        // running. The other window is then made active, so the zero counts below come from the
        // hidden parent and not from a lack of focus.
        windows.controller.hide();
        QVERIFY(windows.activate(&windows.other));
        QSignalSpy playPause(be.shortcut(Be::PlayPause), &QShortcut::activated);
        QSignalSpy volume(&be, &Be::VolumePlusMinus);
        QTest::keyClick(&windows.other, Qt::Key_F5, Qt::ControlModifier);
        QTest::keyClick(&windows.other, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(playPause.count(), 0);
        QCOMPARE(volume.count(), 0);
    }

    void storedKeysAreRead_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QKeySequence>("expected");
        // The same chord is stored once as a QKeySequence and once as text in the next row, and
        // both have to be read as Ctrl+P.
        QTest::newRow("key sequence") << QVariant::fromValue(QKeySequence(Qt::CTRL + Qt::Key_P))
                                      << QKeySequence(Qt::CTRL + Qt::Key_P);
        QTest::newRow("portable text") << QVariant(QStringLiteral("Ctrl+P")) << QKeySequence(Qt::CTRL + Qt::Key_P);
        // The comma separates two chords pressed one after the other, so this is one sequence of
        // length two and not a choice between two keys.
        QTest::newRow("text of two chords") << QVariant(QStringLiteral("Ctrl+K, Ctrl+P"))
                                            << QKeySequence(Qt::CTRL + Qt::Key_K, Qt::CTRL + Qt::Key_P);
        // A stored value that yields no key gives an empty sequence, not the default Ctrl+F5.
        // Defaults are for shortcuts with nothing stored.
        QTest::newRow("text naming no key") << QVariant(QStringLiteral("Ctrl+Nokey")) << QKeySequence();
        QTest::newRow("empty text") << QVariant(QString()) << QKeySequence();
    }

    // Written the way the settings window or a hand-edited file leaves them.
    void storedKeysAreRead()
    {
        QFETCH(QVariant, stored);
        QFETCH(QKeySequence, expected);
        // Stored before the back-end is built, because it reads its keys during construction and a
        // later write would go unnoticed here.
        store().setValue(Be::settingsKey(Be::PlayPause), stored);
        store().sync();

        Windows windows;
        Be be(&windows.controller);
        QCOMPARE(be.shortcut(Be::PlayPause)->key(), expected);
        // The other four keep their defaults.
        for (int i = Be::PreviousSong; i < Be::ShortcutCount; ++i)
            QCOMPARE(be.shortcut(Be::Shortcut(i))->key(), Be::defaultKeys(Be::Shortcut(i)));
    }

    // A key from a plain-text settings file fires the shortcut; one that
    // names no key leaves its shortcut without a key and the others working.
    void storedTextKeysFire()
    {
        // Writes the file by hand instead of through QSettings, so the values are plain text. The
        // folder is created first because QFile::open() does not make missing directories.
        const QString file = store().fileName();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[MusicPlayerSettingBe]\nPlayPause=Ctrl+P\nPreMusic=Ctrl+Nokey\n");
        // Closing flushes the text to disk, which has to happen before the back-end below reads
        // it.
        ini.close();

        Windows windows;
        Be be(&windows.controller);
        QVERIFY(windows.activate(&windows.other));
        QSignalSpy playPause(be.shortcut(Be::PlayPause), &QShortcut::activated);
        QSignalSpy next(be.shortcut(Be::NextSong), &QShortcut::activated);
        QVERIFY(be.shortcut(Be::PreviousSong)->key().isEmpty());

        QTest::keyClick(&windows.other, Qt::Key_P, Qt::ControlModifier);
        // Ctrl+F5 was replaced by the stored Ctrl+P, so the count of 1 below covers both clicks:
        // the new key fired and the old default did not.
        QTest::keyClick(&windows.other, Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(playPause.count(), 1);
        // The file has no entry for this shortcut, so it still answers to its default Ctrl+Right
        // even though the entry for the previous song is unusable.
        QTest::keyClick(&windows.other, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(next.count(), 1);
    }

    // A chord stored for two shortcuts (edited by hand) stays with the first
    // of them, which fires; the other has no chord. Neither would fire if
    // both kept it.
    void aChordStoredTwiceFiresTheFirst_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("key");
        // In both rows the chord is the default of the second shortcut, here Ctrl+Right for next.
        // The first one wins it all the same, so being the usual owner of a chord gives no
        // priority.
        QTest::newRow("play/pause and next") << int(Be::PlayPause) << int(Be::NextSong) << int(Qt::Key_Right);
        QTest::newRow("previous and volume down") << int(Be::PreviousSong) << int(Be::VolumeDown) << int(Qt::Key_Down);
    }
    void aChordStoredTwiceFiresTheFirst()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, key);
        const QKeySequence chord(Qt::CTRL + key);
        store().setValue(Be::settingsKey(Be::Shortcut(first)), QVariant::fromValue(chord));
        store().setValue(Be::settingsKey(Be::Shortcut(second)), QVariant::fromValue(chord));
        store().sync();

        Windows windows;
        Be be(&windows.controller);
        QCOMPARE(be.shortcut(Be::Shortcut(first))->key(), chord);
        QVERIFY(be.shortcut(Be::Shortcut(second))->key().isEmpty());
        QVERIFY(windows.activate(&windows.other));
        QSignalSpy fired(be.shortcut(Be::Shortcut(first)), &QShortcut::activated);
        // When several enabled shortcuts match one key, Qt emits activatedAmbiguously instead of
        // activated. A count of zero shows that the duplicate was really removed and not merely
        // hidden.
        QSignalSpy ambiguous(be.shortcut(Be::Shortcut(first)), &QShortcut::activatedAmbiguously);
        QTest::keyClick(&windows.other, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(fired.count(), 1);
        QCOMPARE(ambiguous.count(), 0);
        // The store keeps what it holds.
        QCOMPARE(store().value(Be::settingsKey(Be::Shortcut(second))).value<QKeySequence>(), chord);
    }

    // After the hot-key page is applied the new keys work at once and the
    // old ones no longer fire.
    void hotKeyPageAppliedRereadsTheKeys()
    {
        Windows windows;
        Be be(&windows.controller);
        // The window has to exist before the signal can be emitted from it. It is hidden again
        // below so that the other window can take the activation.
        be.ShowSettingWindow();
        settinginterface *window = be.SettingWidget();
        QVERIFY(window);
        window->hide();
        QVERIFY(windows.activate(&windows.other));

        // Both values are written after the back-end has read its keys, so they lie in the store
        // without effect until the change code arrives.
        store().setValue(Be::settingsKey(Be::PlayPause), QVariant::fromValue(QKeySequence(Qt::CTRL + Qt::Key_Space)));
        store().setValue(Be::settingsKey(Be::VolumeUp), QVariant::fromValue(QKeySequence(Qt::ALT + Qt::Key_Plus)));
        QSignalSpy playPause(be.shortcut(Be::PlayPause), &QShortcut::activated);
        QSignalSpy volume(&be, &Be::VolumePlusMinus);

        // Until the page is applied the old keys hold.
        QTest::keyClick(&windows.other, Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(playPause.count(), 1);

        // Emitting the window's signal by hand takes the place of applying the page. The clicks
        // follow at once, so the keys must be reread within this call.
        emit window->settingsChanged(settinginterface::HotKeysApplied);
        QTest::keyClick(&windows.other, Qt::Key_F5, Qt::ControlModifier);
        QTest::keyClick(&windows.other, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(playPause.count(), 1);
        QCOMPARE(volume.count(), 0);
        QTest::keyClick(&windows.other, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClick(&windows.other, Qt::Key_Plus, Qt::AltModifier);
        // One activation came from Ctrl+F5 before the page was applied and one from Ctrl+Space
        // after it. The Ctrl+F5 in between added nothing.
        QCOMPARE(playPause.count(), 2);
        QCOMPARE(volume.count(), 1);
        QCOMPARE(volume.first().first().toBool(), true);
    }

    // --- the settings window -------------------------------------------

    void firstRequestCreatesTheWindowLaterOnesShowIt()
    {
        QWidget controller;
        Be be(&controller);
        QVERIFY(!be.SettingWidget());

        be.ShowSettingWindow();
        // A QPointer turns null when its object is deleted, so the check after close() can tell a
        // hidden window from a destroyed one.
        QPointer<settinginterface> window = be.SettingWidget();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->parentWidget());
        QCOMPARE(window->metaObject()->className(), "SettingsWindow1");

        window->close(); // closing only hides it
        QVERIFY(window);
        be.ShowSettingWindow();
        QCOMPARE(be.SettingWidget(), window.data());
        QVERIFY(window->isVisible());
        be.ShowSettingWindow();
        QCOMPARE(be.SettingWidget(), window.data());
        // Three plain requests have left this list empty. The request from the desktop lyrics
        // below adds exactly one entry and reuses the same window.
        QVERIFY(window->property("pages").toList().isEmpty());

        be.SetDeskLyricSettingWindow();
        QCOMPARE(be.SettingWidget(), window.data());
        QCOMPARE(window->property("pages").toList(), QVariantList{int(EDeskLyricsPage)});
    }

    // The window opens centred over the player's window (whichever the
    // source names), whole on the 1280 x 800 desktop; without a player it
    // centres on the desktop. An open window stays where it is.
    void theWindowOpensCentredOverThePlayer_data()
    {
        QTest::addColumn<QRect>("player");
        QTest::addColumn<QString>("across");
        QTest::addColumn<QString>("down");
        QTest::newRow("player in the middle") << QRect(400, 200, 320, 545) << "centre" << "centre";
        // The player spans x from -100 to 219, so its centre is at 59. A window centred there
        // would stick out on the left, so it is pushed back to x 0.
        QTest::newRow("player off the left edge") << QRect(-100, 200, 320, 545) << "left" << "centre";
        QTest::newRow("player at the right edge") << QRect(1100, 100, 320, 545) << "right" << "centre";
        QTest::newRow("player near the bottom") << QRect(400, 700, 320, 545) << "centre" << "bottom";
        // The player spans y from -400 to 144 with its centre at -128, above the desktop, so the
        // window is held at the top edge.
        QTest::newRow("player above the top") << QRect(400, -400, 320, 545) << "centre" << "top";
        QTest::newRow("compact player in a corner") << QRect(1000, 740, 280, 60) << "right" << "bottom";
        // A default QRect is invalid, which is how the source says that there is no player. The
        // expected centre below then comes from the desktop.
        QTest::newRow("no player") << QRect() << "centre" << "centre";
    }

    void theWindowOpensCentredOverThePlayer()
    {
        QFETCH(QRect, player);
        QFETCH(QString, across);
        QFETCH(QString, down);
        // Fixes the desktop size for the back-end, so the expected edges do not depend on the
        // screen the test runs on.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        const QRect desktop(0, 0, 1280, 800);
        QRect at = player;
        // The lambda holds a reference, so assigning to the variable later moves the player
        // without setting a new source.
        PlayerWindowArea::setSource([&at] { return at; });
        QWidget controller;
        Be be(&controller);
        be.ShowSettingWindow();
        settinginterface *window = be.SettingWidget();
        QVERIFY(window);
        const QRect frame = window->frameGeometry();
        const QPoint centre = (player.isValid() ? player : desktop).center();
        QVERIFY(desktop.contains(frame));
        // Checks one axis at a time: mid is the wanted centre, low and high are the desktop's
        // first and last pixel, and the last two are the frame's own edges.
        auto check = [](const QString &where, int mid, int low, int high, int frameLow, int frameHigh) {
            // One pixel of slack absorbs the rounding of integer halves. For a player from x 400
            // to 719 the centre is 559, and a frame from 410 to 709 also gives 559.
            if (where == QLatin1String("centre"))
                return qAbs((frameLow + frameHigh) / 2 - mid) <= 1;
            return where == QLatin1String("left") || where == QLatin1String("top") ? frameLow == low
                                                                                    : frameHigh == high;
        };
        // QRect::right() is left plus width minus 1, so the last column of a 1280 pixel wide
        // desktop is 1279, and likewise the last row is 799.
        QVERIFY2(check(across, centre.x(), 0, 1279, frame.left(), frame.right()), qPrintable(across));
        QVERIFY2(check(down, centre.y(), 0, 799, frame.top(), frame.bottom()), qPrintable(down));

        // Open, it stays; hidden, it opens over the player's new place.
        window->move(10, 10);
        // The player's centre moves to x 659. The open window must ignore this and stay at 10, 10;
        // only the request after hide() places it anew.
        at = QRect(500, 100, 320, 545);
        be.ShowSettingWindow();
        QCOMPARE(window->pos(), QPoint(10, 10));
        window->hide();
        be.ShowSettingWindow();
        QVERIFY(qAbs(window->frameGeometry().center().x() - at.center().x()) <= 1);
        // The source refers to a local variable, so it is cleared before that variable goes out of
        // scope.
        PlayerWindowArea::setSource(nullptr);
    }

    void aDestroyedWindowIsMadeAnew()
    {
        QWidget controller;
        Be be(&controller);
        be.ShowSettingWindow();
        QPointer<settinginterface> first = be.SettingWidget();
        QVERIFY(first);
        // Deletes the window behind the back-end's back. SettingWidget() must then return null
        // rather than the old address, or the next request would use a dead object.
        delete first.data();
        QVERIFY(!be.SettingWidget());

        // The new window is asked for through the lyrics, which shows that the page request also
        // reaches a window created by that very call.
        be.SetDeskLyricSettingWindow();
        QVERIFY(be.SettingWidget());
        QVERIFY(be.SettingWidget()->isVisible());
        QCOMPARE(be.SettingWidget()->property("pages").toList(), QVariantList{int(EDeskLyricsPage)});
    }

    void changeCodesAreRelayed_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("opensUpdate");
        QTest::addColumn<bool>("rereadsKeys");
        QTest::newRow("0 general") << 0 << false << false;
        QTest::newRow("1 hot keys") << 1 << false << true;
        QTest::newRow("2 check for update") << 2 << true << false;
        QTest::newRow("3 system") << 3 << false << false;
        QTest::newRow("4 lyric panel") << 4 << false << false;
        QTest::newRow("5 desktop lyrics") << 5 << false << false;
        QTest::newRow("6 download folder") << 6 << false << false;
        // A code with no meaning to the back-end is still passed on; it just triggers neither the
        // update window nor a reread.
        QTest::newRow("7 unknown") << 7 << false << false;
    }

    // Every code reaches the controller window unchanged, before the back-end
    // acts on it itself.
    void changeCodesAreRelayed()
    {
        QFETCH(int, code);
        QFETCH(bool, opensUpdate);
        QFETCH(bool, rereadsKeys);
        QWidget controller;
        Be be(&controller);
        be.ShowSettingWindow();
        settinginterface *window = be.SettingWidget();
        QVERIFY(window);

        const QKeySequence newKeys(Qt::CTRL + Qt::Key_J);
        // The new key is stored before any code is sent, so a reread shows up as Ctrl+J and its
        // absence as the default.
        store().setValue(Be::settingsKey(Be::NextSong), QVariant::fromValue(newKeys));
        QSignalSpy relayed(&be, &Be::settingsChanged);
        QSignalSpy update(&be, &Be::UpdateWindow);
        QKeySequence keysWhenRelayed;
        // Records the key in force at the moment of the relay, which the final state alone could
        // not reveal.
        connect(&be, &Be::settingsChanged, this, [&] { keysWhenRelayed = be.shortcut(Be::NextSong)->key(); });

        emit window->settingsChanged(code);
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.first().first().toInt(), code);
        QCOMPARE(update.count(), opensUpdate ? 1 : 0);
        // Holds for code 1 as well: the receiver still sees the default key, and Ctrl+J is in
        // place only once the emit has returned. Rereading before relaying would fail here.
        QCOMPARE(keysWhenRelayed, Be::defaultKeys(Be::NextSong));
        QCOMPARE(be.shortcut(Be::NextSong)->key(), rereadsKeys ? newKeys : Be::defaultKeys(Be::NextSong));
    }

    // --- without the settings plug-in ----------------------------------

    void missingOrWrongPluginShowsNothing_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("no settings plug-in") << QByteArray("absent");
        QTest::newRow("SettingsWindow1 is no settings window") << QByteArray("impostor");
    }

    void missingOrWrongPluginShowsNothing()
    {
        QFETCH(QByteArray, folder);
        // Replaces the folder that init() has just set, before the back-end makes its first
        // request.
        useSettingsPlugin(folder.constData());
        QWidget controller;
        Be be(&controller);
        // Taken before the first request, so a main window that the loader made and the back-end
        // rejected but did not delete would raise the later count.
        const int mainWindowsBefore = livingMainWindows();
        QSignalSpy relayed(&be, &Be::settingsChanged);

        be.ShowSettingWindow();
        be.SetDeskLyricSettingWindow();
        QVERIFY(!be.SettingWidget());
        QCOMPARE(livingMainWindows(), mainWindowsBefore);
        // The controller is never shown in this test, so no visible top-level window of any kind
        // may exist here, including a rejected one.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), window->metaObject()->className());

        // The shortcuts do not depend on the window.
        QCOMPARE(be.shortcut(Be::PlayPause)->key(), Be::defaultKeys(Be::PlayPause));
        QCOMPARE(relayed.count(), 0);

        // Once the plug-in is there, the next request makes the window.
        useSettingsPlugin("present");
        // Uses the same back-end that failed twice above, so a failed attempt must not be
        // remembered as final.
        be.ShowSettingWindow();
        QVERIFY(be.SettingWidget());
    }
};

HARMOVO_TEST_MAIN(TestSettingSeam)
#include "tst_settingseam.moc"
