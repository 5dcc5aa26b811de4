// The staged program's faces, run as a process: the normal window and the
// compact player at start and when switching, the skin change between the
// two skin sets, and a missing skin plug-in.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Both keys are written to the home before a start to choose the face, and read back afterwards to
// see what the program stored.
const QString kMiniMode = QStringLiteral("BE_MAIN/IsMinimode");
const QString kSkin = QStringLiteral("XeluPlayerMainWindow/skin");

// "window QuzoPlyer", "skin QuzoPlayerUi", … for what is visible.
QStringList shown(ProgramProcess &program)
{
    // Each reported line is cut to its first two words, so the geometry behind them is dropped.
    // The sort makes the result independent of the order in which the windows are reported, so
    // expected lists must be sorted too: "skin …" comes before "window …".
    QStringList result;
    for (const QString &line : program.windows())
        result << line.section(QLatin1Char(' '), 0, 1);
    result.sort();
    return result;
}

// The space at the end of the prefix keeps out windows whose name only begins the same way.
// Without a visible main window the result is the invalid QSize(-1, -1), which equals no expected
// size, so the comparison fails.
QSize outerSize(ProgramProcess &program)
{
    for (const QString &line : program.windows()) {
        if (line.startsWith(QLatin1String("window QuzoPlyer ")))
            return ProgramProcess::geometryOf(line).size();
    }
    return QSize();
}


} // namespace

class TestModes : public QObject
{
    Q_OBJECT
private slots:
    void startsInTheSavedMode_data();
    void startsInTheSavedMode();
    void switchingModesSwapsTheWindows();
    void closingInCompactModeStartsCompactNextTime();
    void skinChangeLoadsTheOtherSet_data();
    void skinChangeLoadsTheOtherSet();
    void skinChangeInCompactModeShowsTheNewCompactSkin();
    void missingSkinPlugInEndsWithTheBox_data();
    void missingSkinPlugInEndsWithTheBox();
};

void TestModes::startsInTheSavedMode_data()
{
    // The column holds a QVariant rather than a bool so that a row can also say "nothing saved",
    // which is different from a saved false.
    QTest::addColumn<QVariant>("compact");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("first start") << QVariant() << QString()
                                 << QStringList{"skin QuzoPlayerUi", "window QuzoPlyer"};
    QTest::newRow("compact saved") << QVariant(true) << QString() << QStringList{"window CompactSkinB"};
    QTest::newRow("second set") << QVariant(false) << QStringLiteral("/../Resource/deepgray")
                                << QStringList{"skin DivirEvozov2", "window QuzoPlyer"};
    QTest::newRow("second set, compact") << QVariant(true) << QStringLiteral("/../Resource/deepgray")
                                         << QStringList{"window BaseToolBar"};
    // A folder of neither set loads the second set.
    QTest::newRow("unknown folder") << QVariant() << QStringLiteral("/../Resource/marble")
                                    << QStringList{"skin DivirEvozov2", "window QuzoPlyer"};
}

void TestModes::startsInTheSavedMode()
{
    QFETCH(QVariant, compact);
    QFETCH(QString, skin);
    QFETCH(QStringList, windows);
    ProgramHome home;
    // An invalid variant or an empty skin writes no key at all. The row "first start" therefore
    // runs on a home with neither setting, and the program has to fall back to its own defaults.
    if (compact.isValid())
        home.setSetting(kMiniMode, compact);
    if (!skin.isEmpty())
        home.setSetting(kSkin, skin);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QCOMPARE(shown(program), windows);
    // The second set's resizable window opens at the size of the main
    // background (320 x 545) on its first start; the skin spans its width.
    const QStringList secondSkin = program.windows().filter(QStringLiteral("skin DivirEvozov2"));
    // Only rows that expect the second set in the normal window have this line; for the others the
    // filtered list is empty and there is no width to check.
    if (!secondSkin.isEmpty())
        QCOMPARE(ProgramProcess::geometryOf(secondSkin.first()).width(), 320);
    QVERIFY(program.quit());
    // An unknown folder has no background pictures, which Qt reports.
    if (!skin.contains(QLatin1String("marble")))
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
}

void TestModes::switchingModesSwapsTheWindows()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // The filter picks the window line and not the skin line, because "QuzoPlayerUi" is spelled
    // differently and does not contain "QuzoPlyer". The geometry is taken before the switch, as
    // the window is gone from the list afterwards.
    const QRect outer = ProgramProcess::geometryOf(program.windows().filter(QStringLiteral("QuzoPlyer")).value(0));

    QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
    QCOMPARE(shown(program), QStringList{"window CompactSkinB"});
    // The compact player opens where the main window was.
    const QString compact = program.windows().value(0);
    // Only the corner is compared, since the two faces need not have the same size.
    QCOMPARE(ProgramProcess::geometryOf(compact).topLeft(), outer.topLeft());

    // The same command leads back, so a switch in either direction is one call and two calls
    // restore the first face.
    QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
    QCOMPARE(shown(program), (QStringList{"skin QuzoPlayerUi", "window QuzoPlyer"}));
    // Switching stores nothing: only closing does.
    QVERIFY(program.quit());
    // A key that was never written also reads as false here, so this holds both for a home without
    // the key and for a stored false.
    QCOMPARE(home.setting(kMiniMode).toBool(), false);
}

