// The song rows: the sliding title, the row widget's two layouts, its
// buttons and signals, and the delegate that makes it.

#include "app/views/CPlayListDelegateUi.h"
#include "app/views/PlayListDelegate.h"
#include "app/views/ScrollText.h"
#include "tests/common/TestSupport.h"
#include "tests/views/SignalLog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

using HarmovoTest::SignalLog;

namespace {

// The staged files are found through HARMOVO_STAGE_DIR. When the variable is not set, Qt returns
// an empty string and the path becomes /Resources/3rd, so the tests need it in their environment.
QString pictureFolder()
{
    return qEnvironmentVariable("HARMOVO_STAGE_DIR") + QStringLiteral("/Resources/3rd");
}

// A text whose measured width (+ 5) is even, so half of it is exact.
QString evenText(const ScrollText &label)
{
    QString text = QStringLiteral("A song title that runs long");
    // The 5 is the margin that textWidth() adds to the measured text. A measured 200 gives 205,
    // which is odd; a dot 3 pixels wide then makes it 208, and half of that is exactly 104.
    while ((QFontMetrics(label.font()).horizontalAdvance(text) + 5) % 2 != 0)
        text += QLatin1Char('.');
    return text;
}

// Finds a child button by its tooltip, compared as UTF-8 text. It returns null when none matches,
// and the callers use the result at once, so a tooltip changed in the widget has to be changed
// here too.
QPushButton *button(CPlayListDelegateUi &row, const char *tooltip)
{
    for (QPushButton *b : row.findChildren<QPushButton *>())
        if (b->toolTip() == QString::fromUtf8(tooltip))
            return b;
    return nullptr;
}

// The pointer moves over the row (the cursor has been put there).
void moveMouse(QWidget &widget, QPoint pos)
{
    // No button is held, so the widget sees a plain hover. sendEvent() delivers it directly: the
    // widget has handled the move when this returns. The real cursor stays where it is, so a test
    // that depends on it sets it first.
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// The order matters. The x positions in buttonsArePlacedByListFrame() and the signals expected
// after the clicks in buttonsAndDoubleClicksSignal() are both matched to these tooltips by index.
const char *const kActions[] = {"删除", "定制产品", "在曲库中搜索", "收藏到", "移动到"};

QList<QPoint> actionPositions(CPlayListDelegateUi &row)
{
    QList<QPoint> out;
    for (const char *tip : kActions)
        out << button(row, tip)->pos();
    return out;
}

} // namespace

// Each test builds its own widget on the stack, so no layout or list type carries over from one
// test to the next.
class RowWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void scrollTextSlidesOnlyWhenTooWide()
    {
        ScrollText label(nullptr, 13, Qt::black);
        QCOMPARE(label.property("text").toString(), QString());
        // Far wider than the text, so the first setText() only measures it and leaves the time
        // line at rest.
        label.resize(1000, 25);
        const QString text = evenText(label);
        label.setText(text);
        const int textWidth = label.textWidth();
        QCOMPARE(textWidth, QFontMetrics(label.font()).horizontalAdvance(text) + 5);
        QCOMPARE(label.timeLine()->state(), QTimeLine::NotRunning);

        // Twice the widget's width: one out-and-back movement in 8 s.
        label.resize(textWidth / 2, 25);
        // The text has to be set again, because the choice between sliding and standing still is
        // made in setText() and not on a resize. The duration is text width * 4000 / widget width,
        // here 2 * 4000 = 8000 ms.
        label.setText(text);
        QCOMPARE(label.timeLine()->state(), QTimeLine::Running);
        QCOMPARE(label.timeLine()->duration(), 8000);
        // Half of the 8 s is the turning point. The text has then moved left by the part that did
        // not fit, which is its width less the widget's: half of the text width.
        label.timeLine()->setCurrentTime(4000);
        QCOMPARE(label.label()->x(), -(textWidth / 2));
        label.timeLine()->setCurrentTime(8000);
        QCOMPARE(label.label()->x(), 0);

        // A resize keeps the movement and its duration.
        label.timeLine()->setCurrentTime(4000);
        // Worked out anew for a quarter of the text width, the duration would be about 16000 ms.
        // The unchanged 8000 shows that a resize does not recompute it.
        label.resize(textWidth / 4, 25);
        QCOMPARE(label.timeLine()->state(), QTimeLine::Running);
        QCOMPARE(label.timeLine()->duration(), 8000);

        // A new text starts again from the left edge with its own duration.
        const QString longer = text + text;
        // About twice the old width in a widget a quarter as wide, so the ratio is near 8 and the
        // movement takes about 32 s. The expected value uses the same integer division as the
        // formula.
        label.setText(longer);
        QCOMPARE(label.label()->x(), 0);
        QCOMPARE(label.timeLine()->currentTime(), 0);
        QCOMPARE(label.timeLine()->duration(), label.textWidth() * 4000 / label.width());
        QCOMPARE(label.property("text").toString(), longer);
    }

