// The task file: its layout, the round trip of every stored field, which
// record update and remove touch, damaged files, and a writer killed at
// random moments.

#include "app/core/XmlLimits.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/playlists/MusicXmlParse.h"
#include "tests/common/TestSupport.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <csignal>

namespace {

// Drives DownloadMusicXmlManager against the file at its own task path: records go in through the
// add calls, and the result is checked in the raw bytes or read back through readRecord or
// parseTasks. Most damaged files are made by editing bytes the manager wrote and putting them back
// with writeFile. The path is shared by the manager, the helpers and the separate writer process,
// so every case relies on init having emptied it first. Values in task follow from n, so an
// expected title or size can be computed instead of kept.
DownloadMusicTask task(int n)
{
    DownloadMusicTask t;
    t.dir = QStringLiteral("/home/u/Music/QuzoDownload");
    t.filename = QStringLiteral("Song %1.mp3").arg(n);
    t.title = QStringLiteral("歌 %1").arg(n);
    // The ampersand and angle brackets here, and the ampersand in the url, must be escaped in the
    // file, so the round trip fails if either the writer or the reader gets that wrong.
    t.artist = QStringLiteral("Band & <Co>");
    t.url = QStringLiteral("http://127.0.0.1/%1.mp3?a=1&b=2").arg(n);
    t.sha = QStringLiteral("X-Key:v%1").arg(n);
    // Gives 201 for task(1), which unreadableNumbersReadAsZero looks for literally in the file, as
    // it does for state 2; a change here must be made there too.
    t.length = 200 + n;
    t.size = 3000000000LL + n; // beyond 2^31
    t.autorename = 0;
    t.state = 2;
    // Also past 2^31 (2147483648), yet below size, as for a partly loaded song.
    t.downloaded = 2500000000LL;
    t.addtime = QStringLiteral("20261226101010123");
    return t;
}

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up in the caller's comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open marks the test failed, but QVERIFY returns only from this helper and the caller
// goes on. The bytes are flushed when the QFile is destroyed on return, so the manager can read
// them at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList titles(const QList<DownloadMusicTask> &tasks)
{
    QStringList out;
    for (const DownloadMusicTask &t : tasks)
        out << t.title;
    return out;
}

// Text in runs of a kilobyte between empty elements: one text past
// XmlLimits::kMaxValueBytes is refused on its own, whatever the file's size.
QByteArray padding(qint64 bytes)
{
    // One run is 1020 letters and the four bytes of the empty element, 1024 in all.
    const QByteArray run = QByteArray(1020, 'x') + "<b/>";
    // Whole runs, then the remainder as plain letters, so the result is exactly as long as asked:
    // 100,000,000 bytes are 97,656 runs and 256 letters.
    return run.repeated(int(bytes / run.size())) + QByteArray(int(bytes % run.size()), 'x');
}

} // namespace

class TestTaskFile : public QObject
{
    Q_OBJECT

