/*
 * Runs a decoded ladder program one scan at a time, with the caller supplying the time in
 * microseconds. Start decodes the program, resets the operands and installs the interruption
 * handlers. RunScan, RunToBreakpoint and Step all go through Execute. Execute opens a scan with
 * BeginScan, which samples the inputs, queues edge and timed interruptions and jumps to the first
 * waiting handler. It then dispatches instructions until END, FEND or the program's end closes the
 * scan through EndScan. The signal accumulator and its stacks carry state from one instruction to
 * the next, and pc_, scan_open_ and in_interrupt_ let a scan pause and resume; any error goes
 * through Fail.
 */
#include "simulator/engine/engine.h"

#include <algorithm>

namespace quarn::simulator::engine {
namespace {

// Interruption sources, in the order their handlers run at the start of a scan.
constexpr std::size_t kSourceExternal = 0;  // X0..X7: 0..7
// Timed handler i lives at index 8 + i; kSourceDriver must stay right after the four timed slots
// because QueueError uses it as the upper bound of the timed range.
constexpr std::size_t kSourceTimed = 8;     // the four timed ones: 8..11
constexpr std::size_t kSourceDriver = 12;
constexpr std::size_t kSourceMotorStatus = 13;
// Communication is last and QueueError has no code for it, because QueueInterrupt never lets its
// count pass 1.
constexpr std::size_t kSourceCommunication = 14;

// Maps a source index to its queue-overflow code by its offset within its group: source 10 is
// timed source 2 and yields kTimedQueueFirst + 2. Any index from kSourceDriver on that is not
// kSourceDriver yields kMotorStatusQueue.
constexpr TErrorCode QueueError(std::size_t source) {
  if (source < kSourceTimed) return static_cast<TErrorCode>(kExternalQueueFirst + source);
  if (source < kSourceDriver) {
    return static_cast<TErrorCode>(kTimedQueueFirst + (source - kSourceTimed));
  }
  return source == kSourceDriver ? kDriverQueue : kMotorStatusQueue;
}

// Timed periods are in milliseconds and the caller's time is in microseconds; 1000 of this factor
// also make one second in ClockSeconds.
constexpr TMicros kMicrosPerMilli = 1000;

}  // namespace

// Every source starts without a handler, so QueueInterrupt drops its occurrences until Start
// installs labels.
TEngine::TEngine() { handler_.fill(kNoTarget); }

// All run state is reset before the decoder's verdict is checked, so a refused program still
// leaves cleared operands, installed handlers and a recorded fault, with running_ false.
bool TEngine::Start(std::span<const TStoredLine> program, TMicros now, int retainFrom) {
  running_ = false;
  fault_.reset();
  TDecodeResult decoded = DecodeProgram(program);
  program_ = std::move(decoded.Program);
  // One zeroed edge memory per slot the decoder assigned, so an edge instruction whose operand is
  // already on at the first scan fires there.
  edges_.assign(program_.EdgeSlots, 0);
  // Kept apart so SetBreakpoints can restore a patched instruction and Execute can dispatch the
  // real one under a breakpoint.
  originals_ = program_.Codes;
  breakpoints_.clear();
  // Clamped so the copy below stays inside D: a negative value keeps every data register and one
  // above kDCount keeps none; with 100, D100 onward survive and D0..D99 clear.
  retain_from_ = std::clamp(retainFrom, 0, kDCount);

  // Operands a controller clears when its program starts; the wired inputs stay wired.
  const auto inputs = memory_.Inputs;
  // Both copies are taken before the next line wipes memory_.
  const auto data = memory_.D;
  memory_ = TOperandMemory{};
  memory_.Inputs = inputs;
  std::copy(data.begin() + retain_from_, data.end(), memory_.D.begin() + retain_from_);
  timer_elapsed_.fill(0);
  timer_seen_.fill(0);
  timer_running_.fill(0);
  forced_signal_.fill(0);
  forced_timer_.fill(0);
  forced_counter_.fill(0);

  pc_ = 0;
  scan_open_ = false;
  now_ = now;
  scans_ = 0;
  executed_ = 0;
  // With no signal and all stack depths at zero, END in the first scan passes StacksEmpty.
  acc_ = has_value_ = consumed_ = false;
  main_depth_ = branch_depth_ = loop_depth_ = call_depth_ = 0;
  // Until an EI runs, QueueInterrupt discards every occurrence, including external edges and timed
  // periods.
  interrupts_enabled_ = false;
  in_interrupt_ = false;
  pending_.fill(0);
  handler_.fill(kNoTarget);
  // Slots past the program's external labels keep the kNoTarget set just above.
  for (std::size_t i = 0; i < program_.External.size(); ++i) {
    handler_[kSourceExternal + i] = program_.External[i];
  }
  for (std::size_t i = 0; i < program_.Timed.size(); ++i) {
    handler_[kSourceTimed + i] = program_.Timed[i].Label;
    // The first occurrence falls one full period after the start: a 10 ms period started at now =
    // 5,000 is first due at 15,000.
    timed_due_[i] = now + program_.Timed[i].Period * kMicrosPerMilli;
  }
  handler_[kSourceDriver] = program_.Driver;
  handler_[kSourceMotorStatus] = program_.MotorStatus;
  handler_[kSourceCommunication] = program_.Communication;

  // The fault keeps the decoder's own index, not pc_.
  if (decoded.Error != kNoError) {
    fault_ = TEngineFault{decoded.Error, decoded.ErrorIndex};
    return false;
  }
  running_ = true;
  return true;
}

// fault_ is left as it is, so Fault() still reports why an earlier run halted.
void TEngine::Stop() {
  running_ = false;
  scan_open_ = false;
  pc_ = 0;
  // Only the outputs drop; Bits, Y included, keep their values until the next Start.
  memory_.Outputs.fill(0);
}

void TEngine::SetInput(int number, bool on) {
  // Numbers outside 0..kXCount-1 are ignored, not reported.
  if (number < 0 || number >= kXCount) return;
  memory_.Inputs[static_cast<std::size_t>(number)] = on ? 1 : 0;
}

void TEngine::SetBreakpoints(std::span<const std::uint32_t> lines) {
  // Earlier breakpoints are undone first, so each call replaces the whole set; an index listed
  // twice is simply restored twice from originals_.
  for (const std::uint32_t line : breakpoints_) program_.Codes[line] = originals_[line];
  breakpoints_.clear();
  for (const std::uint32_t line : lines) {
    // Indices past the program are skipped and not recorded, so they never need restoring.
    if (line >= program_.Codes.size()) continue;
    program_.Codes[line].Op = TOp::Breakpoint;
    breakpoints_.push_back(line);
  }
}

std::int64_t TEngine::ClockSeconds(TMicros now) const {
  // Integer division drops the fraction: now = 2,500,000 adds 2 seconds.
  return clock_origin_ + clock_shift_ + now / (1000 * kMicrosPerMilli);
}

// ---- interruptions

void TEngine::QueueInterrupt(std::size_t source, int occurrences) {
  // Occurrences that arrive while interruptions are disabled, or for a source with no handler, are
  // dropped, not held for later.
  if (occurrences <= 0 || !interrupts_enabled_ || handler_[source] == kNoTarget) return;
  if (source == kSourceCommunication) {
    pending_[source] = 1;  // requests that arrive together are served by one run
    return;
  }
  // Occurrences add up. Once more than kInterruptQueueDepth wait, only the first overflow is
  // recorded, at pc_, and the next Execute halts on it.
  pending_[source] += occurrences;
  if (pending_[source] > kInterruptQueueDepth && !fault_) {
    fault_ = TEngineFault{QueueError(source), pc_};
  }
}

void TEngine::RaiseInterrupt(TInterruptSource source) {
  // Requests while stopped are ignored.
  if (!running_) return;
  switch (source) {
    case TInterruptSource::Communication:
      QueueInterrupt(kSourceCommunication, 1);
      return;
    case TInterruptSource::Driver:
      QueueInterrupt(kSourceDriver, 1);
      return;
    case TInterruptSource::MotorStatus:
      QueueInterrupt(kSourceMotorStatus, 1);
      return;
  }
}

// Moves to the handler of the first source with an occurrence waiting; false when none waits.
bool TEngine::NextHandler() {
  // Scanning from index 0 gives a fixed priority, from external through timed, driver and motor
  // status to communication. One occurrence is taken per call, so a source with three waiting runs
  // its handler three times, each one reached from the previous IRET.
  for (std::size_t source = 0; source < kSourceCount; ++source) {
    if (pending_[source] > 0) {
      --pending_[source];
      handler_source_ = source;
      pc_ = handler_[source];
      in_interrupt_ = true;
      return true;
    }
  }
  // pc_ is left untouched; callers set it to 0 for the main program.
  in_interrupt_ = false;
  return false;
}

// ---- scans

void TEngine::BeginScan(TMicros now) {
  now_ = now;
  // The previous scan's bits are saved before X is resampled, so the edge test below compares this
  // scan's input with the last one.
  memory_.ScanStart = memory_.Bits;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kXCount); ++i) {
    memory_.Bits[kBitX + i] = memory_.Inputs[i];
  }
  for (std::size_t i = 0; i < program_.External.size(); ++i) {
    // Only a rising edge queues an external interruption, and only for inputs that have an entry
    // in External.
    if (memory_.Bits[kBitX + i] != 0 && memory_.ScanStart[kBitX + i] == 0) {
      QueueInterrupt(kSourceExternal + i, 1);
    }
  }
  for (std::size_t i = 0; i < program_.Timed.size(); ++i) {
    const TMicros period = program_.Timed[i].Period * kMicrosPerMilli;
    int due = 0;
    // Counts elapsed periods, capped at one more than the queue depth. With a period of 10,000,
    // due at 10,000 and now = 35,000, due advances to 20,000, 30,000 and 40,000, and 3 occurrences
    // are queued.
    while (timed_due_[i] <= now && due <= kInterruptQueueDepth) {
      timed_due_[i] += period;
      ++due;
    }
    // When the cap stopped the loop, the 257 occurrences queued below exceed kInterruptQueueDepth,
    // so the overflow is recorded if the source is enabled and has a handler.
    if (timed_due_[i] <= now) timed_due_[i] = now + period;  // far behind: catch up at once
    QueueInterrupt(kSourceTimed + i, due);
  }
  acc_ = has_value_ = consumed_ = false;
  // The budget is counted from the running instruction total, so it restarts with each scan but
  // not when a paused scan resumes.
  watchdog_at_ = executed_ + kWatchdogLimit;
  scan_open_ = true;
  ++scans_;
  // The main program starts at 0 unless NextHandler finds a waiting occurrence and moves pc_ to
  // its handler.
  pc_ = 0;
  NextHandler();
}

