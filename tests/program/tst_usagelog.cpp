// The staged program's usage log, run as a process: its events land in
// db/log.db, batches of the oldest 50 reach the log server, and rows go only
// when the server took them.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// The test installation with the log server on the given service.
QString installationFor(const ProgramHome &home, const HarmovoService::TestService &service)
{
    const QString file = home.path() + QStringLiteral("/installation.ini");
    QFile::copy(qEnvironmentVariable("HARMOVO_INSTALLATION"), file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Service/LogServer"), QString::fromStdString(service.baseUrl()));
    return file;
}

// Runs a statement on the program's log database; the values of the first
// column of every row.
QStringList query(const ProgramHome &home, const QString &statement)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program"));
        db.setDatabaseName(home.dataDir() + QStringLiteral("/db/log.db"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(statement);
            while (q.next())
                values << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("program"));
    return values;
}

// Closes the window and waits for the prompt that this close shows.
bool askToClose(ProgramProcess &program)
{
    const int from = program.reports().size();
    program.command(QStringLiteral("SlotCloseApplication"), 500);  // answers once the prompt is gone
    return program.waitForReport(QStringLiteral("shown CloseWindow \"CloseWindow\""), 10000, from);
}

QStringList options(const ProgramHome &home)
{
    return query(home, QStringLiteral("SELECT option FROM LogTable ORDER BY rowid"));
}

// Rows left by an earlier run.
void seed(const ProgramHome &home, int count)
{
    QDir().mkpath(home.dataDir() + QStringLiteral("/db"));
    query(home, QStringLiteral("CREATE TABLE LogTable (logID VARCHAR PRIMARY KEY, logTime varchar, option varchar, "
                               "userName varchar, dsec0 varchar, dsec1 varchar, dsec2 varchar, dsec3 varchar, "
                               "dsec4 varchar, dsec5 varchar, dsec6 varchar, dsec7 varchar, dsec8 varchar, "
                               "dsec9 varchar)"));
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("('old%1','20260101120000','Start','tovel','','','','','','','','','','')")
                    .arg(i, 3, 10, QLatin1Char('0'));
    query(home, QStringLiteral("INSERT INTO LogTable VALUES ") + rows.join(QLatin1Char(',')));
}

} // namespace

class TestUsageLog : public QObject
{
    Q_OBJECT

private slots:
    void aLaunchStoresItsEvents()
    {
        ProgramHome home;
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        program.command(QStringLiteral("SlotDeskTrayOption:351"), 3000);  // may be gone before it answers
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(options(home), (QStringList{"Install", "Start", "Start", "Stop"}));
        // Two starts are two events.
        QCOMPARE(query(home, QStringLiteral("SELECT DISTINCT logID FROM LogTable WHERE option='Start'")).size(), 2);
    }

    // 60 rows of an earlier run and the new start: the oldest 50 are posted.
    void aBatchLeavesTheDatabaseOnlyWhenTaken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("oldLeft");  // rows of the earlier run after the answer
        QTest::newRow("accepted") << 200 << 10;
        QTest::newRow("redirected") << 302 << 60;
    }
    void aBatchLeavesTheDatabaseOnlyWhenTaken()
    {
        QFETCH(int, status);
        QFETCH(int, oldLeft);
        HarmovoService::TestService service;
        QVERIFY(service.start());
        HarmovoService::ServiceProtocol protocol(service);
        protocol.setLogStatuses(std::vector<int>(10, status));
        ProgramHome home;
        home.setSetting(QStringLiteral("InstallVersion"), QStringLiteral("2.0.1"));
        seed(home, 60);
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installationFor(home, service));
        ProgramProcess program(home, QStringList(), env);
        QVERIFY(program.startAndWaitReady());
        QTRY_VERIFY(!protocol.logPosts().empty());
        QDomDocument sent;
        QVERIFY(sent.setContent(QByteArray::fromStdString(protocol.logPosts().front().body)));
        const QDomNodeList items = sent.elementsByTagName(QStringLiteral("item"));
        QCOMPARE(items.size(), 50);
        QCOMPARE(items.at(0).firstChildElement(QStringLiteral("id")).text(), QStringLiteral("old000"));
        QCOMPARE(items.at(49).firstChildElement(QStringLiteral("id")).text(), QStringLiteral("old049"));
        if (status != 200)  // the retry comes 5 s later and fares no better
            QTRY_VERIFY_WITH_TIMEOUT(protocol.logPosts().size() >= 2, 15000);
        const QString old = QStringLiteral("SELECT logID FROM LogTable WHERE logID LIKE 'old%'");
        QTRY_COMPARE(query(home, old).size(), oldLeft);
        program.command(QStringLiteral("SlotDeskTrayOption:351"), 3000);
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(options(home).size(), oldLeft + 3);  // two starts and the stop stay
    }

    // The first close asks with the drawn prompt; its OK with the quit choice
    // quits with one stop event. A minimise answer is what the next start's
    // prompt offers.
    void theClosePromptQuitsOrMinimisesAsAnswered()
    {
        ProgramHome home;
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_TEST_DISMISS"), QStringLiteral("0"));
        int from = 0;
        {
            ProgramProcess program(home, QStringList(), env);
            QVERIFY(program.startAndWaitReady());
            QVERIFY(askToClose(program));
            QVERIFY(program.command(QStringLiteral("click CloseWindow/minimizeChoice")));
            from = program.reports().size();
            QVERIFY(program.command(QStringLiteral("click CloseWindow/okButton")));
            QVERIFY(program.waitForReport(QStringLiteral("minimised QuzoPlyer"), 10000, from));
            QVERIFY(program.quit());
        }
        QCOMPARE(home.setting(QStringLiteral("CloseWindow/quite")), QVariant(false));
        {
            ProgramProcess program(home, QStringList(), env);
            QVERIFY(program.startAndWaitReady());
            QVERIFY(askToClose(program));
            // Opened on minimise: OK alone minimises again.
            from = program.reports().size();
            QVERIFY(program.command(QStringLiteral("click CloseWindow/okButton")));
            QVERIFY(program.waitForReport(QStringLiteral("minimised QuzoPlyer"), 10000, from));
            QVERIFY(askToClose(program));
            const int stopsBefore = options(home).count(QStringLiteral("Stop"));
            QVERIFY(program.command(QStringLiteral("click CloseWindow/quitChoice")));
            program.command(QStringLiteral("click CloseWindow/okButton"), 3000);  // may be gone first
            QVERIFY(program.waitForExit());
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(options(home).count(QStringLiteral("Stop")), stopsBefore + 1);
        }
        QCOMPARE(home.setting(QStringLiteral("CloseWindow/quite")), QVariant(true));
    }
};

HARMOVO_TEST_MAIN_CORE(TestUsageLog)
#include "tst_usagelog.moc"
