// List files written and read off the GUI thread: what reaches the disk,
// when, and that every direct read, rename, removal or write of a file sees
// the edits made before it; the local list read ahead at start.

#include "app/playlists/ListFileWriter.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/ListPreload.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"
#include "tests/playlists/PlayListTestData.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace PlayListTest;

namespace {

// Hands out a path under the play-list folder with no file there, so leftovers from an earlier run
// cannot count as something the test wrote. The name is appended straight to folder(), which
// therefore has to end in a separator.
QString listFile(const QString &name)
{
    QDir().mkpath(PlayListPaths::folder());
    const QString path = PlayListPaths::folder() + name + QStringLiteral(".xml");
    QFile::remove(path);
    return path;
}

// Reads through GetMusicList, the read that has to wait for the path's queued writes; a test can
// call it right after an edit without settling the writer first.
QString storedTitles(const QString &path)
{
    return titlesOf(MusicXmlParse().GetMusicList(path), QLatin1Char(' '));
}

// Titles run from prefix0 to prefix(count-1) and each song gets its own src, so no two songs of
// one call are duplicates of each other.
QList<MB::MusicInfor> songsNamed(const QString &prefix, int count)
{
    QList<MB::MusicInfor> songs;
    for (int i = 0; i < count; ++i)
        songs << song(prefix + QString::number(i), QDir::homePath() + QStringLiteral("/Music/%1%2.mp3").arg(prefix).arg(i));
    return songs;
}

} // namespace

// Checks the queue between a ListModel and its file. Deferred mode is state of the one
// ListFileWriter instance and outlives a single test, so init() and cleanup() bracket each slot
// with switching it on and off.
class TestListFileWriter : public QObject
{
    Q_OBJECT

    ListFileWriter &writer() { return ListFileWriter::instance(); }

private slots:
    void init() { writer().setDeferred(true); }
    // Switching off also writes what is still queued, so no edit of one test lands on disk during
    // the next.
    void cleanup() { writer().setDeferred(false); }

    // Queues 300 separate inserts, a play and a move on one file. A write lost or applied out of
    // turn would show up as a wrong title sequence.
    void editsReachTheFileInTheirOrder()
    {
        const QString path = listFile(QStringLiteral("edits"));
        ListModel model(QStringLiteral("edits"), path, 0, false);
        QString expected;
        for (const MB::MusicInfor &s : songsNamed(QStringLiteral("s"), 300)) {
            model.InsOneSong(s, -1);
            expected += (expected.isEmpty() ? QString() : QStringLiteral(" ")) + s.Title;
        }
        model.CurrentPlay(299);
        model.MoveItem(299, 0);
        // The last title moves to the front: lastIndexOf finds the space before s299, left() cuts
        // the text there, and the title is put back at the start.
        expected = QStringLiteral("s299 ") + expected.left(expected.lastIndexOf(QLatin1Char(' ')));
        // The read waits for the writes before it.
        QCOMPARE(storedTitles(path), expected);
        writer().settleAll();
        const QList<MB::MusicInfor> stored = MusicXmlParse().GetMusicList(path);
        // The single CurrentPlay(299) counted one play, and that count travelled to row 0 with the
        // song.
        QCOMPARE(stored.first().playNumber, 1);
    }

    // Rename and removal are called while an insert may still be queued. Neither may let that
    // earlier write bring the file back under a path that is gone.
    void renameAndRemovalFollowPendingEdits()
    {
        const QString path = listFile(QStringLiteral("old name"));
        // A rename is refused when the target file exists, so a leftover from an earlier run has
        // to go first.
        QFile::remove(PlayListPaths::folder() + QStringLiteral("new name.xml"));
        ListModel model(QStringLiteral("old name"), path, 0, false);
        model.InsMulSong(songsNamed(QStringLiteral("a"), 2), -1);
        QVERIFY(model.ChangedListModelName(QStringLiteral("new name")));
        writer().settleAll();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(storedTitles(model.GetModelPath()), QStringLiteral("a0 a1"));

        model.InsOneSong(song(QStringLiteral("b"), QDir::homePath() + QStringLiteral("/b.mp3")), -1);
        QVERIFY(model.DelFile());
        writer().settleAll();
        QVERIFY(!QFileInfo::exists(model.GetModelPath()));
    }