TErrorCode TEngine::StacksEmpty(bool atIret) const {
  // Stacks are checked in a fixed order and only the first nonempty one is reported; atIret picks
  // the IRET code over the END code for the same stack.
  if (main_depth_ != 0) return atIret ? kIretMainStack : kEndMainStack;
  if (branch_depth_ != 0) return atIret ? kIretBranchStack : kEndBranchStack;
  if (loop_depth_ != 0) return atIret ? kIretLoopStack : kEndLoopStack;
  if (call_depth_ != 0) return atIret ? kIretCallStack : kEndCallStack;
  return kNoError;
}

TErrorCode TEngine::EndScan(bool fromInterrupt) {
  // The outputs are not written when the end is met inside a handler.
  if (fromInterrupt) return kEndInInterrupt;
  if (const TErrorCode error = StacksEmpty(false); error != kNoError) return error;
  // Outputs change only here, at a clean scan end, so a halted scan never publishes a partial Y
  // image; Halt zeroes them instead.
  std::copy_n(memory_.Bits.begin() + kBitY, kYCount, memory_.Outputs.begin());
  acc_ = has_value_ = consumed_ = false;
  scan_open_ = false;
  pc_ = 0;
  return kNoError;
}

// pc_ still names the failing instruction because Execute advances it only after a successful one.
TRunEnd TEngine::Fail(TErrorCode code) {
  fault_ = TEngineFault{code, pc_};
  return Halt();
}

