// The debug contract, driven through the workbench's own requests: session, suspend, single
// step, breakpoints, operand read and edit, cancel.
#include <gtest/gtest.h>

#include "tests/simulator/program_fixture.h"

namespace quarn::simulator {
namespace {

class DebugContract : public testing::ProgramFixture {
 protected:
  // The workbench's session commands.
  void StartDebugging() {
    Write("START_DEBUG", 1);
    Write("DEBUG_SUSPEND_PROG", 1);
  }
  void Next() {
    Write("DEBUG_SINGLE_STEP_PROG", 1);
    Write("DEBUG_SUSPEND_PROG", 0);
  }
  void Resume() {
    Write("DEBUG_SINGLE_STEP_PROG", 0);
    Write("DEBUG_SUSPEND_PROG", 0);
  }
  void Suspend() {
    Write("DEBUG_SUSPEND_PROG", 1);
    Write("DEBUG_SINGLE_STEP_PROG", 1);
  }
  void Breakpoint(int n, int line, bool active) {
    ASSERT_TRUE(
        session
            ->Raw(6, static_cast<std::uint16_t>(0x6200 + n), 1,
                  {static_cast<std::uint8_t>(line >> 8), static_cast<std::uint8_t>(line & 0xFF)})
            .Accepted);
    ASSERT_TRUE(session
                    ->Raw(5, static_cast<std::uint16_t>(0x6200 + n), 1,
                          {0, static_cast<std::uint8_t>(active ? 1 : 0)})
                    .Accepted);
  }
  std::int32_t Index() { return Read("READ_DEBUG_CURRENT_INDEX"); }

  struct Reading {
    std::int32_t error, value, signal;
    friend bool operator==(const Reading&, const Reading&) = default;
  };
  // One operand read as the debug reader makes it.
  Reading ReadOperand(char letter, int index, bool wide = false) {
    Write("READ_DEBUG_OPERAND_SIZE", wide ? 1 : 0);
    Write("READ_DEBUG_OPERAND_TYPE", letter);
    Write("READ_DEBUG_OPERAND_INDEX", index);
    Write("READ_DEBUG_OPERAND_REQUEST", 1);
    return {Read("READ_DEBUG_OPERAND_RW_ERROR"), Read("READ_DEBUG_OPERAND_VALUE"),
            Read("READ_DEBUG_OPERAND_SIGNAL")};
  }
  // Forcing, as DebugSetOperandValue sends it; answers the read/write error flag.
  std::int32_t Force(char letter, int index, std::int32_t value, int signal, bool wide = false) {
    Write("READ_DEBUG_OPERAND_SIZE", wide ? 1 : 0);
    Write("READ_DEBUG_OPERAND_TYPE", letter);
    Write("READ_DEBUG_OPERAND_INDEX", index);
    Write("SET_DEBUG_OPERAND_VALUE", value);
    Write("SET_DEBUG_OPERAND_SIGNAL", signal);
    Write("EDIT_DEBUG_OPERAND_REQUEST", 1);
    return Read("READ_DEBUG_OPERAND_RW_ERROR");
  }
};

constexpr const char* kProgram =
    "LD X0; CJ P1; LDI X0; INC D0; P 1; INC D1; LD X1; OUT Y0; END";  // 0..8

TEST_F(DebugContract, StartSuspendAndSingleSteps) {
  Run(kProgram);
  controller->SetInput(0, true);
  controller->SetInput(1, true);
  Scans(3);
  ASSERT_EQ(D(1), 3);
  StartDebugging();
  EXPECT_EQ(Read("READ_DEBUG_STATE"), 1);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 1);
  EXPECT_EQ(Index(), 0);
  Scans(5);
  EXPECT_EQ(D(1), 3);  // suspended: nothing runs
  // Each step executes one instruction and suspends again; CJ jumps to its label.
  std::vector<std::int32_t> indices;
  for (int i = 0; i < 4; ++i) {
    Next();
    indices.push_back(Index());
    EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 1);
  }
  EXPECT_EQ(indices, (std::vector<std::int32_t>{1, 4, 5, 6}));
  EXPECT_EQ(D(1), 4);
  EXPECT_EQ(D(0), 0);
  // Through END into the next scan, with its outputs written and its inputs read.
  Next();
  Next();
  EXPECT_EQ(Index(), 8);
  controller->SetInput(0, false);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 1);
  controller->SetOutputs(0);
  Next();
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 1);
  Next();
  Next();
  EXPECT_EQ(Index(), 2);  // X0 is off now: no jump
  // Stopping the session: scanning goes on normally.
  Write("START_DEBUG", 0);
  EXPECT_EQ(Read("READ_DEBUG_STATE"), 0);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 0);
  Scans(2);
  EXPECT_EQ(D(0), 2);
  EXPECT_EQ(D(1), 6);
}

