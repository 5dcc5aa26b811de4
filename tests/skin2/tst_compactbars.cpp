// The two bar-shaped compact faces, BaseToolBar ("QuzoMiniModule", paired
// with DivirEvozov2) and CompactSkinA ("QuzoMiniFirst", shipped but never
// asked for), as the program meets them: parentless windows made by the
// form loader from the staged plug-in folder, frameless, kept on an
// injected desktop rectangle by the edge rules.

#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"
#include "tests/skin2/Skin2TestSupport.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Skin2Test;
using namespace CompactTest;

namespace {

// The position limits expected below follow from this size. With a bar 380 wide the rightmost
// corner is 1024 - 380 = 644, and the lowest is 768 - 110 = 658.
const QRect kDesktop(0, 0, 1024, 768);
const QString kToolBar = QStringLiteral("QuzoMiniModule");
const QString kSkinA = QStringLiteral("QuzoMiniFirst");

// As the program does: created without a parent, made frameless, shown.
Skin showSkin(const QString &className)
{
    // The caller owns the bar through the smart pointer, as there is no parent to delete it. A
    // null result ends the whole run with the class and folder named, so the tests can use the
    // returned bar without checking it.
    Skin skin(createSkin(className, nullptr));
    if (!skin)
        qFatal("%s is not offered in %s", qPrintable(className), qPrintable(BundlePaths::pluginDir()));
    // Set before show(), because changing the flags of a visible window hides it again.
    skin->setWindowFlags(Qt::FramelessWindowHint);
    skin->show();
    return skin;
}

// Never returns null: part() ends the run when no such button exists. The search covers all
// levels, so for CompactSkinA "silence_btn" finds the button inside the pop-up.
QPushButton *button(const QWidget *skin, const char *name)
{
    return part<QPushButton>(skin, name);
}

QMenu *popup(const QWidget *skin)
{
    return part<QMenu>(skin, "slider_widget");
}

// A missing entry reads as (0, 0). No test expects that corner, so an entry that was not written
// cannot pass for a stored one.
QPoint storedCorner()
{
    return store().value(QStringLiteral("MINIMODEL/POS")).toPoint();
}

// A drag from a free spot of the bar (the background between the window
// buttons and the strip) so that the corner would reach `target`.
void dragTo(QWidget *skin, const QPoint &target)
{
    // x = 72 lies left of both strips, which begin at 75 and 118, and y = 28 is still inside the
    // height of 32. The point is also far from BaseToolBar's resizing corner.
    const QPoint grab(72, 28);
    press(skin, grab);
    // The position is relative to the bar. From (200, 200) to the target (400, 300) it is (272,
    // 128), which is the grab point plus the (200, 100) to travel. The button stays down, so the
    // caller has to send the release.
    move(skin, target - skin->pos() + grab);
}

// Pulls the bottom-right corner sideways so that the bar would be `width`
// wide.
void pullCorner(QWidget *skin, int width, const QPoint &grip = QPoint(377, 29))
{
    // The default grip lies in the corner of a bar still 380 x 32. For a width of 600 the pointer
    // moves 220 to the right, to (597, 29); y does not change. A bar that has already been widened
    // needs another grip.
    press(skin, grip);
    move(skin, grip + QPoint(width - skin->width(), 0));
    release(skin, grip + QPoint(width - skin->width(), 0));
}

} // namespace

