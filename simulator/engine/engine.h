// The execution engine: runs the user program as the controller scans it. No Modbus, no
// threads and no clock of its own: the caller hands it the time (in microseconds, from any
// fixed origin) and asks for a whole scan, one instruction, or a run up to a breakpoint.
//
// A scan: the inputs are sampled and the pending interruptions queued; their handlers run
// (interruptions are serviced at the start of a scan, where the simulated time has moved on);
// then the instructions from 0 to FEND or END; then Y is written to the outputs. A program
// that runs past its last instruction ends its scan there, as at END.
//
// Signal flow. An instruction that loads a signal (LD, LDI, LDP, LDF, LD=, ..., MRD, MPP) pushes
// the previous signal onto the main stack when no output has used it yet (a block for ANB or
// ORB); otherwise it starts a new rung. Coils need a signal (0x3001 without one); applied
// instructions act when their signal is on, and always when no signal precedes them; their P
// forms act on its rising edge. FOR, NEXT, SRET, IRET, EI, DI, FEND, END and the labels do not
// look at the signal; a label starts a new rung. END and FEND check that every stack is empty.
//
// The conventions the instruction set leaves open (timer time bases, counters, 32-bit operands,
// bit operands used as words, the clock, interruption queues) are listed in docs/simulator.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "simulator/engine/compiled_program.h"
#include "simulator/engine/motor_port.h"
#include "simulator/engine/operand_memory.h"
#include "simulator/engine/program_decoder.h"

namespace quarn::simulator::engine {

using TMicros = std::int64_t;

enum class TRunEnd : std::uint8_t {
  ScanEnd,     // the scan ended (END, FEND or the last instruction)
  Stepped,     // Step executed its instruction
  Breakpoint,  // stopped before an instruction with an active breakpoint
  Fault,       // a user-program error stopped the program
  Idle,        // not running: stopped, or stopped by an earlier fault
};

struct TEngineFault {
  TErrorCode Code = kNoError;
  std::uint32_t Index = 0;  // the instruction that raised it
};

// Sources of interruptions the caller raises; the timed and external ones are the engine's own.
enum class TInterruptSource : std::uint8_t { Communication, Driver, MotorStatus };

// What a debugger reads of one operand.
struct TOperandReading {
  bool Error = false;  // unknown kind or address out of range
  std::int32_t Value = 0;
  std::uint8_t Signal = kSignalLow;
};

// Depths of the stacks.
inline constexpr int kMainStackDepth = 32;
inline constexpr int kBranchStackDepth = 32;
inline constexpr int kLoopStackDepth = 8;
inline constexpr int kCallStackDepth = 16;
// Occurrences of one interruption that may wait for their handler.
inline constexpr int kInterruptQueueDepth = 256;
// Instructions one scan may execute before the watchdog stops the program.
inline constexpr std::uint64_t kWatchdogLimit = 10'000'000;

// The time base of a timer in microseconds: T0..T47 count 100 ms, T48..T59 10 ms, T60..T63 1 ms.
constexpr std::int64_t TimerBase(std::int32_t number) {
  return number < 48 ? 100'000 : number < 60 ? 10'000 : 1'000;
}

class TEngine {
 public:
  TEngine();

  // Entering RUN: decodes and prescans the program, clears the operands (all but the data
  // registers from `retainFrom` on: the controller's parameters live there) and the outputs.
  // False when the prescan refuses the program; Fault() says why.
  bool Start(std::span<const TStoredLine> program, TMicros now, int retainFrom = kDCount);
  // Leaving RUN: the outputs go off, nothing runs until the next Start.
  void Stop();
  bool Running() const { return running_; }

  // Runs to the end of the scan, beginning one when none is open.
  TRunEnd RunScan(TMicros now);
  // The same, but stops before an instruction whose breakpoint is set; with `resuming`, the
  // instruction it starts at does not stop it.
  TRunEnd RunToBreakpoint(TMicros now, bool resuming);
  // Executes one instruction (following jumps, calls, returns and loops). After END the next
  // scan begins at once, so CurrentIndex() names the instruction that will really run next.
  TRunEnd Step(TMicros now);

