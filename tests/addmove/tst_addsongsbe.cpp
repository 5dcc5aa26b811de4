// The playlist back-end's ways of putting songs into lists: files, folders,
// files from outside, song URLs, page songs, dragging, copying and moving.

#include "app/core/AppPaths.h"
#include "app/core/media/LocalSongTool.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/UsageLogQueue.h"
#include "app/online/CWebPage.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/addmove/AddMoveTestSupport.h"
#include "tests/common/TestSupport.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <algorithm>

using namespace AddMoveTest;

namespace {

// Sends songs into the lists by each of the back-end's routes and compares the controller's lists,
// the panel and the play queue's recorded events afterwards. The controller is shared by all
// cases, so init() empties its local and web lists before each one. A case then fills them with
// fillWeb(), withLocal() or loggedIn(), shows a frame with respInit() and plays a row of it.
// Clearing the queue's events comes last, so that what is counted belongs to the step under test.
WEBBASE::MusicInfor pageSong(const QString &title, bool playNow)
{
    WEBBASE::MusicInfor song;
    song.title = title;
    song.artist = QStringLiteral("Band");
    song.src = QStringLiteral("http://127.0.0.1/lib/") + title + QStringLiteral(".mp3");
    song.libID = QStringLiteral("id-") + title;
    song.playNow = playNow;
    song.createTime = QStringLiteral("20240102030405006");
    return song;
}

// Joins the sources, not the titles, because the batch test opens many copies of one audio file.
// Those carry the same tags, and only their paths tell them apart.
QString sourcesOf(const QList<MB::MusicInfor> &songs)
{
    QStringList sources;
    for (const MB::MusicInfor &song : songs)
        sources << song.src;
    return sources.join(' ');
}

// A list file without the times of writing and adding, which two runs
// cannot share.
QString withoutAddTimes(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("unreadable");
    // The two attributes differ in case: createtime on the root and createTime on a song. XML
    // names are case-sensitive, so each needs its own spelling here.
    document.documentElement().removeAttribute(QStringLiteral("createtime"));
    const QDomNodeList songs = document.elementsByTagName(QStringLiteral("song"));
    for (int i = 0; i < songs.count(); ++i)
        songs.item(i).toElement().removeAttribute(QStringLiteral("createTime"));
    return document.toString();
}

} // namespace

