// The staged program's main menu, run as a process: the controller opens it
// at the pointer, and every menu connection made by name holds.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"


// Starts the staged program as a separate process, sends it named commands and judges it by the
// lines it reports. The panel's reported geometry is compared with a pointer position asked for
// afterwards, and the program's remaining output is searched for failed connections once it has
// quit.
class TestProgramMenus : public QObject
{
    Q_OBJECT
private slots:
    void theMainMenuOpensAtThePointer()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        // Remembering the report count keeps lines from the start-up out of the later search.
        const int from = program.reports().size();
        QVERIFY(program.command(QStringLiteral("SlotOpenMainMenu")));
        QVERIFY(program.waitForReport(QStringLiteral("shown SecondLevel \"gMainMenu\""), 10000, from));
        QString shown;
        // With several matching lines the last one wins, so the latest geometry is compared.
        for (const QString &line : program.reports().mid(from)) {
            if (line.contains(QLatin1String("shown SecondLevel \"gMainMenu\"")))
                shown = line;
        }
        const int before = program.reports().size();
        QVERIFY(program.command(QStringLiteral("pointer")));
        const QStringList pointer = program.reports().mid(before).filter(QStringLiteral("pointer "));
        QCOMPARE(pointer.size(), 1);
        // The text after the last space is split at the comma: "pointer 12,34" gives 12 and 34.
        const QStringList xy = pointer.first().section(QLatin1Char(' '), -1).split(QLatin1Char(','));
        const QRect panel = ProgramProcess::geometryOf(shown);
        QCOMPARE(panel.topLeft(), QPoint(xy.value(0).toInt(), xy.value(1).toInt()));
        QVERIFY(panel.width() >= 100);
        QCOMPARE(panel.height(), 15 + 8 * 28 + 15);
        // No sub-panel opens by itself.
        QVERIFY(program.windows().filter(QStringLiteral("SecondLevel")).size() == 1);

        QVERIFY(program.command(QStringLiteral("SlotMinimizeApplication")));
        QVERIFY(program.windows().filter(QStringLiteral("SecondLevel")).isEmpty());
        // Quitting first lets warnings printed during shutdown count too.
        QVERIFY(program.quit());
        const QStringList broken = program.foreignLines().filter(QStringLiteral("QObject::connect"));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }
};

HARMOVO_TEST_MAIN(TestProgramMenus)
#include "tst_program_menus.moc"
