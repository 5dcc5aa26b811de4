/*
 * Exercises the sorting of song lists and the file that remembers each list's last sort. A sort
 * takes its direction from a static flag for its key and then flips that flag, so results depend
 * on the calls made before; the recorder works out its own direction mark from the previous record
 * of the same table. Both keep state outside the test object, in statics and in a file, which is
 * why each test starts by resetting them.
 */
#include "app/core/AppPaths.h"
#include "app/playlists/SortList.h"
#include "app/playlists/SortRecorder.h"
#include "tests/common/TestSupport.h"
#include "tests/playlists/PlayListTestData.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextCodec>

#include <algorithm>

using namespace PlayListTest;

namespace {

MB::MusicInfor titled(const QString &title, const QString &artist = QString(), const QString &created = QString())
{
    MB::MusicInfor s;
    s.Title = title;
    s.Artist = artist;
    s.createTime = created;
    return s;
}

QString titles(const QList<MB::MusicInfor> &songs)
{
    return titlesOf(songs, QLatin1Char(','));
}

void resetFlags()
{
    // True means that the next sort by this key is ascending; the sort itself then turns the flag
    // over.
    SortList::directSong = SortList::directAuthor = SortList::directCreateTime = true;
}

// A minimal element for the favourites sort, which orders by index; the name shows where equal
// indexes ended up.
struct Ordered
{
    int index;
    QString name;
};

} // namespace

