// The player of embedded clips on the real audio engine (null output) with
// a generated clip.

#include "app/core/BundlePaths.h"
#include "app/core/engine/CBassPlayer.h"
#include "app/online/MiniportPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"

#include "ui_MiniportPlayer.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

#include <memory>

namespace {

void mouse(QWidget *w, QEvent::Type type, const QPoint &pos)
{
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

bool muteIconShows(MiniportPlayer &player, const char *file)
{
    return player.form()->silence_label->styleSheet().endsWith(QStringLiteral("/Miniplayer/%1);").arg(file));
}

} // namespace

class TestMiniPlayer : public QObject
{
    Q_OBJECT

    QString m_clip;
    std::unique_ptr<MiniportPlayer> m_player;

    Ui::MiniportPlayer *ui() { return m_player->form(); }
    CBassPlayer *engine() { return m_player->engine(); }
    int knobX() { return ui()->block_label->x(); }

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
        tone.seconds = 4;
        m_clip = AudioFixtures::tone(HarmovoTest::scratchDir("clips"), tone);
        QVERIFY(!m_clip.isEmpty());
    }

    void init()
    {
        m_player.reset(new MiniportPlayer(QUrl(m_clip), false, nullptr));
        m_player->show();
    }

    void cleanup() { m_player.reset(); }

    void aFreshPlayerIsStoppedAtTheStart()
    {
        QCOMPARE(m_player->size(), QSize(172, 55));
        QVERIFY(ui()->bg_label->text().isEmpty() && ui()->silence_label->text().isEmpty());
        QVERIFY(!ui()->stop_btn->isEnabled());
        QCOMPARE(ui()->voice_label->width(), 50);
        QCOMPARE(knobX(), 10);
        // The clip's length is known as soon as it is set.
        QVERIFY(qAbs(engine()->totalTime() - 4000) < 100);
        QCOMPARE(ui()->play_btn->styleSheet(), QStringLiteral(
            "QPushButton {  border-image: url(%1/Miniplayer/play.png); }QPushButton:hover { border-image: url(%1/Miniplayer/play_h.png); } "
            "QPushButton:pressed {border-image: url(%1/Miniplayer/play_d.png); }").arg(BundlePaths::thirdPartyDir()));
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
        QVERIFY(!ui()->stop_btn->isEnabled());

        play();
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
        engine()->seek(300);
        QTest::mouseClick(ui()->back_btn, Qt::LeftButton);
        QVERIFY(engine()->currentTime() < 150);
        QCOMPARE(m_player->animation()->currentTime(), 0);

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
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Paused);
        mouse(m_player.get(), QEvent::MouseMove, QPoint(90, 12));
        QCOMPARE(knobX(), 80);
        mouse(m_player.get(), QEvent::MouseButtonRelease, QPoint(90, 12));
        const int half = int(engine()->totalTime() / 2);
        QVERIFY2(qAbs(engine()->currentTime() - half) < 200, qPrintable(QString::number(engine()->currentTime())));
        QCOMPARE(m_player->animation()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(knobX() > 80);
    }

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
        QCOMPARE(ui()->voice_label->width(), 30);
        QCOMPARE(engine()->volume(), 30.0 / 56);

        click(m_player.get(), QPoint(95, 35));
        QCOMPARE(ui()->voice_label->width(), 0);
        QVERIFY(muteIconShows(*m_player, "silence.png"));
        QCOMPARE(engine()->volume(), 0.0);

        click(m_player.get(), QPoint(95, 35));
        QCOMPARE(ui()->voice_label->width(), 30);
        QVERIFY(muteIconShows(*m_player, "nosilence.png"));
        QCOMPARE(engine()->volume(), 30.0 / 56);
    }

    void unmutingABarDraggedToZeroRestoresTheSavedWidth()
    {
        mouse(m_player.get(), QEvent::MouseButtonPress, QPoint(130, 30));
        mouse(m_player.get(), QEvent::MouseMove, QPoint(108, 30));
        QCOMPARE(ui()->voice_label->width(), 0);
        QVERIFY(muteIconShows(*m_player, "silence.png"));
        mouse(m_player.get(), QEvent::MouseButtonRelease, QPoint(100, 30)); // off the bar
        click(m_player.get(), QPoint(95, 35));
        QVERIFY(muteIconShows(*m_player, "nosilence.png"));
        QCOMPARE(ui()->voice_label->width(), 50);
    }

    void anUnreachableClipStartsNothing()
    {
        MiniportPlayer player(QUrl("http://127.0.0.1:1/gone.mp3"), false, nullptr);
        QCOMPARE(player.engine()->totalTime(), 0);
        QTest::ignoreMessage(QtWarningMsg, "error! the song's length <= 0 in the miniportplayer");
        QTest::mouseClick(player.form()->play_btn, Qt::LeftButton);
        QVERIFY(player.form()->stop_btn->isEnabled());
        QTest::qWait(100);
        QVERIFY(player.engine()->state() != PlayingState);
        QCOMPARE(player.animation()->state(), QAbstractAnimation::Stopped);
    }
};

HARMOVO_TEST_MAIN(TestMiniPlayer)
#include "tst_miniplayer.moc"
