// The scheduler and the controller with real download threads against the
// local service: three at once and the rest in turn, pause, continue,
// restart and delete in any order, the exit that stores every task, and
// the rows that reports and actions reach.

#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadMusicThreadManager.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "tests/downloads/DownloadTestSupport.h"

#include "app/downloads/DownloadMusicThread.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QUrl>

#include <csignal>

using namespace DownloadTest;
using HarmovoService::Fault;
using HarmovoService::TestService;

namespace {

QList<int> states(const DownloadMusicControl *control)
{
    QList<int> out;
    for (const DownloadMusicTask &task : control->tasks())
        out << task.state;
    return out;
}

// Each held thread in the list of all once and in at most one other list;
// at most three running.
QString schedulerFault(const DownloadMusicThreadManager *scheduler)
{
    const auto all = scheduler->all();
    if (scheduler->running().size() > DownloadMusicThreadManager::kRunningLimit)
        return QStringLiteral("more than three running");
    QSet<DownloadMusicThread *> seen;
    for (const auto &list : {scheduler->running(), scheduler->paused(), scheduler->waiting()}) {
        for (DownloadMusicThread *thread : list) {
            if (!all.contains(thread))
                return QStringLiteral("a listed thread is not held");
            if (seen.contains(thread))
                return QStringLiteral("a thread in two lists");
            seen.insert(thread);
        }
    }
    if (QSet<DownloadMusicThread *>(all.begin(), all.end()).size() != all.size())
        return QStringLiteral("a thread held twice");
    return QString();
}

struct UrlRecorder : QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestDownloadControl : public QObject
{
    Q_OBJECT

    TestService m_service;
    QString m_dir;
    int m_serial = 0;
    QHash<QString, QByteArray> m_songs; // file name -> bytes
    DownloadMusicControl *m_control = nullptr;

    // A task for a new song of `size` bytes, served under a path of its own.
    DownloadMusicTask serve(qint64 size, const Fault &fault = Fault())
    {
        const int n = ++m_serial;
        const std::string path = "/c/" + std::to_string(n) + ".mp3";
        const QByteArray bytes = song(size, quint32(n));
        m_service.serveBytes(path, bytes.toStdString(), "audio/mpeg");
        m_service.setFault(path, fault);
        DownloadMusicTask task;
        task.url = QString::fromStdString(m_service.baseUrl() + path);
        task.dir = m_dir;
        task.filename = QStringLiteral("c%1.mp3").arg(n);
        task.title = task.filename;
        task.addtime = QStringLiteral("20261226101010123");
        m_songs.insert(task.filename, bytes);
        return task;
    }

    static Fault slow(qint64 bytesPerSecond)
    {
        Fault fault;
        fault.throttleBytesPerSec = bytesPerSecond;
        return fault;
    }

    // Keeps a running download thread busy for ms, as a write stuck on a
    // slow disk would: its event loop turns again only after that.
    static QObject *holdUp(QThread *thread, int ms)
    {
        auto *blocker = new QObject;
        blocker->moveToThread(thread);
        QSemaphore entered;
        QMetaObject::invokeMethod(blocker, [&entered, ms] {
            entered.release();
            QThread::msleep(ulong(ms));
        }, Qt::QueuedConnection);
        entered.acquire();
        return blocker;
    }

    int rowOf(const QString &filename) const
    {
        for (int row = 0; row < m_control->tasks().size(); ++row) {
            if (m_control->tasks().at(row).filename == filename)
                return row;
        }
        return -1;
    }

    QString statesText() const
    {
        QStringList out;
        for (const DownloadMusicTask &task : m_control->tasks())
            out << QStringLiteral("%1:%2/%3").arg(task.state).arg(task.downloaded).arg(task.size);
        return out.join(' ');
    }

    bool songIsWhole(const DownloadMusicTask &task) const
    {
        return fileSha256(task.dir + "/" + task.filename) == sha256(m_songs.value(task.filename));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<DownloadMusicTask>("DownloadMusicTask");
        QVERIFY(m_service.start());
        m_dir = HarmovoTest::scratchDir(QStringLiteral("control"));
        DownloadMusicControl::reportIntervalMs = 100;
    }