    // Save() has to report the real outcome of its write even in deferred mode, where the inserts
    // before it are merely queued.
    void saveWritesAtOnceWithItsResult()
    {
        const QString path = listFile(QStringLiteral("full"));
        ListModel model(QStringLiteral("full"), path, 0, false);
        model.InsMulSong(songsNamed(QStringLiteral("k"), 2), -1);
        QVERIFY(model.Save());
        const QByteArray before = readAll(path);
        {
            // The limit equals the size of the two-song file, so the 52-song document cannot fit
            // and its write fails.
            HarmovoTest::FileSizeLimit limit(rlim_t(before.size()));
            model.InsMulSong(songsNamed(QStringLiteral("m"), 50), -1);
            QVERIFY(!model.Save());
            // Settling inside the scope makes queued writes run under the limit too; after it they
            // would succeed and change the file compared below.
            writer().settleAll();
        }
        QCOMPARE(readAll(path), before);
        QVERIFY(model.Save());
        QCOMPARE(MusicXmlParse().GetMusicList(path).size(), 52);
    }

    void switchingOffWritesWhatIsPendingAndWritesAtOnceAgain()
    {
        const QString path = listFile(QStringLiteral("switch"));
        ListModel model(QStringLiteral("switch"), path, 0, false);
        model.InsMulSong(songsNamed(QStringLiteral("p"), 1000), -1);
        writer().setDeferred(false);
        // Reads the raw bytes instead of calling GetMusicList, which waits for queued writes and
        // would hide one that setDeferred(false) had left behind.
        QCOMPARE(MusicXmlParse().ParseCrytionData(readAll(path)).size(), 1000);
        // Mode 4 empties the list; with deferral off the file must already hold no song when the
        // call returns.
        model.DelOneSong(4, -1);
        QCOMPARE(MusicXmlParse().ParseCrytionData(readAll(path)).size(), 0);
    }

    // The list read ahead is the one its model gets, once; any other list,
    // and a second read, come from the file.
    void listReadAheadGoesToItsModelOnce()
    {
        writer().setDeferred(false);
        const QString path = listFile(QStringLiteral("ahead"));
        const QString other = listFile(QStringLiteral("other"));
        MusicXmlParse parser;
        QVERIFY(parser.SaveListMode(songsNamed(QStringLiteral("a"), 500), path, QString(), 0, false,
                                    QDateTime::currentDateTime()));
        QVERIFY(parser.SaveListMode(songsNamed(QStringLiteral("o"), 2), other, QString(), 0, false,
                                    QDateTime::currentDateTime()));
        ListPreload::start(path);
        // Another list is read from its own file meanwhile.
        ListModel otherModel(QStringLiteral("other"), other, 0, false);
        QCOMPARE(titlesOf(otherModel.GetMusicList(), QLatin1Char(' ')), QStringLiteral("o0 o1"));

        ListModel model(QStringLiteral("ahead"), path, 0, false);
        const QList<MB::MusicInfor> songs = model.GetMusicList();
        QCOMPARE(songs.size(), 500);
        QCOMPARE(songs.first().src, songsNamed(QStringLiteral("a"), 1).first().src);
        // The file now holds one song instead of 500, so a second use of the read-ahead result
        // would be noticed at once.
        QVERIFY(parser.SaveListMode(songsNamed(QStringLiteral("b"), 1), path, QString(), 0, false,
                                    QDateTime::currentDateTime()));
        QCOMPARE(titlesOf(model.ReadPlayList(), QLatin1Char(' ')), QStringLiteral("b0"));
    }

    // Paths and URLs keep their stored text across saves; a changed one is
    // enciphered anew.
    void storedTextsFollowTheSongs()
    {
        const QString path = listFile(QStringLiteral("texts"));
        QList<MB::MusicInfor> songs = songsNamed(QStringLiteral("t"), 3);
        songs[1].libUrl = QStringLiteral("http://127.0.0.1/song?id=1");
        MusicXmlParse parser;
        QVERIFY(parser.SaveListMode(songs, path, QStringLiteral("t"), 0, false, QDateTime::currentDateTime()));
        QList<MB::MusicInfor> read = parser.GetMusicList(path);
        // Three cases in one list: song 0 gets a new path, song 1 loses its URL but keeps its
        // path, and song 2 stays as read. A stored text reused for the wrong song or field would
        // come back as an old value.
        read[0].src = QDir::homePath() + QStringLiteral("/elsewhere.mp3");
        read[1].libUrl.clear();
        QVERIFY(parser.SaveListMode(read, path, QStringLiteral("t"), 0, false, QDateTime::currentDateTime()));
        const QList<MB::MusicInfor> again = parser.GetMusicList(path);
        QCOMPARE(again.at(0).src, read.at(0).src);
        QCOMPARE(again.at(1).src, songs.at(1).src);
        QVERIFY(again.at(1).libUrl.isEmpty());
        QCOMPARE(again.at(2).src, songs.at(2).src);
    }
};

HARMOVO_TEST_MAIN_CORE(TestListFileWriter)
#include "tst_listfilewriter.moc"