// running_ false makes every later Execute return Idle until Start.
TRunEnd TEngine::Halt() {
  running_ = false;
  scan_open_ = false;
  memory_.Outputs.fill(0);
  return TRunEnd::Fault;
}

TRunEnd TEngine::RunScan(TMicros now) { return Execute<TMode::Scan>(now, false); }

TRunEnd TEngine::RunToBreakpoint(TMicros now, bool resuming) {
  return Execute<TMode::Breakpoints>(now, resuming);
}

TRunEnd TEngine::Step(TMicros now) {
  const TRunEnd end = Execute<TMode::Step>(now, false);
  // Opening the next scan right away does its input sampling and interruption queueing now, so
  // CurrentIndex() already points at a waiting handler; an overflow raised by that queueing halts
  // the step.
  if (end == TRunEnd::ScanEnd) {
    BeginScan(now);
    return fault_ ? Halt() : TRunEnd::Stepped;
  }
  return end;
}

// ---- signals

TErrorCode TEngine::LoadSignal(bool value, TErrorCode overflow) {
  // The previous signal is pushed only when no output has used it, which marks an open block for
  // ANB or ORB: LD X0 then LD X1 pushes X0's value, while OUT Y0 then LD X1 pushes nothing.
  if (has_value_ && !consumed_) {
    // The caller picks the overflow code, so plain loads, compare loads and MRD or MPP report the
    // same full stack differently.
    if (main_depth_ == kMainStackDepth) return overflow;
    main_stack_[static_cast<std::size_t>(main_depth_++)] = acc_ ? 1 : 0;
  }
  acc_ = value;
  has_value_ = true;
  consumed_ = false;
  return kNoError;
}

