// The playlist panel in the staged program: where each skin set puts it,
// that it follows the window, and the songs it shows.

#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    void theFirstSetShowsTheLocalListUnderTheSkin()
    {
        ProgramHome home;
        const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
        QVERIFY(!tone.isEmpty());
        QDir().mkpath(home.path() + QStringLiteral("/music"));
        QStringList songs;
        for (const char *name : {"one", "two", "three"}) {
            const QString file = QStringLiteral("music/%1.mp3").arg(QLatin1String(name));
            QVERIFY(QFile::copy(tone, home.path() + QLatin1Char('/') + file));
            songs << file;
        }
        ProgramProcess program(home, songs);
        QVERIFY(program.startAndWaitReady());
        QString panel;
        QVERIFY2(program.waitForPanel(QStringLiteral("frame 20 rows 3"), &panel), qPrintable(panel));
        QVERIFY2(panel.startsWith(QStringLiteral("panel PlayList ")), qPrintable(panel));
        // Its tool bars end inside the 320 x 545 window, above its bottom
        // frame row, also when the portal is closed and the window narrows.
        QCOMPARE(ProgramProcess::geometryOf(panel), QRect(0, 200, 320, 344));
        QVERIFY(QRect(0, 0, 320, 544).contains(ProgramProcess::geometryOf(panel)));
        QVERIFY(program.quit());
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }

    void theSecondSetFollowsTheWindow()
    {
        ProgramHome home;
        home.setSetting(QStringLiteral("XeluPlayerMainWindow/skin"), QStringLiteral("/../Resource/deepgray"));
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QString panel = program.panel();
        const QRect first = ProgramProcess::geometryOf(panel);
        QCOMPARE(first.topLeft(), QPoint(6, 160));
        QCOMPARE(first.size(), QSize(320 - 17, 545 - 180));

        QVERIFY(program.command(QStringLiteral("resize 400x600")));
        panel = program.panel();
        QCOMPARE(ProgramProcess::geometryOf(panel), QRect(6, 160, 400 - 17, 600 - 180));
        QVERIFY(program.quit());
    }
};

HARMOVO_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
