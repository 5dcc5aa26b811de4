/*
 * Runs ListModel's edits on small lists and checks four results together: the song order, the
 * current row, the selection and whether the list file was written. A Fixture builds a model in a
 * known state and deletes its file, so a file found afterwards comes from the operation under
 * test. Titles carry the row a song started on, which makes an expected order readable as text
 * such as "a0 c2 b3". Duplicate removal is also compared with Reference, a slow scan run on a copy
 * of the same state. Sort directions are shared by all models and are reset before each test.
 */
#include "app/playlists/ListModel.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/SortList.h"
#include "tests/common/TestSupport.h"
#include "tests/playlists/PlayListTestData.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

using namespace PlayListTest;

namespace {

// Songs named by letters; a letter that repeats shares its src.
QList<MB::MusicInfor> songsOf(const QString &letters)
{
    QList<MB::MusicInfor> songs;
    // "abab" gives the titles a0 b1 a2 b3, where a0 and a2 share one src and b1 and b3 another.
    // Titles stay distinct, so a test can tell which copy survived.
    for (int i = 0; i < letters.size(); ++i)
        songs << song(QString(letters.at(i)) + QString::number(i),
                      QDir::homePath() + QStringLiteral("/m/") + letters.at(i) + QStringLiteral(".mp3"));
    return songs;
}

QString namesOf(const QList<MB::MusicInfor> &songs)
{
    return titlesOf(songs, QLatin1Char(' '));
}

// A model on its own file, with a current row (-1: none played) and a
// selection; the file is removed afterwards, so a test sees whether the
// operation wrote it.
struct Fixture
{
    std::unique_ptr<ListModel> model;
    // Two fixtures alive at once need different file names, or each would delete and read the
    // other's file.
    QString path;

    // The order matters: the songs must be in place before a row can be played or selected, and
    // the file goes last because playing a row writes it.
    Fixture(const QString &letters, int playing, const QList<int> &selection, const QString &file = "fixture.xml")
    {
        QDir().mkpath(PlayListPaths::folder());
        path = PlayListPaths::folder() + file;
        QFile::remove(path);
        model.reset(new ListModel(QStringLiteral("列表"), path, 0, false));
        model->SetPlayList(songsOf(letters));
        // With -1 the call is left out altogether, so the model also has no last-played song;
        // CurrentPlay(-1) is a different case with a write of its own.
        if (playing >= 0)
            model->CurrentPlay(playing);
        model->SetSelectedList(selection);
        QFile::remove(path);
    }
    ~Fixture() { QFile::remove(path); }

    // The order in memory; comparing it with written() shows whether the file caught up.
    QString names() const { return namesOf(model->GetServerMusicList()); }
    // What the file holds: "-" when nothing was written.
    QString written() const
    {
        if (!QFileInfo::exists(path))
            return QStringLiteral("-");
        MusicXmlParse parser;
        return namesOf(parser.GetMusicList(path));
    }
    // Collects the rows from the flags on the songs, which the model keeps besides the row list of
    // GetSelectedList(). The two can differ: selecting {1, 7, 2} in four songs flags 1 and 2,
    // while the list keeps 7. Access goes through at(), since operator[] on a non-const QList
    // would detach it and spoil the sharing test.
    QList<int> flaggedSelected() const
    {
        QList<int> rows;
        for (int i = 0; i < model->GetServerMusicList().size(); ++i)
            if (model->GetServerMusicList().at(i).selected)
                rows << i;
        return rows;
    }
};

// The duplicate removal as the plain scan over a list of srcs that the
// list model's rules describe; the model's faster version must agree.
struct Reference
{
    QList<MB::MusicInfor> songs;
    int current;
    QList<int> selection;
    // Stays false on each early return of run(), matching a model that leaves its file alone.
    bool written = false;

