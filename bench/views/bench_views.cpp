// The playlist views: a song table given its rows, rows appended one by
// one, unplayable marks arriving queued, the pointer crossing rows and
// large selections, beside a plain QTableView over a flat string model of
// the same rows (the floor); the compact-mode list handed the whole queue
// and one play state, beside a QStandardItemModel of the same texts.

#include "app/core/BundlePaths.h"
#include "app/core/TypeConvert.h"
#include "app/views/CMiniControl.h"
#include "app/views/CMiniTableView.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/NewPlayList.h"
#include "app/views/PlayListModel.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Mixes Chinese and Latin text so that both scripts are laid out. Titles alternate by parity,
// every third artist is Latin, and the seconds wrap at 60: row 65 is "晴天 65" by "周杰伦" with
// "04:05".
QList<MainLabelNode> songs(int count)
{
    QList<MainLabelNode> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        MainLabelNode node;
        node.title = (i % 2 ? QStringLiteral("晴天 %1") : QStringLiteral("Morning Light %1")).arg(i);
        node.artist = i % 3 ? QStringLiteral("周杰伦") : QStringLiteral("The Harbour");
        node.duration = QStringLiteral("04:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        rows << node;
    }
    return rows;
}

// The floor: the same display strings, nothing else.
class FlatModel : public QAbstractTableModel
{
public:
    // Cells lie row after row, four to a song, with the number counted from 1. data() finds a cell
    // at row * 4 + column: row 2, column 3 is cell 11, the third song's duration.
    explicit FlatModel(const QList<MainLabelNode> &rows)
    {
        for (int i = 0; i < rows.size(); ++i)
            m_cells << QString::number(i + 1) << rows.at(i).title << rows.at(i).artist << rows.at(i).duration;
    }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return m_cells.size() / 4; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_cells.at(index.row() * 4 + index.column())) : QVariant();
    }

private:
    QList<QString> m_cells;
};

// A local-list table as the panel shows it.
struct Table
{
    // Shows the view and processes events at once, so the first layout and paint are over before a
    // benchmark starts timing. The size is the same as that of the plain table and the cell list.
    Table()
        : view(nullptr, {}, CPlayListTableView::LocalList)
    {
        view.resize(312, 304);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
        QCoreApplication::processEvents();
    }
    CPlayListTableView view;
};

// Carries out everything an operation left pending. processEvents() does not deliver deferred
// deletes when called outside a running event loop, so they are sent explicitly; otherwise objects
// released with deleteLater() would pile up over the iterations.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_InitModel(benchmark::State &state)
{
    const QList<MainLabelNode> rows = songs(int(state.range(0)));
    Table table;
    for (auto _ : state) {
        // Each pass replaces the rows of the previous one, so from the second iteration on the
        // time also covers letting go of the old rows.
        table.view.initModel(rows, CPlayListTableView::LocalList);
        settle();
    }
}

void BM_FloorPlainTable(benchmark::State &state)
{
    const QList<MainLabelNode> rows = songs(int(state.range(0)));
    QTableView view;
    view.resize(312, 304);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto *model = new FlatModel(rows);
        // setModel() does not delete the model it replaces, so the old one is kept and deleted
        // after the swap. In the first iteration it is null, and deleting null does nothing.
        QAbstractItemModel *old = view.model();
        view.setModel(model);
        view.resizeColumnToContents(3);
        delete old;
        settle();
    }
}

void BM_AppendOneSongAtATime(benchmark::State &state)
{
    const QList<MainLabelNode> base = songs(10000);
    const QList<MainLabelNode> one = songs(1);
    Table table;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts again from 10,000 rows with row 20 playing, so each iteration grows the table
        // from 10,000 to 11,000 and does not build on the last.
        table.view.initModel(base, CPlayListTableView::LocalList);
        table.view.setPlayState(20, CPlayListTableView::Playing);
        settle();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            table.view.addSongs(one);
        // Settles once after all 1,000 calls, so events that Qt can merge, such as repaints, are
        // handled together and not per song.
        settle();
    }
}

// The table-widget list: its own cells for every row.
struct CellList
{
    CellList()
        : list({}, nullptr)
    {
        list.resize(312, 304);
        list.setBGPic(QStringLiteral("Resource/pottery"));
        list.show();
        QCoreApplication::processEvents();
    }
    NewPlayList list;
};

void BM_CellListInit(benchmark::State &state)
{
    const QList<MainLabelNode> rows = songs(int(state.range(0)));
    CellList cells;
    for (auto _ : state) {
        cells.list.initList(rows);
        settle();
    }
}

// The same growth from 10,000 to 11,000 rows as BM_AppendOneSongAtATime, for the table-widget list
// and without a playing row. respAddSong takes a single song, not a list.
void BM_CellListAddOneSongAtATime(benchmark::State &state)
{
    const QList<MainLabelNode> base = songs(10000);
    const MainLabelNode one = songs(1).first();
    CellList cells;
    for (auto _ : state) {
        state.PauseTiming();
        cells.list.initList(base);
        settle();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            cells.list.respAddSong(one);
        settle();
    }
}