void TestModes::closingInCompactModeStartsCompactNextTime()
{
    ProgramHome home;
    home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), true);
    home.setSetting(QStringLiteral("CloseWindow/quite"), true);
    {
        // The inner scope destroys the first process object before the second program starts on
        // the same home, so the two runs share only the stored settings.
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
        // The reply is deliberately not checked: this command ends the program, and the wait for
        // the exit and the exit code below are the real test.
        program.command(QStringLiteral("SlotCloseApplication"));
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);
    }
    QCOMPARE(home.setting(kMiniMode).toBool(), true);
    ProgramProcess again(home);
    QVERIFY(again.startAndWaitReady());
    QCOMPARE(shown(again), QStringList{"window CompactSkinB"});
    QVERIFY(again.quit());
}

// Both rows expect the same windows and sizes, which shows that the portal form after a skin
// change does not depend on how the portal was saved.
void TestModes::skinChangeLoadsTheOtherSet_data()
{
    QTest::addColumn<QString>("miniPort");
    QTest::newRow("portal shown") << QStringLiteral("NO");
    QTest::newRow("portal closed at start") << QStringLiteral("YES");
}

void TestModes::skinChangeLoadsTheOtherSet()
{
    QFETCH(QString, miniPort);
    ProgramHome home;
    home.setSetting(QStringLiteral("MusicPlayerSettingBe/MINIPORT"), miniPort);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());

    QVERIFY(program.command(QStringLiteral("SkinChange:1")));
    QCOMPARE(shown(program), (QStringList{"skin DivirEvozov2", "window QuzoPlyer"}));
    // The setting is polled instead of read once, because the windows may already have changed
    // before the new value can be read from the home.
    QTRY_COMPARE(home.setting(kSkin).toString(), QStringLiteral("/../Resource/deepgray"));
    // A skin change in normal mode shows the window in its portal form.
    QCOMPARE(outerSize(program), QSize(850, 590));

    QVERIFY(program.command(QStringLiteral("SkinChange:0")));
    QCOMPARE(shown(program), (QStringList{"skin QuzoPlayerUi", "window QuzoPlyer"}));
    QTRY_COMPARE(home.setting(kSkin).toString(), QStringLiteral("/../Resource/pottery"));
    QVERIFY(program.quit());
    QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
}

void TestModes::skinChangeInCompactModeShowsTheNewCompactSkin()
{
    ProgramHome home;
    home.setSetting(kMiniMode, true);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SkinChange:1")));
    QCOMPARE(shown(program), QStringList{"window BaseToolBar"});
    // Leaving compact mode must bring up the full-size face of the set chosen while compact, not
    // the one that was saved before the start.
    QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
    QCOMPARE(shown(program), (QStringList{"skin DivirEvozov2", "window QuzoPlyer"}));
    QVERIFY(program.quit());
}

void TestModes::missingSkinPlugInEndsWithTheBox_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("text");
    // No row saves compact mode, yet a missing compact plug-in must also end the program: both
    // faces of the chosen set are needed at start, and the text tells which one failed.
    QTest::newRow("full-size, first set") << "/../Resource/pottery" << "libQuzoPlayerUi1.so" << "playerUi load error";
    QTest::newRow("compact, first set") << "/../Resource/pottery" << "libCompactSkinB.so" << "miniUi load error";
    QTest::newRow("full-size, second set") << "/../Resource/deepgray" << "libPlayerSkin2.so" << "playerUi load error";
    QTest::newRow("compact, second set") << "/../Resource/deepgray" << "libCompactToolBar.so" << "miniUi load error";
}

void TestModes::missingSkinPlugInEndsWithTheBox()
{
    QFETCH(QString, skin);
    QFETCH(QString, plugin);
    QFETCH(QString, text);
    ProgramHome home;
    home.setSetting(kSkin, skin);
    const QString program = ProgramProcess::bundleWithout(home.path() + QStringLiteral("/bundle"), plugin);
    ProgramProcess run(home, QStringList(), QProcessEnvironment(), program);
    // A plain start is used because the program is expected to end without ever becoming ready.
    run.start();
    QVERIFY(run.waitForExit());
    // A normal exit with a code other than zero separates an orderly refusal from a crash and from
    // a successful run.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY(run.exitCode() != 0);
    const QStringList boxes = run.reports().filter(QStringLiteral("shown QMessageBox"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QStringLiteral("title \"error\" text \"%1\"").arg(text)), qPrintable(boxes.first()));
    // The reports cover the whole run, so this also rules out a main window that appeared briefly
    // and was gone again before the exit.
    QVERIFY(run.reports().filter(QStringLiteral("shown QuzoPlyer")).isEmpty());
}

HARMOVO_TEST_MAIN_CORE(TestModes)
#include "tst_modes.moc"
