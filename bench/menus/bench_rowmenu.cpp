// Opening the song tables' row menu as a right-click on a row does: the
// add-to and move-to panels rebuilt for the favourite list names, then the
// main panel shown at the pointer. A round ends when the panel has painted;
// it includes the replaced panels' deletion and the polish of the new ones,
// both of which the next event-loop turn does. The menu is closed between
// rounds, untimed. The floor is a plain QMenu with the same rows, its two
// list sub-menus refilled with as many actions, shown at the same point.
//
// Each benchmark reports the median and the 10th and 90th percentiles of its
// rounds (median_ms, p10_ms, p90_ms). Runs offscreen unless QT_QPA_PLATFORM
// says otherwise (under xvfb-run -a with QT_QPA_PLATFORM=xcb).

#include "app/core/BundlePaths.h"
#include "app/menus/ListRightMenu.h"
#include "app/menus/SecondLevel.h"
#include "bench/common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where the right-click happens: inside a table in the middle of the
// 1280 x 800 desktop, so nothing is moved to fit.
const QPoint kClick(400, 300);

QList<QString> favouriteNames(int count)
{
    static const QStringList words{QStringLiteral("我的最爱"), QStringLiteral("跑步"), "Chill Mix",
                                   QStringLiteral("经典老歌"), "Road trip 2024", QStringLiteral("睡前")};
    QList<QString> names;
    for (int i = 0; i < count; ++i)
        names << words.at(i % words.size()) + QStringLiteral(" %1").arg(i);
    return names;
}

// As many names, the last one renamed: lists that changed since the last
// right-click, which the menu builds its panels again for.
QList<QString> renamedLast(QList<QString> names)
{
    if (!names.isEmpty())
        names.last() += QStringLiteral(" (2)");
    return names;
}

// Rounds' times in ms, reported as the median and the 10th and 90th
// percentiles.
class Rounds
{
public:
    void add(double ms) { m_ms.push_back(ms); }

    void report(benchmark::State &state, const char *prefix = "")
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        const auto at = [this](double q) { return m_ms[size_t(q * double(m_ms.size() - 1) + 0.5)]; };
        const std::string p(prefix);
        state.counters[p + "median_ms"] = at(0.5);
        state.counters[p + "p10_ms"] = at(0.1);
        state.counters[p + "p90_ms"] = at(0.9);
    }

private:
    std::vector<double> m_ms;
};

double elapsedMs(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Runs show and then the event loop until `window` has painted (at most 5 s).
bool showUntilPainted(QWidget *window, const std::function<void()> &show)
{
    struct PaintWatch : QObject
    {
        QEventLoop loop;
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                loop.quit();
            }
            return false;
        }
    } watch;
    window->installEventFilter(&watch);
    show();
    if (!watch.painted) {
        QTimer::singleShot(5000, &watch.loop, &QEventLoop::quit);
        watch.loop.exec();
    }
    window->removeEventFilter(&watch);
    return watch.painted;
}