void BM_QueuedUnplayableMarks(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<MainLabelNode> rows = songs(count);
    Table table;
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh rows for each iteration, so the marks are set on unmarked songs again.
        table.view.initModel(rows, CPlayListTableView::LocalList);
        settle();
        state.ResumeTiming();
        // Posts one queued call per row, and settle() then delivers them all; both parts are
        // timed. i is captured by value because the calls run after this loop has ended, while
        // table is captured by reference and outlives them.
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(&table.view, [&table, i] { table.view.setPlayState(i, 4); },
                                      Qt::QueuedConnection);
        settle();
    }
}

void BM_HoverAcross50Rows(benchmark::State &state)
{
    Table table;
    table.view.initModel(songs(int(state.range(0))), CPlayListTableView::LocalList);
    table.view.setPlayState(3, CPlayListTableView::Playing);
    settle();
    for (auto _ : state) {
        for (int row = 0; row < 50; ++row) {
            // Emits the view's own signal, so no real pointer is needed. Settling after each row
            // handles every crossing separately, as with a moving mouse, and does not let 50 of
            // them merge. Row 3, the playing one, is among those crossed.
            emit table.view.entered(table.view.model()->index(row, 1));
            settle();
        }
    }
}

void BM_SelectAndReadBack10k(benchmark::State &state)
{
    Table table;
    table.view.initModel(songs(20000), CPlayListTableView::LocalList);
    QList<int> rows;
    // Every second row, 0 to 19,998, gives 10,000 rows of which no two are neighbours, so the
    // selection cannot collapse into one large range.
    for (int i = 0; i < 20000; i += 2)
        rows << i;
    for (auto _ : state) {
        table.view.setSelectedRows(rows);
        // Keeps the compiler from dropping the result, which nothing else uses.
        benchmark::DoNotOptimize(table.view.getSelectedRows());
    }
}

QList<MusicInfoNode> queue(int count)
{
    QList<MusicInfoNode> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i) {
        MusicInfoNode song;
        song.Title = (i % 2 ? QStringLiteral("晴天 %1") : QStringLiteral("Morning Light %1")).arg(i);
        // Milliseconds from 180,000 up, wrapping after 120,000 songs. A queue of 10,000 therefore
        // runs from 3:00 to just under 3:10.
        song.duration = 180000 + i % 120000;
        songs << song;
    }
    return songs;
}

// The play queue hands the whole queue at every request of the list, then
// the current row's state.
void BM_CompactListRequest(benchmark::State &state)
{
    const QList<MusicInfoNode> songs = queue(int(state.range(0)));
    CMiniControl list(nullptr, {});
    list.resize(350, 300);
    list.show();
    settle();
    for (auto _ : state) {
        list.setModelList(songs);
        // Follows setModelList because the state belongs to a row of the list just handed over.
        list.setPlayPauseState(5, CMiniControl::Playing);
        // repaint() paints immediately, whereas update() would only schedule it, so the drawing
        // falls inside this iteration.
        list.view()->viewport()->repaint();
        settle();
    }
}

void BM_CompactListStateChange(benchmark::State &state)
{
    CMiniControl list(nullptr, {});
    list.resize(350, 300);
    list.show();
    list.setModelList(queue(int(state.range(0))));
    settle();
    int row = 0;
    for (auto _ : state) {
        // Steps through rows 0 to 9 and back to 0, so consecutive calls always name a different
        // row and no iteration repeats the state already set. The list itself is set once, before
        // the timing.
        list.setPlayPauseState(row++ % 10, CMiniControl::Playing);
        list.view()->viewport()->repaint();
    }
}

void BM_FloorStandardItemList(benchmark::State &state)
{
    const QList<MusicInfoNode> songs = queue(int(state.range(0)));
    QTableView view;
    view.resize(350, 300);
    view.show();
    settle();
    for (auto _ : state) {
        // Three items per song, so 30,000 allocations for 10,000 songs. The model owns its items,
        // and deleting the old model below frees them too.
        auto *model = new QStandardItemModel(songs.size(), 3);
        for (int i = 0; i < songs.size(); ++i) {
            model->setItem(i, 0, new QStandardItem(QString::number(i + 1)));
            model->setItem(i, 1, new QStandardItem(songs.at(i).Title));
            model->setItem(i, 2, new QStandardItem(TypeConvert::ConvertMsecsIntToStr(songs.at(i).duration)));
        }
        QAbstractItemModel *old = view.model();
        view.setModel(model);
        delete old;
        view.viewport()->repaint();
        settle();
    }
}

} // namespace

BENCHMARK(BM_CompactListRequest)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompactListStateChange)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStandardItemList)->Arg(10000)->Unit(benchmark::kMillisecond);
// Three sizes, each ten times the last, show how the cost grows with the number of rows. The floor
// uses the same sizes so that the results can be compared pair by pair.
BENCHMARK(BM_InitModel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellListInit)->Arg(10000)->Unit(benchmark::kMillisecond);
// A fixed count, because the library otherwise chooses iterations from the timed part alone and
// would repeat the long paused setup of 10,000 rows many times.
BENCHMARK(BM_CellListAddOneSongAtATime)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AppendOneSongAtATime)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QueuedUnplayableMarks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HoverAcross50Rows)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAndReadBack10k)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Offscreen is only the default; a platform already named in the environment is kept, so the
    // views can also be measured on a real display. It has to be set before QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before any benchmark creates a widget, so that views built later find this contents
    // directory in place.
    BundlePaths::setContentsDirForTesting(QStringLiteral(HARMOVO_BENCH_STAGE));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
