#pragma once

// The main of a benchmark that runs the program's widgets in a private home
// (a temporary folder), so nothing it writes touches the real data folder.
// Include it once, in the benchmark's own file, after its BENCHMARK lines.

#include "app/core/AppPaths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QByteArray(home.path().toUtf8() + "/" + name));
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("HARMOVO_INSTALLATION"))
        qputenv("HARMOVO_INSTALLATION", HARMOVO_BENCH_INSTALLATION);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::ensureFolders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