    void init()
    {
        // A test that changes an interval and fails before it puts the
        // interval back leaves the others their own.
        DownloadMusicControl::reportIntervalMs = 100;
        DownloadMusicControl::storeIntervalMs = 2000;
        DownloadMusicControl::ReleaseAllResource();
        QFile::remove(DownloadMusicXmlManager::taskFilePath());
        m_control = DownloadMusicControl::GetDownLoadMusicControlPtr();
    }

    void cleanup()
    {
        DownloadMusicControl::ReleaseAllResource();
        m_control = nullptr;
        m_service.clearFaults();
        m_service.clearRequests();
    }

    void threeRunAndTheRestWaitTheirTurn()
    {
        QList<DownloadMusicTask> tasks{serve(1000)};
        for (int i = 0; i < 4; ++i)
            tasks << serve(B, slow(60000));
        QSignalSpy added(m_control, &DownloadMusicControl::SignalAddTask);
        m_control->AddNewTask(tasks);
        QCOMPARE(added.count(), 5);
        QCOMPARE(states(m_control), (QList<int>{1, 1, 1, 6, 6}));
        // The first completes; the fourth takes its place, the fifth waits.
        QTRY_COMPARE(states(m_control), (QList<int>{4, 1, 1, 1, 6}));
        QVERIFY(songIsWhole(m_control->tasks().at(0)));

        // Pausing a running task frees its place for the waiting one.
        m_control->PauseTask({1});
        QCOMPARE(m_control->tasks().at(1).speed, QStringLiteral("0"));
        QTRY_COMPARE(states(m_control), (QList<int>{4, 2, 1, 1, 1}));
        // Continued while three run, it waits, and a free place takes it.
        m_control->ContinueTask({1});
        QTRY_COMPARE(states(m_control), (QList<int>{4, 6, 1, 1, 1}));
        // A running task continued keeps its place.
        m_control->ContinueTask({2});
        QTest::qWait(50);
        QCOMPARE(states(m_control), (QList<int>{4, 6, 1, 1, 1}));
        m_control->DelTask({3});
        QCOMPARE(m_control->tasks().size(), 4);
        QTRY_COMPARE(states(m_control), (QList<int>{4, 1, 1, 1}));
        QVERIFY(schedulerFault(m_control->scheduler()).isEmpty());
        QCOMPARE(m_control->scheduler()->heldCount(), 3);
    }

    void downloadThatCannotStartFreesItsPlace()
    {
        DownloadMusicTask bad = serve(1000);
        bad.url = QStringLiteral("https://127.0.0.1/x.mp3");
        DownloadMusicTask blocked = serve(1000);
        blocked.sha = QStringLiteral("a:b:c");
        m_control->AddNewTask({bad, blocked, serve(B, slow(60000)), serve(1000)});
        QTRY_COMPARE(states(m_control), (QList<int>{5, 5, 1, 4}));
        QCOMPARE(m_control->scheduler()->running().size(), 1);
    }

    void sameSongIntoTwoFoldersIsTwoTasks()
    {
        DownloadMusicTask first = serve(1000);
        DownloadMusicTask second = first;
        second.dir = HarmovoTest::scratchDir(QStringLiteral("control-other"));
        m_control->AddNewTask({first, second});
        QTRY_COMPARE(states(m_control), (QList<int>{4, 4}));
        QVERIFY(m_control->tasks().at(0).id != m_control->tasks().at(1).id);
        QVERIFY(songIsWhole(m_control->tasks().at(1)));
    }

