// The lyrics panel: the line painter, the scroller with its karaoke wipe
// and drag-to-seek, and the panel window with its lead-in, settings, mouse
// and snapping. Offscreen with a pinned font.

#include "app/lyrics/HighLightWidget.h"
#include "app/lyrics/LyrcisDsplayWidget.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsPanelSpeedControl.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/online/OnlineFiles.h"
#include "app/shell/BumpMmanager.h"
#include "tests/common/PaintSpy.h"
#include "tests/common/TestSupport.h"
#include "ui_LyricsWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Heights, widths and line pitch are compared in pixels below, so the family and size must not
// follow the machine's default font.
QFont pinnedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    return font;
}

// The duration is taken from the two times, so the three values of a sentence cannot contradict
// each other.
LRCSentenceNode line(const QString &text, int startMs, int endMs)
{
    LRCSentenceNode s;
    s.text = text;
    s.startMs = startMs;
    s.endMs = endMs;
    s.durationMs = endMs - startMs;
    return s;
}

// Lines "L0", "L1", … of 1 s each from 0.
QList<LRCSentenceNode> lines(int count)
{
    // Each line starts where the one before ends, so a song of n lines spans exactly n * 1000 ms
    // and line i is current from i * 1000.
    QList<LRCSentenceNode> out;
    for (int i = 0; i < count; ++i)
        out << line(QStringLiteral("L%1 of the song").arg(i), 1000 * i, 1000 * (i + 1));
    return out;
}

// Delivers the event directly and at once, without a hit test, so a point outside the widget works
// too, as in a drag that leaves it. On release no button counts as held any more, while the button
// that caused the event is still the left one.
void mouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The first and last rows between fromY and toY that hold ink (pixels
// other than the top-left corner's background).
QPair<int, int> inkRows(const QImage &image, int fromY, int toY)
{
    // The corner pixel must be free of ink, or background and text would change places. The rows
    // from fromY up to, but not including, toY are searched, cut to the image; without ink the
    // result is {-1, -1}.
    const QRgb background = image.pixel(0, 0);
    int first = -1, last = -1;
    for (int y = qMax(0, fromY); y < qMin(image.height(), toY); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
                // One pixel of ink is enough to mark the row.
                break;
            }
        }
    }
    return {first, last};
}

// The column as drawing every line with drawText gives it: the others at
// 0.65 opacity, the current one large and opaque, each centred on its band.
class DrawnByText : public QWidget
{
public:
    QStringList texts;
    int row = 0;
    QColor pen;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(pen);
        // The pitch comes from the widget's normal font for every line, so the larger current line
        // does not push the lines below it down.
        const int pitch = LyrcisDsplayWidget::linePitch(font());
        for (int i = 0; i < texts.size(); ++i) {
            const QFont lineFont = i == row ? LyrcisDsplayWidget::bigFont(font()) : font();
            const QFontMetrics metrics(lineFont);
            painter.setOpacity(i == row ? 1.0 : 0.65);
            painter.setFont(lineFont);
            // The column starts 15 pixels below the top; the tests cut their bands with the same
            // 15. The ascent is that of the line's own font, so a large line grows downwards from
            // the top of its band.
            painter.drawText((width() - metrics.horizontalAdvance(texts.at(i))) / 2, i * pitch + metrics.ascent() + 15,
                             texts.at(i));
        }
    }
};

// Only the widget's own painting lands on a transparent image, without the window background, so
// two pictures differ only where the text does.
QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}


// QSettings cannot be copied; returning it by value works because the object is built directly in
// the caller's place.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

} // namespace

