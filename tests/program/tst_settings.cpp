// The preferences window in the staged program, run as a process: a chord
// given on the hot-key page to a second shortcut, and opening and closing
// the window without Apply.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The stored chord of a shortcut key, as the program reads it back.
QKeySequence storedChord(const ProgramHome &home, const char *key)
{
    const QVariant value = home.setting(QStringLiteral("MusicPlayerSettingBe/") + QLatin1String(key));
    return QKeySequence::fromString(value.toString(), QKeySequence::PortableText);
}

// The text the named widget of the settings window shows.
QString shownText(ProgramProcess &program, const char *name)
{
    static const QRegularExpression text(QStringLiteral(" text \"(.*)\"$"));
    // A box shown meanwhile reports itself among the answer's lines.
    const QStringList lines = program.ask(QStringLiteral("widget SettingsWindow/") + QLatin1String(name))
                                  .filter(QStringLiteral("\"%1\" at ").arg(QLatin1String(name)));
    return lines.isEmpty() ? QStringLiteral("<no widget>") : text.match(lines.first()).captured(1);
}

// The shortcuts that fired since report index from.
QStringList firedSince(ProgramProcess &program, int from)
{
    return program.reports().mid(from).filter(QRegularExpression(QStringLiteral("^shortcut")));
}

} // namespace

class TestProgramSettings : public QObject
{
    Q_OBJECT
private slots:
    void aChordGivenToNextStaysWithPlayPause();
    void aChordStoredTwiceFiresTheFirstShortcut();
    void preferencesWithoutApplyLeaveTheSettingsAsTheyWere();
};

// On the hot-key page "next" is given the chord of play/pause: the edit
// refuses it and keeps its own, a box says which shortcut holds it, Apply
// stores each chord once, and both then fire (two shortcuts on one chord
// would both stay silent).
void TestProgramSettings::aChordGivenToNextStaysWithPlayPause()
{
    ProgramHome home;
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SlotSetting")));
    QVERIFY(program.command(QStringLiteral("click SettingsWindow/hotKeyTab")));
    QCOMPARE(shownText(program, "playPauseEdit"), QStringLiteral("Ctrl+F5"));

    // A click into the edit, then the chord typed there.
    const QStringList next = program.ask(QStringLiteral("widget SettingsWindow/nextEdit"));
    QCOMPARE(next.size(), 1);
    static const QRegularExpression at(QStringLiteral(" at (-?\\d+,-?\\d+)"));
    QVERIFY(program.command(QStringLiteral("mouse left ") + at.match(next.first()).captured(1)));
    int from = program.reports().size();
    QVERIFY(program.command(QStringLiteral("key SettingsWindow Ctrl+F5")));
    QCOMPARE(firedSince(program, from), QStringList()); // the edit takes the keys
    QCOMPARE(shownText(program, "nextEdit"), QStringLiteral("Ctrl+Right"));
    QCOMPARE(shownText(program, "playPauseEdit"), QStringLiteral("Ctrl+F5"));
    QTRY_COMPARE(ProgramProcess::boxTexts(program.reports().mid(from)).size(), 1);
    QVERIFY(ProgramProcess::boxTexts(program.reports().mid(from)).first().contains(QStringLiteral("“播放/暂停”")));

    QVERIFY(program.command(QStringLiteral("click SettingsWindow/applyButton")));
    QCOMPARE(storedChord(home, "PlayPause"), QKeySequence(QStringLiteral("Ctrl+F5")));
    QCOMPARE(storedChord(home, "NextMusic"), QKeySequence(QStringLiteral("Ctrl+Right")));
    QVERIFY(program.command(QStringLiteral("click SettingsWindow/closeButton")));

    from = program.reports().size();
    QVERIFY(program.command(QStringLiteral("key QuzoPlyer Ctrl+F5")));
    QVERIFY(program.command(QStringLiteral("key QuzoPlyer Ctrl+Right")));
    QCOMPARE(firedSince(program, from), (QStringList{QStringLiteral("shortcut PlayPause Ctrl+F5"),
                                                     QStringLiteral("shortcut NextMusic Ctrl+Right")}));
    QVERIFY(program.quit());
}

// A settings file edited by hand to give play/pause the chord of next: the
// chord plays or pauses, and next has none.
void TestProgramSettings::aChordStoredTwiceFiresTheFirstShortcut()
{
    ProgramHome home;
    home.setSetting(QStringLiteral("MusicPlayerSettingBe/PlayPause"), QStringLiteral("Ctrl+Right"));
    home.setSetting(QStringLiteral("MusicPlayerSettingBe/NextMusic"), QStringLiteral("Ctrl+Right"));
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    const int from = program.reports().size();
    QVERIFY(program.command(QStringLiteral("key QuzoPlyer Ctrl+Right")));
    QCOMPARE(firedSince(program, from), QStringList{QStringLiteral("shortcut PlayPause Ctrl+Right")});
    QVERIFY(program.quit());
}

// Showing every page and closing the window writes nothing, also where the
// pages correct what they show: a desktop-lyrics alignment, colour style and
// window height out of range, a lyric-panel font size out of range, and no
// lyric font stored at all.
void TestProgramSettings::preferencesWithoutApplyLeaveTheSettingsAsTheyWere()
{
    ProgramHome home;
    home.setSetting(QStringLiteral("UI_DeskLyrics/ShowFlag"), true);
    home.setSetting(QStringLiteral("UI_DeskLyrics/Alignment"), 104);
    home.setSetting(QStringLiteral("UI_DeskLyrics/color"), 9);
    home.setSetting(QStringLiteral("UI_DeskLyrics/size"), QSize(900, 300));
    home.setSetting(QStringLiteral("LyricsWidget/font"), QStringLiteral("Lucida Fax,30,-1,5,50,0,0,0,0,0"));
    home.setSetting(QStringLiteral("CloseWindow/quite"), false);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY(program.command(QStringLiteral("SlotStopRestoreLyrics"))); // the start is over
    const QByteArray before = fileBytes(home.settingsFile());

    QVERIFY(program.command(QStringLiteral("SlotSetting")));
    for (const char *button : {"hotKeyTab", "updateTab", "generalTab", "lyricsButton", "lyricPanelTab",
                               "deskLyricsTab", "favButton", "baseButton"})
        QVERIFY2(program.command(QStringLiteral("click SettingsWindow/") + QLatin1String(button)), button);
    QVERIFY(program.command(QStringLiteral("click SettingsWindow/closeButton")));
    QVERIFY(program.command(QStringLiteral("SlotSetting")));
    QVERIFY(program.command(QStringLiteral("click SettingsWindow/closeButton")));
    QVERIFY(program.windows().filter(QStringLiteral("window SettingsWindow ")).isEmpty());

    QCOMPARE(fileBytes(home.settingsFile()), before);
    QVERIFY(program.quit());
}

HARMOVO_TEST_MAIN_CORE(TestProgramSettings)
#include "tst_settings.moc"