  // Instruction indices at which RunToBreakpoint stops; others are ignored. A breakpoint
  // replaces its instruction in the compiled program, so scans without one pay nothing.
  void SetBreakpoints(std::span<const std::uint32_t> lines);

  // The instruction that executes next.
  std::uint32_t CurrentIndex() const { return pc_; }
  std::uint64_t ScanCount() const { return scans_; }
  std::uint64_t Executed() const { return executed_; }
  std::size_t ProgramLength() const { return program_.Codes.size(); }
  std::optional<TEngineFault> Fault() const { return fault_; }
  bool InterruptsEnabled() const { return interrupts_enabled_; }

  TOperandMemory& Memory() { return memory_; }
  const TOperandMemory& Memory() const { return memory_; }
  // A wired input X0..X127, sampled at the start of the next scan.
  void SetInput(int number, bool on);
  void SetMotor(TEngineMotor* motor) { motor_ = motor; }
  void RaiseInterrupt(TInterruptSource source);
  // The real-time clock (TRD, DRD, TWR, DWR): seconds since 1970-01-01 00:00 at time 0.
  void SetClockOrigin(std::int64_t seconds) { clock_origin_ = seconds; }
  std::int64_t ClockSeconds(TMicros now) const;

  // Debug access: the letter is the kind letter's character code.
  TOperandReading ReadOperand(std::uint8_t letter, std::uint32_t number, bool wide) const;
  // Applies a value (to the kinds that have one) and a signal (to the bit kinds); a value or
  // signal given to a timer or counter holds until released. False for an unknown kind, an
  // address out of range or a signal code that is none of 0, 2, 3, 4.
  bool EditOperand(std::uint8_t letter, std::uint32_t number, bool wide, std::int32_t value,
                   std::uint8_t signal, bool hold = true);
  // Sets an operand as a program would: a bit's level (value 0 or not), a word's value;
  // nothing holds. False as for EditOperand.
  bool SetOperand(std::uint8_t letter, std::uint32_t number, bool wide, std::int32_t value) {
    return EditOperand(letter, number, wide, value, value != 0 ? kSignalHigh : kSignalLow, false);
  }
  void ReleaseForcedValues();
  void ReleaseForcedSignals();

 private:
  enum class TMode : std::uint8_t { Scan, Breakpoints, Step };
  template <TMode kMode>
  TRunEnd Execute(TMicros now, bool resuming);
  TRunEnd Fail(TErrorCode code);
  TRunEnd Halt();  // stops for the fault already recorded

  // Scan boundaries and interruptions.
  void BeginScan(TMicros now);
  TErrorCode EndScan(bool fromInterrupt);
  void QueueInterrupt(std::size_t source, int occurrences);
  bool NextHandler();
  TErrorCode StacksEmpty(bool atIret) const;

  // Signals.
  TErrorCode LoadSignal(bool value, TErrorCode overflow = kLdStackOverflow);
  TErrorCode AndSignal(bool value);
  TErrorCode OrSignal(bool value);
  bool Power(const TCode& code);
  bool Pulse(std::uint32_t slot, bool level);
  bool Edge(std::uint32_t slot, bool level, bool rising);

  // Operands (operand_access.cpp).
  std::int32_t IndexValue(std::uint8_t index) const;
  std::int32_t Address(const TOperandRef& op, std::int32_t span);
  int BitValue(const TOperandRef& op);  // 0, 1, or -1 with error_ set
  TErrorCode SetBit(const TOperandRef& op, std::int32_t offset, bool on);
  TErrorCode Read(const TOperandRef& op, bool wide, std::int32_t& value);
  TErrorCode ReadCount(const TOperandRef& op, bool wide, std::int32_t& value);
  TErrorCode Write(const TOperandRef& op, bool wide, std::int32_t value);
  TErrorCode ReadFloat(const TOperandRef& op, float& value);
  TErrorCode WriteFloat(const TOperandRef& op, float value);
  void WriteTimer(std::int32_t number, std::uint16_t value);
  void ResetTimer(std::int32_t number);
  void ResetCounter(std::int32_t number);
  void SetContact(int bit, bool on);
  const TOperandRef& Operand(const TCode& code, int slot) const {
    return program_.Operands[code.First + static_cast<std::uint32_t>(slot)];
  }

