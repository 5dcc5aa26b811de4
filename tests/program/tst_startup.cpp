// The staged program's start-up and shutdown, run as a process: the per-user
// single-instance lock and the hand-over of files, what every start writes
// and creates, and a quit without warnings.

#include "app/core/XmlLimits.h"
#include "app/playlists/MusicXmlParse.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

namespace {

// Reads the host from the same ini file that HARMOVO_INSTALLATION names in the test's own
// environment, so the expected value follows the installation and is not repeated as a literal
// here.
QString installationHost()
{
    return QSettings(qEnvironmentVariable("HARMOVO_INSTALLATION"), QSettings::IniFormat)
        .value(QStringLiteral("Service/Host"))
        .toString();
}

// Makes the parent folders first, because opening a file for writing creates the file but not its
// folder. QVERIFY returns from this helper alone: a failed open is recorded, yet the calling test
// goes on to its next statement.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Parses the stored list anew at each call, so QTRY_COMPARE can poll it while the running program
// is still writing. The sources keep the order of the list.
QStringList localListSources(const ProgramHome &home)
{
    QStringList sources;
    MusicXmlParse parser;
    for (const MB::MusicInfor &song : parser.GetMusicList(home.dataDir() + QStringLiteral("/playlist/def.xml")))
        sources << song.src;
    return sources;
}

// A file that cannot be opened gives an empty array, which compares equal to an empty file. A
// comparison therefore notices a lost file only where the expected bytes are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The usage events of the install and update rules, as "Install 2.0.1" …
QStringList installEvents(const QStringList &reports)
{
    QStringList events;
    for (const QString &line : reports) {
        // Cuts the six characters of "event ", so "event Update 1.9 2.0.1" becomes "Update 1.9
        // 2.0.1". The order of the reports is kept, and the callers compare it.
        if (line.startsWith(QLatin1String("event Install")) || line.startsWith(QLatin1String("event Update")))
            events << line.mid(6);
    }
    return events;
}

// Matches at the start of a line, unlike QStringList::filter with a plain string, which finds the
// text anywhere in it.
bool anyReportStartsWith(const QStringList &reports, const QString &start)
{
    for (const QString &line : reports) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the slots in the order declared here; a slot's _data partner runs first and the
// body once for each of its rows, so the two names must stay in step. The tests share no members:
// each builds its own ProgramHome and puts its settings, lists or lock file there before the
// program starts.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void secondStartHandsOverItsFilesAndEnds();
    void secondStartWithoutFilesLeavesTheFirstAlone();
    void audioDecodingIsLoadedWhenFirstNeeded();
    void killedWhileFilesArriveKeepsTheStoredList_data();
    void killedWhileFilesArriveKeepsTheStoredList();
    void versionAndHostAreWrittenAtEveryStart();
    void foldersExistAfterStart();
    void leftOverLockIsRecovered_data();
    void leftOverLockIsRecovered();
    void unusableLockStartsWithAWarning();
    void waylandSessionAsksForXcb();
    void quitEndsCleanly_data();
    void quitEndsCleanly();
    void brokenInstallationStopsBeforeAnyList_data();
    void brokenInstallationStopsBeforeAnyList();
    void damagedListIsReportedOnceWithItsKeptCopy_data();
    void damagedListIsReportedOnceWithItsKeptCopy();
    void installAndUpdateEvents_data();
    void installAndUpdateEvents();
    void everyQuitPathRecordsOneStop_data();
    void everyQuitPathRecordsOneStop();
};

// Two processes run on one home. The second has to end quickly without a window, and the first has
// to receive the one usable file, while settings changed behind its back stay as they are.
void TestStartup::secondStartHandsOverItsFilesAndEnds()
{
    ProgramHome home;
    ProgramProcess first(home);
    QVERIFY(first.startAndWaitReady());
    // What the second start must not rewrite.
    home.setSetting(QStringLiteral("VERSION"), QStringLiteral("stale"));
    home.setSetting(QStringLiteral("HOST"), QStringLiteral("http://stale.invalid"));

    const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
    QVERIFY(!tone.isEmpty());
    QDir().mkpath(home.path() + QStringLiteral("/music"));
    QVERIFY(QFile::copy(tone, home.path() + QStringLiteral("/music/song.mp3")));
    // A folder with a song's suffix shows that the name alone does not decide what is handed over.
    // The name missing.mp3 is given below without being created.
    QDir().mkpath(home.path() + QStringLiteral("/music/folder.mp3"));
    // The names are relative, while the first program must report the full path, so the hand-over
    // also has to resolve them.
    ProgramProcess second(home, {QStringLiteral("music/song.mp3"), QStringLiteral("music/missing.mp3"),
                                 QStringLiteral("music/folder.mp3")});
    // Started before the process, so the time covers its whole life. The ten seconds only bound a
    // hang; the requirement is five: an exit after seven passes the wait and fails the clock
    // check.
    QElapsedTimer clock;
    clock.start();
    second.start();
    QVERIFY(second.waitForExit(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!anyReportStartsWith(second.reports(), QStringLiteral("shown")),
             qPrintable(second.reports().join(QLatin1Char('\n'))));
    QVERIFY2(clock.elapsed() < 5000, "the second start did not end at once");

    // Only the existing regular file arrives, as a file opened from the desktop.
    QVERIFY(first.waitForReport(QStringLiteral("file-open ") + home.path() + QStringLiteral("/music/song.mp3")));
    // Leaves time for an unwanted report about the missing name or the folder. Counting straight
    // after the expected line could miss a later one.
    QTest::qWait(300);
    QCOMPARE(first.reports().filter(QStringLiteral("file-open")).size(), 1);
    QVERIFY(first.isRunning());
    // It joined the local list.
    QTRY_COMPARE(localListSources(home), QStringList(home.path() + QStringLiteral("/music/song.mp3")));
    // Read after the song has reached the list, so the check covers the second start as well as
    // the first program's work on the file.
    QCOMPARE(home.setting(QStringLiteral("VERSION")).toString(), QStringLiteral("stale"));
    QCOMPARE(home.setting(QStringLiteral("HOST")).toString(), QStringLiteral("http://stale.invalid"));
    QVERIFY(first.quit());
    QCOMPARE(first.exitCode(), 0);
}

// With nothing to hand over, the second process must end without a single report, and the first
// must see no opened file.
void TestStartup::secondStartWithoutFilesLeavesTheFirstAlone()
{
    ProgramHome home;
    ProgramProcess first(home);
    QVERIFY(first.startAndWaitReady());
    ProgramProcess second(home);
    second.start();
    QVERIFY(second.waitForExit(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.reports().isEmpty());
    // A completed command shows that the first program still answers, before its reports are
    // searched for an opened file.
    QVERIFY(first.command(QStringLiteral("SlotStopRestoreLyrics")));
    QVERIFY(first.reports().filter(QStringLiteral("file-open")).isEmpty());
    QVERIFY(first.quit());
}

namespace {

// Linux lists the files mapped into a process in /proc/<pid>/maps, so a loaded library appears
// there by its path. The search is for a substring, so a file name with a version suffix matches
// too. False also comes back when the list cannot be opened, so a negative answer means something
// only for a process known to be running.
bool mapsLibrary(qint64 pid, const QString &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}

} // namespace

// FFmpeg and the libraries it brings are loaded with the first song, not at
// start.
void TestStartup::audioDecodingIsLoadedWhenFirstNeeded()
{
    ProgramHome home;
    const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
    QVERIFY(!tone.isEmpty());
    QDir().mkpath(home.path() + QStringLiteral("/music"));
    QVERIFY(QFile::copy(tone, home.path() + QStringLiteral("/music/first.mp3")));
    ProgramProcess first(home);
    QVERIFY(first.startAndWaitReady());
    // Must come before any song is handed over; afterwards the libraries may rightly be mapped.
    QVERIFY(!mapsLibrary(first.pid(), QStringLiteral("libavcodec")));
    QVERIFY(!mapsLibrary(first.pid(), QStringLiteral("libharmovo-codec")));

    ProgramProcess second(home, {QStringLiteral("music/first.mp3")});
    second.start();
    QVERIFY(second.waitForExit(10000));
    // Polled, because the exit of the second process does not mean that the first has already
    // opened the song.
    QTRY_VERIFY_WITH_TIMEOUT(mapsLibrary(first.pid(), QStringLiteral("libavcodec")), 10000);
    QVERIFY(first.quit());
}

// The delays count from the exit of the second process. Which phase the kill really hits depends
// on the machine, so the row names are aims, and the test accepts either the old list or the full
// new one.
void TestStartup::killedWhileFilesArriveKeepsTheStoredList_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::newRow("at once") << 0;
    QTest::newRow("while the tags are read") << 60;
    QTest::newRow("while the list is written") << 250;
}

// A kill at an arbitrary moment must leave a list file that is complete, be it the one from before
// or the one with all the songs.
void TestStartup::killedWhileFilesArriveKeepsTheStoredList()
{
    QFETCH(int, afterMs);
    ProgramHome home;
    const QString listFile = home.dataDir() + QStringLiteral("/playlist/def.xml");
    const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
    QVERIFY(!tone.isEmpty());
    QDir().mkpath(home.path() + QStringLiteral("/music/many"));
    QList<MB::MusicInfor> stored;
    QStringList files;
    for (int i = 0; i < 3000; ++i) {
        const QString path = home.path() + QStringLiteral("/music/many/%1.mp3").arg(i);
        // A link is quick to make for 3000 files; the copy is the fallback where linking fails.
        QVERIFY(QFile::link(tone, path) || QFile::copy(tone, path));
        // The first three songs form the stored list and the other 2997 are handed over, so the
        // two groups do not overlap.
        if (i < 3) {
            MB::MusicInfor song;
            song.Title = QStringLiteral("kept %1").arg(i);
            song.src = path;
            stored << song;
        } else {
            files << path;
        }
    }
    QDir().mkpath(home.dataDir() + QStringLiteral("/playlist"));
    QVERIFY(MusicXmlParse().SaveListMode(stored, listFile, QString(), 0, false, QDateTime::currentDateTime()));

    ProgramProcess first(home);
    QVERIFY(first.startAndWaitReady());
    ProgramProcess second(home, files);
    second.start();
    QVERIFY(second.waitForExit(20000));
    QTest::qWait(afterMs);
    // Ends the program without asking it to quit, so the list cannot owe its state to an orderly
    // shutdown.
    first.kill();

    QFile file(listFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The well-formedness check reads from a device and the parser takes bytes. The buffer lets
    // both judge the same single read of the file.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(MusicXmlParse::IsWellFormed(&buffer));
    const QList<MB::MusicInfor> songs = MusicXmlParse().ParseCrytionData(bytes);
    // 3 is the untouched list and 3 + 2997 = 3000 the finished one; a number in between would be a
    // half-taken list. In both cases the stored songs must still come first, in their order.
    QVERIFY(songs.size() == 3 || songs.size() == 3000);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(songs.at(i).src, stored.at(i).src);
}

void TestStartup::versionAndHostAreWrittenAtEveryStart()
{
    ProgramHome home;
    home.setSetting(QStringLiteral("VERSION"), QStringLiteral("1.0"));
    home.setSetting(QStringLiteral("HOST"), QStringLiteral("http://changed.by.hand.invalid"));
    // The first round meets the values set above, the second a host spoilt again at the end of the
    // round. Both therefore show a rewrite of the host, not just a value left from the start
    // before.
    for (int start = 0; start < 2; ++start) {
        ProgramProcess program(home);
        QVERIFY(program.startAndWaitReady());
        QCOMPARE(home.setting(QStringLiteral("VERSION")).toString(), QStringLiteral("2.0.1"));
        QCOMPARE(home.setting(QStringLiteral("HOST")).toString(), installationHost());
        QVERIFY(program.quit());
        home.setSetting(QStringLiteral("HOST"), QStringLiteral("http://again.invalid"));
    }
    // The test stores no InstallVersion itself, so this value comes from the program.
    QCOMPARE(home.setting(QStringLiteral("InstallVersion")).toString(), QStringLiteral("2.0.1"));
}

void TestStartup::foldersExistAfterStart()
{
    ProgramHome home;
    // A folder that exists keeps what it holds.
    writeFile(home.dataDir() + QStringLiteral("/LRC/kept.lrc"), "[00:01.00]x\n");
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // The names are relative to the data folder. Each is also passed as the failure message, so a
    // failed row names the missing folder.
    for (const char *sub : {"cache", "download", "download/cache", "LRC", "PIC", "User", "db", "playlist", "update"})
        QVERIFY2(QFileInfo(home.dataDir() + QLatin1Char('/') + QLatin1String(sub)).isDir(), sub);
    // Unlike the others, this folder lies under the home itself, not the data folder.
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/Music/QuzoDownload")).isDir());
    QVERIFY(QFileInfo::exists(home.dataDir() + QStringLiteral("/LRC/kept.lrc")));
    QVERIFY(program.quit());
}

void TestStartup::leftOverLockIsRecovered_data()
{
    QTest::addColumn<QByteArray>("lock");
    // A null array, as opposed to the empty but non-null one in the next row. The test tells them
    // apart with isNull, since comparing them with == would find them equal.
    QTest::newRow("crashed instance") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("garbage") << QByteArray("not a lock\n");
    // Process 1 exists on a running Linux system, so this lock names a live process, and a check
    // for a dead one would not be enough to recover it.
    QTest::newRow("process that is not the player") << QByteArray("1\nsomething-else\n\n");
}

void TestStartup::leftOverLockIsRecovered()
{
    QFETCH(QByteArray, lock);
    ProgramHome home;
    // The null row gets its lock from a real run that is killed; the other rows write the file by
    // hand.
    if (lock.isNull()) {
        ProgramProcess crashed(home);
        QVERIFY(crashed.startAndWaitReady());
        crashed.kill();
        // The precondition of this row: without a file left behind, the start below would have
        // nothing to recover.
        QVERIFY(QFileInfo::exists(home.runtimeDir() + QStringLiteral("/harmovo.lock")));
    } else {
        writeFile(home.runtimeDir() + QStringLiteral("/harmovo.lock"), lock);
    }
    ProgramProcess program(home);
    QVERIFY2(program.startAndWaitReady(), qPrintable(program.errorLines().join(QLatin1Char('\n'))));
    QVERIFY(program.foreignLines().isEmpty());
    // And it is the one instance again.
    ProgramProcess second(home);
    // Only a lock that is really held makes another start end at once with code 0 and no reports.
    second.start();
    QVERIFY(second.waitForExit(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.reports().isEmpty());
    QVERIFY(program.quit());
}

void TestStartup::unusableLockStartsWithAWarning()
{
    ProgramHome home;
    // A folder in the place of the lock file cannot be opened for writing as a file, so no lock
    // can be taken there. The program must still start, and say so exactly once.
    QVERIFY(QDir().mkpath(home.runtimeDir() + QStringLiteral("/harmovo.lock")));
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    QVERIFY2(program.foreignLines().filter(QStringLiteral("starting without it")).size() == 1,
             qPrintable(program.errorLines().join(QLatin1Char('\n'))));
    QVERIFY(program.quit());
    QCOMPARE(program.exitCode(), 0);
}

void TestStartup::waylandSessionAsksForXcb()
{
    // No display at all here: the program cannot start, and Qt names the
    // platforms it tried.
    ProgramHome home;
    QProcessEnvironment wayland;
    wayland.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-harmovo-test"));
    wayland.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97531"));
    ProgramProcess program(home, QStringList(), wayland, QString(), {QStringLiteral("QT_QPA_PLATFORM")});
    program.start();
    QVERIFY(program.waitForExit());
    // Qt aborts when no platform plugin can be started, which is not a normal exit, so either a
    // crash status or a nonzero code counts as the failed start.
    QVERIFY(program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0);
    // Qt tries the platform it was asked for: xcb, never Wayland first.
    const QString said = program.errorLines().join(QLatin1Char('\n'));
    QVERIFY2(said.contains(QLatin1String("plugin \"xcb\"")) && !said.contains(QLatin1String("plugin \"wayland\""))
                 && !said.contains(QLatin1String("wl_display")),
             qPrintable(said));
    // A start that fails this way must leave no lock file for the next one.
    QVERIFY(!QFileInfo::exists(home.runtimeDir() + QStringLiteral("/harmovo.lock")));
}

void TestStartup::quitEndsCleanly_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("compact");
    QTest::newRow("idle") << false << false;
    QTest::newRow("playing") << true << false;
    QTest::newRow("playing in compact mode") << true << true;
}

void TestStartup::quitEndsCleanly()
{
    QFETCH(bool, playing);
    QFETCH(bool, compact);
    ProgramHome home;
    QStringList files;
    if (playing) {
        AudioFixtures::Tone tone;
        // Longer than the one-second wait further down, so that the quit is meant to come while
        // the song still plays.
        tone.seconds = 5;
        files << AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), tone);
        QVERIFY(!files.first().isEmpty());
    }
    ProgramProcess program(home, files);
    QVERIFY(program.startAndWaitReady());
    if (compact)
        QVERIFY(program.command(QStringLiteral("SlotMiniApplication")));
    if (playing)
        QTRY_COMPARE(localListSources(home), files);
    // The engine's thread runs while the song plays.
    QTest::qWait(playing ? 1000 : 0);
    QVERIFY(program.quit());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // No Qt warning, no failed name-based connection.
    QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    // The engine's thread was joined before the application object went.
    const QStringList threads = program.reports().filter(QRegularExpression(QStringLiteral("^threads ")));
    // Exactly one such report is required, and the next line relies on it when it takes the first.
    QCOMPARE(threads.size(), 1);
    // Linux keeps at most 15 characters of a thread's name, so the name is searched in its cut
    // form: "BassPlayerThrea" has exactly 15. A longer text would not match even with the thread
    // still running.
    QVERIFY2(!threads.first().contains(QLatin1String("BassPlayerThrea")), qPrintable(threads.first()));
    QVERIFY(!QFileInfo::exists(home.runtimeDir() + QStringLiteral("/harmovo.lock")));
    QVERIFY(!QFileInfo::exists(home.runtimeDir() + QStringLiteral("/harmovo.socket")));
}


void TestStartup::brokenInstallationStopsBeforeAnyList_data()
{
    QTest::addColumn<QByteArray>("content");  // null: no installation file at all
    // Present in every row that has a file, so the key is what these rows differ in.
    const QByteArray service("[Service]\nHost=http://127.0.0.1:18081\n");
    QTest::newRow("no key") << service;
    QTest::newRow("empty key") << QByteArray("[Cipher]\nKeyText=\n") + service;
    QTest::newRow("malformed key") << QByteArray("[Cipher]\nKeyText=\"{3F2504E0}\"\n") + service;
    QTest::newRow("no file") << QByteArray();
}

// A list and a host are stored beforehand so that the test can show, after the refused start, that
// neither was touched.
void TestStartup::brokenInstallationStopsBeforeAnyList()
{
    QFETCH(QByteArray, content);
    ProgramHome home;
    const QString tone = AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone());
    const QString list = home.dataDir() + QStringLiteral("/playlist/def.xml");
    QDir().mkpath(QFileInfo(list).path());
    MB::MusicInfor song;
    song.src = tone;
    song.Title = QStringLiteral("Kept");
    QVERIFY(MusicXmlParse().SaveListMode({song}, list, QString(), 0, false, QDateTime::currentDateTime()));
    const QByteArray before = readFile(list);
    home.setSetting(QStringLiteral("HOST"), QStringLiteral("http://before.invalid"));

