// Comparison contacts, coils, timers, counters, jumps, calls, loops and the motor instructions.
#include "simulator/engine/engine.h"

namespace quarn::simulator::engine {

TErrorCode TEngine::ExecCompare(const TCode& code, bool& result) {
  const bool wide = (code.Flags & kFlagWide) != 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  if (const TErrorCode error = Read(Operand(code, 0), wide, a); error != kNoError) return error;
  if (const TErrorCode error = Read(Operand(code, 1), wide, b); error != kNoError) return error;
  // Aux picks the comparison; a value outside these cases leaves result as the caller set it.
  switch (static_cast<TCompare>(code.Aux)) {
    case TCompare::Equal:
      result = a == b;
      break;
    case TCompare::Greater:
      result = a > b;
      break;
    case TCompare::Less:
      result = a < b;
      break;
    case TCompare::NotEqual:
      result = a != b;
      break;
    case TCompare::LessEqual:
      result = a <= b;
      break;
    case TCompare::GreaterEqual:
      result = a >= b;
      break;
    // AND, OR and XOR test whether the combined bits are nonzero.
    case TCompare::And:
      result = (a & b) != 0;
      break;
    case TCompare::Or:
      result = (a | b) != 0;
      break;
    case TCompare::Xor:
      result = (a ^ b) != 0;
      break;
  }
  return kNoError;
}

TErrorCode TEngine::ExecCoil(const TCode& code) {
  // A coil with no signal before it is an error.
  if (!has_value_) return kNoSignal;
  // The signal counts as used even when the write below fails.
  consumed_ = true;
  // X inputs and kinds without a bit base are refused by SetBit.
  return SetBit(Operand(code, 0), 0, acc_);
}

TErrorCode TEngine::ExecSetReset(const TCode& code) {
  if (!Power(code)) return kNoError;
  const TOperandRef& op = Operand(code, 0);
  // SET goes through SetBit, so a word kind is refused with kOperandType.
  if (code.Op == TOp::Set) return SetBit(op, 0, true);
  // RST clears a bit, resets a timer or counter with its run state, and writes a 16-bit 0 into any
  // other kind.
  switch (op.Kind) {
    case kKindY:
    case kKindM:
      return SetBit(op, 0, false);
    case kKindT:
    case kKindC: {
      const std::int32_t number = Address(op, 1);
      if (number < 0) return error_;
      if (op.Kind == kKindT) {
        ResetTimer(number);
      } else {
        ResetCounter(number);
      }
      return kNoError;
    }
    default:
      return Write(op, false, 0);
  }
}

// A timer counts the time its signal has been on, in its time base, up to the preset; its
// contact closes at the preset. The signal going off resets it.
TErrorCode TEngine::ExecTimer(const TCode& code) {
  const bool power = Power(code);
  const std::int32_t number = Address(Operand(code, 0), 1);
  // An address outside the timer range returns the error Address left in error_.
  if (number < 0) return error_;
  std::int32_t preset = 0;
  if (const TErrorCode error = ReadCount(Operand(code, 1), false, preset); error != kNoError) {
    return error;
  }
  const auto n = static_cast<std::size_t>(number);
  // Without power the timer stops and goes to 0; a forced timer keeps its value, but its contact
  // still opens unless that bit is forced.
  if (!power) {
    timer_running_[n] = 0;
    timer_elapsed_[n] = 0;
    if (forced_timer_[n] == 0) memory_.T[n] = 0;
    SetContact(kBitT + number, false);
    return kNoError;
  }
  // The first scan with power only starts timing; later scans add the time since the previous
  // scan.
  if (timer_running_[n] == 0) {
    timer_running_[n] = 1;
  } else {
    timer_elapsed_[n] += now_ - timer_seen_[n];
  }
  timer_seen_[n] = now_;
  if (forced_timer_[n] == 0) {
    // Example: elapsed 2350 and a base of 100 give 23 units, capped at the preset.
    const TMicros units = timer_elapsed_[n] / TimerBase(number);
    memory_.T[n] = static_cast<std::uint16_t>(units < preset ? units : preset);
  }
  // The contact follows the value, forced or not; a preset of 0 closes it at once.
  SetContact(kBitT + number, memory_.T[n] >= preset);
  return kNoError;
}

// A counter counts the rising edges of its signal up to the preset; its contact closes there.
// CNT counts in 16 bits (0..65535), DCNT in 32.
TErrorCode TEngine::ExecCounter(const TCode& code) {
  // A counter with no signal before it counts as powered.
  const bool power = has_value_ ? acc_ : true;
  consumed_ = true;
  // The edge is taken before the address and preset are checked, so it is recorded even when they
  // fail.
  const bool rising = Pulse(code.Edge, power);
  const bool wide = (code.Flags & kFlagWide) != 0;
  const std::int32_t number = Address(Operand(code, 0), 1);
  if (number < 0) return error_;
  std::int32_t preset = 0;
  if (const TErrorCode error = ReadCount(Operand(code, 1), wide, preset); error != kNoError) {
    return error;
  }
  const auto n = static_cast<std::size_t>(number);
  std::int32_t& value = memory_.C[n];
  // Counting stops at the preset, and a forced counter does not count.
  if (rising && forced_counter_[n] == 0 && value < preset) ++value;
  SetContact(kBitC + number, value >= preset);
  return kNoError;
}

TErrorCode TEngine::ExecJump(const TCode& code, std::uint32_t& next) {
  if (!Power(code)) return kNoError;
  const bool call = code.Op == TOp::Call;
  const TOperandRef& op = Operand(code, 0);
  // The pointer number is the operand plus its index register.
  const std::int64_t number = std::int64_t{op.Value} + IndexValue(op.Index);
  if (number < 0 || number >= kPointerCount) {
    // An out-of-range number is reported as direct or by index, with index 1 up to kIndexRegisters
    // an A register and any above a B register.
    if (op.Index == 0) return call ? kCallOutOfRange : kCjOutOfRange;
    const bool byA = op.Index <= kIndexRegisters;
    if (call) return byA ? kCallIndexA : kCallIndexB;
    return byA ? kCjIndexA : kCjIndexB;
  }
  const std::uint32_t target = program_.Pointers[static_cast<std::size_t>(number)];
  if (target == kNoTarget) return call ? kCallNoMark : kCjNoPointer;
  if (call) {
    // A full call stack stops the call with kCallOverflow; otherwise the instruction after the
    // call is pushed as the return address.
    if (call_depth_ == kCallStackDepth) return kCallOverflow;
    calls_[static_cast<std::size_t>(call_depth_++)] = pc_ + 1;
  }
  next = target;
  return kNoError;
}

// FOR n repeats its body n times; a count below 1 runs it once.
TErrorCode TEngine::ExecFor(const TCode& code) {
  std::int32_t count = 0;
  if (const TErrorCode error = Read(Operand(code, 0), false, count); error != kNoError)
    return error;
  if (loop_depth_ == kLoopStackDepth) return kNextStack;
  // The loop stores where its body starts and how many runs are left.
  loops_[static_cast<std::size_t>(loop_depth_++)] = {pc_ + 1, count < 1 ? 1 : count};
  return kNoError;
}

TErrorCode TEngine::ExecNext(std::uint32_t& next) {
  if (loop_depth_ == 0) return kNextStack;
  TLoop& loop = loops_[static_cast<std::size_t>(loop_depth_ - 1)];
  // Example: FOR 3, then NEXT leaves 2 and jumps back, then 1 and jumps back, then 0 and pops, so
  // the body runs three times.
  if (--loop.Left > 0) {
    next = loop.Body;
  } else {
    --loop_depth_;
  }
  return kNoError;
}

void TEngine::ExecMotor(const TCode& code) {
  // Without a motor attached, the motor instructions do nothing.
  if (!Power(code) || motor_ == nullptr) return;
  switch (code.Op) {
    case TOp::Spin:
      motor_->Spin();
      return;
    case TOp::Torque:
      motor_->Torque();
      return;
    case TOp::Hstop:
      motor_->Stop(TMotorStop::Hard);
      return;
    case TOp::Hhiz:
      motor_->Stop(TMotorStop::HardHiZ);
      return;
    case TOp::Sstop:
      motor_->Stop(TMotorStop::Soft);
      return;
    case TOp::Shiz:
      motor_->Stop(TMotorStop::SoftHiZ);
      return;
    default:
      return;
  }
}

}  // namespace quarn::simulator::engine
