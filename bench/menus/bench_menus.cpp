// What a menu panel costs to build and to scroll one step, beside the floor:
// as many plain labels with one style sheet each. Runs offscreen on a fixed
// desktop 800 px tall, so panels of more than 28 rows scroll.

#include "app/menus/SecondLevel.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QList<MenuItemNode> nodes(int count)
{
    QList<MenuItemNode> list;
    for (int i = 0; i < count; ++i) {
        MenuItemNode node;
        node.m_objectName = QStringLiteral("row%1").arg(i);
        node.m_command = QStringLiteral("新建列表%1").arg(i);
        list << node;
    }
    return list;
}

void BM_BuildPanel(benchmark::State &state)
{
    QList<MenuItemNode> list = nodes(int(state.range(0)));
    for (auto _ : state) {
        SecondLevel panel(list, nullptr);
        panel.setBGPic(QStringLiteral("/nowhere"));
        benchmark::DoNotOptimize(panel.height());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPanel)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The floor: one styled label per row in a plain widget.
void BM_BuildStyledLabels(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget holder;
        for (int i = 0; i < state.range(0); ++i) {
            auto *label = new QLabel(QStringLiteral("新建列表%1").arg(i), &holder);
            label->setStyleSheet(QStringLiteral("color:rgb(58, 58, 58);"));
            label->move(0, 28 * i);
        }
        benchmark::DoNotOptimize(holder.children().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildStyledLabels)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// One 28-px step of a 500-row panel, as the held top button makes it.
void BM_ScrollStep(benchmark::State &state)
{
    QList<MenuItemNode> list = nodes(500);
    SecondLevel panel(list, nullptr);
    for (auto _ : state) {
        QMetaObject::invokeMethod(&panel, "respStartUpScroll", Qt::DirectConnection);
        QMetaObject::invokeMethod(&panel, "respUpTimeOut", Qt::DirectConnection);
        QMetaObject::invokeMethod(&panel, "respStartDownScroll", Qt::DirectConnection);
        QMetaObject::invokeMethod(&panel, "respDownTimeOut", Qt::DirectConnection);
    }
    state.SetLabel("one step up and one back down");
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