    QString path() const { return DownloadMusicXmlManager::taskFilePath(); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the file of another.
    void init()
    {
        // writeFile needs the folder to be there, since QFile creates files but no directories.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile::remove(path());
        // The pattern takes in numbered names such as download.xml.broken.2. A leftover would
        // change the name the next broken file gets, which the tests compare exactly.
        for (const QString &name : QDir(QFileInfo(path()).absolutePath()).entryList({"download.xml.broken*"}))
            QFile::remove(QFileInfo(path()).absolutePath() + "/" + name);
    }

    void firstFileLayout()
    {
        DownloadMusicXmlManager manager;
        QVERIFY(manager.addNewRecord(task(1)));
        const QByteArray bytes = readFile(path());
        // The byte checks fix the line breaks and the indent of three spaces, which are lost once
        // the file is parsed into a document.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE QuzoDownloadMusic>\n"));
        QVERIFY(bytes.contains("\n<downloadmanager>\n   <downloadtask>\n      <songinfo>\n         <dir>"));
        QVERIFY(bytes.contains("\n      <taskinfo>\n         <state>2</state>"));
        QDomDocument document;
        QVERIFY(document.setContent(bytes));
        QCOMPARE(document.doctype().name(), QStringLiteral("QuzoDownloadMusic"));
        const QDomElement record = document.documentElement().firstChildElement();
        // Counts elements only: setContent drops text made of whitespace alone, so the indentation
        // adds no nodes.
        QCOMPARE(record.childNodes().count(), 2);
        // Nine here and five below make fourteen, the number of fields the round trip test finds
        // restored. Storing another field changes one of the two counts.
        QCOMPARE(record.firstChildElement("songinfo").childNodes().count(), 9);
        QCOMPARE(record.firstChildElement("taskinfo").childNodes().count(), 5);
    }

    void roundTripOfTheStoredFields()
    {
        DownloadMusicXmlManager manager;
        DownloadMusicTask stored = task(1);
        // Filled in on purpose: were these fields left empty, the check that they come back empty
        // would pass even if they were stored.
        stored.id = QStringLiteral("not stored");
        stored.album = QStringLiteral("not stored");
        stored.lrc = QStringLiteral("not stored");
        stored.libID = QStringLiteral("not stored");
        stored.speed = QStringLiteral("12");
        DownloadMusicTask finished = task(2);
        finished.state = 4;
        finished.completetime = QStringLiteral("20261226111111999");
        QVERIFY(manager.addNewRecord(stored));
        QVERIFY(manager.addNewRecord(finished));
        const QList<DownloadMusicTask> read = manager.readRecord();
        QCOMPARE(read.size(), 2);
        const DownloadMusicTask &a = read.at(0);
        QCOMPARE(a.dir, stored.dir);
        QCOMPARE(a.filename, stored.filename);
        QCOMPARE(a.title, stored.title);
        QCOMPARE(a.artist, stored.artist);
        QCOMPARE(a.url, stored.url);
        QCOMPARE(a.sha, stored.sha);
        QCOMPARE(a.length, stored.length);
        QCOMPARE(a.size, stored.size);
        QCOMPARE(a.autorename, stored.autorename);
        QCOMPARE(a.state, stored.state);
        QCOMPARE(a.downloaded, stored.downloaded);
        QCOMPARE(a.addtime, stored.addtime);
        // A null and an empty QString compare equal, so this holds whether the reader leaves the
        // field alone or fills it from an empty element.
        QCOMPARE(a.completetime, QString());
        QCOMPARE(a.cachepath, QString());
        for (const QString &unstored : {a.id, a.album, a.lrc, a.libID, a.speed})
            QVERIFY(unstored.isEmpty());
        QCOMPARE(read.at(1).completetime, finished.completetime);
        QCOMPARE(read.at(1).state, 4);
    }

    void unreadableNumbersReadAsZero()
    {
        DownloadMusicXmlManager manager;
        QVERIFY(manager.addNewRecord(task(1)));
        QByteArray bytes = readFile(path());
        bytes.replace("<state>2</state>", "<state>abc</state>");
        // A proper number, but past 2^31 - 1, so it must read as zero like the letters above and
        // not as some wrapped value.
        bytes.replace("<length>201</length>", "<length>99999999999</length>");
        writeFile(path(), bytes);
        const QList<DownloadMusicTask> read = manager.readRecord();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).state, 0);
        QCOMPARE(read.at(0).length, 0);
        // One bad number costs only its own field; the rest of the record is kept.
        QCOMPARE(read.at(0).size, task(1).size);
    }

    void updateAndRemoveTouchTheFirstMatchOnly()
    {
        DownloadMusicXmlManager manager;
        DownloadMusicTask same = task(1);
        DownloadMusicTask otherUrl = task(1);
        otherUrl.url += QStringLiteral("&c=3");
        otherUrl.title = QStringLiteral("other url");
        // The record with the other url stands first, so a match that ignored the difference would
        // show at index 0, and an update that ran on past its first hit would show at index 2.
        for (const DownloadMusicTask &t : {otherUrl, same, same})
            QVERIFY(manager.addNewRecord(t));
        DownloadMusicTask changed = same;
        // The stored record still has state 2, so the update finds it only because state is no
        // part of what identifies a record.
        changed.state = 4;
        QVERIFY(manager.updateRecord(changed));
        QList<DownloadMusicTask> read = manager.readRecord();
        QCOMPARE(read.at(0).state, 2); // the url differs: not a match
        QCOMPARE(read.at(1).state, 4);
        QCOMPARE(read.at(2).state, 2);
        // The states are now 2, 4, 2. Removal takes the first match, the one with state 4,
        // although same still carries 2; the untouched twin stays.
        QVERIFY(manager.removeRecord(same));
        read = manager.readRecord();
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).title, QStringLiteral("other url"));
        QCOMPARE(read.at(1).state, 2);
        DownloadMusicTask absent = task(9);
        QVERIFY(!manager.removeRecord(absent));
        QVERIFY(!manager.updateRecord(absent));
    }

    // A record without songinfo is skipped by every operation, not the end.
    void recordWithoutSongInfoIsSkipped()
    {
        DownloadMusicXmlManager manager;
        for (int n = 1; n <= 5; ++n)
            QVERIFY(manager.addNewRecord(task(n)));
        QByteArray bytes = readFile(path());
        // Starting one byte after the first hit finds the second record's tag.
        const int second = bytes.indexOf("<songinfo>", bytes.indexOf("<songinfo>") + 1);
        // XML names are case-sensitive, so the record now has no songinfo. Both tags are changed,
        // as a mismatched pair would make the whole file malformed instead of one record unusable.
        bytes.replace(second, int(strlen("<songinfo>")), "<songInfo>");
        const int close = bytes.indexOf("</songinfo>", second);
        bytes.replace(close, int(strlen("</songinfo>")), "</songInfo>");
        writeFile(path(), bytes);
        QCOMPARE(titles(manager.readRecord()), (QStringList{"歌 1", "歌 3", "歌 4", "歌 5"}));
        // Records 4 and 5 lie behind the altered one, so update and remove reach them only by
        // stepping over it.
        DownloadMusicTask fifth = task(5);
        fifth.state = 4;
        QVERIFY(manager.updateRecord(fifth));
        QVERIFY(manager.removeRecord(task(4)));
        const QList<DownloadMusicTask> read = manager.readRecord();
        QCOMPARE(titles(read), (QStringList{"歌 1", "歌 3", "歌 5"}));
        QCOMPARE(read.last().state, 4);
    }

    void brokenFileIsKeptAside()
    {
        // Three elements are opened and none closed, so the file is not well-formed.
        const QByteArray broken("<downloadmanager><downloadtask><songinfo>");
        writeFile(path(), broken);
        // Takes the first name for a file kept aside, so the new one must move on to .broken.2 and
        // leave this one as it is.
        writeFile(path() + ".broken", "an older broken file");
        DownloadMusicXmlManager manager;
        // Reading does more than return nothing: it also moves the broken file away, which frees
        // the path for the add below.
        QVERIFY(manager.readRecord().isEmpty());
        QVERIFY(!QFileInfo::exists(path()));
        QCOMPARE(readFile(path() + ".broken.2"), broken);
        QCOMPARE(readFile(path() + ".broken"), QByteArray("an older broken file"));
        QVERIFY(manager.addNewRecord(task(1)));
        QCOMPARE(titles(manager.readRecord()), QStringList{"歌 1"});
    }

    // A file nested too deep for the tree builder's stack, or too large to
    // read without hanging the start, is broken: kept aside unchanged and
    // announced once as a task file; the next add starts anew.
    void tooDeepOrTooLargeIsKeptAside_data()
    {
        QTest::addColumn<int>("depth");  // levels nested inside a record's title
        QTest::addColumn<qint64>("padding"); // bytes of text in a title
        QTest::addColumn<bool>("broken");
        QTest::newRow("100,000 levels") << 100000 << qint64(0) << true;
        // The title already sits four elements deep, so this row reaches kMaxDepth + 4.
        QTest::newRow("deeper than the limit") << XmlLimits::kMaxDepth << qint64(0) << true;
        // Six fewer levels plus the four around them come to kMaxDepth - 2, just inside.
        QTest::newRow("within the limit") << XmlLimits::kMaxDepth - 6 << qint64(0) << false;
        QTest::newRow("100 MB") << 0 << qint64(100) * 1000 * 1000 << true;
        // The 4096 bytes left over make room for the header and the record around the padding.
        QTest::newRow("just under the cap") << 0 << XmlLimits::kMaxBytes - 4096 << false;
    }
    void tooDeepOrTooLargeIsKeptAside()
    {
        QFETCH(int, depth);
        // This local hides the helper function of the same name, hence the ::padding call below.
        QFETCH(qint64, padding);
        QFETCH(bool, broken);
        // The list of names outlives a manager and may still hold files from earlier tests, so it
        // is emptied before anything is measured.
        MusicXmlParse::TakeSetAsideFiles();
        DownloadMusicXmlManager manager;
        QVERIFY(manager.addNewRecord(task(1)));
        QByteArray bytes = readFile(path());
        // Inside the title: the record reads, whatever the title holds.
        QByteArray inner = QByteArray("<b>").repeated(depth) + QByteArray("</b>").repeated(depth)
            + ::padding(padding);
        // Seven is the length of the opening tag, so the insertion lands between the tag and its
        // text.
        const int at = bytes.indexOf("<title>") + 7;
        bytes.insert(at, inner);
        inner.clear();
        writeFile(path(), bytes);
        // Digest and size stand in for the content, so the large buffer can be released before the
        // manager reads the file.
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        const qint64 size = bytes.size();
        bytes.clear();

        const QList<DownloadMusicTask> read = manager.readRecord();
        const QStringList kept = MusicXmlParse::TakeSetAsideFiles();
        if (!broken) {
            QCOMPARE(read.size(), 1);
            QVERIFY(kept.isEmpty());
            return;
        }
        QVERIFY(read.isEmpty());
        QCOMPARE(kept, QStringList{path() + ".broken"});
        QVERIFY(DownloadMusicXmlManager::isSetAsideTaskFile(kept.first()));
        QCOMPARE(QFileInfo(kept.first()).size(), size);
        QCOMPARE(QCryptographicHash::hash(readFile(kept.first()), QCryptographicHash::Sha256), digest);
        QVERIFY(manager.addNewRecord(task(2)));
        // Only the new record is there: nothing is carried over from the file kept aside.
        QCOMPARE(titles(manager.readRecord()), QStringList{"歌 2"});
        QVERIFY(MusicXmlParse::TakeSetAsideFiles().isEmpty()); // announced once
    }

    void aPlayListKeptAsideIsNoTaskFile()
    {
        QVERIFY(!DownloadMusicXmlManager::isSetAsideTaskFile(QFileInfo(path()).absolutePath()
                                                              + "/../playlist/def.xml.broken"));
        // Same folder and same ending, so the base name has to decide.
        QVERIFY(!DownloadMusicXmlManager::isSetAsideTaskFile(QFileInfo(path()).absolutePath() + "/def.xml.broken"));
        QVERIFY(DownloadMusicXmlManager::isSetAsideTaskFile(path() + ".broken.3"));
    }

    void updateRecordsWritesOnceWhatSingleUpdatesWould()
    {
        DownloadMusicXmlManager manager;
        for (int n = 1; n <= 3; ++n)
            QVERIFY(manager.addNewRecord(task(n)));
        // task(7) is not in the file. It neither fails the call nor gets added, so the size stays
        // 3.
        QList<DownloadMusicTask> changed{task(1), task(3), task(7)};
        changed[0].state = 4;
        changed[1].downloaded = 5;
        QVERIFY(manager.updateRecords(changed));
        const QList<DownloadMusicTask> read = manager.readRecord();
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.at(0).state, 4);
        QCOMPARE(read.at(1).downloaded, task(2).downloaded);
        QCOMPARE(read.at(2).downloaded, qint64(5));
    }

    void addNewRecordsAppendsInOrder()
    {
        DownloadMusicXmlManager manager;
        QVERIFY(manager.addNewRecord(task(1)));
        QVERIFY(manager.addNewRecords({task(2), task(3)}));
        // An empty list counts as success and leaves the file's records as they were.
        QVERIFY(manager.addNewRecords({}));
        QCOMPARE(titles(manager.readRecord()), (QStringList{"歌 1", "歌 2", "歌 3"}));
    }

    // A long file is read in pieces at once; whatever its records hold, the
    // tasks are those of one whole read, in order, or none when it is not
    // well-formed.
    void aLongFileReadsAsOneRead_data()
    {
        QTest::addColumn<QByteArray>("after");   // put after every record
        QTest::addColumn<QByteArray>("inside");  // put into every songinfo
        QTest::addColumn<int>("expected");       // tasks read; -1: refused
        QTest::newRow("plain") << QByteArray() << QByteArray() << 4000;
        // This row and the next two put the end tag where a plain byte search would take it for
        // the end of an outer record.
        QTest::newRow("a record's end in a comment") << QByteArray("<!-- </downloadtask> -->") << QByteArray() << 4000;
        QTest::newRow("a record's end in CDATA") << QByteArray() << QByteArray("<x><![CDATA[</downloadtask>]]></x>") << 4000;
        QTest::newRow("a record nested in a record") << QByteArray() << QByteArray("<downloadtask></downloadtask>") << 4000;
        // Doubles the number of downloadtask elements to 8000, of which half give no task.
        QTest::newRow("records without songinfo") << QByteArray("<downloadtask><taskinfo/></downloadtask>") << QByteArray() << 4000;
        // Both insertions are empty; the negative count makes the test body remove one closing
        // tag.
        QTest::newRow("one record cut short") << QByteArray() << QByteArray() << -1;
    }
    void aLongFileReadsAsOneRead()
    {
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, inside);
        QFETCH(int, expected);
        QList<DownloadMusicTask> tasks;
        for (int i = 0; i < 4000; ++i)
            tasks << task(i);
        const QString path = DownloadMusicXmlManager::taskFilePath();
        QVERIFY(DownloadMusicXmlManager::writeTasks(path, tasks));
        QByteArray bytes = readFile(path);
        // No row fills both after and inside, so text put in by one replacement is not multiplied
        // by the other.
        bytes.replace("</downloadtask>", "</downloadtask>" + after);
        bytes.replace("<songinfo>", "<songinfo>" + inside);
        // Removes the eight bytes of one closing title tag, searched from the middle, so the fault
        // lies far from both ends and still has to refuse the whole file.
        if (expected < 0)
            bytes.remove(bytes.indexOf("</title>", bytes.size() / 2), 8);
        // The shift binds tighter than the comparison, so the limit is 1,048,576 bytes, about 262
        // for each of the 4000 records.
        QVERIFY(bytes.size() > 1 << 20);
        QList<DownloadMusicTask> read;
        QCOMPARE(DownloadMusicXmlManager::parseTasks(bytes, &read), expected >= 0);
        // A refused file must leave the list empty, without tasks from the pieces that did parse.
        QCOMPARE(read.size(), qMax(expected, 0));
        for (int i = 0; i < read.size(); ++i) {
            QCOMPARE(read.at(i).title, tasks.at(i).title);
            QCOMPARE(read.at(i).size, tasks.at(i).size);
        }
    }

    // Killed at any moment, the writer leaves a file that parses and holds
    // a run of consecutive records: the list before or after one change.
    void killedWriterLeavesAWholeFile()
    {
        const QString writer = QCoreApplication::applicationDirPath() + "/downloads_taskfilewriter";
        // The fixed seed repeats the same series of waits in each run, though the point reached by
        // the writer still varies.
        QRandomGenerator random(42);
        // Carried across rounds: the file is not removed between them, so the last title may never
        // fall back.
        int lastSeen = -1;
        for (int round = 0; round < 200; ++round) {
            QProcess process;
            process.start(writer, QStringList());
            QVERIFY(process.waitForStarted());
            // Waits 20 to 79 ms, so the kill falls at different stages of the writer's work.
            QTest::qWait(20 + int(random.bounded(60)));
            // Never kill(0): the process may have ended on its own.
            if (process.state() == QProcess::Running && process.processId() > 0)
                ::kill(pid_t(process.processId()), SIGKILL);
            // The process must be gone before the file is read, or it could still be changing it.
            process.waitForFinished();
            // Killed before its first write, the writer leaves no file, which is a valid outcome.
            if (!QFileInfo::exists(path()))
                continue;
            QList<DownloadMusicTask> tasks;
            QVERIFY2(DownloadMusicXmlManager::parseTasks(readFile(path()), &tasks), qPrintable(QString::number(round)));
            QVERIFY(!QFileInfo::exists(path() + ".broken"));
            QVERIFY(tasks.size() <= 4);
            for (int i = 1; i < tasks.size(); ++i)
                QCOMPARE(tasks.at(i).title.toInt(), tasks.at(i - 1).title.toInt() + 1);
            if (!tasks.isEmpty()) {
                QVERIFY(tasks.last().title.toInt() >= lastSeen);
                lastSeen = tasks.last().title.toInt();
                // The size is tied to the title, so a record put together from two different ones
                // would be noticed.
                QCOMPARE(tasks.last().size, qint64(lastSeen) * 1000);
            }
        }
        // Without this the test would pass even if no round had ever found a record.
        QVERIFY(lastSeen > 0);
    }
};

HARMOVO_TEST_MAIN_CORE(TestTaskFile)
#include "tst_taskfile.moc"
