// The user program on the controller: started when RUN begins, scanned as time passes, and run
// under the debug contract.
//
// Debug contract. START_DEBUG on opens a session; off ends it, clearing suspend and single
// step, and scanning goes on normally. Suspend on stops the program before its next
// instruction. Suspend off resumes: in single-step mode it executes exactly one instruction
// (following jumps, calls, returns and loops, and through END into the next scan with its
// inputs, outputs and timers) and suspends again; otherwise the program runs until an active
// breakpoint is reached (stopping before that instruction; the instruction it resumes at does
// not stop it again) or suspend is written. Breakpoints act only in a session.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "simulator/engine/engine.h"

namespace quarn::simulator {

inline constexpr std::size_t kBreakpointCount = 4;

class TProgramRunner {
 public:
  // `retainFrom`: the first data register that entering RUN keeps (the controller's parameters).
  explicit TProgramRunner(int retainFrom) : retain_from_(retainFrom) {}

  engine::TEngine& Engine() { return engine_; }
  const engine::TEngine& Engine() const { return engine_; }

  // Entering RUN; false when the prescan refuses the program (Engine().Fault() says why).
  bool Start(std::span<const engine::TStoredLine> program, engine::TMicros now);
  void Stop() { engine_.Stop(); }
  // Whether the program is being scanned (not stopped, not stopped by a fault).
  bool Executing() const { return engine_.Running(); }

  // Time passes: one scan, or in a session a resumed program runs one scan up to a breakpoint
  // and a suspended one waits (Idle).
  engine::TRunEnd Tick(engine::TMicros now);

  void SetDebugging(bool on);
  void SetStepMode(bool on) { step_mode_ = on; }
  // Suspend off in single-step mode executes one instruction: its end is answered.
  engine::TRunEnd SetSuspended(bool on, engine::TMicros now);
  void SetBreakpointLine(std::size_t n, std::uint16_t line);
  void SetBreakpointActive(std::size_t n, bool on);

  bool Debugging() const { return debugging_; }
  bool Suspended() const { return debugging_ && suspended_; }
  bool StepMode() const { return debugging_ && step_mode_; }

 private:
  void ApplyBreakpoints();

  engine::TEngine engine_;
  int retain_from_;
  bool debugging_ = false;
  bool suspended_ = false;
  bool step_mode_ = false;
  bool resuming_ = false;
  std::array<std::uint16_t, kBreakpointCount> lines_{};
  std::array<bool, kBreakpointCount> active_{};
};

}  // namespace quarn::simulator
