// The staged program over a stored task file: the downloads tab shows the
// stored tasks, quitting keeps every unfinished one as paused, and a kill
// at any moment around the exit leaves a file that still holds them all.

#include "app/downloads/DownloadMusicXmlManager.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

namespace {

// Tasks in states 1, 6, 4 and 0, as a crash or a quit while they ran leaves them.
const QList<int> kStoredStates{1, 6, 4, 0};

QString taskFile(const ProgramHome &home)
{
    return home.dataDir() + QStringLiteral("/download/download.xml");
}

void storeTasks(const ProgramHome &home)
{
    // The task file is written where the program's data folder is.
    const QByteArray ownData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    DownloadMusicXmlManager file;
    for (int i = 0; i < kStoredStates.size(); ++i) {
        DownloadMusicTask task;
        task.id = QStringLiteral("task%1").arg(i);
        task.dir = home.path() + QStringLiteral("/Music/QuzoDownload");
        task.filename = QStringLiteral("song%1.mp3").arg(i);
        task.title = QStringLiteral("song%1").arg(i);
        task.url = QStringLiteral("http://127.0.0.1:9/song%1.mp3").arg(i);
        task.size = 3000;
        task.downloaded = kStoredStates.at(i) == DownloadMusicTask::Finished ? 3000 : 1000;
        task.state = kStoredStates.at(i);
        task.addtime = QStringLiteral("20261226101010000");
        QVERIFY(file.addNewRecord(task));
    }
    qputenv("XDG_DATA_HOME", ownData);
    QVERIFY(QFile::exists(taskFile(home)));
}

// The stored states, or nothing when the file does not parse.
QList<int> storedStates(const ProgramHome &home, bool *parsed = nullptr)
{
    QFile file(taskFile(home));
    QList<DownloadMusicTask> tasks;
    const bool ok = file.open(QIODevice::ReadOnly) && DownloadMusicXmlManager::parseTasks(file.readAll(), &tasks);
    if (parsed)
        *parsed = ok;
    QList<int> states;
    for (const DownloadMusicTask &task : tasks)
        states << task.state;
    return states;
}

QStringList rows(ProgramProcess &program)
{
    const int from = program.reports().size();
    if (!program.command(QStringLiteral("downloads")))
        return {QStringLiteral("no answer")};
    QStringList result;
    for (const QString &line : program.reports().mid(from)) {
        if (line.startsWith(QLatin1String("download ")))
            result << line.left(line.lastIndexOf(QLatin1String(" at "))); // without the place
    }
    return result;
}

} // namespace

class TestProgramDownloads : public QObject
{
    Q_OBJECT

private slots:
    void storedTasksComeBackPausedAfterAQuit()
    {
        ProgramHome home;
        storeTasks(home);
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        // The tab lists them in file order, as stored, none started.
        QCOMPARE(rows(program), (QStringList{"download 0 1 33 song0.mp3", "download 1 6 33 song1.mp3",
                                             "download 2 4 100 song2.mp3", "download 3 0 33 song3.mp3"}));
        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(storedStates(home), (QList<int>{2, 2, 4, 2}));

        // Started again, the tab shows them paused.
        ProgramProcess again(home);
        QVERIFY(again.startAndWaitReady());
        QCOMPARE(rows(again), (QStringList{"download 0 2 33 song0.mp3", "download 1 2 33 song1.mp3",
                                           "download 2 4 100 song2.mp3", "download 3 2 33 song3.mp3"}));
        QVERIFY(again.quit());
        QCOMPARE(storedStates(home), (QList<int>{2, 2, 4, 2}));
    }

    void aKillAroundTheExitLeavesEveryTask()
    {
        QRandomGenerator random(49);
        for (int round = 0; round < 6; ++round) {
            ProgramHome home;
            storeTasks(home);
            ProgramProcess program(home);
            QVERIFY(program.startAndWaitReady());
            const int delay = int(random.bounded(400));
            program.command(QStringLiteral("SlotDeskTrayOption:351"), 0);
            QTest::qWait(delay);
            if (program.isRunning() && program.pid() > 0)
                ::kill(pid_t(program.pid()), SIGKILL);
            QVERIFY(program.waitForExit(10000));
            bool parsed = false;
            const QList<int> states = storedStates(home, &parsed);
            QVERIFY2(parsed, qPrintable(QStringLiteral("round %1, killed after %2 ms").arg(round).arg(delay)));
            // Either as stored or as the exit wrote them, never a task lost.
            QVERIFY2(states == kStoredStates || states == (QList<int>{2, 2, 4, 2}),
                     qPrintable(QStringLiteral("round %1: %2 states").arg(round).arg(states.size())));
        }
    }
};

HARMOVO_TEST_MAIN_CORE(TestProgramDownloads)
#include "tst_downloads.moc"
