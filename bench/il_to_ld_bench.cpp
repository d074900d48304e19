// IL to LD against the compiler on the same program: a generated IL program of series and
// parallel contacts, comparisons, branch points with two and three branches and apply
// instructions is drawn as a ladder, and the drawing is compiled. Drawing should take no longer
// than compiling. The drawing is timed until it is done; freeing it afterwards is not (it is
// freed whenever a diagram is replaced, whatever made it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "decompiler/il_to_ld.h"
#include "ladder/ladder_grid.h"
#include "ladder/register_names.h"

namespace {

// One rung of the given shape, as the compiler writes it.
void Rung(int shape, int n, std::vector<std::string>& il) {
  const std::string a = "X" + std::to_string(n % 8);
  const std::string b = "M" + std::to_string(n % 100);
  const std::string y = "Y" + std::to_string(n % 8);
  const std::string d = "D" + std::to_string(n % 100);
  switch (shape) {
    case 0:  // series
      il.insert(il.end(), {"LD\t" + a, "ANI\t" + b, "OUT\t" + y});
      break;
    case 1:  // parallel start, then a contact in series
      il.insert(il.end(), {"LD\t" + a, "ORI\t" + b, "ANDP\tX1", "OUT\t" + y});
      break;
    case 2:  // comparison contact
      il.insert(il.end(), {"LD\t" + a, "AND>\t" + d + "\tK500", "OUT\t" + y});
      break;
    case 3:  // branch point with two branches
      il.insert(il.end(),
                {"LD\t" + a, "MPS", "AND\t" + b, "OUT\t" + y, "MPP", "ANI\tX2", "OUT\tM120"});
      break;
    case 4:  // branch point with three branches, one of them a MOV
      il.insert(il.end(), {"LD\t" + a, "MPS", "AND\t" + b, "OUT\t" + y, "MRD", "ANI\tX3",
                           "OUT\tM121", "MPP", "ANDF\tX4", "MOV\tK3000\t" + d});
      break;
    default:  // parallel in the middle, then an apply instruction
      il.insert(il.end(), {"LD\t" + a, "LD\t" + b, "OR\tX5", "ANB", "ADD\tD1\tK1\tD1"});
      break;
  }
}

std::vector<std::string> Program(int rungs) {
  std::vector<std::string> il;
  for (int n = 0; n < rungs; ++n) Rung(n % 6, n, il);
  il.emplace_back("END");
  return il;
}

void BM_DrawIlProgram(benchmark::State& state) {
  const int rungs = static_cast<int>(state.range(0));
  const std::vector<std::string> il = Program(rungs);
  quarn::ladder::NoRegisterNames registers;
  for (auto _ : state) {
    auto grid = std::make_unique<quarn::ladder::LadderGrid>();
    const quarn::decompiler::IlToLdOutcome outcome =
        quarn::decompiler::DrawIlProgram(il, registers, *grid);
    if (!outcome.Success) {
      state.SkipWithError(outcome.Message.c_str());
      break;
    }
    benchmark::DoNotOptimize(grid->RowCount());
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(rungs);
}
BENCHMARK(BM_DrawIlProgram)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CompileDrawnProgram(benchmark::State& state) {
  const int rungs = static_cast<int>(state.range(0));
  const std::vector<std::string> il = Program(rungs);
  quarn::ladder::NoRegisterNames registers;
  quarn::ladder::LadderGrid grid;
  if (!quarn::decompiler::DrawIlProgram(il, registers, grid).Success) {
    state.SkipWithError("the program cannot be drawn");
    return;
  }
  for (auto _ : state) {
    const quarn::compiler::CompileOutcome outcome = quarn::compiler::CompileLadder(grid, 1000);
    if (!outcome.Success || outcome.Lines != il) {
      state.SkipWithError("the drawing does not compile back to the program");
      break;
    }
    benchmark::DoNotOptimize(outcome.Lines.data());
  }
  state.SetComplexityN(rungs);
}
BENCHMARK(BM_CompileDrawnProgram)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