    // playedSrc is the src of the last played song, empty when none was played. The caller passes
    // it in because the current row may have been moved elsewhere since.
    void run(const QString &playedSrc)
    {
        // Sorting comes before the early return, so a list without duplicates still ends with its
        // selection in ascending order. S, L and N describe the state before any removal and are
        // needed again at the end.
        std::sort(selection.begin(), selection.end());
        const int S = selection.size();
        const int L = selection.isEmpty() ? -1 : selection.last();
        const int N = songs.size();
        // Holds the srcs row by row; a row must leave work and songs together or the indexes found
        // in one would be wrong for the other.
        QStringList work;
        for (const MB::MusicInfor &s : songs)
            work << s.src;
        bool same = false;
        for (int i = 0; i < work.size() && !same; ++i)
            same = work.indexOf(work.at(i), i + 1) >= 0;
        if (N < 2 || !same)
            return;
        const auto remove = [&](int r) {
            work.removeAt(r);
            songs.removeAt(r);
        };
        // Copies of the played song go from the back until the last one left is the current row.
        // With x on rows 2, 5 and 8 and row 5 current, row 8 goes and the loop stops at 5.
        while (work.count(playedSrc) > 1) {
            const int r = work.lastIndexOf(playedSrc);
            if (r == current)
                break;
            selection.removeOne(r);
            remove(r);
        }
        // The copies before the kept one go next, from the front. In the same example row 2 is
        // removed, and the playing x moves from row 5 to row 4.
        while (work.count(playedSrc) > 1) {
            const int r = work.indexOf(playedSrc);
            selection.removeOne(r);
            remove(r);
        }
        // For the other songs the first copy stays and later ones go, unless the last copy is
        // selected; then the first is removed instead. Row numbers in selection are not shifted as
        // songs disappear, and the model has to reach the same choices.
        for (int j = 0; j < songs.size(); ++j) {
            const QString s = work.at(j);
            while (work.count(s) > 1) {
                int r = work.lastIndexOf(s);
                if (!selection.isEmpty() && selection.contains(r)) {
                    selection.removeOne(r);
                    // For "abcb" with row 3 selected, b is found last on row 3, so row 1 is
                    // removed and a0 c2 b3 remains, with the selected copy kept.
                    r = work.indexOf(s);
                    if (!selection.contains(r))
                        selection << r;
                }
                remove(r);
            }
        }
        // The playing flag moves with its song, so it gives the new current row. When no song is
        // playing, the old number stays.
        for (int i = 0; i < songs.size(); ++i) {
            if (songs.at(i).playing) {
                current = i;
                break;
            }
        }
        if (songs.size() == N)
            return;
        // The row numbers used above are stale by now; the flags on the surviving songs give the
        // final selection.
        selection.clear();
        for (int i = 0; i < songs.size(); ++i)
            if (songs.at(i).selected)
                selection << i;
        // Used when there was a selection but no flagged song survived. If the last row had been
        // selected, the new last row is taken; otherwise L - S + 1, so rows 3 and 4 selected give
        // 4 - 2 + 1 = 3.
        if (S > 0 && selection.isEmpty() && !songs.isEmpty())
            selection << (L == N - 1 ? songs.size() - 1 : L - S + 1);
        written = true;
    }
};

// Joins the fields an edit may change, so one comparison covers whole lists. Times, length and
// index are left out. Title and src go into a single arg() call, so a percent sign in one is not
// taken for a placeholder.
QString fullText(const QList<MB::MusicInfor> &songs)
{
    QStringList out;
    for (const MB::MusicInfor &s : songs)
        out << QString("%1/%2/%3%4%5/%6").arg(s.Title, s.src).arg(s.playing).arg(s.selected).arg(s.error).arg(
            s.playNumber);
    return out.join(QLatin1Char(';'));
}

} // namespace

