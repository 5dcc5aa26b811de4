// The engine half of the skin host between the real player back-end and
// the real engine on the null output: the remembered volume, volume steps
// and mute, the play/pause toggle, commands, seeks clamped to the arrived
// part, engine states, songs that cannot be loaded, the end of a stream
// arriving from the engine's thread, and shutdown.

#include "app/core/AppPaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/shell/MusicPlayUiControl.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "tests/skinhost/SkinHostTestSupport.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace SkinHostTest;

namespace {

// Has to be the key under which the control stores its level, or the seeded values would go
// unnoticed.
const QString kVolumeKey = QStringLiteral("MusicPlayUiControl/volume");

// Opens the settings anew on each call. QSettings objects with the same names share their changes
// within a process, so a level written by the control can be read here without a sync. Returning
// by value relies on copy elision, as QSettings cannot be copied.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Linux lists one directory per thread of the process here. Without /proc the folder is missing
// and the count is 0.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

// Each test gets a fresh back-end from init() and creates the control itself through start(), so
// it can prepare settings first. Requests then enter from the back-end, the control or a skin
// signal, and the outcome is read from the engine, from spies on the back-end and from the calls
// the test skins recorded.
class SkinControlTest : public QObject
{
    Q_OBJECT

private:
    QWidget window;
    std::unique_ptr<MusicPlayBE> playBE;
    std::unique_ptr<MusicPlayUiControl> control;
    // Not owned here: valid from start() until the control is reset or start() runs again.
    QuzoPlayerUibaseClass *full = nullptr;
    QuzoPlayerUibaseClass *mini = nullptr;

    // Loads the recording skin twice, full-size inside window and compact as a window of its own.
    // It is kept out of init() because the control takes up the stored volume when it starts, and
    // some tests must write that setting beforehand.
    void start()
    {
        control.reset(new MusicPlayUiControl(playBE.get()));
        full = qobject_cast<QuzoPlayerUibaseClass *>(control->LoadUi(skinClass(), &window));
        mini = qobject_cast<QuzoPlayerUibaseClass *>(control->LoadMiniUi(skinClass(), nullptr));
    }

    PlayEngineBaseClass *engine() const { return control->engine(); }

    // The back-end hands over a song and asks to play it, as the queue does.
    void play(const QString &path, bool online = false)
    {
        MusicInfoNode song;
        song.src = path;
        song.Title = QStringLiteral("Tone");
        song.online = online;
        playBE->SetCurSongNode(song, MusicPlayBE::Playing);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(!tone(3.0).isEmpty());
    }

    // Drops the stored volume, since a level left by one test would become the starting level of
    // the next.
    void init()
    {
        store().remove(kVolumeKey);
        playBE.reset(new MusicPlayBE);
    }

    // The control was given a raw pointer to the back-end, so it goes first. Flushing the deferred
    // deletes keeps leftovers of one test out of the next.
    void cleanup()
    {
        control.reset();
        playBE.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The engine keeps its level as a float, so a stored 0.4 comes back as 0.4f widened to double,
    // which is not equal to 0.4. A stored 0 also sets the mute flag.
    void theRememberedVolume_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("muted");
        QTest::newRow("none stored") << QVariant() << 1.0 << false;
        QTest::newRow("stored 0.4") << QVariant(0.4) << double(0.4f) << false;
        QTest::newRow("stored 0") << QVariant(0.0) << 0.0 << true;
    }