TErrorCode TEngine::AndSignal(bool value) {
  // A rung that starts with AND or OR has no signal and raises kNoSignal.
  if (!has_value_) return kNoSignal;
  acc_ = acc_ && value;
  return kNoError;
}

TErrorCode TEngine::OrSignal(bool value) {
  if (!has_value_) return kNoSignal;
  acc_ = acc_ || value;
  return kNoError;
}

bool TEngine::Pulse(std::uint32_t slot, bool level) {
  // The new level is stored whether or not it fires, so the next call compares against this one.
  std::uint8_t& last = edges_[slot];
  const bool rising = level && last == 0;
  last = level ? 1 : 0;
  return rising;
}

bool TEngine::Edge(std::uint32_t slot, bool level, bool rising) {
  std::uint8_t& last = edges_[slot];
  // A falling edge fires when the level is off now and was on at this slot's last evaluation.
  const bool fired = rising ? (level && last == 0) : (!level && last != 0);
  last = level ? 1 : 0;
  return fired;
}

bool TEngine::Power(const TCode& code) {
  // With no preceding signal the power is on, so an applied instruction at the start of a rung
  // acts; either way the signal counts as used and the next load will not push it.
  const bool power = has_value_ ? acc_ : true;
  consumed_ = true;
  // P forms pass the power through their slot's edge memory, so they act only when the power goes
  // from off to on.
  if ((code.Flags & kFlagPulse) != 0) return Pulse(code.Edge, power);
  return power;
}

// ---- the instruction loop

