// What a debugger does with the engine: single steps, breakpoints, reading and forcing operands.
#include <gtest/gtest.h>

#include <vector>

#include "tests/simulator/engine/program_run.h"

namespace quarn::simulator::engine {
namespace {

using testing::Mismatches;
using testing::ProgramRun;

std::vector<std::uint32_t> StepIndices(ProgramRun& run, int steps, TMicros each = 0) {
  std::vector<std::uint32_t> indices;
  for (int i = 0; i < steps; ++i) {
    run.now += each;
    EXPECT_EQ(run.engine.Step(run.now), TRunEnd::Stepped);
    indices.push_back(run.engine.CurrentIndex());
  }
  return indices;
}

TEST(EngineDebug, StepsFollowJumpsCallsLoopsAndEnd) {
  ProgramRun jump("LD X0; CJ P1; MOV K1 D0; P 1; MOV K2 D1; LD X0; OUT Y0; END");
  jump.Input(0, true);
  EXPECT_EQ(jump.engine.CurrentIndex(), 0U);
  EXPECT_EQ(StepIndices(jump, 6), (std::vector<std::uint32_t>{1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Mismatches(jump, "D0=0 D1=2"), "");
  EXPECT_EQ(jump.engine.Memory().Outputs[0], 0);  // not yet written out
  EXPECT_EQ(jump.engine.ScanCount(), 1U);
  EXPECT_EQ(StepIndices(jump, 1), (std::vector<std::uint32_t>{0}));  // through END
  EXPECT_EQ(jump.engine.Memory().Outputs[0], 1);
  EXPECT_EQ(jump.engine.ScanCount(), 2U);

  ProgramRun nested("FOR K2; NOP; NEXT; CALL P0; FEND; P 0; SRET");
  EXPECT_EQ(StepIndices(nested, 9), (std::vector<std::uint32_t>{1, 2, 1, 2, 3, 5, 6, 4, 0}));
}

TEST(EngineDebug, StepsEnterInterruptionHandlersAtTheStartOfAScan) {
  ProgramRun run("EI; FEND; I 10; INC D0; IRET");
  // FEND at 10 ms: the scan that follows begins with the handler of the period that passed.
  EXPECT_EQ(StepIndices(run, 2, 5'000), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(StepIndices(run, 4), (std::vector<std::uint32_t>{3, 4, 0, 1}));
  // 25 ms later two periods have passed: the handler runs twice before the main program.
  EXPECT_EQ(StepIndices(run, 1, 25'000), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(StepIndices(run, 6), (std::vector<std::uint32_t>{3, 4, 2, 3, 4, 0}));
  EXPECT_EQ(run.Get("D0"), 3);
}

TEST(EngineDebug, BreakpointsStopBeforeTheirInstruction) {
  ProgramRun run("MOV K1 D0; MOV K2 D1; INC D2; END");
  const std::uint32_t lines[] = {1, 7};  // 7 lies beyond the program: ignored
  run.engine.SetBreakpoints(lines);
  EXPECT_EQ(run.engine.RunToBreakpoint(run.now, false), TRunEnd::Breakpoint);
  EXPECT_EQ(run.engine.CurrentIndex(), 1U);
  EXPECT_EQ(Mismatches(run, "D0=1 D1=0 D2=0"), "");
  // Resuming does not stop at the breakpoint it stands on; the scan runs to its end.
  EXPECT_EQ(run.engine.RunToBreakpoint(run.now, true), TRunEnd::ScanEnd);
  EXPECT_EQ(Mismatches(run, "D1=2 D2=1"), "");
  // The next scan stops there again; a scan without breakpoints runs through.
  EXPECT_EQ(run.engine.RunToBreakpoint(run.now, false), TRunEnd::Breakpoint);
  EXPECT_EQ(run.engine.RunScan(run.now), TRunEnd::ScanEnd);
  EXPECT_EQ(run.Get("D2"), 2);
  const std::uint32_t first[] = {0};
  run.engine.SetBreakpoints(first);
  EXPECT_EQ(run.engine.RunToBreakpoint(run.now, false), TRunEnd::Breakpoint);
  EXPECT_EQ(run.engine.CurrentIndex(), 0U);
  EXPECT_EQ(run.engine.ScanCount(), 3U);
}

TEST(EngineDebug, ReadingOperands) {
  ProgramRun run(
      "LD X0; OUT Y0; MOV K-5 D0; DMOV K70000 D2; MOV K7 A1; MOV K9 B2;"
      "LD X0; TMR T3 K0; LD X0; CNT C4 K1");
  run.Input(0, true);
  run.Scan();
  struct Read {
    char letter;
    std::uint32_t number;
    bool wide;
    TOperandReading expected;
  } reads[] = {
      {'X', 0, false, {false, 0, kSignalRising}}, {'Y', 0, false, {false, 0, kSignalRising}},
      {'M', 0, false, {false, 0, kSignalLow}},    {'D', 0, false, {false, -5, kSignalLow}},
      {'D', 2, true, {false, 70000, kSignalLow}}, {'D', 2, false, {false, 4464, kSignalLow}},
      {'A', 1, false, {false, 7, kSignalLow}},    {'B', 2, false, {false, 9, kSignalLow}},
      {'T', 3, false, {false, 0, kSignalRising}}, {'C', 4, false, {false, 1, kSignalRising}},
      {'K', 0, false, {true, 0, kSignalLow}},     {'Z', 0, false, {true, 0, kSignalLow}},
      {'D', 392, false, {true, 0, kSignalLow}},   {'D', 391, true, {true, 0, kSignalLow}},
      {'X', 128, false, {true, 0, kSignalLow}},   {'T', 64, false, {true, 0, kSignalLow}},
      {'C', 66, false, {true, 0, kSignalLow}},    {'A', 8, false, {true, 0, kSignalLow}},
  };
  for (const Read& r : reads) {
    const TOperandReading got =
        run.engine.ReadOperand(static_cast<std::uint8_t>(r.letter), r.number, r.wide);
    EXPECT_EQ(got.Error, r.expected.Error) << r.letter << r.number;
    EXPECT_EQ(got.Value, r.expected.Value) << r.letter << r.number;
    EXPECT_EQ(got.Signal, r.expected.Signal) << r.letter << r.number;
  }
  // The next scan changes nothing: the fronts become levels; then the falling front.
  run.Scan();
  EXPECT_EQ(run.engine.ReadOperand('Y', 0, false).Signal, kSignalHigh);
  run.Input(0, false);
  run.Scan();
  EXPECT_EQ(run.engine.ReadOperand('Y', 0, false).Signal, kSignalFalling);
  EXPECT_EQ(run.engine.ReadOperand('X', 0, false).Signal, kSignalFalling);
}

TEST(EngineDebug, EditingOperands) {
  ProgramRun run("LD X0; TMR T0 K100; LD X1; CNT C0 K5; LD C0; OUT Y0; LD M0; OUT Y1");
  TEngine& engine = run.engine;
  EXPECT_TRUE(engine.EditOperand('D', 5, false, 1234, kSignalLow));
  EXPECT_TRUE(engine.EditOperand('D', 6, true, -70000, kSignalLow));
  EXPECT_TRUE(engine.EditOperand('A', 0, false, 3, kSignalLow));
  EXPECT_TRUE(engine.EditOperand('M', 0, false, 99, kSignalRising));  // a bit takes no value
  EXPECT_EQ(engine.ReadOperand('M', 0, false).Signal, kSignalRising);
  EXPECT_FALSE(engine.EditOperand('M', 1, false, 0, 5));   // no such signal
  EXPECT_FALSE(engine.EditOperand('K', 1, false, 0, 0));   // not an operand of memory
  EXPECT_FALSE(engine.EditOperand('D', 391, true, 0, 0));  // no pair
  EXPECT_TRUE(engine.EditOperand('X', 2, false, 0, kSignalHigh));
  run.Scan();
  EXPECT_EQ(Mismatches(run, "D5=1234 D6:32=-70000 A0=3 Y1=1 X2=1"), "");

  // A timer's value holds while forced and counts on once released.
  run.Input(0, true);
  run.Scan();
  EXPECT_TRUE(engine.EditOperand('T', 0, false, 50, kSignalLow));
  run.Scan(30);
  EXPECT_EQ(run.Get("T0"), 50);
  engine.ReleaseForcedValues();
  run.Scan();
  EXPECT_EQ(run.Get("T0"), 3);  // its own time: 310 ms

  // A counter's contact holds while forced.
  EXPECT_TRUE(engine.EditOperand('C', 0, false, 0, kSignalHigh));
  run.Scan(2);
  EXPECT_EQ(Mismatches(run, "C0=0 C0c=1 Y0=1"), "");
  engine.ReleaseForcedSignals();
  run.Scan(2);
  EXPECT_EQ(Mismatches(run, "C0c=0 Y0=0"), "");
}

}  // namespace
}  // namespace quarn::simulator::engine