  // Instructions (exec_*.cpp); each answers the error it raises.
  TErrorCode ExecCompare(const TCode& code, bool& result);
  TErrorCode ExecCoil(const TCode& code);
  TErrorCode ExecSetReset(const TCode& code);
  TErrorCode ExecTimer(const TCode& code);
  TErrorCode ExecCounter(const TCode& code);
  TErrorCode ExecJump(const TCode& code, std::uint32_t& next);
  TErrorCode ExecFor(const TCode& code);
  TErrorCode ExecNext(std::uint32_t& next);
  TErrorCode ExecData(const TCode& code);
  TErrorCode ExecTransfer(const TCode& code);
  TErrorCode ExecArithmetic(const TCode& code);
  TErrorCode ExecProcessing(const TCode& code);
  TErrorCode ExecBlock(const TCode& code);
  TErrorCode ExecZoneReset(const TCode& code);
  TErrorCode ExecDecode(const TCode& code);
  TErrorCode ExecEncode(const TCode& code);
  TErrorCode ExecFloat(const TCode& code);
  TErrorCode ExecTime(const TCode& code);
  TErrorCode ExecPwm(const TCode& code);
  void ExecMotor(const TCode& code);

  TCompiledProgram program_;
  std::vector<std::uint8_t> edges_;
  // The instructions as decoded; Codes holds them too, but for a breakpoint in their place.
  std::vector<TCode> originals_;
  std::vector<std::uint32_t> breakpoints_;
  TOperandMemory memory_;
  TEngineMotor* motor_ = nullptr;

  bool running_ = false;
  std::optional<TEngineFault> fault_;
  std::uint32_t pc_ = 0;
  bool scan_open_ = false;
  TMicros now_ = 0;
  std::uint64_t scans_ = 0;
  std::uint64_t executed_ = 0;
  std::uint64_t watchdog_at_ = 0;  // executed_ at which this scan's watchdog bites
  TErrorCode error_ = kNoError;    // set by operand access that answers no code of its own

  // The signal and its stacks.
  bool acc_ = false;
  bool has_value_ = false;
  bool consumed_ = false;
  int main_depth_ = 0;
  int branch_depth_ = 0;
  int loop_depth_ = 0;
  int call_depth_ = 0;
  std::array<std::uint8_t, kMainStackDepth> main_stack_{};
  std::array<std::uint8_t, kBranchStackDepth> branch_stack_{};
  struct TLoop {
    std::uint32_t Body = 0;
    std::int32_t Left = 0;
  };
  std::array<TLoop, kLoopStackDepth> loops_{};
  std::array<std::uint32_t, kCallStackDepth> calls_{};

  // Timers, counters and forcing.
  std::array<TMicros, kTCount> timer_elapsed_{};
  std::array<TMicros, kTCount> timer_seen_{};
  std::array<std::uint8_t, kTCount> timer_running_{};
  std::array<std::uint8_t, kBitCount> forced_signal_{};  // T and C contacts only
  std::array<std::uint8_t, kTCount> forced_timer_{};
  std::array<std::uint8_t, kCCount> forced_counter_{};
  int retain_from_ = kDCount;

  // Interruptions: sources in service order (external 0-7, timed 0-3, driver, motor status,
  // communication), each with its handler's label and its waiting occurrences.
  static constexpr std::size_t kSourceCount = 15;
  bool interrupts_enabled_ = false;
  bool in_interrupt_ = false;
  std::size_t handler_source_ = 0;
  std::array<std::uint32_t, kSourceCount> handler_{};
  std::array<int, kSourceCount> pending_{};
  std::array<TMicros, kTimedLimit> timed_due_{};

  std::int64_t clock_origin_ = 946684800;  // 2000-01-01 00:00:00
  std::int64_t clock_shift_ = 0;           // seconds TWR and DWR moved the clock by
};

}  // namespace quarn::simulator::engine
