/*
 * Wraps the engine with the debug session state. Tick chooses between a plain scan and a run
 * bounded by breakpoints, SetSuspended turns a suspend write into nothing, a single step or a
 * resume, and ApplyBreakpoints sends the engine the active lines whenever the session or a
 * breakpoint changes.
 */
#include "simulator/program_runner.h"

#include <vector>

namespace quarn::simulator {

bool TProgramRunner::Start(std::span<const engine::TStoredLine> program, engine::TMicros now) {
  const bool started = engine_.Start(program, now, retain_from_);
  ApplyBreakpoints();
  return started;
}

engine::TRunEnd TProgramRunner::Tick(engine::TMicros now) {
  if (!debugging_) return engine_.RunScan(now);
  if (suspended_) return engine::TRunEnd::Idle;
  // resuming_ is passed for one run only, so just the first run after a resume passes over the
  // breakpoint it stopped at.
  const engine::TRunEnd end = engine_.RunToBreakpoint(now, resuming_);
  resuming_ = false;
  if (end == engine::TRunEnd::Breakpoint) suspended_ = true;
  return end;
}

void TProgramRunner::SetDebugging(bool on) {
  debugging_ = on;
  if (!on) suspended_ = step_mode_ = resuming_ = false;
  ApplyBreakpoints();
}

engine::TRunEnd TProgramRunner::SetSuspended(bool on, engine::TMicros now) {
  if (on || !debugging_) {
    // Suspend holds only inside a session; outside one any write leaves it cleared.
    suspended_ = on && debugging_;
    return engine::TRunEnd::Idle;
  }
  if (step_mode_) {
    suspended_ = true;
    // suspended_ stays true after the step, so later Ticks answer Idle until the next suspend-off.
    return engine_.Step(now);
  }
  // resuming_ is set only when the program really was suspended, so resuming a running program
  // skips no breakpoint.
  if (suspended_) resuming_ = true;
  suspended_ = false;
  return engine::TRunEnd::Idle;
}

void TProgramRunner::SetBreakpointLine(std::size_t n, std::uint16_t line) {
  if (n >= kBreakpointCount) return;
  lines_[n] = line;
  ApplyBreakpoints();
}

void TProgramRunner::SetBreakpointActive(std::size_t n, bool on) {
  if (n >= kBreakpointCount) return;
  active_[n] = on;
  ApplyBreakpoints();
}

void TProgramRunner::ApplyBreakpoints() {
  std::vector<std::uint32_t> lines;
  // Outside a session the engine gets an empty list, which is how breakpoints act only in a
  // session.
  if (debugging_) {
    for (std::size_t n = 0; n < kBreakpointCount; ++n) {
      if (active_[n]) lines.push_back(lines_[n]);
    }
  }
  engine_.SetBreakpoints(lines);
}

}  // namespace quarn::simulator
