/*
 * Drives the list back-end MainLabelBE against the shared list controller, a fake play queue, a
 * fake panel and a local HTTP service, and checks what reaches each of them. A typical test fills
 * the list "def" or "web", creates a Rig through start(), calls a slot and then reads the queue's
 * events, the panel's rows, the stored settings or the server's requests. The controller, the
 * settings and the recorded events outlive a single test, so init() resets them before the next
 * one. Songs and settings that the start itself should see have to be in place before InitStatus()
 * runs.
 */
#include "app/core/AppPaths.h"
#include "app/core/TypeConvert.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/UsageLogQueue.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/SortRecorder.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "tests/backends/BackendTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

using namespace BackendTest;

namespace {

// Test and back-end work on the same instance, so songs put in through ctl() are the ones the
// back-end shows, and its deletions can be read back here.
CListControler *ctl()
{
    return CListControler::GetCtrlInstance();
}

// Returns a snapshot that does not follow later changes. Inside QTRY_COMPARE the call is evaluated
// again on each poll, which is how the tests wait for songs that arrive from the service.
QList<MB::MusicInfor> listSongs(const QString &name)
{
    QList<MB::MusicInfor> songs;
    ctl()->GetSongList(songs, name);
    return songs;
}

MB::MusicInfor localSong(const QString &title)
{
    MB::MusicInfor song;
    song.Title = title;
    song.Artist = QStringLiteral("Singer");
    song.src = QDir::homePath() + QStringLiteral("/Music/") + title + QStringLiteral(".mp3");
    song.type = QStringLiteral("LOC");
    // Reads as 2024-01-02 03:04:05.006. The age texts expected further down are measured from this
    // moment, so changing it means changing the clocks set there too.
    song.createTime = QStringLiteral("20240102030405006");
    // Milliseconds: 180000 is three minutes.
    song.length = 180000;
    return song;
}

// The local list becomes songs of these titles (S0 S1 … for a count).
void fillLocal(const QStringList &titles)
{
    QList<MB::MusicInfor> songs;
    for (const QString &title : titles)
        songs << localSong(title);
    // init() has emptied the list, so the songs end up in the order of the titles and row n holds
    // titles[n].
    ctl()->InsertList(QStringLiteral("def"), songs, -1);
}

// The number in a title equals its first row: fillLocal(3) gives S0, S1, S2. After a deletion or a
// sort the titles therefore tell which original rows are left.
void fillLocal(int count)
{
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QStringLiteral("S%1").arg(i);
    fillLocal(titles);
}

// QSettings can be neither copied nor moved, so returning it by value relies on the guaranteed
// elision of C++17. Objects with the same organisation and application share their data within the
// process, so a value set through one is visible through the next at once.
QSettings settings()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Writes into the group that init() removes, so nothing stored here leaks into the next case. The
// back-end picks the value up at its start or in UpdateSetting().
void setStored(const QString &key, const QVariant &value)
{
    QSettings store = settings();
    store.setValue(QStringLiteral("BE_UICTR/") + key, value);
}

// A key that was never written gives an invalid QVariant, which toInt() turns into 0 and toBool()
// into false.
QVariant stored(const QString &key)
{
    QSettings store = settings();
    return store.value(QStringLiteral("BE_UICTR/") + key);
}

// The back-end with a play queue and a panel, as the controller window
// wires them.
struct Rig
{
    // Has to stay the first member: the queue and the panel receive its address when they are
    // constructed, and members are destroyed in reverse order, so the back-end outlives both.
    MainLabelBE be;
    FakePlayQueue queue{&be};
    FakePanel panel{&be};
};

// Collects the URLs the back-end asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, given as the string "open", with a single QUrl
    // argument. It must remain a slot with this name and signature.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the test
// of the same name, and init() runs before each row, so rows do not see each other's lists or
// settings.
class TestMainLabelBE : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;

    // The queue and the panel exist before InitStatus() is called, so they receive what it emits.
    // The rig lives on the heap because both were given the back-end's address, which has to stay
    // the same when the rig is handed to the caller.
    std::unique_ptr<Rig> start()
    {
        std::unique_ptr<Rig> rig(new Rig);
        rig->be.InitStatus();
        return rig;
    }

    // Counts since the last clearRequests(). The cast gives QCOMPARE the same type on both sides.
    int freeListenRequests() const
    {
        return int(m_service.requestsTo(HarmovoService::Paths::freeListen).size());
    }

