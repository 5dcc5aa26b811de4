/*
 * Feeds the random list model through the thread manager's signals and checks its songs, the
 * stored web.xml and the signals it sends on. A usable new list replaces the one in memory, is
 * written to the file and is announced. A network error sends the current list again, falling back
 * on the file if memory is empty, and then the error text. Models are built fresh in each test and
 * the file is removed beforehand, but the thread manager and the sort direction are shared by the
 * whole process.
 */
#include "app/core/AppPaths.h"
#include "app/online/CThreadMgr.h"
#include "app/playlists/RandomListModel.h"
#include "app/playlists/SortList.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QSignalSpy>

#include <memory>

using namespace AccountTest;

namespace {

// Titles are the prefix plus the row, so ("a", 3) gives a0, a1, a2 and a comparison of titles also
// checks the order.
QList<MB::MusicInfor> streams(const QString &prefix, int count)
{
    QList<MB::MusicInfor> songs;
    for (int i = 0; i < count; ++i)
        songs << libSong(prefix + QString::number(i));
    return songs;
}

// What the service hands over, as the thread manager relays it.
void serviceSends(const QList<MB::MusicInfor> &songs)
{
    // The model has dealt with the list by the time emit returns, which is why the tests check
    // results at once without waiting.
    emit CThreadMgr::GetThreadMgr()->SendRandMusicLst(songs);
}

void serviceFails(const QString &text)
{
    emit CThreadMgr::GetThreadMgr()->NetworkError(text);
}

// The order of the model's signals: "list:<titles>" and "error:<text>".
struct Recorder : QObject
{
    // Both signals go into one list, because two separate spies could not show which of them came
    // first.
    QStringList events;
    explicit Recorder(RandomListModel &model)
    {
        connect(&model, &RandomListModel::NewRandMusicLst, this,
                [this](const QList<MB::MusicInfor> &songs) { events << "list:" + titles(songs); });
        connect(&model, &RandomListModel::NetwkError, this, [this](const QString &text) { events << "error:" + text; });
    }
};

const QString &webXml()
{
    static const QString path = RandomListModel::randlistPath();
    return path;
}

} // namespace

class TestRandomListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }
    void init() { QFile::remove(webXml()); }

    void freshModelIsEmptyAlthoughWebXmlExists()
    {
        MusicXmlParse parser;
        // The file is written before the model is built, to show that construction alone does not
        // load it. It is read only when a request fails while the list is empty.
        QVERIFY(parser.SaveMusicList(streams("old", 3), webXml()));
        RandomListModel model;
        QVERIFY(model.GetMusicList().isEmpty());
        QCOMPARE(webXml(), PlayListPaths::folder() + "web.xml");
    }

    void aNewListReplacesTheOldOneWhole()
    {
        RandomListModel model;
        Recorder recorder(model);
        serviceSends(streams("a", 8));
        // Gives the first list an order, a current row and a selection of its own. Row numbers
        // survive the replacement, so 5 and {5, 2} remain, but the marks belong to the songs: the
        // new song in row 5 is neither playing nor counted as played.
        model.MoveItem(0, 7);
        model.CurrentPlay(5);
        model.SetSelectedList({5, 2});
        serviceSends(streams("b", 8));
        QCOMPARE(titles(model.GetMusicList()), titles(streams("b", 8)));
        QCOMPARE(model.GetCurrentIndex(), 5);
        QCOMPARE(model.GetSelectedList(), QList<int>({5, 2}));
        QVERIFY(!model.GetMusicList().at(5).playing);
        QCOMPARE(model.GetMusicList().at(5).playNumber, 0);
        QCOMPARE(storedTitles(webXml()), titles(streams("b", 8)));
        QCOMPARE(recorder.events.last(), "list:" + titles(streams("b", 8)));
    }

    void anEmptyListChangesNothing()
    {
        RandomListModel model;
        serviceSends(streams("a", 2));
        // The first list has already been saved, so the file is removed to reveal whether the
        // empty list writes it again.
        QFile::remove(webXml());
        Recorder recorder(model);
        serviceSends({});
        QCOMPARE(model.GetMusicList().size(), 2);
        QVERIFY(recorder.events.isEmpty());
        QVERIFY(!QFileInfo::exists(webXml()));
    }

    void onlySongsThatStreamAreTaken()
    {
        RandomListModel model;
        Recorder recorder(model);
        // When no song in the list can be streamed, the result is the same as for an empty list:
        // nothing is stored or announced. In the mixed list below, the remaining songs keep their
        // order.
        serviceSends({song("path", QDir::homePath() + "/x.mp3"), song("file", "file:///etc/passwd")});
        QVERIFY(model.GetMusicList().isEmpty());
        QVERIFY(recorder.events.isEmpty());
        serviceSends({song("file", "file:///etc/passwd"), libSong("ok"), song("tls", "https://host/t.mp3")});
        QCOMPARE(titles(model.GetMusicList()), QString("ok tls"));
    }

    void failedRequest_data()
    {
        QTest::addColumn<int>("inMemory");
        QTest::addColumn<int>("inFile");
        QTest::addColumn<QString>("shown");
        // Two songs in memory win over twenty in the file. An inFile of -1 means that no file is
        // written, and then the list sent is empty.
        QTest::newRow("list in memory kept") << 2 << 20 << titles(streams("m", 2));
        QTest::newRow("empty list reads web.xml") << 0 << 20 << titles(streams("f", 20));
        QTest::newRow("empty list, no web.xml") << 0 << -1 << QString();
    }

    void failedRequest()
    {
        QFETCH(int, inMemory);
        QFETCH(int, inFile);
        QFETCH(QString, shown);
        RandomListModel model;
        if (inMemory)
            serviceSends(streams("m", inMemory));
        // Filling the memory has also saved those songs to web.xml. That copy must go, so that the
        // file holds only what the data row asks for.
        QFile::remove(webXml());
        if (inFile >= 0)
            QVERIFY(MusicXmlParse().SaveMusicList(streams("f", inFile), webXml()));
        const QByteArray before = PlayListTest::readAll(webXml());
        Recorder recorder(model);
        serviceFails("Connection refused");
        // The list comes before the error text, and it is sent even when it is empty.
        QCOMPARE(recorder.events, QStringList({"list:" + shown, "error:Connection refused"}));
        QCOMPARE(titles(model.GetMusicList()), shown);
        // A failure may read the file but must not write it. With no file in the row, both reads
        // are empty.
        QCOMPARE(PlayListTest::readAll(webXml()), before);
    }

    void sortingAnEmptyListWritesIt()
    {
        RandomListModel model;
        // Sorting saves the list even when there is nothing to sort, so a file without songs
        // appears.
        model.SortMusic(1);
        QVERIFY(QFileInfo::exists(webXml()));
        QCOMPARE(storedTitles(webXml()), QString());
        SortList::directSong = !SortList::directSong; // undo the direction flip
    }

    void playingMarks()
    {
        RandomListModel model;
        QList<MB::MusicInfor> songs = streams("s", 5);
        // Index values that differ from the rows show that playing a song does not renumber it:
        // row 3 keeps 40 + 3 = 43.
        for (int i = 0; i < songs.size(); ++i)
            songs[i].index = 40 + i;
        serviceSends(songs);
        model.CurrentPlay(3);
        QVERIFY(model.GetMusicList().at(3).playing);
        QCOMPARE(model.GetMusicList().at(3).index, 43);
        QCOMPARE(model.GetMusicList().at(3).playNumber, 1);
        // Removed so that its return proves that clearing the current row with -1 also saves the
        // list.
        QFile::remove(webXml());
        model.CurrentPlay(-1);
        QVERIFY(!model.GetMusicList().at(3).playing);
        QCOMPARE(model.GetCurrentIndex(), -1);
        QVERIFY(QFileInfo::exists(webXml()));
        // Row 5 is one past the end of five songs, and the call must mark none of them.
        model.SetErrorMusic(5);
        for (const MB::MusicInfor &s : model.GetMusicList())
            QVERIFY(!s.error);
    }

    void deletingFollowsTheSelectionInItsOwnOrder()
    {
        RandomListModel model;
        serviceSends(streams("s", 6));
        model.SetSelectedList({4, 1});
        model.DelOneSong(1, 0);
        // Deleting a single song leaves the selected rows as they were, neither shifted nor
        // sorted.
        QCOMPARE(model.GetSelectedList(), QList<int>({4, 1}));

        // Both selected songs go; the follow-on row rests on the last row
        // as given (1), not on the highest (4), which would give row 3.
        serviceSends(streams("s", 6));
        model.SetErrorMusic(1);
        model.SetErrorMusic(4);
        model.SetSelectedList({4, 1});
        model.DelOneSong(3, -1);
        QCOMPARE(titles(model.GetMusicList()), QString("s0 s2 s3 s5"));
        QCOMPARE(model.GetSelectedList(), QList<int>({0}));
        QCOMPARE(storedTitles(webXml()), QString("s0 s2 s3 s5"));
    }

    void requestsReachTheService()
    {
        OnlineTest::Service service;
        QVERIFY(service.start());
        // The second song has a local path as its source, so the model drops it from a real reply
        // as it does from an emitted list.
        service.protocol.setSongs({{"1", "One", "A", "", "http://127.0.0.1/1.mp3", 1000, ""},
                                   {"2", "Two", "B", "", "/etc/passwd", 1000, ""},
                                   {"3", "Three", "C", "", "https://127.0.0.1/3.mp3", 1000, ""}});
        RandomListModel model;
        QSignalSpy lists(&model, &RandomListModel::NewRandMusicLst);
        model.DownloadMusLst(QString(), 20);
        QVERIFY(lists.wait(5000));
        QCOMPARE(titles(model.GetMusicList()), QString("One Three"));
        QCOMPARE(storedTitles(webXml()), QString("One Three"));

        // Set after the first download so that the model holds songs when the request fails. They
        // must still be there once the error has arrived.
        service.fail(HarmovoService::Paths::freeListen, 500);
        QSignalSpy errors(&model, &RandomListModel::NetwkError);
        model.DownloadMusLst(QStringLiteral("cn"), 20);
        QVERIFY(errors.wait(5000));
        QCOMPARE(titles(model.GetMusicList()), QString("One Three"));
    }
};

HARMOVO_TEST_MAIN(TestRandomListModel)
#include "tst_randomlistmodel.moc"