// Most tests call panel() first, which builds and shows a panel on the back-end from init(), then
// feed the scroller through load() or the whole panel through lyricsArrive(). Times are mostly
// read right after a seek or a pause, before the running animations can move on.
class LyricsPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LyricsBE> m_backEnd;
    // Declared after the back-end, so it is also destroyed before it: the panel is given a plain
    // pointer to the back-end.
    std::unique_ptr<LyricsWidget> m_panel;

    // Each call replaces the panel, so references and pointers into an earlier one are dead
    // afterwards. It is shown because a hidden panel holds its lines still, and the tests need
    // them running.
    LyricsWidget &panel()
    {
        m_panel.reset(new LyricsWidget(m_backEnd.get(), nullptr));
        m_panel->SetFont(pinnedFont());
        m_panel->resize(310, 240);
        m_panel->show();
        return *m_panel;
    }

    // This and the two helpers below reach into m_panel, so they may be used only after panel().
    LyricsPanelSpeedControl *scroller() const { return m_panel->form()->LyricsControlWidget; }
    LyrcisDsplayWidget *painter() const { return m_panel->form()->LrcDsplyLabel; }
    // Taken from the font the painter really has, since the pixel checks convert between time and
    // height with it.
    int pitch() const { return LyrcisDsplayWidget::linePitch(painter()->font()); }

    // The scroller loaded with lines, as the panel loads them.
    void load(const QList<LRCSentenceNode> &song)
    {
        // A panel showing a message has its scroller disabled, and Qt gives a disabled widget no
        // mouse events, so the drag tests would send theirs to no effect.
        scroller()->setEnabled(true);
        scroller()->SetSpeed(song);
        QString text;
        for (const LRCSentenceNode &s : song)
            text += s.text + QLatin1Char('\n');
        // The painter takes one string with a line break after each sentence. It needs the same
        // lines as the scroller, whose time decides which row is current.
        painter()->setText(text);
    }

    // Lyrics that arrive through the back-end, as a song's file gives them.
    void lyricsArrive(const QByteArray &lrc)
    {
        const QString path = OnlineFiles::lyricsPath(QStringLiteral("Singer"), QStringLiteral("Song"));
        QVERIFY(OnlineFiles::write(path, lrc));
        MusicInfoNode song;
        song.Title = QStringLiteral("Song");
        song.Artist = QStringLiteral("Singer");
        song.libID = QStringLiteral("8");
        // The song has to be current before the answer comes, since the back-end drops an answer
        // with another id; "8" is used for both.
        m_backEnd->SetCurSongNode(song);
        m_backEnd->SlotBELyricSrc(path, QStringLiteral("8"));
        // The test built this panel itself, so it tells the panel to fetch the lines that the
        // back-end now holds.
        m_panel->setLyric();
    }