class TestSorting : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        resetFlags();
        // The failed-save test leaves this path in a folder that does not exist. It is cleared
        // before filePath() is asked, so that the file removed is the one the next recorder reads.
        glableSortRecorderPath.clear();
        QVERIFY(AppPaths::ensureFolders());
        QFile::remove(SortRecorder::filePath());
    }

    void titlesSortByLoweredPinyin_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("ascending");
        QTest::addColumn<QString>("descending");
        // Lowered, the keys are abd and abc, so abc comes first; compared by raw code, the capital
        // A would have put Abd in front.
        QTest::newRow("case is ignored") << "Abd,abc" << "abc,Abd" << "Abd,abc";
        // The readings are yi, ba and a, which sort as a, ba, yi.
        QTest::newRow("pinyin order") << QStringLiteral("一,八,阿") << QStringLiteral("阿,八,一")
                                      << QStringLiteral("一,八,阿");
        QTest::newRow("latin before ideographs") << QStringLiteral("中,z,马") << QStringLiteral("z,马,中")
                                                 << QStringLiteral("中,马,z");
        // The input splits into four titles, two of them empty; an empty title is a valid key that
        // sorts below the others.
        QTest::newRow("empty first, then last") << ",b,,a" << ",,a,b" << "b,a,,";
        // Descending is a stable sort with the comparison turned round, not the ascending list
        // reversed: Bx, bX and BX stay in that order both times.
        QTest::newRow("equal but for case keep their order") << "Bx,a,bX,BX" << "a,Bx,bX,BX" << "Bx,bX,BX,a";
        QTest::newRow("a prefix first") << "abcd,abc" << "abc,abcd" << "abcd,abc";
    }
    void titlesSortByLoweredPinyin()
    {
        QFETCH(QString, input);
        QList<MB::MusicInfor> songs;
        for (const QString &t : input.split(QLatin1Char(',')))
            songs << titled(t);
        SortList::GetSortList(songs, SortList::ByTitle);
        QTEST(titles(songs), "ascending");
        // The same call again, now descending because the first one flipped the title flag. It
        // starts from the ascending list, not from the input.
        SortList::GetSortList(songs, SortList::ByTitle);
        QTEST(titles(songs), "descending");
    }

    void directionFlagsToggle_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("results");
        // Songs (title/artist): c/x, a/z, b/y.
        QTest::newRow("title, title, artist, title")
            << QList<int>{1, 1, 2, 1} << QStringList{"a,b,c", "c,b,a", "c,b,a", "a,b,c"};
        // Artists of a, b, c are z, y, x, so ascending by artist gives c,b,a and the repeat a,b,c.
        // The title flag is untouched by artist sorts: in the row above, two title sorts bring it
        // back to ascending for the fourth call.
        QTest::newRow("title, artist, artist") << QList<int>{1, 2, 2} << QStringList{"a,b,c", "c,b,a", "a,b,c"};
        QTest::newRow("time, time, title") << QList<int>{3, 3, 1} << QStringList{"b,a,c", "c,a,b", "a,b,c"};
        // An unknown type leaves both the list and the flags alone, so the title sort after it is
        // still the first and ascends.
        QTest::newRow("types 0 and 4 change nothing") << QList<int>{0, 4, 1} << QStringList{"c,a,b", "c,a,b", "a,b,c"};
    }
    void directionFlagsToggle()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, results);
        QList<MB::MusicInfor> songs{titled("c", "x", "20200101000000002"), titled("a", "z", "20200101000000001"),
                                    titled("b", "y", "20200101000000000")};
        for (int i = 0; i < types.size(); ++i) {
            SortList::GetSortList(songs, types.at(i));
            QCOMPARE(titles(songs), results.at(i));
        }
    }

    // The flag flips even when there is nothing to sort, so the direction follows the number of
    // requests and not the list's content.
    void flagsChangeForShortListsToo()
    {
        QList<MB::MusicInfor> none;
        SortList::GetSortList(none, 1);
        QVERIFY(!SortList::directSong);
        SortList::GetSortList(none, 0);
        QVERIFY(!SortList::directSong && SortList::directAuthor && SortList::directCreateTime);
    }

    void creationTimeCrossesTheYear()
    {
        // The times are fixed-width digits from year down to millisecond, so the last instant of
        // 2023 sorts before the first of 2024. Two equal times check stability.
        QList<MB::MusicInfor> songs{titled("new", "", "20240101000000000"), titled("old", "", "20231231235959999"),
                                    titled("same", "", "20240101000000000")};
        QVector<int> order;
        SortList::GetSortList(songs, SortList::ByCreateTime, &order);
        QCOMPARE(titles(songs), QStringLiteral("old,new,same"));
        QCOMPARE(order, (QVector<int>{1, 0, 2}));
        SortList::GetSortList(songs, SortList::ByCreateTime, &order);
        QCOMPARE(titles(songs), QStringLiteral("new,same,old"));
        // Each entry is the position a record had just before this call, not in the original list:
        // from old,new,same the result takes 1, 2, then 0.
        QCOMPARE(order, (QVector<int>{1, 2, 0}));
    }

    // The sort with its keys lowered once gives exactly the stable order of
    // the comparators that lower both sides in every comparison.
    void precomputedKeysGiveTheComparatorsOrder()
    {
        const QStringList pool{QStringLiteral("长城"), QStringLiteral("长"), "Alpha", "alpha", "ALPHA", "beta", "",
                               QStringLiteral("阿"), QStringLiteral("八"), QStringLiteral("Ünder"), QStringLiteral("一个"),
                               QStringLiteral("한"), QStringLiteral("ｚ"), "9", QStringLiteral("重")};
        // A fixed seed makes each run use the same lists, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int round = 0; round < 50; ++round) {
            QList<MB::MusicInfor> songs;
            for (int i = 0, n = int(random.bounded(0, 60)); i < n; ++i) {
                // Titles join one of 15 words to one of the first three, and artists come straight
                // from the 15, so lists of up to 59 songs hold many equal keys and stability is
                // really tested. Lengths 0 and 1 can occur too.
                MB::MusicInfor s = titled(pool.at(int(random.bounded(pool.size()))) + pool.at(int(random.bounded(3))),
                                          pool.at(int(random.bounded(pool.size()))));
                s.index = i;  // tells apart equal keys
                songs << s;
            }
            for (int type : {1, 1, 2, 2}) {
                // Read before GetSortList, which flips it; read afterwards it would select the
                // opposite comparator. Sorting twice by each key covers both directions and leaves
                // the flags as the round found them.
                const bool ascending = type == 1 ? SortList::directSong : SortList::directAuthor;
                QList<MB::MusicInfor> expected = songs;
                if (type == 1)
                    std::stable_sort(expected.begin(), expected.end(),
                                     ascending ? SortList::SongLessThan : SortList::SongBigThan);
                else
                    std::stable_sort(expected.begin(), expected.end(),
                                     ascending ? SortList::AuthorLessThan : SortList::AuthorBigThan);
                // The order given moves any records made from the list before
                // (the table's rows, the queue's entries) the same way.
                const QList<MB::MusicInfor> before = songs;
                QVector<int> order;
                SortList::GetSortList(songs, type, &order);
                QCOMPARE(order.size(), songs.size());
                for (int i = 0; i < songs.size(); ++i) {
                    QCOMPARE(songs.at(i).index, expected.at(i).index);
                    // Position i of the sorted list came from position order[i] of the old one; a
                    // table applying the order the other way round would scramble its rows.
                    QCOMPARE(before.at(order.at(i)).index, songs.at(i).index);
                }
            }
        }
    }

    void favouriteListsByStoredOrder()
    {
        // An index of -1 sorts ahead of 0, and b and c, both 2, keep their order.
        QList<Ordered> lists{{2, "b"}, {-1, "none"}, {0, "def"}, {2, "c"}, {1, "a"}};
        SortList::GetSortMusicList(lists);
        QStringList names;
        for (const Ordered &o : lists)
            names << o.name;
        QCOMPARE(names, (QStringList{"none", "def", "a", "b", "c"}));
    }

    void recorderRules_data()
    {
        QTest::addColumn<QString>("fileBefore");
        QTest::addColumn<QStringList>("requests");  // "table:column"
        QTest::addColumn<QString>("fileAfter");
        // A record is table, column and order joined by two bars and closed by three. Order 55 is
        // ascending and 56 descending.
        QTest::newRow("first title sort") << "" << QStringList{"def:50"} << "def||50||55|||";
        // Repeating a column alternates the order: 55, 56, then 55 again.
        QTest::newRow("title twice, three times")
            << "" << QStringList{"def:50", "def:50", "def:50"} << "def||50||55|||";
        QTest::newRow("title twice") << "" << QStringList{"def:50", "def:50"} << "def||50||56|||";
        // A new column replaces the table's record and starts again at 55, whatever order the old
        // column had.
        QTest::newRow("title, then artist") << "" << QStringList{"def:50", "def:51"} << "def||51||55|||";
        QTest::newRow("two lists in order of their first sorts")
            << "" << QStringList{QStringLiteral("我的收藏:51"), "def:50", QStringLiteral("我的收藏:51")}
            << QStringLiteral("我的收藏||51||56|||def||50||55|||");
        // A record read from the file carries a mark. The first repeat of its column uses up the
        // mark and stays at 55 instead of going to 56, since the list has not been sorted in this
        // run yet.
        QTest::newRow("restart: a repeat from the file is ascending")
            << "def||50||55|||" << QStringList{"def:50"} << "def||50||55|||";
        QTest::newRow("restart: then descending") << "def||50||55|||" << QStringList{"def:50", "def:50"}
                                                  << "def||50||56|||";
        // Changing the column gives 55 but leaves the mark in place, so the second artist request
        // uses it up and gives 55 once more; the third, in the next row, reaches 56.
        QTest::newRow("restart: artist keeps the file mark")
            << "def||50||55|||" << QStringList{"def:51", "def:51"} << "def||51||55|||";
        QTest::newRow("restart: artist a third time") << "def||50||55|||" << QStringList{"def:51", "def:51", "def:51"}
                                                      << "def||51||56|||";
        // A part needs exactly three fields: def has two and x four, so both go. The web record
        // has three and stays, its unreadable order 55x becoming 0. The fav record moves from
        // column 52 to 51 and so starts at 55.
        QTest::newRow("malformed parts are skipped, odd values kept")
            << "def||50|||x||1||2||3|||web||99||55x|||fav||52||56|||" << QStringList{"fav:51"}
            << "web||99||0|||fav||51||55|||";
        // The bar is the file's separator, so a table name such as c||d would be read back as an
        // extra field. Such requests leave the stored records as they are.
        QTest::newRow("names with | are not stored") << "def||50||55|||"
                                                     << QStringList{"a|b:50", "c||d:51", "def:51"} << "def||51||55|||";
    }
    void recorderRules()
    {
        QFETCH(QString, fileBefore);
        QFETCH(QStringList, requests);
        QTextCodec *codec = QTextCodec::codecForName("GB18030");
        // An empty text means no file at all, as init() has removed it, and the recorder starts
        // without records.
        if (!fileBefore.isEmpty())
            QVERIFY(writeAll(SortRecorder::filePath(), codec->fromUnicode(fileBefore)));
        SortRecorder recorder;
        for (const QString &request : requests) {
            const int colon = request.lastIndexOf(QLatin1Char(':'));
            recorder.SetRcord(request.left(colon), request.mid(colon + 1).toInt(), 55);
        }
        // No save is called here: SetRcord writes the file itself.
        QTEST(codec->toUnicode(readAll(SortRecorder::filePath())), "fileAfter");
    }

    void recordsAsTheMenusAskForThem()
    {
        SortRecorder empty;
        TableSortNode none = empty.GetRecord(QStringLiteral("def"));
        // With no records the answer is order 57, meaning no sort, column 0 and an empty name.
        QCOMPARE(none.sortOrder, 57);
        QCOMPARE(none.sortColumn, 0);
        QVERIFY(none.tableName.isEmpty() && !none.fromFile);

        empty.SetRcord(QStringLiteral("def"), 50);
        empty.SetRcord(QStringLiteral("web"), 52);
        // An unknown table still gets a filled record back, so a caller has to look at the order
        // or the name before using the column.
        const TableSortNode other = empty.GetRecord(QStringLiteral("未知"));
        QCOMPARE(other.tableName, QStringLiteral("web"));  // the last record, with no order
        QCOMPARE(other.sortColumn, 52);
        QCOMPARE(other.sortOrder, 57);
        QCOMPARE(empty.GetRecord(QStringLiteral("def")).sortOrder, 55);

        empty.DelRecord(QStringLiteral("def"));
        QCOMPARE(empty.records().size(), 1);
        // A new recorder loads the file when constructed and still finds def beside web, because
        // the deletion has changed the first recorder's memory and not the disk.
        SortRecorder reloaded;  // DelRecord alone does not touch the file
        QCOMPARE(reloaded.records().size(), 2);
    }

    void chineseNamesSurviveARestart()
    {
        {
            SortRecorder recorder;
            recorder.SetRcord(QStringLiteral("我的收藏"), 51);
            recorder.SetRcord(QStringLiteral("我的收藏"), 51);
        }
        const QByteArray bytes = readAll(SortRecorder::filePath());
        // Compared as bytes, since the file's encoding is part of its format; a UTF-8 file would
        // fail here.
        QCOMPARE(bytes, QTextCodec::codecForName("GB18030")->fromUnicode(QStringLiteral("我的收藏||51||56|||")));
        SortRecorder restarted;
        const TableSortNode node = restarted.GetRecord(QStringLiteral("我的收藏"));
        QCOMPARE(node.sortColumn, 51);
        QCOMPARE(node.sortOrder, 56);
        // The mark makes the next request for this column count as the first of the run.
        QVERIFY(node.fromFile);
    }

    void failedSaveKeepsTheOldFile()
    {
        SortRecorder recorder;
        recorder.SetRcord(QStringLiteral("def"), 50);
        const QByteArray before = readAll(SortRecorder::filePath());
        {
            // The limit is the old file's own size, so the longer text with two records cannot be
            // written in full. Opening the old file for truncation would already have lost its
            // record.
            FileSizeLimit limit(before.size());
            recorder.SetRcord(QStringLiteral("a much longer favourite list name"), 51);
            QVERIFY(!recorder.SaveRecorder());
        }
        QCOMPARE(readAll(SortRecorder::filePath()), before);
        // The second record stayed in memory through the failed writes, and with the limit gone
        // the same recorder can save it.
        QVERIFY(recorder.SaveRecorder());

        glableSortRecorderPath = HarmovoTest::homeDir() + QStringLiteral("/no/such/folder/t.txt");
        QVERIFY(!recorder.SaveRecorder());
    }
};

HARMOVO_TEST_MAIN_CORE(TestSorting)
#include "tst_sorting.moc"
