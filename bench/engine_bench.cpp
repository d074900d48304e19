// The execution engine's speed: a generated program of 10,000 instructions mixing contacts,
// coils, edge contacts, MOV, ADD, CMP, comparison contacts, MPS/MRD/MPP and a FOR/NEXT loop,
// scanned over and over. The counter ns_per_instruction is the average time of one executed
// instruction; "Debug" runs the same scans in a debug session with breakpoints set on lines the
// program never reaches.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "program_model/il_parser.h"
#include "simulator/engine/engine.h"

namespace {

using quarn::simulator::engine::TEngine;
using quarn::simulator::engine::TMicros;
using quarn::simulator::engine::TRunEnd;
using quarn::simulator::engine::TStoredLine;

constexpr int kInstructions = 10'000;

// One rung pattern per step; the numbers vary so that the operands spread over memory.
std::vector<std::string> Block(int n) {
  const std::string m = std::to_string(n % 100);
  const std::string m2 = std::to_string((n + 7) % 100);
  const std::string d = std::to_string(n % 300);
  const std::string d2 = std::to_string((n + 1) % 300);
  const std::string x = std::to_string(n % 8);
  return {
      "LD X" + x,
      "AND M" + m,
      "OUT M" + m2,
      "LDP X" + x,
      "ORI M" + m,
      "OUT Y" + x,
      "LD M" + m2,
      "MPS",
      "AND X" + x,
      "OUT M" + m,
      "MRD",
      "ANI M" + m2,
      "OUT Y" + x,
      "MPP",
      "OUT M" + m2,
      "MOV K" + m + " D" + d,
      "ADD D" + d + " K1 D" + d2,
      "CMP D" + d2 + " K50 M100",
      "LD> D" + d2 + " K10",
      "OR= D" + d + " K" + m,
      "OUT M" + m,
  };
}

std::vector<TStoredLine> Program() {
  std::vector<std::string> lines = {"FOR K20", "LD M1", "INC D390", "NEXT"};
  for (int n = 0; lines.size() + 2 < static_cast<std::size_t>(kInstructions); ++n) {
    for (const std::string& line : Block(n)) {
      if (lines.size() + 2 >= static_cast<std::size_t>(kInstructions)) break;
      lines.push_back(line);
    }
  }
  lines.push_back("FEND");
  lines.push_back("END");
  std::vector<TStoredLine> stored;
  for (const std::string& line : lines) {
    const quarn::program_model::ParseResult parsed = quarn::program_model::ParseIlLine(line);
    if (parsed.Code != quarn::program_model::IlValid) return {};
    stored.push_back(parsed.Image);
  }
  return stored;
}

void Scans(benchmark::State& state, bool debug) {
  const std::vector<TStoredLine> program = Program();
  TEngine engine;
  if (program.size() != kInstructions || !engine.Start(program, 0)) {
    state.SkipWithError("the program does not run");
    return;
  }
  // Breakpoints on END, which FEND keeps every scan from reaching.
  const std::uint32_t unreached[] = {kInstructions - 1, kInstructions - 1, kInstructions - 1,
                                     kInstructions - 1};
  if (debug) engine.SetBreakpoints(unreached);
  for (int i = 0; i < 8; ++i) engine.SetInput(i, i % 2 == 0);
  TMicros now = 0;
  for (auto _ : state) {
    now += 1000;
    const TRunEnd end = debug ? engine.RunToBreakpoint(now, false) : engine.RunScan(now);
    if (end != TRunEnd::ScanEnd) {
      state.SkipWithError("the scan did not end");
      break;
    }
  }
  const auto executed = static_cast<double>(engine.Executed());
  state.counters["instructions_per_scan"] =
      executed / static_cast<double>(std::max<std::uint64_t>(engine.ScanCount(), 1));
  state.counters["ns_per_instruction"] =
      benchmark::Counter(executed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<std::int64_t>(executed));
}

void BM_ScanGeneratedProgram(benchmark::State& state) { Scans(state, false); }
BENCHMARK(BM_ScanGeneratedProgram)->Unit(benchmark::kMicrosecond);

void BM_ScanGeneratedProgramDebug(benchmark::State& state) { Scans(state, true); }
BENCHMARK(BM_ScanGeneratedProgramDebug)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
