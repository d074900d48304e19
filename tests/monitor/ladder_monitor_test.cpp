// The monitor without the window: when it colours and why not, what the rows in view need
// read, what each cell shows of the values read, where the program is suspended, and which
// instruction a breakpoint on a rung goes to.
#include "monitor/ladder_monitor.h"

#include <gtest/gtest.h>

#include "compiler/compile_command.h"
#include "tests/monitor/monitor_diagram.h"

namespace quarn::monitor {
namespace {

using compiler::testing::Diagram;
using Lines = std::vector<std::string>;

TOperandKey Key(char letter, int index, bool is32Bit = false) {
  return {static_cast<std::uint8_t>(letter), static_cast<std::uint16_t>(index), is32Bit};
}

class LadderMonitor : public ::testing::Test {
 protected:
  LadderMonitor() : monitor_(diagram_.Grid(), 1000) {
    testing::DrawMonitored(diagram_);
    program_ = compiler::CompileDiagram(diagram_.Grid(), 1000).Lines;
  }

  // On, connected, and the controller holds the diagram's program.
  void Watch() {
    monitor_.SetOn(true);
    monitor_.SetConnected(true);
    monitor_.CheckProgram(program_);
    monitor_.SetRows(0, 8);
    ASSERT_EQ(monitor_.Status(), TMonitorStatus::Watching) << monitor_.StatusText();
  }

  TElementState StateAt(int row, int col) const { return testing::StateAt(monitor_, row, col); }
  std::string ValueAt(int row, int col) const { return testing::ValueAt(monitor_, row, col); }
  int IndexOf(const std::string& line) const { return testing::IndexOf(program_, line); }

  Diagram diagram_;
  TLadderMonitor monitor_;
  Lines program_;
};

TEST_F(LadderMonitor, ColoursOnlyTheProgramTheControllerRuns) {
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::Off);
  EXPECT_EQ(monitor_.StatusText(), "");
  monitor_.SetOn(true);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::NotConnected);
  monitor_.SetConnected(true);
  monitor_.CheckProgram(std::nullopt);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::ProgramUnknown);
  EXPECT_EQ(monitor_.StatusText(),
            "Monitor: the program in the controller is not known; upload this diagram, or "
            "Verify it with the controller in STOP");

  Lines other = program_;
  other[1] = "ANI\tX2";
  monitor_.CheckProgram(other);
  monitor_.SetRows(0, 8);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::Differs);
  EXPECT_EQ(monitor_.StatusText(),
            "Monitor: the diagram differs from the program in the controller; upload it, or "
            "Verify to see where");
  monitor_.SetValues({{Key('X', 0), {0, kSignalHigh}}});
  EXPECT_TRUE(monitor_.Operands().empty());  // nothing is read for a diagram that differs
  EXPECT_EQ(monitor_.CellShow(0, 3), nullptr);
  EXPECT_FALSE(monitor_.BreakpointLineOfRow(0));

  monitor_.CheckProgram(program_);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::Watching);
  EXPECT_EQ(monitor_.StatusText(), "Monitor: watching the program run");
  EXPECT_EQ(StateAt(0, 3), TElementState::On);

  // An edit that breaks the diagram: it is not compared any more.
  diagram_.Grid().SetKinds(3, 14, "");
  monitor_.CheckProgram(program_);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::DoesNotCompile);
  EXPECT_TRUE(monitor_.StatusText().starts_with("Monitor: the diagram does not compile: "))
      << monitor_.StatusText();
  EXPECT_EQ(monitor_.CellShow(0, 3), nullptr);

  monitor_.SetOn(false);
  EXPECT_EQ(monitor_.Status(), TMonitorStatus::Off);
}

TEST_F(LadderMonitor, TheRowsInViewDecideWhatIsRead) {
  Watch();
  EXPECT_EQ(monitor_.Operands().size(), 8u);
  EXPECT_TRUE(monitor_.SetRows(3, 4));
  EXPECT_EQ(monitor_.Operands(), (std::vector<TOperandKey>{Key('D', 0), Key('Y', 1)}));
  EXPECT_FALSE(monitor_.SetRows(3, 4));  // nothing changed
  EXPECT_TRUE(monitor_.SetRows(7, 20));
  EXPECT_EQ(monitor_.Operands(), (std::vector<TOperandKey>{Key('Y', 0), Key('T', 0)}));
}

