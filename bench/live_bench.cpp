// Verify and the ladder monitor against the controller simulator paced at 115200 baud.
//
// Verify: reading a 1000-instruction program back and comparing it with the editor's, against
// the download of the same program. Verify reads as the download does, so the two should take
// the same time; the comparison itself is timed apart.
//
// Monitor: a screenful of 20 rungs with 60 distinct operands, read over and over while the
// program runs. Its refresh period is compared with the line time of the characters one refresh
// puts on the line; the goal is at most 1.10.
//
// Usage: live_bench [INSTRUCTIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/paced_link.h"
#include "debugger/debug_session.h"
#include "decompiler/il_to_ld.h"
#include "monitor/debugger_source.h"
#include "monitor/ladder_monitor.h"
#include "monitor/program_compare.h"
#include "monitor/program_verify.h"

namespace {

using namespace quarn;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultInstructions = 1000;
constexpr int kMonitoredRungs = 20;
constexpr int kRefreshes = 20;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Timed {
  bool Ok = false;
  double Seconds = 0;
  std::size_t Characters = 0;
};

Timed Download(bench::PacedLink& link, std::size_t lines) {
  link.events.Reset();
  Timed timed;
  const Clock::time_point start = Clock::now();
  if (!link.transfer->StartDownload(link::TProgramKind::Main, true)) return timed;
  link.ui.RunFor(std::chrono::minutes(5), [&] { return !link.transfer->Reading(); });
  timed.Seconds = SecondsSince(start);
  const link::TDownloadResult result = link.transfer->LastDownload();
  timed.Ok = result.Succeeded() && static_cast<std::size_t>(result.Decoded) == lines;
  timed.Characters = link.events.characters;
  return timed;
}

Timed Verify(bench::PacedLink& link, const std::vector<std::string>& program) {
  link.events.Reset();
  Timed timed;
  std::optional<monitor::TVerifyResult> result;
  const Clock::time_point start = Clock::now();
  if (!monitor::StartVerify(*link.transfer, program, link::TProgramKind::Main,
                            [&result](const monitor::TVerifyResult& r) { result = r; })) {
    return timed;
  }
  link.ui.RunFor(std::chrono::minutes(5), [&] { return result.has_value(); });
  timed.Seconds = SecondsSince(start);
  timed.Ok = result && result->Status == monitor::TVerifyStatus::Same;
  timed.Characters = link.events.characters;
  return timed;
}

// The median by time; failed when any failed.
Timed Median(std::vector<Timed> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Timed& a, const Timed& b) { return a.Seconds < b.Seconds; });
  Timed median = runs[runs.size() / 2];
  median.Ok = std::all_of(runs.begin(), runs.end(), [](const Timed& t) { return t.Ok; });
  return median;
}

void Report(const char* what, const Timed& t) {
  const double line = bench::LineSeconds(t.Characters);
  std::printf(
      "%-9s paced 115200: %s  measured %.3f s  line time %.3f s (%zu characters)  "
      "ratio %.3f\n",
      what, t.Ok ? "ok    " : "FAILED", t.Seconds, line, t.Characters,
      line > 0 ? t.Seconds / line : 0.0);
}