private slots:
    void init()
    {
        // A size, colour or karaoke switch stored by one test would otherwise shape the panel of
        // the next.
        store().remove(QStringLiteral("LyricsWidget"));
        m_backEnd.reset(new LyricsBE);
    }

    void cleanup()
    {
        // The panel goes while its back-end is still there.
        m_panel.reset();
        m_backEnd.reset();
    }

    // --- the line painter ---

    void thePainterDrawsTheCurrentLineLarger()
    {
        LyrcisDsplayWidget display;
        display.setFont(pinnedFont());
        display.resize(300, 200);
        const int p = LyrcisDsplayWidget::linePitch(display.font());
        const QImage empty = display.grab().toImage();
        // Without text no pixel may differ from the corner, which also shows that inkRows finds
        // nothing in a bare background.
        QCOMPARE(inkRows(empty, 0, 200).first, -1);

        // The H reaches up and the g reaches below the baseline, so the ink height follows the
        // font size. Equal lines make the heights comparable.
        display.setText(QStringLiteral("Hxg\nHxg\nHxg\n"));
        display.setCurrentRow(1);
        QImage image = display.grab().toImage();
        // Band i covers the rows from 15 + i * p to 15 + (i + 1) * p. Band 0 holds a normal line,
        // band 1 the current one.
        const auto normal = inkRows(image, 15, 15 + p);
        const auto big = inkRows(image, 15 + p, 15 + 2 * p);
        const int normalHeight = normal.second - normal.first;
        const int bigHeight = big.second - big.first;
        QVERIFY(bigHeight > normalHeight * 1.4);

        // A row outside the list: every line at the normal size.
        for (int row : {-1, 7}) {
            // The list has rows 0 to 2, so -1 lies before it and 7 behind it; neither may enlarge
            // a line.
            display.setCurrentRow(row);
            image = display.grab().toImage();
            for (int i = 0; i < 3; ++i) {
                const auto rows = inkRows(image, 15 + i * p, 15 + (i + 1) * p);
                QCOMPARE(rows.second - rows.first, normalHeight);
            }
        }

        // An empty line keeps its band: the line below it stays in place.
        display.setText(QStringLiteral("Hxg\n\nHxg\n"));
        image = display.grab().toImage();
        // The current row is still 7 here, so the text is drawn at the normal size and the empty
        // middle band must have no ink at all.
        QCOMPARE(inkRows(image, 15 + p, 15 + 2 * p).first, -1);
        QCOMPARE(inkRows(image, 15 + 2 * p, 15 + 3 * p), inkRows(display.grab().toImage(), 15 + 2 * p, 15 + 3 * p));
        // Taken back by two pitches, the third line's first ink row must be where the first line
        // had it: the empty line used up a full band.
        QCOMPARE(inkRows(image, 15 + 2 * p, 15 + 3 * p).first - 2 * p, normal.first);
    }

    // The lines are laid out once per text and font and drawn as drawText
    // draws them, also where a line mixes scripts from fallback fonts of
    // other heights.
    void theLinesLookAsDrawnByText()
    {
        // Holds a mixed line, a plain Latin one, an empty one and a mostly Chinese one. The break
        // at the end gives the reference one more empty entry, which draws nothing.
        const QString text = QStringLiteral("第1行 the line 的歌词\nHxg\n\n刮风这天 我试过握着你手\nthe last one\n");
        const QColor pen(200, 220, 255);
        LyrcisDsplayWidget display;
        QPalette palette = display.palette();
        palette.setColor(QPalette::WindowText, pen);
        display.setPalette(palette);
        display.resize(310, 400);
        DrawnByText reference;
        reference.resize(display.size());
        reference.pen = pen;
        // In the second round the display already holds lines laid out for 12 points, so a layout
        // kept past the change of font would show.
        for (int points : {12, 15}) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(points);
            display.setFont(font);
            reference.setFont(font);
            display.setText(text);
            reference.texts = text.split(QLatin1Char('\n'));
            // Row 1 makes the Latin line large, row 3 the Chinese one with its fallback font.
            for (int row : {1, 3}) {
                display.setCurrentRow(row);
                reference.row = row;
                QCOMPARE(rendered(display), rendered(reference));
            }
            // A new text under the same font must replace the old layout. The row is still 3, past
            // the end of this text, so every line is drawn at the normal size.
            const QString other = QStringLiteral("another song\n的歌词\n");
            display.setText(other);
            reference.texts = other.split(QLatin1Char('\n'));
            QCOMPARE(rendered(display), rendered(reference));
        }
    }

    // The overlay's picture of the line follows its text, colour and font:
    // after each change it looks as a new overlay in that state does.
    void theOverlayFollowsItsLine()
    {
        HighLightWidget overlay;
        overlay.setFont(pinnedFont());
        overlay.setColor(QColor(50, 150, 255));
        overlay.setText(QStringLiteral("第一行 the first"));
        // As wide as the test needs to have the line in view; in the panel the overlay's width is
        // what grows with the song.
        overlay.resize(300, overlay.getHeight());
        const QImage first = rendered(overlay);
        // The changes add up: each one starts from the state the one before left, and the last
        // leaves no text.
        const QList<std::function<void()>> changes = {
            [&] { overlay.setText(QStringLiteral("the second 第二行")); },
            [&] { overlay.setColor(QColor(255, 60, 0)); },
            [&] {
                QFont font = pinnedFont();
                font.setPointSize(15);
                overlay.setFont(font);
            },
            [&] { overlay.clear(); }};
        for (const auto &change : changes) {
            change();
            // A new overlay has no earlier picture to fall back on, so it is the measure for the
            // one that has been changed. It copies the font, colour, text and size as the old one
            // reports them.
            HighLightWidget fresh;
            fresh.setFont(overlay.font());
            fresh.setColor(overlay.color());
            fresh.setText(overlay.text());
            fresh.resize(overlay.size());
            QCOMPARE(rendered(overlay), rendered(fresh));
        }
        // Guards the comparisons above: if both overlays drew nothing at all, they would agree
        // every time. The first picture must differ from the cleared one.
        QVERIFY(rendered(overlay) != first);
    }

    // A wider overlay repaints only the columns it adds; after a new line
    // the next change of size repaints it whole.
    void theWipeRepaintsOnlyWhatItAdds()
    {
        QWidget column;
        column.resize(320, 120);
        auto *overlay = new HighLightWidget(&column);
        overlay->setFont(pinnedFont());
        overlay->setColor(QColor(50, 150, 255));
        overlay->setText(QStringLiteral("第一行 the first"));
        overlay->setGeometry(10, 20, 40, overlay->getHeight());
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        // Set up only after the window has been exposed, so the first full paint is not counted.
        PaintSpy spy(overlay);
        overlay->resize(46, overlay->height());
        QTRY_COMPARE(spy.rects.size(), 1);
        // From 40 to 46 pixels wide adds the columns 40 to 45, a strip of 6. Taking the entry out
        // leaves the list empty for the second count.
        QCOMPARE(spy.rects.takeFirst(), QRect(40, 0, 6, overlay->height()));

        overlay->setText(QStringLiteral("the second 第二行"));
        overlay->resize(50, overlay->height());
        QTRY_COMPARE(spy.rects.size(), 1);
        // The columns already shown hold the old words, so painting just the new strip from 46 to
        // 50 would mix two lines. The text change and the resize together still make one paint.
        QCOMPARE(spy.rects.takeFirst(), overlay->rect());
    }

    // --- the scroller ---

    // The groups' lengths follow each song's lines (they are summed once
    // per change of the lines, not at every step).
    void theGroupsLastAsLongAsTheLines()
    {
        panel();
        // The number of lines grows and then shrinks, so a sum kept from the song before would be
        // wrong in both directions.
        for (int count : {3, 5, 2}) {
            load(lines(count));
            QCOMPARE(scroller()->linesGroup().duration(), 1000 * count);
            QCOMPARE(scroller()->wipeGroup().duration(), 1000 * count);
            scroller()->SetTimeChange(1000 * count - 500);
            QCOMPARE(scroller()->currentLine(), count - 1);
        }
        // Emptying the lines must reset the sums too; otherwise the groups would go on with the
        // length of the last song.
        scroller()->Clean();
        QCOMPARE(scroller()->linesGroup().duration(), 0);
        QCOMPARE(scroller()->wipeGroup().duration(), 0);
    }

    void aSeekPastTheSpanRestsOnTheLastLine()
    {
        panel();
        load(lines(3));
        scroller()->SetTimeChange(99999);
        // The span is 3000 ms, and a Qt animation set to its full length counts as finished. The
        // seek therefore stops 1 ms short of it, for both groups.
        QCOMPARE(scroller()->linesGroup().currentTime(), 2999);
        QCOMPARE(scroller()->wipeGroup().currentTime(), 2999);
        QCOMPARE(scroller()->currentLine(), 2);
        QCOMPARE(painter()->currentLine(), 2);
        const int h = scroller()->height();
        // The painter moves up one pitch per line from h / 2. At 2999 ms nearly three lines have
        // passed, so it stands at h / 2 - 3 pitches, give or take a rounded pixel.
        QVERIFY(qAbs(painter()->y() - (h / 2 - 3 * pitch())) <= 1);
    }

    void aHiddenPanelHoldsItsLinesUntilShown()
    {
        panel();
        load(lines(5));
        scroller()->SetTimeChange(1000);
        // A seek on a visible panel sets the lines running; the hide below then has something to
        // hold.
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);
        m_panel->hide();
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(scroller()->wipeGroup().state(), QAbstractAnimation::Paused);
        // A seek while hidden places the lines; they run on from it at the show.
        scroller()->SetTimeChange(2000);
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(scroller()->currentLine(), 2);
        QTest::qWait(200);
        // After 200 ms the time is still exactly the one from the seek, so the group really stands
        // still while hidden.
        QCOMPARE(scroller()->linesGroup().currentTime(), 2000);
        m_panel->show();
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);
        QCOMPARE(scroller()->wipeGroup().state(), QAbstractAnimation::Running);
        const int at = scroller()->linesGroup().currentTime();
        // The song went on while the panel was hidden, so the show makes up the missed time: 2000
        // plus the 200 ms waited. The upper limit leaves room for a slow machine but still catches
        // a jump into the next line.
        QVERIFY2(at >= 2200 && at < 3000, qPrintable(QString::number(at)));
        // The column and the wipe are two separate groups; after the show they must agree closely,
        // or the colour would run apart from the line.
        QVERIFY(qAbs(scroller()->wipeGroup().currentTime() - at) < 50);

        // Paused while hidden: still paused when shown.
        m_panel->hide();
        // A pause that comes while hidden has to cancel the restart, although the lines were
        // already held by the hide.
        scroller()->Pause();
        m_panel->show();
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(scroller()->wipeGroup().state(), QAbstractAnimation::Paused);

        // Started while hidden: held, then running at the show.
        m_panel->hide();
        scroller()->LyricsStartPlay();
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        m_panel->show();
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);
    }

    void dragging()
    {
        panel();
        load(lines(4));
        QSignalSpy seeks(scroller(), &LyricsPanelSpeedControl::TimeChange);
        const int h = scroller()->height();

        // Pulled down past the first line: it stops there and picks 0.
        scroller()->SetTimeChange(1500);
        mouse(scroller(), QEvent::MouseButtonPress, QPoint(50, 40));
        // The press holds the lines, so the drag starts from a fixed place.
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        mouse(scroller(), QEvent::MouseMove, QPoint(50, 400));
        // h / 2 is the painter's place at time 0. The pointer went down 360 pixels, and the column
        // may not follow it beyond that place.
        QCOMPARE(painter()->y(), h / 2);
        mouse(scroller(), QEvent::MouseButtonRelease, QPoint(50, 400));
        QCOMPARE(seeks.count(), 1);
        // Taking the entry out resets the count for the second drag.
        QCOMPARE(seeks.takeFirst().at(0).toInt(), 0);
        // The panel seeks the song's start and waits out its (empty) lead-in.
        QTRY_COMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);

        // A press and release without a move picks the time it paused at,
        // within one pixel's share of the line.
        scroller()->SetTimeChange(2345);
        // Lets the lines run on a little, so that the time at the press is not simply the 2345 of
        // the seek.
        QTest::qWait(30);
        mouse(scroller(), QEvent::MouseButtonPress, QPoint(50, 40));
        // Read after the press, when the group stands still, so it is the very time the release
        // should give back.
        const int paused = scroller()->linesGroup().currentTime();
        mouse(scroller(), QEvent::MouseButtonRelease, QPoint(50, 40));
        QCOMPARE(seeks.count(), 1);
        // The release works its time out from the painter's whole-pixel place. One pixel stands
        // for 1000 / pitch ms of a one-second line, and 1 more allows for the rounding of that
        // division.
        QVERIFY2(qAbs(seeks.at(0).at(0).toInt() - paused) <= 1000 / pitch() + 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(seeks.at(0).at(0).toInt()).arg(paused)));
    }

    void aDragWithoutLinesSeeksNothing()
    {
        panel();
        // Leaves the scroller enabled, so the events do arrive and the missing lines are the only
        // reason for not seeking.
        load({});
        QSignalSpy seeks(scroller(), &LyricsPanelSpeedControl::TimeChange);
        mouse(scroller(), QEvent::MouseButtonPress, QPoint(50, 40));
        mouse(scroller(), QEvent::MouseMove, QPoint(50, 10));
        mouse(scroller(), QEvent::MouseButtonRelease, QPoint(50, 10));
        QCOMPARE(seeks.count(), 0);
    }

    // Words of 500, 300 and 200 ms: each word's width at constant speed.
    void wordsWipeOneByOne()
    {
        panel();
        QSettings().sync();
        // Has to come before load(): the overlay gets its text when the lines are set, and only
        // with karaoke on.
        scroller()->SetKaraOK(true);
        LRCSentenceNode sung = line(QStringLiteral("Onetwothree"), 0, 1000);
        const QStringList texts{QStringLiteral("One"), QStringLiteral("two"), QStringLiteral("three")};
        const int durations[] = {500, 300, 200};
        // Sums the durations so that each word starts where the last one ends: 0 to 500, 500 to
        // 800 and 800 to 1000, together the whole line.
        int at = 0;
        for (int i = 0; i < 3; ++i) {
            LRCWordNode word;
            word.index = i;
            word.text = texts.at(i);
            word.startMs = at;
            word.durationMs = durations[i];
            at += durations[i];
            word.endMs = at;
            sung.words << word;
        }
        load({sung, line(QStringLiteral("next"), 1000, 2000)});
        HighLightWidget *overlay = m_panel->overlay();
        // Measured from the line's start up to the end of each word, since the overlay always
        // begins at the left and its width is the place the wipe has reached.
        const int w1 = overlay->getTextWidth(QStringLiteral("One"));
        const int w2 = overlay->getTextWidth(QStringLiteral("Onetwo"));
        const int w3 = overlay->getTextWidth(QStringLiteral("Onetwothree"));
        const struct { int ms; double width; } cases[] = {
            {250, w1 / 2.0}, {500, double(w1)}, {650, (w1 + w2) / 2.0}, {800, double(w2)}, {900, (w2 + w3) / 2.0},
        };
        // At 650 ms, 150 of the second word's 300 ms are over, so the width is midway between w1
        // and w2; at 900 ms, half of the third word. At 500 and 800 a word has just ended.
        for (const auto &c : cases) {
            scroller()->SetTimeChange(c.ms);
            // Stops the wipe before its width is read, so the time between the calls does not
            // count.
            scroller()->Pause();
            QVERIFY2(qAbs(overlay->width() - c.width) <= 1,
                     qPrintable(QStringLiteral("%1 ms: %2, not %3").arg(c.ms).arg(overlay->width()).arg(c.width)));
        }
        QCOMPARE(overlay->text(), QStringLiteral("Onetwothree"));
    }

    void aResizeKeepsTheSungLineInTheMiddle()
    {
        panel();
        load(lines(4));
        scroller()->SetTimeChange(1500);
        m_panel->resize(310, 340);
        // The layout hands the new height to the scroller only when its events are handled, hence
        // the wait.
        QTRY_VERIFY(scroller()->height() > 200);
        const int h = scroller()->height();
        // The lines ran on during the wait, so the seek is made again and then held to get a known
        // time.
        scroller()->SetTimeChange(1500);
        scroller()->Pause();
        // 1500 ms are one and a half lines, so the column stands 1.5 pitches above its start at
        // the new h / 2; the old height would put it off.
        QVERIFY(qAbs(painter()->y() - (h / 2 - int(1.5 * pitch()))) <= 1);
        QCOMPARE(painter()->width(), scroller()->width());
    }

    // --- the panel ---

    void theLeadInBeforeTheFirstLine()
    {
        panel();
        QSignalSpy seeks(m_backEnd.get(), &LyricsBE::SignalBERateMsecs);
        // The first line starts at 12000 ms and the closing tag ends the second at 18000, so the
        // scroller spans 6000 ms and its time 0 is the song's 12000.
        lyricsArrive("[00:12.00]First\n[00:14.00]Second\n[00:18.00]\n");
        QCOMPARE(m_panel->lyricsStart(), 12000);
        QTimer *lead = m_panel->leadInTimer();
        // The end of the wait starts the lines, so a coarse timer, which Qt may let fire some
        // percent off, would make them late or early.
        QCOMPARE(lead->timerType(), Qt::PreciseTimer);

        m_panel->SetTimeChange(3000);
        QVERIFY(lead->isActive());
        // The wait that is left: 12000 - 3000 = 9000.
        QCOMPARE(lead->interval(), 9000);
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        QCOMPARE(scroller()->linesGroup().currentTime(), 0);

        // A pause in the lead-in stops the timer; play starts the scroller
        // only when the timer is idle.
        m_panel->setStatus(2);
        QVERIFY(!lead->isActive());
        m_panel->SetTimeChange(3000);
        // Play while the timer runs must not start the lines, or they would begin 9 seconds early.
        m_panel->setStatus(1);
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        m_panel->setStatus(2);
        m_panel->setStatus(1);
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);

        // The end of the wait starts the scroller.
        m_panel->SetTimeChange(11990);
        QCOMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Paused);
        QTRY_COMPARE(scroller()->linesGroup().state(), QAbstractAnimation::Running);
        QVERIFY(m_panel->overlay()->isVisible());

        m_panel->SetTimeChange(20000);
        // 20000 - 12000 = 8000 is beyond the 6000 ms span, so the scroller rests 1 ms before its
        // end.
        QCOMPARE(scroller()->linesGroup().currentTime(), 5999);
        m_panel->SetTimeChange(15000);
        // 15000 - 12000 = 3000, which also shows that a seek back from the end works.
        QCOMPARE(scroller()->linesGroup().currentTime(), 3000);

        // Dragging the lines seeks the song, the lead-in added.
        emit scroller()->TimeChange(4000);
        QCOMPARE(seeks.takeLast().at(0).toInt(), 16000);
        emit scroller()->TimeChange(5);
        // A pick this close to the top means the song's start, so it seeks 0 and not 12005. The
        // lead-in then runs again in full, as the two checks below show.
        QCOMPARE(seeks.takeLast().at(0).toInt(), 0);
        QVERIFY(lead->isActive());
        QCOMPARE(lead->interval(), 12000);
    }

    void messagesAndTheIdleText()
    {
        panel();
        lyricsArrive("[00:00.50]First\n[00:02.00]\n");
        QVERIFY(scroller()->isEnabled());
        QVERIFY(m_panel->form()->LyricsMessageLabel->isHidden());
        m_panel->LoadingLyric(QStringLiteral("没有找到匹配的歌词"));
        // Disabled, so that the lines which are no longer there cannot be dragged.
        QVERIFY(!scroller()->isEnabled());
        QCOMPARE(m_panel->form()->LyricsMessageLabel->text(), QStringLiteral("没有找到匹配的歌词"));
        QVERIFY(painter()->lineTexts().isEmpty());
        // Puts the idle text in place of the message.
        m_panel->InitInfo();
        QCOMPARE(m_panel->form()->LyricsMessageLabel->text(), QStringLiteral("苇音音乐，好音乐随心听"));
    }

    // The distances count from the right and bottom edges. The grip takes in 19 pixels but not 20,
    // and both directions must be inside it, so one pixel too many in either makes the press a
    // move.
    void pressingTheCornerResizesElsewhereDrags_data()
    {
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<int>("fromBottom");
        QTest::addColumn<bool>("resizes");
        QTest::newRow("the grip") << 19 << 19 << true;
        QTest::newRow("one pixel left") << 20 << 19 << false;
        QTest::newRow("one pixel up") << 19 << 20 << false;
    }

    void pressingTheCornerResizesElsewhereDrags()
    {
        QFETCH(int, fromRight);
        QFETCH(int, fromBottom);
        QFETCH(bool, resizes);
        LyricsWidget &w = panel();
        QSignalSpy moves(&w, &LyricsWidget::WidgetMove);
        const QSize before = w.size();
        const QPoint press(w.width() - fromRight, w.height() - fromBottom);
        mouse(&w, QEvent::MouseButtonPress, press);
        // The same path is used for every row; just the place of the press decides what it does.
        mouse(&w, QEvent::MouseMove, press + QPoint(30, 20));
        mouse(&w, QEvent::MouseButtonRelease, press + QPoint(30, 20));
        if (resizes) {
            QCOMPARE(w.size(), before + QSize(30, 20));
            QCOMPARE(moves.count(), 0);
        } else {
            QCOMPARE(w.size(), before);
            // The window sends a single request to move, carrying the drag of (30, 20), and keeps
            // its size.
            QCOMPARE(moves.count(), 1);
            QCOMPARE(moves.at(0).at(0).toPoint(), QPoint(30, 20));
        }
    }

    void aSmallSizeIsStoredButNotOpened()
    {
        LyricsWidget &w = panel();
        w.resize(310, 180);
        // 5 pixels in from both edges, well inside the grip.
        const QPoint press(w.width() - 5, w.height() - 5);
        mouse(&w, QEvent::MouseButtonPress, press);
        mouse(&w, QEvent::MouseMove, press - QPoint(100, 60));
        mouse(&w, QEvent::MouseButtonRelease, press - QPoint(100, 60));
        // The size asked for by the drag is what gets stored, 310 - 100 by 180 - 60, although the
        // window itself stays at 310 x 180.
        QCOMPARE(store().value(QStringLiteral("LyricsWidget/size")).toSize(), QSize(210, 120));
        QCOMPARE(w.size(), QSize(310, 180));
        // A second panel reads the stored 210 x 120 and still opens at 310 x 180.
        LyricsWidget next(m_backEnd.get(), nullptr);
        QCOMPARE(next.size(), QSize(310, 180));
    }

    void theSettings()
    {
        // After the first opening every key exists.
        {
            LyricsWidget &w = panel();
            w.move(40, 50);
            const QSettings s(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
            // The names are the stored keys, odd spelling included; a key spelled differently here
            // would not be found.
            for (const char *key : {"pos", "size", "font", "TextColor", "HighLightColor", "BackGrouandColor", "KaraOK"})
                QVERIFY2(s.contains(QStringLiteral("LyricsWidget/") + QLatin1String(key)), key);
            QCOMPARE(s.value(QStringLiteral("LyricsWidget/pos")).toPoint(), QPoint(40, 50));
            QCOMPARE(s.value(QStringLiteral("LyricsWidget/TextColor")).value<QColor>(), QColor(50, 150, 255));
            QCOMPARE(s.value(QStringLiteral("LyricsWidget/HighLightColor")).value<QColor>(), QColor(36, 100, 175));
            // panel() has set the height to 240, yet 180 is stored: a resize from code does not
            // count as the user's choice of size.
            QCOMPARE(s.value(QStringLiteral("LyricsWidget/size")).toSize(), QSize(310, 180));
            QCOMPARE(s.value(QStringLiteral("LyricsWidget/font")).value<QFont>().pointSize(), 12);
            QVERIFY(m_panel->form()->label_2->styleSheet().contains(QStringLiteral("rgba(255,255,255, 50)")));
        }
        // What the settings page stores, a panel made later shows.
        {
            QSettings s(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
            s.setValue(QStringLiteral("LyricsWidget/TextColor"), QColor(1, 2, 3));
            s.setValue(QStringLiteral("LyricsWidget/HighLightColor"), QColor(4, 5, 6));
            s.setValue(QStringLiteral("LyricsWidget/BackGrouandColor"), QColor(Qt::red));
            s.setValue(QStringLiteral("LyricsWidget/KaraOK"), false);
            s.setValue(QStringLiteral("LyricsWidget/size"), QSize(400, 300));
        }
        // Built after the values were written, since a panel takes them over when it is made. The
        // first panel is still there beside it.
        LyricsWidget later(m_backEnd.get(), nullptr);
        QCOMPARE(later.form()->LrcDsplyLabel->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(1, 2, 3));
        QCOMPARE(later.overlay()->color(), QColor(4, 5, 6));
        // Just the colour's red, green and blue are used; the opacity stays at 50 even though the
        // stored red is opaque.
        QVERIFY(later.form()->label_2->styleSheet().contains(QStringLiteral("rgba(255,0,0, 50)")));
        QCOMPARE(later.size(), QSize(400, 300));
        // Karaoke off: the overlay's text is never set.
        later.form()->LyricsControlWidget->SetSpeed(lines(2));
        QCOMPARE(later.overlay()->text(), QString());
    }

    void alwaysOnTopKeepsThePlace()
    {
        LyricsWidget &w = panel();
        w.move(120, 90);
        w.form()->TopSetButton->click();
        // Qt hides a window when its flags change, so the panel has to show itself again and
        // return to its place; the visibility and position checks below cover that.
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        // The other flags must survive when this one is switched.
        QVERIFY(w.windowFlags() & Qt::NoDropShadowWindowHint);
        QVERIFY(w.isVisible());
        QCOMPARE(w.pos(), QPoint(120, 90));
        // The tip names what the next click will do, not the present state.
        QCOMPARE(w.form()->TopSetButton->toolTip(), QStringLiteral("取消总在最前"));
        w.form()->TopSetButton->click();
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(w.form()->TopSetButton->toolTip(), QStringLiteral("总在最前"));
    }

    void movesGoThroughTheSnappingManager()
    {
        QWidget outer;
        outer.setGeometry(400, 200, 300, 400);
        outer.show();
        BumpMmanager bump(&outer);
        bump.AddViewWidget(&outer);
        LyricsWidget &w = panel();
        bump.AddViewWidget(&w);
        // The panel only asks for a move; without this connection the window would stay where it
        // is. BmpMove sends the wanted place, and the manager decides where the window goes.
        connect(&w, &LyricsWidget::WidgetMove, &bump, &BumpMmanager::Bump);
        // The right edge comes to 20 + 310 = 330, which is 70 pixels short of the outer window at
        // 400 and too far to snap, so the panel lands exactly where asked.
        w.BmpMove(QPoint(20, 100));
        QCOMPARE(w.pos(), QPoint(20, 100));
        QCOMPARE(store().value(QStringLiteral("LyricsWidget/pos")).toPoint(), QPoint(20, 100));
        // Within 30 pixels of the outer window's left edge the snapping
        // pulls it in.
        w.BmpMove(QPoint(400 - w.width() - 12, 200));
        // The place asked for leaves a gap of 12 pixels, so a smaller gap proves the pull. The
        // exact distance after snapping is left open.
        QVERIFY(qAbs(w.x() + w.width() - 400) < 12);
    }
};

HARMOVO_TEST_MAIN(LyricsPanelTest)
#include "tst_lyricspanel.moc"
