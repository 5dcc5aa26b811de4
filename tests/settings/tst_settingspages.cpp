// The pages of the settings window as the user meets them: what each shows
// with nothing stored, what Apply stores, restore, reloading on show, start
// at login, capturing key chords and choosing the download folder.

#include "app/dialogs/CloseWindow.h"
#include "app/dialogs/PromptProvider.h"
#include "platform/autostart/Autostart.h"
#include "tests/common/TestSupport.h"
#include "tests/settings/SettingsWindowSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

using namespace SettingsTest;

namespace {

// Records the notices instead of showing them.
class RecordingPrompts : public PromptProvider
{
public:
    // One entry per notice in order of arrival, so the size is also the number of times the user
    // was told something.
    QStringList messages;
    // Returns at once and ignores the parent widget. A real modal notice would hold up the click
    // or key event that raised it.
    void message(QWidget *, const QString &text) override { messages << text; }
};

// The tests compare this text exactly with the path edit and the stored SaveDir, so it has to be
// spelled just as the folder page spells its default.
QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + QStringLiteral("/QuzoDownload");
}

// The name must be that of an existing button: child() only warns on a miss, and the result is
// used here without a check. Check boxes and radio buttons both fit, being QAbstractButtons.
bool checked(QWidget *window, const char *name)
{
    return child<QAbstractButton>(window, name)->isChecked();
}

// The Exec value of an autostart entry, read back as a desktop does: the
// string escapes, then the quoting of one argument.
QString execArgument(const QString &entryFile)
{
    // Failures come back as texts in angle brackets instead of a path, so the caller's QCOMPARE
    // fails and prints what went wrong.
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no entry>");
    QString value;
    // If several lines start with "Exec=", the last one wins; with none, the value stays empty and
    // ends as "<not quoted>".
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            value = line.mid(5);
    }
    // First pass, the string escapes. Four backslashes in the file become two here, and the second
    // pass makes them one. Swapping the passes would read escaped characters wrongly.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            // Stepping over the second character keeps it from starting an escape of its own: a
            // doubled backslash followed by "n" gives a backslash and an "n", not a line break. A
            // lone backslash at the very end fails the bounds check above and is kept as it is.
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('t') ? QChar('\t')
                       : next == QLatin1Char('r') ? QChar('\r') : next;
        } else {
            unescaped += value[i];
        }
    }
    if (!unescaped.startsWith(QLatin1Char('"')) || !unescaped.endsWith(QLatin1Char('"')))
        return QStringLiteral("<not quoted>");
    // Second pass, with the loop bounds leaving out the surrounding quotes. Both branches skip the
    // marking character and let the append below take the one after it, so "100%%" gives "100%"
    // and a backslash before a quote gives the bare quote.
    QString argument;
    for (int i = 1; i < unescaped.size() - 1; ++i) {
        if (unescaped[i] == QLatin1Char('\\'))
            ++i;
        else if (unescaped[i] == QLatin1Char('%'))
            ++i; // "%%" is one "%"
        argument += unescaped[i];
    }
    return argument;
}