TEST_F(DebugContract, BreakpointsResumeAndSuspend) {
  Run(kProgram);
  Breakpoint(2, 5, true);  // BP3 on INC D1
  Scans(3);
  EXPECT_EQ(D(1), 3);  // no session: breakpoints do nothing
  StartDebugging();
  Resume();
  Scans(1);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 1);
  EXPECT_EQ(Index(), 5);
  EXPECT_EQ(D(1), 3);
  // Resuming does not stop at the same breakpoint again; the next scan does.
  Resume();
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 0);
  Scans(1);
  EXPECT_EQ(D(1), 4);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 0);
  Scans(1);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 1);
  EXPECT_EQ(Index(), 5);
  // An inactive breakpoint does nothing; suspend stops before the next instruction.
  Breakpoint(2, 5, false);
  Resume();
  Scans(3);
  EXPECT_EQ(D(1), 7);
  Suspend();
  Scans(3);
  EXPECT_EQ(D(1), 7);
  EXPECT_EQ(Read("READ_DEBUG_SUSPENDED"), 1);
  EXPECT_EQ(Index(), 0);
  // The breakpoint registers read back as written.
  EXPECT_EQ(session->Raw(3, 0x6202, 1).Value, 5);
  EXPECT_EQ(session->Raw(1, 0x6200, 4).Bytes, (link::TReqResArray{1, 1, 1, 0}));
}

TEST_F(DebugContract, OperandReadAndEdit) {
  Run("LD X0; OUT Y0; MOV K-5 D10; DMOV K70000 D20; LD X0; TMR T3 K100; END");
  controller->SetInput(0, true);
  Scans(2);
  EXPECT_EQ(ReadOperand('D', 10), (Reading{0, -5, 0}));
  EXPECT_EQ(ReadOperand('D', 20, true), (Reading{0, 70000, 0}));
  EXPECT_EQ(ReadOperand('Y', 0), (Reading{0, 0, 2}));
  EXPECT_EQ(ReadOperand('T', 3), (Reading{0, 0, 0}));
  EXPECT_EQ(ReadOperand('Q', 0).error, 1);
  EXPECT_EQ(ReadOperand('D', 392).error, 1);
  EXPECT_EQ(ReadOperand('C', 66).error, 1);
  // A value to a data register (negative ones too), a front to a relay.
  EXPECT_EQ(Force('D', 30, -1234, 0), 0);
  EXPECT_EQ(D(30), -1234);
  EXPECT_EQ(Force('M', 7, 0, 3), 0);
  EXPECT_EQ(ReadOperand('M', 7), (Reading{0, 0, 3}));
  EXPECT_EQ(Force('M', 7, 0, 6), 1);  // no such signal
  // A forced timer value holds until cancelled.
  EXPECT_EQ(Force('T', 3, 50, 0), 0);
  Scans(300);
  EXPECT_EQ(ReadOperand('T', 3).value, 50);
  Write("CANCEL_DEBUG_OPERAND_VALUE", 1);
  Scans(1);
  EXPECT_EQ(ReadOperand('T', 3).value, 3);
  // Forcing an input moves its terminal.
  EXPECT_EQ(Force('X', 0, 0, 0), 0);
  EXPECT_EQ(Read("GET_INPUTS_X0_X7"), 0);
}

}  // namespace
}  // namespace quarn::simulator
