// Painting the ladder grid: one full viewport of a 4000-rung diagram (8000 rows) into an offscreen
// image, at the standard zoom and the largest, at the top, the middle and the end of the
// diagram. A frame at 120 Hz leaves 8 ms; the time must not grow with the position. Then an
// edit deep down the diagram, on a page that is shown: only the changed cells are repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <memory>

#include "bench/ladder_rungs.h"
#include "bench/qt_bench_main.h"
#include "ladder/grid_zoom.h"
#include "ladder/ladder_grid.h"
#include "program_model/catalogue.h"
#include "shell/common_datas.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"

namespace {

using namespace quarn;

constexpr int kRungs = 4000;
constexpr QSize kViewport(1920, 1080);

// Every fourth MOV box carries the annotation a described register gives it.
void Annotate(ladder::LadderGrid& grid) {
  for (int row = 0; row < grid.RowCount(); row += 8) {
    for (int col = grid.ColCount() - 3; col < grid.ColCount(); ++col) {
      grid.SetCmd(row, col, "Set ACCEL = K3000");
    }
  }
  grid.TakeChanges();
}

struct Diagram {
  Diagram() {
    bench::BuildRungs(grid, kRungs);
    Annotate(grid);
    view = std::make_unique<ui::LDMGrid>(grid);
    view->resize(kViewport);
  }
  ladder::LadderGrid grid;
  std::unique_ptr<ui::LDMGrid> view;
};

Diagram& SharedDiagram() {
  static Diagram diagram;
  return diagram;
}

// range(0): 0 the standard zoom, 1 the widest cells, 2 the narrowest (the most cells in view);
// range(1): 0 top, 1 middle, 2 end.
void BM_PaintViewport(benchmark::State& state) {
  Diagram& diagram = SharedDiagram();
  const int standard = ladder::StandardCellWidth(kViewport.width());
  const int widest = ladder::WidestCellWidth(kViewport.width(), standard);
  const ladder::ZoomResult zoom =
      ladder::ComputeZoom({0, kViewport.width(), 0, diagram.grid.ColCount(), widest});
  const int widths[] = {zoom.CellWidth, widest, ladder::kNarrowestCell};
  diagram.view->SetCellWidth(widths[state.range(0)]);
  const int height = diagram.view->ContentHeight();
  const int top = state.range(1) == 0   ? 0
                  : state.range(1) == 1 ? height / 2
                                        : height - kViewport.height();
  const QRect content(QPoint(0, top), kViewport);
  QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
  int cells = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.translate(0, -top);
    diagram.view->PaintContent(painter, content);
    painter.end();
    cells = diagram.view->CellsPainted();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cell_width"] = diagram.view->CellWidth();
  state.counters["first_row"] = diagram.view->RowAt(top);
  state.counters["cells"] = cells;
}
BENCHMARK(BM_PaintViewport)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"zoom", "at"})
    ->Unit(benchmark::kMillisecond);

// A contact placed in row 3900 and taken away again, on the page as the user sees it: each
// iteration is an edit and the repaint it causes, and the counter shows how many cells that
// repaint painted.
void BM_EditDeepDown(benchmark::State& state) {
  shell::TCommonDatas datas;
  ladder::NoRegisterNames registers;
  ui::LadderPage page(datas, registers);
  page.SetMessageShower([](const QString&) {});
  bench::BuildRungs(page.Grid(), kRungs);
  page.resize(kViewport);
  page.show();
  page.SetScale(0);
  QApplication::processEvents();
  constexpr int kRow = 3900;
  page.View()->ScrollToCell(kRow, ladder::BusColumn);
  QApplication::processEvents();
  const program_model::TInstructions contact = program_model::FindInstructionByMnemonic("LD");
  int cells = 0;
  for (auto _ : state) {
    page.Grid().SetCursor(kRow + 1, 6);
    page.Editor().PlaceInstruction(contact, {"X7"});
    QApplication::processEvents();
    cells = page.View()->CellsPainted();
    page.Grid().SetCursor(kRow + 1, 6);
    page.Grid().SelectCursorCell();
    page.Grid().DeleteSelection();
    QApplication::processEvents();
  }
  state.counters["cells_repainted"] = cells;
  state.counters["cells_in_view"] = page.View()->VisibleRows() * (page.Grid().ColCount() - 1);
}
BENCHMARK(BM_EditDeepDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return quarn::bench::RunWidgetBenchmarks(argc, argv); }
