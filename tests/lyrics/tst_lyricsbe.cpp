// The lyrics back-end with the real lyric windows, the lyrics manager and
// the local service: what the skins and windows receive, late answers,
// offsets, the desktop toolbar's codes, and opening, closing and rebuilding
// the windows.

#include "app/core/AppPaths.h"
#include "app/core/ProductTexts.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LrcMgr.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsOffSet.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/online/OnlineFiles.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"
#include "ui_LyricsWidget.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace Paths = HarmovoService::Paths;

namespace {

// The tag without text at 6000 ms only ends "Two", so this parses to two sentences, starting at
// 1000 and 3000 ms. The counts and start times in the tests below rest on that.
const QByteArray kLrc("[00:01.00]One\n[00:03.00]Two\n[00:06.00]\n");

// The default artist has to stay the "Singer" that localLyrics() writes under; otherwise a lookup
// for the song would miss the file in the lyrics folder.
MusicInfoNode song(const QString &id, const QString &title, const QString &artist = QStringLiteral("Singer"))
{
    MusicInfoNode node;
    node.libID = id;
    node.Title = title;
    node.Artist = artist;
    return node;
}

// Puts the text where OnlineFiles looks for this artist and title, so QueryCurLrc finds it without
// asking the service. The path is returned for tests that hand it to SlotBELyricSrc themselves. A
// second call with the same title replaces the text.
QString localLyrics(const QString &title, const QByteArray &lrc = kLrc)
{
    const QString path = OnlineFiles::lyricsPath(QStringLiteral("Singer"), title);
    OnlineFiles::write(path, lrc);
    return path;
}

// Cuts the sentences down to their start times, the part that a saved offset shifts.
QList<int> starts(const QList<LRCSentenceNode> &lines)
{
    QList<int> out;
    for (const LRCSentenceNode &line : lines)
        out << line.startMs;
    return out;
}

// A file that cannot be opened reads as empty, so a comparison of contents does not tell a missing
// file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LyricsBETest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;
    // The outer player window and the controller window inside it.
    std::unique_ptr<QWidget> m_outer;
    // Owned by m_outer through Qt's parent link. It dangles between cleanup() and the next init().
    QWidget *m_controller = nullptr;
    // cleanup() has no delete for it, since it is made for m_controller and goes with the windows.
    // One test deletes it early, so nothing in cleanup() may use it.
    LyricsBE *m_lyrics = nullptr;

private slots:
    void initTestCase()
    {
        // The expected places in thePanelsPlace are worked out for this desktop, whatever screen
        // the machine has. It is set once, before the first back-end or window exists.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
    }

