// The song table's right-click menus in the staged program, driven by the
// pointer: the row menu over a song, the add menu below the songs.

#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// The point at the end of the first report line that starts with prefix.
QPoint pointAfter(const QStringList &lines, const QString &prefix)
{
    static const QRegularExpression point(QStringLiteral(" at (-?\\d+),(-?\\d+)"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = point.match(line);
        if (line.startsWith(prefix) && match.hasMatch())
            return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return QPoint(-1, -1);
}

// What the program reported from line from on, for a failure's message.
QByteArray since(ProgramProcess &program, int from)
{
    return program.reports().mid(from).join(QLatin1Char('\n')).toUtf8();
}

QString mouse(const QString &action, const QPoint &at)
{
    return QStringLiteral("mouse %1 %2,%3").arg(action).arg(at.x()).arg(at.y());
}

class Player
{
public:
    explicit Player(const QStringList &names)
    {
        const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
        QDir().mkpath(m_home.path() + QStringLiteral("/music"));
        for (const QString &name : names) {
            const QString file = QStringLiteral("music/%1.mp3").arg(name);
            QFile::copy(tone, m_home.path() + QLatin1Char('/') + file);
            m_songs << file;
        }
    }

    ProgramHome m_home;
    QStringList m_songs;
};

// A right-click on the song of that row, once its menu is shown; the line
// of the reports from which the click's reports begin lands in *from.
bool rightClickSong(ProgramProcess &program, int row, int *from)
{
    const QStringList songs = program.ask(QStringLiteral("songs"));
    const QPoint song = pointAfter(songs, QStringLiteral("song %1 ").arg(row));
    if (song.x() < 0) {
        qWarning("%s", qPrintable(songs.join(QLatin1Char('\n'))));
        return false;
    }
    *from = program.reports().size();
    if (program.command(mouse(QStringLiteral("right"), song))
        && program.waitForReport(QStringLiteral("shown SecondLevel \"listMainMenu\""), 5000, *from))
        return true;
    qWarning("%s", since(program, *from).constData());
    return false;
}

// Once the panel shows that many rows and the turn of its tabs that the
// opened songs started (half a second) is over, so the pointer reaches the
// table.
bool panelShowsRows(ProgramProcess &program, int rows)
{
    if (!program.waitForPanel(QStringLiteral(" rows %1").arg(rows)))
        return false;
    QTest::qWait(1000);
    return true;
}

} // namespace

class TestRowMenu : public QObject
{
    Q_OBJECT
private slots:
    void theRowMenuStaysOpenAndItsRowsAct()
    {
        Player player({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        ProgramProcess program(player.m_home, player.m_songs);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(panelShowsRows(program, 3));

        // The first song: the last one opened is the one that plays, with
        // its row widened.
        int from = 0;
        QVERIFY(rightClickSong(program, 0, &from));
        // The hover card that the pointer's arrival brings closes no menu.
        QTest::qWait(500);
        QVERIFY2(!since(program, from).contains("hidden SecondLevel \"listMainMenu\""), since(program, from).constData());

        QStringList rows = program.ask(QStringLiteral("menu"));
        const QPoint search = pointAfter(rows, QStringLiteral("menu-row listMainMenu rmsearch "));
        QVERIFY2(search.x() >= 0, qPrintable(rows.join(QLatin1Char('\n'))));
        from = program.reports().size();
        QVERIFY(program.command(mouse(QStringLiteral("move"), search)));
        QVERIFY2(program.waitForReport(QStringLiteral("shown SecondLevel \"listSearchMenu\""), 5000, from), since(program, from).constData());

        rows = program.ask(QStringLiteral("menu"));
        const QPoint remove = pointAfter(rows, QStringLiteral("menu-row listMainMenu rmdelete "));
        QVERIFY2(remove.x() >= 0, qPrintable(rows.join(QLatin1Char('\n'))));
        from = program.reports().size();
        QVERIFY(program.command(mouse(QStringLiteral("left"), remove)));
        QVERIFY2(panelShowsRows(program, 2), since(program, from).constData());
        QVERIFY(program.quit());
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }

    // Two songs in folders of their own: a right-click on the first, then
    // "打开文件所在目录", hands that song's folder to the desktop.
    void theFolderCommandOpensTheClickedSongsFolder()
    {
        ProgramHome home;
        const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
        QStringList songs;
        for (const QString &folder : {QStringLiteral("first"), QStringLiteral("second")}) {
            QDir().mkpath(home.path() + QLatin1Char('/') + folder);
            const QString file = folder + QStringLiteral("/song.mp3");
            QVERIFY(QFile::copy(tone, home.path() + QLatin1Char('/') + file));
            songs << file;
        }
        ProgramProcess program(home, songs);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(panelShowsRows(program, 2));

        int from = 0;
        QVERIFY(rightClickSong(program, 0, &from));
        const QStringList items = program.ask(QStringLiteral("menu"));
        const QPoint folder = pointAfter(items, QStringLiteral("menu-row listMainMenu rmopendirectory "));
        QVERIFY2(folder.x() >= 0, qPrintable(items.join(QLatin1Char('\n'))));
        from = program.reports().size();
        QVERIFY(program.command(mouse(QStringLiteral("left"), folder)));
        QVERIFY(program.waitForReport(QStringLiteral("done ") + mouse(QStringLiteral("left"), folder), 5000, from));
        QVERIFY(program.quit());
        QCOMPARE(program.handedToDesktop(QStringLiteral("openDocument")),
                 QStringList{QUrl::fromLocalFile(home.path() + QStringLiteral("/first")).toString()});
    }

    void belowTheSongsTheAddMenuOpensTheFileChooser()
    {
        Player player({QStringLiteral("one")});
        ProgramProcess program(player.m_home, player.m_songs);
        QVERIFY(program.startAndWaitReady());
        QVERIFY(panelShowsRows(program, 1));

        const QStringList songs = program.ask(QStringLiteral("songs"));
        const QPoint empty = pointAfter(songs, QStringLiteral("songs empty "));
        QVERIFY2(empty.x() >= 0, qPrintable(songs.join(QLatin1Char('\n'))));
        int from = program.reports().size();
        QVERIFY(program.command(mouse(QStringLiteral("right"), empty)));
        QVERIFY2(program.waitForReport(QStringLiteral("shown SecondLevel \"listAddMenu\""), 5000, from), since(program, from).constData());

        const QStringList rows = program.ask(QStringLiteral("menu"));
        const QPoint add = pointAfter(rows, QStringLiteral("menu-row listAddMenu rmaddlocalsong "));
        QVERIFY2(add.x() >= 0, qPrintable(rows.join(QLatin1Char('\n'))));
        from = program.reports().size();
        QVERIFY(program.command(mouse(QStringLiteral("left"), add)));
        QVERIFY2(program.waitForReport(QStringLiteral("shown QFileDialog"), 5000, from), since(program, from).constData());
        QVERIFY(panelShowsRows(program, 1));
        QVERIFY(program.quit());
    }
};

HARMOVO_TEST_MAIN(TestRowMenu)
#include "tst_rowmenu.moc"
