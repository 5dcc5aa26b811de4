/*
 * Drives the ticker and line lyric strips with songs, titles, seeks, pauses, clicks, resizes and
 * hides, then reads back label text, geometry and animation state. setDynamicLyric builds the
 * slides from sentence durations, so it comes before the seeks, which respTimeDot turns into a
 * position in the group. Expected positions are worked out from the strip's own font metrics, not
 * from fixed pixel counts. The ticker slides text from its left edge, counts the time before the
 * first sentence and leaves out the last of several sentences. The line strip starts text at its
 * middle, counts from the first sentence's start and slides the last one too.
 */
#include "Ui/plug-in/compactcontrols/LineLyric.h"
#include "Ui/plug-in/compactcontrols/TickerLyric.h"
#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>

#include <memory>

using namespace CompactTest;

// QTest keeps column values in QVariant, so the enum must be a known metatype before addColumn and
// QFETCH can use it. The declaration has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TickerLyric::Variant)

namespace {

// Measures with the strip's own font, so the expected slide distances hold whatever font the
// machine running the tests supplies.
int width(const QWidget &strip, const QString &text)
{
    return strip.fontMetrics().horizontalAdvance(text);
}

// Sentence texts of clearly different widths.
const QString kOne = QStringLiteral("Morning light");
const QString kTwo = QStringLiteral("over the harbour walls");
const QString kThree = QStringLiteral("and gulls");

// Shared by the _data slots whose checks must hold for both variants. QTest runs the matching test
// once for each row.
void addVariants()
{
    QTest::addColumn<TickerLyric::Variant>("variant");
    QTest::newRow("CompactSkinA") << TickerLyric::CompactSkinA;
    QTest::newRow("BaseToolBar") << TickerLyric::BaseToolBar;
}

// A widget that isn't visible gets its resize event only when it is about to be shown. Showing the
// strip here makes it lay itself out for the requested width before a test sets a title or lyrics.
std::unique_ptr<LineLyric> shownLine(int stripWidth)
{
    auto strip = std::make_unique<LineLyric>();
    strip->resize(stripWidth, 66);
    strip->show();
    return strip;
}

} // namespace

// QTest runs the private slots as tests and pairs a slot ending in _data with the slot of the same
// name without that ending. Each test builds its own strip, so the tests share no state and don't
// depend on their order.
class TestLyricStrip : public QObject
{
    Q_OBJECT
private slots:
    // ---- ticker strips ----

    void tickerAfterReset_data() { addVariants(); }
    void tickerAfterReset()
    {
        QFETCH(TickerLyric::Variant, variant);
        TickerLyric strip(variant);
        QVERIFY(strip.isTitleMode());
        // The lyric label shows the default text standing still while the
        // hidden title label slides.
        QCOMPARE(strip.lyricLabel()->text(), TickerLyric::defaultText());
        QVERIFY(!strip.lyricLabel()->isHidden());
        QVERIFY(strip.titleLabel()->isHidden());
        QCOMPARE(strip.lyricGroup().animationCount(), 0);
        QCOMPARE(strip.titleGroup().state(), QAbstractAnimation::Running);
        // CompactSkinA has a fixed starting size, while BaseToolBar takes the size of its title
        // label, which depends on the text and font.
        const QSize expected = variant == TickerLyric::CompactSkinA ? QSize(100, 25) : strip.titleLabel()->size();
        QCOMPARE(strip.size(), expected);
    }

    void tickerBlankTitle_data() { addVariants(); }
    void tickerBlankTitle()
    {
        QFETCH(TickerLyric::Variant, variant);
        TickerLyric strip(variant);
        strip.setSongName(QStringLiteral("   "));
        QCOMPARE(strip.titleLabel()->text(), TickerLyric::defaultText());
        // A name of spaces only counts as no name and gives the default text. The label is at
        // least 100 wide: a text of 80 pixels gives 100, one of 130 gives 130. The slide covers
        // exactly that width, so the whole label leaves to the left.
        const int w = qMax(100, width(strip, TickerLyric::defaultText()));
        QCOMPARE(strip.titleLabel()->width(), w);
        QCOMPARE(strip.titleGroup().animationCount(), 1);
        auto *slide = static_cast<QPropertyAnimation *>(strip.titleGroup().animationAt(0));
        QCOMPARE(slide->duration(), 3000);
        QCOMPARE(slide->endValue().toRect().x(), strip.titleLabel()->x() - w);
        QCOMPARE(strip.titleGroup().state(), QAbstractAnimation::Running);
    }