    // The free-listen list "web" gets the service's three songs.
    void fillWeb()
    {
        // The answer comes over HTTP, so the songs are not there when the call returns; the next
        // line runs the event loop until they are. They carry the titles W0, W1 and W2.
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        QTRY_COMPARE(listSongs(QStringLiteral("web")).size(), 3);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.start());
        // Comes after start() because the songs are built with the address of the running server.
        // Each has a length of 200000 ms, which the duration test reads back for row 1 of "web".
        m_service.protocol.setSongs(BackendTest::webSongPool(m_service.server.baseUrl(), 200000));
    }

    // Brings the state that is shared between tests back to a known start: no stored settings,
    // both lists empty and without a current song, no recorded events or requests, no fixed clock.
    void init()
    {
        QSettings store = settings();
        // Removes the whole group, so the back-end starts from its defaults: frame 20, play mode
        // 62, both automatic switches off.
        store.remove(QStringLiteral("BE_UICTR"));
        store.sync();
        // Called with 4 and row -1 to empty the list. Otherwise fillLocal() would add to the songs
        // of the previous case and the row numbers would no longer match the titles.
        ctl()->DelNode(QStringLiteral("def"), 4, -1);
        ctl()->CurrentPlay(QStringLiteral("def"), -1);
        ctl()->SetSelectedList(QStringLiteral("def"), {});
        ctl()->DelNode(QStringLiteral("web"), 4, -1);
        ctl()->CurrentPlay(QStringLiteral("web"), -1);
        // A sort order remembered from an earlier case would change which direction the first sort
        // takes.
        QFile::remove(SortRecorder::filePath());
        HarmovoTest::clearRecordedEvents();
        m_service.server.clearRequests();
        // Drops the clock that the tests of the age texts install; it would otherwise stay in
        // force for the cases after them.
        TypeConvert::setClock({});
    }

    // ---- start-up and frames ----------------------------------------------

    void firstStartHandsTheLocalListToTheQueue()
    {
        fillLocal(4);
        // Row 2 is made the list's current song before the back-end exists, and has to come back
        // as the row of the first list event.
        ctl()->CurrentPlay(QStringLiteral("def"), 2);
        // Built without start(), so the defaults can be checked before InitStatus() and the spy is
        // connected before the signal it waits for.
        Rig rig;
        QCOMPARE(rig.be.shownFrame(), 20);
        QCOMPARE(rig.be.currentListName(), QStringLiteral("def"));
        QCOMPARE(rig.be.playMode(), 62);
        QCOMPARE(rig.be.freeListenType(), 70);
        QVERIFY(!rig.be.isAutoChange());
        QVERIFY(!rig.be.isAutoSwapList());

        QSignalSpy freeListenMark(&rig.be, SIGNAL(SignalMenuFreeListenType(int)));
        rig.be.InitStatus();
        QCOMPARE(rig.panel.frames, QList<int>{20});
        QVERIFY(!rig.queue.events.isEmpty());
        const QueueEvent first = rig.queue.events.first();
        QCOMPARE(int(first.kind), int(QueueEvent::List));
        QCOMPARE(first.name, QStringLiteral("def"));
        QCOMPARE(first.titles, QStringLiteral("S0 S1 S2 S3"));
        QCOMPARE(first.row, 2);
        // One code for each setting: 62 is the play mode, 65 says that auto change is off and 67
        // that auto swap is off. The menu gets the same three marks in the same order.
        QCOMPARE(rig.queue.modes, (QList<int>{62, 65, 67}));
        QCOMPARE(rig.panel.menuMarks, (QList<int>{62, 65, 67}));
        QCOMPARE(freeListenMark.size(), 1);
        QCOMPARE(freeListenMark.first().first().toInt(), 70);
        QCOMPARE(rig.panel.rows.size(), 4);
        QCOMPARE(stored("CurWindowFlag").toInt(), 20);
        QCOMPARE(stored("CurListName").toString(), QStringLiteral("def"));
        // Showing the local list must not cause any traffic for the free-listen list.
        QCOMPARE(freeListenRequests(), 0);
    }

    void favouritesAtStartWithoutLoginEmptyTheQueue()
    {
        fillLocal(3);
        setStored("CurWindowFlag", 21);
        auto rig = start();
        QCOMPARE(rig->panel.frames, QList<int>{21});
        QCOMPARE(rig->queue.events.size(), 1);
        QCOMPARE(rig->queue.events.first().name, QStringLiteral("def"));
        // "def" holds three songs, yet the queue is given no titles under that name. Frame 21 is
        // shown without a row update, so the panel's counter stays at 0.
        QCOMPARE(rig->queue.events.first().titles, QString());
        QCOMPARE(rig->panel.updates, 0);
        QCOMPARE(rig->be.shownFrame(), 21);
        QCOMPARE(freeListenRequests(), 0);
    }

    // The number of requests depends on whether "web" already has songs. When it is empty, the
    // switch to the frame asks for them and the load asks again; when it is filled, only the load
    // does.
    void freeListenAtStart_data()
    {
        QTest::addColumn<bool>("webHasSongs");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty: the switch and the load both ask") << false << 2;
        QTest::newRow("filled: shown first, the load asks") << true << 1;
    }
    void freeListenAtStart()
    {
        QFETCH(bool, webHasSongs);
        QFETCH(int, requests);
        if (webHasSongs)
            fillWeb();
        // fillWeb() makes a free-listen request of its own, which would otherwise be counted as
        // one of the start's.
        m_service.server.clearRequests();
        setStored("CurWindowFlag", 22);
        auto rig = start();
        QCOMPARE(rig->be.shownFrame(), 22);
        QCOMPARE(rig->be.currentListName(), QStringLiteral("web"));
        // Checked before the event loop has run, so these are the rows the start itself produced:
        // the three stored songs or none.
        QCOMPARE(rig->panel.rows.size(), webHasSongs ? 3 : 0);
        QTRY_COMPARE(freeListenRequests(), requests);
        // The list that arrives is shown.
        QTRY_COMPARE(rig->panel.rows.size(), 3);
        for (const auto &request : m_service.requestsTo(HarmovoService::Paths::freeListen))
            QCOMPARE(request.param("num"), std::string("20"));
        // Let the answers land before the next case clears the list.
        QTRY_COMPARE(listSongs(QStringLiteral("web")).size(), 3);
        // A size of 3 does not prove that all answers are in: the filled case has it from the
        // beginning, and with two requests the first answer is enough. The extra wait lets the
        // rest be handled.
        QTest::qWait(50);
    }

    // What the panel shows and what the queue plays are separate. While a song plays, changing
    // frames replaces only the rows; when nothing plays, the queue follows the shown list.
    void switchingFramesWhilePlayingKeepsTheQueue()
    {
        fillLocal(3);
        fillWeb();
        auto rig = start();
        rig->be.SlotPlay(1);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S1"));
        QCOMPARE(rig->be.playState(), 1);
        rig->queue.clear();

        rig->panel.respInit(22);
        QCOMPARE(rig->panel.rows.size(), 3);
        QCOMPARE(rig->panel.rows.first().title, QStringLiteral("W0"));
        rig->panel.respInit(21);
        rig->panel.respInit(20);
        // Three frame changes, including the one back to the playing list, produce no list event,
        // so S1 is not interrupted.
        QCOMPARE(rig->queue.count(QueueEvent::List), 0);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S1"));

        // Stopped, the queue takes the list that is shown, and so does a switch.
        rig->be.SlotBEPlay(1, 0);
        // The report "row 1, state 0" makes the back-end hand over the list of the shown frame,
        // and it clears the list's current song, hence -1 below.
        QCOMPARE(rig->queue.count(QueueEvent::List), 1);
        QCOMPARE(rig->queue.name, QStringLiteral("def"));
        QCOMPARE(ctl()->GetCurrentIndex(QStringLiteral("def")), -1);
        // Nothing plays now, so the same switch that left the queue alone above hands it the web
        // list. The frame and the list name are stored as well.
        rig->panel.respInit(22);
        QCOMPARE(rig->queue.name, QStringLiteral("web"));
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("W0 W1 W2"));
        QCOMPARE(stored("CurWindowFlag").toInt(), 22);
        QCOMPARE(stored("CurListName").toString(), QStringLiteral("web"));
    }

    void anUnknownFrameChangesNothing()
    {
        fillLocal(2);
        auto rig = start();
        rig->queue.clear();
        // 99 is none of the frames 20, 21 and 22. The shown frame, the stored one and the queue
        // all have to stay as they were.
        rig->be.SlotSwapWindowFrame(99);
        QCOMPARE(rig->be.shownFrame(), 20);
        QCOMPARE(stored("CurWindowFlag").toInt(), 20);
        QVERIFY(rig->queue.events.isEmpty());
    }

    void playingARowHandsTheShownListFirst()
    {
        fillLocal(3);
        auto rig = start();
        // The start has already sent list events and marks; clearing them leaves just those caused
        // by SlotPlay().
        rig->queue.clear();
        rig->panel.marks.clear();
        rig->be.SlotPlay(2);
        QCOMPARE(rig->queue.events.size(), 2);
        QCOMPARE(int(rig->queue.events.at(0).kind), int(QueueEvent::List));
        // The list is handed over with row -1, which selects nothing; the play event that follows
        // names row 2. In the other order the row would refer to whatever list the queue held
        // before.
        QCOMPARE(rig->queue.events.at(0).row, -1);
        QCOMPARE(int(rig->queue.events.at(1).kind), int(QueueEvent::Play));
        QCOMPARE(rig->queue.events.at(1).row, 2);
        QCOMPARE(rig->queue.events.at(1).frame, 20);
        // The queue's report marks the row and the list's current song.
        QCOMPARE(rig->panel.marks, (QList<QPair<int, int>>{qMakePair(2, 1)}));
        QCOMPARE(ctl()->GetCurrentIndex(QStringLiteral("def")), 2);
        QCOMPARE(rig->be.playingListName(), QStringLiteral("def"));
    }

    void pauseKindsOnlyToggle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("pause button") << 2;
        QTest::newRow("play button of the paused row") << 5;
    }
    // Both kinds send SignalPause() once and leave the queue alone: no list is handed over and no
    // song is started again. The row and state 1 are still recorded in the back-end.
    void pauseKindsOnlyToggle()
    {
        QFETCH(int, kind);
        fillLocal(3);
        auto rig = start();
        rig->queue.clear();
        QSignalSpy pause(&rig->be, SIGNAL(SignalPause()));
        rig->be.SlotPlay(2, kind);
        QCOMPARE(pause.size(), 1);
        QVERIFY(rig->queue.events.isEmpty());
        QCOMPARE(rig->be.currentRow(), 2);
        QCOMPARE(rig->be.playState(), 1);
    }

    void aFailedSongIsMarkedAndKeepsTheCurrentMark()
    {
        fillLocal(3);
        auto rig = start();
        rig->be.SlotPlay(1);
        rig->panel.marks.clear();
        // State 4 reports a song that could not be played. The panel marks row 2 with it, but the
        // controller keeps row 1, the last one that really played, as the current song.
        rig->be.SlotBEPlay(2, 4);
        QCOMPARE(rig->panel.marks, (QList<QPair<int, int>>{qMakePair(2, 4)}));
        QCOMPARE(rig->be.playState(), 4);
        QCOMPARE(ctl()->GetCurrentIndex(QStringLiteral("def")), 1);
    }

    // ---- deleting ---------------------------------------------------------

    void deletingThePlayingSongStartsTheNext()
    {
        fillLocal(5);
        auto rig = start();
        rig->be.SlotPlay(2);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S2"));
        rig->queue.clear();

        // S2 plays in S0 to S4. The queue first has to let go of row 2, then gets the list without
        // S2, and is then told to play row 2 again, which now holds S3. So the row number stays
        // the same while the song changes.
        rig->be.SlotDelete({2});
        QVERIFY(rig->queue.events.size() >= 3);
        const QueueEvent drop = rig->queue.events.first();
        QCOMPARE(int(drop.kind), int(QueueEvent::Drop));
        QCOMPARE(drop.row, 2);
        QCOMPARE(drop.frame, 20);
        // Looks for the last list event instead of a fixed position, since the deletion may hand
        // the list over more than once; the last one decides what the queue holds.
        const QueueEvent *list = rig->queue.last(QueueEvent::List);
        QVERIFY(list);
        QCOMPARE(list->titles, QStringLiteral("S0 S1 S3 S4"));
        const QueueEvent *play = rig->queue.last(QueueEvent::Play);
        QVERIFY(play);
        QCOMPARE(play->row, 2);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S3"));
        QCOMPARE(rig->be.playState(), 1);
        QCOMPARE(ctl()->GetCurrentIndex(QStringLiteral("def")), 2);
    }

    void deletingAnotherSongOfThePlayingListKeepsPlaying()
    {
        fillLocal(4);
        auto rig = start();
        rig->be.SlotPlay(1);
        rig->queue.clear();
        // Row 3 lies behind the playing row 1, so S1 keeps its position. The queue gets the
        // shorter list but neither a drop nor a play order, either of which would interrupt the
        // song.
        rig->be.SlotDelete({3});
        QCOMPARE(rig->queue.count(QueueEvent::Drop), 0);
        QCOMPARE(rig->queue.count(QueueEvent::Play), 0);
        // The grown-shorter list still goes to the queue, which plays on.
        QCOMPARE(rig->queue.count(QueueEvent::List), 1);
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("S0 S1 S2"));
        QCOMPARE(rig->be.playState(), 1);
    }

    // Code 40 removes the given rows and 43 clears the whole list. Both rows pass {0}: with 40
    // only W0 goes, with 43 the row number does not limit the deletion.
    void deletingInAListThatDoesNotPlay_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("left");
        QTest::newRow("rows") << 40 << "W1 W2";
        QTest::newRow("clear") << 43 << "";
    }
    void deletingInAListThatDoesNotPlay()
    {
        QFETCH(int, code);
        QFETCH(QString, left);
        fillLocal(3);
        fillWeb();
        auto rig = start();
        rig->be.SlotPlay(0);
        // From here on "web" is shown while "def" plays. The deletion applies to the shown list,
        // so the queue must not hear of it.
        rig->panel.respInit(22);
        rig->queue.clear();
        rig->be.SlotDelete({0}, code);
        QCOMPARE(titlesOf(listSongs(QStringLiteral("web"))), left);
        QVERIFY(rig->queue.events.isEmpty());
        QCOMPARE(rig->be.playState(), 1);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S0"));
    }

    void clearingThePlayingListStops()
    {
        fillLocal(3);
        auto rig = start();
        rig->be.SlotPlay(1);
        rig->queue.clear();
        // No rows are needed with 43. Nothing is left to play next, so the state goes to 0 and the
        // queue gets one empty list and no play order.
        rig->be.SlotDelete({}, 43);
        QCOMPARE(rig->be.playState(), 0);
        QCOMPARE(rig->queue.count(QueueEvent::List), 1);
        QVERIFY(rig->queue.songs.isEmpty());
        QCOMPARE(rig->queue.count(QueueEvent::Play), 0);
        QVERIFY(rig->be.shownRows().isEmpty());
    }

    void rowsInAnyOrderAreDeletedAscending()
    {
        fillLocal(5);
        auto rig = start();
        // The rows refer to the list as it was before the deletion: from S0 to S4, rows 3 and 0
        // are S3 and S0. Removing row 0 first and then taking 3 literally would hit S4 instead.
        rig->be.SlotDelete({3, 0});
        QCOMPARE(titlesOf(listSongs(QStringLiteral("def"))), QStringLiteral("S1 S2 S4"));
        QCOMPARE(rig->panel.rows.size(), 3);
    }

    void theCompactListDeletesFromThePlayingList()
    {
        fillLocal(3);
        fillWeb();
        auto rig = start();
        rig->be.SlotPlay(0);
        rig->panel.respInit(22);
        // Connected after the switch to frame 22, because that switch updates the rows itself.
        QSignalSpy rows(&rig->be, SIGNAL(SignalMainLabelUpdateList(QList<MainLabelNode>)));
        // Row 1 is looked up in the playing list "def", although "web" is shown, so S1 goes and W1
        // stays. The shown rows do not change, hence no row update.
        rig->be.SlotBEDeleteCur(1);
        QCOMPARE(titlesOf(listSongs(QStringLiteral("def"))), QStringLiteral("S0 S2"));
        QCOMPARE(titlesOf(listSongs(QStringLiteral("web"))), QStringLiteral("W0 W1 W2"));
        QCOMPARE(rows.size(), 0);
    }

    // ---- sorting and play modes -------------------------------------------

    void sortingTogglesItsOrderAndRehandsThePlayingList()
    {
        fillLocal(QStringList{"Cc", "Aa", "Bb"});
        auto rig = start();
        rig->be.SlotPlay(0);
        rig->queue.clear();
        QSignalSpy sortMark(&rig->be, SIGNAL(SignalMenuSort(int,int)));

        // The first sort by 50 reports order 55 and gives Aa Bb Cc; the same code again reports 56
        // and turns it round. The sorted list is also the playing one, so the queue gets it in the
        // new order.
        rig->be.SlotSortSwapMode(50);
        QCOMPARE(rig->panel.rows.at(0).title, QStringLiteral("Aa"));
        QCOMPARE(rig->panel.rows.at(2).title, QStringLiteral("Cc"));
        QCOMPARE(sortMark.last().at(0).toInt(), 50);
        QCOMPARE(sortMark.last().at(1).toInt(), 55);
        QCOMPARE(rig->queue.count(QueueEvent::List), 1);
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("Aa Bb Cc"));
        // The rows moved with their songs are the rows the sorted songs make.
        const auto texts = [](const QList<MainLabelNode> &rows) {
            // Flattens six fields of each row into one list of strings, so that two lists of rows
            // can be compared with a single QCOMPARE.
            QStringList out;
            for (const MainLabelNode &row : rows)
                out << row.title << row.artist << row.duration << row.src << row.key << row.addTime;
            return out;
        };
        // The expected rows are converted afresh from the queue's songs, which shows that each row
        // still belongs to its song after the sort.
        QCOMPARE(texts(rig->panel.rows), texts(MainLabelBE::MusicInforList2MainLabelNodeList(rig->queue.songs)));

        rig->be.SlotSortSwapMode(50);
        QCOMPARE(sortMark.last().at(1).toInt(), 56);
        QCOMPARE(rig->panel.rows.at(0).title, QStringLiteral("Cc"));
    }

    // Codes 60 to 63 choose the play mode and leave both switches alone; 64 and 65 turn auto
    // change on and off, 66 and 67 do the same for auto swap. Modes 60 and 61 also mark 68 in the
    // menu, while 62 and 63 mark the present state of auto change, 64 or 65.
    void playModes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("autoChangeBefore");
        QTest::addColumn<QList<int>>("menuMarks");
        QTest::addColumn<QList<int>>("queueModes");
        QTest::addColumn<int>("playMode");
        QTest::addColumn<bool>("autoChange");
        QTest::addColumn<bool>("autoSwap");
        typedef QList<int> L;
        QTest::newRow("60 single loop") << 60 << true << L{60, 68} << L{60} << 60 << true << true;
        QTest::newRow("61 list loop") << 61 << false << L{61, 68} << L{61} << 61 << false << true;
        QTest::newRow("62, auto change off") << 62 << false << L{62, 65} << L{62} << 62 << false << true;
        QTest::newRow("63, auto change on") << 63 << true << L{63, 64} << L{63} << 63 << true << true;
        QTest::newRow("64 auto change on") << 64 << false << L{64} << L{64} << 62 << true << true;
        QTest::newRow("65 clears only auto change") << 65 << true << L{65} << L{65} << 62 << false << true;
        QTest::newRow("67 clears only auto swap") << 67 << true << L{67} << L{67} << 62 << true << false;
        QTest::newRow("66 auto swap on") << 66 << false << L{66} << L{66} << 62 << false << true;
        QTest::newRow("unknown code") << 99 << false << L{} << L{} << 62 << false << true;
    }
    void playModes()
    {
        QFETCH(int, code);
        QFETCH(bool, autoChangeBefore);
        QFETCH(QList<int>, menuMarks);
        QFETCH(QList<int>, queueModes);
        QFETCH(int, playMode);
        QFETCH(bool, autoChange);
        QFETCH(bool, autoSwap);
        setStored("IsAutoChange", autoChangeBefore);
        // Each switch starts opposite to what its code sets, so a change can be seen: 66 has to
        // turn auto swap on from false, while 67 has to turn it off from true.
        setStored("IsAutoSwapList", code == 66 ? false : true);
        auto rig = start();
        // The start sends the marks and modes of the stored settings; what is compared below has
        // to come from the one code.
        rig->panel.menuMarks.clear();
        rig->queue.modes.clear();
        rig->be.SlotSortSwapMode(code);
        QCOMPARE(rig->panel.menuMarks, menuMarks);
        QCOMPARE(rig->queue.modes, queueModes);
        QCOMPARE(rig->be.playMode(), playMode);
        QCOMPARE(rig->be.isAutoChange(), autoChange);
        QCOMPARE(rig->be.isAutoSwapList(), autoSwap);
        // Stored at once: a back-end made now reads the same.
        QCOMPARE(stored("PlayModel").toInt() == 0 ? 62 : stored("PlayModel").toInt(), playMode);
        QCOMPARE(stored("IsAutoChange").toBool(), autoChange);
        QCOMPARE(stored("IsAutoSwapList").toBool(), autoSwap);
    }

    void settingsWrittenElsewhereAreReadAgain()
    {
        auto rig = start();
        rig->queue.modes.clear();
        setStored("IsAutoChange", true);
        setStored("PlayModel", 61);
        // The back-end has been running with its defaults. Reading again gives play mode 61 and
        // auto change on (64), while auto swap was not stored and stays off (67).
        rig->be.UpdateSetting();
        QCOMPARE(rig->queue.modes, (QList<int>{61, 64, 67}));
    }

    // ---- rows and per-row commands ----------------------------------------

    void rowsOfSongs_data()
    {
        QTest::addColumn<QString>("libID");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("local") << "" << "LOC" << 110 << QStringLiteral("本地歌曲");
        QTest::newRow("untyped") << "" << "" << 110 << QStringLiteral("本地歌曲");
        QTest::newRow("internet") << "" << "WEB" << 112 << QStringLiteral("互联网歌曲");
        QTest::newRow("library, whatever its type") << "id7" << "WEB" << 111 << QStringLiteral("苇音曲库歌曲");
    }
    void rowsOfSongs()
    {
        QFETCH(QString, libID);
        QFETCH(QString, type);
        QFETCH(int, code);
        QFETCH(QString, label);
        // About 65 seconds after the song's creation time, which makes one full minute in the age
        // text.
        TypeConvert::setClock([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 5, 10)); });
        MB::MusicInfor song = localSong(QStringLiteral("T"));
        song.libID = libID;
        song.type = type;
        song.length = 245000;
        song.error = true;
        const MainLabelNode row = MainLabelBE::MusicInfor2MainLabelNode(song);
        QCOMPARE(row.sourceCode, code);
        QCOMPARE(row.sourceLabel, label);
        // The key joins source and library id, so the same source with another id gives another
        // key; without an id it is just the source.
        QCOMPARE(row.key, song.src + libID);
        // 245000 ms are 245 s, that is 4 minutes and 5 seconds.
        QCOMPARE(row.duration, QStringLiteral("04:05"));
        QCOMPARE(row.addTime, QStringLiteral("1分钟前添加"));
        QVERIFY(row.error);
        QCOMPARE(row.artist, QStringLiteral("Singer"));
    }

    void theHoverCardAgesWhileShown()
    {
        fillLocal(2);
        // 25 seconds after the songs were created, so the rows built at the start say "just
        // added". Two hours later the card has to say two hours.
        TypeConvert::setClock([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 30)); });
        auto rig = start();
        QCOMPARE(rig->be.shownRows().at(1).addTime, QStringLiteral("刚刚添加"));
        TypeConvert::setClock([] { return QDateTime(QDate(2024, 1, 2), QTime(5, 4, 30)); });
        QSignalSpy card(&rig->be, SIGNAL(SignalCurNode(MainLabelNode)));
        rig->be.SlotCurNode(1);
        // With two songs the rows are 0 and 1, so 2 and -1 lie just outside at either end and must
        // send no card.
        rig->be.SlotCurNode(2);
        rig->be.SlotCurNode(-1);
        QCOMPARE(card.size(), 1);
        QCOMPARE(card.first().first().value<MainLabelNode>().addTime, QStringLiteral("2小时前添加"));
        // The age is worked out for the card alone; the stored row keeps the text it was built
        // with.
        QCOMPARE(rig->be.shownRows().at(1).addTime, QStringLiteral("刚刚添加"));
    }

    void theSelectionIsKeptByTheList()
    {
        fillLocal(3);
        auto rig = start();
        // The selection goes to the queue and is also kept in the controller under the list's
        // name.
        rig->be.SlotSelectedItems({0, 2});
        QCOMPARE(rig->queue.selected, (QList<int>{0, 2}));
        QCOMPARE(ctl()->GetSelectedList(QStringLiteral("def")), (QList<int>{0, 2}));
    }

    void theDurationOfThePlayingSongIsFixed()
    {
        fillLocal(3);
        fillWeb();
        auto rig = start();
        rig->be.SlotPlay(1);
        QSignalSpy updated(&rig->be, SIGNAL(SignalMainLabelUpdateOne(MainLabelNode,int)));
        // A negative length is no usable report and changes neither the song nor the row.
        rig->be.SlotBEFixSongDuration(-1);
        QCOMPARE(updated.size(), 0);
        // The length belongs to the playing row 1. It is written to the song in "def" and the
        // panel gets the rebuilt row together with its number.
        rig->be.SlotBEFixSongDuration(245000);
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first().at(1).toInt(), 1);
        QCOMPARE(updated.first().at(0).value<MainLabelNode>().duration, QStringLiteral("04:05"));
        QCOMPARE(listSongs(QStringLiteral("def")).at(1).length, 245000);

        // A report while another list is shown changes nothing.
        rig->panel.respInit(22);
        rig->be.SlotBEFixSongDuration(100000);
        QCOMPARE(updated.size(), 1);
        // Row 1 exists in "web" too. Both lengths are read back to show that the report reached
        // neither the playing song nor the song at the same row of the shown list.
        QCOMPARE(listSongs(QStringLiteral("def")).at(1).length, 245000);
        QCOMPARE(listSongs(QStringLiteral("web")).at(1).length, 200000);
    }

    void openingTheFolderOfASong_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("folder");
        // The characters #, ? and % have a meaning of their own in URLs. The folder is really
        // created, because the "folder gone" row shows that one that does not exist is not opened.
        const QString odd = QDir::homePath() + QStringLiteral("/Music/a #1?%20 b");
        QDir().mkpath(odd);
        QTest::newRow("local song, folder with # ? %") << odd + QStringLiteral("/x.mp3") << odd;
        QTest::newRow("stream") << QStringLiteral("http://127.0.0.1/songs/x.mp3") << QString();
        QTest::newRow("folder gone") << QDir::homePath() + QStringLiteral("/gone/x.mp3") << QString();
        QTest::newRow("no folder in the source") << QStringLiteral("x.mp3") << QString();
    }
    void openingTheFolderOfASong()
    {
        QFETCH(QString, src);
        QFETCH(QString, folder);
        MB::MusicInfor song = localSong(QStringLiteral("X"));
        song.src = src;
        ctl()->InsertList(QStringLiteral("def"), {song}, -1);
        auto rig = start();
        UrlRecorder recorder;
        // Catches the URLs instead of starting a file manager or a browser. http is caught as
        // well, so the stream case would show up if it opened its address.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        rig->be.SlotOpenMusicDir(0);
        // The list has one song, so row 1 does not exist and must add no URL.
        rig->be.SlotOpenMusicDir(1);
        // The handlers refer to the local recorder. They are removed before the checks, because a
        // failing QCOMPARE returns from the function at once and would leave them registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        if (folder.isEmpty()) {
            QVERIFY(recorder.opened.isEmpty());
        } else {
            QCOMPARE(recorder.opened.size(), 1);
            QCOMPARE(recorder.opened.first(), QUrl::fromLocalFile(folder));
            // Comparing the path as well shows that "%20" was kept as three literal characters and
            // not turned into a space.
            QCOMPARE(recorder.opened.first().toLocalFile(), folder);
        }
    }

    // The field column is the position of the search word in the recorded event, dsec0 to dsec3.
    // Code 33 searches for the title as 30 does, but in all categories, and is recorded in field 0
    // instead of 1.
    void searchingTheLibrary_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("field");
        QTest::newRow("30 title") << 30 << "song" << "T&x=1#2 %" << 1;
        QTest::newRow("31 artist") << 31 << "singer" << "A+B?" << 2;
        QTest::newRow("32 album") << 32 << "album" << QStringLiteral("专辑/1") << 3;
        QTest::newRow("33 title in all") << 33 << "all" << "T&x=1#2 %" << 0;
    }
    void searchingTheLibrary()
    {
        QFETCH(int, code);
        QFETCH(QString, type);
        QFETCH(QString, word);
        QFETCH(int, field);
        MB::MusicInfor song = localSong(QStringLiteral("T&x=1#2 %"));
        song.Artist = QStringLiteral("A+B?");
        song.Album = QStringLiteral("专辑/1");
        ctl()->InsertList(QStringLiteral("def"), {song}, -1);
        auto rig = start();
        QSignalSpy webFrame(&rig->be, SIGNAL(SignalOpenWebFrame()));
        rig->be.SlotQueryLib(0, code);
        QCOMPARE(webFrame.size(), 1);

        // One search leaves one event, and the word must be in the field that belongs to the code.
        const QList<LogData> events = HarmovoTest::recordedEvents();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().option, QStringLiteral("Search"));
        const QString fields[] = {events.first().dsec0, events.first().dsec1, events.first().dsec2,
                                  events.first().dsec3};
        QCOMPARE(fields[field], word);

        const char *path = "/miniportal2/pcsearchAction!searchMainResult.action";
        QTRY_COMPARE(m_service.requestsTo(path).size(), size_t(1));
        const auto request = m_service.requestsTo(path).front();
        QCOMPARE(QString::fromStdString(request.param("sp.type")), type);
        // The server decodes the parameters, so an equal word shows that &, =, #, %, + and ? were
        // escaped on the way; a bare & would have cut the title off after "T".
        QCOMPARE(QString::fromStdString(request.param("sp.word")), word);

        // A row that is not there only shows the library.
        rig->be.SlotQueryLib(5, code);
        QCOMPARE(webFrame.size(), 2);
        QCOMPARE(HarmovoTest::recordedEvents().size(), 1);
    }

    void theRingTonePageGetsTheSong()
    {
        MB::MusicInfor song = localSong(QStringLiteral("Ring&Tone"));
        song.libID = QStringLiteral("id#9");
        song.Artist = QStringLiteral("A=B");
        song.Album = QStringLiteral("专辑");
        ctl()->InsertList(QStringLiteral("def"), {song}, -1);
        auto rig = start();
        QSignalSpy webFrame(&rig->be, SIGNAL(SignalOpenWebFrame()));
        rig->be.SlotCustomRingTone(0);
        // Row 3 does not exist. The web frame is still opened, which gives the second signal, but
        // the count below stays at one request.
        rig->be.SlotCustomRingTone(3);
        QCOMPARE(webFrame.size(), 2);
        const char *path = "/miniportal2/ringAction!detail.action";
        QTRY_COMPARE(m_service.requestsTo(path).size(), size_t(1));
        const auto request = m_service.requestsTo(path).front();
        QCOMPARE(QString::fromStdString(request.param("songid")), QStringLiteral("id#9"));
        QCOMPARE(QString::fromStdString(request.param("musicName")), QStringLiteral("Ring&Tone"));
        QCOMPARE(QString::fromStdString(request.param("personName")), QStringLiteral("A=B"));
        QCOMPARE(QString::fromStdString(request.param("albumsName")), QStringLiteral("专辑"));
    }

    void unplayableRowsAreMarkedOnEveryRefresh()
    {
        fillLocal(3);
        // Set before the start, so the mark (row 1, state 4) has to come from the rows being
        // filled and not from a playback report.
        ctl()->SetErrorMusic(QStringLiteral("def"), 1);
        auto rig = start();
        QVERIFY(rig->panel.marks.contains(qMakePair(1, 4)));
        QVERIFY(rig->be.hasErrorSong());
    }
};

// The moc output is included below because this source file itself declares classes with Q_OBJECT;
// without it their meta-objects would be missing at link time.
HARMOVO_TEST_MAIN(TestMainLabelBE)
#include "tst_mainlabelbe.moc"