TEST_F(LadderMonitor, CellsShowThePowerFlowAndTheValues) {
  Watch();
  monitor_.SetValues({{Key('X', 0), {0, kSignalLow}},
                      {Key('X', 1), {0, kSignalLow}},
                      {Key('Y', 0), {0, kSignalHigh}},
                      {Key('D', 0), {150, kSignalLow}},
                      {Key('Y', 1), {0, kSignalHigh}},
                      {Key('D', 372, true), {70000, kSignalLow}},
                      {Key('T', 0), {7, kSignalLow}}});
  EXPECT_EQ(StateAt(0, 3), TElementState::Off);  // X0 open
  EXPECT_EQ(StateAt(0, 4), TElementState::On);   // X1 off: the closed contact conducts
  EXPECT_EQ(StateAt(0, 14), TElementState::On);  // coil Y0
  EXPECT_EQ(StateAt(1, 3), TElementState::On);   // contact Y0
  for (int col = 3; col <= 5; ++col) EXPECT_EQ(StateAt(3, col), TElementState::On);  // 150 >= 100
  EXPECT_EQ(ValueAt(3, 4), "150");
  EXPECT_EQ(ValueAt(3, 5), "");                      // a constant shows as it is written
  EXPECT_EQ(StateAt(5, 3), TElementState::Unknown);  // X10 not read yet
  EXPECT_EQ(ValueAt(5, 14), "70000");
  EXPECT_EQ(ValueAt(7, 13), "7");  // the timer's value in its box
  EXPECT_EQ(ValueAt(0, 3), "");    // a contact's state is its colour

  monitor_.SetValues({{Key('D', 0), {99, kSignalLow}}});
  EXPECT_EQ(StateAt(3, 3), TElementState::Off);
  EXPECT_EQ(StateAt(0, 3), TElementState::Unknown);
}

TEST_F(LadderMonitor, MarksWhereTheProgramIsSuspended) {
  Watch();
  const int ani = IndexOf("ANI\tX1");
  ASSERT_GE(ani, 0);
  monitor_.SetSuspendedAt(ani);
  ASSERT_NE(monitor_.CellShow(0, 4), nullptr);
  EXPECT_TRUE(monitor_.CellShow(0, 4)->Suspended);
  EXPECT_TRUE(monitor_.RungMarksAt(0).Suspended);
  EXPECT_FALSE(monitor_.RungMarksAt(3).Suspended);
  EXPECT_EQ(monitor_.StatusText(), "Monitor: suspended at " + std::to_string(ani) + ": ANI X1");

  // Y0 is both a contact and a coil of that rung: the coil's line is OUT, the contact's OR.
  monitor_.SetSuspendedAt(IndexOf("OR\tY0"));
  EXPECT_TRUE(monitor_.CellShow(1, 3)->Suspended);
  // END belongs to no rung: no mark.
  monitor_.SetSuspendedAt(static_cast<int>(program_.size()) - 1);
  EXPECT_FALSE(monitor_.RungMarksAt(0).Suspended);
  monitor_.SetSuspendedAt(std::nullopt);
  EXPECT_EQ(monitor_.StatusText(), "Monitor: watching the program run");
}

TEST_F(LadderMonitor, ABreakpointOnARungGoesToItsFirstInstruction) {
  Watch();
  const std::vector<compiler::TRungSpan>& rungs = monitor_.Rungs();
  ASSERT_EQ(rungs.size(), 4u);
  EXPECT_EQ(monitor_.BreakpointLineOfRow(1), 0);  // second row of the first rung
  EXPECT_EQ(monitor_.BreakpointLineOfRow(3), rungs[1].FirstLine);
  EXPECT_EQ(program_[static_cast<std::size_t>(rungs[1].FirstLine)], "LD>=\tD0\tK100");
  EXPECT_FALSE(monitor_.BreakpointLineOfRow(2));  // between rungs
  monitor_.SetBreakpoints({rungs[2].FirstLine + 1});
  EXPECT_TRUE(monitor_.RungMarksAt(5).Breakpoint);  // a breakpoint anywhere in the rung
  EXPECT_FALSE(monitor_.RungMarksAt(3).Breakpoint);
  EXPECT_FALSE(monitor_.RungMarksAt(6).Breakpoint);
}

TEST(LoadForm, GivesTheLineAsTheElementIsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"AND\tX1", "LD\tX1"},
      {"ANI\tX1", "LDI\tX1"},
      {"OR\tY0", "LD\tY0"},
      {"ORI\tM1", "LDI\tM1"},
      {"ANDP\tX2", "LDP\tX2"},
      {"ORF\tX2", "LDF\tX2"},
      {"AND>=\tD0\tK1", "LD>=\tD0\tK1"},
      {"DOR<>\tD0\tK1", "DLD<>\tD0\tK1"},
      {"OUT\tY0", "OUT\tY0"},
      {"ORB", "ORB"},
      {"ANB", "ANB"},
      {"LD\tX0", "LD\tX0"},
  };
  for (const auto& [line, load] : cases) EXPECT_EQ(LoadForm(line), load) << line;
}

}  // namespace
}  // namespace quarn::monitor
