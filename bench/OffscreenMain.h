#pragma once

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>

// The main of a benchmark that builds widgets: runs every benchmark with a QApplication on the
// offscreen platform, so no display is needed.
inline int runOffscreenBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