// Answers the next modal folder dialog: a folder to choose, or cancel.
void answerFolderDialog(const QString &folder)
{
    // Call this before the click that opens the dialog. That click does not return while the modal
    // dialog runs, so the answer has to be queued already and fires from the dialog's own event
    // loop. The folder is captured by value because the caller's string may be a temporary.
    QTimer::singleShot(0, [folder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A failed QVERIFY leaves just this lambda: the failure is recorded, but the calling test
        // carries on.
        QVERIFY(dialog);
        if (folder.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(folder);
            // QFileDialog declares accept() protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

// Keys pressed ("+") and released ("-") in target, one event a step as a
// keyboard sends them (QTest::keyPress would press the held modifiers again
// first), each first offered to the application's shortcuts.
void typeKeys(QWidget *target, const QString &keys)
{
    // The names a step may use after its sign. A name not listed here looks up as key code 0, so a
    // new key in a data row needs an entry first.
    static const QHash<QString, Qt::Key> codes{
        {"Ctrl", Qt::Key_Control}, {"Shift", Qt::Key_Shift}, {"P", Qt::Key_P},     {"A", Qt::Key_A},
        {"B", Qt::Key_B},          {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right}, {"F5", Qt::Key_F5},
        {"F6", Qt::Key_F6},        {"Esc", Qt::Key_Escape},  {"Tab", Qt::Key_Tab}};
    // The modifiers down at this point of the sequence, carried from step to step and sent along
    // with each event.
    Qt::KeyboardModifiers held;
    for (const QString &step : keys.split(QLatin1Char(' '))) {
        const Qt::Key key = codes.value(step.mid(1));
        const Qt::KeyboardModifier modifier = key == Qt::Key_Control ? Qt::ControlModifier
                                            : key == Qt::Key_Shift   ? Qt::ShiftModifier
                                                                     : Qt::NoModifier;
        // The modifier set changes before the event goes out. For "+Ctrl +F5 -F5 -Ctrl" the press
        // of Ctrl and both F5 events carry Ctrl, and the final release of Ctrl carries nothing.
        const bool press = step.startsWith(QLatin1Char('+'));
        if (press)
            held |= modifier;
        else
            held &= ~modifier;
        // The last argument leaves the auto-repeat flag off, so "+A +A +A" arrives as three
        // ordinary presses with no release between them.
        QTest::simulateEvent(target, press, key, held, QString(), false);
    }
}

// A key that is missing and one stored as an empty chord both read as an empty sequence here.
// Where the difference matters, ask store().contains() instead.
QKeySequence storedKeys(const char *key)
{
    return store().value(QLatin1String(key)).value<QKeySequence>();
}

} // namespace

// Each test starts from an empty store and builds its own window with open(); values the window
// should find are stored before that call. The store() calls make separate QSettings objects, but
// those of one process share their data, so what a page writes is seen by the next store() without
// a sync.
class TestSettingsPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<settinginterface> m_window;

    // A borrowed pointer: m_window keeps ownership, and this is null before open() and after
    // cleanup().
    QWidget *w() const { return m_window.get(); }

    void open()
    {
        // Nothing here calls show(), so the wait below succeeds only if making the window also
        // brings it up. A failed QVERIFY returns from open() alone, not from the test that called
        // it.
        m_window = makeWindow();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(w()));
    }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(w(), name); }

    // The edit of the hot-key page, with the keyboard focus.
    QLineEdit *focusedEdit(const char *name)
    {
        // The page comes first, since a widget on a hidden page cannot take the focus.
        m_window->showPage(EHotKeyPage);
        QLineEdit *target = edit(name);
        // QApplication::focusWidget() reports a widget of the active window, so activation has to
        // be complete before the focus is set and waited for. Either wait running out gives null,
        // which callers check before typing.
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(w()))
            return nullptr;
        target->setFocus();
        return QTest::qWaitFor([target] { return QApplication::focusWidget() == target; }) ? target : nullptr;
    }