// Slots with a _data partner run once per newRow. The names given to QFETCH and QTEST must match
// the columns added there, and the values of a row must follow the column order and types.
class TestListModel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Sorting flips these static flags, so without the reset the result of a sort would depend
        // on the tests run before it.
        SortList::directSong = SortList::directAuthor = SortList::directCreateTime = true;
    }

    void currentPlayMarksTheRowAndWrites()
    {
        Fixture f("abcd", -1, {});
        MB::MusicInfor withTime = f.model->GetServerMusicList().at(1);
        withTime.lastPlayTime = QStringLiteral("20200101000000000");
        withTime.error = true;
        // GetServerMusicList() gives access to the model's own list, so the assignment plants the
        // error flag and the old play time in the model itself.
        f.model->GetServerMusicList()[1] = withTime;

        // Playing the same row twice must count twice, although the current row does not change
        // the second time.
        f.model->CurrentPlay(1);
        f.model->CurrentPlay(1);
        const MB::MusicInfor played = f.model->GetServerMusicList().at(1);
        // Playing a song clears its error flag, while the last play time set above stays as it
        // was.
        QVERIFY(played.playing && !played.error);
        QCOMPARE(played.playNumber, 2);
        QCOMPARE(played.index, 1);
        QCOMPARE(played.lastPlayTime, withTime.lastPlayTime);
        QCOMPARE(f.model->GetCurrentIndex(), 1);
        QCOMPARE(f.written(), f.names());

        // Removing the file before each further call shows that this very call wrote it, not an
        // earlier one.
        QFile::remove(f.path);
        // -1 means no song is played: the playing flag is taken off row 1, and this too is
        // written.
        f.model->CurrentPlay(-1);
        QVERIFY(!f.model->GetServerMusicList().at(1).playing);
        QCOMPARE(f.model->GetCurrentIndex(), -1);
        QCOMPARE(f.written(), f.names());

        QFile::remove(f.path);
        f.model->CurrentPlay(9);  // outside: no song marked, the row is taken, the file written
        QCOMPARE(f.model->GetCurrentIndex(), 9);
        QCOMPARE(f.written(), f.names());
    }

    void selectionAndErrorFlags()
    {
        // Row 7 lies outside the four songs. It gets no flag, yet the row list keeps it and the
        // order it was given in.
        Fixture f("abcd", -1, {1, 7, 2});
        QCOMPARE(f.flaggedSelected(), (QList<int>{1, 2}));
        QCOMPARE(f.model->GetSelectedList(), (QList<int>{1, 7, 2}));
        f.model->SetSelectedList({3});
        QCOMPARE(f.flaggedSelected(), QList<int>{3});
        f.model->SetErrorMusic(2);
        // Rows -1 and 4 are just outside the list on both sides and must be ignored.
        f.model->SetErrorMusic(-1);
        f.model->SetErrorMusic(4);
        QVERIFY(f.model->GetServerMusicList().at(2).error);
        QVERIFY(f.model->hasErrorMusic());
        // Selection and error marks are changes in memory; neither may cause a write.
        QCOMPARE(f.written(), QStringLiteral("-"));

        f.model->UpdateMusicLength(0, 180000);  // same length: nothing
        QCOMPARE(f.written(), QStringLiteral("-"));
        f.model->UpdateMusicLength(0, 1);
        QCOMPARE(f.model->GetServerMusicList().at(0).length, 1);
        QCOMPARE(f.written(), f.names());
        QFile::remove(f.path);
        f.model->UpdateMusicLength(10, 1);  // outside: no song changes, the list is written
        QCOMPARE(f.written(), f.names());
    }

    // Inserted songs become the selection, and the current row shifts when they land at or before
    // it. A refused insert keeps the old selection and writes nothing.
    void inserting_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<bool>("writes");

        // Base list "a0 b1 c2 d3", row 2 playing, row 1 selected.
        QTest::newRow("one at 0 goes to the top") << QStringList{"x"} << false << 0 << "x a0 b1 c2 d3" << 3
                                                  << QList<int>{0} << true;
        QTest::newRow("one at -1 appends") << QStringList{"x"} << false << -1 << "a0 b1 c2 d3 x" << 2
                                           << QList<int>{4} << true;
        QTest::newRow("one at the end") << QStringList{"x"} << false << 4 << "a0 b1 c2 d3 x" << 2 << QList<int>{4}
                                        << true;
        QTest::newRow("one past the end appends") << QStringList{"x"} << false << 9 << "a0 b1 c2 d3 x" << 2
                                                  << QList<int>{4} << true;
        // Without the playing flag, row 2 would become current row 3. Here the new song takes
        // over, so the current row is its own, 1, and c2 loses its flag.
        QTest::newRow("a playing one takes the play") << QStringList{"x"} << true << 1 << "a0 x b1 c2 d3" << 1
                                                      << QList<int>{1} << true;
        QTest::newRow("no title is refused") << QStringList{""} << false << 0 << "a0 b1 c2 d3" << 2
                                             << QList<int>{1} << false;
        // Position 0 differs between the two calls: a single song goes to the top, several are
        // appended.
        QTest::newRow("two at 0 append") << QStringList{"x", "y"} << false << 0 << "a0 b1 c2 d3 x y" << 2
                                         << QList<int>{4, 5} << true;
        // Two songs land before the playing c2, which moves from row 2 to row 4.
        QTest::newRow("two at 1") << QStringList{"x", "y"} << false << 1 << "a0 x y b1 c2 d3" << 4
                                  << QList<int>{1, 2} << true;
        QTest::newRow("two past the end append") << QStringList{"x", "y"} << false << 7 << "a0 b1 c2 d3 x y" << 2
                                                 << QList<int>{4, 5} << true;
        // The empty title is dropped before the rows are counted, so two songs are added and c2
        // moves by two, not three.
        QTest::newRow("untitled ones are left out") << QStringList{"x", "", "y"} << false << 2
                                                    << "a0 b1 x y c2 d3" << 4 << QList<int>{2, 3} << true;
        QTest::newRow("none") << QStringList{} << false << 1 << "a0 b1 c2 d3" << 2 << QList<int>{1} << false;
        QTest::newRow("two, the first playing") << QStringList{"x", "y"} << true << 4 << "a0 b1 c2 d3 x y" << 4
                                                << QList<int>{4, 5} << true;
    }
    void inserting()
    {
        QFETCH(QStringList, titles);
        QFETCH(bool, playing);
        QFETCH(int, position);
        Fixture f("abcd", 2, {1});
        QList<MB::MusicInfor> added;
        for (const QString &t : titles)
            added << song(t, QDir::homePath() + "/n/" + t + ".mp3");
        if (!added.isEmpty())
            added.first().playing = playing;
        // A single song goes through InsOneSong; an empty list, like several songs, goes through
        // InsMulSong.
        if (added.size() == 1)
            f.model->InsOneSong(added.first(), position);
        else
            f.model->InsMulSong(added, position);

        QTEST(f.names(), "names");
        QTEST(f.model->GetCurrentIndex(), "current");
        QTEST(f.model->GetSelectedList(), "selection");
        QTEST(f.flaggedSelected(), "selection");
        QFETCH(bool, writes);
        QCOMPARE(f.written(), writes ? f.names() : QStringLiteral("-"));
        // Whatever was inserted, one song has to be playing: either c2 from the base list or the
        // new song that took over.
        int playingRows = 0;
        for (const MB::MusicInfor &s : f.model->GetServerMusicList())
            playingRows += s.playing;
        QCOMPARE(playingRows, 1);
    }

    // Songs inserted with only the last one selected leave what the plain
    // insert followed by selecting that last song leaves, file included.
    void insertingSelectsTheLastAddedWhenAsked_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("selection");
        QTest::newRow("three appended") << QStringList{"x", "y", "z"} << -1 << QList<int>{6};
        QTest::newRow("three at 1") << QStringList{"x", "y", "z"} << 1 << QList<int>{3};
        // The last title is empty and left out, so the selection falls on y in row 5, the last
        // song really added.
        QTest::newRow("an untitled last one is left out") << QStringList{"x", "y", ""} << -1 << QList<int>{5};
        QTest::newRow("one") << QStringList{"x"} << 2 << QList<int>{2};
    }
    void insertingSelectsTheLastAddedWhenAsked()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, position);
        QList<MB::MusicInfor> added;
        for (const QString &t : titles)
            added << song(t, QDir::homePath() + "/n/" + t + ".mp3");

        // Builds the expected state by the longer way: insert, which selects all added songs, then
        // select the last of them alone. The old selection {1, 3} must be gone either way.
        Fixture plain("abcd", 2, {1, 3});
        plain.model->InsMulSong(added, position);
        const QList<int> &plainRows = plain.model->GetSelectedList();
        plain.model->SetSelectedList({plainRows.last()});
        const QString plainFile = plain.written();

        // A file of its own is needed because the first fixture is still alive and owns
        // fixture.xml.
        Fixture marked("abcd", 2, {1, 3}, "marked.xml");
        marked.model->InsMulSong(added, position, ListModel::InsertSelection::LastAdded);
        QTEST(marked.model->GetSelectedList(), "selection");
        QTEST(marked.flaggedSelected(), "selection");
        QCOMPARE(fullText(marked.model->GetServerMusicList()), fullText(plain.model->GetServerMusicList()));
        QCOMPARE(marked.model->GetCurrentIndex(), plain.model->GetCurrentIndex());
        QCOMPARE(marked.written(), plainFile);
    }

    // A selection handed again as it is writes no flag: the list that others
    // hold (the writer, the shown rows) stays shared, not copied.
    void theSameSelectionAgainKeepsTheListShared()
    {
        Fixture f("abcdef", 2, {1, 4});
        // Copying a QList shares its data until one side writes to it, so isSharedWith reveals
        // even a write that stores an unchanged flag.
        const QList<MB::MusicInfor> held = f.model->GetServerMusicList();
        f.model->SetSelectedList({4, 1});
        QVERIFY(held.isSharedWith(f.model->GetServerMusicList()));
        QCOMPARE(f.flaggedSelected(), (QList<int>{1, 4}));
        // Row 1 loses its flag and row 5 gains one, so the model's list has to part from the held
        // copy this time.
        f.model->SetSelectedList({4, 5});
        QVERIFY(!held.isSharedWith(f.model->GetServerMusicList()));
        QCOMPARE(f.flaggedSelected(), (QList<int>{4, 5}));
        QCOMPARE(f.model->GetSelectedList(), (QList<int>{4, 5}));
    }

    // The mode picks what goes: 1 the given row, 2 duplicates, 3 songs marked as errors, 4 all
    // songs. The row counts for mode 1 alone; the other cases pass -1 or ignore it. Even a call
    // that removes nothing sorts the selection.
    void deletingOne_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("playing");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QList<int>>("errors");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selectionAfter");
        QTest::addColumn<bool>("writes");

        QTest::newRow("one before the current row") << "abcdef" << 3 << QList<int>{1} << QList<int>{} << 1 << 1
                                                    << "a0 c2 d3 e4 f5" << 2 << QList<int>{} << true;
        // Row 3 is deleted while current. The number stays 3 and now names e4, the song that
        // followed.
        QTest::newRow("the current row names the next song") << "abcdef" << 3 << QList<int>{0, 4} << QList<int>{}
                                                             << 1 << 3 << "a0 b1 c2 e4 f5" << 3
                                                             << QList<int>{0, 4} << true;
        QTest::newRow("one outside") << "abc" << -1 << QList<int>{2, 0} << QList<int>{} << 1 << 3 << "a0 b1 c2"
                                     << -1 << QList<int>{0, 2} << false;
        // The playing x5 is kept though x2 comes first. Removing x2 before it moves the current
        // row from 5 to 4; removing x8 after it does not.
        QTest::newRow("duplicates around the playing copy") << "abxdexghxj" << 5 << QList<int>{} << QList<int>{} << 2
                                                            << -1 << "a0 b1 d3 e4 x5 g6 h7 j9" << 4 << QList<int>{}
                                                            << true;
        // With no played song to favour, the first copies a0 and b1 stay.
        QTest::newRow("duplicates, nothing played") << "abab" << -1 << QList<int>{} << QList<int>{} << 2 << -1
                                                    << "a0 b1" << -1 << QList<int>{} << true;
        // b3 is selected, so b1 goes in its place; b3 then moves up to row 2 and the selection
        // follows it.
        QTest::newRow("duplicates, a selected last copy moves the selection")
            << "abcb" << -1 << QList<int>{3} << QList<int>{} << 2 << -1 << "a0 c2 b3" << -1 << QList<int>{2}
            << true;
        QTest::newRow("no duplicates") << "abc" << 1 << QList<int>{2, 0} << QList<int>{} << 2 << -1 << "a0 b1 c2"
                                       << 1 << QList<int>{0, 2} << false;
        // Rows 1 and 4 are removed. One of them lies before the playing d3, which moves from 3 to
        // 2; the selected last row is gone, so the new last row 2 is selected.
        QTest::newRow("unplayable songs") << "abcde" << 3 << QList<int>{4} << QList<int>{1, 4} << 3 << -1
                                          << "a0 c2 d3" << 2 << QList<int>{2} << true;
        // Unlike deleting the current row by mode 1, this leaves no current row: -1 instead of the
        // next song.
        QTest::newRow("the playing song is unplayable") << "abcd" << 1 << QList<int>{} << QList<int>{1} << 3 << -1
                                                        << "a0 c2 d3" << -1 << QList<int>{} << true;
        QTest::newRow("no unplayable song") << "abc" << 1 << QList<int>{} << QList<int>{} << 3 << -1 << "a0 b1 c2"
                                            << 1 << QList<int>{} << false;
        QTest::newRow("all") << "abc" << 1 << QList<int>{0} << QList<int>{} << 4 << -1 << "" << -1 << QList<int>{}
                             << true;
        QTest::newRow("an unknown mode sorts the selection only")
            << "abc" << 1 << QList<int>{2, 0} << QList<int>{} << 7 << 1 << "a0 b1 c2" << 1 << QList<int>{0, 2}
            << false;
    }
    void deletingOne()
    {
        QFETCH(QString, letters);
        QFETCH(int, playing);
        QFETCH(QList<int>, selection);
        QFETCH(QList<int>, errors);
        QFETCH(int, mode);
        QFETCH(int, row);
        Fixture f(letters, playing, selection);
        // Errors are marked after the fixture has played its row, because playing clears the error
        // flag and the case of an unplayable playing song would be lost.
        for (int e : errors)
            f.model->SetErrorMusic(e);
        f.model->DelOneSong(mode, row);
        QTEST(f.names(), "names");
        QTEST(f.model->GetCurrentIndex(), "current");
        QTEST(f.model->GetSelectedList(), "selectionAfter");
        QFETCH(bool, writes);
        QCOMPARE(f.written(), writes ? f.names() : QStringLiteral("-"));
    }

    // When the selected rows are deleted, the selection falls on the song that moved into their
    // place, or on the new last row when the end of the list went.
    void deletingRows_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selectionAfter");
        QTest::addColumn<bool>("writes");
        // Ten songs a0 ... j9.
        const QString all = "a0 b1 c2 d3 e4 f5 g6 h7 i8 j9";
        // The last selected row minus the number selected plus one gives 4 - 2 + 1 = 3, where f5
        // now stands.
        QTest::newRow("3 and 4 leave the next song selected")
            << -1 << QList<int>{3, 4} << QList<int>{3, 4} << "a0 b1 c2 f5 g6 h7 i8 j9" << -1 << QList<int>{3} << true;
        QTest::newRow("8 and 9 leave the new last row")
            << -1 << QList<int>{8, 9} << QList<int>{8, 9} << "a0 b1 c2 d3 e4 f5 g6 h7" << -1 << QList<int>{7} << true;
        // The current row keeps its number 4, now f5; the next case has no following song and
        // steps back from 9 to 8.
        QTest::newRow("the playing row, not last")
            << 4 << QList<int>{4} << QList<int>{4} << "a0 b1 c2 d3 f5 g6 h7 i8 j9" << 4 << QList<int>{4} << true;
        QTest::newRow("the playing row, last")
            << 9 << QList<int>{9} << QList<int>{9} << "a0 b1 c2 d3 e4 f5 g6 h7 i8" << 8 << QList<int>{8} << true;
        // Two rows before the playing g6 are removed, so it moves from 6 to 4. The selection
        // becomes 2 - 2 + 1 = 1, which is d3.
        QTest::newRow("rows before the playing row")
            << 6 << QList<int>{0, 2} << QList<int>{0, 2} << "b1 d3 e4 f5 g6 h7 i8 j9" << 4 << QList<int>{1} << true;
        // One negative row stops the whole call before any song is removed, whereas rows past the
        // end are skipped one by one.
        QTest::newRow("a negative row refuses all")
            << 6 << QList<int>{2, 5} << QList<int>{2, -1, 5} << all << 6 << QList<int>{2, 5} << false;
        QTest::newRow("rows past the end are ignored")
            << -1 << QList<int>{1} << QList<int>{1, 12} << "a0 c2 d3 e4 f5 g6 h7 i8 j9" << -1 << QList<int>{1} << true;
        // The repeated 5 counts once: c2 and f5 go, and 5 - 2 + 1 = 4 selects g6. Counting it
        // twice would also remove a neighbour.
        QTest::newRow("unsorted and repeated rows")
            << -1 << QList<int>{2, 5} << QList<int>{5, 2, 5} << "a0 b1 d3 e4 g6 h7 i8 j9" << -1 << QList<int>{4}
            << true;
        QTest::newRow("all rows") << 3 << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "" << -1
                                  << QList<int>{} << true;
        QTest::newRow("none") << 3 << QList<int>{1} << QList<int>{} << all << 3 << QList<int>{1} << false;
    }
    void deletingRows()
    {
        QFETCH(int, playing);
        QFETCH(QList<int>, selection);
        QFETCH(QList<int>, rows);
        Fixture f("abcdefghij", playing, selection);
        f.model->DelMulSong(rows);
        QTEST(f.names(), "names");
        QTEST(f.model->GetCurrentIndex(), "current");
        QTEST(f.model->GetSelectedList(), "selectionAfter");
        QFETCH(bool, writes);
        QCOMPARE(f.written(), writes ? f.names() : QStringLiteral("-"));
    }

    // The target is a row of the list before the move, and the moved songs are put in front of it
    // in ascending row order. They end up as one selected block.
    void moving_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selectionAfter");
        QTest::addColumn<bool>("writes");
        // The order would come out unchanged, so nothing is written.
        QTest::newRow("a run onto itself") << -1 << QList<int>{2, 3} << 3 << "a0 b1 c2 d3 e4 f5 g6 h7 i8 j9" << -1
                                           << QList<int>{2, 3} << false;
        // One moved row, 1, lies before the target, so the block starts at 4 - 1 = 3: b1 and f5
        // take rows 3 and 4, and e4 follows.
        QTest::newRow("1 and 5 before 4") << -1 << QList<int>{1, 5} << 4 << "a0 c2 d3 b1 f5 e4 g6 h7 i8 j9" << -1
                                          << QList<int>{3, 4} << true;
        // The rows are given as 5, 1 but b1 still comes first. The current row follows f5 from 5
        // to 4.
        QTest::newRow("the playing row moves") << 5 << QList<int>{5, 1} << 4 << "a0 c2 d3 b1 f5 e4 g6 h7 i8 j9" << 4
                                               << QList<int>{3, 4} << true;
        // A target equal to the list size puts the block behind the last song; the playing a0 goes
        // from row 0 to row 8.
        QTest::newRow("to the end") << 0 << QList<int>{0, 1} << 10 << "c2 d3 e4 f5 g6 h7 i8 j9 a0 b1" << 8
                                    << QList<int>{8, 9} << true;
        QTest::newRow("a target below 0 is the top") << -1 << QList<int>{7, 8} << -4
                                                     << "h7 i8 a0 b1 c2 d3 e4 f5 g6 j9" << -1 << QList<int>{0, 1}
                                                     << true;
        QTest::newRow("a target past the end is the end") << -1 << QList<int>{1, 2} << 40
                                                          << "a0 d3 e4 f5 g6 h7 i8 j9 b1 c2" << -1 << QList<int>{8, 9}
                                                          << true;
        QTest::newRow("rows outside are skipped") << -1 << QList<int>{11, 1} << 0
                                                  << "b1 a0 c2 d3 e4 f5 g6 h7 i8 j9" << -1 << QList<int>{0} << true;
        QTest::newRow("every row") << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 0
                                   << "a0 b1 c2 d3 e4 f5 g6 h7 i8 j9" << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                   << false;
    }
    void moving()
    {
        QFETCH(int, playing);
        QFETCH(QList<int>, rows);
        QFETCH(int, target);
        Fixture f("abcdefghij", playing, rows);
        f.model->MoveMulItem(rows, target);
        QTEST(f.names(), "names");
        QTEST(f.model->GetCurrentIndex(), "current");
        QTEST(f.model->GetSelectedList(), "selectionAfter");
        QFETCH(bool, writes);
        QCOMPARE(f.written(), writes ? f.names() : QStringLiteral("-"));
        // A move must neither lose nor repeat a song, even when rows outside the list were asked
        // for.
        QCOMPARE(f.model->GetServerMusicList().size(), 10);
    }

    void movingOne()
    {
        Fixture f("abcd", 0, {});
        // Here the target is the row the song ends on: a0 lands on row 2. MoveMulItem with target
        // 2 would put it before c2, on row 1.
        f.model->MoveItem(0, 2);
        QCOMPARE(f.names(), QStringLiteral("b1 c2 a0 d3"));
        QCOMPARE(f.model->GetCurrentIndex(), 2);
        QCOMPARE(f.model->GetSelectedList(), QList<int>{2});
        // A target past the end means the last row, so c2 goes from row 1 to row 3.
        f.model->MoveItem(1, 99);
        QCOMPARE(f.names(), QStringLiteral("b1 a0 d3 c2"));
        QFile::remove(f.path);
        // A source row outside the list, on either side, changes nothing and writes nothing.
        f.model->MoveItem(-1, 0);
        f.model->MoveItem(4, 0);
        QCOMPARE(f.names(), QStringLiteral("b1 a0 d3 c2"));
        QCOMPARE(f.written(), QStringLiteral("-"));
    }

    // The hash-counting duplicate removal against the plain scan, on random
    // lists with many repeats, random selections (stale rows included) and
    // a random last-played song.
    void duplicateRemovalMatchesThePlainScan()
    {
        // The fixed seed repeats the same 400 lists on each run, so a failing round can be
        // reproduced.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 400; ++round) {
            const int size = int(random.bounded(2, 40));
            // At most seven letters for up to 39 songs, so repeats are frequent; with one letter
            // the whole list is copies of a single song.
            const int kinds = int(random.bounded(1, 8));
            QString letters;
            for (int i = 0; i < size; ++i)
                letters += QChar('a' + int(random.bounded(kinds)));
            const int played = int(random.bounded(-1, size));
            QList<int> selection;
            // Up to four selected rows from -1 to size + 2, which may repeat or lie outside the
            // list.
            for (int i = 0, n = int(random.bounded(0, 5)); i < n; ++i)
                selection << int(random.bounded(-1, size + 3));
            Fixture f(letters, played, selection);
            // In about a third of the rounds the current row is set apart from the playing song,
            // which reaches the branch where the last copy is not the current row.
            if (random.bounded(3) == 0)
                f.model->SetCurrentIndex(int(random.bounded(-1, size)));
            // Extra flags are set behind the model's back, so the flags and the list of selected
            // rows disagree and both sides must use the right one at each step.
            for (int i = 0; i < size; ++i) {
                if (random.bounded(6) == 0)
                    f.model->GetServerMusicList()[i].selected = true;
            }

            // The copies have to be taken before DelOneSong changes the model, so both start from
            // the same state.
            Reference ref{f.model->GetServerMusicList(), f.model->GetCurrentIndex(), f.model->GetSelectedList()};
            ref.run(played >= 0 ? f.model->GetServerMusicList().at(played).src : QString());
            f.model->DelOneSong(2, -1);

            // Names the round, letters and played row in the failure message, enough to find the
            // list that differed.
            const QByteArray where = QString("round %1: %2 played %3").arg(round).arg(letters).arg(played).toUtf8();
            QVERIFY2(fullText(f.model->GetServerMusicList()) == fullText(ref.songs), where);
            QVERIFY2(f.model->GetCurrentIndex() == ref.current, where);
            QVERIFY2(f.model->GetSelectedList() == ref.selection, where);
            // The fixture deleted the file, and nothing since has asked for a write but
            // DelOneSong, so its existence tells whether the removal wrote.
            QVERIFY2(QFileInfo::exists(f.path) == ref.written, where);
        }
    }

    void sortingFollowsThePlayingAndSelectedSongs()
    {
        // Titles start as d0 c1 b2 a3 with c1 playing. Sorting reverses them: c1 goes from row 1
        // to 2, while the selected d0 and a3 swap rows 0 and 3, so the selection reads the same.
        Fixture f("dcba", 1, {0, 3});
        f.model->SortMusic(1);
        QCOMPARE(f.names(), QStringLiteral("a3 b2 c1 d0"));
        QCOMPARE(f.model->GetCurrentIndex(), 2);
        QCOMPARE(f.model->GetSelectedList(), (QList<int>{0, 3}));
        QCOMPARE(f.written(), f.names());

        // A single song leaves nothing to sort, so no file may appear.
        Fixture one("a", 0, {0}, "one.xml");
        one.model->SortMusic(1);
        QCOMPARE(one.written(), QStringLiteral("-"));
        QVERIFY(!SortList::directSong);  // the first fixture's sort flipped it; one song did not
    }

    void filesOfTheModel()
    {
        // The local list is written without its name.
        QDir().mkpath(PlayListPaths::folder());
        ListModel local(QStringLiteral("playList"), PlayListPaths::localListPath(), 0, false);
        local.SetPlayList(songsOf("ab"));
        QVERIFY(local.Save());
        // attribute() also gives an empty string when the attribute is absent, so this accepts
        // either form.
        QCOMPARE(parse(readAll(PlayListPaths::localListPath())).documentElement().attribute("name"), QString(""));

        // An empty model reads its file on every request.
        ListModel reader(QStringLiteral("x"), PlayListPaths::localListPath(), 0, false);
        QCOMPARE(reader.GetMusicList().size(), 2);
        local.DelOneSong(4, -1);
        // The first request filled the reader with two songs. Emptying it makes the next request
        // go back to the file, which the local model has since written without songs.
        reader.GetServerMusicList().clear();
        QCOMPARE(reader.GetMusicList().size(), 0);
        QVERIFY(QFile::remove(PlayListPaths::localListPath()));

        // A favourite list renames with its file; a clash changes nothing.
        const QString folder = PlayListPaths::userFolder(QStringLiteral("王五"));
        QDir().mkpath(folder);
        ListModel a(QStringLiteral("甲"), PlayListPaths::favouriteListPath("王五", "甲"), 0, false);
        ListModel b(QStringLiteral("乙"), PlayListPaths::favouriteListPath("王五", "乙"), 0, false);
        a.SetPlayList(songsOf("a"));
        // Saving b, though it has no songs, creates the file that the rename of a must collide
        // with.
        QVERIFY(a.Save() && b.Save());
        QVERIFY(!a.ChangedListModelName(QStringLiteral("乙")));
        QCOMPARE(a.GetModelName(), QStringLiteral("甲"));
        QCOMPARE(a.GetModelPath(), PlayListPaths::favouriteListPath("王五", "甲"));
        QVERIFY(a.ChangedListModelName(QStringLiteral("丙")));
        QCOMPARE(a.GetModelPath(), folder + QStringLiteral("丙.xml"));
        QCOMPARE(parse(readAll(a.GetModelPath())).documentElement().attribute("name"), QStringLiteral("丙"));
        // A write after the rename must go to the new path; if the model still held the old one,
        // the old file would reappear.
        a.CurrentPlay(0);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("甲.xml")));
        QVERIFY(a.DelFile());
        QVERIFY(!QFileInfo::exists(a.GetModelPath()));
        // DelFile removes the file alone; the song stays in memory.
        QCOMPARE(a.GetServerMusicList().size(), 1);

        // SetModelName changes the name inside, not the file's name.
        b.SetModelName(QStringLiteral("丁"));
        QCOMPARE(parse(readAll(b.GetModelPath())).documentElement().attribute("name"), QStringLiteral("丁"));
        QVERIFY(b.GetModelPath().endsWith(QStringLiteral("乙.xml")));
    }

    void brokenListFileIsKeptAsideAndTheListGoesOn()
    {
        QDir().mkpath(PlayListPaths::folder());
        const QString path = PlayListPaths::folder() + QStringLiteral("damaged.xml");
        // A copy set aside by an earlier run would otherwise be mistaken for the one this test
        // expects.
        QFile::remove(path + ".broken");
        // The text breaks off inside an attribute value, so it is not well-formed XML and cannot
        // be parsed even in part.
        const QByteArray damaged = "<?xml version= '1.0'?>\n<playlist><songs><song src=\"MURL:abc\"><info Title=\"t";
        QVERIFY(writeAll(path, damaged));
        ListModel model(QStringLiteral("d"), path, 0, false);
        QVERIFY(model.GetMusicList().isEmpty());
        QCOMPARE(model.TakeBrokenFilePath(), path + ".broken");
        // The insert writes a new file at the original path. The damaged bytes must remain in the
        // copy set aside, not be overwritten by the fresh list.
        model.InsOneSong(song("new", QDir::homePath() + "/n.mp3"), 0);
        QCOMPARE(readAll(path + ".broken"), damaged);
        MusicXmlParse parser;
        QCOMPARE(namesOf(parser.GetMusicList(path)), QStringLiteral("new"));
    }

    void failedWriteKeepsTheEditInMemoryAndTheOldFile()
    {
        Fixture f("ab", -1, {});
        QVERIFY(f.model->Save());
        const QByteArray before = readAll(f.path);
        {
            // The limit is the size of the two-song file, so neither the write caused by the
            // insert nor the explicit Save can store 26 songs.
            FileSizeLimit limit(before.size());
            QList<MB::MusicInfor> more = songsOf("cdefghijklmnopqrstuvwxyz");
            f.model->InsMulSong(more, -1);
            QVERIFY(!f.model->Save());
        }
        QCOMPARE(readAll(f.path), before);
        // The 24 added songs stay in memory next to the first two, so once the limit is lifted a
        // plain Save stores them all.
        QCOMPARE(f.model->GetServerMusicList().size(), 26);
        QVERIFY(f.model->Save());
        QCOMPARE(f.written(), f.names());
    }
};

HARMOVO_TEST_MAIN_CORE(TestListModel)
#include "tst_listmodel.moc"
