// The lyric windows in the staged program, run as a process and driven
// through the test hooks: the lyrics panel opening, hiding with the
// minimised player and coming back with it, staying closed once the user
// closed it, the desktop lyrics, and a clean quit with them open.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QFile>
#include <QTest>

namespace {

bool showing(ProgramProcess &program, const QString &windowClass)
{
    for (const QString &line : program.windows()) {
        if (line.startsWith(QStringLiteral("window ") + windowClass + QLatin1Char(' ')))
            return true;
    }
    return false;
}

QString foreign(ProgramProcess &program)
{
    return program.foreignLines().join(QLatin1Char('\n'));
}

// The fonts the program stored, as the settings file spells them: a process
// that cannot load a font drops them when it rewrites the file.
QList<QByteArray> storedFonts(const ProgramHome &home)
{
    QFile file(home.settingsFile());
    QList<QByteArray> fonts;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("font="))
                fonts << line;
        }
    }
    return fonts;
}

} // namespace

class TestProgramLyrics : public QObject
{
    Q_OBJECT

private slots:
    void thePanelFollowsThePlayer()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(!showing(program, QStringLiteral("LyricsWidget")));

        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotOpenOrCloseLabelLyrics:true")));
        QVERIFY(showing(program, QStringLiteral("LyricsWidget")));

        // A minimise hides it; the next activation brings it back.
        QVERIFY(program.command(QStringLiteral("SlotMinimizeApplication")));
        QVERIFY(!showing(program, QStringLiteral("LyricsWidget")));
        QVERIFY(program.command(QStringLiteral("SlotActiveWindow")));
        QVERIFY(showing(program, QStringLiteral("LyricsWidget")));

        // Closed by its own button it stays closed.
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotCloseLyricsWindow")));
        QVERIFY(!showing(program, QStringLiteral("LyricsWidget")));
        QVERIFY(program.command(QStringLiteral("SlotMinimizeApplication")));
        QVERIFY(program.command(QStringLiteral("SlotActiveWindow")));
        QVERIFY(!showing(program, QStringLiteral("LyricsWidget")));

        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);
        // Every name-based connection resolved, no warning.
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(foreign(program)));
    }

    void theDesktopLyricsSwapWithThePanel()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotOpenOrCloseLabelLyrics:true")));
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotSwapLyricsUI")));
        QVERIFY(showing(program, QStringLiteral("DeskLyrics")));
        QVERIFY(!showing(program, QStringLiteral("LyricsWidget")));
        // The skins' lyrics button now closes and opens the desktop lyrics.
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotCloseOrOpenLyricsWindow")));
        QVERIFY(!showing(program, QStringLiteral("DeskLyrics")));
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotCloseOrOpenLyricsWindow")));
        QVERIFY(showing(program, QStringLiteral("DeskLyrics")));

        // Quitting with a lyric window open is clean.
        QVERIFY(program.quit());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(foreign(program)));
    }

    // The settings window's change code 5 rebuilds a shown desktop window,
    // which reads the size stored meanwhile; the tray's unlock reaches it.
    // The store is edited by a process that can load and save the fonts the
    // program keeps there, as the settings window can.
    void settingsRebuildTheDesktopLyrics()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(program.command(QStringLiteral("LyricsBE::SlotOpenOrCloseDeskLyrics:true")));
        QRect before;
        for (const QString &line : program.windows()) {
            if (line.startsWith(QLatin1String("window DeskLyrics ")))
                before = ProgramProcess::geometryOf(line);
        }
        // 900 x 150 by default, no wider than the (offscreen) desktop.
        QCOMPARE(before.height(), 150);
        QTRY_VERIFY(!storedFonts(home).isEmpty());
        const QList<QByteArray> fonts = storedFonts(home);
        home.setSetting(QStringLiteral("UI_DeskLyrics/size"), QSize(640, 170));
        QCOMPARE(storedFonts(home), fonts);
        QVERIFY(program.command(QStringLiteral("SlotSettingChanged:5")));
        QRect after;
        for (const QString &line : program.windows()) {
            if (line.startsWith(QLatin1String("window DeskLyrics ")))
                after = ProgramProcess::geometryOf(line);
        }
        QCOMPARE(after.size(), QSize(640, 170));
        QVERIFY(program.command(QStringLiteral("SlotDeskTrayOption:350")));
        QVERIFY(showing(program, QStringLiteral("DeskLyrics")));
        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(foreign(program)));
    }
};

HARMOVO_TEST_MAIN(TestProgramLyrics)
#include "tst_lyrics.moc"
