// The ladder monitor on the controller simulator: the operands of the rows in view read through
// the debugger's operand reader while the program runs, the cells following what the controller
// does, the reading giving way to an upload, and a breakpoint from a rung's margin stopping the
// program at the rung's first instruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "compiler/compile_command.h"
#include "debugger/debug_script.h"
#include "debugger/debug_session.h"
#include "monitor/debugger_source.h"
#include "monitor/ladder_monitor.h"
#include "tests/debugger/recording_debug_events.h"
#include "tests/monitor/monitor_diagram.h"
#include "tests/monitor/simulated_link.h"

namespace quarn::monitor {
namespace {

using namespace std::chrono_literals;
using compiler::testing::Diagram;
using link::TProgramKind;

class MonitorSourceTest : public testing::SimulatedLink {
 protected:
  void SetUp() override {
    testing::DrawMonitored(diagram_);
    program_ = compiler::CompileDiagram(diagram_.Grid(), 1000).Lines;
    Start();
    debug_ = std::make_unique<debugger::TDebug>(*session_, *transfer_, debug_events_,
                                                debugger::TDebugTimings{400ms, 20ms});
    source_ = std::make_unique<TDebuggerMonitorSource>(*session_, *debug_, ui_,
                                                       debugger::TOperandReader::TTimings{});
    ASSERT_TRUE(Upload(program_));
    SetRunning(true);
  }

  void TearDown() override {
    source_.reset();
    debug_.reset();
    SimulatedLink::TearDown();
  }

  // The monitor on, over every row, reading what they need; each round is taken as the window
  // takes it.
  void Watch() {
    monitor_.SetOn(true);
    monitor_.SetConnected(true);
    monitor_.CheckProgram(transfer_->HeldProgram(TProgramKind::Main));
    monitor_.SetRows(0, 8);
    ASSERT_EQ(monitor_.Status(), TMonitorStatus::Watching) << monitor_.StatusText();
    source_->Watch(monitor_.Operands(), [this] {
      monitor_.SetValues(source_->Values());
      monitor_.SetSuspendedAt(source_->SuspendedAt());
      monitor_.SetBreakpoints(source_->Breakpoints());
      ++rounds_;
    });
  }

  TElementState StateAt(int row, int col) const { return testing::StateAt(monitor_, row, col); }
  std::string ValueAt(int row, int col) const { return testing::ValueAt(monitor_, row, col); }
  int IndexOf(const std::string& line) const { return testing::IndexOf(program_, line); }
  // Waits for `done` over whole rounds read after this call.
  bool AfterRounds(int count, const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const int until = rounds_ + count;
    return ui_.RunFor(limit, [&] { return rounds_ >= until && done(); });
  }