template <TEngine::TMode kMode>
TRunEnd TEngine::Execute(TMicros now, bool resuming) {
  // Nothing runs after Stop or a halt until Start sets running_ again.
  if (!running_) return TRunEnd::Idle;
  if (!scan_open_) BeginScan(now);
  if (fault_) return Halt();  // an interruption queue overflowed
  const std::uint32_t length = static_cast<std::uint32_t>(program_.Codes.size());
  // Remembers where this call began, so a resumed run passes only the breakpoint it starts on.
  const std::uint32_t start = pc_;
  for (;;) {
    if (pc_ >= length) {
      // Past the last instruction: the scan ends as at END.
      const TErrorCode error = EndScan(in_interrupt_);
      if (error != kNoError) return Fail(error);
      return TRunEnd::ScanEnd;
    }
    // Counting before dispatch makes the instruction that crosses watchdog_at_ the one reported.
    if (++executed_ > watchdog_at_) return Fail(kWatchdog);
    const TCode* instruction = &program_.Codes[pc_];
    std::uint32_t next = pc_ + 1;
    TErrorCode error = kNoError;
  dispatch:
    const TCode& code = *instruction;
    switch (code.Op) {
      case TOp::Breakpoint:
        // Only a run to a breakpoint stops here, and not at the instruction it resumes at.
        if (kMode == TMode::Breakpoints && !(resuming && pc_ == start)) {
          // The count is undone because the instruction did not run; it is counted again on
          // resume.
          --executed_;
          return TRunEnd::Breakpoint;
        }
        // Cleared so a later visit to the same breakpoint in this call, as in a loop, stops.
        resuming = false;
        // The real instruction is dispatched in place of the breakpoint without another count and
        // without moving pc_.
        instruction = &originals_[pc_];
        goto dispatch;
      case TOp::Fault:
        error = code.Error;
        break;
      case TOp::Nop:
        break;
      case TOp::Ld:
      case TOp::Ldi:
      case TOp::And:
      case TOp::Ani:
      case TOp::Or:
      case TOp::Ori: {
        // A negative result means operand access failed and left its code in error_.
        const int bit = BitValue(Operand(code, 0));
        if (bit < 0) {
          error = error_;
          break;
        }
        // Positive forms keep the bit and inverted forms flip it: LDI on a set bit gives true ==
        // false, so off.
        const bool on =
            (bit != 0) == (code.Op == TOp::Ld || code.Op == TOp::And || code.Op == TOp::Or);
        if (code.Op == TOp::Ld || code.Op == TOp::Ldi) {
          error = LoadSignal(on);
        } else if (code.Op == TOp::And || code.Op == TOp::Ani) {
          error = AndSignal(on);
        } else {
          error = OrSignal(on);
        }
        break;
      }
      case TOp::Ldp:
      case TOp::Ldf:
      case TOp::Andp:
      case TOp::Andf:
      case TOp::Orp:
      case TOp::Orf: {
        const int bit = BitValue(Operand(code, 0));
        if (bit < 0) {
          error = error_;
          break;
        }
        const bool rising = code.Op == TOp::Ldp || code.Op == TOp::Andp || code.Op == TOp::Orp;
        // fired is true only when this instruction's slot last saw the opposite level, so it lasts
        // for just one evaluation.
        const bool fired = Edge(code.Edge, bit != 0, rising);
        if (code.Op == TOp::Ldp || code.Op == TOp::Ldf) {
          error = LoadSignal(fired);
        } else if (code.Op == TOp::Andp || code.Op == TOp::Andf) {
          error = AndSignal(fired);
        } else {
          error = OrSignal(fired);
        }
        break;
      }
      case TOp::LdCompare:
      case TOp::AndCompare:
      case TOp::OrCompare: {
        bool result = false;
        error = ExecCompare(code, result);
        if (error != kNoError) break;
        if (code.Op == TOp::LdCompare) {
          // A compare load reports main-stack overflow with its own code.
          error = LoadSignal(result, kCompareStackOverflow);
        } else if (code.Op == TOp::AndCompare) {
          error = AndSignal(result);
        } else {
          error = OrSignal(result);
        }
        break;
      }
      case TOp::Inv:
        if (!has_value_) {
          error = kNoSignal;
          break;
        }
        acc_ = !acc_;
        break;
      case TOp::Anb:
      case TOp::Orb:
        // Each of ANB and ORB needs one block saved on the main stack to combine with.
        if (main_depth_ == 0) {
          error = code.Op == TOp::Anb ? kAnbEmpty : kOrbTooFew;
          break;
        }
        if (!has_value_) {
          error = kNoSignal;
          break;
        }
        // The top saved block is popped and combined with the current signal, which stays
        // unconsumed.
        --main_depth_;
        acc_ = code.Op == TOp::Anb
                   ? (acc_ && main_stack_[static_cast<std::size_t>(main_depth_)] != 0)
                   : (acc_ || main_stack_[static_cast<std::size_t>(main_depth_)] != 0);
        break;
      case TOp::Mps:
        if (!has_value_) {
          error = kNoSignal;
          break;
        }
        // MPS saves the signal without consuming it, so the instructions that follow still see it.
        if (branch_depth_ == kBranchStackDepth) {
          error = kMpsOverflow;
          break;
        }
        branch_stack_[static_cast<std::size_t>(branch_depth_++)] = acc_ ? 1 : 0;
        break;
      case TOp::Mrd:
      case TOp::Mpp: {
        if (branch_depth_ == 0) {
          error = kBranchStackEmpty;
          break;
        }
        // MRD reads the saved signal and leaves it; MPP reads and removes it. LoadSignal then
        // pushes any unused current signal to the main stack first.
        const bool stored = branch_stack_[static_cast<std::size_t>(branch_depth_ - 1)] != 0;
        if (code.Op == TOp::Mpp) --branch_depth_;
        error = LoadSignal(stored, kMrdMainOverflow);
        break;
      }
      case TOp::Out:
        error = ExecCoil(code);
        break;
      case TOp::Set:
      case TOp::Rst:
        error = ExecSetReset(code);
        break;
      case TOp::Tmr:
        error = ExecTimer(code);
        break;
      case TOp::Cnt:
        error = ExecCounter(code);
        break;
      case TOp::Cj:
      case TOp::Call:
        // ExecJump may change next to a target other than the following instruction.
        error = ExecJump(code, next);
        break;
      case TOp::Sret:
        if (call_depth_ == 0) {
          error = kSretEmpty;
          break;
        }
        // Marking the signal consumed makes the next load start a new rung instead of pushing the
        // subroutine's last signal.
        next = calls_[static_cast<std::size_t>(--call_depth_)];
        consumed_ = true;
        break;
      case TOp::Iret:
        if (!in_interrupt_) {
          error = kIretInMain;
          break;
        }
        // A handler must leave every stack empty before IRET.
        if (error = StacksEmpty(true); error != kNoError) break;
        acc_ = has_value_ = consumed_ = false;
        // IRET goes to the next waiting handler or, with none, starts the main program at 0.
        if (!NextHandler()) pc_ = 0;
        // next copies the pc_ set just above, so the pc_ = next after the switch keeps it.
        next = pc_;
        break;
      case TOp::Ei:
        interrupts_enabled_ = true;
        break;
      case TOp::Di:
        interrupts_enabled_ = false;
        break;
      case TOp::Fend:
      case TOp::End:
        // FEND and END both close the scan; EndScan refuses either inside a handler or with a
        // stack still open.
        error = EndScan(in_interrupt_);
        if (error != kNoError) break;
        // Returns before pc_ = next, because EndScan has already reset pc_ to 0.
        return TRunEnd::ScanEnd;
      case TOp::For:
        error = ExecFor(code);
        break;
      case TOp::Next:
        error = ExecNext(next);
        break;
      case TOp::LabelP:
      case TOp::LabelI:
        // The signal is dropped without a push.
        has_value_ = consumed_ = false;
        break;
      case TOp::Spin:
      case TOp::Torque:
      case TOp::Hstop:
      case TOp::Hhiz:
      case TOp::Sstop:
      case TOp::Shiz:
        // ExecMotor answers no error code, so error stays kNoError.
        ExecMotor(code);
        break;
      default:
        // Any opcode not listed above goes to ExecData, which answers its own error.
        error = ExecData(code);
        break;
    }
    if (error != kNoError) return Fail(error);
    pc_ = next;
    // Step returns after one instruction; a jump, call or return has already moved pc_ to its
    // target.
    if constexpr (kMode == TMode::Step) return TRunEnd::Stepped;
  }
}

// Execute is defined only in this file, and these lines instantiate all three modes here.
template TRunEnd TEngine::Execute<TEngine::TMode::Scan>(TMicros, bool);
template TRunEnd TEngine::Execute<TEngine::TMode::Breakpoints>(TMicros, bool);
template TRunEnd TEngine::Execute<TEngine::TMode::Step>(TMicros, bool);

}  // namespace quarn::simulator::engine
