// The play queue inside the whole player: the real back-ends, the skin host
// with the real engine on the null output, the lyrics back-end and the
// compact list. Next and previous by play mode, song ends and the stall
// rule, unplayable songs (up to ten thousand in a row), status reports, the
// compact list's rows, appended songs, play events.

#include "app/core/AppPaths.h"
#include "app/core/ListReorder.h"
#include "app/core/ProductTexts.h"
#include "app/core/TypeConvert.h"
#include "app/online/OnlineFiles.h"
#include "app/views/CMiniControl.h"
#include "tests/skinhost/PlayerRig.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include "app/views/CMiniTableView.h"
#include "app/views/MiniDelegate.h"

#include <memory>

using namespace SkinHostTest;

namespace {

// Songs of three seconds, each a file of its own.
QList<MB::MusicInfor> playableSongs(int count)
{
    QList<MB::MusicInfor> songs;
    // The row number is also the pitch, which gives every row a different file; without that,
    // comparing sources could not tell two rows apart.
    for (int i = 0; i < count; ++i)
        songs << localSong(tone(3.0, i), QStringLiteral("Song %1").arg(i));
    return songs;
}

// Songs whose rows in failing name missing files.
QList<MB::MusicInfor> songsFailingAt(int count, const QList<int> &failing)
{
    QList<MB::MusicInfor> songs = playableSongs(count);
    // Only the path changes. The title stays "Song 1" for row 1, and the song fails when it is
    // started, not when the list is taken in.
    for (int row : failing)
        songs[row].src = missingFile(row);
    return songs;
}

QList<int> failedEntries(const UIControlShare &queue)
{
    // The scan runs from the front, so the rows come out ascending and can be compared directly
    // with an ascending list of expected rows.
    QList<int> rows;
    for (int i = 0; i < queue.queueEntries().size(); ++i) {
        if (queue.queueEntries().at(i).error)
            rows << i;
    }
    return rows;
}

} // namespace

// Most cases follow one pattern: startWith() fills the local list and builds a fresh player, an
// action goes in through a slot of the queue or a back-end, and verifyPlaying() or verifyStopped()
// compares the parts of the player with each other. The rig lives for one case, but the local list
// and the settings outlast it, which is why startWith() resets them.
class PlayQueueTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlayerRig> rig;
    // The list the case expects the queue to hold. The checks look up a row's source here, so a
    // case that sorts, appends or removes songs has to change this copy too.
    QList<MB::MusicInfor> songs;

    // The local list holds the songs and the player starts on it.
    void startWith(const QList<MB::MusicInfor> &list, int mode = UIControlShare::InOrder,
                   PlayerRig::Skins skins = PlayerRig::WithSkins)
    {
        songs = list;
        setLocalList(list);
        // The lists start on the local list, whatever an earlier case chose.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("BE_UICTR"));
        // The local list and the settings are prepared first because the rig's constructor
        // initialises the playlists from the stored state. cleanup() has already emptied the
        // pointer, so two players never exist side by side.
        rig.reset(new PlayerRig(skins));
        rig->queue.SlotPlayModel(mode);
        // Cleared last, so building the player and setting the mode leave nothing in the event
        // counts of the case.
        HarmovoTest::clearRecordedEvents();
    }

    UIControlShare &queue() { return rig->queue; }

    // Enters where a request from the lists does, so the start that follows counts as the user's
    // and not as an automatic one.
    void playRow(int row) { queue().SlotBEPlay(row, UIControlShare::PlayRow, MainLabelBE::LocalFrame); }

    QString sourceOf(int row) const { return songs.at(row).src; }

    void verifyPlaying(int row)
    {
        // The row is checked in the queue, the song in the player back-end and the state in the
        // engine, so a queue that moves on without the player following is caught. A status of 1
        // means playing.
        QCOMPARE(queue().currentIndex(), row);
        QCOMPARE(queue().playStatus(), 1);
        QCOMPARE(rig->playingSource(), sourceOf(row));
        QCOMPARE(rig->engine()->state(), PlayingState);
    }

    void verifyStopped()
    {
        // No current row is written as -1. The engine is asked as well, since a queue that only
        // forgot its row would leave the sound running.
        QCOMPARE(queue().currentIndex(), -1);
        QCOMPARE(queue().playStatus(), 0);
        QCOMPARE(rig->engine()->state(), StoppedState);
    }

