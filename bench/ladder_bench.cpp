// The ladder model at the size of the compiler's benchmark: 4000 rungs of two rows each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ladder_rungs.h"
#include "ladder/ladder_editor.h"
#include "ladder/ladder_file.h"
#include "ladder/ladder_grid.h"

namespace {

using namespace quarn::ladder;
using quarn::bench::BuildRungs;

// Two rows per rung, so the grid has 8000 rows.
constexpr int kRungs = 4000;

void BM_PlaceRungs(benchmark::State& state) {
  // A fresh grid each iteration: the time includes building and freeing it as well as placing the
  // rungs, and items are counted in rungs.
  for (auto _ : state) {
    LadderGrid grid;
    BuildRungs(grid, kRungs);
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRungs);
}
BENCHMARK(BM_PlaceRungs)->Unit(benchmark::kMillisecond);

// Visits each cell from the bus column to the last column through the grid's cell queries. Summing
// into elements and passing it to DoNotOptimize keeps the calls from being optimised away. Items
// are RowCount times ColCount.
void BM_ScanCells(benchmark::State& state) {
  LadderGrid grid;
  BuildRungs(grid, kRungs);
  for (auto _ : state) {
    int elements = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
      for (int col = BusColumn; col < grid.ColCount(); ++col) {
        if (grid.Conducts(row, col) || grid.HasOutputElement(row, col)) ++elements;
        if (grid.HasVLine1(row, col) && grid.MainElementKind(row, col)) ++elements;
        elements += grid.ElementStartOffset(row, col);
      }
    }
    benchmark::DoNotOptimize(elements);
  }
  state.SetItemsProcessed(state.iterations() * grid.RowCount() * grid.ColCount());
}
BENCHMARK(BM_ScanCells)->Unit(benchmark::kMillisecond);

void BM_SaveDiagram(benchmark::State& state) {
  LadderGrid grid;
  BuildRungs(grid, kRungs);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = LadderFileText(grid);
    // The grid never changes, so the size from the last iteration stands for every iteration's
    // bytes.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SaveDiagram)->Unit(benchmark::kMillisecond);

// The text is written once; each iteration reads it into an empty grid. BadLines is kept live so
// the read is not dropped.
void BM_ReadDiagram(benchmark::State& state) {
  LadderGrid source;
  BuildRungs(source, kRungs);
  const std::string text = LadderFileText(source);
  for (auto _ : state) {
    LadderGrid grid;
    const ReadResult result = ReadLadderText(grid, text, "bench.ld");
    benchmark::DoNotOptimize(result.BadLines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDiagram)->Unit(benchmark::kMillisecond);

// Row and column operations on a long diagram move whole rows, not cells.
void BM_InsertAndDeleteRowAtTop(benchmark::State& state) {
  LadderGrid grid;
  BuildRungs(grid, kRungs);
  for (auto _ : state) {
    // The cursor goes back to the top each time, and the insert is undone by the delete, so every
    // iteration works on a diagram of the same size.
    grid.SetCursor(0, BusColumn);
    grid.InsertRow();
    grid.DeleteRow();
  }
}
BENCHMARK(BM_InsertAndDeleteRowAtTop)->Unit(benchmark::kMicrosecond);

void BM_AddColumnAtEnd(benchmark::State& state) {
  LadderGrid source;
  BuildRungs(source, kRungs);
  for (auto _ : state) {
    state.PauseTiming();
    // The copy is made outside the timing so that each AddColumn starts from the source's column
    // count instead of growing one grid.
    auto grid = std::make_unique<LadderGrid>(source);
    state.ResumeTiming();
    grid->AddColumn(ColumnMode::AtEnd);
    benchmark::DoNotOptimize(grid->ColCount());
    // Freeing the copy is not part of adding a column.
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddColumnAtEnd)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