    void restartOfAHeldTaskStartsAgain()
    {
        const DownloadMusicTask task = serve(B * 2, slow(600000));
        m_control->AddNewTask({task});
        QTRY_VERIFY(m_control->tasks().at(0).downloaded > 0);
        m_control->RestartTask({0});
        QCOMPARE(m_control->scheduler()->heldCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(states(m_control), QList<int>{4}, 15000);
        QVERIFY(songIsWhole(m_control->tasks().at(0)));
        const QStringList ranges = rangesAsked(m_service, "/c/" + std::to_string(m_serial) + ".mp3");
        QCOMPARE(ranges.count(QStringLiteral("bytes=0-511999")), 2);
        // Restarting a finished task downloads it again and replaces the file.
        m_control->RestartTask({0});
        QTRY_COMPARE(states(m_control), QList<int>{4});
        QCOMPARE(rangesAsked(m_service, "/c/" + std::to_string(m_serial) + ".mp3").count(
                     QStringLiteral("bytes=0-511999")), 3);
    }

    // Paused and continued while its new thread still waits for the old
    // one to end, a restarted task still downloads.
    void restartPausedAndContinuedAtOnceFinishes()
    {
        m_control->AddNewTask({serve(B * 2, slow(600000))});
        QTRY_VERIFY(m_control->tasks().at(0).downloaded > 0);
        m_control->RestartTask({0});
        m_control->PauseTask({0});
        m_control->ContinueTask({0});
        QTRY_COMPARE_WITH_TIMEOUT(states(m_control), QList<int>{4}, 15000);
        QVERIFY(songIsWhole(m_control->tasks().at(0)));
    }

    void randomActionsKeepTheSchedulerSound()
    {
        QRandomGenerator random(2026);
        QSet<QString> deletedIds;
        for (int step = 0; step < 200; ++step) {
            const int rows = m_control->tasks().size();
            const int action = rows == 0 ? 0 : int(random.bounded(6));
            const int row = rows == 0 ? 0 : int(random.bounded(rows));
            switch (action) {
            case 0:
                m_control->AddNewTask({serve(B / 2 + random.bounded(int(B * 2)), slow(2000000))});
                break;
            case 1: m_control->PauseTask({row}); break;
            case 2: m_control->ContinueTask({row}); break;
            case 3: {
                const QString id = m_control->tasks().at(row).id;
                m_control->DelTask({row});
                if (!id.isEmpty())
                    deletedIds.insert(id);
                break;
            }
            case 4: m_control->RestartTask({row}); break;
            default: QTest::qWait(int(random.bounded(150))); break; // let some complete
            }
            QCoreApplication::processEvents();
            const QString fault = schedulerFault(m_control->scheduler());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));
            for (const QString &id : deletedIds)
                QVERIFY2(!m_control->scheduler()->isHeld(id), qPrintable(QString::number(step)));
        }
        // Everything unfinished is continued; every song ends byte-exact.
        m_service.clearFaults();
        QTRY_VERIFY2_WITH_TIMEOUT(([&] {
            QList<int> unfinished;
            for (int row = 0; row < m_control->tasks().size(); ++row) {
                const int state = m_control->tasks().at(row).state;
                if (state != 4 && state != 1 && state != 6)
                    unfinished << row;
            }
            m_control->ContinueTask(unfinished);
            return states(m_control).count(4) == m_control->tasks().size();
        }()), qPrintable(statesText()), 60000);
        for (const DownloadMusicTask &task : m_control->tasks())
            QVERIFY2(songIsWhole(task), qPrintable(task.filename));
    }

