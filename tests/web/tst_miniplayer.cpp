// The player of embedded clips on the real audio engine (null output) with
// a generated clip, from a file and from the local service, and a clip
// whose host never answers.

#include "app/core/BundlePaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/online/MiniportPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/service/TestService.h"

#include "ui_MiniportPlayer.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

// Drives the clip player with synthetic mouse input and checks that the audio engine, the knob,
// the position animation and the buttons agree with each other. The clip and the local service are
// made once and shared, while init() and cleanup() give each test its own shown player. Tests that
// count requests therefore clear the service's log first. Most tests go through play(), which
// returns once the engine reports playing, before they seek, pause or read a position. The last
// tests use slow, dead or silent hosts to show that opening a clip runs beside the event loop and
// can be stopped, replaced or abandoned.
void mouse(QWidget *w, QEvent::Type type, const QPoint &pos)
{
    // Qt's buttons() tells what is held after the event, so a release carries none, while a move
    // still carries the left button and makes a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(QWidget *w, const QPoint &pos)
{
    mouse(w, QEvent::MouseButtonPress, pos);
    mouse(w, QEvent::MouseButtonRelease, pos);
}

// The style sheet is the one visible sign of the mute state. The slash before the name matters:
// without it "silence.png" would also match the end of "nosilence.png".
bool muteIconShows(MiniportPlayer &player, const char *file)
{
    return player.form()->silence_label->styleSheet().endsWith(QStringLiteral("/Miniplayer/%1);").arg(file));
}

// The longest time a 10 ms timer came late: how long the event loop went
// without answering.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_timer.setInterval(10);
        // restart() returns the time since the previous tick, so a tick that comes 250 ms after
        // the last one counts as 240 ms late.
        connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = qMax(m_longest, m_since.restart() - 10); });
        m_since.start();
        m_timer.start();
    }
    // The gap still running is counted too, so a freeze just before this call shows even though no
    // tick has recorded it yet.
    qint64 longest() const { return qMax(m_longest, m_since.elapsed() - 10); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace

class TestMiniPlayer : public QObject
{
    Q_OBJECT

    QString m_clip;
    HarmovoService::TestService m_service;
    std::unique_ptr<MiniportPlayer> m_player;

    // Matches the exact path. A request counts before it is answered, which the tests with a
    // hanging host rely on.
    int requestsFor(const std::string &path) const
    {
        int count = 0;
        for (const auto &request : m_service.requests())
            count += request.path == path;
        return count;
    }

    Ui::MiniportPlayer *ui() { return m_player->form(); }
    CBassPlayer *engine() { return m_player->engine(); }
    int knobX() { return ui()->block_label->x(); }

    // The button toggles, so call this only while the clip is not playing, or it would pause. If
    // the wait fails, only this helper returns; the calling test runs on, already marked as
    // failed.
    void play()
    {
        QTest::mouseClick(ui()->play_btn, Qt::LeftButton);
        QTRY_COMPARE(engine()->state(), PlayingState);
    }

private slots:
    void initTestCase()
    {
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        AudioFixtures::Tone tone;
        // Long enough to seek, drag and wait in without reaching the end; the length checks expect
        // about 4000 ms.
        tone.seconds = 4;
        m_clip = AudioFixtures::tone(HarmovoTest::scratchDir("clips"), tone);
        QVERIFY(!m_clip.isEmpty());
        QVERIFY(m_service.start());
        m_service.serveFile("/clip.mp3", m_clip.toStdString(), "audio/mpeg");
        HarmovoService::Fault hang;
        hang.hang = true;
        m_service.setFault("/silent.mp3", hang);
    }

    void init()
    {
        m_player.reset(new MiniportPlayer(QUrl(m_clip), false, nullptr));
        m_player->show();
    }

    void cleanup() { m_player.reset(); }

    void aFreshPlayerIsStoppedAtTheStart_data()
    {
        QTest::addColumn<bool>("fromService");
        QTest::newRow("file") << false;
        QTest::newRow("service") << true;
    }

    // The service row replaces the player from init(), so both rows run the same checks and differ
    // only in the number of requests.
    void aFreshPlayerIsStoppedAtTheStart()
    {
        QFETCH(bool, fromService);
        m_service.clearRequests();
        if (fromService)
            m_player.reset(new MiniportPlayer(QUrl(QString::fromStdString(m_service.baseUrl() + "/clip.mp3")), false));
        QCOMPARE(m_player->size(), QSize(172, 55));
        QVERIFY(ui()->bg_label->text().isEmpty() && ui()->silence_label->text().isEmpty());
        QVERIFY(!ui()->stop_btn->isEnabled());
        // The volume bar's starting width, which is also what unmuting falls back to after the bar
        // was dragged to zero.
        QCOMPARE(ui()->voice_label->width(), 50);
        QCOMPARE(knobX(), 10);
        QCOMPARE(ui()->play_btn->styleSheet(), QStringLiteral(
            "QPushButton {  border-image: url(%1/Miniplayer/play.png); }QPushButton:hover { border-image: url(%1/Miniplayer/play_h.png); } "
            "QPushButton:pressed {border-image: url(%1/Miniplayer/play_d.png); }").arg(BundlePaths::thirdPartyDir()));
        // Nothing is opened before the first play; then the length shows.
        QTest::qWait(100);
        QCOMPARE(requestsFor("/clip.mp3"), 0);
        QCOMPARE(engine()->totalTime(), 0);
        play();
        QVERIFY(qAbs(engine()->totalTime() - 4000) < 100);
        // The animation moves the knob, so its duration has to equal the clip's length for the
        // knob to arrive when the sound ends.
        QCOMPARE(m_player->animation()->duration(), int(engine()->totalTime()));
        QCOMPARE(requestsFor("/clip.mp3"), fromService ? 1 : 0);
    }

    void playPauseStop()
    {
        play();
        QVERIFY(engine()->currentTime() < 300);
        QVERIFY(ui()->stop_btn->isEnabled());
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(knobX() > 10);

        QTest::mouseClick(ui()->play_btn, Qt::LeftButton); // now pauses
        QTRY_COMPARE(engine()->state(), PausedState);
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Paused);
        // Stop is disabled while paused, so the clip has to be resumed below before the stop
        // button can be tried.
        QVERIFY(!ui()->stop_btn->isEnabled());

        play();
        // Takes the position past 300 ms, so that the last check can tell a restart from a resume
        // at the old position.
        QTest::qWait(400);
        QTest::mouseClick(ui()->stop_btn, Qt::LeftButton);
        QCOMPARE(knobX(), 10);
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Stopped);
        play();
        QVERIFY2(engine()->currentTime() < 300, qPrintable(QString::number(engine()->currentTime())));
    }

    void backAndForward()
    {
        play();
        // Starts well past the 150 ms limit checked below, so the click has to bring the position
        // back; playback goes on meanwhile, hence a limit and not zero.
        engine()->seek(300);
        QTest::mouseClick(ui()->back_btn, Qt::LeftButton);
        QVERIFY(engine()->currentTime() < 150);
        QCOMPARE(m_player->animation()->currentTime(), 0);

        // Read from the engine, since the encoded clip need not be exactly 4000 ms long.
        const int total = int(engine()->totalTime());
        engine()->seek(total - 300);
        QTest::mouseClick(ui()->go_btn, Qt::LeftButton);
        QCOMPARE(m_player->animation()->currentTime(), total);
    }

    void draggingTheKnobSeeks()
    {
        play();
        // A press at x 90 puts the knob's left edge at 80: half its travel.
        mouse(m_player.get(), QEvent::MouseButtonPress, QPoint(60, 12));
        // Pressing on the band holds the animation, otherwise it would keep moving the knob under
        // the pointer.
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Paused);
        mouse(m_player.get(), QEvent::MouseMove, QPoint(90, 12));
        QCOMPARE(knobX(), 80);
        mouse(m_player.get(), QEvent::MouseButtonRelease, QPoint(90, 12));
        // The knob rests at 10, so 80 as half its travel puts the far end at 150: (80 - 10) / 140
        // is one half, about 2000 ms of this clip.
        const int half = int(engine()->totalTime() / 2);
        QVERIFY2(qAbs(engine()->currentTime() - half) < 200, qPrintable(QString::number(engine()->currentTime())));
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(knobX() > 80);
    }

    // The drag test presses at y 12, which is on the band; 9 and 15 lie just off it on either
    // side.
    void pressesOffTheTrackBandDoNothing_data()
    {
        QTest::addColumn<int>("y");
        QTest::newRow("above") << 9;
        QTest::newRow("below") << 15;
    }

    void pressesOffTheTrackBandDoNothing()
    {
        QFETCH(int, y);
        click(m_player.get(), QPoint(90, y));
        QCOMPARE(knobX(), 10);
        QCOMPARE(engine()->currentTime(), 0);
    }

    void muteAndVolume()
    {
        // The bar at 30 pixels.
        click(m_player.get(), QPoint(138, 30));
        // The bar begins at x 108, so a click at 138 gives 138 - 108 = 30 pixels.
        QCOMPARE(ui()->voice_label->width(), 30);
        // Volume is the width over a full scale of 56 pixels, so 30 gives about 0.54.
        QCOMPARE(engine()->volume(), 30.0 / 56);

        click(m_player.get(), QPoint(95, 35));
        QCOMPARE(ui()->voice_label->width(), 0);
        QVERIFY(muteIconShows(*m_player, "silence.png"));
        QCOMPARE(engine()->volume(), 0.0);

        click(m_player.get(), QPoint(95, 35));
        // Muting empties the bar but remembers its width, so the second click on the icon brings
        // back 30 and the same volume.
        QCOMPARE(ui()->voice_label->width(), 30);
        QVERIFY(muteIconShows(*m_player, "nosilence.png"));
        QCOMPARE(engine()->volume(), 30.0 / 56);
    }

    void unmutingABarDraggedToZeroRestoresTheSavedWidth()
    {
        mouse(m_player.get(), QEvent::MouseButtonPress, QPoint(130, 30));
        // x 108 is the bar's left edge, so the width becomes 0 and the icon turns to muted without
        // a click on it.
        mouse(m_player.get(), QEvent::MouseMove, QPoint(108, 30));
        QCOMPARE(ui()->voice_label->width(), 0);
        QVERIFY(muteIconShows(*m_player, "silence.png"));
        mouse(m_player.get(), QEvent::MouseButtonRelease, QPoint(100, 30)); // off the bar
        click(m_player.get(), QPoint(95, 35));
        QVERIFY(muteIconShows(*m_player, "nosilence.png"));
        // The width restored is 50, not the 22 that the press at x 130 stands for (130 - 108), so
        // a drag does not replace the saved width.
        QCOMPARE(ui()->voice_label->width(), 50);
    }

    void anUnreachableClipStartsNothing()
    {
        MiniportPlayer player(QUrl("http://127.0.0.1:1/gone.mp3"), false, nullptr);
        QSignalSpy opened(player.engine(), &CBassPlayer::sourceOpened);
        // Has to be set before the click, and the text must match exactly; the test also fails if
        // the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "error! the song's length <= 0 in the miniportplayer");
        QTest::mouseClick(player.form()->play_btn, Qt::LeftButton);
        // Stop becomes available as soon as play is clicked, before the outcome of the open is
        // known.
        QVERIFY(player.form()->stop_btn->isEnabled());
        QVERIFY(opened.wait(10000));
        // The signal's second argument tells whether the open succeeded.
        QCOMPARE(opened.first().at(1).toBool(), false);
        QVERIFY(player.engine()->state() != PlayingState);
        QCOMPARE(player.animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(player.engine()->totalTime(), 0);
    }

    // A clip whose host answers late: what the user asks meanwhile holds
    // once the open is done.
    void whatTheUserAsksWhileTheClipOpens()
    {
        HarmovoService::Fault late;
        late.delayMs = 400;
        m_service.setFault("/late.mp3", late);
        m_service.serveFile("/late.mp3", m_clip.toStdString(), "audio/mpeg");
        m_service.clearRequests();
        m_player.reset(new MiniportPlayer(QUrl(QString::fromStdString(m_service.baseUrl() + "/late.mp3")), false));
        // Made after the player was replaced, since engine() would otherwise give the engine of
        // the old one.
        QSignalSpy opened(engine(), &CBassPlayer::sourceOpened);

        // Stopped while it opens: nothing plays, and the next play opens it again.
        QTest::mouseClick(ui()->play_btn, Qt::LeftButton);
        QTest::mouseClick(ui()->stop_btn, Qt::LeftButton);
        // Stopping does not silence the open: it still runs to its end and reports, and only the
        // play that would follow is dropped.
        QVERIFY(opened.wait(5000));
        // Leaves time for a play started wrongly by the finished open to show itself.
        QTest::qWait(200);
        QVERIFY(engine()->state() != PlayingState);
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Stopped);
        QVERIFY(!ui()->stop_btn->isEnabled());
        play();
        // One request from the open that was stopped and one from this play, so the stopped open
        // was not reused.
        QCOMPARE(requestsFor("/late.mp3"), 2);

        // A new address while the old one opens: the play plays the new one.
        QTest::mouseClick(ui()->stop_btn, Qt::LeftButton);
        QTest::mouseClick(ui()->play_btn, Qt::LeftButton);
        // Makes sure the address changes during an open; otherwise the checks below would prove
        // nothing.
        QVERIFY(m_player->isOpening());
        m_player->changeUrl(QUrl(QString::fromStdString(m_service.baseUrl() + "/clip.mp3")));
        QTest::mouseClick(ui()->play_btn, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(engine()->state(), PlayingState, 5000);
        QCOMPARE(requestsFor("/late.mp3"), 3);
        QCOMPARE(requestsFor("/clip.mp3"), 1);
    }

    // Players of a clip whose host takes the connection and never answers:
    // the page goes on answering while they are made, played, stopped and
    // deleted, and each open ends by itself at the engine's time-out.
    void aClipWhoseHostNeverAnswersNeverHoldsUpThePage()
    {
        m_service.clearRequests();
        const QUrl silent(QString::fromStdString(m_service.baseUrl() + "/silent.mp3"));
        // Starts before the players are built, so time spent in their constructors counts as well.
        StallWatch watch;
        std::vector<std::unique_ptr<MiniportPlayer>> players;
        // The first is deleted while it opens, the second runs into the time-out, and the third is
        // never played.
        for (int i = 0; i < 3; ++i)
            players.emplace_back(new MiniportPlayer(silent, false, nullptr));
        QTest::qWait(100);
        QCOMPARE(requestsFor("/silent.mp3"), 0);

        QTest::mouseClick(players[0]->form()->play_btn, Qt::LeftButton);
        QTRY_COMPARE(requestsFor("/silent.mp3"), 1);
        QVERIFY(players[0]->isOpening());
        // Stop, play and the volume while the open runs.
        QTest::mouseClick(players[0]->form()->stop_btn, Qt::LeftButton);
        QTest::mouseClick(players[0]->form()->play_btn, Qt::LeftButton);
        click(players[0].get(), QPoint(138, 30));
        QTest::mouseClick(players[1]->form()->play_btn, Qt::LeftButton);
        // One request for each of the two players: stop and play on the first, while its open was
        // running, did not send another.
        QTRY_COMPARE(requestsFor("/silent.mp3"), 2);
        // The page goes while its clip opens; the engine follows later.
        QPointer<CBassPlayer> orphan(players[0]->engine());
        // Deletes only the widget. The engine outlives it until its open has ended, and the
        // QPointer turns null once the engine is gone.
        players[0].reset();

        QSignalSpy opened(players[1]->engine(), &CBassPlayer::sourceOpened);
        QTest::ignoreMessage(QtWarningMsg, "error! the song's length <= 0 in the miniportplayer");
        QVERIFY(opened.wait(15000));
        QCOMPARE(opened.first().at(1).toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(orphan.isNull(), 5000);
        QVERIFY(!players[1]->isOpening());
        QCOMPARE(requestsFor("/silent.mp3"), 2);
        // A freeze would be the engine's network time-out, 5 s.
        QVERIFY2(watch.longest() < 2000, qPrintable(QString::number(watch.longest())));
    }
};

HARMOVO_TEST_MAIN(TestMiniPlayer)
#include "tst_miniplayer.moc"