    const QString installation = home.path() + QStringLiteral("/installation.ini");
    // For the null row nothing is written, but the variable below still names the path, so the
    // program is sent to a file that does not exist.
    if (!content.isNull())
        writeFile(installation, content);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation);
    ProgramProcess program(home, QStringList(), env);
    program.start();
    QVERIFY(program.waitForExit());
    // A normal exit with a nonzero code: the program refuses in an orderly way and does not crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);

    const QStringList boxes = ProgramProcess::boxTexts(program.reports());
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.at(0).contains(installation), qPrintable(boxes.at(0)));
    // A missing file is reported by its path alone; where the file exists, the box must also name
    // the entry at fault.
    if (!content.isNull())
        QVERIFY2(boxes.at(0).contains(QLatin1String("KeyText")), qPrintable(boxes.at(0)));
    QVERIFY(!anyReportStartsWith(program.reports(), QStringLiteral("ready")));
    QCOMPARE(readFile(list), before);
    // Equal bytes would not reveal an extra file, so the folder is listed too: no copy such as
    // def.xml.broken may have been made.
    QCOMPARE(QDir(QFileInfo(list).path()).entryList(QDir::Files), QStringList{QStringLiteral("def.xml")});
    QCOMPARE(home.setting(QStringLiteral("HOST")).toString(), QStringLiteral("http://before.invalid"));
}