    void tickerTitleLoops()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setSongName(QStringLiteral("A song title"));
        // The accessor gives a const reference. Casting it lets the test move the clock straight
        // to the end instead of waiting three seconds.
        QAbstractAnimation &group = const_cast<QSequentialAnimationGroup &>(strip.titleGroup());
        group.setCurrentTime(3000); // the end of the slide restarts it
        QCOMPARE(group.state(), QAbstractAnimation::Running);
        // Reaching the end stops a QAbstractAnimation, so Running at time 0 shows that the title
        // was started afresh and not merely left at its last frame.
        QCOMPARE(group.currentTime(), 0);
    }

    // A lone sentence does get its slide, unlike the last of several. The lead-in of 2000 ms plus
    // the sentence's 3000 ms make two animations and 5000 ms in total.
    void tickerOneSentence()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(2000, {{kOne, 3000}}));
        QCOMPARE(strip.lyricGroup().animationCount(), 2);
        QCOMPARE(strip.lyricGroup().totalDuration(), 5000);
        QCOMPARE(strip.lyricLabel()->text(), kOne);
    }

    // The last of several sentences is in neither the label text nor the group. Here the group is
    // the lead-in of 1000 ms plus 2000 ms for kOne, so it ends at 3000, and the 4000 ms of kTwo
    // add nothing.
    void tickerLastSentenceNeverShown()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(1000, {{kOne, 2000}, {kTwo, 4000}}));
        QCOMPARE(strip.lyricGroup().animationCount(), 2);
        QCOMPARE(strip.lyricLabel()->text(), kOne);
        const int w0 = width(strip, kOne);
        strip.respTimeDot(3000); // sentence 0 has ended: the text has left
        QCOMPARE(strip.lyricLabel()->x(), -w0);
        strip.respTimeDot(4000); // within sentence 1, beyond the group: nothing moves
        QCOMPARE(strip.lyricLabel()->x(), -w0);
    }

    // The time before the first sentence is a slide of its own over the same distance as sentence
    // 0. At 6000 of 12000 ms the text is half out. Sentence 0 then starts again from the edge, and
    // at 14000 it is 2000 of 4000 ms in, so half out once more.
    void tickerLeadIn()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(12000, {{kOne, 4000}, {kTwo, 4000}, {kThree, 1000}}));
        const int w0 = width(strip, kOne);
        strip.respTimeDot(0);
        QCOMPARE(strip.lyricLabel()->x(), 0);
        strip.respTimeDot(6000); // the lead-in slides sentence 0 out once
        QCOMPARE(strip.lyricLabel()->x(), -w0 / 2);
        strip.respTimeDot(12001); // at its own start it is back at the edge
        // One millisecond into a slide of 4000 ms the text may already have moved by a fraction of
        // a pixel, hence the tolerance.
        QVERIFY(qAbs(strip.lyricLabel()->x()) <= 1);
        strip.respTimeDot(14000);
        QCOMPARE(strip.lyricLabel()->x(), -w0 / 2);
    }

    void tickerSentencePassesLeftEdge()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(0, {{kOne, 1000}, {kTwo, 2000}, {kThree, 1000}}));
        QCOMPARE(strip.lyricLabel()->text(), kOne + kTwo);
        // A first sentence starting at 0 still gets its lead-in animation, with no length. With
        // the slides for kOne and kTwo that makes three, and kThree is left out as the last.
        QCOMPARE(strip.lyricGroup().animationCount(), 3);
        const int before = width(strip, kOne);
        const int after = width(strip, kOne + kTwo);
        // Sentence 1 slides from 1000 to 3000 ms. Position 1001 is just inside it, with kOne out
        // past the edge. Position 2000 is its midpoint, so x lies halfway between -before and
        // -after.
        strip.respTimeDot(1001);
        QVERIFY(qAbs(strip.lyricLabel()->x() + before) <= 1);
        strip.respTimeDot(2000);
        QCOMPARE(strip.lyricLabel()->x(), -(before + after) / 2);
        QVERIFY(qAbs(strip.lyricLabel()->width() - after) <= 1); // corners are interpolated
    }

    void tickerSeekOutsideIgnored_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("negative") << -1;
        // The group lasts only the 4000 ms of kOne, because kTwo is the last sentence. Position
        // 5001 is therefore past its end, and the seek must leave both the label and the clock
        // alone instead of clamping them.
        QTest::newRow("beyond the group") << 5001;
    }
    void tickerSeekOutsideIgnored()
    {
        QFETCH(int, position);
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(0, {{kOne, 4000}, {kTwo, 1000}}));
        strip.respTimeDot(1000);
        const QRect before = strip.lyricLabel()->geometry();
        const int time = strip.lyricGroup().currentTime();
        strip.respTimeDot(position);
        QCOMPARE(strip.lyricLabel()->geometry(), before);
        QCOMPARE(strip.lyricGroup().currentTime(), time);
    }

    // With no sentences the lyric label takes the song name and loops it in 3000 ms, as the title
    // does. This loop isn't tied to playback, so a pause leaves it running.
    void tickerWithoutLyricsKeepsSliding()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setSongName(QStringLiteral("Harbour song"));
        strip.setDynamicLyric({});
        QCOMPARE(strip.lyricLabel()->text(), QStringLiteral("Harbour song"));
        QCOMPARE(strip.lyricGroup().totalDuration(), 3000);
        strip.respPausePlay(true);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Running);
        // It loops: the end of the slide starts it again.
        const_cast<QSequentialAnimationGroup &>(strip.lyricGroup()).setCurrentTime(3000);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Running);

        // Lyrics of the next song run once and stop looping.
        strip.setDynamicLyric(sentences(0, {{kOne, 1000}, {kTwo, 1000}}));
        // The group is 1000 ms long, since the second sentence is left out. Reaching its end must
        // leave it stopped, which shows that the restart used for the song name no longer applies.
        const_cast<QSequentialAnimationGroup &>(strip.lyricGroup()).setCurrentTime(1000);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Stopped);
    }

    void tickerPauseAndResume()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setDynamicLyric(sentences(0, {{kOne, 4000}, {kTwo, 1000}}));
        strip.respPausePlay(true);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Paused);
        strip.respPausePlay(false);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Running);
        // The title's slide is independent of the song, so it is running once playback resumes.
        QCOMPARE(strip.titleGroup().state(), QAbstractAnimation::Running);
    }

    void tickerClicks_data()
    {
        QTest::addColumn<bool>("dragged");
        QTest::newRow("click") << false;
        QTest::newRow("drag") << true;
    }
    // What makes a drag is a move between press and release, not the distance: the plain click is
    // also released 20 pixels away and still switches. The cursor is a pointing hand while
    // pressed, an open hand while dragged and an arrow after release.
    void tickerClicks()
    {
        QFETCH(bool, dragged);
        TickerLyric strip(TickerLyric::CompactSkinA);
        strip.setSongName(QStringLiteral("Harbour song"));
        QSignalSpy switches(&strip, &DynamicLyric::sendHideLyric);
        press(&strip, QPoint(10, 10));
        QCOMPARE(strip.cursor().shape(), Qt::PointingHandCursor);
        if (dragged) {
            move(&strip, QPoint(30, 10));
            QCOMPARE(strip.cursor().shape(), Qt::OpenHandCursor);
        }
        release(&strip, QPoint(30, 10));
        QCOMPARE(strip.cursor().shape(), Qt::ArrowCursor);
        if (dragged) {
            QCOMPARE(switches.count(), 0);
            QVERIFY(strip.isTitleMode());
            return;
        }
        QCOMPARE(switches.count(), 1);
        // For the ticker, false means that the lyrics are now showing and true that the title is.
        // The line strip uses the opposite sense.
        QCOMPARE(switches.at(0).at(0).toBool(), false);
        QVERIFY(strip.titleLabel()->isHidden());
        QVERIFY(!strip.lyricLabel()->isHidden());

        // Back to the title, which slides again from the start.
        press(&strip, QPoint(10, 10));
        release(&strip, QPoint(10, 10));
        QCOMPARE(switches.at(1).at(0).toBool(), true);
        QVERIFY(!strip.titleLabel()->isHidden());
        QVERIFY(strip.lyricLabel()->isHidden());
        QCOMPARE(strip.titleGroup().currentTime(), 0);
    }

    // respHideDynamicLyric switches the labels without emitting sendHideLyric. Only a click
    // announces a switch, so a strip told to switch doesn't echo the request.
    void tickerSwitchByOperation()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        QSignalSpy switches(&strip, &DynamicLyric::sendHideLyric);
        strip.respHideDynamicLyric(false);
        QVERIFY(!strip.isTitleMode());
        QVERIFY(strip.titleLabel()->isHidden());
        strip.respHideDynamicLyric(true);
        QVERIFY(strip.lyricLabel()->isHidden());
        QCOMPARE(switches.count(), 0);
    }

    void tickerColour()
    {
        TickerLyric strip(TickerLyric::CompactSkinA);
        const QString titleStyle = strip.titleLabel()->styleSheet();
        strip.respChangeColor(QColor(12, 200, 7));
        // The colour goes to the lyric label alone, with a fully transparent background. The
        // comparison is on the exact string, so a change in spacing or order in the style sheet
        // fails it.
        QCOMPARE(strip.lyricLabel()->styleSheet(),
                 QStringLiteral("background-color:rgba(255,255,255,0);color:rgb(12,200,7);"));
        QCOMPARE(strip.titleLabel()->styleSheet(), titleStyle);
    }

    // The strip is shown first because a visible widget handles a resize at once. The resize
    // rebuilds the lyric group, which starts at 0 and doesn't keep the earlier 6000, so the strip
    // needs another seek to get back in step with the song.
    void toolBarResizeRebuildsLyrics()
    {
        TickerLyric strip(TickerLyric::BaseToolBar);
        strip.resize(120, 25);
        strip.show();
        strip.setDynamicLyric(sentences(1000, {{kOne, 4000}, {kTwo, 4000}, {kThree, 1000}}));
        strip.respTimeDot(6000);
        strip.resize(240, 32);
        QCOMPARE(strip.lyricGroup().animationCount(), 3);
        QCOMPARE(strip.lyricGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(strip.lyricGroup().currentTime(), 0);
        QCOMPARE(strip.titleLabel()->width(), 240);
        // The rows sit in the middle of the taller bar.
        QCOMPARE(strip.lyricLabel()->y(), (32 - 25) / 2);
        strip.respTimeDot(6000);
        QCOMPARE(strip.lyricGroup().currentTime(), 6000);
    }

    // ---- line strip ----

    void lineAfterConstruction()
    {
        // A new strip is in lyrics mode, yet its title label is visible too, since no lyrics have
        // arrived to take its place.
        LineLyric strip;
        QVERIFY(strip.isLyricsMode());
        QCOMPARE(strip.size(), QSize(110, 60));
        QVERIFY(strip.titleLabel()->text().isEmpty());
        QVERIFY(!strip.titleLabel()->isHidden());
        QVERIFY(!strip.lineLabel()->isHidden());
        QCOMPARE(strip.titleTimeLine().state(), QTimeLine::NotRunning);
        QCOMPARE(strip.findChild<QLabel *>("icon_label")->isHidden(), true);
    }

    // Position 0 is the start of sentence 0, so its 12000 ms offset is dropped and there is no
    // lead-in. The line starts at the middle of the strip, 200 / 2 = 100. At 2000 of 4000 ms it
    // has moved left by half the sentence's width, including its two trailing spaces.
    void lineRunsAheadBySentenceZeroStart()
    {
        auto strip = shownLine(200);
        strip->setDynamicLyric(sentences(12000, {{kOne, 4000}, {kTwo, 2000}}));
        const int w0 = width(*strip, kOne + QStringLiteral("  "));
        strip->respTimeDot(0);
        QCOMPARE(strip->lineLabel()->pos(), QPoint(100, 18));
        strip->respTimeDot(2000);
        QCOMPARE(strip->lineLabel()->x(), 100 - w0 / 2);
        QCOMPARE(strip->sentenceAnimations().size(), 2);
        QCOMPARE(strip->sentenceAnimations().at(1)->objectName(), QStringLiteral("1"));
        QCOMPARE(strip->lineLabel()->text(), kOne + "  " + kTwo + "  ");
        QCOMPARE(strip->lineLabel()->height(), 30);
        // The group keeps a position beyond its span within it.
        strip->respTimeDot(60000);
        // The span is 4000 + 2000 = 6000 ms, so 60000 ends up at 6000. The ticker ignores such a
        // seek instead.
        QCOMPARE(strip->sentenceGroup().currentTime(), 6000);
    }

    void lineTitleFitsOrSwings_data()
    {
        QTest::addColumn<int>("overhang");
        QTest::newRow("exactly as wide") << 0;
        QTest::newRow("one pixel wider") << 1;
    }
    void lineTitleFitsOrSwings()
    {
        QFETCH(int, overhang);
        const QString title = QStringLiteral("A long song title of the harbour");
        LineLyric probe;
        // The label is 5 pixels wider than its text. The probe supplies the font metrics before
        // the real strip's width can be chosen.
        const int titleWidth = width(probe, title) + 5;
        auto strip = shownLine(titleWidth - overhang);
        strip->setSongName(title);
        QCOMPARE(strip->titleWidth(), titleWidth);
        QCOMPARE(strip->titleLabel()->x(), 0);
        if (overhang == 0) {
            QCOMPARE(strip->titleTimeLine().state(), QTimeLine::NotRunning);
            return;
        }
        QCOMPARE(strip->titleTimeLine().state(), QTimeLine::Running);
        // The swing slows with the title's length relative to the strip, in integer arithmetic: a
        // title of 200 on a strip of 199 gives 800000 / 199 = 4020 ms.
        QCOMPARE(strip->titleTimeLine().duration(), titleWidth * 4000 / strip->width());
        QCOMPARE(strip->titleLabel()->alignment(), Qt::AlignCenter);
    }

    void lineShortTitleCentred()
    {
        auto strip = shownLine(300);
        strip->setSongName(QStringLiteral("Gulls"));
        const int titleWidth = width(*strip, QStringLiteral("Gulls")) + 5;
        QCOMPARE(strip->titleLabel()->x(), (300 - titleWidth) / 2);
        QCOMPARE(strip->titleLabel()->width(), titleWidth);
        QCOMPARE(strip->titleTimeLine().state(), QTimeLine::NotRunning);
    }

    void lineTitleSwing()
    {
        auto strip = shownLine(60);
        strip->setSongName(QStringLiteral("A long song title of the harbour"));
        // The value is negative for a title wider than the strip. A title of 200 gives -140, so
        // the label is at -70 halfway and at -140 at the end, where its right edge meets the
        // strip's.
        const int overhang = 60 - strip->titleWidth();
        strip->SongNameScroll(0.5);
        QCOMPARE(strip->titleLabel()->x(), int(overhang * 0.5));
        strip->SongNameScroll(1.0);
        QCOMPARE(strip->titleLabel()->x(), overhang);
    }

    // The swing's duration is otherwise a division by the strip's width, so width 0 is a case of
    // its own. Only a running swing with a positive duration is required, not a particular value.
    void lineZeroWidthStrip()
    {
        // A strip squeezed to nothing still takes a title.
        auto strip = shownLine(0);
        strip->setSongName(QStringLiteral("Gulls"));
        QCOMPARE(strip->titleTimeLine().state(), QTimeLine::Running);
        QVERIFY(strip->titleTimeLine().duration() > 0);
    }

    void lineLyricsModeFollowsSongs()
    {
        auto strip = shownLine(200);
        strip->setSongName(QStringLiteral("No words"));
        strip->setDynamicLyric({});
        QVERIFY(!strip->titleLabel()->isHidden());
        QVERIFY(strip->lineLabel()->text().isEmpty());
        // The strip stayed in lyrics mode while the song without words showed its title, so the
        // next lyrics appear without a switch.
        strip->setDynamicLyric(sentences(0, {{kOne, 1000}}));
        QVERIFY(strip->titleLabel()->isHidden());
        QVERIFY(!strip->lineLabel()->isHidden());

        // In title mode a new song's lyrics wait behind the title.
        strip->respHideDynamicLyric(false);
        strip->setDynamicLyric(sentences(0, {{kTwo, 1000}}));
        QVERIFY(!strip->titleLabel()->isHidden());
        QVERIFY(strip->lineLabel()->isHidden());
        strip->respHideDynamicLyric(true);
        QVERIFY(strip->titleLabel()->isHidden());
        QCOMPARE(strip->lineLabel()->text(), kTwo + "  ");
    }

    void lineClicks()
    {
        auto strip = shownLine(200);
        strip->setDynamicLyric(sentences(0, {{kOne, 1000}}));
        QSignalSpy switches(strip.get(), &DynamicLyric::sendHideLyric);
        press(strip.get(), QPoint(10, 10));
        // Unlike on the ticker, release must match the press position even when no move came
        // between them.
        release(strip.get(), QPoint(40, 10)); // released elsewhere: no switch
        QCOMPARE(switches.count(), 0);
        QVERIFY(strip->isLyricsMode());

        press(strip.get(), QPoint(10, 10));
        release(strip.get(), QPoint(10, 10));
        QCOMPARE(switches.count(), 1);
        QCOMPARE(switches.at(0).at(0).toBool(), false);
        QVERIFY(!strip->titleLabel()->isHidden());
        QCOMPARE(strip->cursor().shape(), Qt::PointingHandCursor);
    }

    void linePauseAndResume()
    {
        auto strip = shownLine(200);
        strip->setDynamicLyric(sentences(0, {{kOne, 3000}, {kTwo, 3000}}));
        strip->respTimeDot(2500);
        strip->respPausePlay(true);
        QCOMPARE(strip->sentenceGroup().state(), QAbstractAnimation::Paused);
        strip->respPausePlay(false);
        QCOMPARE(strip->sentenceGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(strip->sentenceGroup().currentTime(), 2500);

        // A stopped group starts again from time 0.
        strip->respTimeDot(6000);
        // Seeking to the full 6000 ms ends the group, so it is stopped and not paused. A resume
        // continues a paused group where it was, but has to start a stopped one from the
        // beginning.
        QCOMPARE(strip->sentenceGroup().state(), QAbstractAnimation::Stopped);
        strip->respPausePlay(false);
        QCOMPARE(strip->sentenceGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(strip->sentenceGroup().currentTime(), 0);
    }

    void lineResizeRecomputesAnimations()
    {
        auto strip = shownLine(200);
        strip->setDynamicLyric(sentences(0, {{kOne, 3000}, {kTwo, 2000}}));
        const QString text = strip->lineLabel()->text();
        strip->resize(300, 66);
        const int w0 = width(*strip, kOne + QStringLiteral("  "));
        // Half of the new width, 150, replaces 100 as the starting point. Sentence 1 begins where
        // sentence 0 has moved out by w0, so both must be recomputed together to keep the line
        // continuous, while durations stay as they were.
        QCOMPARE(strip->sentenceAnimations().at(0)->startValue().toPoint(), QPoint(150, 18));
        QCOMPARE(strip->sentenceAnimations().at(1)->startValue().toPoint(), QPoint(150 - w0, 18));
        QCOMPARE(strip->sentenceAnimations().at(1)->duration(), 2000);
        // The child labels are found by object name, so renaming one in the strip breaks these
        // lookups.
        QCOMPARE(strip->findChild<QLabel *>("lyricsbg_label")->size(), QSize(300, 66));
        QCOMPARE(strip->findChild<QLabel *>("icon_label")->x(), 135);
        QCOMPARE(strip->lineLabel()->text(), text);
    }
    // ---- hidden strips ----

    void lineHeldWhileHidden()
    {
        auto strip = shownLine(200);
        // One reference is used across both songs, so setDynamicLyric has to refill the same group
        // object and not replace it.
        const QSequentialAnimationGroup &group = strip->sentenceGroup();
        strip->setDynamicLyric(sentences(0, {{kOne, 3000}, {kTwo, 3000}}));
        QCOMPARE(group.state(), QAbstractAnimation::Running);
        strip->hide();
        QCOMPARE(group.state(), QAbstractAnimation::Paused);
        // Seeks still place the line; a resume waits for the show, which
        // runs on by the time since the seek.
        strip->respTimeDot(2500);
        QCOMPARE(group.currentTime(), 2500);
        strip->respPausePlay(false);
        QCOMPARE(group.state(), QAbstractAnimation::Paused);
        QTest::qWait(200);
        QCOMPARE(group.currentTime(), 2500);
        strip->show();
        QCOMPARE(group.state(), QAbstractAnimation::Running);
        // The seek to 2500 plus at least 200 ms hidden gives 2700 or more. The upper bound leaves
        // room for a slow machine.
        QVERIFY2(group.currentTime() >= 2700 && group.currentTime() < 3500, qPrintable(QString::number(group.currentTime())));

        // Paused while hidden: still paused when shown.
        strip->hide();
        strip->respPausePlay(true);
        strip->show();
        QCOMPARE(group.state(), QAbstractAnimation::Paused);

        // A new song while hidden starts at the show.
        strip->respPausePlay(false);
        strip->hide();
        strip->setDynamicLyric(sentences(0, {{kTwo, 2000}, {kThree, 2000}}));
        QCOMPARE(group.state(), QAbstractAnimation::Paused);
        strip->show();
        QCOMPARE(group.state(), QAbstractAnimation::Running);
        QVERIFY(group.currentTime() < 2000);

        // Hidden past the song's end: stopped at the show, as it would be.
        strip->hide();
        // The group is 2000 + 2000 = 4000 ms long. From 3900, 200 ms of hiding leads past its end.
        strip->respTimeDot(3900);
        QTest::qWait(200);
        strip->show();
        QCOMPARE(group.state(), QAbstractAnimation::Stopped);
    }

    void tickerHeldWhileItsWindowIsHidden()
    {
        QWidget window;
        // The strip is a child made before the window is shown, so it appears with it. Hiding the
        // window hides the strip without a call on the strip itself, and that must hold both
        // groups as well.
        auto *strip = new TickerLyric(TickerLyric::CompactSkinA, &window);
        window.show();
        strip->setDynamicLyric(sentences(0, {{kOne, 4000}, {kTwo, 1000}, {kThree, 1000}}));
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(strip->titleGroup().state(), QAbstractAnimation::Running);
        window.hide();
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(strip->titleGroup().state(), QAbstractAnimation::Paused);
        // The next song's group and a new title are held too.
        strip->setDynamicLyric(sentences(0, {{kTwo, 2000}, {kThree, 2000}}));
        strip->setSongName(kOne);
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(strip->titleGroup().state(), QAbstractAnimation::Paused);
        window.show();
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(strip->titleGroup().state(), QAbstractAnimation::Running);

        // Paused with the song while hidden: paused when shown.
        window.hide();
        // A pause made while hidden has to outlast the show. Becoming visible lifts only the hold
        // caused by hiding, and the lyrics wait for respPausePlay(false).
        strip->respPausePlay(true);
        window.show();
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Paused);
        strip->respPausePlay(false);
        QCOMPARE(strip->lyricGroup().state(), QAbstractAnimation::Running);
    }
};

HARMOVO_TEST_MAIN(TestLyricStrip)
#include "tst_lyricstrip.moc"
