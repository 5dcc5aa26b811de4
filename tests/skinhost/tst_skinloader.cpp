// The skin half of the skin host with the real engine on the null output
// and the recording test skin: what a skin is shown on attach and per song,
// the position timer with its stall rule, seeks clamped to the arrived part,
// volumes, relays, and replacing skins.

#include "app/core/AppPaths.h"
#include "app/core/ProductTexts.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "tests/skinhost/SkinHostTestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace SkinHostTest;

// Drives a MusicPlayUiLoader directly, with no control or back-end around it. Engine, host widget
// and loader are rebuilt for each test. A skin joins in two steps: loading creates it, SetPhonon
// ties it to the engine. Position updates are mostly sent by hand through tick() while the engine
// stands still, so counts and positions do not depend on timing. Results are read from the
// loader's signals, the engine and the calls recorded by the skins.
class SkinLoaderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CBassPlayer> engine;
    // Parent of the full-size skins; it is not shown itself.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<MusicPlayUiLoader> loader;
    // Not owned here: set by attachBoth() and cleared in cleanup().
    QuzoPlayerUibaseClass *full = nullptr;
    QuzoPlayerUibaseClass *mini = nullptr;

    // Loads and attaches both skins, then empties their logs, so a test sees just the calls it
    // causes and not those made while attaching.
    void attachBoth()
    {
        full = qobject_cast<QuzoPlayerUibaseClass *>(loader->LoadUi(skinClass(), host.get()));
        loader->SetPhonon(engine.get(), full);
        mini = qobject_cast<QuzoPlayerUibaseClass *>(loader->LoadMiniUi(skinClass(), nullptr));
        loader->SetPhonon(engine.get(), mini);
        QVERIFY(full && mini);
        clearCalls(full);
        clearCalls(mini);
    }

    // Runs one position update synchronously, so a test can count updates exactly without the
    // timer running.
    void tick() { QVERIFY(QMetaObject::invokeMethod(loader.get(), "GetMusicTime")); }

    // Takes the first QTimer found below the loader; a second timer added there could make these
    // tests watch the wrong one.
    QTimer *positionTimer() const { return loader->findChild<QTimer *>(); }

    // A local song, loaded into the engine and shown, arrived whole.
    QString playLocalSong(double seconds)
    {
        const QString path = tone(seconds);
        MusicInfoNode song;
        song.src = path;
        song.Title = QStringLiteral("Tone");
        // The song is shown and marked as local before the engine gets it. The engine is loaded
        // but not started, so its position stays where a test puts it with seek().
        loader->setMusicInfo(song);
        loader->setLocalMusic();
        engine->setSource(path);
        clearCalls(full);
        clearCalls(mini);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Queued connections and signal spies can carry the program's own types only if the
        // meta-type system knows them.
        Harmovo::registerCoreMetaTypes();
        QVERIFY(AppPaths::ensureFolders());
        // Opens the device once for the whole class; the engines made in init() rely on it.
        QVERIFY(CBassPlayer::InitBass());
        QVERIFY(!tone(3.0).isEmpty());
    }

    // Closes the device after the last cleanup() has destroyed its engine.
    void cleanupTestCase() { CBassPlayer::FreeBass(); }

    void init()
    {
        engine.reset(new CBassPlayer);
        host.reset(new QWidget);
        loader.reset(new MusicPlayUiLoader);
    }

    // The loader goes before the engine because it was handed a raw pointer to it. Deferred
    // deletes are flushed last, so skins released on the way are gone before the next test.
    void cleanup()
    {
        engine->stop();
        loader.reset();
        host.reset();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        full = mini = nullptr;
    }

    // Separates the two steps of joining. Loading alone gives the skin the default user name and
    // volume 0.7, although the engine already stands at 0.5. Attaching then pushes the engine's
    // real values. Both lists are compared whole, so a missing, extra or reordered call fails.
    void attachingPushesTheEngineStateBeforeAnyRequest()
    {
        engine->setVolume(0.5);
        engine->setSource(tone(3.0));
        const qint64 length = engine->totalTime();
        QVERIFY(length > 2900);

        auto *skin = loader->LoadUi(skinClass(), host.get());
        // The host is not shown, so isVisible() would be false; isVisibleTo() asks whether the
        // skin would appear together with it.
        QVERIFY(skin->isVisibleTo(host.get()));
        QCOMPARE(calls(skin), (QStringList{QStringLiteral("SetUserName 苇音音乐"), QStringLiteral("SetVolume 0.7")}));
        clearCalls(skin);
        loader->SetPhonon(engine.get(), skin);
        QCOMPARE(calls(skin), (QStringList{
            QStringLiteral("setTotalTime %1").arg(length), QStringLiteral("SetDownLoadValue 0"),
            QStringLiteral("SetPlayPause 0"), QStringLiteral("SetVolume 0.5"), QStringLiteral("SetVolume 0.5"),
            QStringLiteral("SetCurrentTime 0")}));
    }

    // The dash appears if both title and artist are present. An empty source means that there is
    // no song, and then the slogan wins even over a title and an artist.
    void songTitles_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("shown");
        const QString song = QStringLiteral("/music/song.mp3");
        QTest::newRow("title and artist") << song << QStringLiteral("晴天") << QStringLiteral("周杰伦")
                                          << QStringLiteral("晴天 - 周杰伦");
        QTest::newRow("artist only") << song << QString() << QStringLiteral("周杰伦") << QStringLiteral("周杰伦");
        QTest::newRow("title only") << song << QStringLiteral("晴天") << QString() << QStringLiteral("晴天");
        QTest::newRow("neither") << song << QString() << QString() << QString();
        QTest::newRow("no song") << QString() << QStringLiteral("晴天") << QStringLiteral("周杰伦")
                                 << ProductTexts::slogan();
    }

    void songTitles()
    {
        QFETCH(QString, src);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, shown);
        attachBoth();
        MusicInfoNode node;
        node.src = src;
        node.Title = title;
        node.Artist = artist;
        loader->setMusicInfo(node);
        QCOMPARE(callsOf(full, QStringLiteral("SetSongName")), QStringList{QStringLiteral("SetSongName ") + shown});
        QCOMPARE(callsOf(mini, QStringLiteral("SetSongName")), QStringList{QStringLiteral("SetSongName ") + shown});
        // The node carries no duration, so the skin is told 0.
        QCOMPARE(callsOf(full, QStringLiteral("setTotalTime")), QStringList{QStringLiteral("setTotalTime 0")});
    }

    // Neither picture is square, yet both arrive as 55x55; a fit that kept the proportions would
    // turn 200x80 into 55x22. A null picture is passed on as null, which differs from not calling
    // the skin. The compact skin gets no pictures.
    void picturesReachTheFullSizeSkinAt55By55()
    {
        attachBoth();
        MusicInfoNode node;
        node.src = QStringLiteral("/music/song.mp3");
        node.picture = QPixmap(200, 80);
        loader->setMusicInfo(node);
        loader->setPix(QPixmap(30, 120));
        loader->setPix(QPixmap());
        QCOMPARE(callsOf(full, QStringLiteral("SetPix")),
                 (QStringList{QStringLiteral("SetPix 55x55"), QStringLiteral("SetPix 55x55"),
                              QStringLiteral("SetPix null")}));
        QVERIFY(callsOf(mini, QStringLiteral("SetPix")).isEmpty());
    }

    // The first tick sees the position move and starts the count. After it kStallTicks unchanged
    // ticks are tolerated and one more raises Finish. The full-size skin is told the position on
    // each of these ticks, hence kStallTicks + 2 calls, while the compact skin gets none from
    // ticks.
    void theSixteenthUnchangedTickEndsTheSong()
    {
        attachBoth();
        playLocalSong(3.0);
        engine->seek(500);
        QSignalSpy finish(loader.get(), &MusicPlayUiLoader::Finish);
        tick();  // the position moved from 0 to 500
        for (int i = 0; i < MusicPlayUiLoader::kStallTicks; ++i)
            tick();
        QCOMPARE(finish.count(), 0);
        tick();
        QCOMPARE(finish.count(), 1);
        QCOMPARE(callsOf(full, QStringLiteral("SetCurrentTime")).size(), MusicPlayUiLoader::kStallTicks + 2);
        QVERIFY(callsOf(mini, QStringLiteral("SetCurrentTime")).isEmpty());

        // A position that moves starts the count again.
        engine->seek(900);
        tick();
        for (int i = 0; i < MusicPlayUiLoader::kStallTicks; ++i)
            tick();
        QCOMPARE(finish.count(), 1);
    }

    void theTimerRunsOnlyWhilePlaying()
    {
        attachBoth();
        playLocalSong(3.0);
        QTimer *timer = positionTimer();
        QVERIFY(timer && !timer->isActive());
        // Starts the engine and the timer together and tells both skins.
        loader->SetPlayFlag(true);
        QCOMPARE(engine->state(), PlayingState);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), MusicPlayUiLoader::kPositionTickMs);
        QCOMPARE(calls(full), QStringList{QStringLiteral("SetPlayPause 1")});
        QCOMPARE(calls(mini), QStringList{QStringLiteral("SetPlayPause 1")});

        // A skin's pause stops the timer: a paused song never ends by stalling.
        QSignalSpy playPause(loader.get(), &MusicPlayUiLoader::PlayPause);
        emit full->PlayPause(false);
        QCOMPARE(engine->state(), PausedState);
        QVERIFY(!timer->isActive());
        QCOMPARE(playPause.count(), 1);
        // PlayPause carries 2 for a pause and, further down, 1 for play.
        QCOMPARE(playPause.at(0).at(0).toInt(), 2);
        // The pause came from the full-size skin, so the compact one has to be told as well.
        QCOMPARE(callsOf(mini, QStringLiteral("SetPlayPause")).last(), QStringLiteral("SetPlayPause 0"));

        emit mini->PlayPause(true);
        QCOMPARE(engine->state(), PlayingState);
        QVERIFY(timer->isActive());
        QCOMPARE(playPause.at(1).at(0).toInt(), 1);
    }

    // With no song loaded there is nothing to resume. The request is still passed on as 1 and 0 so
    // that a listener can start a song, but the timer stays off and the skin's button is not
    // changed.
    void playFromASkinLeavesAStoppedEngineAlone()
    {
        attachBoth();
        QSignalSpy playPause(loader.get(), &MusicPlayUiLoader::PlayPause);
        emit full->PlayPause(true);
        QCOMPARE(playPause.count(), 1);
        QCOMPARE(playPause.at(0), (QList<QVariant>{1, 0}));
        QVERIFY(!positionTimer()->isActive());
        QVERIFY(callsOf(full, QStringLiteral("SetPlayPause")).isEmpty());
    }

    void nothingArrivedYet()
    {
        attachBoth();
        MusicInfoNode node;
        node.src = QStringLiteral("http://127.0.0.1:9/song.mp3");
        loader->setMusicInfo(node);
        QSignalSpy buffer(loader.get(), &MusicPlayUiLoader::BufferStatus);
        clearCalls(full);
        tick();  // at the end of the arrived part: only disarms the watch
        QVERIFY(callsOf(full, QStringLiteral("SetCurrentTime")).isEmpty());
        // The tick found the position at the limit, so the first percentage to arrive raises
        // BufferStatus. The 40 that follows raises no second one, though both percentages reach
        // the skin.
        loader->SetDownLoadValue(30);
        QCOMPARE(buffer.count(), 1);
        QCOMPARE(buffer.at(0), (QList<QVariant>{1, 0}));
        loader->SetDownLoadValue(40);
        QCOMPARE(buffer.count(), 1);
        QCOMPARE(callsOf(full, QStringLiteral("SetDownLoadValue")),
                 (QStringList{QStringLiteral("SetDownLoadValue 30"), QStringLiteral("SetDownLoadValue 40")}));
    }

    // The result is duration times percent divided by 100 in whole milliseconds: 999 x 33 is
    // 32967, which gives 329, not 330.
    void downLoadTime_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("arrived");
        QTest::newRow("half of three seconds") << 3000 << 50 << qint64(1500);
        QTest::newRow("truncates") << 999 << 33 << qint64(329);
        // 25,200,000 x 100 does not fit 32 bits.
        QTest::newRow("seven hours whole") << 25200000 << 100 << qint64(25200000);
        QTest::newRow("seven hours in part") << 25200000 << 37 << qint64(9324000);
    }

    // No skin or engine is attached, so the result rests on the node's duration and the percentage
    // alone.
    void downLoadTime()
    {
        QFETCH(int, duration);
        QFETCH(int, percent);
        QFETCH(qint64, arrived);
        MusicInfoNode node;
        node.src = QStringLiteral("http://127.0.0.1:9/long.mp3");
        node.duration = duration;
        loader->setMusicInfo(node);
        loader->SetDownLoadValue(percent);
        QCOMPARE(loader->DownLoadTime(), arrived);
    }

    // The list claims 1234 ms while the engine measures about 3000. The first tick notices the
    // difference, tells both skins and raises the signal; the second finds the lengths equal and
    // stays quiet.
    void aLengthChangeIsShownAndAnnouncedOnce()
    {
        attachBoth();
        const QString path = tone(3.0);
        MusicInfoNode node;
        node.src = path;
        node.duration = 1234;  // what the list knew
        loader->setMusicInfo(node);
        engine->setSource(path);
        // setMusicInfo already pushed a length to the skins, which must not count below.
        clearCalls(full);
        clearCalls(mini);
        QSignalSpy total(loader.get(), &MusicPlayUiLoader::TotalTimeChange);
        tick();
        tick();
        QCOMPARE(total.count(), 1);
        const qint64 length = total.at(0).at(0).toLongLong();
        QVERIFY(qAbs(length - 3000) < 60);
        QCOMPARE(callsOf(full, QStringLiteral("setTotalTime")), QStringList{QStringLiteral("setTotalTime %1").arg(length)});
        QCOMPARE(callsOf(mini, QStringLiteral("setTotalTime")), QStringList{QStringLiteral("setTotalTime %1").arg(length)});
    }

    // Targets are in milliseconds. A skin's seek past the limit is dropped, not moved to the
    // limit: with half of three seconds arrived, 1200 is taken and 1700 refused. A target of 0 is
    // refused because the song already stands there.
    void skinSeeks_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("local file, anywhere") << 100 << 2800 << true;
        QTest::newRow("local file, beyond the end") << 100 << 3500 << false;
        QTest::newRow("inside the arrived part") << 50 << 1200 << true;
        QTest::newRow("beyond the arrived part") << 50 << 1700 << false;
        QTest::newRow("the last position") << 100 << 0 << false;
    }

    // An accepted seek moves the engine, raises Tick once and is shown on the skin. A refused one
    // leaves the engine at 0 and the skin untouched.
    void skinSeeks()
    {
        QFETCH(int, percent);
        QFETCH(int, target);
        QFETCH(bool, accepted);
        attachBoth();
        playLocalSong(3.0);
        // playLocalSong() marked the song as whole; this replaces that with the row's share.
        loader->SetDownLoadValue(percent);
        QSignalSpy tickSpy(loader.get(), &MusicPlayUiLoader::Tick);
        emit full->tick(target);
        QCOMPARE(tickSpy.count(), accepted ? 1 : 0);
        // The engine positions to whole frames of samples.
        QVERIFY(qAbs(engine->currentTime() - (accepted ? target : 0)) <= 1);
        QCOMPARE(callsOf(full, QStringLiteral("SetCurrentTime")),
                 accepted ? QStringList{QStringLiteral("SetCurrentTime %1").arg(target)} : QStringList());
        if (accepted) {
            // The repeat that follows comes from the other skin, so the last position has to be
            // kept once for both and not per skin.
            QCOMPARE(tickSpy.at(0).at(0).toLongLong(), qint64(target));
            // The same target again is the last position: ignored.
            emit mini->tick(target);
            QCOMPARE(tickSpy.count(), 1);
        }
    }

    void hostVolumes()
    {
        attachBoth();
        loader->SetVolume(0.4);
        QCOMPARE(engine->volume(), qreal(0.4f));
        loader->SetVolume(0);
        QCOMPARE(engine->volume(), 0.0);
        // A negative value is a request to unmute and not a level. The 0 just set is skipped as a
        // level to restore, so 0.4 returns.
        loader->SetVolume(-1);  // unmute: the last non-zero volume
        QCOMPARE(engine->volume(), qreal(0.4f));
        QCOMPARE(callsOf(full, QStringLiteral("SetVolume")),
                 (QStringList{QStringLiteral("SetVolume 0.4"), QStringLiteral("SetVolume 0"),
                              QStringLiteral("SetVolume 0.4")}));
        QCOMPARE(callsOf(mini, QStringLiteral("SetVolume")), callsOf(full, QStringLiteral("SetVolume")));
        clearCalls(full);
        loader->SetVolume(qreal(0.4f));  // the engine has it already
        QVERIFY(calls(full).isEmpty());
    }

    // The step is signed and the result held within 0 and 1: 0.95 + 0.1 ends at 1.0 and 0.05 - 0.1
    // at 0.0. In the last row the level does not change, yet the skin is still told.
    void volumeSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<float>("step");
        QTest::addColumn<double>("level");
        QTest::newRow("up to the top") << 0.95 << 0.1f << 1.0;
        QTest::newRow("down to silence") << 0.05 << -0.1f << 0.0;
        QTest::newRow("up in the middle") << 0.5 << 0.1f << double(0.5f + 0.1f);
        QTest::newRow("down from silence") << 0.0 << -0.1f << 0.0;
    }

    void volumeSteps()
    {
        QFETCH(double, start);
        QFETCH(float, step);
        QFETCH(double, level);
        attachBoth();
        loader->SetVolume(0.3);  // the last non-zero volume
        // Set on the engine directly, so the loader goes on remembering 0.3 as the level to
        // restore.
        engine->setVolume(start);
        clearCalls(mini);
        loader->PlusMinusVolume(step);
        QCOMPARE(engine->volume(), level);
        QCOMPARE(callsOf(mini, QStringLiteral("SetVolume")), QStringList{QStringLiteral("SetVolume %1").arg(level)});
        // A stepped level is not what unmute restores.
        loader->SetVolume(0);
        loader->SetVolume(-1);
        QCOMPARE(engine->volume(), qreal(0.3f));
    }

    // SetSilent follows changes between silence and sound, not each volume: 0 raises true, 0.2
    // raises false, and 0.5 raises nothing since sound is already on. That makes two signals for
    // three changes.
    void muteAndUnmuteFromASkin()
    {
        engine->setVolume(0.6);
        attachBoth();
        QSignalSpy silent(loader.get(), &MusicPlayUiLoader::SetSilent);
        emit full->VolumeChange(0);
        QCOMPARE(engine->volume(), 0.0);
        emit full->VolumeChange(0.2);
        emit full->VolumeChange(0.5);
        QCOMPARE(silent.count(), 2);
        QCOMPARE(silent.at(0).at(0).toBool(), true);
        QCOMPARE(silent.at(1).at(0).toBool(), false);
        QCOMPARE(engine->volume(), 0.5);
        // The other skin is refreshed when it is shown, not now.
        QVERIFY(callsOf(mini, QStringLiteral("SetVolume")).isEmpty());
        // Unmuting restores 0.5, the skin's last choice, and not the 0.6 the engine started with.
        loader->SetVolume(0);
        loader->SetVolume(-1);
        QCOMPARE(engine->volume(), 0.5);
    }

    // No volume above zero has been seen yet, so unmuting falls back to 0.7, the level a freshly
    // loaded skin is shown.
    void unmuteAfterAStartAtZeroRestoresTheDefault()
    {
        attachBoth();  // the engine's volume is 0
        loader->SetVolume(-1);
        QCOMPARE(engine->volume(), qreal(0.7f));
    }

    // Some relays are spelled differently from the skin's signal, such as PreMusic and preMusic or
    // Musiclib and MusiclibButtom, so both names are listed.
    void skinSignalsAreRelayedOnce_data()
    {
        QTest::addColumn<QString>("skinSignal");
        QTest::addColumn<QString>("relay");
        QTest::newRow("previous") << "PreMusic()" << "preMusic()";
        QTest::newRow("next") << "NextMusic()" << "NextMusic()";
        QTest::newRow("lyrics") << "Lyrics()" << "Lyrics()";
        QTest::newRow("skin") << "Skin()" << "Skin()";
        QTest::newRow("library") << "Musiclib()" << "MusiclibButtom()";
        QTest::newRow("menu") << "Menu()" << "Menu()";
        QTest::newRow("minimise") << "Minimize()" << "Minimize()";
        QTest::newRow("mode") << "Mini()" << "Mini()";
        QTest::newRow("close") << "Close()" << "Close()";
        QTest::newRow("list") << "openViewList()" << "openViewList()";
    }

    // The signal is raised once on each skin, so 2 is right. Since the full-size skin is attached
    // twice, 3 would mean that its connections had doubled.
    void skinSignalsAreRelayedOnce()
    {
        QFETCH(QString, skinSignal);
        QFETCH(QString, relay);
        attachBoth();
        loader->SetPhonon(engine.get(), full);  // attaching again adds no second relay
        // The leading 2 is what SIGNAL() puts before a signature, and the string constructor of
        // QSignalSpy needs it. The isValid() check catches a relay name the loader does not have.
        QSignalSpy spy(loader.get(), QByteArray("2" + relay.toLatin1()).constData());
        QVERIFY(spy.isValid());
        // invokeMethod wants the bare name, so the signature is cut at the bracket.
        const QByteArray name = skinSignal.left(skinSignal.indexOf(QLatin1Char('('))).toLatin1();
        QVERIFY(QMetaObject::invokeMethod(full, name.constData()));
        QVERIFY(QMetaObject::invokeMethod(mini, name.constData()));
        QCOMPARE(spy.count(), 2);
    }

    void searchIsRelayedWithItsText()
    {
        attachBoth();
        QSignalSpy search(loader.get(), &MusicPlayUiLoader::Search);
        emit full->Search(QStringLiteral("周杰伦"));
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("周杰伦"));
    }

    // Widgets may be touched on the GUI thread alone, so reports raised on another thread have to
    // be queued. The test skins note calls that come from elsewhere, and that number must stay 0.
    void engineReportsFromItsThreadsArriveOnTheGuiThread()
    {
        attachBoth();
        QThread *reporter = QThread::create([this] {
            emit engine->bufferStatus(40);
            emit engine->totalTimeChanged(0);
        });
        reporter->start();
        // Waiting here does not run the event loop, so the queued reports are delivered later,
        // while QTRY_COMPARE polls.
        QVERIFY(reporter->wait(5000));
        delete reporter;
        QTRY_COMPARE(callsOf(full, QStringLiteral("SetDownLoadValue")), QStringList{QStringLiteral("SetDownLoadValue 40")});
        QTRY_COMPARE(callsOf(mini, QStringLiteral("setTotalTime")).size(), 1);
        QCOMPARE(offThreadCalls(full), 0);
        QCOMPARE(offThreadCalls(mini), 0);
        // 40 percent of a length of 0 is still 0.
        QCOMPARE(loader->DownLoadTime(), qint64(0));
    }

    // Lyrics text and the mini-mode time go to the compact skin, the user name to the full-size
    // one, and the lyrics status to both. Comparing the whole logs also proves that neither skin
    // gets the other's calls.
    void eachPushGoesToItsSkin()
    {
        attachBoth();
        LRCSentenceNode line;
        line.text = QStringLiteral("故事的小黄花");
        loader->SlotLrcContent({line}, QStringLiteral("id"), 0);
        loader->SignalMiniWidgetLyricsStatus(true);
        loader->SetUserName(QStringLiteral("listener"));
        loader->SetMiniModeTime(1500);
        QCOMPARE(calls(mini), (QStringList{QStringLiteral("SetLyrcs 故事的小黄花"), QStringLiteral("ShowLyrics 1"),
                                            QStringLiteral("SetCurrentTime 1500")}));
        QCOMPARE(calls(full), (QStringList{QStringLiteral("ShowLyrics 1"), QStringLiteral("SetUserName listener")}));

        // A full-size skin loaded later gets the user name too.
        auto *second = loader->LoadUi(skinClass(), host.get());
        // A single entry means that the new name takes the place of the default in what loading
        // tells a skin.
        QCOMPARE(callsOf(second, QStringLiteral("SetUserName")), QStringList{QStringLiteral("SetUserName listener")});
    }

    // With 101 the compact skin is given volume, play state and position again, while the
    // full-size skin is left alone. The number 7 refreshes nothing, so the compact log still holds
    // three calls.
    void aModeSwitchRefreshesTheSkinShown()
    {
        attachBoth();
        engine->setVolume(0.25);
        loader->InitInUiInfo(101, MusicInfoNode());
        QCOMPARE(calls(mini), (QStringList{QStringLiteral("SetVolume 0.25"), QStringLiteral("SetPlayPause 0"),
                                            QStringLiteral("SetCurrentTime 0")}));
        QVERIFY(calls(full).isEmpty());
        loader->InitInUiInfo(7, MusicInfoNode());
        QCOMPARE(calls(mini).size(), 3);
    }

    // Both skins return to the product name. The compact one is told init before the name, and the
    // full-size one also gets length and arrived part set to 0.
    void stopShowsTheProductName()
    {
        attachBoth();
        loader->InitInfo();
        QCOMPARE(calls(full), (QStringList{QStringLiteral("SetSongName 苇音音乐"), QStringLiteral("setTotalTime 0"),
                                            QStringLiteral("SetDownLoadValue 0")}));
        QCOMPARE(calls(mini), (QStringList{QStringLiteral("init"), QStringLiteral("SetSongName 苇音音乐")}));
        QCOMPARE(loader->DownLoadTime(), qint64(0));
    }

    // Song, volume and play list are set while the first compact skin is in place, then a second
    // one is loaded and attached. The loader has to hold on to these values and pass them on,
    // because the test does not set them again.
    void aReplacedCompactSkinLeavesOneWindowAndGetsThePlayList()
    {
        attachBoth();
        QWidget list;
        list.setObjectName(QStringLiteral("compactList"));
        loader->setMiniList(&list);
        QCOMPARE(callsOf(mini, QStringLiteral("SetExternalWidget")),
                 QStringList{QStringLiteral("SetExternalWidget compactList")});

        MusicInfoNode node;
        node.src = QStringLiteral("/music/song.mp3");
        node.Title = QStringLiteral("晴天");
        node.duration = 269000;
        loader->setMusicInfo(node);
        loader->SetVolume(0.45);

        // Becomes null when the skin is destroyed, so its end can be checked without touching a
        // dangling pointer.
        QPointer<QuzoPlayerUibaseClass> first = mini;
        auto *second = loader->LoadMiniUi(skinClass(), nullptr);
        loader->SetPhonon(engine.get(), second);
        // The old skin is deleted through a posted event, which has to be delivered before the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        int compactWindows = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            compactWindows += window->inherits("SkinHostTestSkin") ? 1 : 0;
        QCOMPARE(compactWindows, 1);

        const QStringList shown = calls(second);
        QVERIFY(shown.contains(QStringLiteral("setTotalTime 269000")));
        QVERIFY(shown.contains(QStringLiteral("SetSongName 晴天")));
        QVERIFY(shown.contains(QStringLiteral("SetVolume 0.45")));
        QVERIFY(shown.contains(QStringLiteral("SetExternalWidget compactList")));
    }

    // A class that exists but is no skin has to fail like a missing one. The last row loads a real
    // skin with status 0, which shows that the probe itself works and the failures above come from
    // the class names.
    void aSkinThatCannotBeMadeEndsTheProgramAfterTheBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("full-size skin missing") << "full" << "NoSuchSkin" << 1 << "box error: playerUi load error";
        QTest::newRow("compact skin missing") << "mini" << "NoSuchSkin" << 1 << "box error: miniUi load error";
        QTest::newRow("not a skin") << "full" << "SeamStranger" << 1 << "box error: playerUi load error";
        QTest::newRow("a skin") << "mini" << skinClass() << 0 << "loaded SkinHostTestSkin";
    }

    // Failing to make a skin ends the process, so this runs in a separate probe program, where the
    // exit status and the printed line can be examined.
    void aSkinThatCannotBeMadeEndsTheProgramAfterTheBox()
    {
        QFETCH(QString, kind);
        QFETCH(QString, className);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess probe;
        // Error output goes straight through to the test's own, so standard output holds just the
        // line that is compared.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/skinhost_probe"), {kind, className});
        QVERIFY(probe.waitForFinished(30000));
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), status);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), output);
    }
};

HARMOVO_TEST_MAIN(SkinLoaderTest)
#include "tst_skinloader.moc"