    void quitStoresUnfinishedTasksAsPaused()
    {
        // Stored first: one new (written before a crash) and one finished.
        DownloadMusicXmlManager file;
        DownloadMusicTask fresh = serve(1000);
        DownloadMusicTask finished = serve(1000);
        finished.state = 4;
        finished.completetime = QStringLiteral("20261226111111111");
        QVERIFY(file.addNewRecord(fresh));
        QVERIFY(file.addNewRecord(finished));
        m_control->UpdateData();
        Fault hang;
        hang.stallAfter = B / 2 + 1000;
        QList<DownloadMusicTask> hung;
        for (int i = 0; i < 4; ++i)
            hung << serve(B * 2, hang);
        m_control->AddNewTask(hung);
        QTRY_COMPARE(states(m_control), (QList<int>{0, 4, 1, 1, 1, 6}));
        QTRY_VERIFY(m_service.requests().size() >= 3);
        QElapsedTimer clock;
        clock.start();
        DownloadMusicControl::ReleaseAllResource();
        QVERIFY(clock.elapsed() < 3000);
        QList<int> stored;
        for (const DownloadMusicTask &task : file.readRecord())
            stored << task.state;
        QCOMPARE(stored, (QList<int>{2, 4, 2, 2, 2, 2}));
        for (const DownloadMusicTask &task : hung)
            QVERIFY(qMax<qint64>(0, fileSize(task.dir + "/" + task.filename + ".tmp")) % B == 0);

        m_service.clearRequests();
        m_control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        QSignalSpy added(m_control, &DownloadMusicControl::SignalAddTasks);
        m_control->UpdateData();
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).value<QList<DownloadMusicTask>>().size(), 6);
        QCOMPARE(states(m_control), (QList<int>{2, 4, 2, 2, 2, 2}));
        QTest::qWait(200);
        QVERIFY(m_service.requests().empty());
    }

    void reportsReachTheTaskPresentRow()
    {
        const DownloadMusicTask gone = serve(B * 2, slow(400000));
        const DownloadMusicTask kept = serve(1000);
        const DownloadMusicTask watched = serve(B * 2, slow(400000));
        m_control->AddNewTask({gone, kept, watched});
        QSignalSpy updates(m_control, &DownloadMusicControl::SignalTaskStatusData);
        QTRY_VERIFY(m_control->tasks().at(0).downloaded > 0);
        m_control->DelTask({0});
        updates.clear();
        QTRY_COMPARE_WITH_TIMEOUT(states(m_control).value(1), 4, 20000); // watched: now row 1
        QTest::qWait(300);
        QVERIFY(!updates.isEmpty());
        for (const QList<QVariant> &update : updates) {
            const DownloadMusicTask task = update.at(1).value<DownloadMusicTask>();
            QCOMPARE(update.at(0).toInt(), rowOf(task.filename));
            QVERIFY(task.filename != gone.filename);
        }
    }

    // Progress waits for the report interval; changes of state go at once.
    void progressIsCoalescedStatesAreNot()
    {
        DownloadMusicControl::reportIntervalMs = 3600000;
        const DownloadMusicTask task = serve(B * 3, slow(1500000));
        QSignalSpy updates(m_control, &DownloadMusicControl::SignalTaskStatusData);
        m_control->AddNewTask({task});
        QTRY_COMPARE_WITH_TIMEOUT(states(m_control), QList<int>{4}, 20000);
        DownloadMusicControl::reportIntervalMs = 100;
        QList<int> sent;
        for (const QList<QVariant> &update : updates)
            sent << update.at(1).value<DownloadMusicTask>().state;
        QCOMPARE(sent, (QList<int>{1, 4}));
        QCOMPARE(m_control->tasks().at(0).downloaded, B * 3);
        QVERIFY(songIsWhole(m_control->tasks().at(0)));
    }

    // The program killed at any moment and started again: the task file
    // always parses, and continuing ends every song byte-exact.
    void killedAndStartedAgain()
    {
        const QString dir = HarmovoTest::scratchDir(QStringLiteral("killed"));
        QByteArray bytes[3];
        for (int i = 0; i < 3; ++i) {
            bytes[i] = song(B * 3 + 1000 * i, quint32(100 + i));
            const std::string path = "/k/" + std::to_string(i) + ".mp3";
            m_service.serveBytes(path, bytes[i].toStdString(), "audio/mpeg");
            m_service.setFault(path, slow(1000000));
        }
        DownloadMusicControl::ReleaseAllResource();
        const QString probe = QCoreApplication::applicationDirPath() + "/downloads_controlprobe";
        const QStringList args{QString::fromStdString(m_service.baseUrl()), dir, "3"};
        QRandomGenerator random(77);
        for (int round = 0; round < 8; ++round) {
            QProcess process;
            process.start(probe, args);
            QVERIFY(process.waitForStarted());
            QTest::qWait(100 + int(random.bounded(800)));
            // Never kill(0): the process may have ended on its own.
            if (process.state() == QProcess::Running && process.processId() > 0)
                ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
            QFile file(DownloadMusicXmlManager::taskFilePath());
            if (!file.exists())
                continue;
            QVERIFY(file.open(QIODevice::ReadOnly));
            QList<DownloadMusicTask> stored;
            QVERIFY2(DownloadMusicXmlManager::parseTasks(file.readAll(), &stored), qPrintable(QString::number(round)));
        }
        QProcess process;
        process.start(probe, args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("done"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(fileSha256(dir + QStringLiteral("/k%1.mp3").arg(i)), sha256(bytes[i]));
    }

    void quittingWhileThreeRun()
    {
        const QString dir = HarmovoTest::scratchDir(QStringLiteral("quitting"));
        for (int i = 0; i < 4; ++i) {
            const std::string path = "/k/" + std::to_string(i) + ".mp3";
            m_service.serveBytes(path, song(B * 4, quint32(200 + i)).toStdString(), "audio/mpeg");
            m_service.setFault(path, slow(700000));
        }
        DownloadMusicControl::ReleaseAllResource();
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + "/downloads_controlprobe",
                      {QString::fromStdString(m_service.baseUrl()), dir, "4", "1200"});
        QVERIFY(process.waitForFinished(20000));
        const QByteArray errors = process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("quit"));
        QVERIFY2(!errors.contains("QThread"), errors.constData());
        int partial = 0;
        for (int i = 0; i < 4; ++i) {
            const qint64 size = fileSize(dir + QStringLiteral("/k%1.mp3.tmp").arg(i));
            if (size > 0) {
                ++partial;
                QCOMPARE(size % B, qint64(0));
            }
        }
        QCOMPARE(partial, 3);
        DownloadMusicXmlManager file;
        QList<int> stored;
        for (const DownloadMusicTask &task : file.readRecord())
            stored << task.state;
        QCOMPARE(stored, (QList<int>{2, 2, 2, 2}));
    }

    // Only finished tasks become songs; a row still downloading, or one
    // beyond the list, is left out, and nothing is sent for none.
    void finishedTasksGoToTheLists()
    {
        Fault hang;
        hang.stallAfter = 1000;
        m_control->AddNewTask({serve(1000), serve(1000), serve(B * 2, hang)});
        QTRY_COMPARE(states(m_control), (QList<int>{4, 4, 1}));
        QSignalSpy play(m_control, &DownloadMusicControl::SignalPlayDownloadTaskToDefList);
        QSignalSpy fav(m_control, &DownloadMusicControl::SignalAddDownloadTaskToFavList);
        QSignalSpy fresh(m_control, &DownloadMusicControl::SignalAddDownloadTaskToNewList);
        QSignalSpy def(m_control, &DownloadMusicControl::SignalAddDownloadTaskToDefList);
        const auto names = [](const QList<QVariant> &sent) {
            QStringList out;
            for (const DownloadMusicTask &task : sent.at(0).value<QList<DownloadMusicTask>>())
                out << task.filename;
            return out;
        };
        const QString first = m_control->tasks().at(0).filename;
        const QString second = m_control->tasks().at(1).filename;
        m_control->PlayTask({2, 0, 99});
        QCOMPARE(play.count(), 1);
        QCOMPARE(names(play.at(0)), QStringList{first});
        m_control->PlayTask({2});
        m_control->AddToDefPlayList({2});
        QCOMPARE(play.count() + def.count(), 1);
        m_control->AddToFavPlayList({0}, QStringLiteral("Road"));
        m_control->AddToNewPlayList({0});
        QCOMPARE(fav.count() + fresh.count(), 0); // nobody logged in
        QVERIFY(DownloadMusicControl::FavListNames().isEmpty());
        m_control->AddToDefPlayList({1, 2});
        QCOMPARE(def.count(), 1);
        QCOMPARE(names(def.at(0)), QStringList{second});
        m_control->SlotLoginStatus(true);
        m_control->AddToFavPlayList({1, 2, 0}, QStringLiteral("Road"));
        m_control->AddToNewPlayList({2});
        QCOMPARE(fresh.count(), 0);
        QCOMPARE(fav.count(), 1);
        QCOMPARE(fav.at(0).at(1).toString(), QStringLiteral("Road"));
        QCOMPARE(names(fav.at(0)), (QStringList{second, first}));
    }

    // The task file follows the tasks while they download: every change of
    // state at once, progress at most every storeIntervalMs, each record in
    // the form a restart finds with no thread behind it.
    void theTaskFileFollowsTheTasks()
    {
        DownloadMusicControl::storeIntervalMs = 300;
        Fault hang; // the second block falls silent
        hang.stallAfter = 1000;
        hang.firstHit = 2;
        DownloadMusicTask path = serve(1000);
        const QByteArray pathSong = m_songs.value(path.filename);
        path.filename = m_dir + QStringLiteral("/elsewhere/named.mp3");
        const DownloadMusicTask slowOne = serve(B * 3, slow(400000));
        const DownloadMusicTask hung = serve(B * 2, hang);
        const DownloadMusicTask failing = serve(1000, [] { Fault f; f.status = 404; return f; }());
        QSignalSpy updates(m_control, &DownloadMusicControl::SignalTaskStatusData);
        m_control->AddNewTask({path, slowOne, hung, failing});
        const auto stored = [] {
            QList<DownloadMusicTask> tasks = DownloadMusicXmlManager().readRecord();
            QStringList out;
            for (const DownloadMusicTask &task : tasks)
                out << QStringLiteral("%1:%2").arg(task.state).arg(task.downloaded >= B ? "B+" : "0");
            return out.join(' ');
        };
        // Running tasks are stored paused; a finished one and a failed one
        // as they are.
        QTRY_COMPARE(stored().section(QLatin1Char(' '), 3), QStringLiteral("5:0"));
        QCOMPARE(stored().section(QLatin1Char(' '), 0, 1), QStringLiteral("4:0 2:0"));
        // A path as the file name is its last component, and no folder is made.
        QCOMPARE(m_control->tasks().at(0).filename, QStringLiteral("named.mp3"));
        QCOMPARE(DownloadMusicXmlManager().readRecord().at(0).filename, QStringLiteral("named.mp3"));
        QCOMPARE(fileSha256(m_dir + "/named.mp3"), sha256(pathSong));
        QVERIFY(!QFileInfo::exists(m_dir + "/elsewhere"));
        // Progress reaches the file within the interval, not only at exit.
        QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("4:0 2:B+ 2:B+ 5:0"), 10000);
        m_control->PauseTask({2});
        QTRY_COMPARE(stored(), QStringLiteral("4:0 2:B+ 2:B+ 5:0"));
        QTRY_COMPARE_WITH_TIMEOUT(states(m_control).value(1), 4, 20000);
        QTRY_COMPARE(stored(), QStringLiteral("4:0 4:B+ 2:B+ 5:0"));
        const DownloadMusicTask finished = DownloadMusicXmlManager().readRecord().at(1);
        QVERIFY(!finished.completetime.isEmpty());
        // A started task shows a number for its speed from its first report.
        QVERIFY(!updates.isEmpty());
        for (const QList<QVariant> &update : updates) {
            const DownloadMusicTask task = update.at(1).value<DownloadMusicTask>();
            if (task.state == DownloadMusicTask::Downloading)
                QVERIFY2(!task.speed.isEmpty(), qPrintable(task.filename));
        }
        DownloadMusicControl::storeIntervalMs = 2000;
    }

    // Reports that a thread queued before its task was restarted never reach
    // the row: the restarted task shows only its new thread's progress.
    void reportsOfAnEndedThreadAreDropped()
    {
        const DownloadMusicTask task = serve(B * 4, slow(2000000));
        m_control->AddNewTask({task});
        QTRY_VERIFY(m_control->tasks().at(0).downloaded > 0);
        // The new thread gets nothing from the server.
        Fault silent;
        silent.stallAfter = 0;
        m_service.setFault("/c/" + std::to_string(m_serial) + ".mp3", silent);
        // Reports pile up while the GUI thread is busy, then the restart.
        QThread::msleep(400);
        QSignalSpy updates(m_control, &DownloadMusicControl::SignalTaskStatusData);
        m_control->RestartTask({0});
        // Long enough for stale reports to show; the new thread's first
        // report may come later on a busy machine.
        QTest::qWait(600);
        QTRY_VERIFY(!updates.isEmpty());
        for (const QList<QVariant> &update : updates) {
            const DownloadMusicTask shown = update.at(1).value<DownloadMusicTask>();
            QCOMPARE(shown.downloaded, qint64(0));
            QCOMPARE(shown.state, int(DownloadMusicTask::Downloading));
        }
        QCOMPARE(m_control->tasks().at(0).downloaded, qint64(0));
        // The thread let go of is deleted once it has finished.
        QTRY_COMPARE(m_control->scheduler()->endingCount(), 0);
    }

    // Ending the threads waits at most its bound; a thread stuck beyond it
    // is left running, neither deleted nor waited for.
    void stopAllWaitsNoLongerThanItsBound()
    {
        DownloadMusicThreadManager scheduler;
        DownloadMusicTask stuck = serve(B * 4, slow(200000));
        DownloadMusicTask free = serve(B * 4, slow(200000));
        scheduler.addDownload(stuck);
        scheduler.addDownload(free);
        QCOMPARE(scheduler.running().size(), 2);
        QPointer<DownloadMusicThread> held = scheduler.running().at(0);
        QPointer<DownloadMusicThread> ending = scheduler.running().at(1);
        QTRY_VERIFY(held->isRunning() && ending->isRunning());
        QObject *blocker = holdUp(held, 2500);
        QElapsedTimer clock;
        clock.start();
        scheduler.stopAll(300);
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(ending.isNull()); // ended in time: deleted
        QVERIFY(!held.isNull());
        QVERIFY(held->isRunning());
        QCOMPARE(scheduler.heldCount(), 0);
        // Nothing deletes it when it ends at last.
        QTRY_VERIFY_WITH_TIMEOUT(held->isFinished(), 5000);
        QTest::qWait(100);
        QVERIFY(!held.isNull());
        delete blocker;
        held->deleteLater();
        QTRY_VERIFY(held.isNull());
    }

    // A thread deleted later while it is still busy goes once it has ended;
    // the GUI thread does not wait for it meanwhile.
    void deleteLaterOfABusyThreadWaitsForItsEnd()
    {
        DownloadMusicThreadManager scheduler;
        DownloadMusicTask task = serve(B * 4, slow(200000));
        scheduler.addDownload(task);
        QPointer<DownloadMusicThread> thread = scheduler.running().at(0);
        QTRY_VERIFY(thread->isRunning());
        QObject *blocker = holdUp(thread, 1500);
        scheduler.deleteDownload(task); // lets it go: deleted once it ends
        thread->deleteLater();
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(300);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!thread.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 5000);
        delete blocker;
    }

    void openTaskFolder()
    {
        DownloadMusicTask task = serve(1000);
        task.dir = HarmovoTest::scratchDir(QStringLiteral("a b#c"));
        m_control->AddNewTask({task});
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        m_control->SlotOpenTaskDir(0);
        m_control->SlotOpenTaskDir(5);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.at(0).toLocalFile(), task.dir + "/");
        QVERIFY(recorder.urls.at(0).toString(QUrl::FullyEncoded).contains("a%20b%23c"));
        QVERIFY(recorder.urls.at(0).toString().startsWith("file:///"));
        QVERIFY(!recorder.urls.at(0).toString().startsWith("file:////"));
    }
};

HARMOVO_TEST_MAIN_CORE(TestDownloadControl)
#include "tst_downloadcontrol.moc"