void TestStartup::damagedListIsReportedOnceWithItsKeptCopy_data()
{
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray head("<?xml version= '1.0'?><playlist createtime=\"20240101000000000\"><songs>");
    QTest::newRow("truncated") << head + "<song src=\"MURL:";
    // Each would hold the start for seconds to minutes in the readers.
    QByteArray wide = head + "<song";
    // Each attribute gets a name of its own, a0, a1 and so on, because XML forbids the same
    // attribute twice in a tag. Repeated names would make the text malformed, and the row would no
    // longer test the sheer number.
    for (int i = 0; i < 30000; ++i)
        wide += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("30,000 attributes on a song") << wide + "/></songs></playlist>";
    // One XML comment of exactly 64 KiB: four characters open it, three close it, and 65,529
    // spaces lie between, 65,536 bytes in all.
    const QByteArray run = "<!--" + QByteArray(64 * 1024 - 7, ' ') + "-->";
    // The division rounds down, so one more block always passes the limit. For 64 MiB, as in the
    // row's name, that is 1024 + 1 blocks, with the head and the closing tags on top.
    QTest::newRow("over 64 MiB")
        << head + run.repeated(int(XmlLimits::kMaxBytes / run.size()) + 1) + "</songs></playlist>";
}

void TestStartup::damagedListIsReportedOnceWithItsKeptCopy()
{
    QFETCH(QByteArray, damaged);
    ProgramHome home;
    const QString list = home.dataDir() + QStringLiteral("/playlist/def.xml");
    const QByteArray truncated = damaged;
    writeFile(list, truncated);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // Polled, because the box may appear only after the program has reported itself ready.
    QTRY_COMPARE(ProgramProcess::boxTexts(program.reports()).size(), 1);
    QVERIFY(program.command(QStringLiteral("SlotStopRestoreLyrics")));  // the start is over
    QVERIFY(program.quit());
    const QStringList boxes = ProgramProcess::boxTexts(program.reports());
    // Counted again after the quit, so that a second box appearing later in the start is caught
    // too.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.at(0).contains(list + QStringLiteral(".broken")), qPrintable(boxes.at(0)));
    // The kept copy must hold the damaged bytes unchanged, not a repaired or shortened form.
    QCOMPARE(readFile(list + QStringLiteral(".broken")), truncated);

    // The list that replaced it is sound: the next start says nothing.
    ProgramProcess again(home);
    QVERIFY(again.startAndWaitReady());
    // Waits out the start as before, so that an absent box is not merely a late one.
    QVERIFY(again.command(QStringLiteral("SlotStopRestoreLyrics")));
    QVERIFY(again.quit());
    QVERIFY(ProgramProcess::boxTexts(again.reports()).isEmpty());
}

