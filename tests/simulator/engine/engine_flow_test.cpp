// Jumps, calls, loops, interruptions, the prescan, timers, the clock and the motor instructions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/engine/program_run.h"

namespace quarn::simulator::engine {
namespace {

using testing::FaultCase;
using testing::Mismatches;
using testing::ProgramRun;
using testing::Raw;
using testing::RunCases;
using testing::RunFaults;

// RunCases takes a program and a list of steps. Each step sets X0..X7 from its bit pattern and
// runs one 10 ms scan. It then checks only the operands the step names, so values kept from
// earlier scans count.
TEST(EngineFlow, JumpsCallsAndLoops) {
  // With 0b10, X0 is off, so CJ is not taken and LD X1 lets MOV K1 D0 act. With 0b11 the jump
  // skips that MOV, and D0=1 is only the value kept from the first scan. In the CALL case the
  // third scan drops X0, so no call is made and D0 stays at 2. The indexed case adds A0=1 to P1
  // and lands on P 2, skipping MOV K9 D0. The nested loops run the inner body 3 × 2 = 6 times.
  RunCases({
      {"CJ skips to its label",
       "LD X0; CJ P3; LD X1; MOV K1 D0; P 3; MOV K2 D1; END",
       {{0b10, "D0=1 D1=2"}, {0b11, "D0=1 D1=2"}}},
      {"CJP jumps once per rising edge",
       "LD X0; CJP P1; INC D0; P 1; END",
       {{1, "D0=0"}, {1, "D0=1"}, {0, "D0=1"}}},
      {"CALL runs the subprogram and returns after the call",
       "LD X0; CALL P5; MOV K7 D1; FEND; P 5; INC D0; SRET; END",
       {{1, "D0=1 D1=7"}, {1, "D0=2"}, {0, "D0=2"}}},
      {"subprograms call subprograms",
       "CALL P1; FEND; P 1; CALL P2; INC D0; SRET; P 2; INC D1; SRET",
       {{0, "D0=1 D1=1"}}},
      {"an indexed jump target",
       "MOV K1 A0; CJ P1A0; MOV K9 D0; P 2; MOV K3 D1; END",
       {{0, "D0=0 D1=3"}}},
      {"FOR and NEXT nest", "FOR K3; INC D0; FOR K2; INC D1; NEXT; NEXT; END", {{0, "D0=3 D1=6"}}},
      {"a count below 1 runs the body once",
       "FOR K0; INC D0; NEXT; FOR K-4; INC D1; NEXT",
       {{0, "D0=1 D1=1"}}},
      {"FEND ends the scan", "INC D0; FEND; INC D1; END", {{0, "D0=1 D1=0"}}},
  });
}

// Each fault case runs with X0 on for up to three scans and expects its error at the zero-based
// index of the instruction that raised it. With K40 in the index register, P0 becomes P40, past
// P31. "P 0; CALL P0" calls itself until the subprogram stack overflows at the CALL, index 1.
TEST(EngineFlow, FlowErrors) {
  std::string deepLoops;
  // The fault is expected at index kLoopStackDepth, the last of kLoopStackDepth + 1 FOR lines, so
  // the FORs before it all fit on the loop stack.
  for (int i = 0; i <= kLoopStackDepth; ++i) deepLoops += "FOR K1;";
  RunFaults({
      {"SRET without a call", "SRET", kSretEmpty, 0},
      {"CALL to a label that is missing", "CALL P4", kCallNoMark, 0},
      {"CJ to a label that is missing", "LD X0; CJ P4", kCjNoPointer, 1},
      {"CJ indexed by A beyond P31", "MOV K40 A1; CJ P0A1; P 0", kCjIndexA, 1},
      {"CJ indexed by B beyond P31", "MOV K40 B1; CJ P0B1; P 0", kCjIndexB, 1},
      {"CALL indexed by A beyond P31", "MOV K40 A1; CALL P0A1; P 0", kCallIndexA, 1},
      {"CALL indexed by B beyond P31", "MOV K40 B1; CALL P0B1; P 0", kCallIndexB, 1},
      {"CALL beyond the subprogram stack", "P 0; CALL P0", kCallOverflow, 1},
      {"NEXT without FOR", "NEXT", kNextStack, 0},
      {"FOR beyond the loop stack", deepLoops, kNextStack, kLoopStackDepth},
      {"END inside a loop", "FOR K2; END", kEndLoopStack, 1},
      {"FEND inside a subprogram", "CALL P1; P 1; FEND", kEndCallStack, 2},
      {"IRET in the main program", "IRET", kIretInMain, 0},
      {"a scan that never ends", "P 0; CJ P0", kWatchdog, 0},
  });
}

// These programs are written as stored images with Raw, which the IL parser would refuse. Start
// must reject each one before any scan and record the fault with its code and line index.
TEST(EngineFlow, PrescanRefusesThePrograms) {
  // Word 0 of an image is the instruction code; here it is given a value that no catalogue entry
  // has.
  program_model::InstructionImage unknown{};
  program_model::SetImageWord(unknown, 0, 0x1234);
  struct Prescan {
    const char* name;
    std::vector<TStoredLine> lines;
    TErrorCode code;
    std::uint32_t index;
  } cases[] = {
      {"an instruction code outside the catalogue", {Raw("NOP", {}), unknown}, kPrescanUnknown, 1},
      {"an erased line inside the program", {Raw("NOP", {}), std::nullopt}, kPrescanUnknown, 1},
      {"P 32", {Raw("P", {{0, 32}})}, kPrescanPointer, 0},
      {"I 101", {Raw("NOP", {}), Raw("I", {{0, 101}})}, kPrescanInterrupt, 1},
      {"a fifth timed interruption",
       {Raw("I", {{0, 1}}), Raw("I", {{0, 2}}), Raw("I", {{0, 3}}), Raw("I", {{0, 4}}),
        Raw("I", {{0, 5}})},
       kPrescanTimedLimit,
       4},
  };
  for (const Prescan& c : cases) {
    ProgramRun run(c.lines);
    EXPECT_FALSE(run.Started()) << c.name;
    ASSERT_TRUE(run.Fault().has_value()) << c.name;
    EXPECT_EQ(run.Fault()->Code, c.code) << c.name;
    EXPECT_EQ(run.Fault()->Index, c.index) << c.name;
    // A program that Start refused never runs, so a scan reports Idle.
    EXPECT_EQ(run.Scan(), TRunEnd::Idle) << c.name;
  }
  // A timed interruption that appears twice takes one of the four.
  EXPECT_TRUE(ProgramRun("I 1; I 1; I 2; I 3; I 4").Started());
}

TEST(EngineFlow, Interruptions) {
  // Timed: one run per period that passed, only after EI.
  ProgramRun timed("EI; FEND; I 10; INC D0; IRET; END");
  // Three scans 25 ms apart put the clock at 25, 50 and 75 ms, so several I 10 periods fall
  // between one scan and the next.
  timed.Scan(3, 25'000);
  EXPECT_EQ(timed.Get("D0"), 5);  // 30 ms to 70 ms: those before EI first ran are lost
  // Without EI the handler never runs, however many periods pass.
  ProgramRun disabled("FEND; I 10; INC D0; IRET");
  disabled.Scan(3, 25'000);
  EXPECT_EQ(disabled.Get("D0"), 0);
  // CJ P1 skips DI only while X0 is on, which it is for the last two scans.
  ProgramRun switchedOff("EI; LD X0; CJ P1; DI; P 1; FEND; I 10; INC D0; IRET");
  switchedOff.Scan(2);
  switchedOff.Input(0, true);
  switchedOff.Scan(2);
  EXPECT_EQ(switchedOff.Get("D0"), 1);  // occurrences while DI holds are lost

  // External: the rising edge of the input, sampled at the start of the scan.
  ProgramRun external("EI; FEND; I 1003; INC D0; IRET");
  // X3 goes off, on, on, off, on across five scans. Only the two off-to-on changes, at the second
  // and fifth scans, run I 1003.
  for (const bool level : {false, true, true, false, true}) {
    external.Input(3, level);
    external.Scan();
  }
  EXPECT_EQ(external.Get("D0"), 2);

  // Raised by the controller: driver, motor status, communication (several requests, one run).
  ProgramRun raised("EI; FEND; I 2000; INC D0; IRET; I 2001; INC D1; IRET; I 0; INC D2; IRET");
  // This first scan executes EI before any request is raised.
  raised.Scan();
  raised.engine.RaiseInterrupt(TInterruptSource::Driver);
  raised.engine.RaiseInterrupt(TInterruptSource::MotorStatus);
  raised.engine.RaiseInterrupt(TInterruptSource::MotorStatus);
  raised.engine.RaiseInterrupt(TInterruptSource::Communication);
  raised.engine.RaiseInterrupt(TInterruptSource::Communication);
  // One Driver request runs I 2000 once (D0=1), and two MotorStatus requests run I 2001 twice
  // (D1=2). Two Communication requests give a single run of I 0 (D2=1).
  raised.Scan();
  EXPECT_EQ(Mismatches(raised, "D0=1 D1=2 D2=1"), "");
}

// In these programs the handler lies past FEND. The fault index points at the END or IRET that
// found the stacks wrong; index 3 in the first case is the END inside the I 1 handler.
TEST(EngineFlow, InterruptionErrors) {
  RunFaults({
      {"END reached in a handler", "EI; FEND; I 1; END", kEndInInterrupt, 3},
      {"IRET with a block on the main stack", "EI; FEND; I 1; LD X0; LD X1; IRET", kIretMainStack,
       5},
      {"IRET with a branch open", "EI; FEND; I 1; LD X0; MPS; IRET", kIretBranchStack, 5},
      {"IRET inside a loop", "EI; FEND; I 1; FOR K2; IRET", kIretLoopStack, 4},
      {"IRET inside a subprogram", "EI; FEND; I 1; CALL P1; P 1; IRET", kIretCallStack, 5},
  });
  // The first scan runs EI. The second moves the clock 300 ms in one step, so many I 1 occurrences
  // wait together.
  ProgramRun late("EI; FEND; I 1; IRET");
  late.Scan();
  EXPECT_EQ(late.Scan(1, 300'000), TRunEnd::Fault);  // 300 periods waiting at once
  EXPECT_EQ(late.Fault()->Code, kTimedQueueFirst);
  struct Raised {
    TInterruptSource source;
    TErrorCode code;
  } raised[] = {{TInterruptSource::Driver, kDriverQueue},
                {TInterruptSource::MotorStatus, kMotorStatusQueue}};
  for (const Raised& r : raised) {
    ProgramRun run("EI; FEND; I 2000; IRET; I 2001; IRET");
    run.Scan();
    // Each source is raised kInterruptQueueDepth + 1 times before the scan, which then stops with
    // that source's own queue fault code.
    for (int i = 0; i <= kInterruptQueueDepth; ++i) run.engine.RaiseInterrupt(r.source);
    EXPECT_EQ(run.Scan(), TRunEnd::Fault);
    EXPECT_EQ(run.Fault()->Code, r.code);
  }
}

// Timers advance only in whole units of their own time base, measured on the simulated clock that
// each 10 ms scan moves forward.
TEST(EngineFlow, TimersCountTheirTimeBase) {
  // T0 counts 100 ms: the preset 10 is reached one second after the rung closed.
  ProgramRun slow(
      "LD X0; TMR T0 K10; LD T0; OUT Y0; LD X0; TMR T48 K5; LD T48; OUT Y1;"
      "LD X0; TMR T60 K5; LD T60; OUT Y2");
  slow.Input(0, true);
  slow.Scan();  // the timers start
  slow.Scan(5);
  // After five 10 ms scans, T48 and T60 already sit at their preset 5, so their units are finer
  // than T0's and Y1 and Y2 are on.
  EXPECT_EQ(Mismatches(slow, "T0=0 Y0=0 T48=5 Y1=1 T60=5 Y2=1"), "");
  // The start scan plus 5 + 94 more scans make 990 ms, so T0 shows 9 units. The next scan makes
  // 1000 ms, and T0 reaches its preset 10 and closes Y0.
  slow.Scan(94);
  EXPECT_EQ(Mismatches(slow, "T0=9 Y0=0"), "");
  slow.Scan();
  EXPECT_EQ(Mismatches(slow, "T0=10 Y0=1"), "");
  slow.Scan(50);
  EXPECT_EQ(slow.Get("T0"), 10);  // held at the preset
  // Opening the rung brings the timers back to 0 and drops their contacts.
  slow.Input(0, false);
  slow.Scan();
  EXPECT_EQ(Mismatches(slow, "T0=0 Y0=0 T48=0 Y1=0"), "");

  // A value written to a timer counts on from there; RST stops it.
  ProgramRun written("LD X0; TMR T1 K20; LDP X1; MOV K15 T1; LD X2; RST T1");
  written.Input(0, true);
  written.Scan();
  // X1's rising edge moves 15 into the running T1. Ten more scans (100 ms) add one unit, giving
  // 16.
  written.Input(1, true);
  written.Scan();
  EXPECT_EQ(written.Get("T1"), 15);
  written.Scan(10);
  EXPECT_EQ(written.Get("T1"), 16);
  written.Input(2, true);
  written.Scan();
  // T1c is T1's contact, read through Get's c suffix.
  EXPECT_EQ(Mismatches(written, "T1=0 T1c=0"), "");
}

TEST(EngineFlow, ClockAndPwm) {
  ProgramRun clock("TRD D0; DRD D10; LD X0; TWR D20; LD X1; DWR D30; END");
  // 2024-02-29 23:59:58, a Thursday.
  clock.engine.SetClockOrigin(1709251198);
  clock.Scan();
  EXPECT_EQ(Mismatches(clock, "D0=23 D1=59 D2=58 D10=2024 D11=2 D12=29 D13=4"), "");
  // One scan 2 s later carries the clock past midnight into a new month, and the weekday in D13
  // moves from 4 to 5.
  clock.Scan(1, 2'000'000);
  EXPECT_EQ(Mismatches(clock, "D0=0 D1=0 D2=0 D10=2024 D11=3 D12=1 D13=5"), "");
  // TWR takes hour and minute from D20 and D21; DWR takes year, month and day from D30..D32.
  clock.Set("D20", 12);
  clock.Set("D21", 30);
  clock.Set("D30", 2031);
  clock.Set("D31", 12);
  clock.Set("D32", 24);
  clock.Input(0, true);
  clock.Input(1, true);
  // TRD and DRD come before TWR and DWR in the program, so only the second scan's reads show what
  // was written. D13=3 is the weekday derived from the written date, not a written value.
  clock.Scan(2);
  EXPECT_EQ(Mismatches(clock, "D0=12 D1=30 D10=2031 D11=12 D12=24 D13=3"), "");

  // With Y6 on for 3 ms of each 10 ms period, twenty 1 ms scans cover two periods and leave Y6 on
  // in 6 of them.
  ProgramRun pwm("LD X0; PWM K3 K10 Y6");
  pwm.Input(0, true);
  int on = 0;
  for (int ms = 0; ms < 20; ++ms) {
    pwm.Scan(1, 1'000);
    // This reads the engine's output array directly rather than the Y operand through Get.
    on += pwm.engine.Memory().Outputs[6];
  }
  EXPECT_EQ(on, 6);
  pwm.Input(0, false);
  pwm.Scan(1, 1'000);
  EXPECT_EQ(pwm.engine.Memory().Outputs[6], 0);
}

// Records every motor call as text, in call order, so one string comparison checks which
// instructions acted and in what sequence.
class RecordingMotor final : public TEngineMotor {
 public:
  void Spin() override { calls += "spin "; }
  void Torque() override { calls += "torque "; }
  void Stop(TMotorStop stop) override {
    // The stop value indexes this array, so the names must follow TMotorStop's enumerator order.
    const char* names[] = {"hstop ", "hhiz ", "sstop ", "shiz "};
    calls += names[static_cast<int>(stop)];
  }
  std::string calls;
};

TEST(EngineFlow, MotorInstructionsActOnTheirSignal) {
  ProgramRun run("LD X0; SPIN; LD X1; TORQUEP; LD X2; HSTOP; HHIZP; SSTOP; SHIZ");
  RecordingMotor motor;
  run.engine.SetMotor(&motor);
  run.Scan();
  EXPECT_EQ(motor.calls, "");
  run.Input(0, true);
  run.Input(1, true);
  // In the first scan with X0 and X1 on, spin and torque are called. In the second, SPIN acts
  // again but TORQUEP, a pulse form, does not.
  run.Scan(2);
  EXPECT_EQ(motor.calls, "spin torque spin ");
  motor.calls.clear();
  run.Input(2, true);
  // X2 drives HSTOP, HHIZP, SSTOP and SHIZ on one rung. In the second scan only HHIZP stays
  // silent, while SPIN keeps acting because X0 is still on.
  run.Scan(2);
  EXPECT_EQ(motor.calls, "spin hstop hhiz sstop shiz spin hstop sstop shiz ");
}

// Entering RUN clears the operands but for the retained data registers, and keeps the inputs.
TEST(EngineFlow, StartClearsTheOperands) {
  // Data registers from D357 on are passed as retained, so D360 survives the restart and D0 does
  // not.
  ProgramRun run("LD X0; OUT Y0; MOV K5 D0; MOV K6 D360; SET M3", 357);
  run.Input(0, true);
  run.Scan();
  ASSERT_EQ(Mismatches(run, "Y0=1 D0=5 D360=6 M3=1"), "");
  // Starting another program at the same simulated time is what clears Y0, D0 and M3.
  ASSERT_TRUE(run.engine.Start(testing::Store({"NOP"}), run.now, 357));
  EXPECT_EQ(Mismatches(run, "Y0=0 D0=0 D360=6 M3=0"), "");
  // The engine's output array is cleared as well, not just the Y0 operand.
  EXPECT_EQ(run.engine.Memory().Outputs[0], 0);
  // X0 was set before the restart and reads 1 without being set again.
  run.Scan();
  EXPECT_EQ(run.Get("X0"), 1);
}

}  // namespace
}  // namespace quarn::simulator::engine