private slots:
    // Has to run before the first window is made, because the form loader finds the window's class
    // in the staged folder.
    void initTestCase() { useStagedPlugins(); }

    // Undoes what an earlier test may have left in the three places the pages write to: the store,
    // the autostart entry and the default download folder.
    void init()
    {
        store().clear();
        QFile::remove(Autostart::entryPath());
        // Deletes the folder with all it holds, so the tests must run with a music location of
        // their own, not the user's.
        QDir(defaultFolder()).removeRecursively();
    }

    // Qt Test runs this after a failed test too, so no window lives on into the next init() and
    // its clearing of the store.
    void cleanup() { m_window.reset(); }

    void defaultsWithNothingStored()
    {
        open();
        // The box name is passed as the failure message, as the loop would otherwise not tell
        // which box was ticked.
        for (const char *box : {"startAtLogin", "minimizeRadio", "noReminder", "autoChange", "autoSwap"})
            QVERIFY2(!checked(w(), box), box);
        // As the close prompt offers it.
        QVERIFY(checked(w(), "quitRadio"));
        QVERIFY(checked(w(), "autoUpdate"));
        // The program's own defaults: the chords in effect.
        const QStringList shown{edit("playPauseEdit")->text(), edit("previousEdit")->text(), edit("nextEdit")->text(),
                                edit("volumeUpEdit")->text(), edit("volumeDownEdit")->text()};
        QCOMPARE(shown, (QStringList{"Ctrl+F5", "Ctrl+Left", "Ctrl+Right", "Ctrl+Up", "Ctrl+Down"}));
    }

    void generalApplyStoresTheCloseChoice_data()
    {
        QTest::addColumn<QByteArray>("radio");
        QTest::addColumn<bool>("quits");
        QTest::newRow("quit") << QByteArray("quitRadio") << true;
        QTest::newRow("minimise") << QByteArray("minimizeRadio") << false;
    }

    void generalApplyStoresTheCloseChoice()
    {
        QFETCH(QByteArray, radio);
        QFETCH(bool, quits);
        // Starts from the opposite choice, so the check after Apply cannot pass on the old value:
        // the "quit" row begins with false stored and must end with true.
        store().setValue(QStringLiteral("CloseWindow/quite"), !quits);
        open();
        click(w(), radio.constData());
        click(w(), "autoSwap");
        apply(w());
        QCOMPARE(store().value(QStringLiteral("CloseWindow/quite")).toBool(), quits);
        QCOMPARE(store().value(QStringLiteral("BE_UICTR/IsAutoSwapList")).toBool(), true);
        // toBool() gives false for a missing value as well, so these two hold whether Apply writes
        // false for an unticked box or writes nothing.
        QCOMPARE(store().value(QStringLiteral("BE_UICTR/IsAutoChange")).toBool(), false);
        QCOMPARE(store().value(QStringLiteral("CloseWindow/ShowMessage")).toBool(), false);
    }

    // The general page and the close prompt show one choice for one store.
    void generalPageAndClosePromptAgree_data()
    {
        // A QVariant column, so that an invalid variant can stand for a key that is absent, which
        // a bool could not express.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("quits");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("quit") << QVariant(true) << true;
        QTest::newRow("minimise") << QVariant(false) << false;
    }
    void generalPageAndClosePromptAgree()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, quits);
        // An invalid variant must not be passed to setValue(): that would leave a key behind, and
        // the row is about having none.
        if (stored.isValid())
            store().setValue(QStringLiteral("CloseWindow/quite"), stored);
        open();
        // Made after the store is filled and never shown, so it must have read the choice by the
        // end of its constructor.
        CloseWindow prompt;
        QCOMPARE(checked(w(), "quitRadio"), quits);
        QCOMPARE(checked(w(), "minimizeRadio"), !quits);
        QCOMPARE(prompt.quitChoice()->isChecked(), quits);
        QCOMPARE(prompt.minimizeChoice()->isChecked(), !quits);
    }

    // Restore puts the defaults in without saving; showing the page again
    // brings back what is stored.
    void generalPageReloadsWhenShownAgain()
    {
        store().setValue(QStringLiteral("CloseWindow/quite"), false);
        store().setValue(QStringLiteral("BE_UICTR/IsAutoChange"), true);
        open();
        QVERIFY(checked(w(), "minimizeRadio"));
        // Looked up inside its page, because the hot-key page has a button of the same name and a
        // search from the window could find the wrong one.
        child<QWidget>(w(), "ConventionPage")->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        QVERIFY(checked(w(), "quitRadio")); // the choice shown while nothing is stored
        QVERIFY(!checked(w(), "autoChange"));
        // Going to another tab and back is what makes the page read the store again.
        click(w(), "updateTab");
        click(w(), "generalTab");
        QVERIFY(checked(w(), "minimizeRadio"));
        QVERIFY(checked(w(), "autoChange"));
        // Still the value from the start of the test: neither the restore nor the reload wrote
        // anything.
        QCOMPARE(store().value(QStringLiteral("CloseWindow/quite")).toBool(), false);
    }

    // The opposite of the general page: a tick not yet applied survives hiding the window and
    // changing pages, and reaches the store only with Apply.
    void updatePageKeepsAnUnappliedTick()
    {
        store().setValue(QStringLiteral("BE_MAIN/IsAutoUpdate"), false);
        open();
        m_window->showPage(EUpdatePage);
        QVERIFY(!checked(w(), "autoUpdate"));
        click(w(), "autoUpdate");
        // Hidden, turned to another page, shown and turned back, so both the window and the page
        // go through a hide and a show before the tick is looked at.
        m_window->hide();
        m_window->showPage(EGeneralPage);
        m_window->show();
        m_window->showPage(EUpdatePage);
        QVERIFY(checked(w(), "autoUpdate"));
        QCOMPARE(store().value(QStringLiteral("BE_MAIN/IsAutoUpdate")).toBool(), false);
        apply(w());
        QCOMPARE(store().value(QStringLiteral("BE_MAIN/IsAutoUpdate")).toBool(), true);
    }

    // One entry however often it is applied, removed when unticked; other
    // entries of the folder are left alone.
    void startAtLoginWritesOneAutostartEntry()
    {
        const QString folder = QFileInfo(Autostart::entryPath()).path();
        QDir().mkpath(folder);
        QFile other(folder + QStringLiteral("/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\n");
        other.close();

        open();
        click(w(), "startAtLogin");
        apply(w());
        // The second Apply must rewrite the same entry, not add another beside it.
        apply(w());
        // entryList() sorts by name, which fixes the order expected here. Listing all files also
        // catches a temporary file left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("harmovo.desktop"), QStringLiteral("other.desktop")}));
        // Ticking the box must register the running program, here the test's own executable, under
        // its full path.
        QCOMPARE(execArgument(Autostart::entryPath()), QCoreApplication::applicationFilePath());
        QCOMPARE(store().value(QStringLiteral("CloseWindow/start")).toBool(), true);

        click(w(), "startAtLogin");
        apply(w());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("other.desktop")});
        QCOMPARE(store().value(QStringLiteral("CloseWindow/start")).toBool(), false);
    }

    // An entry that cannot be written leaves start at login off, in the box
    // and in the store, and the user is told once.
    void startAtLoginThatCannotBeWrittenStaysOff()
    {
        const QString folder = QFileInfo(Autostart::entryPath()).path();
        // The folder is removed and its parent made sure of, so that a plain file can take the
        // folder's name.
        QDir(folder).removeRecursively();
        QDir().mkpath(QFileInfo(folder).path());
        QFile blocker(folder); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordingPrompts prompts;
        PromptProvider::setCurrent(&prompts);

        open();
        click(w(), "startAtLogin");
        apply(w());
        // The recorder is taken out and the blocking file removed before the first check that can
        // end this test. QVERIFY returns on failure, which would leave the provider pointing at a
        // destroyed local and the file in the way of later tests.
        PromptProvider::setCurrent(nullptr);
        QFile::remove(folder);
        QVERIFY(!checked(w(), "startAtLogin"));
        QCOMPARE(store().value(QStringLiteral("CloseWindow/start")).toBool(), false);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.first().contains(QStringLiteral("开机自动运行")), qPrintable(prompts.messages.first()));
        // The other settings of the page are stored as usual.
        QVERIFY(store().contains(QStringLiteral("CloseWindow/quite")));
    }

    void autostartExecReadsBackThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("a blank and a quote") << QStringLiteral("/opt/My Apps/Harmovo \"beta\"/bin/harmovo");
        // The C++ literal's double backslash is one in the path. Quoting makes it two and the
        // string escapes make it four in the file, while "100%" has to be written as "100%%".
        QTest::newRow("shell and field-code characters") << QStringLiteral("/opt/$HOME/`x`/100%/a\\b/harmovo");
        // The tab has to be written as an escape, and the Chinese characters have to be UTF-8, as
        // execArgument() decodes the file that way.
        QTest::newRow("Chinese and a tab") << QStringLiteral("/home/用户/音乐\tplayer/harmovo");
    }

    void autostartExecReadsBackThePath()
    {
        QFETCH(QString, program);
        QVERIFY(Autostart::setEnabled(true, program));
        QCOMPARE(execArgument(Autostart::entryPath()), program);
        QVERIFY(Autostart::setEnabled(false));
        QVERIFY(!Autostart::isEnabled());
        // Switching off what is already off counts as success, not as a failed removal.
        QVERIFY(Autostart::setEnabled(false));
    }

    // Keys pressed ("+") and released ("-") in the play/pause edit, each
    // first offered to the application's shortcuts as typed keys are; Apply
    // stores what it shows. The player's shortcut on Ctrl+F5 does not take
    // the keys away from the edit.
    void keyCapture_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // A key pressed with no modifier is given Ctrl+Alt.
        QTest::newRow("plain key") << "+P -P" << "Ctrl+Alt+P";
        QTest::newRow("two modifiers and an arrow") << "+Ctrl +Shift +Left -Left -Shift -Ctrl" << "Ctrl+Shift+Left";
        QTest::newRow("a player shortcut") << "+Ctrl +F5 -F5 -Ctrl" << "Ctrl+F5";
        // A modifier pressed and let go without another key wipes the chord made before it.
        QTest::newRow("modifier released alone") << "+P -P +Ctrl -Ctrl" << "None";
        // Ctrl is still down when B is pressed, yet does not count: once A has been released, B
        // starts afresh and gets Ctrl+Alt like a plain key. Without that release, as in the next
        // row, the repeated presses stay part of Ctrl+A.
        QTest::newRow("second key restarts") << "+Ctrl +A -A +B -B -Ctrl" << "Ctrl+Alt+B";
        QTest::newRow("auto-repeat") << "+Ctrl +A +A +A -A -Ctrl" << "Ctrl+A";
        QTest::newRow("Escape clears") << "+P -P +Esc -Esc" << "None";
        // Has no release step, as the point is the press: Tab must not move the focus on, which
        // the focus check in keyCapture() confirms.
        QTest::newRow("Tab clears and stays") << "+P -P +Tab" << "None";
    }

    void keyCapture()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        open();
        // A local with the window as parent: it is destroyed when the test returns, before
        // cleanup() deletes the window, so it is not deleted twice.
        QShortcut playPause(QKeySequence(QStringLiteral("Ctrl+F5")), w());
        playPause.setContext(Qt::ApplicationShortcut);
        QSignalSpy fired(&playPause, &QShortcut::activated);
        QLineEdit *target = focusedEdit("playPauseEdit");
        QVERIFY(target);
        typeKeys(target, keys);
        QCOMPARE(target->text(), shown);
        QCOMPARE(QApplication::focusWidget(), target);
        // Stays zero for all rows, above all for "a player shortcut", whose keys are exactly this
        // shortcut's chord.
        QCOMPARE(fired.size(), 0);
        apply(w());
        const auto stored = store().value(QStringLiteral("MusicPlayerSettingBe/PlayPause")).value<QKeySequence>();
        // "None" is what the edit displays for no chord and is not itself a chord, so an empty
        // sequence is expected in the store.
        QCOMPARE(stored, shown == QLatin1String("None") ? QKeySequence() : QKeySequence(shown));
    }

    // No two edits hold one chord: an edit given the chord of another keeps
    // its own and the page says once which shortcut holds it, so Apply
    // stores each chord once and loses none.
    void aChordIsHeldByOneEditOnly_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("heldBy");
        // heldBy is the shortcut name the notice must quote; an empty one means no notice at all
        // may come. Here play/pause holds Ctrl+F5 by default, so the next edit stays on its own
        // Ctrl+Right.
        QTest::newRow("next given play/pause's chord") << QByteArray("nextEdit") << "+Ctrl +F5 -F5 -Ctrl"
                                                       << "Ctrl+Right" << "播放/暂停";
        QTest::newRow("play/pause given its own chord") << QByteArray("playPauseEdit") << "+Ctrl +F5 -F5 -Ctrl"
                                                        << "Ctrl+F5" << "";
        QTest::newRow("next given a free chord") << QByteArray("nextEdit") << "+Ctrl +F6 -F6 -Ctrl" << "Ctrl+F6" << "";
        QTest::newRow("volume down given previous's chord") << QByteArray("volumeDownEdit") << "+Ctrl +Left -Left -Ctrl"
                                                            << "Ctrl+Down" << "上一首";
        // Three presses of the taken key with one release must still give a single notice.
        QTest::newRow("a taken key held down") << QByteArray("nextEdit") << "+Ctrl +F5 +F5 +F5 -F5 -Ctrl"
                                               << "Ctrl+Right" << "播放/暂停";
        // A chord made, then a taken one: the one made before stays.
        QTest::newRow("a free chord, then a taken one") << QByteArray("nextEdit") << "+Ctrl +F6 -F6 -Ctrl +Ctrl +F5 -F5 -Ctrl"
                                                        << "Ctrl+F6" << "播放/暂停";
    }
    void aChordIsHeldByOneEditOnly()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, heldBy);
        RecordingPrompts prompts;
        PromptProvider::setCurrent(&prompts);
        open();
        QLineEdit *given = focusedEdit(target.constData());
        QVERIFY(given);
        typeKeys(given, keys);
        QCOMPARE(given->text(), shown);
        // Gives a notice raised from the event loop, or an unwanted second one, time to be
        // recorded before the recorder is taken out.
        QTest::qWait(20);
        PromptProvider::setCurrent(nullptr);
        if (heldBy.isEmpty()) {
            QVERIFY(prompts.messages.isEmpty());
        } else {
            QCOMPARE(prompts.messages.size(), 1);
            // The quotation marks are part of the search, so the notice has to give the whole name
            // and not merely contain it in a longer one.
            QVERIFY2(prompts.messages.first().contains(QStringLiteral("“") + heldBy + QStringLiteral("”")),
                     qPrintable(prompts.messages.first()));
        }
        // The others keep their defaults.
        const QList<QPair<QByteArray, QString>> defaults{{"playPauseEdit", "Ctrl+F5"}, {"previousEdit", "Ctrl+Left"},
                                                         {"nextEdit", "Ctrl+Right"},   {"volumeUpEdit", "Ctrl+Up"},
                                                         {"volumeDownEdit", "Ctrl+Down"}};
        for (const auto &other : defaults) {
            if (other.first != target)
                QCOMPARE(edit(other.first.constData())->text(), other.second);
        }
        // Apply must store five chords that are all set and all different, so a refusal may
        // neither double a chord nor blank the shortcut that was refused.
        apply(w());
        QList<QKeySequence> chords;
        // The temporary byte array behind qPrintable() lives until the end of this statement, long
        // enough for the lookup.
        for (const char *key : {"PlayPause", "PreMusic", "NextMusic", "VolumPlus", "VolumMinus"})
            chords << storedKeys(qPrintable(QStringLiteral("MusicPlayerSettingBe/") + QLatin1String(key)));
        for (const QKeySequence &chord : chords)
            QVERIFY2(!chord.isEmpty() && chords.count(chord) == 1, qPrintable(chord.toString()));
    }

    // A refused chord is not kept behind the chord the edit went back to:
    // the edit still stores its own once the other edit has let it go.
    void aRefusedChordStaysRefused()
    {
        RecordingPrompts prompts;
        PromptProvider::setCurrent(&prompts);
        open();
        QLineEdit *next = focusedEdit("nextEdit");
        QVERIFY(next);
        // Refused, since play/pause still holds Ctrl+F5 at this point.
        typeKeys(next, QStringLiteral("+Ctrl +F5 -F5 -Ctrl"));
        QCOMPARE(next->text(), QStringLiteral("Ctrl+Right"));
        QLineEdit *playPause = focusedEdit("playPauseEdit");
        QVERIFY(playPause);
        // Moving play/pause to Ctrl+F6 frees Ctrl+F5. Had the next edit remembered the refused
        // chord, Apply could now store it there without a clash.
        typeKeys(playPause, QStringLiteral("+Ctrl +F6 -F6 -Ctrl"));
        QCOMPARE(playPause->text(), QStringLiteral("Ctrl+F6"));
        apply(w());
        QTest::qWait(20);
        PromptProvider::setCurrent(nullptr);
        // The one notice is from the refusal; Apply must not raise another.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(next->text(), QStringLiteral("Ctrl+Right"));
        QCOMPARE(storedKeys("MusicPlayerSettingBe/NextMusic"), QKeySequence(QStringLiteral("Ctrl+Right")));
        QCOMPARE(storedKeys("MusicPlayerSettingBe/PlayPause"), QKeySequence(QStringLiteral("Ctrl+F6")));
    }

    // A chord stored twice (edited by hand) shows where it is in effect:
    // with the first of the two shortcuts, the other showing "None".
    void aChordStoredTwiceShowsOnce()
    {
        // Only play/pause is stored. The clash is with the next shortcut, which has nothing stored
        // and so would take its default, the same Ctrl+Right.
        store().setValue(QStringLiteral("MusicPlayerSettingBe/PlayPause"), QKeySequence(QStringLiteral("Ctrl+Right")));
        open();
        QCOMPARE(edit("playPauseEdit")->text(), QStringLiteral("Ctrl+Right"));
        QCOMPARE(edit("nextEdit")->text(), QStringLiteral("None"));
        // Showing "None" is display only: opening the window has not written the lost chord to the
        // store.
        QVERIFY(!store().contains(QStringLiteral("MusicPlayerSettingBe/NextMusic")));
        m_window->showPage(EHotKeyPage);
        apply(w());
        QCOMPARE(storedKeys("MusicPlayerSettingBe/PlayPause"), QKeySequence(QStringLiteral("Ctrl+Right")));
        QCOMPARE(storedKeys("MusicPlayerSettingBe/NextMusic"), QKeySequence());
    }

    void restoreThenApplyStoresTheDefaults()
    {
        open();
        m_window->showPage(EHotKeyPage);
        // Sent straight to the edit, so no focus is needed. As a plain key it becomes Ctrl+Alt+N,
        // which gives restore something to undo.
        QTest::keyClick(edit("nextEdit"), Qt::Key_N);
        QCOMPARE(edit("nextEdit")->text(), QStringLiteral("Ctrl+Alt+N"));
        child<QWidget>(w(), "HotKeyPage")->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        apply(w());
        QCOMPARE(store().value(QStringLiteral("MusicPlayerSettingBe/NextMusic")).value<QKeySequence>(),
                 QKeySequence(QStringLiteral("Ctrl+Right")));
        QCOMPARE(store().value(QStringLiteral("MusicPlayerSettingBe/PlayPause")).value<QKeySequence>(),
                 QKeySequence(QStringLiteral("Ctrl+F5")));
    }

    void storedKeysThatAreNoChordShowNone()
    {
        store().setValue(QStringLiteral("MusicPlayerSettingBe/PreMusic"), QStringLiteral("no such key"));
        // A readable chord, in contrast to the line above. It is compared below in native text
        // because the name shown for Meta depends on the platform.
        store().setValue(QStringLiteral("MusicPlayerSettingBe/NextMusic"), QStringLiteral("Meta+N"));
        open();
        QCOMPARE(edit("previousEdit")->text(), QStringLiteral("None"));
        QCOMPARE(edit("nextEdit")->text(), QKeySequence(QStringLiteral("Meta+N")).toString(QKeySequence::NativeText));
        m_window->showPage(EHotKeyPage);
        apply(w());
        QCOMPARE(store().value(QStringLiteral("MusicPlayerSettingBe/PreMusic")).value<QKeySequence>(), QKeySequence());
    }

    void folderPageCreatesAndStoresTheDefault()
    {
        open();
        // init() removed the folder, and opening the window must not create it; turning to the
        // folder page does.
        QVERIFY(!QFileInfo(defaultFolder()).isDir());
        click(w(), "favButton");
        QVERIFY(QFileInfo(defaultFolder()).isDir());
        QCOMPARE(edit("pathEdit")->text(), defaultFolder());
        QCOMPARE(edit("pathEdit")->styleSheet(), QStringLiteral("color:black;"));
        QVERIFY(!checked(w(), "checkBox"));
        QVERIFY(!checked(w(), "checkBox_2"));
        // The file name choices count from 0: this first button is stored as 0 below, and
        // radioButton_3 is stored as 2 in folderPageStoresOneSlashLess().
        QVERIFY(checked(w(), "radioButton"));
        apply(w());
        QCOMPARE(store().value(QStringLiteral("Download/SaveDir")).toString(), defaultFolder());
        QCOMPARE(store().value(QStringLiteral("Download/Default")).toBool(), false);
        QCOMPARE(store().value(QStringLiteral("Download/SongerDir")).toBool(), false);
        QCOMPARE(store().value(QStringLiteral("Download/FileNameType")).toInt(), 0);
    }

    void folderPageStoresOneSlashLess_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownAgain");
        const QString home = HarmovoTest::homeDir();
        QTest::newRow("one slash") << home + "/" << home << home;
        // One trailing slash is cut, not all of them, so two leave one.
        QTest::newRow("two slashes") << home + "//" << home + "/" << home + "/";
        // Cutting the slash leaves an empty text in the store, and an empty stored folder is shown
        // as the default one.
        QTest::newRow("only a slash") << "/" << "" << defaultFolder();
    }

    void folderPageStoresOneSlashLess()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shownAgain);
        open();
        click(w(), "favButton");
        edit("pathEdit")->setText(typed);
        click(w(), "radioButton_3");
        apply(w());
        QCOMPARE(store().value(QStringLiteral("Download/SaveDir")).toString(), stored);
        QCOMPARE(store().value(QStringLiteral("Download/FileNameType")).toInt(), 2);
        // Leaves the page and comes back, so the edit shows what was stored and no longer what was
        // typed.
        click(w(), "baseButton");
        click(w(), "favButton");
        QCOMPARE(edit("pathEdit")->text(), shownAgain);
        QVERIFY(checked(w(), "radioButton_3"));
    }

    void typedPathIsRedUntilItNamesAFolder()
    {
        const QString target = HarmovoTest::scratchDir(QStringLiteral("songs"));
        open();
        click(w(), "favButton");
        QLineEdit *path = edit("pathEdit");
        path->clear();
        // Types all but the last letter, so the path ends in "song", which names no folder. The
        // missing "s" then completes it and the colour must change with that one key.
        QTest::keyClicks(path, target.left(target.size() - 1));
        QCOMPARE(path->styleSheet(), QStringLiteral("color:red;"));
        QTest::keyClicks(path, target.right(1));
        QCOMPARE(path->styleSheet(), QStringLiteral("color:black;"));
    }

    void folderDialogChoosesOrChangesNothing_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }

    void folderDialogChoosesOrChangesNothing()
    {
        QFETCH(bool, choose);
        const QString chosen = HarmovoTest::scratchDir(QStringLiteral("chosen"));
        open();
        click(w(), "favButton");
        // Queued before the click, because the click below returns only once the dialog has
        // closed.
        answerFolderDialog(choose ? chosen : QString());
        click(w(), "pathButton");
        QCOMPARE(edit("pathEdit")->text(), choose ? chosen : defaultFolder());
        // Neither answer may reach the store without Apply. The filter matches any key containing
        // "Download", so it covers the whole group.
        QVERIFY(store().allKeys().filter(QStringLiteral("Download")).isEmpty());
    }
};

// The test class is declared in this source file, so its moc output has to be included after it
// for the slots to be found and linked.
HARMOVO_TEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