void TestStartup::installAndUpdateEvents_data()
{
    QTest::addColumn<QString>("installed");  // InstallVersion before the start; empty: none
    QTest::addColumn<QStringList>("events");
    QTest::newRow("first start") << QString() << QStringList{QStringLiteral("Install 2.0.1")};
    // The lists are compared in order: the update, with the old and the new version, has to come
    // before the install.
    QTest::newRow("new version") << QStringLiteral("1.9")
                                 << QStringList{QStringLiteral("Update 1.9 2.0.1"), QStringLiteral("Install 2.0.1")};
    QTest::newRow("same version") << QStringLiteral("2.0.1") << QStringList();
}

void TestStartup::installAndUpdateEvents()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, events);
    ProgramHome home;
    // For a first start the key is left out altogether, not stored as an empty text.
    if (!installed.isEmpty())
        home.setSetting(QStringLiteral("InstallVersion"), installed);
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // Taken before the command, so only the lines that follow the request are compared.
    const int from = program.reports().size();
    QVERIFY(program.command(QStringLiteral("events")));
    QCOMPARE(installEvents(program.reports().mid(from)), events);
    // The same in all three rows, also where no event is expected.
    QCOMPARE(home.setting(QStringLiteral("InstallVersion")).toString(), QStringLiteral("2.0.1"));
    QVERIFY(program.quit());
}

