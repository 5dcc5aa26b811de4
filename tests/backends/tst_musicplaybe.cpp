/*
 * Calls the slots of the playback back-end MusicPlayBE as the engine, the queue and the skins
 * would, and checks the signals it sends on, their order, its stored state and the caption in the
 * dock menu. Most tests create a fresh back-end, bring it into a starting state, connect their
 * spies and then make the call under test, so signals from the preparation are not counted.
 * Searches and usage events are read back from a local HTTP service and the event log, both of
 * which init() clears between tests.
 */
#include "app/core/AppPaths.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/UsageLogQueue.h"
#include "app/online/OnlineFiles.h"
#include "app/shell/DockMenu.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

namespace {

// The source is only a made-up path, as no engine is connected here. An empty library id stands
// for a local song.
MusicInfoNode song(const QString &title, const QString &artist, const QString &libID = QString())
{
    MusicInfoNode node;
    node.Title = title;
    node.Artist = artist;
    node.libID = libID;
    node.src = QStringLiteral("/music/") + title + QStringLiteral(".mp3");
    return node;
}

// Relies on the play entry being the third action of the menu. Its caption names what a click
// would do: "暂停" while a song plays, "播放" otherwise.
QString dockCaption(DockMenu &menu)
{
    return menu.actions().at(2)->text();
}

// The names of the signals that arrived, in order.
struct SignalOrder
{
    QStringList names;
    // The lambdas keep this object's address, so it must not be copied or moved once watch() has
    // been called. Signals sent before the call are not recorded.
    void watch(MusicPlayBE *be)
    {
        QObject::connect(be, &MusicPlayBE::SignalPlay, [this](int code) { names << QStringLiteral("Play%1").arg(code); });
        QObject::connect(be, &MusicPlayBE::SignalUpdateInfo, [this](const MusicInfoNode &node) {
            // Counts as empty when both title and source are missing, which is how the back-end
            // asks for the shown song to be wiped.
            names << (node.Title.isEmpty() && node.src.isEmpty() ? QStringLiteral("Info(empty)") : QStringLiteral("Info"));
        });
        QObject::connect(be, &MusicPlayBE::SignalInitMiniWidgetLyrics, [this] { names << QStringLiteral("InitMini"); });
        QObject::connect(be, &MusicPlayBE::SignalUpdateDeskTray, [this](const QString &) { names << QStringLiteral("Tray"); });
    }
};

} // namespace