  Diagram diagram_;
  std::vector<std::string> program_;
  TLadderMonitor monitor_{diagram_.Grid(), 1000};
  debugger::testing::RecordingDebugEvents debug_events_;
  std::unique_ptr<debugger::TDebug> debug_;
  std::unique_ptr<TDebuggerMonitorSource> source_;
  int rounds_ = 0;
};

TEST_F(MonitorSourceTest, CellsFollowTheRunningProgramAndForcedOperands) {
  Watch();
  // Start/stop: X0 off, so Y0 stays off; the comparison D0 >= 100 does not conduct.
  ASSERT_TRUE(AfterRounds(1, [&] { return StateAt(0, 14) == TElementState::Off; }));
  EXPECT_EQ(StateAt(0, 3), TElementState::Off);
  EXPECT_EQ(StateAt(3, 14), TElementState::Off);

  // The start button pressed on the controller: the rung latches.
  sim_->WithController([](simulator::TController& c) { c.SetInput(0, true); });
  // (A round may have read X0 before the press and Y0 after it: the next one reads both.)
  ASSERT_TRUE(AfterRounds(1, [&] {
    return StateAt(0, 14) == TElementState::On && StateAt(0, 3) == TElementState::On;
  }));
  EXPECT_EQ(StateAt(1, 3), TElementState::On);  // the latch contact Y0
  // The reader reads the status registers in the status poll's place: the lamps follow too.
  ASSERT_TRUE(ui_.RunFor(10s, [&] {
    const link::TControllerState state = session_->State();
    return state.Inputs[0] == 1 && state.Outputs[0] == 1;
  }));

  // D0 forced through the debug registers: the comparison conducts, its value is shown.
  program_model::TDebugOperand d0;
  d0.OperandLetter = 'D';
  d0.OperandIndex = 0;
  d0.Value = 150;
  ASSERT_TRUE(debug_->DebugSetOperandValue(d0));
  ASSERT_TRUE(AfterRounds(1, [&] { return StateAt(3, 14) == TElementState::On; }));
  EXPECT_EQ(ValueAt(3, 4), "150");
  EXPECT_EQ(source_->Values().at({'D', 0, false}).Value, 150);

  // Scrolled: only the rows in view are read.
  monitor_.SetRows(7, 8);
  source_->Watch(monitor_.Operands(), [this] { ++rounds_; });
  ASSERT_TRUE(AfterRounds(1, [&] { return true; }));
  EXPECT_EQ(source_->Values().count({'D', 0, false}), 0U);
  EXPECT_EQ(source_->Values().count({'Y', 0, false}), 1U);
}

TEST_F(MonitorSourceTest, AnUploadGoesFirstAndTheReadingGoesOnAfterIt) {
  Watch();
  ASSERT_TRUE(AfterRounds(2, [] { return true; }));
  SetRunning(false);
  // The upload's list is a command: the reader's polls give way to it, none of its requests is
  // cut, and the reading carries on afterwards.
  EXPECT_TRUE(Upload(program_));
  EXPECT_EQ(transfer_->HeldProgram(TProgramKind::Main), program_);
  SetRunning(true);
  EXPECT_TRUE(AfterRounds(2, [] { return true; }));
}

TEST_F(MonitorSourceTest, ARungBreakpointStopsAtTheRungsFirstInstruction) {
  std::string error;
  const auto program = debugger::ProgramOfLines(program_, error);
  ASSERT_TRUE(program) << error;
  debug_->OpenDebugView(*program, program_.size());
  ASSERT_TRUE(debug_->StartDebuggingMode());
  ASSERT_TRUE(ui_.RunFor(20s, [&] { return debug_->Session().Suspended; }));
  Watch();
  ASSERT_TRUE(source_->Debugging());
  // The start command's list has ended: the link takes the next command.
  ASSERT_TRUE(ui_.RunFor(10s, [&] { return !session_->Modbus().CommandBusy(); }));

  // The comparison's rung (row 3) starts with its load.
  const std::optional<int> line = monitor_.BreakpointLineOfRow(3);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, IndexOf("LD>=\tD0\tK100"));
  const compiler::TRungSpan* rung = compiler::RungAtRow(monitor_.Rungs(), 3);
  ASSERT_NE(rung, nullptr);
  ASSERT_TRUE(source_->ToggleBreakpoint(*line, rung->FirstLine,
                                        rung->FirstLine + rung->LineCount - 1));
  ASSERT_TRUE(ui_.RunFor(10s, [&] {
    const auto lines = source_->Breakpoints();
    return std::find(lines.begin(), lines.end(), *line) != lines.end();
  }));

  ASSERT_TRUE(debug_->DebugResumeProgram());
  ASSERT_TRUE(AfterRounds(1, [&] {
    return source_->SuspendedAt() == line && monitor_.RungMarksAt(3).Suspended;
  }));
  EXPECT_TRUE(sim_->WithController([](simulator::TController& c) {
    return c.Runner().Suspended();
  }));
  EXPECT_TRUE(monitor_.RungMarksAt(3).Breakpoint);
  EXPECT_TRUE(monitor_.RungMarksAt(3).Suspended);

  // A second click on the rung clears its breakpoint.
  ASSERT_TRUE(source_->ToggleBreakpoint(*line, rung->FirstLine,
                                        rung->FirstLine + rung->LineCount - 1));
  ASSERT_TRUE(ui_.RunFor(10s, [&] { return source_->Breakpoints().empty(); }));
}

}  // namespace
}  // namespace quarn::monitor
