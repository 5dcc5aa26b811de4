// The song tables: the model's display strings and marks, the playing row,
// selection, and drags and drops fed with synthetic events, within real
// drags where the drag's source matters (so under Xvfb).

#include "app/core/BundlePaths.h"
#include "app/core/ListReorder.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/MyFavorList.h"
#include "app/views/PlayListModel.h"
#include "tests/common/TestSupport.h"
#include "tests/views/DragEvents.h"
#include "tests/views/SignalLog.h"

#include <QAbstractItemModelTester>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

using HarmovoTest::SignalLog;

namespace {

// Sets just the three fields the tables display; the rest of the node keeps its defaults. Rows
// that differ only in their title are enough for most tests.
MainLabelNode node(const QString &title, const QString &artist = QStringLiteral("Artist"),
                   const QString &duration = QStringLiteral("03:00"))
{
    MainLabelNode n;
    n.title = title;
    n.artist = artist;
    n.duration = duration;
    return n;
}

// Titles count from 0 while the number column counts from 1, so "Song 3" stands in the row
// numbered 4. Each call builds a new list: two calls with the same count give equal lists that
// share no data, which theSameRowsKeepTheirModel() relies on.
QList<MainLabelNode> songs(int count)
{
    QList<MainLabelNode> rows;
    for (int i = 0; i < count; ++i)
        rows << node(QStringLiteral("Song %1").arg(i));
    return rows;
}

// An invalid value becomes an empty string, so a hidden row number compares equal to QString()
// whether the model returns nothing or an empty text.
QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

CPlayListDelegateUi *rowWidget(CPlayListTableView &table, int row)
{
    return table.rowWidget(row);
}

// A table as the panel sets it up, shown, with its rows.
struct ShownTable
{
    // The rows go in twice, through the constructor and again through initModel() after the
    // picture is set. The headers are hidden so that the first row starts at the top of the
    // viewport. Events are processed last, so work queued by showing and filling the table is done
    // before a test begins to count signals or send its own.
    explicit ShownTable(int rows, int type = CPlayListTableView::LocalList, QSize size = QSize(312, 304))
        : table(nullptr, songs(rows), type)
    {
        table.resize(size);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setBGPic(QStringLiteral("pottery"));
        table.initModel(songs(rows), type);
        table.show();
        QCoreApplication::processEvents();
    }
    CPlayListTableView table;
};

// Carries the URLs together with a text and an icon format, so a drop has to choose the URLs among
// several formats. The list must not be empty, since the text is taken from its first entry. The
// caller owns the result.
QMimeData *fileManagerData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setText(urls.first().toString());
    data->setData(QStringLiteral("x-special/gnome-icon-list"), QByteArray("icon"));
    return data;
}

// Uses the model's own mimeData(), so the format is the one a real drag of rows would carry. The
// caller owns the object, and the tests keep it in a scoped pointer.
QMimeData *internalRows(CPlayListTableView &table, int row)
{
    return table.model()->mimeData({table.model()->index(row, 0)});
}

// The event goes to the viewport, which is where a scroll area gets its drags, so positions are in
// viewport coordinates. The result tells whether the step was accepted.
bool drag(CPlayListTableView &table, QEvent::Type type, QPoint pos, const QMimeData *data)
{
    return HarmovoTest::sendDragEvent(table.viewport(), type, pos, data);
}

// The middle of the row at its present place: with 25-pixel rows and no scrolling, row 3 gives y =
// 75 + 12 = 87. Scrolling or expanding a row makes an earlier point stale, so ask again after
// either.
QPoint rowPoint(CPlayListTableView &table, int row)
{
    return QPoint(40, table.rowViewportPosition(row) + table.rowHeight(row) / 2);
}

} // namespace

