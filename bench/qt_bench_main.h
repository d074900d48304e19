// The main of a benchmark that needs a Qt application: widgets on the offscreen platform unless
// another is asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace quarn::bench {

inline int RunWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quarn::bench