class TestCompactBars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Has to run before any bar is created: it sets the folder the loader takes the plug-ins
        // from, and the font with which the lyric test measures its text.
        setUpFaces();
    }

    void init()
    {
        // Removing the group also removes the stored corner below it. Every row then opens at the
        // default position unless it stores a corner itself.
        store().remove(QStringLiteral("MINIMODEL"));
        useDesktop(kDesktop);
    }

    // ---- what both bars share ----

    void bothBars_data()
    {
        // Serves as the data function of several tests. Qt Test does not run slots ending in
        // "_data" as tests, so it needs no partner of its own name. Tests that do not use
        // widgetClass simply leave it unfetched.
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("widgetClass");
        QTest::newRow("BaseToolBar") << kToolBar << "BaseToolBar";
        QTest::newRow("CompactSkinA") << kSkinA << "CompactSkinA";
    }

    void createdByTheFormLoader_data() { bothBars_data(); }
    void createdByTheFormLoader()
    {
        QFETCH(QString, className);
        QFETCH(QString, widgetClass);
        Skin skin = showSkin(className);
        // The name asked for and the class created differ: "QuzoMiniModule" must give a
        // BaseToolBar. The meta-object reports the real class behind the interface pointer.
        QCOMPARE(QString::fromLatin1(skin->metaObject()->className()), widgetClass);
        QVERIFY(skin->isWindow());
        QVERIFY(skin->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(skin->size(), QSize(380, 32));
        QCOMPARE(skin->windowTitle(), QStringLiteral("苇音音乐"));
        QVERIFY(!skin->windowIcon().isNull());
        QCOMPARE(skin->pos(), QPoint(200, 200)); // a fresh installation
        // The bar shows the pause button until the program sets the state.
        QVERIFY(button(skin.get(), "play_btn")->isHidden());
        // isHidden() looks at the widget's own flag, not at whether it can be seen on the screen,
        // so the result does not depend on when the window is exposed.
        QVERIFY(!button(skin.get(), "pause_btn")->isHidden());
        // Play and pause lie on the same spot, so exactly one of them may be shown at a time.
        QCOMPARE(button(skin.get(), "pause_btn")->pos(), button(skin.get(), "play_btn")->pos());
        QVERIFY(popup(skin.get())->isHidden());
        for (QPushButton *b : skin->findChildren<QPushButton *>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    // A corner that is too low is only raised: (100, 740) opens at (100, 658) and keeps its x. One
    // outside the desktop is given up altogether: with x = 1500 beyond 1024, y = 300 is dropped
    // too and the bar opens at (200, 200).
    void restoresTheStoredCorner_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("opened");
        for (const QString &name : {kToolBar, kSkinA}) {
            QTest::addRow("%s inside", qPrintable(name)) << name << QPoint(300, 400) << QPoint(300, 400);
            QTest::addRow("%s low", qPrintable(name)) << name << QPoint(100, 740) << QPoint(100, 768 - 110);
            QTest::addRow("%s off the desktop", qPrintable(name)) << name << QPoint(1500, 300) << QPoint(200, 200);
        }
    }
    void restoresTheStoredCorner()
    {
        QFETCH(QString, className);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, opened);
        // Written before the bar is created, since it is expected to open at this corner without
        // any further call.
        store().setValue(QStringLiteral("MINIMODEL/POS"), stored);
        Skin skin = showSkin(className);
        QCOMPARE(skin->pos(), opened);
    }

    // Each limited row breaks one edge and leaves the other coordinate alone. The top limit is 20,
    // not 0, and the bottom limit keeps the corner 110 pixels above the edge, far more than the
    // bar's height of 32.
    void dragStaysOnTheDesktop_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("reached");
        for (const QString &name : {kToolBar, kSkinA}) {
            QTest::addRow("%s free", qPrintable(name)) << name << QPoint(400, 300) << QPoint(400, 300);
            QTest::addRow("%s above the top", qPrintable(name)) << name << QPoint(400, 5) << QPoint(400, 20);
            QTest::addRow("%s past the left", qPrintable(name)) << name << QPoint(-50, 300) << QPoint(0, 300);
            QTest::addRow("%s past the right", qPrintable(name)) << name << QPoint(900, 300) << QPoint(1024 - 380, 300);
            QTest::addRow("%s below the bottom", qPrintable(name)) << name << QPoint(400, 700) << QPoint(400, 658);
        }
    }
    void dragStaysOnTheDesktop()
    {
        QFETCH(QString, className);
        QFETCH(QPoint, target);
        QFETCH(QPoint, reached);
        Skin skin = showSkin(className);
        dragTo(skin.get(), target);
        QCOMPARE(skin->pos(), reached);
        QCOMPARE(storedCorner(), reached); // at once, on every step
        // Removes what the move has stored. Otherwise the check after the release would pass on
        // the old entry even if the release wrote nothing.
        store().remove(QStringLiteral("MINIMODEL"));
        // Released at the grab point, which means no distance from where the bar was taken, so the
        // bar has no reason to move further.
        release(skin.get(), QPoint(72, 28));
        QCOMPARE(storedCorner(), reached); // and again on release
        QCOMPARE(skin->size(), QSize(380, 32));
    }

    // Two bars with six buttons give twelve rows. Mind the pairing: mini_btn asks for "Minimize",
    // while normalmodel_btn asks for "Mini". None of these requests carries an argument.
    void buttonsAskTheProgram_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("request");
        const struct {
            const char *button;
            const char *request;
        } rows[] = {{"close_btn", "Close"},     {"mini_btn", "Minimize"},  {"normalmodel_btn", "Mini"},
                    {"setting_btn", "Menu"},    {"pre_btn", "PreMusic"},   {"next_btn", "NextMusic"}};
        for (const QString &name : {kToolBar, kSkinA})
            for (const auto &row : rows)
                QTest::addRow("%s %s", qPrintable(name), row.button)
                    << name << QString::fromLatin1(row.button) << call(row.request);
    }
    void buttonsAskTheProgram()
    {
        QFETCH(QString, className);
        QFETCH(QString, buttonName);
        QFETCH(QString, request);
        Skin skin = showSkin(className);
        SignalWatch watch(skin.get());
        // The temporary byte array lives until the end of the whole statement, so the name stays
        // valid during the lookup.
        button(skin.get(), buttonName.toLatin1().constData())->click();
        QCOMPARE(watch.requests(), QStringList{request});
    }

    void playAndPause_data() { bothBars_data(); }
    void playAndPause()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        SignalWatch watch(skin.get());
        QPushButton *play = button(skin.get(), "play_btn");
        QPushButton *pause = button(skin.get(), "pause_btn");
        // The argument tells whether music is playing: false shows the play button, true the pause
        // button. Being told the state must not send a request back, or program and bar would
        // answer each other.
        skin->SetPlayPause(false);
        QVERIFY(!play->isHidden());
        QVERIFY(pause->isHidden());
        skin->SetPlayPause(true);
        QVERIFY(play->isHidden());
        QVERIFY(watch.requests().isEmpty());

        // The bar swaps the buttons by itself on a click, without waiting for SetPlayPause(). The
        // request carries the new state: pause sends false, play sends true.
        pause->click();
        QVERIFY(!play->isHidden());
        QVERIFY(pause->isHidden());
        play->click();
        QVERIFY(play->isHidden());
        QCOMPARE(watch.requests(), (QStringList{call("PlayPause", "false"), call("PlayPause", "true")}));
    }

    // The strip shows the title while the lyrics panel is open, and its
    // click asks to hide the panel.
    void lyricStripFollowsTheSkin_data() { bothBars_data(); }
    void lyricStripFollowsTheSkin()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        QWidget *strip = part(skin.get(), "widget");
        QLabel *title = part<QLabel>(strip, "songname_label");
        QLabel *lyric = part<QLabel>(strip, "dynamiclyric_label");
        skin->SetSongName(QStringLiteral("晴天 - 周杰伦"));
        QCOMPARE(title->text(), QStringLiteral("晴天 - 周杰伦"));
        // Three sentences of 4000 each, starting at 0, so the second one begins at 4000. That is
        // the position sought below.
        skin->SetLyrcs(sentences(0, {{QStringLiteral("故事的小黄花"), 4000},
                                     {QStringLiteral("从出生那年就飘着"), 4000},
                                     {QStringLiteral("童年的荡秋千"), 4000}}));
        skin->ShowLyrics(true);
        QVERIFY(!title->isHidden());
        QVERIFY(lyric->isHidden());
        skin->ShowLyrics(false);
        QVERIFY(title->isHidden());
        QVERIFY(!lyric->isHidden());

        // The position seeks the lyrics: sentence 1 begins at the left edge.
        skin->SetCurrentTime(4000);
        // The first sentence has gone by completely, so the label is shifted left by exactly its
        // width. Measured with the strip's own font, since another font would give another width.
        QCOMPARE(lyric->x(), -QFontMetrics(strip->font()).horizontalAdvance(QStringLiteral("故事的小黄花")));

        SignalWatch watch(skin.get());
        // Press and release both fall on the strip, which makes a click. The watch starts after
        // all the setters, so the single "Lyrics" request can only come from this click.
        press(strip, QPoint(20, 10));
        release(strip, QPoint(20, 10));
        QCOMPARE(watch.requests(), QStringList{call("Lyrics")});

        // init() returns the strip to its idle state.
        skin->init();
        // In the idle state the lyric label carries the title's text and is the visible one,
        // although the title label still exists beside it.
        QCOMPARE(lyric->text(), title->text());
        QVERIFY(!lyric->isHidden());
    }

    void lyricColour_data() { bothBars_data(); }
    void lyricColour()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        // Called by name through the meta-object, so the name and the QColor argument are matched
        // only at run time. The call returns false when no such slot exists, which is why its
        // result is checked.
        QVERIFY(QMetaObject::invokeMethod(skin.get(), "respSetLyricColor", Q_ARG(QColor, QColor(10, 200, 30))));
        // The texts are compared as a whole, so spacing and order count as well. The background
        // has alpha 0, which leaves only the letters coloured.
        QCOMPARE(part<QLabel>(skin.get(), "dynamiclyric_label")->styleSheet(),
                 QStringLiteral("background-color:rgba(255,255,255,0);color:rgb(10,200,30);"));
    }

    void popupSetsTheVolume_data() { bothBars_data(); }
    void popupSetsTheVolume()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        SignalWatch watch(skin.get());
        button(skin.get(), "voice_btn")->click();
        QMenu *volume = popup(skin.get());
        // The release below is sent straight to the pop-up without a press before it, so setting
        // the volume must not depend on having seen one.
        QVERIFY(volume->isVisible());
        // A release past the bar's end sets the full volume.
        release(volume, QPoint(80, 10));
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "1")});
        // Any press on the bar closes it, also one that starts a drag.
        press(skin.get(), QPoint(72, 28));
        release(skin.get(), QPoint(72, 28));
        QVERIFY(!volume->isVisible());
    }

    void maximiseIsUndone_data() { bothBars_data(); }
    void maximiseIsUndone()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        skin->setWindowState(Qt::WindowMaximized);
        // The state must be back as soon as the call returns. The size may follow only with later
        // window events, so it is waited for.
        QCOMPARE(skin->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(skin->size(), QSize(380, 32));
    }

    void activeWindowAnnounced_data() { bothBars_data(); }
    void activeWindowAnnounced()
    {
        QFETCH(QString, className);
        Skin skin = showSkin(className);
        // A signal given as text is looked up at run time and must be spelled exactly as declared.
        // With a wrong spelling the spy would record nothing.
        QSignalSpy active(skin.get(), SIGNAL(SignalActiveWidow()));
        QApplication::setActiveWindow(skin.get());
        QVERIFY(QTest::qWaitForWindowActive(skin.get()));
        // The window system may activate a window more than once, so the exact number is left
        // open.
        QVERIFY(active.count() >= 1);
    }

    // ---- BaseToolBar ----

    void toolBarFirstShow()
    {
        Skin skin = showSkin(kToolBar);
        const QWidget *s = skin.get();
        QCOMPARE(button(s, "pre_btn")->pos(), QPoint(225, 7));
        QCOMPARE(button(s, "play_btn")->pos(), QPoint(251, 7));
        QCOMPARE(button(s, "pause_btn")->pos(), QPoint(251, 7));
        QCOMPARE(button(s, "next_btn")->pos(), QPoint(276, 7));
        QCOMPARE(button(s, "silence_btn")->pos(), QPoint(301, 7));
        QCOMPARE(button(s, "voice_btn")->pos(), QPoint(330, 7));
        // The three background pieces cover the bar without a gap: 75 + 142 + 163 = 380. The strip
        // has the middle piece's x and width but is only 25 high.
        QCOMPARE(part(s, "pre_label")->geometry(), QRect(0, 0, 75, 32));
        QCOMPARE(part(s, "middle_label")->geometry(), QRect(75, 0, 142, 32));
        QCOMPARE(part(s, "end_label")->geometry(), QRect(217, 0, 163, 32));
        QCOMPARE(part(s, "widget")->geometry(), QRect(75, 4, 142, 25));
        QCOMPARE(part(s, "lyricbg_label")->size(), QSize(142, 32));
        for (const char *piece : {"pre_label", "middle_label", "end_label", "lyricbg_label"})
            QVERIFY(part<QLabel>(s, piece)->text().isEmpty());
        // The strip lies over the background labels, so clicks reach it.
        QCOMPARE(s->childAt(100, 15)->parentWidget(), part(s, "widget"));
    }

    void toolBarCornerWidens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("reached");
        QTest::newRow("379: too narrow") << 379 << 380;
        QTest::newRow("380") << 380 << 380;
        QTest::newRow("600") << 600 << 600;
    }
    void toolBarCornerWidens()
    {
        QFETCH(int, width);
        QFETCH(int, reached);
        Skin skin = showSkin(kToolBar);
        // The buttons and the end piece keep their distance from the right edge while the middle
        // grows. At 600, pre_btn stands at 445, voice_btn at 550, the end piece at 437, and the
        // middle is 600 - 75 - 163 = 362 wide.
        pullCorner(skin.get(), width);
        const QWidget *s = skin.get();
        QCOMPARE(skin->size(), QSize(reached, 32));
        QCOMPARE(button(s, "pre_btn")->x(), reached - 155);
        QCOMPARE(button(s, "voice_btn")->x(), reached - 50);
        QCOMPARE(part(s, "end_label")->x(), reached - 163);
        QCOMPARE(skin->pos(), QPoint(200, 200)); // the corner never moves the bar
        // Only the row for 379 leaves here: the pull was refused, so the strip keeps its height of
        // 25. The row for 380 goes on, because a pull to the same width still gives the strip the
        // full height of 32.
        if (width != reached)
            return; // nothing happened
        QCOMPARE(part(s, "middle_label")->width(), reached - 238);
        // After a pull the strip takes the middle piece's full height.
        QCOMPARE(part(s, "widget")->size(), QSize(reached - 238, 32));
    }

    // The rows enclose the edges of the corner: it begins between x = 370 and 372 and between y =
    // 22 and 25, and reaches to the last pixel of the bar, (379, 31).
    void toolBarCornerOrDrag_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<bool>("resizes");
        QTest::newRow("in the corner") << QPoint(372, 25) << true;
        QTest::newRow("the corner's last pixel") << QPoint(379, 31) << true;
        QTest::newRow("left of the corner") << QPoint(370, 25) << false;
        QTest::newRow("above the corner") << QPoint(375, 22) << false;
    }
    void toolBarCornerOrDrag()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(bool, resizes);
        Skin skin = showSkin(kToolBar);
        press(skin.get(), pressAt);
        // One movement of (100, 50) tells the two cases apart. In the corner only the 100 counts:
        // 480 wide, height and position unchanged. Elsewhere both count, and the bar goes from
        // (200, 200) to (300, 250).
        move(skin.get(), pressAt + QPoint(100, 50));
        release(skin.get(), pressAt + QPoint(100, 50));
        QCOMPARE(skin->width(), resizes ? 480 : 380);
        QCOMPARE(skin->height(), 32);
        QCOMPARE(skin->pos(), resizes ? QPoint(200, 200) : QPoint(300, 250));
    }

    void toolBarNeverNarrower()
    {
        Skin skin = showSkin(kToolBar);
        // Resized from code instead of with the mouse, so the minimum of 380 has to hold for every
        // way of resizing.
        skin->resize(300, 32);
        QCOMPARE(skin->size(), QSize(380, 32));
        QCOMPARE(part(skin.get(), "widget")->size(), QSize(142, 25));
        QCOMPARE(part(skin.get(), "lyricbg_label")->size(), QSize(142, 32));
        skin->resize(500, 32);
        // 500 - 238 = 262. The height stays 25 here, unlike after a pull at the corner, which
        // gives 32. next_btn keeps its 104 pixels from the right edge: 500 - 104 = 396.
        QCOMPARE(part(skin.get(), "widget")->size(), QSize(262, 25));
        QCOMPARE(button(skin.get(), "next_btn")->x(), 396);
    }

    void toolBarVolumeLook()
    {
        Skin skin = showSkin(kToolBar);
        SignalWatch watch(skin.get());
        QPushButton *mute = button(skin.get(), "silence_btn");
        // Volume 0 counts as muted, so the tool tip offers to unmute and the picture changes. Half
        // volume fills 35 pixels of the pop-up's bar. Neither call may send a request, as the
        // program itself has set the volume.
        skin->SetVolume(0);
        QCOMPARE(mute->toolTip(), QStringLiteral("取消静音"));
        QVERIFY(mute->styleSheet().startsWith(QStringLiteral("QPushButton{border-image: url(:/MiniResource/vocie_d.png);}")));
        QCOMPARE(part(popup(skin.get()), "voice_label")->width(), 0);
        skin->SetVolume(0.5);
        QCOMPARE(mute->toolTip(), QStringLiteral("静音"));
        QVERIFY(mute->styleSheet().startsWith(QStringLiteral("QPushButton{border-image: url(:/MiniResource/vocie.png);}")));
        QCOMPARE(part(popup(skin.get()), "voice_label")->width(), 35);
        QVERIFY(watch.requests().isEmpty());
    }

    void toolBarMuteButton()
    {
        Skin skin = showSkin(kToolBar);
        skin->SetVolume(0.6);
        SignalWatch watch(skin.get());
        // The bar updates its own look at once, without the program calling SetVolume(0) in
        // return. The 0.6 has to be remembered, because the second click sends it back.
        button(skin.get(), "silence_btn")->click();
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "0")});
        QCOMPARE(button(skin.get(), "silence_btn")->toolTip(), QStringLiteral("取消静音"));
        QCOMPARE(part(popup(skin.get()), "voice_label")->width(), 0);
        watch.clear();
        // Unmuted, the pop-up's last audible volume comes back.
        button(skin.get(), "silence_btn")->click();
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "0.6")});
    }

    void toolBarPopupBelowTheRightEnd()
    {
        store().setValue(QStringLiteral("MINIMODEL/POS"), QPoint(300, 400));
        Skin skin = showSkin(kToolBar);
        // The corner was stored at (300, 400) so that the widened bar still ends at 800, inside
        // the desktop. The pop-up then lines up with the new right end: 300 + 500 - 82 = 718, and
        // 430 down.
        pullCorner(skin.get(), 500);
        button(skin.get(), "voice_btn")->click();
        QMenu *volume = popup(skin.get());
        QCOMPARE(volume->size(), QSize(82, 20));
        QCOMPARE(volume->pos(), QPoint(300 + 500 - 82, 400 + 30));
    }

    // ---- CompactSkinA ----

    void skinAHasNoCorner()
    {
        Skin skin = showSkin(kSkinA);
        // The same point at which BaseToolBar would be resized. Here the movement of 100 only
        // shifts the bar from x = 200 to 300.
        press(skin.get(), QPoint(377, 29));
        move(skin.get(), QPoint(477, 29));
        release(skin.get(), QPoint(477, 29));
        QCOMPARE(skin->size(), QSize(380, 32));
        QCOMPARE(skin->pos(), QPoint(300, 200)); // the press dragged instead
        // Limited to direct children because this bar keeps its mute button in the pop-up, where a
        // search through all levels would find it.
        QVERIFY(!skin->findChild<QPushButton *>(QStringLiteral("silence_btn"), Qt::FindDirectChildrenOnly));
    }

    void skinAForm()
    {
        Skin skin = showSkin(kSkinA);
        const QWidget *s = skin.get();
        // Again the pieces fill the bar: 120 + 98 + 162 = 380. The strip starts at 118, two pixels
        // over the first piece, and ends at 218, where the end piece begins.
        QCOMPARE(part(s, "pre_label")->geometry(), QRect(0, 0, 120, 32));
        QCOMPARE(part(s, "middle_label")->geometry(), QRect(120, 0, 98, 32));
        QCOMPARE(part(s, "end_label")->geometry(), QRect(218, 0, 162, 32));
        QCOMPARE(part(s, "widget")->geometry(), QRect(118, 4, 100, 25));
        QCOMPARE(button(s, "voice_btn")->geometry(), QRect(306, 4, 30, 30));
        QVERIFY(button(s, "pre_btn")->styleSheet().contains(QStringLiteral("QPushButton:pressed{border-image: url(:/mini/CompactSkinA/previous_h.png);}")));
    }

    void skinAPopupAtAFixedOffset()
    {
        store().setValue(QStringLiteral("MINIMODEL/POS"), QPoint(300, 400));
        Skin skin = showSkin(kSkinA);
        button(skin.get(), "voice_btn")->click();
        QMenu *volume = popup(skin.get());
        QVERIFY(volume->isVisible());
        // The offset of 260 is not taken from the right end: 380 - 82 = 298 would be the place by
        // BaseToolBar's rule.
        QCOMPARE(volume->pos(), QPoint(300 + 260, 400 + 30));
    }

    void skinAMuteInThePopup()
    {
        Skin skin = showSkin(kSkinA);
        skin->SetVolume(0.4);
        SignalWatch watch(skin.get());
        button(skin.get(), "voice_btn")->click();
        // Looked up inside the pop-up. The pointer is used again after the pop-up is opened a
        // second time, so opening must not create the button anew.
        QPushButton *mute = part<QPushButton>(popup(skin.get()), "silence_btn");
        mute->click();
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "0")});
        watch.clear();
        mute->click();
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "0.4")});
        // Opening the pop-up again does not double the answer.
        watch.clear();
        // If each opening connected the button once more, the next click would send two requests.
        // The list has to hold exactly one.
        button(skin.get(), "voice_btn")->click();
        mute->click();
        QCOMPARE(watch.requests(), QStringList{call("VolumeChange", "0")});
    }

    void skinAVolumeShowsOnlyInThePopup()
    {
        Skin skin = showSkin(kSkinA);
        QStringList looks;
        // Collects the style of every button at all levels, including the mute button in the
        // pop-up. The lists can be compared entry by entry because no button is added or removed
        // between the two rounds.
        for (QPushButton *b : skin->findChildren<QPushButton *>())
            looks << b->styleSheet();
        skin->SetVolume(0.5);
        // Half volume is 27 pixels here against 35 in BaseToolBar, so the two pop-ups have bars of
        // different length and need their own expected values.
        QCOMPARE(part(popup(skin.get()), "voice_label")->width(), 27);
        skin->SetVolume(0);
        QCOMPARE(part(popup(skin.get()), "voice_label")->width(), 0);
        QStringList after;
        for (QPushButton *b : skin->findChildren<QPushButton *>())
            after << b->styleSheet();
        QCOMPARE(after, looks);
    }
};

HARMOVO_TEST_MAIN(TestCompactBars)
#include "tst_compactbars.moc"