    void scrollTextStandsStillWhenItFits_data()
    {
        QTest::addColumn<int>("extra");
        QTest::newRow("as wide as the text") << 0;
        QTest::newRow("wider than the text") << 40;
        // The -1 is a marker for a width of 0, not an offset. The duration formula divides by the
        // width, so a widget with no width has to be treated as standing still.
        QTest::newRow("no width at all") << -1;
    }

    void scrollTextStandsStillWhenItFits()
    {
        QFETCH(int, extra);
        ScrollText label(nullptr, 13, Qt::black);
        label.resize(1000, 25);
        label.setText(QStringLiteral("Title"));
        // The text width is known only after the first setText(), hence the same title set twice:
        // once to measure it, once to decide at the width under test.
        label.resize(extra < 0 ? 0 : label.textWidth() + extra, 25);
        label.setText(QStringLiteral("Title"));
        QCOMPARE(label.timeLine()->state(), QTimeLine::NotRunning);
        QCOMPARE(label.label()->x(), 0);
        // A resize does not start it either.
        label.resize(10, 25);
        QCOMPARE(label.timeLine()->state(), QTimeLine::NotRunning);
    }

    void buttonsArePlacedByListFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<bool>("moveToShown");
        const QList<int> full{205, 222, 239, 256, 271};
        // Without the last button the other four each move one place to the right: the first from
        // 205 to 222, the fourth from 256 to 271. The hidden fifth still has a position, 288, and
        // it is checked as well.
        const QList<int> free{222, 239, 256, 271, 288};
        for (bool expanded : {false, true}) {
            const char *layout = expanded ? "expanded" : "compact";
            // The columns are type, expanded, frame, x positions and whether the last button
            // shows. The frame is the type plus 19, so types 1, 2 and 3 give 20, 21 and 22.
            QTest::addRow("%s local", layout) << 1 << expanded << 20 << full << true;
            QTest::addRow("%s favourites", layout) << 2 << expanded << 21 << full << true;
            QTest::addRow("%s free listen", layout) << 3 << expanded << 22 << free << false;
        }
    }

    void buttonsArePlacedByListFrame()
    {
        QFETCH(int, type);
        QFETCH(bool, expanded);
        QFETCH(int, frame);
        QFETCH(QList<int>, xs);
        QFETCH(bool, moveToShown);
        CPlayListDelegateUi row(3, pictureFolder(), nullptr);
        QCOMPARE(row.width(), 298);
        row.setBGPic(pictureFolder());
        row.slotSetList(type);
        if (expanded)
            row.setPlayPauseState(false);
        QCOMPARE(row.listFrame(), frame);
        QCOMPARE(row.height(), expanded ? 44 : 25);
        // Read after the layout is chosen, since expanding lowers the buttons from y = 5 to y = 24
        // while their x positions depend on the list type alone. The same list later proves that
        // an unknown type moved nothing.
        const QList<QPoint> positions = actionPositions(row);
        for (int i = 0; i < positions.size(); ++i)
            QCOMPARE(positions.at(i), QPoint(xs.at(i), expanded ? 24 : 5));
        // The row is never shown here, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the button would show along with its row.
        QCOMPARE(button(row, "移动到")->isVisibleTo(&row), moveToShown);

        // An unknown list type forgets the frame and moves nothing.
        row.slotSetList(7);
        QCOMPARE(row.listFrame(), -1);
        QCOMPARE(actionPositions(row), positions);
    }

    void buttonsAndDoubleClicksSignal()
    {
        CPlayListDelegateUi row(4, pictureFolder(), nullptr);
        row.setBGPic(pictureFolder());
        row.slotSetList(1);
        // The visibility checks below use isVisible(), which needs the row itself to be on screen.
        row.show();
        SignalLog log;
        log.watch(&row);

        // A compact row: it grows first, then asks to play.
        QTest::mouseDClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // The order is part of the check: the request for a big row comes before the request to
        // play. The 4 is the row number given to the constructor, and take() leaves the log empty
        // for the next step.
        QCOMPARE(log.take(), (QStringList{"sendBigSize(4,true)", "sendPlayPause(4,1)"}));
        QCOMPARE(row.height(), 44);
        QPushButton *play = button(row, "播放");
        QPushButton *pause = button(row, "暂停");
        QVERIFY(pause->isVisible() && !play->isVisible());

        // The playing row with its pause button: only the play request.
        QTest::mouseDClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        QCOMPARE(log.take(), QStringList{"sendPlayPause(4,1)"});

        pause->click();
        QVERIFY(play->isVisible() && !pause->isVisible());
        play->click();
        QVERIFY(pause->isVisible() && !play->isVisible());
        for (const char *tip : kActions)
            button(row, tip)->click();
        // The pause button sends state 2 and the play button state 5, not the 1 that a
        // double-click sends. The other five entries follow the order of kActions.
        QCOMPARE(log.take(), (QStringList{"sendPlayPause(4,2)", "sendPlayPause(4,5)", "sendDel(4)",
                                          "sendOrderRing(4)", "sendSearch(4)", "sendAddTo(4)", "sendMoveTo(4)"}));
    }

    void playStateExpandsTheRow()
    {
        CPlayListDelegateUi row(2, pictureFolder(), nullptr);
        row.setBGPic(pictureFolder());
        row.slotSetList(1);
        row.show();
        SignalLog log;
        log.watch(&row);

        row.slotPlayState(5, false);  // another row's state
        QVERIFY(row.isCompact());
        QCOMPARE(row.height(), 25);
        QVERIFY(log.entries().isEmpty());

        // False means playing, so the row offers its pause button; true, used further down, means
        // paused and brings the play button.
        row.slotPlayState(2, false);
        QCOMPARE(log.take(), QStringList{"sendBigSize(2,true)"});
        QCOMPARE(row.height(), 44);
        QVERIFY(button(row, "暂停")->isVisible());

        // Back to a 25-px row it looks compact, but it no longer asks for a
        // big row when it expands again.
        row.resize(298, 25);
        QVERIFY(!button(row, "暂停")->isVisible());
        QVERIFY(row.findChild<ScrollText *>("compactTitle")->isVisible());
        // The row has asked for its big size once already, so it grows back to 44 without a second
        // sendBigSize. The empty log is what shows this.
        row.setPlayPauseState(true);
        QVERIFY(log.entries().isEmpty());
        QCOMPARE(row.height(), 44);
        QVERIFY(button(row, "播放")->isVisible());
    }

    void blankTextsKeepThePreviousOnes()
    {
        CPlayListDelegateUi row(0, pictureFolder(), nullptr);
        row.setSongInfo(QStringLiteral("1"), QStringLiteral("Song"), QStringLiteral("Singer"), QStringLiteral("03:10"));
        // Each field is judged by itself, and spaces, a null string and a tab all count as blank.
        // None of the four may wipe the value set just before.
        row.setSongInfo(QStringLiteral("  "), QStringLiteral(" "), QString(), QStringLiteral("\t"));
        QCOMPARE(row.getRowNum(), QStringLiteral("1"));
        QCOMPARE(row.getSongName(), QStringLiteral("Song"));
        QCOMPARE(row.getSingerName(), QStringLiteral("Singer"));
        QCOMPARE(row.findChild<QLabel *>("time")->text(), QStringLiteral("03:10"));
    }

    void aWideRowNumberWidensItsLabel_data()
    {
        QTest::addColumn<QString>("number");
        // One number for each side of the cap. At about 8 pixels a digit, seven digits measure 56
        // and are used as they are, while twenty measure 160 and are cut to 100.
        QTest::newRow("moderately wide") << QStringLiteral("1234567");
        QTest::newRow("capped") << QStringLiteral("12345678901234567890");
    }

    void aWideRowNumberWidensItsLabel()
    {
        QFETCH(QString, number);
        CPlayListDelegateUi row(0, pictureFolder(), nullptr);
        row.setBGPic(pictureFolder());
        // Family and pixel size have to be the ones the widget measures with, spelling included,
        // or the expected width would come from another font.
        QFont measure(QStringLiteral("Helvetical Neue"));
        measure.setPixelSize(14);
        const int measured = QFontMetrics(measure).horizontalAdvance(number);
        QVERIFY(measured > 30);
        const int n = qMin(measured, 100);
        auto *compactTitle = row.findChild<ScrollText *>("compactTitle");
        auto *expandedTitle = row.findChild<ScrollText *>("expandedTitle");
        row.setRowNum(number);
        QCOMPARE(row.getRowNum(), number);
        auto *label = row.findChild<QLabel *>("rowNumber");
        QCOMPARE(label->text(), number);
        QCOMPARE(label->width(), n);
        QCOMPARE(compactTitle->x(), n + 7);
        // With n = 56 the compact title starts at 63 and is 119 wide, and the expanded one starts
        // at 58 and is 140 wide. At the cap of 100 their widths are 75 and 96, so both keep some
        // room.
        QCOMPARE(compactTitle->width(), 205 - n - 30);
        QCOMPARE(expandedTitle->geometry(), QRect(n + 2, 0, 298 - n - 102, 30));
        // A blank number keeps the number and the width.
        row.setRowNum(QStringLiteral(" "));
        QCOMPARE(label->width(), n);
    }

    void theDelegateHandsItsTextsToNewWidgets()
    {
        QTableView table;
        // The cells are empty on purpose: the song, singer and time seen in the new widget can
        // only come from the delegate's setters. The number 7 is model row 6 plus one.
        QStandardItemModel model(10, 4);
        table.setModel(&model);
        PlayListDelegate delegate(QString(), {QStringLiteral("a"), QStringLiteral("b")}, &table);
        delegate.setBGPic(pictureFolder());
        delegate.setSongName(QStringLiteral("Song"));
        delegate.setSingerName(QStringLiteral("Singer"));
        delegate.setTotalTime(QTime(0, 4, 5));
        delegate.slotSetWhichList(QStringLiteral("  "));  // blank: still type 1
        QCOMPARE(delegate.listType(), 1);
        // The blanks around the 3 are ignored. The new widget shows it by reporting frame 22, the
        // one for type 3.
        delegate.slotSetWhichList(QStringLiteral(" 3 "));
        QStyleOptionViewItem option;
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 26);

        // The editor is also a child of the viewport. It is declared after the table and so
        // destroyed before it, which takes it off the viewport's children and avoids a second
        // delete.
        QScopedPointer<QWidget> editor(delegate.createEditor(table.viewport(), option, model.index(6, 0)));
        auto *row = qobject_cast<CPlayListDelegateUi *>(editor.data());
        QVERIFY(row);
        QCOMPARE(row->row(), 6);
        QCOMPARE(row->getRowNum(), QStringLiteral("7"));
        QCOMPARE(row->getSongName(), QStringLiteral("Song"));
        QCOMPARE(row->getSingerName(), QStringLiteral("Singer"));
        QCOMPARE(row->findChild<QLabel *>("time")->text(), QStringLiteral("04:05"));
        QCOMPARE(row->listFrame(), 22);

        // Relayed and fanned-out signals.
        SignalLog log;
        log.watch(&delegate);
        button(*row, "删除")->click();
        emit delegate.sigTotalTime(QStringLiteral("05:00"));
        emit delegate.sigInfoState(6, false);
        // The row was connected to sigInfoState when it was created, before the log was, and
        // direct connections run in that order. So the row's sendBigSize is logged ahead of the
        // signal that caused it.
        QCOMPARE(log.take(), (QStringList{"sendDel(6)", "sigTotalTime(05:00)", "sendBigSize(6,true)",
                                          "sigInfoState(6,false)"}));
        QCOMPARE(row->findChild<QLabel *>("time")->text(), QStringLiteral("05:00"));
        QVERIFY(!row->isCompact());
    }

    void hoveringAButtonEnlargesIt()
    {
        CPlayListDelegateUi row(1, pictureFolder(), nullptr);
        row.setBGPic(pictureFolder());
        row.slotSetList(1);
        row.move(100, 100);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QPushButton *search = button(row, "在曲库中搜索");
        // Taken before the hover, while the button still has its normal size of 18.
        const QPoint over = search->geometry().center();
        QCursor::setPos(row.mapToGlobal(over));
        moveMouse(row, over);
        QCOMPARE(search->size(), QSize(22, 22));
        QCOMPARE(button(row, "删除")->size(), QSize(18, 18));
        // The tooltip need not be up as soon as the move is handled, so this polls for it instead
        // of checking once.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("在曲库中搜索"));

        // Well left of the first button, which starts at x = 205, so no button is under the
        // pointer and the enlarged one goes back to 18.
        QCursor::setPos(row.mapToGlobal(QPoint(60, 12)));
        moveMouse(row, QPoint(60, 12));
        QCOMPARE(search->size(), QSize(18, 18));
    }

    void theTwoLayoutsLookDifferent()
    {
        CPlayListDelegateUi row(1, pictureFolder(), nullptr);
        row.setBGPic(pictureFolder());
        row.slotSetList(1);
        row.setSongInfo(QStringLiteral("2"), QStringLiteral("Song"), QStringLiteral("Singer"), QStringLiteral("03:10"));
        row.show();
        const QImage compact = row.grab().toImage();
        row.setPlayPauseState(false);
        const QImage expanded = row.grab().toImage();
        QCOMPARE(compact.height(), 25);
        QCOMPARE(expanded.height(), 44);
        // The backgrounds, sampled away from texts and buttons.
        const QPoint sample(150, 20);
        // Comes before the comparison so that a compact background that was not painted at all
        // cannot count as a difference. The point lies inside both heights, 25 and 44, and left of
        // the buttons.
        QVERIFY(compact.pixelColor(sample).alpha() > 0);
        QVERIFY(compact.pixelColor(sample) != expanded.pixelColor(sample));
    }
};

HARMOVO_TEST_MAIN(RowWidgetsTest)
#include "tst_rowwidgets.moc"