    // The order counts: the data folder is emptied before it is made again, and the settings are
    // cleared before the back-end is built, because a new LyricsBE takes its mute state from the
    // stored volume.
    void init()
    {
        QDir(AppPaths::dataDir()).removeRecursively();
        QVERIFY(AppPaths::ensureFolders());
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).clear();
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        m_outer.reset(new QWidget);
        // Leaves 700 pixels to the left of the player, more than the panel's 310, so by default
        // the panel opens on that side.
        m_outer->setGeometry(700, 200, 320, 545);
        m_controller = new QWidget(m_outer.get());
        m_lyrics = new LyricsBE(m_controller);
    }

    void cleanup()
    {
        // The windows and the back-end go first, while the service that may still owe them an
        // answer is running.
        m_outer.reset();
        m_service.reset();
    }

    // A local file: the skins get the lines, the id and 0, and a position
    // request follows, before QueryCurLrc returns.
    void aLocalFileAnswersAtOnce()
    {
        localLyrics(QStringLiteral("Song"));
        QStringList steps;
        connect(m_lyrics, &LyricsBE::SignalLrcContent, this, [&](QList<LRCSentenceNode> lines, QString id, int offset) {
            steps << QStringLiteral("lines %1 %2 %3").arg(lines.size()).arg(id).arg(offset);
        });
        connect(m_lyrics, &LyricsBE::SignalBEEmitRateSecs, this, [&] { steps << QStringLiteral("position?"); });
        m_lyrics->SetCurSongNode(song(QStringLiteral("42"), QStringLiteral("Song")));
        m_lyrics->QueryCurLrc(false);
        // One list for both signals shows their order, which two separate spies would not. No
        // event loop runs between the query and this check, so an answer that came later would
        // fail it.
        QCOMPARE(steps, (QStringList{"lines 2 42 0", "position?"}));
        QCOMPARE(starts(m_lyrics->GetLRC()), (QList<int>{1000, 3000}));
    }

    // Covers two ways an answer can be late: it carries the id of another song, or both songs have
    // an empty id and the id cannot tell them apart.
    void lateAnswersAreIgnored()
    {
        QSignalSpy content(m_lyrics, &LyricsBE::SignalLrcContent);
        const QString earlier = localLyrics(QStringLiteral("Earlier"));
        m_lyrics->SetCurSongNode(song(QStringLiteral("2"), QStringLiteral("Now")));
        // The file exists and has valid lines, so the id "1" against the current "2" is the only
        // ground for dropping it.
        m_lyrics->SlotBELyricSrc(earlier, QStringLiteral("1"));
        m_lyrics->SlotBENoLrc(QStringLiteral("No Lrc"), QStringLiteral("1"));
        QCOMPARE(content.count(), 0);

        // Two songs without an id: the first still downloading when the
        // second is found in the lyrics folder.
        m_service->protocol.addLyrics("Singer", "First", kLrc.toStdString());
        // Holds the answer for "First" back for 300 ms, long enough to change the song while it is
        // on its way.
        m_service->delay(Paths::lyrics, 300);
        localLyrics(QStringLiteral("Second"));
        m_lyrics->SetCurSongNode(song(QString(), QStringLiteral("First")));
        m_lyrics->QueryCurLrc(false);
        // The request must have reached the service before the song changes. Otherwise nothing
        // would be under way and the test would pass without a late answer.
        QTRY_COMPARE(m_service->requestsTo(Paths::lyrics).size(), size_t(1));
        m_lyrics->SetCurSongNode(song(QString(), QStringLiteral("Second")));
        m_lyrics->QueryCurLrc(false);
        // This one signal is for "Second", answered from the folder inside QueryCurLrc.
        QCOMPARE(content.count(), 1);
        // The file of "First" appears although the song has changed: the download is still kept,
        // and only its lines are not shown. Its appearance also tells that the late answer has
        // come in.
        QTRY_VERIFY(QFile::exists(OnlineFiles::lyricsPath(QStringLiteral("Singer"), QStringLiteral("First"))));
        // Gives a wrongly sent signal time to arrive after the file was written; without the wait
        // the count below would prove little.
        QTest::qWait(200);
        QCOMPARE(content.count(), 1);
    }

    // A saved offset of 500 shows the lines 500 ms late; two −500 steps
    // from the desktop toolbar save −500 and show them 500 ms early.
    void offsets()
    {
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 500));
        localLyrics(QStringLiteral("Song"));
        m_lyrics->SlotOpenOrCloseDeskLyrics(true);
        DeskLyrics *desk = m_lyrics->DeskLyricsWidget();
        QVERIFY(desk);
        m_lyrics->SetCurSongNode(song(QStringLiteral("7"), QStringLiteral("Song")));
        m_lyrics->QueryCurLrc(false);
        // The saved 500 is added to each start: 1000 becomes 1500 and 3000 becomes 3500.
        QCOMPARE(starts(m_lyrics->GetLRC()), (QList<int>{1500, 3500}));
        QCOMPARE(desk->upperLine()->currentSentence().startMs, 1500);

        // Sent as the window's own signal, so its connection to the back-end is tested too. The
        // steps add up on the saved value: 500, then 0, then -500.
        emit desk->EditLyricsTime(-500);
        emit desk->EditLyricsTime(-500);
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), -500);
        QCOMPARE(starts(m_lyrics->GetLRC()), (QList<int>{500, 2500}));
        QCOMPARE(desk->upperLine()->currentSentence().startMs, 500);

        // A song without lyrics: a step changes no file and shows nothing.
        const QByteArray saved = readFile(LyricsOffSet::filePath());
        m_lyrics->ClearLyricContent();
        m_lyrics->SetCurSongNode(song(QStringLiteral("8"), QStringLiteral("Silent")));
        m_lyrics->SlotBENoLrc(QStringLiteral("No Lrc"), QStringLiteral("8"));
        // Made after the "no lyrics" answer, so it counts only what the step below sets off.
        QSignalSpy positions(m_lyrics, &LyricsBE::SignalBEEmitRateSecs);
        emit desk->EditLyricsTime(500);
        // Comparing the bytes also catches a new entry of 500 for song 8, which a look at song 7
        // alone would miss.
        QCOMPARE(readFile(LyricsOffSet::filePath()), saved);
        QCOMPARE(positions.count(), 0);
        QCOMPARE(desk->upperLine()->currentSentence().text, ProductTexts::slogan());
    }

    void thePanelsMessages()
    {
        m_lyrics->SlotOpenOrCloseLabelLyrics(true);
        LyricsWidget *panel = m_lyrics->LyricsLabelWidget();
        QVERIFY(panel);
        QCOMPARE(panel->form()->LyricsMessageLabel->text(), ProductTexts::slogan());
        m_lyrics->SetCurSongNode(song(QStringLiteral("5"), QStringLiteral("Empty")));
        // The file is found but holds no time tag, so the panel gets another message than for a
        // song without a file. The expected text ends in a blank.
        m_lyrics->SlotBELyricSrc(localLyrics(QStringLiteral("Empty"), "no tags here\n\n\n"), QStringLiteral("5"));
        QCOMPARE(panel->form()->LyricsMessageLabel->text(), QStringLiteral("没有搜索到匹配歌词 "));
        m_lyrics->SlotBENoLrc(QStringLiteral("No Lrc"), QStringLiteral("5"));
        QCOMPARE(panel->form()->LyricsMessageLabel->text(), QStringLiteral("没有找到匹配的歌词"));
        m_lyrics->SlotBELyricSrc(localLyrics(QStringLiteral("Empty")), QStringLiteral("5"));
        // isHidden() tells whether the label itself was hidden, without regard to the windows
        // around it.
        QVERIFY(panel->form()->LyricsMessageLabel->isHidden());

        // Status and position reach the panel.
        m_lyrics->SlotBEPlayStatus(1, 2000);
        // The scroller counts from the first line, not from the song's start: 2000 - 1000 = 1000.
        // It is read before the event loop can move the animation on.
        QCOMPARE(panel->form()->LyricsControlWidget->linesGroup().currentTime(), 1000);
    }

    void toolbarCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("signal");
        QTest::newRow("201") << 201 << "pre";
        QTest::newRow("202") << 202 << "play";
        QTest::newRow("203") << 203 << "play";
        QTest::newRow("204") << 204 << "next";
        // 205 and 206 both expect "mute true" because each row starts with a new, unmuted
        // back-end, and either code flips that state.
        QTest::newRow("205") << 205 << "mute true";
        QTest::newRow("206") << 206 << "mute true";
        QTest::newRow("215") << 215 << "setting";
        QTest::newRow("216") << 216 << "tray 353";
        for (int code : {200, 207, 208, 210, 211, 212, 213, 214, 219, 0})
            QTest::newRow(qPrintable(QString::number(code))) << code << "";
    }

    // Records seven signals in one list, among them SignalLyricsClosed, which no row expects, so a
    // stray signal fails the row as well.
    void toolbarCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, signal);
        QStringList seen;
        connect(m_lyrics, &LyricsBE::SignalPre, this, [&] { seen << "pre"; });
        connect(m_lyrics, &LyricsBE::SignalNext, this, [&] { seen << "next"; });
        connect(m_lyrics, &LyricsBE::SignalClickPlayBtn, this, [&] { seen << "play"; });
        connect(m_lyrics, &LyricsBE::SignalVolumeSilent, this, [&](bool m) { seen << (m ? "mute true" : "mute false"); });
        connect(m_lyrics, &LyricsBE::SignalOpenSetting, this, [&] { seen << "setting"; });
        connect(m_lyrics, &LyricsBE::SignalDeskTrayOption, this, [&](int c) { seen << QStringLiteral("tray %1").arg(c); });
        connect(m_lyrics, &LyricsBE::SignalLyricsClosed, this, [&] { seen << "closed"; });
        m_lyrics->SlotLyricToolbarCommond(code);
        // An empty expectation stands for no signal at all. Otherwise exactly one entry must be
        // there, so a code that sends its signal twice fails.
        QCOMPARE(seen, signal.isEmpty() ? QStringList() : QStringList{signal});
    }

    // A title-less song: no lookup; mute toggles and the player's echo keeps
    // the state.
    void muteAndTheTitleLessSong()
    {
        m_lyrics->SetCurSongNode(song(QStringLiteral("3"), QString()));
        m_lyrics->QueryCurLrc(false);
        // A request would go out through the event loop, so it gets 100 ms to show up before the
        // count is checked.
        QTest::qWait(100);
        QCOMPARE(m_service->requestsTo(Paths::lyrics).size(), size_t(0));

        QSignalSpy mute(m_lyrics, &LyricsBE::SignalVolumeSilent);
        QVERIFY(!m_lyrics->isMuted());
        m_lyrics->SlotLyricToolbarCommond(205);
        QCOMPARE(mute.takeFirst().at(0).toBool(), true);
        // The player reports the new state back. The back-end has to take it as a value: if it
        // toggled here, the next 205 would send true again.
        m_lyrics->SlotVolumeSilent(true);
        QVERIFY(m_lyrics->isMuted());
        m_lyrics->SlotLyricToolbarCommond(205);
        QCOMPARE(mute.takeFirst().at(0).toBool(), false);

        // A stored volume of 0 is read when a back-end is built, so this needs a second LyricsBE;
        // m_lyrics was made before the value was written.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("MusicPlayUiControl/volume"), 0.0);
        LyricsBE silent;
        QVERIFY(silent.isMuted());
    }

    void windowsOpenCloseAndRebuild()
    {
        // The desktop window hidden, then destroyed by a rebuild: pushes
        // change only the status, and reopening makes a new one.
        m_lyrics->SlotOpenOrCloseDeskLyrics(true);
        // The QPointer turns null when the window is destroyed, so the old window can be checked
        // after the rebuild.
        QPointer<DeskLyrics> first = m_lyrics->DeskLyricsWidget();
        QVERIFY(first && first->isVisible());
        QCOMPARE(m_lyrics->lyricsUiType(), 91);
        QVERIFY(m_lyrics->IsDeskLyricsShown());
        m_lyrics->SlotOpenOrCloseDeskLyrics(false);
        QVERIFY(!m_lyrics->IsDeskLyricsShown());
        m_lyrics->RefreshLyricsWidget();
        QVERIFY(!m_lyrics->DeskLyricsWidget());
        // There is no window to push to at this point; the status must be kept all the same.
        m_lyrics->SlotBEPlayStatus(1, 5000);
        QCOMPARE(m_lyrics->playStatus(), 1);
        m_lyrics->SlotOpenLyricsWindow();
        QVERIFY(m_lyrics->DeskLyricsWidget());
        // Fails only if the same living window came back: after a destruction, first is null and
        // the second half holds.
        QVERIFY(m_lyrics->DeskLyricsWidget() != first.data() || !first);
        QVERIFY(m_lyrics->IsDeskLyricsShown());

        // Code 217 goes back to the panel; closing keeps the kind.
        m_lyrics->SlotLyricToolbarCommond(217);
        QVERIFY(m_lyrics->IsLabelLyricsShown());
        QVERIFY(!m_lyrics->IsDeskLyricsShown());
        // Closing hides the panel but keeps it as the kind in use, so the next
        // SlotOpenLyricsWindow opens the panel and not the desktop window.
        m_lyrics->SlotCloseLyricsWindow();
        QVERIFY(!m_lyrics->IsLabelLyricsShown());
        m_lyrics->SlotOpenLyricsWindow();
        QVERIFY(m_lyrics->IsLabelLyricsShown());

        // The panel's desktop button: a fresh desktop window replaces it.
        m_lyrics->SlotSwapLyricsUI();
        QVERIFY(!m_lyrics->LyricsLabelWidget());
        QVERIFY(m_lyrics->IsDeskLyricsShown());
        // Code 218 closes the desktop window and keeps the kind too: opening again brings back the
        // desktop window.
        m_lyrics->SlotLyricToolbarCommond(218);
        QVERIFY(!m_lyrics->IsDeskLyricsShown());
        m_lyrics->SlotOpenLyricsWindow();
        QVERIFY(m_lyrics->IsDeskLyricsShown());

        // The tray's unlock reaches the window.
        m_lyrics->DeskLyricsWidget()->LockWidget(true);
        m_lyrics->UnlockDeskLyrics();
        QVERIFY(!m_lyrics->DeskLyricsWidget()->isLocked());

        // The skins' lyrics button toggles the kind in use.
        m_lyrics->SlotCloseOrOpenLyricsWindow();
        QVERIFY(!m_lyrics->IsDeskLyricsShown());
        m_lyrics->SlotCloseOrOpenLyricsWindow();
        QVERIFY(m_lyrics->IsDeskLyricsShown());
    }

    // The panel (310 x 180) opens left of the player, tops aligned; on its
    // right where the left has no room; whole on the 1280 x 800 desktop in
    // any case. A stored place counts only while the whole panel fits there.
    void thePanelsPlace_data()
    {
        QTest::addColumn<QRect>("player");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QPoint>("expected");
        const QRect middle(700, 200, 320, 545);
        QTest::newRow("none") << middle << QVariant() << QPoint(700 - 310, 200);
        QTest::newRow("off the desktop") << middle << QVariant(QPoint(1500, 100)) << QPoint(700 - 310, 200);
        // 1100 + 310 = 1410 is past the right edge at 1280, so the stored place is dropped, not
        // pulled in.
        QTest::newRow("partly off the desktop") << middle << QVariant(QPoint(1100, 100)) << QPoint(700 - 310, 200);
        QTest::newRow("above the desktop") << middle << QVariant(QPoint(40, -20)) << QPoint(700 - 310, 200);
        QTest::newRow("on the desktop") << middle << QVariant(QPoint(40, 60)) << QPoint(40, 60);
        // The limit that still counts: 970 + 310 = 1280 and 620 + 180 = 800.
        QTest::newRow("in the bottom right corner") << middle << QVariant(QPoint(970, 620)) << QPoint(970, 620);
        // The left would need x = 100 - 310 = -210, so the panel goes to the player's right edge,
        // 100 + 320 = 420.
        QTest::newRow("player near the left edge") << QRect(100, 200, 320, 545) << QVariant() << QPoint(420, 200);
        QTest::newRow("player off the left edge") << QRect(-46, 200, 320, 545) << QVariant() << QPoint(274, 200);
        // Neither side has room: the left gives -310 and the right ends at 1100 + 310 = 1410. The
        // left place is pulled in to 0.
        QTest::newRow("wide player at the left edge") << QRect(0, 200, 1100, 545) << QVariant() << QPoint(0, 200);
        // The height is pulled in as well: 800 - 180 = 620 instead of the player's 700.
        QTest::newRow("player near the bottom") << QRect(700, 700, 320, 545) << QVariant() << QPoint(390, 620);
        QTest::newRow("player near the top right corner") << QRect(1000, -30, 320, 545) << QVariant() << QPoint(690, 0);
    }

    void thePanelsPlace()
    {
        QFETCH(QRect, player);
        QFETCH(QVariant, stored);
        QFETCH(QPoint, expected);
        m_outer->setGeometry(player);
        // Written after m_lyrics was built, so the stored place has to be read when the panel
        // opens.
        if (stored.isValid())
            QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("LyricsWidget/pos"), stored);
        QSignalSpy effect(m_lyrics, &LyricsBE::SignalLyricLabelWidget);
        m_lyrics->SlotOpenOrCloseLabelLyrics(true);
        QWidget *panel = m_lyrics->LyricsLabelWidget();
        QCOMPARE(panel->pos(), expected);
        QVERIFY(QRect(0, 0, 1280, 800).contains(panel->frameGeometry()));
        QCOMPARE(effect.count(), 1);
        // The panel has the controller as its parent, yet it is a window of its own, so its place
        // is in desktop coordinates.
        QVERIFY(panel->isWindow());
        QCOMPARE(panel->parentWidget(), m_controller);
    }

    // Destroyed after the event loop, the back-end deletes its windows and
    // the lookup manager at once.
    void destructionDeletesAtOnce()
    {
        m_lyrics->SlotOpenOrCloseDeskLyrics(true);
        m_lyrics->SlotOpenOrCloseLabelLyrics(true);
        QPointer<DeskLyrics> desk = m_lyrics->DeskLyricsWidget();
        QPointer<LyricsWidget> panel = m_lyrics->LyricsLabelWidget();
        QPointer<LrcMgr> manager = LrcMgr::GetLrcMgrIns();
        // No event loop runs before the checks, so anything left to deleteLater() would still be
        // alive and fail them.
        delete m_lyrics;
        QVERIFY(!desk);
        QVERIFY(!panel);
        QVERIFY(!manager);
    }
};

HARMOVO_TEST_MAIN(LyricsBETest)
#include "tst_lyricsbe.moc"