class QuietDebugEvents final : public debugger::TDebugEvents {
 public:
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

// Rung i loads M i and moves D i to D 100+i: three distinct operands a rung, signal and value
// reads mixed.
std::vector<std::string> ScreenProgram() {
  std::vector<std::string> lines;
  for (int i = 0; i < kMonitoredRungs; ++i) {
    lines.push_back("LD\tM" + std::to_string(i));
    lines.push_back("MOV\tD" + std::to_string(i) + "\tD" + std::to_string(100 + i));
  }
  lines.push_back("END");
  return lines;
}

struct Refresh {
  bool Ok = false;
  double Period = 0;  // seconds per refresh
  double Line = 0;    // line time of one refresh's characters, seconds
  std::size_t Operands = 0;
  std::size_t Characters = 0;
};

// The monitor of the ladder page as the window runs it, without the window: the program drawn
// as a diagram, the rows of its 20 rungs in view, the debugger's operand reader reading them.
Refresh MonitorScreen(bench::PacedLink& link) {
  Refresh refresh;
  const std::vector<std::string> program = ScreenProgram();
  bool loaded = false;
  link.sim->WithController([&](simulator::TController& c) {
    std::string error;
    loaded = c.LoadProgram(simulator::TProgramSlot::Main, program, error);
    c.SetRunning(true);
  });
  ladder::NoRegisterNames registers;
  ladder::LadderGrid grid;
  if (!loaded || !decompiler::DrawIlProgram(program, registers, grid).Success) return refresh;
  monitor::TLadderMonitor monitor(grid, 1000);
  monitor.SetOn(true);
  monitor.SetConnected(true);
  monitor.CheckProgram(program);
  monitor.SetRows(0, grid.RowCount() - 1);
  if (!monitor.Colouring()) {
    std::fprintf(stderr, "%s\n", monitor.StatusText().c_str());
    return refresh;
  }
  refresh.Operands = monitor.Operands().size();

  QuietDebugEvents events;
  debugger::TDebug debug(*link.session, *link.transfer, events);
  monitor::TDebuggerMonitorSource source(*link.session, debug, link.ui, {});
  int rounds = 0;
  source.Watch(monitor.Operands(), [&] {
    monitor.SetValues(source.Values());
    ++rounds;
  });
  // From one refresh's end to another's.
  if (!link.ui.RunFor(std::chrono::seconds(30), [&] { return rounds >= 2; })) return refresh;
  link.events.Reset();
  const Clock::time_point start = Clock::now();
  refresh.Ok =
      link.ui.RunFor(std::chrono::minutes(5), [&] { return rounds >= 2 + kRefreshes; });
  refresh.Period = SecondsSince(start) / kRefreshes;
  source.Watch({}, {});
  link.ui.RunPending();
  refresh.Characters = link.events.characters / kRefreshes;
  refresh.Line = bench::LineSeconds(refresh.Characters);
  return refresh;
}

}  // namespace

int main(int argc, char** argv) {
  const int instructions = argc > 1 ? std::atoi(argv[1]) : kDefaultInstructions;
  if (instructions < 1) {
    std::fprintf(stderr, "usage: live_bench [INSTRUCTIONS]\n");
    return 2;
  }
  const std::vector<std::string> program = bench::GeneratedProgram(instructions);
  bench::PacedLink link;
  if (!link.Start(115200)) {
    std::fprintf(stderr, "live_bench: the simulator did not start\n");
    return 1;
  }
  bool loaded = false;
  link.sim->WithController([&](simulator::TController& c) {
    std::string error;
    loaded = c.LoadProgram(simulator::TProgramSlot::Main, program, error);
  });
  if (!loaded) return 1;

  // Taken in turns, three times each, the median of each reported: a loaded machine moves a
  // single figure by several percent.
  std::vector<Timed> downloads;
  std::vector<Timed> verifies;
  for (int round = 0; round < 3; ++round) {
    downloads.push_back(Download(link, program.size()));
    verifies.push_back(Verify(link, program));
  }
  for (std::size_t i = 0; i < downloads.size(); ++i)
    std::printf("round %zu: download %.3f s, verify %.3f s\n", i, downloads[i].Seconds,
                verifies[i].Seconds);
  const Timed download = Median(downloads);
  const Timed verify = Median(verifies);
  Report("download", download);
  Report("verify", verify);
  std::printf("verify / download: %.3f\n",
              download.Seconds > 0 ? verify.Seconds / download.Seconds : 0.0);

  // The comparison alone, on the lines a download gives back.
  std::vector<std::string> readBack = program;
  readBack.push_back("//Totally " + std::to_string(program.size()) +
                     " commands were read from the controller");
  const Clock::time_point start = Clock::now();
  constexpr int kRounds = 20;
  bool same = true;
  for (int i = 0; i < kRounds; ++i) same = same && monitor::CompareProgram(program, readBack).Same;
  std::printf("comparison of %d instructions: %.3f ms\n", instructions,
              SecondsSince(start) * 1000.0 / kRounds);

  const Refresh refresh = MonitorScreen(link);
  std::printf(
      "monitor   paced 115200: %s  %d rungs, %zu operands: refresh %.1f ms  line time %.1f ms "
      "(%zu characters)  ratio %.3f (goal at most 1.10)\n",
      refresh.Ok ? "ok    " : "FAILED", kMonitoredRungs, refresh.Operands, refresh.Period * 1000,
      refresh.Line * 1000, refresh.Characters,
      refresh.Line > 0 ? refresh.Period / refresh.Line : 0.0);
  return download.Ok && verify.Ok && same && refresh.Ok ? 0 : 1;
}