void TestStartup::everyQuitPathRecordsOneStop_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("closeQuits");  // the stored answer of the close prompt: quit
    QTest::newRow("tray quit") << QStringLiteral("SlotDeskTrayOption:351") << false;
    QTest::newRow("close, set to quit") << QStringLiteral("SlotCloseApplication") << true;
}

// Whichever way the program is told to end, one stop has to be recorded, and only once the quit
// has begun.
void TestStartup::everyQuitPathRecordsOneStop()
{
    QFETCH(QString, command);
    QFETCH(bool, closeQuits);
    ProgramHome home;
    // The stored answer belongs to the close row; the tray row runs without these keys.
    if (closeQuits) {
        home.setSetting(QStringLiteral("CloseWindow/ShowMessage"), true);
        home.setSetting(QStringLiteral("CloseWindow/quite"), true);
    }
    ProgramProcess program(home);
    QVERIFY(program.startAndWaitReady());
    // Asked for first, so that the count of zero speaks of events the program has listed.
    QVERIFY(program.command(QStringLiteral("events")));
    QCOMPARE(program.reports().filter(QStringLiteral("event Stop")).size(), 0);
    const int from = program.reports().size();
    program.command(command, 3000);  // the program may be gone before it reports the command done
    QVERIFY(program.waitForExit());
    QCOMPARE(program.exitCode(), 0);
    const QStringList after = program.reports().mid(from);
    // indexOf looks for a line that is exactly "quitting" and gives -1 if there is none, which the
    // next check turns into a failure showing the reports.
    const int quitting = after.indexOf(QStringLiteral("quitting"));
    QVERIFY2(quitting >= 0, qPrintable(after.join(QLatin1Char('\n'))));
    // Counts from the quitting line onward; the anchored pattern takes only the bare event, not a
    // longer line that contains it.
    QCOMPARE(after.mid(quitting).filter(QRegularExpression(QStringLiteral("^event Stop$"))).size(), 1);
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
HARMOVO_TEST_MAIN_CORE(TestStartup)
#include "tst_startup.moc"