class TestAddSongsBE : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;
    // Declared after the service it keeps a reference to: members are destroyed in reverse order,
    // so the service outlives it. The object lives for the whole run, so its counter gives a new
    // user name to each login case.
    Accounts m_accounts{m_service};
    QString m_files;

    QString file(const QString &name) const { return m_files + QLatin1Char('/') + name; }

    // The songs go in before the rig starts, so the back-end already finds them when it
    // initialises. Titles run from S0 to S(count-1), and a count of 0 leaves the list empty.
    std::unique_ptr<Rig> withLocal(int count)
    {
        ctl()->InsertList("def", localSongs("S", count), -1);
        return startRig();
    }

    // The songs come from the local service and arrive later, hence the wait until three are
    // there. It needs the service started and its songs set, which initTestCase() does. The cases
    // know them as W0, W1 and W2.
    void fillWeb()
    {
        ctl()->RandMusicList(QString(), MainLabelBE::kFreeListenCount);
        QTRY_COMPARE(listSongs("web").size(), 3);
    }

    // Logged in with a fresh account and the lists Rock (R0 R1) and Jazz.
    std::unique_ptr<Rig> loggedIn(QString *user = nullptr, int local = 0)
    {
        const QString name = m_accounts.fresh();
        // Both list files must exist before the login, because that is when the account's lists
        // are read.
        AccountTest::writeList(AccountTest::favouriteFile(name, "Rock"), "Rock", 0, localSongs("R", 2));
        AccountTest::writeList(AccountTest::favouriteFile(name, "Jazz"), "Jazz", 1, {});
        auto rig = withLocal(local);
        // QVERIFY returns without a value and so cannot be used in a function that returns a rig.
        // A failed login is therefore only logged, and the caller gets the rig either way.
        if (!Accounts::logIn(rig->be, name))
            qWarning("login failed");
        if (user)
            *user = name;
        return rig;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.start());
        // The base URL is asked for after the start, since the song addresses are built from the
        // running server.
        m_service.protocol.setSongs(BackendTest::webSongPool(m_service.server.baseUrl()));

        m_files = HarmovoTest::scratchDir(QStringLiteral("files"));
        QVERIFY(makeSong(file("alpha.mp3"), "Alpha", "A"));
        QVERIFY(makeSong(file("beta.MP3"), "Beta", "B"));
        QVERIFY(makeSong(file("import/one/gamma.mp3"), "Gamma", "C"));
        QVERIFY(makeSong(file("import/two/delta.mp3"), "Delta", "D"));
        // Two things that must be refused for different reasons: a file that exists but has no
        // audio extension, and a folder whose name ends like a song's.
        QVERIFY(AccountTest::writeList(file("notes.txt"), "x", 0, {}));
        QVERIFY(QDir().mkpath(file("folder.mp3")));
    }

    // Qt Test calls this before each test function and each of its data rows. The batch test also
    // calls it by hand, so it must work in the middle of a case and leave nothing of an earlier
    // rig behind.
    void init()
    {
        if (ctl()->IsLogin())
            ctl()->Logout();
        QSettings store(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        store.remove(QStringLiteral("BE_UICTR"));
        // Writes the removal out at once, so that settings saved by an earlier rig do not reach
        // the next one.
        store.sync();
        for (const QString &list : {QStringLiteral("def"), QStringLiteral("web")}) {
            // Empties the list, then clears its current song and its selection. The cases expect
            // row numbers that count from an empty list, such as S0 at row 0.
            ctl()->DelNode(list, 4, -1);
            ctl()->CurrentPlay(list, -1);
            ctl()->SetSelectedList(list, {});
        }
        HarmovoTest::clearRecordedEvents();
    }

    // ---- local files -------------------------------------------------------

    void addingFiles_data()
    {
        QTest::addColumn<bool>("shownListPlays");
        QTest::newRow("to the list that plays") << true;
        QTest::newRow("while another list plays") << false;
    }
    // The queue must follow the shown list only when that list is the one playing. In the first
    // row it gets the whole grown list once and stays at row 0. In the second a web song plays, so
    // adding to the local list must not reach the queue at all.
    void addingFiles()
    {
        QFETCH(bool, shownListPlays);
        fillWeb();
        auto rig = withLocal(2);
        if (!shownListPlays)
            rig->panel.respInit(22);
        // Plays row 0 of whichever list is shown: the web list after frame 22, otherwise the local
        // one. Frame 20, shown next, is the local list, so both cases add to the same place.
        rig->be.SlotPlay(0);
        rig->panel.respInit(20);
        const QString playing = rig->queue.playingTitle();
        rig->queue.clear();

        rig->be.SlotAddLocalSong({file("alpha.mp3"), file("notes.txt"), file("beta.MP3")});
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 S1 Alpha Beta"));
        QCOMPARE(rig->panel.rows.size(), 4);
        if (shownListPlays) {
            QCOMPARE(rig->queue.count(QueueEvent::List), 1);
            QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("S0 S1 Alpha Beta"));
            QCOMPARE(rig->queue.current, 0);
        } else {
            QVERIFY(rig->queue.events.isEmpty());
        }
        QCOMPARE(rig->queue.playingTitle(), playing);

        // Nothing acceptable: nothing happens.
        const int updates = rig->panel.updates;
        // With no acceptable file in the selection the panel must not even be refreshed, which the
        // unchanged update count shows.
        rig->be.SlotAddLocalSong({file("notes.txt")});
        QCOMPARE(rig->panel.updates, updates);
    }

    void openingAFileFromOutside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("audio file") << "alpha.mp3" << true;
        QTest::newRow("extension in capitals") << "beta.MP3" << true;
        QTest::newRow("not audio") << "notes.txt" << false;
        QTest::newRow("missing") << "gone.mp3" << false;
        QTest::newRow("a folder") << "folder.mp3" << false;
        QTest::newRow("a URL") << "http://127.0.0.1/x.mp3" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The web list is shown and nothing plays at first, so both outcomes are visible. An accepted
    // file switches to the local list and plays there; a refused one leaves the frame, list, queue
    // and play state as they were.
    void openingAFileFromOutside()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        // Plain names become paths in the scratch folder. The URL and the empty text go in
        // unchanged, since they are cases of their own.
        if (!path.isEmpty() && !path.contains("://"))
            path = file(path);
        fillWeb();
        auto rig = withLocal(3);
        rig->panel.respInit(22);
        rig->queue.clear();
        rig->panel.frames.clear();

        rig->be.OpenNewFile(path);
        // Opening finishes in a later turn of the event loop, so the results can be judged only
        // when the back-end reports that it is done.
        QTRY_VERIFY(!rig->be.isOpeningFiles());
        if (!accepted) {
            // No unrelated song starts, and the shown list stays.
            QVERIFY(rig->queue.events.isEmpty());
            QVERIFY(rig->panel.frames.isEmpty());
            QCOMPARE(listSongs("def").size(), 3);
            QCOMPARE(rig->be.playState(), 0);
            return;
        }
        QCOMPARE(rig->panel.frames, QList<int>{20});
        QCOMPARE(listSongs("def").size(), 4);
        QCOMPARE(listSongs("def").last().src, path);
        // The local list held S0, S1 and S2 at rows 0 to 2, so the opened file is appended as row
        // 3 and that row is played.
        QCOMPARE(rig->queue.last(QueueEvent::Play)->row, 3);
        QCOMPARE(rig->queue.playingTitle(), listSongs("def").last().Title);
        QCOMPARE(rig->be.playingListName(), QStringLiteral("def"));
    }

    // The opened song plays a turn after its list was shown: a tab chosen,
    // or the list sorted, in between still plays that song from the local list.
    void openedFilePlaysAfterWhatCameBetween_data()
    {
        QTest::addColumn<int>("between");
        QTest::newRow("nothing") << 0;
        QTest::newRow("the favourites tab chosen") << 21;
        QTest::newRow("the list sorted by title") << 50;
    }
    void openedFilePlaysAfterWhatCameBetween()
    {
        QFETCH(int, between);
        const QString path = file("alpha.mp3");
        auto rig = withLocal(3);
        rig->panel.respInit(22);
        rig->queue.clear();
        // Queued from inside the step that shows the list: it runs before the play.
        bool ran = false;
        QMetaObject::Connection once = connect(&rig->be, &MainLabelBE::SignalOpenFrame, this, [&] {
            // Disconnecting first makes the interruption happen once: choosing the favourites tab
            // below may open a frame again, and that must not queue another one. The handle is
            // captured by reference because it is assigned only when connect() returns.
            QObject::disconnect(once);
            QMetaObject::invokeMethod(this, [&] {
                ran = true;
                QVERIFY(rig->queue.events.isEmpty());
                if (between == 21)
                    rig->panel.respInit(21);
                else if (between == 50)
                    rig->be.SlotSortSwapMode(50);
            }, Qt::QueuedConnection);
        });
        rig->be.OpenNewFile(path);
        QTRY_VERIFY(!rig->be.isOpeningFiles());
        QVERIFY(ran);
        QCOMPARE(rig->be.playingListName(), QStringLiteral("def"));
        QCOMPARE(rig->panel.frames.last(), 20);
        const QueueEvent *play = rig->queue.last(QueueEvent::Play);
        QVERIFY(play);
        // The row is looked up, not fixed. The file is appended at row 3, but sorting in between
        // can place it elsewhere, and the play must follow the song to its new row.
        QCOMPARE(rig->panel.rows.at(play->row).src, path);
        QCOMPARE(rig->queue.playingTitle(), listSongs("def").at(play->row).Title);
    }

    // Files handed over together are added as one batch; the result is what
    // opening them one after another leaves, when no song started before
    // the next file came (each start would count as a play of its song).
    void batchOfOpenedFilesLeavesWhatOneAtATimeLeaves_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one file") << QStringList{"batch/00.mp3"};
        QTest::newRow("two files") << QStringList{"batch/00.mp3", "batch/01.mp3"};
        QStringList fifty;
        for (int i = 0; i < 50; ++i)
            fifty << QString("batch/%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("fifty files") << fifty;
        QTest::newRow("with missing and other files")
            << QStringList{"batch/00.mp3", "gone.mp3", "batch/01.mp3", "notes.txt", "folder.mp3", "batch/02.mp3"};
    }
    void batchOfOpenedFilesLeavesWhatOneAtATimeLeaves()
    {
        QFETCH(QStringList, names);
        QStringList paths;
        for (const QString &name : names) {
            paths << file(name);
            // The copies stay in the scratch folder and are shared by the data rows. QFile::copy()
            // refuses to overwrite, so a copy left by an earlier row must be skipped. Names
            // outside batch/ are not created, which keeps gone.mp3 missing.
            if (name.startsWith("batch/") && !QFileInfo::exists(paths.last())) {
                QDir().mkpath(file("batch"));
                QVERIFY(QFile::copy(file("alpha.mp3"), paths.last()));
            }
        }
        // Holds copies of all that the two runs are compared on, because each run's rig is
        // destroyed when the run ends.
        struct Outcome
        {
            QString listFile;
            QList<QueueEvent> queueEvents;
            QString queueSources;
            int queueRow;
            QString shownSources;
            QList<int> selection;
            QString playingList;
        };
        const auto run = [&](bool batch) {
            // Both runs happen inside one data row, for which Qt Test calls init() once. Without
            // this call the second run would start with the songs the first one added.
            init();
            fillWeb();
            auto rig = withLocal(3);
            rig->panel.respInit(22);
            rig->queue.reportsStarts = false;
            rig->queue.clear();
            if (batch) {
                rig->be.OpenNewFiles(paths);
                // The macro leaves its function by a plain return on failure, which a lambda
                // returning an Outcome does not allow. The small inner lambda returns nothing and
                // so can hold it.
                [&] { QTRY_VERIFY(!rig->be.isOpeningFiles()); }();
            } else {
                for (const QString &path : paths) {
                    rig->be.OpenNewFile(path);
                    [&] { QTRY_VERIFY(!rig->be.isOpeningFiles()); }();
                }
            }
            Outcome outcome;
            outcome.listFile = withoutAddTimes(PlayListPaths::localListPath());
            outcome.queueEvents = rig->queue.events;
            outcome.queueSources = sourcesOf(rig->queue.songs);
            outcome.queueRow = rig->queue.current;
            QStringList shown;
            for (const MainLabelNode &row : rig->panel.rows)
                shown << row.src;
            outcome.shownSources = shown.join(' ');
            outcome.selection = ctl()->GetSelectedList("def");
            outcome.playingList = rig->be.playingListName();
            return outcome;
        };
        const Outcome single = run(false);
        const Outcome batch = run(true);

        QCOMPARE(batch.listFile, single.listFile);
        QCOMPARE(batch.queueSources, single.queueSources);
        QCOMPARE(batch.queueRow, single.queueRow);
        QCOMPARE(batch.shownSources, single.shownSources);
        QCOMPARE(batch.selection, single.selection);
        QCOMPARE(batch.playingList, QStringLiteral("def"));
        QCOMPARE(batch.playingList, single.playingList);
        // The queue gets the grown list once, then the last song to play;
        // one file at a time ends with the same two.
        QCOMPARE(batch.queueEvents.size(), 2);
        // Guards the index below, which would be negative with fewer than two events.
        QVERIFY(single.queueEvents.size() >= 2);
        for (int i = 0; i < 2; ++i) {
            const QueueEvent &mine = batch.queueEvents.at(i);
            // Compares with the last two events of the run that opened files singly. If that run
            // recorded six events, for example, these are numbers 4 and 5.
            const QueueEvent &theirs = single.queueEvents.at(single.queueEvents.size() - 2 + i);
            QCOMPARE(int(mine.kind), int(theirs.kind));
            QCOMPARE(mine.titles, theirs.titles);
            QCOMPARE(mine.row, theirs.row);
        }
        // Only names under batch/ are acceptable songs. The mixed row has three of them among six
        // names, so the last lands at row 3 + 3 - 1 = 5; with fifty files it is row 52.
        const int added = int(std::count_if(names.cbegin(), names.cend(),
                                            [](const QString &n) { return n.startsWith("batch/"); }));
        QCOMPARE(batch.queueEvents.last().row, 3 + added - 1);
    }

    void droppingFiles()
    {
        auto rig = withLocal(3);
        // Of the six dropped items only two are existing local audio files. They go in at row 1 in
        // the order they were dropped, which pushes S1 from row 1 to row 3. The web address is
        // passed over here although its name ends in .mp3.
        rig->be.SlotDragAddSong({QUrl::fromLocalFile(file("alpha.mp3")), QUrl(QStringLiteral("http://127.0.0.1/x.mp3")),
                                 QUrl::fromLocalFile(file("gone.mp3")), QUrl::fromLocalFile(file("notes.txt")),
                                 QUrl::fromLocalFile(file("folder.mp3")), QUrl::fromLocalFile(file("beta.MP3"))},
                                1);
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 Alpha Beta S1 S2"));
        QCOMPARE(rig->panel.rows.at(1).title, QStringLiteral("Alpha"));

        const int updates = rig->panel.updates;
        rig->be.SlotDragAddSong({QUrl(QStringLiteral("ftp://127.0.0.1/y.mp3"))}, 0);
        QCOMPARE(rig->panel.updates, updates);
    }

    void importingAFolder()
    {
        auto rig = withLocal(1);
        rig->be.SlotPlay(0);
        rig->queue.clear();
        rig->be.SlotAddLocalDir(file("import"));
        // Folder one is read before folder two, so Gamma precedes Delta although the file names
        // alone would sort the other way.
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 Gamma Delta"));
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("S0 Gamma Delta"));
        QCOMPARE(rig->panel.rows.size(), 3);
    }

    // A rename during the scan would change the name of the list the import is filling. The
    // back-end therefore keeps the rename until the import has ended, while merely showing another
    // list goes ahead at once.
    void anImportHoldsBackWhatWouldTakeItsListAway()
    {
        QString user;
        auto rig = loggedIn(&user, 2);
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("Rock"));
        bool ranDuringImport = false;
        int heldBack = -1;
        QStringList namesDuringImport;
        // Runs inside the scan, as a login reply or a file hand-over would.
        QTimer::singleShot(0, &rig->be, [&] {
            ranDuringImport = LocalSongTool::IsImportRunning();
            rig->panel.respInit(20);
            rig->be.SlotModifyFavoriteName(0, QStringLiteral("Road"));
            heldBack = rig->be.heldBackCount();
            namesDuringImport = ctl()->GetCollectionListName();
        });
        rig->be.SlotAddLocalDir(file("import"));
        // No event loop runs between the import's return and this check, so the flag can be set
        // only if the timer fired inside the scan.
        QVERIFY(ranDuringImport);
        QCOMPARE(heldBack, 1);
        QCOMPARE(namesDuringImport, (QStringList{"Rock", "Jazz"}));
        // The songs went where the import was asked for, not to the list
        // shown meanwhile.
        QCOMPARE(titlesOf(favSongs("Rock")), QStringLiteral("R0 R1 Gamma Delta"));
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 S1"));
        // The rename is carried out in a later turn of the event loop, hence the wait. The
        // imported songs must then be in the file under the new name.
        QTRY_COMPARE(rig->be.heldBackCount(), 0);
        QCOMPARE(ctl()->GetCollectionListName(), (QStringList{"Road", "Jazz"}));
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, "Road")),
                 QStringLiteral("R0 R1 Gamma Delta"));
    }

    // ---- song URLs -----------------------------------------------------------

    void theSongAUrlBecomes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("file name with two dots") << "http://h/a/b.c.mp3" << "" << "b";
        QTest::newRow("no /") << "song.one.mp3" << "" << "song";
        QTest::newRow("no dot") << "http://h/a/track" << "" << "track";
        QTest::newRow("title given") << "http://h/a/b.mp3" << QStringLiteral("歌") << QStringLiteral("歌");
    }
    void theSongAUrlBecomes()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, title);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const MB::MusicInfor song = MainLabelBE::WebSongRecord(url, name, QStringLiteral("Singer"));
        QCOMPARE(song.Title, title);
        QCOMPARE(song.src, url);
        QCOMPARE(song.Artist, QStringLiteral("Singer"));
        QCOMPARE(song.type, QStringLiteral("WEB"));
        QVERIFY(song.libID.isEmpty());
        // The time is 17 digits: four for the year, two each for month, day, hour, minute and
        // second, and three for milliseconds. Taking a second off the start time leaves some slack
        // in the comparison below.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}$")).match(song.createTime).hasMatch());
        QVERIFY(QDateTime::fromString(song.createTime, QStringLiteral("yyyyMMddhhmmsszzz")) >= before);
    }

    void addingASongUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("http") << "http://127.0.0.1/a/b.c.mp3" << true;
        QTest::newRow("https") << "HTTPS://example.org/x.mp3" << true;
        QTest::newRow("file URL") << "file:///etc/passwd" << false;
        QTest::newRow("path") << "/home/someone/x.mp3" << false;
        QTest::newRow("ftp") << "ftp://example.org/x.mp3" << false;
        QTest::newRow("empty") << "" << false;
    }
    // Only http and https addresses are taken, in capitals too, and the list grows from one song
    // to two. An accepted address is stored exactly as typed, so HTTPS stays in capitals.
    void addingASongUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        auto rig = withLocal(1);
        rig->be.SlotAddWebSong(url);
        QCOMPARE(listSongs("def").size(), accepted ? 2 : 1);
        if (accepted) {
            QCOMPARE(rig->panel.rows.last().sourceCode, 112);
            QCOMPARE(rig->panel.rows.last().src, url);
        }
    }

    void theAddUrlOverloadsWithoutAUrlDoNothing()
    {
        auto rig = withLocal(1);
        // Calling by name looks the overload up at run time and returns false if none fits. Both
        // forms must therefore exist, yet add no song.
        QVERIFY(QMetaObject::invokeMethod(&rig->be, "SlotAddWebSong"));
        QVERIFY(QMetaObject::invokeMethod(&rig->be, "SlotAddWebSong", Q_ARG(QString, QString())));
        QCOMPARE(listSongs("def").size(), 1);
        QSignalSpy web(&rig->be, SIGNAL(SignalOpenWebFrame()));
        rig->be.SlotAddLibSong();
        QCOMPARE(web.size(), 1);
    }

    // ---- songs from the pages ------------------------------------------------

    void aPageSongWhileTheLocalListShowsAndPlays()
    {
        auto rig = withLocal(2);
        rig->be.SlotPlay(0);
        rig->queue.clear();
        QSignalSpy one(&rig->be, SIGNAL(SignalMainLabelAddOneNode(MainLabelNode)));
        // Emitting the page's own signal stands in for a loaded page. The back-end handles it
        // before emit returns, so the checks can follow without waiting.
        emit CWebPage::s_webPage->AddSong(pageSong("P", false));
        QCOMPARE(one.size(), 1);
        QCOMPARE(rig->be.shownRows().size(), 3);
        // A song for the list that is playing is handed over as a single addition, not as a new
        // list, so S0 plays on undisturbed.
        QCOMPARE(rig->queue.count(QueueEvent::Add), 1);
        QCOMPARE(rig->queue.count(QueueEvent::Play), 0);
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S0"));
        QCOMPARE(HarmovoTest::recordedEvents().size(), 1);
        QCOMPARE(HarmovoTest::recordedEvents().first().option, QStringLiteral("AddSong"));

        // Several at once, the first of them to play.
        QSignalSpy some(&rig->be, SIGNAL(SignalMainLabelAddList(QList<MainLabelNode>)));
        QSignalSpy toQueue(&rig->be, SIGNAL(SignalBEAddSongList(QList<MB::MusicInfor>,bool)));
        emit CWebPage::s_webPage->AddSongList({pageSong("Q", true), pageSong("R", true)});
        QCOMPARE(some.size(), 1);
        QCOMPARE(toQueue.size(), 1);
        QCOMPARE(titlesOf(toQueue.first().at(0).value<QList<MB::MusicInfor>>()), QStringLiteral("Q R"));
        QVERIFY(toQueue.first().at(1).toBool());
        // After S0, S1 and P the new songs Q and R are rows 3 and 4. Both ask to be played, but
        // the mark goes to the first of them, row 3.
        QVERIFY(rig->panel.marks.contains(qMakePair(3, 1)));
        QCOMPARE(rig->be.shownRows().size(), 5);
    }

    void aPageSongToPlayWhileAnotherFrameIsShown()
    {
        fillWeb();
        auto rig = withLocal(2);
        rig->panel.respInit(22);
        rig->be.SlotPlay(1);
        rig->panel.frames.clear();
        // A song that is to play at once pulls the local list to the front and replaces the web
        // list in the queue. It comes after S0 and S1, so the current index becomes 2.
        emit CWebPage::s_webPage->AddSong(pageSong("P", true));
        QCOMPARE(rig->panel.frames, QList<int>{20});
        QCOMPARE(rig->be.shownFrame(), 20);
        QCOMPARE(rig->queue.name, QStringLiteral("def"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("P"));
        QCOMPARE(rig->be.playingListName(), QStringLiteral("def"));
        QCOMPARE(ctl()->GetCurrentIndex("def"), 2);
    }

    void aPageSongNotToPlayWhileAnotherListPlays()
    {
        fillWeb();
        auto rig = withLocal(2);
        rig->panel.respInit(22);
        rig->be.SlotPlay(1);
        rig->queue.clear();
        emit CWebPage::s_webPage->AddSong(pageSong("P", false));
        // The song is stored in the local list, but the queue is playing the web list and must
        // hear nothing of it.
        QVERIFY(rig->queue.events.isEmpty());
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 S1 P"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("W1"));
    }

    // ---- dragging, copying, moving -------------------------------------------

    void draggingRowsOfTheListThatPlays()
    {
        auto rig = withLocal(4);
        rig->be.SlotPlay(0);
        rig->queue.clear();
        // S3 goes from row 3 to row 0 and pushes the playing S0 to row 1. The queue gets the
        // reordered list and must still have S0 as its playing song, so it cannot simply keep the
        // old row number.
        rig->be.SlotDrag({3}, 0);
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S3 S0 S1 S2"));
        QCOMPARE(rig->queue.count(QueueEvent::List), 1);
        QCOMPARE(titlesOf(rig->queue.songs), QStringLiteral("S3 S0 S1 S2"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("S0"));
        QCOMPARE(rig->panel.rows.first().title, QStringLiteral("S3"));
    }

    void takingThePlayingSongToTheLocalList_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("move") << true;
        QTest::newRow("copy") << false;
    }
    // A target of -1 is the local list. A move takes the playing song away from the web list, so
    // the queue has to drop it first and go on with W2; a copy leaves the queue alone. The copy
    // also names row 9, which the three-song list does not have, and that row is passed over.
    void takingThePlayingSongToTheLocalList()
    {
        QFETCH(bool, move);
        fillWeb();
        auto rig = withLocal(1);
        rig->panel.respInit(22);
        rig->be.SlotPlay(1);
        rig->queue.clear();
        if (move)
            rig->be.SlotMoveSongToFavoriate({1}, -1);
        else
            rig->be.SlotAddSongToFavoriate({1, 9}, -1);
        QCOMPARE(titlesOf(listSongs("def")), QStringLiteral("S0 W1"));
        if (move) {
            QCOMPARE(int(rig->queue.events.first().kind), int(QueueEvent::Drop));
            QCOMPARE(titlesOf(listSongs("web")), QStringLiteral("W0 W2"));
            // The song after the one that went starts.
            QCOMPARE(rig->queue.playingTitle(), QStringLiteral("W2"));
        } else {
            QVERIFY(rig->queue.events.isEmpty());
            QCOMPARE(titlesOf(listSongs("web")), QStringLiteral("W0 W1 W2"));
            QCOMPARE(rig->queue.playingTitle(), QStringLiteral("W1"));
            // The copy must not inherit the playing mark of its original, which is still the song
            // being played.
            QVERIFY(!listSongs("def").last().playing);
        }
    }

    void copyingToANewListWithoutRows()
    {
        QString user;
        auto rig = loggedIn(&user, 2);
        rig->panel.respInit(20);
        rig->panel.frames.clear();
        // Rock and Jazz are targets 0 and 1, so 2, one past the last, asks for a new list. Row 7
        // does not exist in the two-song local list, and the new list is still made, shown empty
        // and offered for renaming.
        rig->be.SlotAddSongToFavoriate({7}, 2);
        QCOMPARE(rig->panel.frames, QList<int>{21});
        QCOMPARE(rig->panel.names, (QStringList{"Rock", "Jazz", QStringLiteral("新建列表1")}));
        QCOMPARE(rig->panel.editing, 2);
        QCOMPARE(rig->be.shownFavoriteName(), QStringLiteral("新建列表1"));
        QVERIFY(rig->panel.rows.isEmpty());
        QVERIFY(QFileInfo::exists(AccountTest::favouriteFile(user, QStringLiteral("新建列表1"))));
        // Beyond the new-list position a copy does nothing.
        rig->be.SlotAddSongToFavoriate({0}, 9);
        QCOMPARE(ctl()->GetCollectionListName().size(), 3);
    }

    void copyingAndMovingIntoTheListThatPlays_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }
    // After the login Rock is the shown list, so row 1 played here is R1. The songs then come from
    // the local list and go to target 0, which is Rock. The queue receives just the two new songs,
    // and R1 plays on whether they were copied or moved.
    void copyingAndMovingIntoTheListThatPlays()
    {
        QFETCH(bool, move);
        QString user;
        auto rig = loggedIn(&user, 3);
        rig->be.SlotPlay(1);
        rig->panel.respInit(20);
        rig->queue.clear();
        if (move)
            rig->be.SlotMoveSongToFavoriate({0, 2}, 0);
        else
            rig->be.SlotAddSongToFavoriate({0, 2}, 0);
        QCOMPARE(rig->queue.count(QueueEvent::Add), 1);
        QCOMPARE(rig->queue.last(QueueEvent::Add)->titles, QStringLiteral("S0 S2"));
        QCOMPARE(rig->queue.playingTitle(), QStringLiteral("R1"));
        QCOMPARE(AccountTest::storedTitles(AccountTest::favouriteFile(user, "Rock")), QStringLiteral("R0 R1 S0 S2"));
        QCOMPARE(titlesOf(listSongs("def")), move ? QStringLiteral("S1") : QStringLiteral("S0 S1 S2"));
    }
};

HARMOVO_TEST_MAIN(TestAddSongsBE)
#include "tst_addsongsbe.moc"