private slots:
    void initTestCase()
    {
        Harmovo::registerCoreMetaTypes();
        QVERIFY(AppPaths::ensureFolders());
        // One tone is made up front: if that fails, QtTest runs none of the cases, which gives one
        // clear failure in place of one for every case that needs audio.
        QVERIFY(!tone(3.0).isEmpty());
    }

    void cleanup()
    {
        rig.reset();
        // No event loop runs between two cases, so objects given to deleteLater() would live on
        // into the next one. They are deleted here, once the rig is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The list the queue holds, handed again unchanged, keeps its entries;
    // a changed one is taken in again.
    void anUnchangedListKeepsTheQueuesEntries()
    {
        startWith(playableSongs(3));
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        // A QList copy shares its data until one side changes it. isSharedWith() therefore proves
        // below that the queue kept or brought back the very same entries, where an equality check
        // would also accept rebuilt ones.
        const QList<MusicInfoNode> entries = queue().queueEntries();
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, 1);
        QVERIFY(queue().queueEntries().isSharedWith(entries));
        // The row handed along is still taken over, although the entries are left as they were.
        QCOMPARE(queue().currentIndex(), 1);
        // Another list shown meanwhile (an empty one), then this one again.
        queue().SlotUpdateSongList(QStringLiteral("fav"), {}, -1);
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        QVERIFY(queue().queueEntries().isSharedWith(entries));
        // And a list with songs of its own meanwhile: the entries that come
        // back are this list's, not those of the list left.
        QList<MB::MusicInfor> other = songs;
        // One song fewer makes the two lists tell apart by size: 2 entries while the other list is
        // shown, 3 when the first one is back.
        other.removeLast();
        queue().SlotUpdateSongList(QStringLiteral("fav"), other, -1);
        QCOMPARE(queue().queueEntries().size(), 2);
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        QVERIFY(queue().queueEntries().isSharedWith(entries));
        QCOMPARE(queue().queueEntries().size(), 3);
        // The songs are the same but the list name is not, and that alone is enough for new
        // entries.
        queue().SlotUpdateSongList(QStringLiteral("web"), songs, -1);
        QVERIFY(!queue().queueEntries().isSharedWith(entries));

        QList<MB::MusicInfor> changed = songs;
        changed.removeLast();
        // Here the name stays and the songs change, the opposite case: the old 3 entries must not
        // be kept.
        queue().SlotUpdateSongList(QStringLiteral("web"), changed, -1);
        QCOMPARE(queue().queueEntries().size(), 2);
    }

    // The list the queue holds, sorted, moves its entries: the same as
    // entries made from the sorted list, and they play as those would.
    void aSortedListMovesTheQueuesEntries()
    {
        using Reorder = Harmovo::ListReorder<MB::MusicInfor>;
        startWith(playableSongs(3));
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        // This order is not its own inverse, which would be {1, 2, 0}. Entries moved in the wrong
        // direction would therefore come out differently from the sorted songs.
        const QVector<int> order{2, 0, 1};
        const QList<MB::MusicInfor> sorted = Reorder::apply(order, songs);
        // The note has to come before the update, as it tells which order leads from the old list
        // to the sorted one.
        Reorder::note(songs, sorted, order);
        queue().SlotUpdateSongList(QStringLiteral("def"), sorted, -1);
        const QList<MusicInfoNode> fresh = TypeConvert::MusicInforList2MusicInfoNodeList(sorted);
        // Flattens the entries into text so that two lists compare in one step with a readable
        // difference. The index is included, so entries that moved but kept their old row number
        // fail.
        const auto texts = [](const QList<MusicInfoNode> &entries) {
            QStringList out;
            for (const MusicInfoNode &e : entries)
                out << e.src << e.Title << QString::number(e.index) << e.durationText;
            return out;
        };
        QCOMPARE(texts(queue().queueEntries()), texts(fresh));
        // The noted order is dropped so it cannot be applied to a later update, in this case or
        // another.
        Reorder::forget();
        // From here on row 0 means the first song of the sorted list, for verifyPlaying() too.
        songs = sorted;
        playRow(0);
        verifyPlaying(0);
    }

    void aStartGoesInTheOrderOfItsSteps()
    {
        startWith(playableSongs(2));
        songs[1].Artist = QStringLiteral("Singer");
        // The artist was added after startWith() had stored the list, so the list is stored again
        // and handed to the queue. The lyrics file below is found by artist and title and would be
        // missed without it.
        setLocalList(songs);
        queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        QVERIFY(OnlineFiles::write(OnlineFiles::lyricsPath(QStringLiteral("Singer"), QStringLiteral("Song 1")),
                                   "[00:00.50]la\n[00:02.00]\n\n"));
        QStringList steps;
        // The four signals come from three objects and write into one list, so the list shows
        // their order across the player. The connections are made after startWith(), which keeps
        // its own signals out.
        connect(&rig->lyrics, &LyricsBE::SignalInitMiniWidgetLyrics, this, [&] { steps << "lyrics cleared"; });
        connect(&rig->playlists, &MainLabelBE::SignalPlay, this,
                [&](int row, int mark) { steps << QStringLiteral("row %1 marked %2").arg(row).arg(mark); });
        connect(&rig->playBE, &MusicPlayBE::SignalPlay, this,
                [&](int code) { steps << QStringLiteral("player %1").arg(code); });
        connect(&rig->lyrics, &LyricsBE::SignalLrcContent, this, [&] { steps << "lyrics shown"; });

        playRow(1);
        verifyPlaying(1);
        QCOMPARE(steps, (QStringList{"lyrics cleared", "row 1 marked 1", "player 1", "lyrics shown"}));
        // The file has a sentence "la" and a timed line without text. The skin gets "la" and not
        // "la|", so the empty line is left out, and the lyrics are set once.
        QCOMPARE(callsOf(rig->mini, QStringLiteral("SetLyrcs")), QStringList{QStringLiteral("SetLyrcs la")});
        QCOMPARE(callsOf(rig->full, QStringLiteral("SetSongName")).last(), QStringLiteral("SetSongName Song 1 - Singer"));
        QVERIFY(localList().at(1).playing);

        // The first start after a request from the lists is the user's, the next ones automatic.
        QCOMPARE(eventCount(QStringLiteral("UserPlaySong")), 1);
        QCOMPARE(HarmovoTest::recordedEvents().last().dsec1, QStringLiteral("Song 1"));
        // Row 1 is the last of two, so next wraps to row 0, and the start counts as automatic
        // because no list asked for it.
        queue().SlotNext();
        QCOMPARE(eventCount(QStringLiteral("AutoPlaySong")), 1);
        QCOMPARE(HarmovoTest::recordedEvents().last().dsec1, QStringLiteral("Song 0"));
    }

    void nextAndPrevious_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("from");  // -1: nothing current
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("to");
        const QList<int> none;
        // Modes are given as their numbers: 60 is single loop, 61 list loop and 62 in order. Next
        // at row 3 of 4 wraps to 0 even in order; a song end at the last row stops there instead,
        // see songEnds_data().
        QTest::newRow("in order, next wraps") << 62 << 3 << none << true << 0;
        QTest::newRow("list loop, next wraps") << 61 << 3 << none << true << 0;
        QTest::newRow("single loop, next moves on") << 60 << 1 << none << true << 2;
        QTest::newRow("in order, previous wraps") << 62 << 0 << none << false << 3;
        QTest::newRow("list loop, previous") << 61 << 2 << none << false << 1;
        QTest::newRow("single loop, previous wraps") << 60 << 0 << none << false << 3;
        // Without a current row the selection takes its place: with row 2 selected, next gives 3
        // and previous 1. With no selection either, next begins at row 0 and previous at row 3.
        QTest::newRow("nothing current, next after the selection") << 62 << -1 << QList<int>{2} << true << 3;
        QTest::newRow("nothing current, next wraps the selection") << 62 << -1 << QList<int>{3} << true << 0;
        QTest::newRow("nothing current, previous before the selection") << 61 << -1 << QList<int>{2} << false << 1;
        QTest::newRow("nothing current, previous wraps the selection") << 61 << -1 << QList<int>{0} << false << 3;
        QTest::newRow("nothing current, nothing selected, next") << 62 << -1 << none << true << 0;
        QTest::newRow("nothing current, nothing selected, previous") << 62 << -1 << none << false << 3;
    }

    void nextAndPrevious()
    {
        QFETCH(int, mode);
        QFETCH(int, from);
        QFETCH(QList<int>, selected);
        QFETCH(bool, next);
        QFETCH(int, to);
        startWith(playableSongs(4), mode);
        // A start makes its row current. With -1 the queue is just handed the list without a
        // current row, so it has songs but nothing playing.
        if (from >= 0)
            playRow(from);
        else
            queue().SlotUpdateSongList(QStringLiteral("def"), songs, -1);
        queue().SlotBESelectedList(selected);
        // The request goes in at the player back-end and has to travel over the connection to the
        // queue, so the wiring is tested with the rule.
        if (next)
            rig->playBE.SlotNext();
        else
            rig->playBE.SlotPre();
        verifyPlaying(to);
    }

    void songEnds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");  // -1: stopped
        QTest::newRow("in order, the next row") << 62 << 1 << 2;
        QTest::newRow("in order, the last row stops") << 62 << 2 << -1;
        QTest::newRow("list loop, after the last row the first") << 61 << 2 << 0;
        QTest::newRow("single loop, the song again") << 60 << 1 << 1;
    }

    void songEnds()
    {
        QFETCH(int, mode);
        QFETCH(int, from);
        QFETCH(int, to);
        startWith(playableSongs(3), mode);
        playRow(from);
        // The end is reported by hand, so the case does not wait three seconds for the tone to run
        // out.
        rig->playBE.SlotSongEnd();
        if (to >= 0) {
            verifyPlaying(to);
            return;
        }
        verifyStopped();
        // Stopping must also take the playing mark off the stored list, or a row would still look
        // as if it played.
        for (const MB::MusicInfor &song : localList())
            QVERIFY(!song.playing);
        // With no song current, the title on the skin gives way to the slogan.
        QCOMPARE(callsOf(rig->full, QStringLiteral("SetSongName")).last(),
                 QStringLiteral("SetSongName ") + ProductTexts::slogan());
    }

    void playAfterTheEndStartsTheSelectionOrTheFirstRow_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("row");
        QTest::newRow("nothing selected") << QList<int>() << 0;
        // Stored ascending: the first selected row is 2.
        QTest::newRow("rows 5 and 2 selected") << QList<int>{5, 2} << 2;
    }

    void playAfterTheEndStartsTheSelectionOrTheFirstRow()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, row);
        startWith(playableSongs(6));
        playRow(5);
        // Row 5 is the last of six and the mode is in order, so its end stops the player and
        // leaves no current row. That is the state in which play has to choose a row itself.
        rig->playBE.SlotSongEnd();
        verifyStopped();
        queue().SlotBESelectedList(selected);
        rig->control->SetPlayPause();  // the engine is stopped
        verifyPlaying(row);
    }

    void randomPlayFollowsOneShuffledOrder()
    {
        const int n = 5;
        startWith(playableSongs(n), UIControlShare::Random);
        playRow(0);
        QList<int> cycle{0};
        for (int i = 1; i < n; ++i) {
            queue().SlotNext();
            cycle << queue().currentIndex();
        }
        QList<int> sorted = cycle;
        // Sorting a copy checks that five starts gave each of the five rows once, while cycle
        // keeps the shuffled order for the comparison below.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (QList<int>{0, 1, 2, 3, 4}));
        // The order starts again from its front, and previous moves forward too.
        QList<int> again;
        // The first step follows the last row of the cycle, so it must give row 0 again. Steps 1
        // and 3 use previous and must still give the next row of the order.
        for (int i = 0; i < n; ++i) {
            if (i % 2)
                queue().SlotPre();
            else
                queue().SlotNext();
            again << queue().currentIndex();
        }
        QCOMPARE(again, cycle);
        verifyPlaying(cycle.last());
    }

    void theEndOfAFreeListenListAsksForANewOne_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("refresh on") << true;
        QTest::newRow("refresh off") << false;
    }

    void theEndOfAFreeListenListAsksForANewOne()
    {
        QFETCH(bool, refresh);
        startWith(playableSongs(2));
        queue().SlotPlayModel(refresh ? UIControlShare::RefreshOn : UIControlShare::RefreshOff);
        queue().SlotPlayModel(UIControlShare::ListSwitchOn);  // acts only for a favourite list
        // The window frame and the queue's list are both switched before the start, so the start
        // is booked on the free-listen frame and not on the local list.
        rig->playlists.SlotSwapWindowFrame(MainLabelBE::FreeListenFrame);
        queue().SlotUpdateSongList(QStringLiteral("web"), songs, -1);
        queue().SlotBEPlay(1, UIControlShare::PlayRow, MainLabelBE::FreeListenFrame);
        QCOMPARE(rig->playlists.playingFrame(), int(MainLabelBE::FreeListenFrame));
        // Row 1 is the last of two, so this is the end of the list and not just of a song.
        rig->playBE.SlotSongEnd();
        verifyStopped();
        // Asking for a new list makes the lists play it when it comes.
        QCOMPARE(rig->playlists.playState(), refresh ? 1 : 0);
    }

    void unplayableSongsAreSkipped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("playing");  // -1: stopped
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("in order, to the next row") << 62 << 4 << QList<int>{1} << 1 << 2 << QList<int>{1};
        // Mode 63 is random, yet after a failure the walk goes row by row: 1 and 2 fail and row 3
        // plays, not the next row of the shuffled order.
        QTest::newRow("random, sequentially") << 63 << 4 << QList<int>{1, 2} << 1 << 3 << QList<int>{1, 2};
        QTest::newRow("single loop, to the next row") << 60 << 3 << QList<int>{0} << 0 << 1 << QList<int>{0};
        QTest::newRow("list loop, past the end") << 61 << 4 << QList<int>{3} << 3 << 0 << QList<int>{3};
        // In order, a failure at row 3 of 4 stops, where the list loop in the row above goes on to
        // row 0.
        QTest::newRow("in order, the last row stops") << 62 << 4 << QList<int>{3} << 3 << -1 << QList<int>{3};
        // Row 0 is missing too but lies before the start, so it is never tried and stays unmarked:
        // of the rows 0, 2 and 3 only 2 and 3 are expected.
        QTest::newRow("in order, a run up to the last row")
            << 62 << 4 << QList<int>{0, 2, 3} << 2 << -1 << QList<int>{2, 3};
        // The walk goes 1, 2, 3, 0 and has to end there. A loop without such a limit would go
        // round for ever.
        QTest::newRow("list loop, every song") << 61 << 4 << QList<int>{0, 1, 2, 3} << 1 << -1
                                               << QList<int>{0, 1, 2, 3};
        QTest::newRow("a queue of one song") << 61 << 1 << QList<int>{0} << 0 << -1 << QList<int>{0};
    }

    void unplayableSongsAreSkipped()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QList<int>, failing);
        QFETCH(int, from);
        QFETCH(int, playing);
        QFETCH(QList<int>, marked);
        startWith(songsFailingAt(count, failing), mode);
        QSignalSpy failed(&rig->playBE, &MusicPlayBE::SignalBEPlayErr);
        // Collected from the lists' own signal, to be compared with the marks in the queue. A walk
        // that wraps reports rows as 1, 2, 3, 0, so they are sorted before the comparison.
        QList<int> rowsMarkedInTheLists;
        connect(&rig->playlists, &MainLabelBE::SignalPlay, this, [&](int row, int mark) {
            if (mark == MainLabelBE::MarkUnplayable)
                rowsMarkedInTheLists << row;
        });
        playRow(from);

        if (playing >= 0)
            verifyPlaying(playing);
        else
            verifyStopped();
        QCOMPARE(failedEntries(queue()), marked);
        // As many failures as marked rows: no song is tried twice on the way.
        QCOMPARE(failed.count(), marked.size());
        std::sort(rowsMarkedInTheLists.begin(), rowsMarkedInTheLists.end());
        QCOMPARE(rowsMarkedInTheLists, marked);
        const QList<MB::MusicInfor> list = localList();
        for (int row = 0; row < count; ++row)
            QCOMPARE(list.at(row).error, marked.contains(row));
        // The user's request stays the user's while songs are skipped: if one plays in the end, it
        // is the single UserPlaySong, and the songs that failed leave no play event.
        QCOMPARE(eventCount(QStringLiteral("UserPlaySong")), playing >= 0 ? 1 : 0);
        QCOMPARE(eventCount(QStringLiteral("AutoPlaySong")), 0);
    }

    void songsMarkedBeforeAreSkippedOnlyAfterAFailure()
    {
        // Row 3 was marked unplayable in an earlier run; its file plays now.
        QList<MB::MusicInfor> list = songsFailingAt(4, {2});
        // The mark and the file disagree on purpose: row 3 has a tone that plays, so where the
        // player lands shows whether the mark or the file decided.
        list[3].error = true;
        startWith(list);
        playRow(2);  // fails; the walk passes the marked row and wraps, in order too
        verifyPlaying(0);
        // Next and song ends do not skip a marked song: it is tried again.
        playRow(2);
        verifyPlaying(0);
        // Previous from row 0 wraps to row 3. The old mark does not hold it back, and since its
        // file exists, it plays.
        queue().SlotPre();
        verifyPlaying(3);
    }

    void tenThousandUnplayableSongsStopWithAConstantStack()
    {
        const int n = 10000;
        QList<MB::MusicInfor> gone;
        for (int i = 0; i < n; ++i)
            gone << localSong(missingFile(i));
        // The player starts on an empty list and without skins, which keeps widgets out of the
        // measurement. The lost songs are handed straight to the queue under a list name of their
        // own.
        startWith({}, UIControlShare::ListLoop, PlayerRig::WithoutSkins);
        queue().SlotUpdateSongList(QStringLiteral("lost songs"), gone, 0);

        int failures = 0;
        // The two limits start at opposite ends of the range, so the first failure sets both.
        quintptr lowest = ~quintptr(0);
        quintptr highest = 0;
        connect(&rig->playBE, &MusicPlayBE::SignalBEPlayErr, this, [&] {
            // The address of a local variable stands for the stack depth at this call; volatile
            // keeps the variable in memory.
            volatile char probe = 0;
            const auto here = quintptr(&probe);
            lowest = qMin(lowest, here);
            highest = qMax(highest, here);
            ++failures;
        });
        queue().SlotBEPlay(0, UIControlShare::PlayRow, MainLabelBE::FavoriteFrame);

        QCOMPARE(failures, n);
        QCOMPARE(failedEntries(queue()).size(), n);
        QCOMPARE(queue().currentIndex(), -1);
        QCOMPARE(queue().playStatus(), 0);
        // The depth may vary by less than 16384 bytes over 10000 failures. If each failure started
        // the next song from inside its own call, even 16 bytes a level would add up to 160000.
        QVERIFY2(highest - lowest < 16 * 1024, qPrintable(QString::number(highest - lowest)));
        QCOMPARE(eventCount(QStringLiteral("UserPlaySong")) + eventCount(QStringLiteral("AutoPlaySong")), 0);
    }

    void nextInAnEmptyQueueStopsWithoutAPlayEvent()
    {
        startWith({});
        // With no rows there is nothing to wrap to: the request must end in the stopped state
        // instead of picking row 0.
        rig->playBE.SlotNext();
        verifyStopped();
        QCOMPARE(eventCount(QStringLiteral("UserPlaySong")) + eventCount(QStringLiteral("AutoPlaySong")), 0);
    }

    void aStalledSongEndsOnTheSixteenthTick()
    {
        startWith(playableSongs(2));
        playRow(0);
        rig->engine()->seek(500);
        // The engine is paused directly, past the queue, so the rest of the player still takes the
        // song for playing and sees a position that does not move.
        rig->engine()->pause();  // the position stands still while the timer runs
        // The loop includes its limit, so it sends kStallTicks + 1 ticks. The song must survive
        // these, and the single tick after them ends it.
        for (int i = 0; i <= MusicPlayUiLoader::kStallTicks; ++i)
            rig->tick();
        QCOMPARE(queue().currentIndex(), 0);
        rig->tick();
        // Pending events are run before the check, so a song end that is delivered through the
        // event queue has arrived.
        QCoreApplication::processEvents();
        verifyPlaying(1);
    }

    void songsPlayToTheirEndsAndTheListStops()
    {
        QList<MB::MusicInfor> shortSongs;
        for (int i = 0; i < 2; ++i)
            shortSongs << localSong(tone(0.4, i), QStringLiteral("Short %1").arg(i));
        startWith(shortSongs);
        playRow(0);
        // Here the ends come from the engine itself. The macro keeps the event loop running while
        // it waits, up to five seconds for a tone of 0.4.
        QTRY_COMPARE_WITH_TIMEOUT(queue().currentIndex(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(queue().currentIndex(), -1, 5000);
        verifyStopped();
        // The first song was started by the user, so the second accounts for the one automatic
        // start.
        QCOMPARE(eventCount(QStringLiteral("AutoPlaySong")), 1);
    }

    void appendedSongsStartAtTheFirstOne()
    {
        startWith(playableSongs(2));
        // Taking rows 2 and 3 of a list of four gives songs whose files and titles differ from the
        // two already queued.
        QList<MB::MusicInfor> added = playableSongs(4).mid(2);
        queue().SlotBEAddSongList(added, true);
        // The expected list grows before the check, since verifyPlaying(2) looks up row 2 in it.
        // Two songs were there, so the first new one has index 2.
        songs += added;
        verifyPlaying(2);
        QCOMPARE(HarmovoTest::recordedEvents().last().option, QStringLiteral("UserPlaySong"));
        QCOMPARE(HarmovoTest::recordedEvents().last().dsec1, QStringLiteral("Song 2"));
        // Appending nothing with the same play flag must leave the current song alone: there is no
        // first new song to start.
        queue().SlotBEAddSongList({}, true);
        verifyPlaying(2);
    }

    void theDesktopLyricsPlayButton()
    {
        startWith(playableSongs(2));
        playRow(0);
        // The signal is emitted in place of a click on the lyrics window. A status of 2 means
        // paused, and the second signal resumes the same song.
        emit rig->lyrics.SignalClickPlayBtn();
        QCOMPARE(rig->engine()->state(), PausedState);
        QCOMPARE(queue().playStatus(), 2);
        emit rig->lyrics.SignalClickPlayBtn();
        QCOMPARE(rig->engine()->state(), PlayingState);
        QCOMPARE(queue().playStatus(), 1);
    }

    void theCompactListShowsTheQueueAndReachesTheSkin()
    {
        startWith(playableSongs(3));
        playRow(1);
        queue().SlotShowMiniListMenu();
        CMiniControl *list = queue().miniList();
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->playState(1), QStringLiteral("1"));

        // The queue's reports reach the list: a failure marks the row red
        // and the next song's start moves the play picture there.
        rig->playBE.PlayErr(5);
        // Row 1 was playing, so the failure belongs to it. The queue then moves to row 2, and the
        // list has to show both changes without being opened again.
        QVERIFY(list->isFailed(1));
        QCOMPARE(list->playState(2), QStringLiteral("1"));
        QCOMPARE(list->playState(1), QStringLiteral("0"));
        QCOMPARE(callsOf(rig->mini, QStringLiteral("SetExternalWidget")).size(), 1);

        // A compact skin loaded after a skin change gets the same list.
        auto *next = rig->control->LoadMiniUi(skinClass(), nullptr);
        // The new skin has been given the list once, by the loading itself. The request after it
        // must return the existing list and not a second one.
        QCOMPARE(callsOf(next, QStringLiteral("SetExternalWidget")).size(), 1);
        queue().SlotShowMiniListMenu();
        QCOMPARE(queue().miniList(), list);

        list->close();  // deletes itself; the next request makes a new one
        // Closing only schedules the deletion, and no event loop runs here, so it is forced. The
        // queue's pointer must be null afterwards, not dangling.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!queue().miniList());
    }

    void rowsRemovedFromTheCompactList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("playingRow");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("playingAfter");  // the row, -1 stopped
        QTest::addColumn<int>("songAfter");     // the song's place in the list before
        // Of the songs 0, 1, 2 the playing one at row 1 goes. Song 2 moves up into row 1 and
        // starts, so the row stays 1 while the song changes.
        QTest::newRow("the playing row: the next song moves in and starts") << 3 << 1 << 1 << 1 << 2;
        QTest::newRow("the playing last row: the new last row starts") << 3 << 2 << 2 << 1 << 1;
        QTest::newRow("the only row: playback stops") << 1 << 0 << 0 << -1 << -1;
        // Of four songs row 0 goes while song 2 plays: the same song goes on, but its row is now
        // 1.
        QTest::newRow("a row before the playing one: the index follows") << 4 << 2 << 0 << 1 << 2;
        QTest::newRow("a row after the playing one") << 4 << 1 << 3 << 1 << 1;
    }

    void rowsRemovedFromTheCompactList()
    {
        QFETCH(int, count);
        QFETCH(int, playingRow);
        QFETCH(int, removed);
        QFETCH(int, playingAfter);
        QFETCH(int, songAfter);
        startWith(playableSongs(count));
        // Keeps the old numbering: songAfter counts in the list before the removal, while songs
        // shrinks below.
        const QList<MB::MusicInfor> before = songs;
        playRow(playingRow);
        queue().SlotShowMiniListMenu();
        // The delete button of the row under the pointer.
        CMiniTableView *view = queue().miniList()->view();
        // The row's buttons are an index widget of column 2, fetched in the next statement. The
        // entered signal is emitted by hand because no pointer moves over the view in a test.
        emit view->entered(view->model()->index(removed, 2));
        qobject_cast<CMiniDelegateUi *>(view->indexWidget(view->model()->index(removed, 2)))
            ->deleteButton()->click();
        QCOMPARE(queue().miniList()->rowCount(), count - 1);

        songs.removeAt(removed);
        // The removal has to reach the stored local list and the queue as well as the rows on
        // show; if one kept its length, rows would mean different songs in different places.
        QCOMPARE(localList().size(), count - 1);
        QCOMPARE(queue().queueEntries().size(), count - 1);
        if (playingAfter < 0) {
            verifyStopped();
            return;
        }
        verifyPlaying(playingAfter);
        QCOMPARE(rig->playingSource(), before.at(songAfter).src);

        // A song that fails later is the one that plays, not its neighbour.
        rig->playBE.PlayErr(5);
        // With four songs, row 2 playing and row 0 removed, the playing song sits at row 1. An
        // index left at 2 would put the mark on the song after it.
        QCOMPARE(failedEntries(queue()), QList<int>{playingAfter});
        QVERIFY(localList().at(playingAfter).error);
    }
};

HARMOVO_TEST_MAIN(PlayQueueTest)
#include "tst_playqueue.moc"