class TestMusicPlayBE : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.start());
    }

    void init()
    {
        HarmovoTest::clearRecordedEvents();
        m_service.server.clearRequests();
    }

    void theBackEndRecordsAStart()
    {
        MusicPlayBE be;
        const QList<LogData> events = HarmovoTest::recordedEvents();
        // Constructing the back-end is enough to record the event. Tests that look at the log
        // later therefore find "Start" ahead of their own events.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().option, QStringLiteral("Start"));
        QVERIFY(be.IsPause());
        QVERIFY(!be.IsSilent());
        QVERIFY(!MusicPlayBE::IsSongListEmpty());
    }

    void playStatusReports_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("dock");
        // Status 5 is stored and passed on as 1, so receivers know a single value for "playing".
        // The others go through unchanged.
        QTest::newRow("resumed after buffering") << 5 << 1200 << 1 << QStringLiteral("暂停");
        QTest::newRow("paused") << 2 << 300 << 2 << QStringLiteral("播放");
        QTest::newRow("stopped") << 0 << 0 << 0 << QStringLiteral("播放");
    }
    void playStatusReports()
    {
        QFETCH(int, status);
        QFETCH(int, ms);
        QFETCH(int, stored);
        QFETCH(QString, dock);
        MusicPlayBE be;
        DockMenu menu;
        be.SetDockMenu(&menu);
        // Playing is the starting point, so pausing and stopping have to change the dock caption.
        be.SlotPlayStatus(1, 0);
        QSignalSpy queue(&be, SIGNAL(SignalBEPlayStatus(int,int)));
        QSignalSpy lyrics(&be, SIGNAL(SignalBELyricsPlayStatus(int,int)));
        be.SlotPlayStatus(status, ms);
        QCOMPARE(be.playStatus(), stored);
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first(), (QVariantList{stored, ms}));
        QCOMPARE(lyrics.size(), 1);
        QCOMPARE(lyrics.first(), (QVariantList{stored, ms}));
        QCOMPARE(dockCaption(menu), dock);
        QCOMPARE(be.IsPause(), stored != 1);
    }

    // A position report can mean two things. After a request it is just the answer; without one it
    // comes from a seek and makes a paused song play again.
    void aPositionAskedForDoesNotResume()
    {
        MusicPlayBE be;
        be.SlotPlayStatus(2, 0);
        QSignalSpy play(&be, SIGNAL(SignalPlay(int)));
        QSignalSpy queue(&be, SIGNAL(SignalBEPlayStatus(int,int)));
        QSignalSpy lyrics(&be, SIGNAL(SignalBELyricsPlayStatus(int,int)));
        QSignalSpy asked(&be, SIGNAL(SignalEmitRateMSecs()));

        be.SlotBERateMsecsNeed();
        QCOMPARE(asked.size(), 1);
        // Answers the request above: the lyrics get the position with the unchanged status 2, and
        // nothing is resumed. The request is used up by this one answer.
        be.SlotRateMsecs(4000);
        QCOMPARE(play.size(), 0);
        QCOMPARE(queue.size(), 0);
        QCOMPARE(lyrics.size(), 1);
        // takeFirst() also empties the spy, so the count of 2 further down covers the second
        // report alone.
        QCOMPARE(lyrics.takeFirst(), (QVariantList{2, 4000}));
        QCOMPARE(be.playStatus(), 2);

        // Any other report follows a seek in a skin: playback resumes.
        be.SlotRateMsecs(5000);
        QCOMPARE(play.size(), 1);
        // Play command 5 resumes the song. The status becomes 1 before the receivers are told, and
        // the lyrics get the same pair twice.
        QCOMPARE(play.first().first().toInt(), 5);
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first(), (QVariantList{1, 5000}));
        QCOMPARE(lyrics.size(), 2);
        QCOMPARE(lyrics.at(0), (QVariantList{1, 5000}));
        QCOMPARE(lyrics.at(1), (QVariantList{1, 5000}));
        QCOMPARE(be.playStatus(), 1);
    }

    void aSeekFromTheLyricsPanelPlaysThenSeeks()
    {
        MusicPlayBE be;
        QStringList order;
        connect(&be, &MusicPlayBE::SignalBEPlayStatus, [&](int s, int ms) { order << QStringLiteral("status %1 %2").arg(s).arg(ms); });
        connect(&be, &MusicPlayBE::SignalRateMsecs, [&](int ms) { order << QStringLiteral("seek %1").arg(ms); });
        be.SlotBERateMsecs(7000);
        // The status has to arrive before the seek, so that a paused song is already playing when
        // its position is moved.
        QCOMPARE(order, (QStringList{"status 1 7000", "seek 7000"}));
    }

    void aSongToPlay_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("tray");
        QTest::newRow("title and artist") << "Song" << "Band" << "Song - Band";
        // Without an artist the tray shows the bare title, with no " - " left at the end.
        QTest::newRow("no artist") << QStringLiteral("歌") << "" << QStringLiteral("歌");
    }
    void aSongToPlay()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, tray);
        MusicPlayBE be;
        DockMenu menu;
        be.SetDockMenu(&menu);
        SignalOrder order;
        order.watch(&be);
        QSignalSpy trayText(&be, SIGNAL(SignalUpdateDeskTray(QString)));
        be.SetCurSongNode(song(title, artist), 1);
        // The play command goes out before the tray text. The next test depends on this order.
        QCOMPARE(order.names, (QStringList{"Play1", "Tray"}));
        QCOMPARE(trayText.first().first().toString(), tray);
        QCOMPARE(be.playStatus(), 1);
        QCOMPARE(dockCaption(menu), QStringLiteral("暂停"));
        QCOMPARE(be.CurrentMusicInfo().Title, title);
    }

    void aSongThatFailsWhileLoadingLeavesNoPlayingTrace()
    {
        MusicPlayBE be;
        DockMenu menu;
        be.SetDockMenu(&menu);
        // The engine reports a missing file synchronously; the queue stops.
        QObject::connect(&be, &MusicPlayBE::SignalPlay, &be, [&be](int command) {
            // Runs inside SetCurSongNode(), in the middle of its SignalPlay. When the signal
            // returns, the status is already 0, and the rest of the method must not set the tray
            // text or the "playing" caption over it.
            if (command == 1)
                be.CleanPlayLabel();
        });
        QSignalSpy trayText(&be, SIGNAL(SignalUpdateDeskTray(QString)));
        be.SetCurSongNode(song("Missing", "Band"), 1);
        QVERIFY(trayText.isEmpty());
        QCOMPARE(be.playStatus(), 0);
        QCOMPARE(dockCaption(menu), QStringLiteral("播放"));
    }

    void aSongShownStopped()
    {
        MusicPlayBE be;
        DockMenu menu;
        be.SetDockMenu(&menu);
        // Starts from a playing song, so the dock caption has something to change back from.
        be.SetCurSongNode(song("A", "B"), 1);
        SignalOrder order;
        order.watch(&be);
        be.SetCurSongNode(song("C", "D"), 0);
        // State 0 stops the engine, resets the mini lyrics and wipes the shown song, while the
        // record below still takes the new one, C.
        QCOMPARE(order.names, (QStringList{"Play0", "InitMini", "Info(empty)"}));
        QCOMPARE(dockCaption(menu), QStringLiteral("播放"));
        QCOMPARE(be.CurrentMusicInfo().Title, QStringLiteral("C"));

        // Other states only store the song.
        order.names.clear();
        // State 2 stores song and status without sending any of the watched signals.
        be.SetCurSongNode(song("E", "F"), 2);
        QVERIFY(order.names.isEmpty());
        QCOMPARE(be.playStatus(), 2);
    }

    void cleaningTheLabelKeepsTheRecord()
    {
        MusicPlayBE be;
        DockMenu menu;
        be.SetDockMenu(&menu);
        be.SetCurSongNode(song("Kept", "Band", "lib-1"), 1);
        SignalOrder order;
        order.watch(&be);
        be.CleanPlayLabel();
        // The shown song is wiped before the stop command here, unlike the order of a song set
        // with state 0. Only the display is cleared; the record keeps its title and library id.
        QCOMPARE(order.names, (QStringList{"Info(empty)", "Play0", "InitMini"}));
        QCOMPARE(be.playStatus(), 0);
        QCOMPARE(dockCaption(menu), QStringLiteral("播放"));
        QCOMPARE(be.CurrentMusicInfo().Title, QStringLiteral("Kept"));
        QCOMPARE(be.CurrentMusicInfo().libID, QStringLiteral("lib-1"));
    }

    void theUserName()
    {
        MusicPlayBE be;
        QSignalSpy name(&be, SIGNAL(SignalTitleName(QString)));
        be.SetLogin(true, QStringLiteral("ann"));
        // The name passed along with a logout is not shown; the title gets an empty string.
        be.SetLogin(false, QStringLiteral("ann"));
        be.SlotLogining();
        QCOMPARE(name.size(), 3);
        QCOMPARE(name.at(0).first().toString(), QStringLiteral("ann"));
        QCOMPARE(name.at(1).first().toString(), QString());
        QCOMPARE(name.at(2).first().toString(), QStringLiteral("登录中..."));
    }

    void thePictureOfTheSinger()
    {
        const QString path = OnlineFiles::picturePath(QStringLiteral("Painter"));
        // Placed at the path that belongs to the artist's name before the back-end asks, and the
        // same path has to turn up in the song's record afterwards.
        QVERIFY(OnlineFiles::write(path, OnlineTest::pngBytes()));
        MusicPlayBE be;
        QSignalSpy picture(&be, SIGNAL(SignalUpdatePixmap(QPixmap)));

        // Without a title nothing is asked: the manager would answer at once.
        be.SetCurSongNode(MusicInfoNode(), 0);
        be.QueryCurPic();
        // Gives a queued answer the chance to arrive, so that a count of 0 means that none was
        // sent.
        QCoreApplication::processEvents();
        QCOMPARE(picture.size(), 0);

        be.SetCurSongNode(song("Portrait", "Painter", "lib-9"), 1);
        be.QueryCurPic();
        QTRY_COMPARE(picture.size(), 1);
        QVERIFY(!picture.first().first().value<QPixmap>().isNull());
        QCOMPARE(be.CurrentMusicInfo().picturePath, path);
    }

    // An answer is refused only when both ids are present and differ. If either side is empty
    // there is nothing to compare, and the answer is taken.
    void aLateAnswerForAnotherSongIsIgnored_data()
    {
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("answeredFor");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the previous song's") << "new" << "old" << false;
        QTest::newRow("the song's own") << "new" << "new" << true;
        QTest::newRow("a local song has no id") << "" << "old" << true;
        QTest::newRow("an answer without id") << "new" << "" << true;
    }
    void aLateAnswerForAnotherSongIsIgnored()
    {
        QFETCH(QString, playing);
        QFETCH(QString, answeredFor);
        QFETCH(bool, taken);
        const QString path = OnlineFiles::picturePath(QStringLiteral("Late"));
        QVERIFY(OnlineFiles::write(path, OnlineTest::pngBytes()));
        MusicPlayBE be;
        be.SetCurSongNode(song("Now", "Band", playing), 1);
        QSignalSpy picture(&be, SIGNAL(SignalUpdatePixmap(QPixmap)));
        be.SlotArtistPic(path, answeredFor);
        be.SlotNoArtistPic(QStringLiteral("No PIC"), answeredFor);
        // An accepted id gives two signals, the loaded picture and then the null one from
        // SlotNoArtistPic(). A refused id gives none, and the path stays empty.
        QCOMPARE(picture.size(), taken ? 2 : 0);
        QCOMPARE(be.CurrentMusicInfo().picturePath, taken ? path : QString());
        if (taken)
            QVERIFY(picture.last().first().value<QPixmap>().isNull());
    }

    void aPictureThatDoesNotLoadChangesNothingShown()
    {
        const QString path = AppPaths::pictureDir() + QStringLiteral("broken");
        QVERIFY(OnlineFiles::write(path, "not a picture"));
        MusicPlayBE be;
        QSignalSpy picture(&be, SIGNAL(SignalUpdatePixmap(QPixmap)));
        be.SlotArtistPic(path, QString());
        QCOMPARE(picture.size(), 0);
        // The path is recorded even though the file is not an image. No pixmap is sent, so
        // whatever is on display stays.
        QCOMPARE(be.CurrentMusicInfo().picturePath, path);
    }

    void bufferReports()
    {
        MusicPlayBE be;
        be.SlotPlayStatus(1, 0);
        QSignalSpy queue(&be, SIGNAL(SignalBEPlayStatus(int,int)));
        be.SlotBufferStatus(1, 500);
        QCOMPARE(queue.size(), 0);
        // Status 6 tells the queue 2, as for a pause, while the back-end's own status remains 1.
        // Status 1 above is not passed on to the queue at all.
        be.SlotBufferStatus(6, 500);
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first(), (QVariantList{2, 500}));
        QCOMPARE(be.playStatus(), 1);
    }

    void theEnginesLengthFixesTheRow()
    {
        MusicPlayBE be;
        QSignalSpy duration(&be, SIGNAL(SignalBEFixSongDuration(int)));
        QSignalSpy lyrics(&be, SIGNAL(SignalBELyricsPlayStatus(int,int)));
        QSignalSpy positionAsked(&be, SIGNAL(SignalEmitRateMSecs()));
        QSignalSpy resume(&be, SIGNAL(SignalPlay(int)));
        be.SlotPlayStatus(1, 0);
        lyrics.clear();
        // The length goes on to fix the row. The lyrics are not sent anything yet; the back-end
        // first asks the engine for the position.
        be.SlotCurSongDurationTime(245000);
        QCOMPARE(duration.first().first().toInt(), 245000);
        // The lyrics get the position the song has reached, not 0.
        QCOMPARE(positionAsked.size(), 1);
        QCOMPARE(lyrics.size(), 0);
        // Counts as the answer to that request, so it reaches the lyrics with status 1 and no
        // resume command is sent.
        be.SlotRateMsecs(1040);
        QCOMPARE(lyrics.first(), (QVariantList{1, 1040}));
        QCOMPARE(resume.size(), 0);
    }

    void searchingFromTheSkin()
    {
        MusicPlayBE be;
        QSignalSpy webWindow(&be, SIGNAL(SignalBEOpenWebWindow()));
        const QString word = QStringLiteral("a&b=1 #c %");
        be.SlotQuery(word);
        QCOMPARE(webWindow.size(), 1);
        const QList<LogData> events = HarmovoTest::recordedEvents();
        // last() is needed because the back-end's own "Start" event comes first.
        QCOMPARE(events.last().option, QStringLiteral("Search"));
        QCOMPARE(events.last().dsec0, word);
        const char *path = "/miniportal2/pcsearchAction!searchMainResult.action";
        QTRY_COMPARE(m_service.requestsTo(path).size(), size_t(1));
        const auto request = m_service.requestsTo(path).front();
        QCOMPARE(request.param("sp.type"), std::string("all"));
        // The word arrives whole only if &, =, # and % were escaped; a bare & would end it after
        // "a".
        QCOMPARE(QString::fromStdString(request.param("sp.word")), word);
    }

    void muting()
    {
        MusicPlayBE be;
        QSignalSpy mute(&be, SIGNAL(SignalVolumeSilent(bool)));
        be.SlotVolumeSilence(true);
        QVERIFY(be.IsSilent());
        QCOMPARE(mute.first().first().toBool(), true);
        be.SlotVolumeSilence(false);
        QVERIFY(!be.IsSilent());
    }

    // The slots that other parts connect by name, each to the signal it relays.
    void requestsReachTheirReceivers_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("song end") << QByteArray("SlotSongEnd()") << QByteArray("SignalBESongEnd()");
        QTest::newRow("next") << QByteArray("SlotNext()") << QByteArray("SignalBENext()");
        QTest::newRow("previous") << QByteArray("SlotPre()") << QByteArray("SignalBEPre()");
        QTest::newRow("close") << QByteArray("SlotCloseApplication()") << QByteArray("SignalBEClose()");
        QTest::newRow("minimise") << QByteArray("SlotMinimizeApplication()") << QByteArray("SignalBEMinimize()");
        QTest::newRow("compact mode") << QByteArray("SlotMiniMode()") << QByteArray("SignalBEMinimode()");
        QTest::newRow("main menu") << QByteArray("SlotOpenMainMenu()") << QByteArray("SignalBEOpenMainMenu()");
        QTest::newRow("settings") << QByteArray("SlotOpenSettingWindow()") << QByteArray("SignalOpenSetting()");
        QTest::newRow("web window") << QByteArray("SlotCloseOrOpenWebWindow()")
                                    << QByteArray("SignalBECloseOrOpenWebWindow()");
        QTest::newRow("lyrics window") << QByteArray("SlotCloseOrOpenLyricsWindow()")
                                       << QByteArray("SignalBECloseOrOpenLyricsWindow()");
        QTest::newRow("position") << QByteArray("SlotBEEmitRateMsecs()") << QByteArray("SignalEmitRateMSecs()");
    }
    void requestsReachTheirReceivers()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, signal);
        MusicPlayBE be;
        // The SIGNAL() macro puts a "2" in front of the signature; it is added by hand here
        // because the name comes from the test data. isValid() then tells whether the signal
        // exists.
        QSignalSpy spy(&be, QByteArray("2" + signal).constData());
        QVERIFY(spy.isValid());
        // Gives -1 when there is no such slot. The signature has to be in normalised form, without
        // extra spaces.
        const int index = be.metaObject()->indexOfSlot(slot.constData());
        QVERIFY2(index >= 0, slot.constData());
        // The direct connection runs the slot before invoke() returns, so the signal can be
        // counted without an event loop.
        QVERIFY(be.metaObject()->method(index).invoke(&be, Qt::DirectConnection));
        QCOMPARE(spy.size(), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
HARMOVO_TEST_MAIN(TestMusicPlayBE)
#include "tst_musicplaybe.moc"
