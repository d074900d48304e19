// The ladder monitor's source on a real link: the operands of the rows in view are read by the
// debugger's operand reader (through the debug registers, giving way to every command), and the
// suspended instruction and the breakpoints are the debugger's session as the controller last
// reported it. Rung breakpoints take a free breakpoint of the controller's.
//
// Everything but the reader's thread runs on the window's thread; the reader's rounds reach it
// through the dispatcher.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "debugger/debug_session.h"
#include "debugger/operand_reader.h"
#include "link/session/dispatcher.h"
#include "monitor/monitor_source.h"

namespace quarn::monitor {

class TDebuggerMonitorSource final : public TMonitorSource {
 public:
  // The session, the debugger and the dispatcher must outlive the source.
  TDebuggerMonitorSource(link::TConnectionSession& session, debugger::TDebug& debug,
                         link::TDispatcher& ui, const debugger::TOperandReader::TTimings& timings);
  ~TDebuggerMonitorSource() override;

  void Watch(std::vector<TOperandKey> operands, std::function<void()> read) override;
  std::map<TOperandKey, TOperandValue> Values() const override;
  std::optional<int> SuspendedAt() const override;
  bool Debugging() const override;
  std::vector<int> Breakpoints() const override;
  bool ToggleBreakpoint(int line, int first, int last) override;

  // The reader of the moment (nullptr when nothing is watched), for the benchmark and tests.
  const debugger::TOperandReader* Reader() const { return reader_.get(); }

 private:
  link::TConnectionSession& session_;
  debugger::TDebug& debug_;
  link::TDispatcher& ui_;
  const debugger::TOperandReader::TTimings timings_;
  std::unique_ptr<debugger::TOperandReader> reader_;
  // A round posted after the reader changed finds its token gone and is dropped.
  std::shared_ptr<bool> token_;
};

}  // namespace quarn::monitor