// The tests build their own tables, but two things outlive a table: the unplayable marks, which
// all models share, and the note kept by ListReorder. The first is cleared before each test, the
// second by the test that sets it.
class SongTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The spies store signal arguments as QVariants, and these two list types must be known to
        // the meta-type system for value<>() to return them.
        qRegisterMetaType<QList<int>>();
        qRegisterMetaType<QList<QUrl>>();
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    }

    // Qt Test runs this before each test function and again before each data row, so a row marked
    // unplayable in one case is not red in the next.
    void init() { PlayListModel::clearErrorSongsForTesting(); }

    // The model.

    void theModelStaysConsistentWhileFed()
    {
        PlayListModel model(songs(2), CPlayListTableView::LocalList, nullptr);
        // The tester follows the model's signals and checks the model after each change. In QtTest
        // mode a broken rule, such as an insertion announced wrongly, fails the test without any
        // comparison written here.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addSongs(songs(3));
        model.modifySongTime(QStringLiteral("04:00"), 1);
        // Two rows and three added ones make five, so 4 is the last valid row and both marks lie
        // inside the model.
        model.setErrorSongs({1, 4});
        model.restoreSingleErrorSong(1);
        model.hideOneRowNum(2);
        model.changePicPath(QStringLiteral("pottery"));
        model.setListModel(songs(1), 1);
        model.delAll();
        // From here the model is empty. Marking row 0 and changing the picture must cope with
        // having no row to report as changed.
        model.setErrorSongs({0});
        model.changePicPath(QStringLiteral("pottery"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.getItemData(0, 0).isValid());
    }

    void favouriteRowsJoinTitleAndArtist_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("joined");
        // The joined text is the two trimmed parts with " ~ " between them. If either part is
        // blank the separator goes too, so no title starts or ends with it.
        QTest::newRow("both") << "晴天" << "周杰伦" << "晴天 ~ 周杰伦";
        QTest::newRow("outer blanks trimmed") << "  Song " << " Singer  " << "Song ~ Singer";
        QTest::newRow("blank artist") << " Song " << "   " << "Song";
        QTest::newRow("blank title") << "" << "Singer" << "Singer";
        QTest::newRow("neither") << "" << "" << "";
    }

    void favouriteRowsJoinTitleAndArtist()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, joined);
        // Type 2 has three columns: number, joined text, duration. The duration has blanks around
        // it to show that only title and artist are trimmed.
        PlayListModel favourites({node(title, artist, QStringLiteral(" 03:00 "))}, 2, nullptr);
        QCOMPARE(favourites.columnCount(), 3);
        QCOMPARE(cell(&favourites, 0, 1), joined);
        QCOMPARE(cell(&favourites, 0, 2), QStringLiteral(" 03:00 "));
        // Four columns keep the texts as they stand.
        PlayListModel local({node(title, artist, QStringLiteral(" 03:00 "))}, 1, nullptr);
        QCOMPARE(local.columnCount(), 4);
        QCOMPARE(cell(&local, 0, 1), title);
        QCOMPARE(cell(&local, 0, 2), artist);
        QCOMPARE(cell(&local, 0, 3), QStringLiteral(" 03:00 "));
    }

    void rowsAreNumberedAndMarked()
    {
        PlayListModel model(songs(2), 1, nullptr);
        // The added rows continue the numbering at 3 instead of starting over.
        model.addSongs(songs(3));
        QStringList numbers;
        for (int row = 0; row < model.rowCount(); ++row)
            numbers << cell(&model, row, 0);
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "4", "5"}));
        // Hiding blanks the number of this row alone. The reset brings back a number derived from
        // the row's position, 3 + 1 = 4.
        model.hideOneRowNum(3);
        QCOMPARE(cell(&model, 3, 0), QString());
        model.resetRowNum();
        QCOMPARE(cell(&model, 3, 0), QStringLiteral("4"));

        // Durations: blanks and rows out of range change nothing.
        model.modifySongTime(QStringLiteral("   "), 1);
        // Rows -1 and 5 are the nearest ones outside the valid range of 0 to 4.
        model.modifySongTime(QStringLiteral("09:99"), -1);
        model.modifySongTime(QStringLiteral("09:99"), 5);
        QCOMPARE(cell(&model, 1, 3), QStringLiteral("03:00"));
        model.modifySongTime(QStringLiteral("04:01"), 1);
        QCOMPARE(cell(&model, 1, 3), QStringLiteral("04:01"));

        // Unplayable marks are shared by every model, once each.
        PlayListModel other(songs(6), 2, nullptr);
        // The same row given twice is stored once. Marks go by row number and not by song, so row
        // 4 of the other model turns red too, although that model has its own list and type.
        model.setErrorSongs({4, 4});
        QCOMPARE(PlayListModel::errorSongs(), QVector<int>{4});
        QCOMPARE(other.data(other.index(4, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!other.data(other.index(3, 1), Qt::ForegroundRole).isValid());
        // Even and odd rows have different background colours, so one of each is checked.
        QCOMPARE(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(149, 207, 255, 40));
        QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(41, 164, 228, 40));
        // Giving any model a new list empties the shared marks for all of them.
        other.setListModel(songs(6), 2);
        QVERIFY(PlayListModel::errorSongs().isEmpty());

        // Sums of Qt::ItemFlag values. 127 is every flag from 1 to 64, and 125 is the same without
        // ItemIsEditable (2), so column 0 can be edited and column 2 cannot. The invalid index has
        // just ItemIsDropEnabled (8), which lets a drop land below the rows.
        QCOMPARE(int(model.flags(model.index(0, 0))), 127);
        QCOMPARE(int(model.flags(model.index(0, 2))), 125);
        QCOMPARE(int(model.flags(QModelIndex())), 8);
    }

    // The playing row.

    void playStatesExpandOneRow()
    {
        ShownTable shown(30);
        CPlayListTableView &table = shown.table;
        SignalLog log;
        log.watch(&table);
        table.setPlayState(5, 1);
        // The repeated state is silent: one sigInfoState is expected for the two calls. The filter
        // drops other signals from the comparison, but take() still empties the whole log.
        table.setPlayState(5, 1);
        QCOMPARE(log.take().filter(QStringLiteral("sigInfoState")), QStringList{"sigInfoState(5,false)"});
        QCOMPARE(table.rowHeight(5), 44);
        QVERIFY(rowWidget(table, 5));
        QVERIFY(!rowWidget(table, 5)->isCompact());
        // The row's widget sits on a cell that spans all four columns of a local list.
        QCOMPARE(table.columnSpan(5, 0), 4);

        table.setPlayState(5, 2);
        // The flag is false for state 1, playing, and true for state 2, paused. A paused row stays
        // expanded.
        QCOMPARE(log.take().filter(QStringLiteral("sigInfoState")), QStringList{"sigInfoState(5,true)"});
        QCOMPARE(table.rowHeight(5), 44);

        // An unplayable row: red, numbered, no playing row any more.
        table.setPlayState(7, 4);
        QCOMPARE(table.playingRow(), -1);
        QCOMPARE(table.model()->data(table.model()->index(7, 1), Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));
        QCOMPARE(cell(table.model(), 7, 0), QStringLiteral("8"));
        QCOMPARE(table.rowHeight(7), 25);
        QVERIFY(!rowWidget(table, 7));
        // The scroll bar counts rows, not pixels. At height 304 the table has 304 / 25 + 1 = 13
        // rows, half of that is 6, and 7 - 6 = 1 becomes the top row.
        QCOMPARE(table.verticalScrollBar()->value(), qMax(0, 7 - (table.height() / 25 + 1) / 2));

        // A negative row changes nothing.
        const int scroll = table.verticalScrollBar()->value();
        table.setPlayState(-1, 4);
        QCOMPARE(table.verticalScrollBar()->value(), scroll);
        QCOMPARE(PlayListModel::errorSongs(), QVector<int>{7});
        // Row 30 is one past the last of the 30 rows, and it must not become the playing row.
        table.setPlayState(30, 1);
        QCOMPARE(table.playingRow(), -1);
    }

    void thePlayingRowIsScrolledToTheMiddle()
    {
        ShownTable shown(100, CPlayListTableView::LocalList, QSize(312, 300));
        shown.table.setPlayState(50, 1);
        // This 44 is a row, not the height of a playing row: (300 / 25 + 1) / 2 = 6, and 50 - 6 =
        // 44 is the row at the top.
        QCOMPARE(shown.table.verticalScrollBar()->value(), 44);
    }

    // Near either end the middle cannot be reached: the row still shows
    // whole, at its playing height.
    void thePlayingRowShowsWhole_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::newRow("middle") << 100 << 50;
        // The row grows from 25 to 44 pixels when it starts to play, so at the end of the list a
        // scroll position that showed it whole before may cut off its lower 19.
        QTest::newRow("last row") << 48 << 47;
        QTest::newRow("next to last") << 48 << 46;
        QTest::newRow("first row") << 48 << 0;
    }
    void thePlayingRowShowsWhole()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        ShownTable shown(rows, CPlayListTableView::LocalList, QSize(312, 280));
        shown.table.setPlayState(row, 1);
        QCoreApplication::processEvents();
        const QRect place = shown.table.visualRect(shown.table.model()->index(row, 0));
        // Makes sure the rectangle is that of the expanded row. At 25 pixels the next check would
        // pass without proving anything.
        QVERIFY(place.height() > 25);
        QVERIFY2(place.top() >= 0 && place.bottom() < shown.table.viewport()->height(),
                 qPrintable(QStringLiteral("%1..%2 in %3").arg(place.top()).arg(place.bottom())
                                .arg(shown.table.viewport()->height())));
    }

    void aDoubleClickMovesThePlayingRow()
    {
        ShownTable shown(20);
        CPlayListTableView &table = shown.table;
        table.setPlayState(2, 1);
        QSignalSpy play(&table, &CPlayListTableView::sendPlayPause);
        // A real double-click begins with a plain click. Sending both shows that the first click
        // does not play the row, because one sendPlayPause is expected in all.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(table, 6));
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(table, 6));
        QCOMPARE(play.count(), 1);
        QCOMPARE(play.at(0), (QList<QVariant>{6, 1}));
        QCOMPARE(table.playingRow(), 6);
        // The old row has to give up both its height and its widget, or two rows would look as if
        // they were playing.
        QCOMPARE(table.rowHeight(2), 25);
        QVERIFY(!rowWidget(table, 2));
        QCOMPARE(table.rowHeight(6), 44);
        QVERIFY(rowWidget(table, 6));
        // The back-end's answer, queued behind the click, changes nothing.
        table.setPlayState(6, 1);
        QCOMPARE(table.rowHeight(6), 44);
    }

    void favouriteRowsHandTitleAndSingerToTheirWidget()
    {
        // The first title contains the separator itself. Its cell shows "A ~ B ~ C", and splitting
        // that text at the first separator would give "A", so the widget has to receive the title
        // and singer as the song holds them.
        CPlayListTableView table(nullptr, {node(QStringLiteral("A ~ B"), QStringLiteral("C")),
                                           node(QStringLiteral("Plain"), QString())},
                                 CPlayListTableView::FavouriteLists);
        table.show();
        table.setPlayState(0, 1);
        QCOMPARE(rowWidget(table, 0)->getSongName(), QStringLiteral("A ~ B"));
        QCOMPARE(rowWidget(table, 0)->getSingerName(), QStringLiteral("C"));
        table.setPlayState(1, 1);
        QCOMPARE(rowWidget(table, 1)->getSongName(), QStringLiteral("Plain"));
        // With no artist the title stands in for the singer too.
        QCOMPARE(rowWidget(table, 1)->getSingerName(), QStringLiteral("Plain"));
    }

    void appendedRowsKeepThePlayingRow()
    {
        ShownTable shown(5);
        CPlayListTableView &table = shown.table;
        table.setPlayState(3, 2);
        SignalLog log;
        // The log starts after setPlayState(), so the entry expected below is a new signal sent by
        // the append. It tells the row's widget again that the row is paused.
        log.watch(&table);
        table.addSongs(songs(4));
        QCOMPARE(table.rowCount(), 9);
        QCOMPARE(table.rowHeight(3), 44);
        QVERIFY(rowWidget(table, 3));
        QVERIFY(!rowWidget(table, 3)->isCompact());
        QCOMPARE(log.take().filter(QStringLiteral("sigInfoState")), QStringList{"sigInfoState(3,true)"});
    }

    // A new row list forgets the playing row; the back-end's next play state
    // gives it its widget again, also when the row kept its number.
    void newRowsThenThePlayStateRebuildThePlayingRow()
    {
        ShownTable shown(5);
        CPlayListTableView &table = shown.table;
        table.setPlayState(3, 1);
        // The new list must drop everything that belonged to row 3, although the row still exists
        // among the six: playing row, height and widget.
        table.initModel(songs(6), CPlayListTableView::LocalList);
        QCOMPARE(table.playingRow(), -1);
        for (int row = 0; row < 6; ++row)
            QCOMPARE(table.rowHeight(row), 25);
        QVERIFY(!rowWidget(table, 3));
        // The same row and state as before. A repeat is normally silent, but the playing row is -1
        // by now, so this counts as a change and builds the widget again.
        table.setPlayState(3, 1);
        QCOMPARE(table.rowHeight(3), 44);
        QVERIFY(rowWidget(table, 3));
        QVERIFY(!rowWidget(table, 3)->isCompact());
        QCOMPARE(rowWidget(table, 3)->getSongName(), QStringLiteral("Song 3"));
    }

    // The list the table shows, handed again, keeps its model; the table
    // forgets what a new model would make it forget. Rows it changed since
    // (an append) make a new model.
    void theSameRowsKeepTheirModel()
    {
        const QList<MainLabelNode> rows = songs(60);
        // Touches everything a new model has to reset: playing row, unplayable mark, selection,
        // scroll position and the hover widget. The hover is handled from the event queue, hence
        // the events processed at the end.
        const auto prepare = [&rows](CPlayListTableView &table) {
            table.initModel(rows, CPlayListTableView::LocalList);
            table.setPlayState(5, 1);
            table.setErrorState({7});
            table.setSelectedRows({3});
            table.verticalScrollBar()->setValue(20);
            emit table.entered(table.model()->index(22, 1));
            QCoreApplication::processEvents();
        };
        // Turns all that could be left over into one list of strings, so a difference shows up in
        // a single comparison. The last entry is the size of the shared mark list.
        const auto state = [](CPlayListTableView &table) {
            return QStringList{QString::number(table.verticalScrollBar()->value()),
                               QString::number(table.getSelectedRows().size()), QString::number(table.playingRow()),
                               QString::number(table.rowHeight(5)), QString::number(table.columnSpan(5, 0)),
                               QString::number(table.columnSpan(22, 0)), QString::number(!table.rowWidget(5)),
                               QString::number(!table.rowWidget(22)), cell(table.model(), 22, 0),
                               QString::number(PlayListModel::errorSongs().size())};
        };
        // The reference case: a table that does get a new model. Its state is read before the
        // second table is prepared, since that marks row 7 again in the list both tables share.
        ShownTable renewed(0);
        prepare(renewed.table);
        const QAbstractItemModel *before = renewed.table.model();
        renewed.table.setRows(songs(60), CPlayListTableView::LocalList);  // equal, not the same
        QVERIFY(renewed.table.model() != before);
        const QStringList fresh = state(renewed.table);

        ShownTable kept(0);
        prepare(kept.table);
        const QAbstractItemModel *model = kept.table.model();
        // The very list the table was given, not just an equal one, so the model may stay. The
        // state must still match that of the renewed table.
        kept.table.setRows(rows, CPlayListTableView::LocalList);
        QCOMPARE(kept.table.model(), model);
        QCOMPARE(state(kept.table), fresh);
        kept.table.setPlayState(5, 1);
        QCOMPARE(kept.table.rowHeight(5), 44);
        QVERIFY(kept.table.rowWidget(5));

        // The table now shows 61 rows, so the original list no longer describes it. Keeping the
        // model here would leave the appended song in view; the count of 60 shows that it is gone.
        kept.table.addSongs(songs(1));
        kept.table.setRows(rows, CPlayListTableView::LocalList);
        QVERIFY(kept.table.model() != model);
        QCOMPARE(kept.table.rowCount(), 60);
    }

    // The shown rows sorted keep the model: its rows move, and the table
    // shows and forgets exactly what a new model of the sorted rows would.
    void sortedRowsMoveInTheirModel()
    {
        using Reorder = Harmovo::ListReorder<MainLabelNode>;
        const QList<MainLabelNode> rows = songs(60);
        // Reverses the list: new row r holds old row 59 - r. The later numbers follow from this:
        // row 5 shows "Song 54", and old row 10 ends up at 49.
        QVector<int> order;
        for (int row = 59; row >= 0; --row)
            order << row;
        const QList<MainLabelNode> sorted = Reorder::apply(order, rows);
        const auto prepare = [&rows](CPlayListTableView &table) {
            table.initModel(rows, CPlayListTableView::LocalList);
            table.setPlayState(5, 1);
            table.setErrorState({7});
            table.setSelectedRows({3});
            emit table.entered(table.model()->index(22, 1));
            QCoreApplication::processEvents();
        };
        // Adds the text of every cell, because here the order of the rows matters too. The scroll
        // position is not part of this comparison.
        const auto state = [](CPlayListTableView &table) {
            QStringList texts{QString::number(table.getSelectedRows().size()), QString::number(table.playingRow()),
                              QString::number(table.rowHeight(5)), QString::number(table.columnSpan(5, 0)),
                              QString::number(!table.rowWidget(5)), QString::number(!table.rowWidget(22)),
                              QString::number(PlayListModel::errorSongs().size())};
            for (int row = 0; row < table.rowCount(); ++row)
                for (int column = 0; column < table.columnCount(); ++column)
                    texts << cell(table.model(), row, column);
            return texts;
        };
        ShownTable renewed(0);
        prepare(renewed.table);
        renewed.table.setRows(sorted, CPlayListTableView::LocalList);
        const QStringList fresh = state(renewed.table);

        ShownTable kept(0);
        prepare(kept.table);
        const QAbstractItemModel *model = kept.table.model();
        // A persistent index follows its row only if the model reports the move properly. After
        // the reversal it has to be at row 49, still in column 2.
        const QPersistentModelIndex followed(model->index(10, 2));
        // The note tells setRows() that the second list is the first one in this order. It must
        // come before the call, and it holds for exactly these two lists.
        Reorder::note(rows, sorted, order);
        kept.table.setRows(sorted, CPlayListTableView::LocalList);
        QCOMPARE(kept.table.model(), model);
        QCOMPARE(state(kept.table), fresh);
        QCOMPARE(followed.row(), 49);
        QCOMPARE(followed.column(), 2);
        kept.table.setPlayState(5, 1);
        QCOMPARE(kept.table.rowHeight(5), 44);
        QCOMPARE(kept.table.rowWidget(5)->getSongName(), QStringLiteral("Song 54"));

        // A note about other lists is no reason to keep the model.
        const QList<MainLabelNode> again = Reorder::apply(order, sorted);
        kept.table.setRows(again, CPlayListTableView::LocalList);
        QVERIFY(kept.table.model() != model);
        QCOMPARE(cell(kept.table.model(), 0, 1), QStringLiteral("Song 0"));
        // The note is not tied to a table and would outlast this test, so it is dropped here.
        Reorder::forget();
    }

    // Selection and columns.

    void selectedRowsAreExactlyThoseGiven()
    {
        ShownTable shown(12);
        // Two neighbours and two single rows, given out of order. The answer comes back in
        // ascending order, with no rows in between picked up.
        shown.table.setSelectedRows({9, 2, 3, 7});
        QCOMPARE(shown.table.getSelectedRows(), (QList<int>{2, 3, 7, 9}));
        // Replaces the selection instead of adding to it; the empty list below clears it.
        shown.table.setSelectedRows({1});
        QCOMPARE(shown.table.getSelectedRows(), QList<int>{1});
        shown.table.setSelectedRows({});
        QVERIFY(shown.table.getSelectedRows().isEmpty());
    }

    void theNumberColumnFitsTheRowCount()
    {
        ShownTable few(3);
        QCOMPARE(few.table.columnWidth(0), 20);
        ShownTable many(1000);
        QFont font(QStringLiteral("Arial Black"));
        font.setPixelSize(21);
        const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("1000"));
        // The column is never narrower than 20, which is what three rows get. getRowNumberWidth()
        // returns the measured width without that lower limit, so the two are compared separately.
        QCOMPARE(many.table.columnWidth(0), qMax(width, 20));
        QCOMPARE(many.table.getRowNumberWidth(), width);
    }

    // The duration column is as wide as Qt's own measuring of its texts
    // finds, for rows in view and past them, fresh and after rows were added.
    void theDurationColumnFitsItsTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("local") << int(CPlayListTableView::LocalList);
        QTest::newRow("favourites") << int(CPlayListTableView::FavouriteLists);
    }
    void theDurationColumnFitsItsTexts()
    {
        QFETCH(int, type);
        QList<MainLabelNode> rows;
        // Ordinary durations look alike: i = 25 gives "05:14", from 25 % 10 = 5 and 25 % 7 = 4.
        // Row 1400 alone has the longer form with hours, far below the first view.
        for (int i = 0; i < 1500; ++i)
            rows << node(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"),
                         i == 1400 ? QStringLiteral("1:01:59") : QStringLiteral("0%1:1%2").arg(i % 10).arg(i % 7));
        ShownTable shown(0, type);
        CPlayListTableView &table = shown.table;
        table.initModel(rows, type);
        const int duration = table.columnCount() - 1;
        // Reads the table's own width first, then lets Qt measure the column with a plain
        // delegate. The measuring resizes the column, so the order cannot be swapped. The table's
        // delegate goes back before the plain one is destroyed at the end of the lambda.
        const auto measured = [&] {
            const int ours = table.columnWidth(duration);
            QAbstractItemDelegate *own = table.itemDelegate();
            QStyledItemDelegate plain;
            table.setItemDelegate(&plain);
            table.resizeColumnToContents(duration);
            const int plainWidth = table.columnWidth(duration);
            table.setItemDelegate(own);
            return qMakePair(ours, plainWidth);
        };
        auto widths = measured();
        QCOMPARE(widths.first, widths.second);
        QCoreApplication::processEvents();
        // By default Qt measures up to 1000 rows around the visible ones. From the top that does
        // not reach the long text in row 1400; from row 1300 it does, so the width expected now is
        // another one.
        table.verticalScrollBar()->setValue(1300);
        QCOMPARE(table.verticalScrollBar()->value(), 1300);
        // One pixel is enough for a resize event, and it comes after the scroll, so the width
        // compared next is the one the table sets for its new position.
        table.resize(table.width(), table.height() + 1);
        widths = measured();
        QCOMPARE(widths.first, widths.second);
        table.addSongs({node(QStringLiteral("Long"), QStringLiteral("Artist"), QStringLiteral("10:00:00"))});
        QAbstractItemDelegate *own = table.itemDelegate();
        QStyledItemDelegate plain;
        table.setItemDelegate(&plain);
        // The appended song has index 1500. Its cell is measured alone, again with a plain
        // delegate that is taken out before it is destroyed.
        const int added = table.sizeHintForIndex(table.model()->index(1500, duration)).width();
        table.setItemDelegate(own);
        // The new text has to be wider than all before it, or the last comparison would pass
        // without the column having grown.
        QVERIFY(added > widths.first);
        QCOMPARE(table.columnWidth(duration), added);
    }

    // Drag and drop.

    void dragFormats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("dropped");
        const QStringList none;
        const QStringList local{"file:///music/a.mp3"};
        for (int type : {1, 2, 3}) {
            // Type 3 takes no files from outside. In the mixed case the remote URL is left out and
            // the local one is still delivered.
            const bool urlsTaken = type != 3;
            QTest::addRow("type %d file manager", type) << type << "file manager" << urlsTaken
                                                        << (urlsTaken ? local : none);
            QTest::addRow("type %d remote only", type) << type << "remote" << false << none;
            QTest::addRow("type %d mixed", type) << type << "mixed" << urlsTaken << (urlsTaken ? local : none);
            QTest::addRow("type %d own rows", type) << type << "own rows" << true << none;
            // Rows of another view carry the same format: no move here.
            QTest::addRow("type %d rows from elsewhere", type) << type << "rows" << false << none;
            QTest::addRow("type %d plain text", type) << type << "text" << false << none;
        }
    }

    void dragFormats()
    {
        QFETCH(int, type);
        QFETCH(QString, data);
        QFETCH(bool, accepted);
        QFETCH(QStringList, dropped);
        ShownTable shown(4, type);
        CPlayListTableView &table = shown.table;
        QScopedPointer<QMimeData> mime;
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/music/a.mp3"));
        const QUrl remote(QStringLiteral("http://example.com/b.mp3"));
        if (data == "file manager")
            mime.reset(fileManagerData({file}));
        else if (data == "remote")
            mime.reset(fileManagerData({remote}));
        else if (data == "mixed")
            mime.reset(fileManagerData({remote, file}));
        else if (data == "rows" || data == "own rows")
            mime.reset(internalRows(table, 1));
        else {
            mime.reset(new QMimeData);
            mime->setText(QStringLiteral("words"));
        }
        QSignalSpy fromOther(&table, &CPlayListTableView::dropFromOther);
        QSignalSpy moved(&table, &CPlayListTableView::sendDropFromTo);
        // Every step is sent, whatever the answers: a drop ends what an
        // enter began.
        QList<bool> taken;
        bool lineShown = false;
        const auto dragOver = [&] {
            taken << drag(table, QEvent::DragEnter, rowPoint(table, 2), mime.data());
            // Read between the enter and the move, so the line must appear with the enter already.
            // After the drop it has to be hidden, whether the drag was accepted or not.
            lineShown = table.dropLine()->isVisible();
            taken << drag(table, QEvent::DragMove, rowPoint(table, 2), mime.data());
            taken << drag(table, QEvent::Drop, rowPoint(table, 2), mime.data());
        };
        if (data == "own rows")
            QVERIFY(HarmovoTest::duringViewDrag(&table, rowPoint(table, 1), dragOver));
        else
            dragOver();
        QCOMPARE(taken, (QList<bool>{accepted, accepted, accepted}));
        QCOMPARE(lineShown, accepted);
        QVERIFY(!table.dropLine()->isVisible());
        // Files go out through dropFromOther and the table's own rows through sendDropFromTo; one
        // drop never raises both.
        QCOMPARE(moved.count(), data == "own rows" ? 1 : 0);
        if (dropped.isEmpty()) {
            QCOMPARE(fromOther.count(), 0);
            return;
        }
        QCOMPARE(fromOther.count(), 1);
        QStringList urls;
        for (const QUrl &url : fromOther.at(0).at(0).value<QList<QUrl>>())
            urls << url.toString();
        QCOMPARE(urls, dropped);
        // The second argument is the row under the pointer, 2 in this test.
        QCOMPARE(fromOther.at(0).at(1).toInt(), 2);
    }

    void rowsDroppedGiveTheirTarget()
    {
        ShownTable shown(5);
        CPlayListTableView &table = shown.table;
        QScopedPointer<QMimeData> rows(internalRows(table, 0));
        QSignalSpy moved(&table, &CPlayListTableView::sendDropFromTo);
        table.setSelectedRows({0});

        const auto dropAt = [&](QPoint enter, QPoint at) {
            QVERIFY(HarmovoTest::duringViewDrag(&table, rowPoint(table, 0), [&] {
                drag(table, QEvent::DragEnter, enter, rows.data());
                drag(table, QEvent::DragMove, at, rows.data());
                drag(table, QEvent::Drop, at, rows.data());
            }));
        };
        dropAt(rowPoint(table, 0), rowPoint(table, 3));
        // The five rows end at 125 pixels, so this point lies on empty ground. The target is then
        // 5, the row count, which means after the last row.
        dropAt(rowPoint(table, 0), QPoint(40, table.viewport()->height() - 20));  // below the rows
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.at(0).at(0).value<QList<int>>(), QList<int>{0});
        QCOMPARE(moved.at(0).at(1).toInt(), 3);
        QCOMPARE(moved.at(1).at(1).toInt(), 5);

        // Rows that came back in below the rows send nothing.
        dropAt(QPoint(40, table.viewport()->height() - 20), rowPoint(table, 2));
        QCOMPARE(moved.count(), 2);
    }

    void theLastRowNearTheBottomMeansAfterIt()
    {
        // Five rows fill the table but for a few pixels.
        ShownTable shown(5, CPlayListTableView::LocalList, QSize(312, 5 * 25 + 4));
        CPlayListTableView &table = shown.table;
        QScopedPointer<QMimeData> rows(internalRows(table, 0));
        QSignalSpy moved(&table, &CPlayListTableView::sendDropFromTo);
        // The table's height turned into viewport coordinates, then 5 pixels up. With a one-pixel
        // frame that is 129 - 1 - 5 = 123, inside row 4, which covers 100 to 124. The check that
        // follows makes sure of the row.
        const QPoint nearBottom(40, table.height() - table.viewport()->y() - 5);
        QCOMPARE(table.rowAt(nearBottom.y()), 4);
        // Both points are in row 4. The first is close to the table's lower edge and gives target
        // 5, after the row; the second is 2 pixels below the row's top and gives 4.
        for (const QPoint &at : {nearBottom, QPoint(40, table.rowViewportPosition(4) + 2)}) {
            QVERIFY(HarmovoTest::duringViewDrag(&table, rowPoint(table, 1), [&] {
                drag(table, QEvent::DragEnter, rowPoint(table, 1), rows.data());
                drag(table, QEvent::Drop, at, rows.data());
            }));
        }
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.at(0).at(1).toInt(), 5);
        QCOMPARE(moved.at(1).at(1).toInt(), 4);
    }

    void onlyADragStartedHereScrolls()
    {
        ShownTable shown(60);
        CPlayListTableView &table = shown.table;
        QScopedPointer<QMimeData> rows(internalRows(table, 0));
        // Two pixels above the table's lower edge, in viewport coordinates, where a drag makes the
        // list scroll.
        const QPoint bottom(40, table.height() - table.viewport()->y() - 2);
        const auto dragToTheBottom = [&] {
            drag(table, QEvent::DragEnter, rowPoint(table, 1), rows.data());
            drag(table, QEvent::DragMove, bottom, rows.data());
            drag(table, QEvent::DragMove, bottom, rows.data());
            drag(table, QEvent::DragLeave, bottom, rows.data());
        };
        QVERIFY(HarmovoTest::duringViewDrag(&table, rowPoint(table, 1), dragToTheBottom));
        // One row for each of the two moves at the edge.
        QCOMPARE(table.verticalScrollBar()->value(), 2);

        // That drag ended outside: a later one that no press here began
        // does not scroll, even with rows of this table.
        table.verticalScrollBar()->setValue(0);
        QVERIFY(HarmovoTest::duringDragFrom(&table, dragToTheBottom));
        QCOMPARE(table.verticalScrollBar()->value(), 0);
    }

    // Rows dragged from another table, or a list name dragged a little too
    // far, are refused: they move none of this table's songs.
    void itemDragsFromOtherViewsMoveNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("another table") << "table";
        QTest::newRow("the favourite list names") << "names";
    }

    void itemDragsFromOtherViewsMoveNothing()
    {
        QFETCH(QString, source);
        ShownTable target(5, CPlayListTableView::FavouriteLists);
        target.table.move(0, 0);
        // Gives the target something it could move by mistake. The selection is compared again at
        // the end, since a refused drag must leave it alone.
        target.table.setSelectedRows({0, 1});
        ShownTable other(5);
        // The three windows are placed so that they do not overlap: the other table below the
        // target, the list names to its right.
        other.table.move(0, 320);
        MyFavorList names(nullptr, nullptr, {QStringLiteral("A"), QStringLiteral("B")});
        names.setGeometry(320, 0, 85, 200);
        names.show();
        QAbstractItemView *from = source == QLatin1String("table") ? static_cast<QAbstractItemView *>(&other.table)
                                                                   : static_cast<QAbstractItemView *>(&names);
        const QPoint pressed = from->visualRect(from->model()->index(1, 0)).center();
        // Taken from the source's own model, so the data is what a real drag from that view would
        // carry.
        QScopedPointer<QMimeData> data(from->model()->mimeData({from->model()->index(1, 0)}));
        QSignalSpy moved(&target.table, &CPlayListTableView::sendDropFromTo);
        QSignalSpy movedThere(&other.table, &CPlayListTableView::sendDropFromTo);
        QList<bool> taken;
        QVERIFY(HarmovoTest::duringViewDrag(from, pressed, [&] {
            for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop})
                taken << drag(target.table, type, rowPoint(target.table, 3), data.data());
        }));
        QCOMPARE(taken, (QList<bool>{false, false, false}));
        QVERIFY(!target.table.dropLine()->isVisible());
        QCOMPARE(moved.count(), 0);
        // The source must stay quiet as well, not just the table under the pointer.
        QCOMPARE(movedThere.count(), 0);
        QCOMPARE(target.table.getSelectedRows(), (QList<int>{0, 1}));
    }

    // A press on the hover widget's body and a drag, as the window system
    // delivers them (to the widget under the pointer, which holds the
    // mouse): the pressed row moves, or the selection when it holds that row.
    void aDragFromARowWidgetMovesItsRow_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QList<int>>("moved");
        QTest::newRow("nothing selected") << QList<int>{} << 4 << QList<int>{4};
        QTest::newRow("another row selected") << QList<int>{1} << 4 << QList<int>{4};
        QTest::newRow("the row in the selection") << QList<int>{3, 4} << 4 << QList<int>{3, 4};
    }

    void aDragFromARowWidgetMovesItsRow()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, pressed);
        QFETCH(QList<int>, moved);
        ShownTable shown(8);
        CPlayListTableView &table = shown.table;
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setSelectedRows(selected);
        // The hover widget opens when the queue is processed, not inside this emit, so rowWidget()
        // is asked only after the events have run.
        emit table.entered(table.model()->index(pressed, 1));
        QCoreApplication::processEvents();
        CPlayListDelegateUi *widget = table.rowWidget(pressed);
        QVERIFY(widget);
        // On the title, just left of the artist column: the child there
        // takes the press and, holding the mouse, every move after it. The
        // first move crosses into the next column of the same row, and the
        // view reports that cell entered.
        const int border = table.columnViewportPosition(2);
        const QPoint at(border - 3, 12);
        // A guarded pointer, because the child could be deleted while the mouse is held. It has to
        // be a child other than a button, as a press on a button would be a click and not the
        // start of a drag.
        QPointer<QWidget> target = widget->childAt(at);
        QVERIFY(target && target != widget && !qobject_cast<QPushButton *>(target.data()));
        const QPoint local = target->mapFrom(widget, at);
        const auto send = [&target](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        };

        QSignalSpy drops(&table, &CPlayListTableView::sendDropFromTo);
        QSignalSpy entered(&table, &QAbstractItemView::entered);
        // The data names row 0 although row 4 is pressed. The expected lists contain 4, so the
        // rows to move come from the press and the selection, not from the dropped data.
        QScopedPointer<QMimeData> rows(internalRows(table, 0));
        send(QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
        // Six pixels cross the column border, from 3 before it to 3 past it, yet stay below Qt's
        // default drag distance of 10. The later move of 30 downwards goes beyond it and starts
        // the drag.
        send(QEvent::MouseMove, local + QPoint(6, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(entered.count(), 1);
        QCoreApplication::processEvents();
        // The widget holding the mouse is still there, over its row.
        QVERIFY(target && target->isVisible());
        QCOMPARE(table.rowWidget(pressed), widget);
        // The first function makes the move that starts the drag, the second runs while it is
        // under way. The result tells whether a drag took place.
        const bool dragged = HarmovoTest::runInDrag(&table, [&] {
            send(QEvent::MouseMove, local + QPoint(6, 30), Qt::NoButton, Qt::LeftButton);
        }, [&] {
            drag(table, QEvent::DragEnter, rowPoint(table, pressed), rows.data());
            drag(table, QEvent::Drop, rowPoint(table, 0), rows.data());
        });
        // A drag that did not start leaves the button pressed. Releasing it before the check fails
        // keeps the held mouse from disturbing later tests.
        if (!dragged && target)
            send(QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
        QVERIFY(dragged);
        QCOMPARE(drops.count(), 1);
        QCOMPARE(drops.at(0).at(0).value<QList<int>>(), moved);
        QCOMPARE(drops.at(0).at(1).toInt(), 0);
    }

    // A double-click on the hover widget plays its row: the row gets a
    // widget of its own, expanded, and the hover widget is compact again on
    // the next row it covers.
    void aDoubleClickedHoverWidgetHandsItsRowAWidgetOfItsOwn()
    {
        ShownTable shown(20);
        CPlayListTableView &table = shown.table;
        emit table.entered(table.model()->index(6, 1));
        QCoreApplication::processEvents();
        CPlayListDelegateUi *hover = table.rowWidget(6);
        QVERIFY(hover && hover->isCompact());
        QSignalSpy play(&table, &CPlayListTableView::sendPlayPause);
        QTest::mouseDClick(hover, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
        QCOMPARE(play.count(), 1);
        QCOMPARE(play.at(0), (QList<QVariant>{6, 1}));
        QCOMPARE(table.playingRow(), 6);
        QCOMPARE(table.rowHeight(6), 44);
        CPlayListDelegateUi *playing = table.rowWidget(6);
        // Two different widgets: the one that was hovering is hidden, and the playing row has its
        // own. Otherwise the next hover would take the playing row's widget away.
        QVERIFY(playing && playing != hover);
        QVERIFY(!playing->isCompact());
        QVERIFY(!hover->isVisible());

        emit table.entered(table.model()->index(8, 1));
        QCoreApplication::processEvents();
        // The same object as before, moved to row 8 and back to 25 pixels. The double-click had
        // expanded it, so the compact state has to be restored.
        QCOMPARE(table.rowWidget(8), hover);
        QVERIFY(hover->isCompact());
        QCOMPARE(hover->height(), 25);
        QCOMPARE(hover->row(), 8);
        QCOMPARE(table.rowWidget(6), playing);
    }

    // Rows entered in a burst, before the queue drains: the card is asked for
    // and the row widget opened once, for the last row.
    void aBurstOfHoversTakesItsLastRow()
    {
        ShownTable shown(30);
        CPlayListTableView &table = shown.table;
        QSignalSpy asked(&table, &CPlayListTableView::sendSongInfo);
        for (int row : {3, 4, 5, 6})
            emit table.entered(table.model()->index(row, 1));
        // Nothing is asked while the signals arrive; the work waits for the event queue.
        QCOMPARE(asked.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), 6);
        QVERIFY(table.rowWidget(6));
        QVERIFY(!table.rowWidget(3));
        QCOMPARE(table.columnSpan(6, 0), 4);
        QCOMPARE(table.columnSpan(3, 0), 1);
        // The number is blanked under the open row widget. Row 3 was entered but passed over, so
        // it keeps its number and its separate cells.
        QCOMPARE(cell(table.model(), 6, 0), QString());
        QCOMPARE(cell(table.model(), 3, 0), QStringLiteral("4"));
    }

    // A hover queued for the old model arrives after that model is gone: the
    // slot takes only the row, checked against the rows shown now.
    void aQueuedEnteredAfterANewModelIsHarmless()
    {
        ShownTable shown(10);
        CPlayListTableView &table = shown.table;
        const QPointer<QAbstractItemModel> old = table.model();
        // Row 8 is valid in the old model and past the end of the new one, which has three rows.
        // Row 1, emitted next, exists in both.
        emit table.entered(old->index(8, 0));
        emit table.entered(old->index(1, 0));
        table.initModel({node(QStringLiteral("New 0")), node(QStringLiteral("New 1")), node(QStringLiteral("New 2"))},
                        CPlayListTableView::LocalList);
        // Deletes the old model now, ahead of the queued hovers, so that they really do arrive
        // after it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QCoreApplication::processEvents();
        // Row 8 must be dropped and not moved to the last row, 2. Row 1 opens normally and shows
        // the new song's title.
        QVERIFY(!rowWidget(table, 2));
        QVERIFY(rowWidget(table, 1));
        QVERIFY(rowWidget(table, 1)->isCompact());
        QCOMPARE(rowWidget(table, 1)->getSongName(), QStringLiteral("New 1"));
    }
};

HARMOVO_TEST_MAIN(SongTableTest)
#include "tst_songtable.moc"
