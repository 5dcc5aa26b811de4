// The staged program over a stored task file: the downloads tab shows the
// stored tasks, quitting keeps every unfinished one as paused, a kill at
// any moment around the exit leaves a file that still holds them all,
// downloads killed again and again end whole, and a task file too deep or
// too large is kept aside with one prompt.

#include "app/downloads/DownloadMusicXmlManager.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/TestService.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

// Tasks in states 1, 6, 4 and 0, as a crash or a quit while they ran leaves them.
const QList<int> kStoredStates{1, 6, 4, 0};

QString taskFile(const ProgramHome &home)
{
    return home.dataDir() + QStringLiteral("/download/download.xml");
}

// Stores tasks in states, of songs under base ("http://127.0.0.1:9" by
// default, where nothing answers).
void storeTasks(const ProgramHome &home, const QList<int> &states = kStoredStates,
                const QString &base = QStringLiteral("http://127.0.0.1:9"))
{
    // The task file is written where the program's data folder is.
    const QByteArray ownData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    DownloadMusicXmlManager file;
    for (int i = 0; i < states.size(); ++i) {
        DownloadMusicTask task;
        task.id = QStringLiteral("task%1").arg(i);
        task.dir = home.path() + QStringLiteral("/Music/QuzoDownload");
        task.filename = QStringLiteral("song%1.mp3").arg(i);
        task.title = QStringLiteral("song%1").arg(i);
        task.url = base + QStringLiteral("/song%1.mp3").arg(i);
        task.size = 3000;
        task.downloaded = states.at(i) == DownloadMusicTask::Finished ? 3000 : 1000;
        task.state = states.at(i);
        task.addtime = QStringLiteral("20261226101010000");
        QVERIFY(file.addNewRecord(task));
    }
    qputenv("XDG_DATA_HOME", ownData);
    QVERIFY(QFile::exists(taskFile(home)));
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? digest(file.readAll()) : QByteArray();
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

// The file names of the tasks stored finished.
QSet<QString> storedFinished(const ProgramHome &home)
{
    QFile file(taskFile(home));
    QList<DownloadMusicTask> tasks;
    QSet<QString> names;
    if (file.open(QIODevice::ReadOnly) && DownloadMusicXmlManager::parseTasks(file.readAll(), &tasks)) {
        for (const DownloadMusicTask &task : qAsConst(tasks)) {
            if (task.state == DownloadMusicTask::Finished)
                names.insert(task.filename);
        }
    }
    return names;
}

// Each row as "download <row> <state> <progress> <name>".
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

    // A task file that would overflow the tree builder's stack or hang the
    // start is kept aside: one prompt names the download list's kept copy,
    // and the window comes up.
    void aTaskFileTooDeepOrTooLargeIsKeptAside_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("megabytes");
        QTest::newRow("100,000 nested elements") << 100000 << 0;
        QTest::newRow("100 MB") << 0 << 100;
    }
    void aTaskFileTooDeepOrTooLargeIsKeptAside()
    {
        QFETCH(int, depth);
        QFETCH(int, megabytes);
        ProgramHome home;
        storeTasks(home);
        QByteArray bytes;
        {
            QFile file(taskFile(home));
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes = file.readAll();
        }
        const int at = bytes.indexOf("</downloadmanager>");
        bytes.insert(at, QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) + "<!--"
                             + QByteArray(megabytes * 1000 * 1000, ' ') + "-->");
        {
            QFile file(taskFile(home));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        const QByteArray written = digest(bytes);
        bytes.clear();

        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady(30000));
        QTRY_COMPARE(ProgramProcess::boxTexts(program.reports()).size(), 1);
        QVERIFY(!program.windows().filter(QStringLiteral("window QuzoPlyer")).isEmpty());
        QVERIFY(program.command(QStringLiteral("SlotStopRestoreLyrics"))); // the start is over
        const QStringList boxes = ProgramProcess::boxTexts(program.reports());
        QCOMPARE(boxes.size(), 1);
        const QString kept = taskFile(home) + QStringLiteral(".broken");
        QVERIFY2(boxes.at(0).contains(QStringLiteral("下载列表")) && boxes.at(0).contains(kept), qPrintable(boxes.at(0)));
        QVERIFY2(!boxes.at(0).contains(QStringLiteral("播放列表")), qPrintable(boxes.at(0)));
        QCOMPARE(fileDigest(kept), written);
        QCOMPARE(rows(program), QStringList());
        QVERIFY(program.quit());
        QCOMPARE(program.exitCode(), 0);

        ProgramProcess again(home);
        QVERIFY(again.startAndWaitReady());
        QVERIFY(again.command(QStringLiteral("SlotStopRestoreLyrics")));
        QVERIFY(again.quit());
        QVERIFY(ProgramProcess::boxTexts(again.reports()).isEmpty());
    }

    // Four downloads from a server that paces its answers, the program
    // killed four times while they run and started again: every song ends
    // byte-identical, a finished task stays finished, and each task is
    // stored once.
    void downloadsKilledAgainAndAgainEndWhole()
    {
        HarmovoService::TestService server;
        QVERIFY(server.start());
        const int songs = 4;
        const qint64 size = 3 * 512000 + 1000;
        QList<QByteArray> digests;
        QRandomGenerator random(4242);
        for (int i = 0; i < songs; ++i) {
            QByteArray bytes(int(size), Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            digests << digest(bytes);
            const std::string path = "/song" + std::to_string(i) + ".mp3";
            server.serveBytes(path, bytes.toStdString(), "audio/mpeg");
            HarmovoService::Fault paced;
            paced.throttleBytesPerSec = 300000;
            server.setFault(path, paced);
        }
        ProgramHome home;
        storeTasks(home, QList<int>{0, 0, 0, 0}, QString::fromStdString(server.baseUrl()));
        const QString folder = home.path() + QStringLiteral("/Music/QuzoDownload/");

        QSet<QString> finished;
        for (int run = 0;; ++run) {
            ProgramProcess program(home);
            QVERIFY(program.startAndWaitReady());
            // Finished tasks come back finished, the others paused.
            for (const QString &row : rows(program)) {
                const QStringList parts = row.split(QLatin1Char(' '));
                QCOMPARE(parts.at(2) == QLatin1String("4"), finished.contains(parts.at(4)));
                if (parts.at(2) != QLatin1String("4"))
                    QVERIFY(program.command(QStringLiteral("download continue ") + parts.at(1)));
            }
            if (run == 4) {
                QTRY_VERIFY_WITH_TIMEOUT(rows(program).filter(QRegularExpression(QStringLiteral("^download \\d 4 "))).size()
                                             == songs, 60000);
                QVERIFY(program.quit());
                break;
            }
            QTest::qWait(1500 + int(random.bounded(1500)));
            QSet<QString> shownFinished;
            for (const QString &row : rows(program)) {
                if (row.split(QLatin1Char(' ')).at(2) == QLatin1String("4"))
                    shownFinished.insert(row.split(QLatin1Char(' ')).at(4));
            }
            // The last change of state reaches the file before the kill.
            QTRY_VERIFY(storedFinished(home).contains(shownFinished));
            program.kill();
            QVERIFY(program.waitForExit());
            QFile file(taskFile(home));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QList<DownloadMusicTask> stored;
            QVERIFY(DownloadMusicXmlManager::parseTasks(file.readAll(), &stored));
            QCOMPARE(stored.size(), songs);
            QSet<QString> names;
            finished.clear();
            for (const DownloadMusicTask &task : stored) {
                names.insert(task.filename);
                // Never stored as running with no thread behind it.
                QVERIFY2(task.state == 2 || task.state == 4, qPrintable(task.filename));
                if (task.state == 4)
                    finished.insert(task.filename);
            }
            QCOMPARE(names.size(), songs);
            // What the window showed finished is stored finished.
            QVERIFY(finished.contains(shownFinished));
        }
        for (int i = 0; i < songs; ++i)
            QCOMPARE(fileDigest(folder + QStringLiteral("song%1.mp3").arg(i)), digests.at(i));
        QCOMPARE(storedStates(home), (QList<int>{4, 4, 4, 4}));
    }
};

HARMOVO_TEST_MAIN_CORE(TestProgramDownloads)
#include "tst_downloads.moc"