    void theRememberedVolume()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, volume);
        QFETCH(bool, muted);
        // An invalid variant stands for no stored value: the key stays absent, as init() left it.
        if (stored.isValid())
            store().setValue(kVolumeKey, stored);
        start();
        QCOMPARE(engine()->volume(), volume);
        QCOMPARE(playBE->IsSilent(), muted);
    }

    // Muting stores the level 0, and the next start derives the mute flag from that 0. Control and
    // back-end are both replaced, so the setting is what carries the state across.
    void aProgramQuitWhileMutedStartsMuted()
    {
        start();
        playBE->SlotVolumeSilence(true);
        QCOMPARE(engine()->volume(), 0.0);
        QCOMPARE(store().value(kVolumeKey).toDouble(), 0.0);
        control.reset();
        playBE.reset(new MusicPlayBE);
        start();
        QCOMPARE(engine()->volume(), 0.0);
        QVERIFY(playBE->IsSilent());
    }

    // One step is 0.1 and the result is held within 0 and 1: 0.95 up would be 1.05 and ends at
    // 1.0, 0.05 down would be -0.05 and ends at 0.0. The middle row is computed in float, as the
    // engine's level is.
    void volumeStepsLeaveTheMuteFlagAlone_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("level");
        QTest::newRow("up from 0.95") << 0.95 << true << 1.0;
        QTest::newRow("down from 0.05") << 0.05 << false << 0.0;
        QTest::newRow("down from 0.5") << 0.5 << false << double(0.5f - 0.1f);
    }

    // Reaching 0 by a step is not a mute: SignalVolumeSilent stays quiet, yet the new level is
    // stored.
    void volumeStepsLeaveTheMuteFlagAlone()
    {
        QFETCH(double, start);
        QFETCH(bool, up);
        QFETCH(double, level);
        // The fetched value named start hides the method, hence the explicit this.
        this->start();
        engine()->setVolume(start);
        QSignalSpy silent(playBE.get(), &MusicPlayBE::SignalVolumeSilent);
        control->PlusMinusVolume(up);
        QCOMPARE(engine()->volume(), level);
        QCOMPARE(silent.count(), 0);
        QCOMPARE(store().value(kVolumeKey).toDouble(), level);
    }

    // The skin's 0.35 is the level to come back to. The step raises the engine to about 0.45, but
    // unmuting after it still gives 0.35.
    void unmuteRestoresTheLastLevelFromASkin()
    {
        start();
        emit full->VolumeChange(0.35);
        control->PlusMinusVolume(true);  // a stepped level is not remembered
        playBE->SlotVolumeSilence(true);
        QCOMPARE(engine()->volume(), 0.0);
        QCOMPARE(callsOf(mini, QStringLiteral("SetVolume")).last(), QStringLiteral("SetVolume 0"));
        playBE->SlotVolumeSilence(false);
        QCOMPARE(engine()->volume(), qreal(0.35f));
    }

    void aVolumeFromTheBackEndReachesEngineAndSkins()
    {
        start();
        QSignalSpy announced(playBE.get(), &MusicPlayBE::SignalVolume);
        control->SetTheVolume(0.6);
        QCOMPARE(engine()->volume(), qreal(0.6f));
        // The engine's change goes round through the back-end once and stops.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(callsOf(full, QStringLiteral("SetVolume")).last(), QStringLiteral("SetVolume 0.6"));
        QCOMPARE(callsOf(mini, QStringLiteral("SetVolume")).last(), QStringLiteral("SetVolume 0.6"));
    }

    // SetPlayPause picks its action from the engine's state, so the order matters: stopped
    // reports, playing pauses, paused resumes, and each part starts from the state the one before
    // left.
    void playAndPauseToggle()
    {
        start();
        QSignalSpy status(playBE.get(), &MusicPlayBE::SignalBEPlayStatus);
        // Stopped: only status 1 is reported; the queue starts a song.
        control->SetPlayPause();
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toInt(), 1);
        QCOMPARE(engine()->state(), StoppedState);

        play(tone(3.0));
        QCOMPARE(engine()->state(), PlayingState);
        control->SetPlayPause();
        QCOMPARE(engine()->state(), PausedState);
        QCOMPARE(status.last().at(0).toInt(), 2);
        // The loader's position timer must rest during a pause, or the unmoving position would be
        // counted as a stall.
        QVERIFY(!control->uiLoader()->findChild<QTimer *>()->isActive());

        // Paused: resumed, reported as 5, which the back-end records as 1.
        control->SetPlayPause();
        QCOMPARE(engine()->state(), PlayingState);
        QCOMPARE(status.last().at(0).toInt(), 1);
        QCOMPARE(playBE->playStatus(), 1);
    }

    // A song is playing so that a mistaken pause or stop would show, and the logs are cleared so
    // that whatever they hold comes from these two numbers.
    void unknownCommandsChangeNothing()
    {
        start();
        play(tone(3.0));
        clearCalls(full);
        clearCalls(mini);
        control->SetPlayTheCurrentMusic(7);
        control->SetPlayTheCurrentMusic(-1);
        QCOMPARE(engine()->state(), PlayingState);
        QVERIFY(calls(full).isEmpty());
        QVERIFY(calls(mini).isEmpty());
    }

    void aStopClearsTheSkins()
    {
        start();
        play(tone(3.0));
        clearCalls(full);
        playBE->CleanPlayLabel();
        QCOMPARE(engine()->state(), StoppedState);
        QVERIFY(!control->uiLoader()->findChild<QTimer *>()->isActive());
        QVERIFY(calls(full).contains(QStringLiteral("SetPlayPause 0")));
        QVERIFY(calls(full).contains(QStringLiteral("SetSongName 苇音音乐")));
    }

    // Times are in milliseconds. With 50 percent of 3000 arrived the limit is about 1500: a
    // request for 1000 is met exactly, one for 2500 lands on the limit and is reported back.
    void seeksAreClampedToTheArrivedPart_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("landed");
        QTest::addColumn<bool>("reported");
        QTest::newRow("inside") << 50 << 1000 << 1000 << false;
        // -1: the end of the arrived part, half of the engine's length.
        QTest::newRow("beyond the arrived part") << 50 << 2500 << -1 << true;
        QTest::newRow("a local file whole") << 100 << 2500 << 2500 << false;
    }

    void seeksAreClampedToTheArrivedPart()
    {
        QFETCH(int, percent);
        QFETCH(int, request);
        QFETCH(int, landed);
        QFETCH(bool, reported);
        start();
        const QString path = tone(3.0);
        play(path);
        MusicInfoNode song = playBE->CurrentMusicInfo();
        // The arrived part is a share of the song's length, so the entry needs a length before the
        // percentage is set.
        song.duration = 3000;
        control->uiLoader()->setMusicInfo(song);
        control->uiLoader()->SetDownLoadValue(percent);
        // Starting from a pause shows that a seek also resumes playback, which the state check
        // below expects.
        engine()->pause();
        // The exact limit follows the engine's own length, which may differ slightly from 3000, so
        // it is read from the loader and checked to lie within 30 ms of 1500.
        if (landed < 0) {
            landed = int(control->uiLoader()->DownLoadTime());
            QVERIFY(qAbs(landed - 1500) < 30);
        }

        QSignalSpy position(playBE.get(), &MusicPlayBE::SignalBELyricsPlayStatus);
        clearCalls(mini);
        playBE->SlotBERateMsecs(request);  // a click on a lyric line
        QVERIFY(qAbs(engine()->currentTime() - landed) <= 30);
        QCOMPARE(engine()->state(), PlayingState);
        QCOMPARE(callsOf(mini, QStringLiteral("SetCurrentTime")), QStringList{QStringLiteral("SetCurrentTime %1").arg(landed)});
        bool limitReported = false;
        // Other positions may be announced too. One counts as the limit report if it equals the
        // landing point and differs from the request, which cannot happen in the rows that land
        // where they asked.
        for (const QList<QVariant> &args : position)
            limitReported |= args.at(1).toInt() == landed && landed != request;
        QCOMPARE(limitReported, reported);
    }

    // The three-second tone played first is the evidence: if the missing path had reached the
    // engine, its state or its length of more than 2900 ms would have changed.
    void aMissingLocalFileIsReportedOnceBeforeTheEngineSeesIt()
    {
        start();
        play(tone(3.0));
        QSignalSpy failed(playBE.get(), &MusicPlayBE::SignalBEPlayErr);
        play(QDir::homePath() + QStringLiteral("/deleted since.mp3"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toInt(), 5);
        // The engine still holds the previous song, and was not started again.
        QCOMPARE(engine()->state(), PlayingState);
        QVERIFY(engine()->totalTime() > 2900);
    }

    // Handed over as an online song, so this is not the case of a missing local file.
    void aSongWithoutSourceIsUnplayable()
    {
        start();
        QSignalSpy failed(playBE.get(), &MusicPlayBE::SignalBEPlayErr);
        play(QString(), true);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(engine()->state(), StoppedState);
    }

    // The file exists, so it passes the check for missing files and the failure comes from the
    // engine itself. The compact skin is reset as well.
    void theEngineRefusingToPlayIsReportedOnce()
    {
        start();
        const QString notAudio = HarmovoTest::scratchDir(QStringLiteral("bad")) + QStringLiteral("/not audio.mp3");
        QFile file(notAudio);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no song");
        file.close();
        QSignalSpy failed(playBE.get(), &MusicPlayBE::SignalBEPlayErr);
        clearCalls(mini);
        play(notAudio);
        QCOMPARE(failed.count(), 1);
        QVERIFY(calls(mini).contains(QStringLiteral("init")));
    }

    // The signal carries the new state first and the old one second. Entering buffering is
    // reported as 2 and returning to playing as 1, while a plain pause adds nothing, so the count
    // stays at 2.
    void bufferingIsReportedAsPausedAndItsEndAsResumed()
    {
        start();
        QSignalSpy status(playBE.get(), &MusicPlayBE::SignalBEPlayStatus);
        emit engine()->stateChanged(BufferingState, PlayingState);
        emit engine()->stateChanged(PlayingState, BufferingState);
        emit engine()->stateChanged(PausedState, PlayingState);  // not reported
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.at(0).at(0).toInt(), 2);
        QCOMPARE(status.at(1).at(0).toInt(), 1);
    }

    void theEndOfAStreamArrivesQueuedOnTheGuiThread()
    {
        start();
        QThread *songEndThread = nullptr;
        connect(playBE.get(), &MusicPlayBE::SignalBESongEnd, this,
                [&songEndThread] { songEndThread = QThread::currentThread(); });
        play(tone(0.4));
        // The macro keeps the event loop running while it waits; without that a queued signal
        // would not be delivered. The tone ends after 0.4 seconds, well within the limit.
        QTRY_VERIFY_WITH_TIMEOUT(songEndThread != nullptr, 5000);
        QCOMPARE(songEndThread, QThread::currentThread());
    }

    // Skin signals are bare names for invokeMethod, whereas SIGNAL() adds the prefix that the
    // string constructor of QSignalSpy requires.
    void skinButtonsReachTheBackEnd_data()
    {
        QTest::addColumn<QByteArray>("skinSignal");
        QTest::addColumn<QByteArray>("backEndSignal");
        QTest::newRow("next") << QByteArray("NextMusic") << QByteArray(SIGNAL(SignalBENext()));
        QTest::newRow("previous") << QByteArray("PreMusic") << QByteArray(SIGNAL(SignalBEPre()));
        QTest::newRow("lyrics") << QByteArray("Lyrics") << QByteArray(SIGNAL(SignalBECloseOrOpenLyricsWindow()));
        QTest::newRow("library") << QByteArray("Musiclib") << QByteArray(SIGNAL(SignalBECloseOrOpenWebWindow()));
        QTest::newRow("close") << QByteArray("Close") << QByteArray(SIGNAL(SignalBEClose()));
        QTest::newRow("mode") << QByteArray("Mini") << QByteArray(SIGNAL(SignalBEMinimode()));
        QTest::newRow("minimise") << QByteArray("Minimize") << QByteArray(SIGNAL(SignalBEMinimize()));
        QTest::newRow("settings") << QByteArray("Menu") << QByteArray(SIGNAL(SignalOpenSetting()));
    }

    // Invoking a signal by name emits it. A count of 1 shows that the way from the skin to the
    // back-end is connected, and not twice.
    void skinButtonsReachTheBackEnd()
    {
        QFETCH(QByteArray, skinSignal);
        QFETCH(QByteArray, backEndSignal);
        start();
        QSignalSpy spy(playBE.get(), backEndSignal.constData());
        QVERIFY(QMetaObject::invokeMethod(mini, skinSignal.constData()));
        QCOMPARE(spy.count(), 1);
    }

    // These two requests surface as signals of the control. Each is raised from a different skin,
    // so both skins have to be wired.
    void theSkinWindowAndListButtonsAreRelayed()
    {
        start();
        QSignalSpy skin(control.get(), &MusicPlayUiControl::SkinShow);
        QSignalSpy list(control.get(), &MusicPlayUiControl::openViewList);
        emit full->Skin();
        emit mini->openViewList();
        QCOMPARE(skin.count(), 1);
        QCOMPARE(list.count(), 1);
    }

    // The baseline is taken before the control exists. The engine adds threads once it plays, and
    // destroying the control has to bring the count back to that baseline.
    void destroyingTheHostJoinsTheEngineAndReleasesTheDevice()
    {
        const int before = threadCount();
        start();
        play(tone(3.0));
        QVERIFY(threadCount() > before);
        control.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE(threadCount(), before);
        // The device is free again for a new engine.
        QVERIFY(CBassPlayer::InitBass());
        // Pairs with the InitBass above, so the device is not left open for the next test.
        QVERIFY(CBassPlayer::FreeBass());
    }
};

HARMOVO_TEST_MAIN(SkinControlTest)
#include "tst_skincontrol.moc"