void closeAndSettle(const std::function<void()> &close)
{
    close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The table that the right-click happens on, shown and active. On X without
// a window manager nothing else gives it the focus, and a pop-up's ungrab
// would leave the program inactive, which closes whatever pop-up is open.
void showTable(QWidget &table)
{
    table.setGeometry(250, 150, 312, 304);
    table.show();
    table.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != &table && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The row menu as a song table holds it.
struct RowMenu
{
    RowMenu()
        : menu(&table)
    {
        showTable(table);
        menu.setParent(&table, Qt::ToolTip | Qt::FramelessWindowHint);
        menu.move(0, 0);
        menu.hideAllMenu();
        menu.setBGPic(BundlePaths::thirdPartyDir());
    }

    QWidget table;
    ListRightMenu menu;
};

enum class Open { Menu, MenuThenAddTo, SameNamesThenAddTo };

// One right-click on a row: the rebuild, the main panel shown, the replaced
// panels deleted (the next event-loop turn would), the panel painted; with
// the add-to panel, also the pointer on "添加到" and that panel painted.
// The lists change between right-clicks (the last name is renamed), so the
// panels are built again; SameNamesThenAddTo keeps them, as the menu does
// when the lists are unchanged. Besides the whole round:
// rebuild_ms (updateMoveToAddToMenu), show_ms (setMenuShow) and delete_ms
// (the replaced panels' deferred deletion).
void openRowMenu(benchmark::State &state, Open mode)
{
    const QList<QString> names = favouriteNames(int(state.range(0)));
    const QList<QString> renamed = renamedLast(names);
    const bool addTo = mode != Open::Menu;
    // With no names there is nothing to change: every case keeps the panels.
    const bool rebuild = mode != Open::SameNamesThenAddTo && !names.isEmpty();
    bool flip = false;
    RowMenu row;
    QCursor::setPos(kClick);
    row.menu.updateMoveToAddToMenu(names);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Rounds total, rebuilds, shows, deletions;
    int widgetsAfterFirst = -1;
    for (auto _ : state) {
        QPointer<SecondLevel> oldAddTo = row.menu.addToPanel();
        QPointer<SecondLevel> oldMoveTo = row.menu.moveToPanel();
        QElapsedTimer timer;
        timer.start();
        bool painted = showUntilPainted(row.menu.mainPanel(), [&] {
            flip = rebuild && !flip;
            row.menu.updateMoveToAddToMenu(flip ? renamed : names);
            const double rebuilt = elapsedMs(timer);
            row.menu.setMenuShow(kClick);
            const double shown = elapsedMs(timer);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            rebuilds.add(rebuilt);
            shows.add(shown - rebuilt);
            deletions.add(elapsedMs(timer) - shown);
        });
        if (addTo)
            painted = painted && showUntilPainted(row.menu.addToPanel(), [&] { row.menu.respEnteredAddTo(); });
        const double ms = elapsedMs(timer);
        const bool replaced = !rebuild || (!oldAddTo && !oldMoveTo);
        if (!painted || !replaced) {
            state.SkipWithError(!painted ? "a panel never painted" : "the replaced panels were not deleted");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total.add(ms);
        closeAndSettle([&] { row.menu.hideAllMenu(); });
        if (widgetsAfterFirst < 0)
            widgetsAfterFirst = QApplication::allWidgets().size();
    }
    total.report(state);
    if (rebuild) {
        rebuilds.report(state, "rebuild_");
        deletions.report(state, "delete_");
    }
    shows.report(state, "show_");
    // Rebuilds leave no widget behind.
    if (state.iterations() > 1)
        state.counters["widgets_per_round"] =
            (QApplication::allWidgets().size() - widgetsAfterFirst) / double(state.iterations() - 1);
}

void BM_OpenRowMenu(benchmark::State &state) { openRowMenu(state, Open::Menu); }
void BM_OpenRowMenuThenAddTo(benchmark::State &state) { openRowMenu(state, Open::MenuThenAddTo); }
void BM_SameNamesThenAddTo(benchmark::State &state) { openRowMenu(state, Open::SameNamesThenAddTo); }

// The floor: a plain QMenu with the main panel's rows, its "添加到" and "移动到"
// sub-menus refilled with the list rows, shown at the same point.
void floorMenu(benchmark::State &state, bool addTo)
{
    const QList<QString> names = favouriteNames(int(state.range(0)));
    QWidget table;
    showTable(table);
    QMenu menu(&table);
    menu.addAction(QStringLiteral("播放"));
    menu.addAction(QStringLiteral("定制彩铃"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("打开文件所在目录"));
    QMenu *search = menu.addMenu(QStringLiteral("在苇音曲库中搜索"));
    for (const char *by : {"按歌曲", "按歌手", "按专辑"})
        search->addAction(QString::fromUtf8(by));
    menu.addSeparator();
    QMenu *addToMenu = menu.addMenu(QStringLiteral("添加到"));
    QMenu *moveToMenu = menu.addMenu(QStringLiteral("移动到"));
    menu.addAction(QStringLiteral("删除"));
    QCursor::setPos(kClick);
    Rounds total;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bool painted = showUntilPainted(&menu, [&] {
            for (QMenu *lists : {addToMenu, moveToMenu}) {
                lists->clear();
                lists->addAction(QStringLiteral("播放列表"));
                lists->addSeparator();
                for (const QString &name : names)
                    lists->addAction(name);
                if (!names.isEmpty())
                    lists->addSeparator();
                lists->addAction(QStringLiteral("添加到新列表"));
            }
            menu.popup(kClick);
        });
        if (addTo)
            painted = painted && showUntilPainted(addToMenu, [&] {
                          addToMenu->popup(QPoint(kClick.x() + menu.width(), kClick.y()));
                      });
        const double ms = elapsedMs(timer);
        if (!painted) {
            state.SkipWithError("the menu never painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total.add(ms);
        closeAndSettle([&] {
            addToMenu->hide();
            menu.hide();
        });
    }
    total.report(state);
}

void BM_FloorPlainMenu(benchmark::State &state) { floorMenu(state, false); }
void BM_FloorPlainMenuThenSubMenu(benchmark::State &state) { floorMenu(state, true); }

// The peak resident size's rise during one opening with the add-to panel,
// after a first one (so pictures and fonts are loaded).
void BM_OpenRowMenuPeak(benchmark::State &state)
{
    const QList<QString> names = favouriteNames(int(state.range(0)));
    const QList<QString> renamed = renamedLast(names);
    bool flip = false;
    RowMenu row;
    QCursor::setPos(kClick);
    const auto open = [&] {
        showUntilPainted(row.menu.mainPanel(), [&] {
            flip = !flip;
            row.menu.updateMoveToAddToMenu(flip ? renamed : names);
            row.menu.setMenuShow(kClick);
        });
        showUntilPainted(row.menu.addToPanel(), [&] { row.menu.respEnteredAddTo(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    open();
    closeAndSettle([&] { row.menu.hideAllMenu(); });
    for (auto _ : state) {
        state.counters["peak_MiB"] = PeakMemory::peakMiB(open);
        closeAndSettle([&] { row.menu.hideAllMenu(); });
    }
}

// At least 2 s of timed rounds a run; with --benchmark_repetitions=3 even 500
// names give some 15 rounds.
#define ROW_MENU_SIZES \
    ->Arg(0)->Arg(10)->Arg(100)->Arg(500)->MinTime(2)->Unit(benchmark::kMillisecond)->UseManualTime()
BENCHMARK(BM_OpenRowMenu) ROW_MENU_SIZES;
BENCHMARK(BM_FloorPlainMenu) ROW_MENU_SIZES;
BENCHMARK(BM_OpenRowMenuThenAddTo) ROW_MENU_SIZES;
BENCHMARK(BM_FloorPlainMenuThenSubMenu) ROW_MENU_SIZES;
BENCHMARK(BM_SameNamesThenAddTo) ROW_MENU_SIZES;
BENCHMARK(BM_OpenRowMenuPeak)->Arg(0)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

QtMessageHandler g_messages = nullptr;

// Offscreen, every pop-up asks for a keyboard grab the platform lacks.
void dropGrabWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        g_messages(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    g_messages = qInstallMessageHandler(dropGrabWarnings);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
    QApplication app(argc, argv);
    BundlePaths::setContentsDirForTesting(QStringLiteral(HARMOVO_BENCH_STAGE));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
