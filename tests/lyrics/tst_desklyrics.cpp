// The desktop lyrics: one line's karaoke sweep (layout, auto-scroll, seeks,
// colours, the pictures it paints) and the window's scheduling of sentences
// on one or two lines.

#include "app/core/ProductTexts.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsShowWidet.h"
#include "tests/common/PaintSpy.h"
#include "tests/common/TestSupport.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTimeLine>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QFont pinnedFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

LRCSentenceNode sentence(const QString &text, int startMs, int endMs, int index = 0)
{
    LRCSentenceNode s;
    s.index = index;
    s.text = text;
    s.startMs = startMs;
    s.endMs = endMs;
    s.durationMs = endMs - startMs;
    return s;
}

// Sentences "S0", "S1", … each lasting 2 s, the first from firstMs.
QList<LRCSentenceNode> song(int count, int firstMs = 1000)
{
    QList<LRCSentenceNode> lines;
    for (int i = 0; i < count; ++i)
        lines << sentence(QStringLiteral("S%1 words of the line").arg(i), firstMs + 2000 * i, firstMs + 2000 * (i + 1), i);
    return lines;
}

// Columns with an opaque pixel, classified by the purple scheme's colours:
// the unsung text is bluish, the sung text orange.
struct Ink
{
    int unsung = 0;
    int sung = 0;
};

Ink inkIn(const QImage &image, int fromX, int toX)
{
    Ink ink;
    for (int x = qMax(0, fromX); x < qMin(image.width(), toX); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            if (c.blue() > c.red())
                ++ink.unsung;
            else
                ++ink.sung;
        }
    }
    return ink;
}

// One line in a container of a given width.
struct LineRig
{
    QWidget container;
    LyricsShowWidet *line;

    explicit LineRig(int width)
    {
        container.resize(width, 120);
        container.setFont(pinnedFont(40));
        line = new LyricsShowWidet(&container);
        line->SetColor(1);
    }

    void load(const QString &text, int durationMs)
    {
        line->SetTheCurrentLyrics(sentence(text, 0, durationMs));
    }

    // The sweep stopped at t of the time line, as a time-line step leaves it.
    void sweepTo(int ms)
    {
        line->sweepTimeLine()->setCurrentTime(ms);
    }
};


} // namespace

class DeskLyricsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeskLyrics> m_window;

    DeskLyrics &window(bool oneLine)
    {
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), oneLine);
        m_window.reset(new DeskLyrics);
        m_window->setFont(pinnedFont(20));
        m_window->resize(900, oneLine ? 150 : 210);
        m_window->show();
        m_window->UpdateColor();
        return *m_window;
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("UI_DeskLyrics"));
    }

    // --- one line ---

    void narrowTextSitsByAlignmentAndNeverScrolls_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("expectedX"); // -1 right, -2 centred
        QTest::newRow("left") << int(Qt::AlignLeft) << 0;
        QTest::newRow("right") << int(Qt::AlignRight) << -1;
        QTest::newRow("centre") << int(Qt::AlignHCenter) << -2;
    }

    void narrowTextSitsByAlignmentAndNeverScrolls()
    {
        QFETCH(int, alignment);
        QFETCH(int, expectedX);
        LineRig rig(600);
        rig.line->SetAlignment(Qt::Alignment(alignment));
        rig.load(QStringLiteral("Short"), 2000);
        const int tw = rig.line->MiniWidth();
        QVERIFY(tw < 600);
        QCOMPARE(rig.line->width(), 600);
        const int x = expectedX == 0 ? 0 : expectedX == -1 ? 600 - tw : (600 - tw) / 2;
        QCOMPARE(rig.line->textOffset(), x);
        rig.line->Start();
        rig.line->setPaused(true);
        for (int ms = 0; ms <= 2000; ms += 200) {
            rig.sweepTo(ms);
            QCOMPARE(rig.line->x(), 0);
        }
        QCOMPARE(rig.line->sweptWidth(), double(tw));
    }

    void wideTextKeepsTheSweepInTheMiddle()
    {
        LineRig rig(300);
        rig.load(QStringLiteral("A sentence far wider than the window it is shown in"), 4000);
        const int tw = rig.line->MiniWidth();
        QVERIFY(tw > 600);
        QCOMPARE(rig.line->width(), tw);
        QCOMPARE(rig.line->textOffset(), 0);
        rig.line->Start();
        rig.line->setPaused(true);
        int lastX = 0;
        bool centred = false;
        for (int ms = 0; ms <= 4000; ms += 40) {
            const double before = rig.line->sweptWidth() + 1;
            rig.sweepTo(ms);
            const int x = rig.line->x();
            QVERIFY(x <= lastX);
            lastX = x;
            // The scroll follows the previous step's sweep point.
            if (x < 0 && x + tw > 300 + 40) {
                QCOMPARE(x, int(300 / 2 - before));
                centred = true;
            }
            QVERIFY(x + tw >= 300 - 60);
        }
        QVERIFY(centred);
        // At the end the text's end stands at (or just past) the right edge.
        QVERIFY(lastX + tw <= 300 + 60);
        QVERIFY(lastX < 0);
    }

    void seeks()
    {
        LineRig rig(600);
        rig.load(QStringLiteral("Seek me"), 2000);
        const int tw = rig.line->MiniWidth();
        rig.line->SetCurrentTime(2000);
        QCOMPARE(rig.line->sweptWidth(), double(tw));
        rig.load(QStringLiteral("Seek me"), 2000);
        rig.line->SetCurrentTime(5000);
        QCOMPARE(rig.line->sweptWidth(), double(tw));

        // A seek to the time line's own time changes nothing: a paused sweep
        // stays paused.
        rig.load(QStringLiteral("Seek me"), 2000);
        rig.line->Start();
        rig.line->setPaused(true);
        rig.sweepTo(700);
        const double swept = rig.line->sweptWidth();
        rig.line->SetCurrentTime(700);
        QCOMPARE(rig.line->sweepTimeLine()->state(), QTimeLine::Paused);
        QCOMPARE(rig.line->sweptWidth(), swept);
        rig.line->SetCurrentTime(1000);
        QCOMPARE(rig.line->sweepTimeLine()->state(), QTimeLine::Running);

        // A sentence of duration 0 keeps the previous duration.
        rig.line->SetTheCurrentLyrics(sentence(QStringLiteral("Zero"), 5000, 5000));
        QCOMPARE(rig.line->sweepTimeLine()->duration(), 2000);
        QCOMPARE(rig.line->sweptWidth(), 0.0);
    }

    // Half swept: with karaoke on the swept half shows the sung colours and
    // the rest the unsung ones; with it off only the unsung colours show,
    // while the time line still runs. Every full repaint shows the unsung
    // text again, not only the first one after a reset.
    void paintsTheSweep()
    {
        LineRig rig(800);
        rig.line->SetAlignment(Qt::AlignLeft);
        rig.load(QStringLiteral("HHHHHHHHHHHH"), 2000);
        rig.line->ResizeInit();
        const int tw = rig.line->MiniWidth();
        rig.line->Start();
        rig.line->setPaused(true);
        rig.sweepTo(1000);
        const int half = int(rig.line->sweptWidth());
        QVERIFY(half > tw / 3 && half < tw * 2 / 3);

        QImage first = rig.line->grab().toImage();
        const Ink sungPart = inkIn(first, 2, half - 4);
        const Ink unsungPart = inkIn(first, half + 4, tw - 2);
        QVERIFY(sungPart.sung > 0);
        QCOMPARE(sungPart.unsung, 0);
        QVERIFY(unsungPart.unsung > 0);
        QCOMPARE(unsungPart.sung, 0);

        const QImage second = rig.line->grab().toImage();
        QCOMPARE(inkIn(second, half + 4, tw - 2).unsung, unsungPart.unsung);

        rig.line->SetKaraOKFlag(false);
        rig.line->setPaused(false);
        QCOMPARE(rig.line->sweepTimeLine()->state(), QTimeLine::Running);
        const QImage off = rig.line->grab().toImage();
        QCOMPARE(inkIn(off, 0, tw).sung, 0);
        QVERIFY(inkIn(off, 2, half - 4).unsung > 0);
    }

    void colourSchemes()
    {
        LineRig rig(600);
        rig.load(QStringLiteral("Colours"), 2000);
        rig.line->SetColor(2);
        QCOMPARE(rig.line->unsungGradient().stops().first().second, QColor(255, 176, 198));
        QCOMPARE(rig.line->sungGradient().stops().last().second, QColor(255, 255, 234));
        QCOMPARE(rig.line->unsungGradient().spread(), QGradient::RepeatSpread);
        QCOMPARE(rig.line->unsungGradient().finalStop().y(), qreal(rig.line->fontMetrics().height()));
        // The schemes by name are the codes' operations.
        const QList<QPair<int, void (LyricsShowWidet::*)()>> named = {
            {1, &LyricsShowWidet::SetColor_purple}, {2, &LyricsShowWidet::SetColor_pink},
            {3, &LyricsShowWidet::SetColor_yellow}, {4, &LyricsShowWidet::SetColor_white},
            {5, &LyricsShowWidet::SetColor_green}};
        for (const auto &scheme : named) {
            rig.line->SetColor(scheme.first);
            const QGradientStops back = rig.line->unsungGradient().stops();
            const QGradientStops front = rig.line->sungGradient().stops();
            rig.line->SetColor(0);
            (rig.line->*scheme.second)();
            QCOMPARE(rig.line->unsungGradient().stops(), back);
            QCOMPARE(rig.line->sungGradient().stops(), front);
        }
        QCOMPARE(rig.line->unsungGradient().stops().first().second, QColor(222, 255, 92));
        for (int code : {0, 6, -1}) {
            rig.line->SetColor(code);
            // No stops of our own: the toolkit's black-to-white default.
            QCOMPARE(rig.line->unsungGradient().stops(), QLinearGradient().stops());
            QCOMPARE(rig.line->sungGradient().stops(), QLinearGradient().stops());
        }
    }

    // The width and height a sweep step uses are measured once, and again
    // after a new text or font.
    void measuresFollowTheTextAndTheFont()
    {
        LineRig rig(600);
        rig.load(QStringLiteral("Short"), 2000);
        const QString longer = QStringLiteral("A longer sentence 的歌词");
        rig.load(longer, 2000);
        QCOMPARE(rig.line->MiniWidth(), QFontMetrics(pinnedFont(40)).horizontalAdvance(longer));
        rig.line->setFont(pinnedFont(64));
        QCOMPARE(rig.line->MiniWidth(), QFontMetrics(pinnedFont(64)).horizontalAdvance(longer));
        rig.line->ResizeInit();
        QCOMPARE(rig.line->height(), QFontMetrics(pinnedFont(64)).height());
        QCOMPARE(rig.line->width(), QFontMetrics(pinnedFont(64)).horizontalAdvance(longer));
        // The font reaching the line from its container counts too.
        rig.line->setFont(QFont());
        rig.container.setFont(pinnedFont(20));
        QCOMPARE(rig.line->MiniWidth(), QFontMetrics(pinnedFont(20)).horizontalAdvance(longer));
    }

    // A sweep step repaints only the columns it swept, within the sung
    // part, and a step that adds no whole column repaints nothing; only the
    // first paint after a reset draws the whole unsung picture.
    void aSweepStepRepaintsOnlyItsStrip()
    {
        LineRig rig(800);
        rig.line->SetAlignment(Qt::AlignLeft);
        rig.load(QStringLiteral("HHHHHHHHHHHH"), 4000);
        rig.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.container));
        QTRY_COMPARE(rig.line->paintsSinceReset(), 1);
        rig.line->Start();
        rig.line->setPaused(true);
        QCOMPARE(rig.line->paintsSinceReset(), 0);
        rig.sweepTo(1500);
        QTRY_COMPARE(rig.line->paintsSinceReset(), 1);

        PaintSpy spy(rig.line);
        for (int ms = 1540; ms <= 2500; ms += 40) {
            const double before = rig.line->sweptWidth();
            rig.sweepTo(ms);
            QTRY_COMPARE(spy.rects.size(), 1);
            const QRect strip = spy.rects.takeFirst();
            QVERIFY(strip.left() >= int(before) - 2);
            QVERIFY(strip.right() < rig.line->textOffset() + int(rig.line->sweptWidth() + 1));
            QVERIFY(strip.width() <= int(rig.line->sweptWidth() - before) + 3);
            QCOMPARE(rig.line->paintsSinceReset(), 1);
        }
        // Near the end the sweep slows to a thousandth of a column per
        // millisecond: a step within the same column repaints nothing.
        rig.sweepTo(3990);
        QTRY_COMPARE(spy.rects.size(), 1);
        spy.rects.clear();
        const int column = int(rig.line->sweptWidth() + 1);
        rig.sweepTo(3991);
        QTest::qWait(30);
        if (int(rig.line->sweptWidth() + 1) == column)
            QVERIFY(spy.rects.isEmpty());

        // A seek near the sweep point repaints the columns between the old
        // and the new point.
        rig.line->SetCurrentTime(2000);
        QTRY_VERIFY(!spy.rects.isEmpty());
        spy.rects.clear();
        const int from = int(rig.line->sweptWidth() + 1);
        rig.line->SetCurrentTime(2100);
        rig.line->setPaused(true);
        const int to = int(rig.line->sweptWidth() + 1);
        QVERIFY(to > from);
        QTRY_VERIFY(!spy.rects.isEmpty());
        QRect seekArea;
        for (const QRect &rect : spy.rects)
            seekArea |= rect;
        QVERIFY(seekArea.left() >= from - 2 && seekArea.right() <= to + 1);

        // The resets: the next paint draws the whole unsung picture again.
        const QList<std::function<void()>> resets = {
            [&] { rig.line->ResetTextPath(); }, [&] { rig.line->SetKaraOKFlag(true); },
            [&] { rig.line->SetColor(3); }, [&] { rig.line->SetCurrentTime(3000); }};
        for (const auto &reset : resets) {
            reset();
            QCOMPARE(rig.line->paintsSinceReset(), 0);
            rig.line->update();
            QTRY_COMPARE(rig.line->paintsSinceReset(), 1);
            rig.line->setPaused(true);
        }
    }

    // After the events that repaint the whole window the lines paint their
    // whole unsung picture.
    void theWindowResetsItsLines()
    {
        DeskLyrics &w = window(false);
        w.SetLyrics(song(3));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.upperLine()->paintsSinceReset(), 1);
        QTRY_COMPARE(w.lowerLine()->paintsSinceReset(), 1);
        const QList<QEvent::Type> events = {QEvent::Enter, QEvent::Leave, QEvent::ActivationChange};
        for (QEvent::Type type : events) {
            QEvent event(type);
            QApplication::sendEvent(&w, &event);
            QCOMPARE(w.upperLine()->paintsSinceReset(), 0);
            QCOMPARE(w.lowerLine()->paintsSinceReset(), 0);
            w.update();
            QTRY_COMPARE(w.upperLine()->paintsSinceReset(), 1);
        }
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(450, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QCOMPARE(w.upperLine()->paintsSinceReset(), 0);
    }

    // --- the window's scheduling ---

    void timersArePrecise()
    {
        DeskLyrics &w = window(true);
        QCOMPARE(w.sentenceTimerObject()->timerType(), Qt::PreciseTimer);
        QCOMPARE(w.delayTimerObject()->timerType(), Qt::PreciseTimer);
        QVERIFY(w.isOneLine());
        QVERIFY(!w.lowerLine());
        QCOMPARE(QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).value(QStringLiteral("UI_DeskLyrics/ShowFlag")), QVariant(true));
    }

    void leadIn_data()
    {
        QTest::addColumn<int>("firstMs");
        QTest::addColumn<bool>("leadIn");
        QTest::newRow("at 100 ms") << 100 << false;
        QTest::newRow("at 0") << 0 << false;
        QTest::newRow("at 101 ms") << 101 << true;
        QTest::newRow("at 3 s") << 3000 << true;
    }

    void leadIn()
    {
        QFETCH(int, firstMs);
        QFETCH(bool, leadIn);
        DeskLyrics &w = window(true);
        w.SetLyrics(song(3, firstMs));
        QCOMPARE(w.delayTimerObject()->isActive(), leadIn);
        if (leadIn)
            QCOMPARE(w.delayTimerObject()->interval(), firstMs);
        QVERIFY(w.sentenceTimerObject()->isActive());
        QCOMPARE(w.sentenceTimerObject()->interval(), 2000);
        QCOMPARE(w.upperLine()->currentSentence().text, song(1).first().text);
    }

    // A position before the first sentence restarts the lead-in with the
    // rest and shows sentence 0 unswept (sentence 1 below with two lines).
    void aPositionBeforeTheFirstSentence_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("one line") << true;
        QTest::newRow("two lines") << false;
    }

    void aPositionBeforeTheFirstSentence()
    {
        QFETCH(bool, oneLine);
        DeskLyrics &w = window(oneLine);
        const QList<LRCSentenceNode> lines = song(4, 3000);
        w.SetLyrics(lines);
        w.SetTheCurrentTime(6000);
        QCOMPARE(w.currentSentenceIndex(), 1);
        w.SetTheCurrentTime(1200);
        QCOMPARE(w.currentSentenceIndex(), 0);
        QVERIFY(w.delayTimerObject()->isActive());
        QCOMPARE(w.delayTimerObject()->interval(), 1800);
        QVERIFY(!w.sentenceTimerObject()->isActive());
        QCOMPARE(w.upperLine()->currentSentence().text, lines.at(0).text);
        QCOMPARE(w.upperLine()->sweptWidth(), 0.0);
        if (!oneLine)
            QCOMPARE(w.lowerLine()->currentSentence().text, lines.at(1).text);
    }

    void aPositionInsideASentence()
    {
        DeskLyrics &w = window(true);
        const QList<LRCSentenceNode> lines = song(4);
        w.SetLyrics(lines);
        w.SetTheCurrentTime(4000); // 1 s into sentence 1
        QCOMPARE(w.currentSentenceIndex(), 1);
        QCOMPARE(w.sentenceTimerObject()->interval(), 1000);
        QCOMPARE(w.upperLine()->currentSentence().text, lines.at(1).text);
        QCOMPARE(w.upperLine()->sweepTimeLine()->currentTime(), 1000);
        QCOMPARE(w.upperLine()->sweepTimeLine()->state(), QTimeLine::Running);
    }

    // Exactly on the boundary of two sentences no sentence matches: the
    // last one shows, fully swept.
    void aPositionOnABoundary()
    {
        DeskLyrics &w = window(true);
        const QList<LRCSentenceNode> lines = song(3);
        w.SetLyrics(lines);
        w.SetTheCurrentTime(3000);
        QCOMPARE(w.currentSentenceIndex(), 2);
        QVERIFY(!w.sentenceTimerObject()->isActive());
        QCOMPARE(w.upperLine()->currentSentence().text, lines.at(2).text);
        QVERIFY(w.upperLine()->sweptWidth() > w.upperLine()->MiniWidth() - 1);
        // Every later report re-loads the last sentence; it stays swept.
        w.SetTheCurrentTime(9000);
        w.SetTheCurrentTime(10000);
        QVERIFY(w.upperLine()->sweptWidth() > w.upperLine()->MiniWidth() - 1);
    }

    // Two lines: an even sentence sweeps above with the next below, an odd
    // one below with the next above; the last one's partner is the one
    // before it.
    void twoLineParity_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("sweepsAbove");
        QTest::addColumn<int>("partner");
        QTest::newRow("sentence 2") << 5500 << 2 << true << 3;
        QTest::newRow("sentence 3") << 7500 << 3 << false << 4;
        QTest::newRow("sentence 4, the last") << 9500 << 4 << true << 3;
    }

    void twoLineParity()
    {
        QFETCH(int, position);
        QFETCH(int, current);
        QFETCH(bool, sweepsAbove);
        QFETCH(int, partner);
        DeskLyrics &w = window(false);
        const QList<LRCSentenceNode> lines = song(5);
        w.SetLyrics(lines);
        w.SetTheCurrentTime(position);
        QCOMPARE(w.currentSentenceIndex(), current);
        LyricsShowWidet *sweeping = sweepsAbove ? w.upperLine() : w.lowerLine();
        LyricsShowWidet *waiting = sweepsAbove ? w.lowerLine() : w.upperLine();
        QCOMPARE(sweeping->currentSentence().text, lines.at(current).text);
        QCOMPARE(sweeping->sweepTimeLine()->state(), QTimeLine::Running);
        QCOMPARE(sweeping->sweepTimeLine()->currentTime(), 500);
        QCOMPARE(waiting->currentSentence().text, lines.at(partner).text);
    }

    // After the end of the song, with two lines: the sung last sentence
    // shows fully swept on whichever line holds it.
    void twoLineEnd_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("lastAbove");
        QTest::newRow("five sentences") << 5 << false;
        QTest::newRow("four sentences") << 4 << true;
    }

    void twoLineEnd()
    {
        QFETCH(int, count);
        QFETCH(bool, lastAbove);
        DeskLyrics &w = window(false);
        const QList<LRCSentenceNode> lines = song(count);
        w.SetLyrics(lines);
        w.SetTheCurrentTime(60000);
        QCOMPARE(w.currentSentenceIndex(), count - 1);
        LyricsShowWidet *last = lastAbove ? w.upperLine() : w.lowerLine();
        LyricsShowWidet *partner = lastAbove ? w.lowerLine() : w.upperLine();
        QCOMPARE(last->currentSentence().text, lines.last().text);
        QCOMPARE(partner->currentSentence().text, lines.at(count - 2).text);
        QVERIFY(last->sweptWidth() > last->MiniWidth() - 1);
        QVERIFY(!w.sentenceTimerObject()->isActive());
    }

    // The sentence timer moves on to the next sentence by itself.
    void sentencesFollowOneAnother()
    {
        DeskLyrics &w = window(false);
        QList<LRCSentenceNode> lines;
        for (int i = 0; i < 3; ++i)
            lines << sentence(QStringLiteral("Line %1").arg(i), 50 + 150 * i, 50 + 150 * (i + 1), i);
        w.SetLyrics(lines);
        QTRY_COMPARE(w.currentSentenceIndex(), 1);
        QCOMPARE(w.lowerLine()->currentSentence().text, lines.at(1).text);
        QCOMPARE(w.upperLine()->currentSentence().text, lines.at(2).text);
        QCOMPARE(w.lowerLine()->sweepTimeLine()->state(), QTimeLine::Running);
        QTRY_VERIFY(!w.sentenceTimerObject()->isActive());
        QCOMPARE(w.currentSentenceIndex(), 3);
    }

    void aPauseInTheLeadInStopsOnlyTheSentenceTimer()
    {
        DeskLyrics &w = window(true);
        w.SetLyrics(song(3, 300));
        w.SetStatus(2);
        QVERIFY(!w.sentenceTimerObject()->isActive());
        QVERIFY(w.delayTimerObject()->isActive());
        w.SetStatus(1);
        QVERIFY(!w.sentenceTimerObject()->isActive());
        QTRY_VERIFY(!w.delayTimerObject()->isActive());
        QVERIFY(w.sentenceTimerObject()->isActive());
        QCOMPARE(w.sentenceTimerObject()->interval(), 2000);
        QCOMPARE(w.upperLine()->sweepTimeLine()->state(), QTimeLine::Running);

        w.SetStatus(2);
        QCOMPARE(w.upperLine()->sweepTimeLine()->state(), QTimeLine::Paused);
        w.SetStatus(1);
        QCOMPARE(w.upperLine()->sweepTimeLine()->state(), QTimeLine::Running);
        QVERIFY(w.sentenceTimerObject()->isActive());
    }

    // The placeholder ignores positions; the first play report sweeps it
    // once (the upper line with one line, the lower with two).
    void placeholder_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("one line") << true << false;
        QTest::newRow("two lines") << false << false;
        QTest::newRow("an empty list") << true << true;
    }

    void placeholder()
    {
        QFETCH(bool, oneLine);
        QFETCH(bool, emptyList);
        DeskLyrics &w = window(oneLine);
        w.SetLyrics(song(3));
        if (emptyList)
            w.SetLyrics({});
        else
            w.InitInfo();
        QCOMPARE(w.upperLine()->currentSentence().text, ProductTexts::slogan());
        QCOMPARE(w.upperLine()->sweptWidth(), 0.0);
        w.SetTheCurrentTime(5000);
        QCOMPARE(w.currentSentenceIndex(), 0);
        QCOMPARE(w.upperLine()->sweptWidth(), 0.0);
        QVERIFY(!w.sentenceTimerObject()->isActive());

        w.SetStatus(1);
        LyricsShowWidet *swept = oneLine ? w.upperLine() : w.lowerLine();
        QTRY_VERIFY(swept->sweptWidth() > swept->MiniWidth() - 1);
        QCOMPARE(swept->currentSentence().text, ProductTexts::slogan());
        QTRY_VERIFY(!w.sentenceTimerObject()->isActive());
        w.SetStatus(1);
        QTRY_VERIFY(!w.sentenceTimerObject()->isActive());
        QCOMPARE(swept->currentSentence().text, ProductTexts::slogan());
    }
};

HARMOVO_TEST_MAIN(DeskLyricsTest)
#include "tst_desklyrics.moc"
