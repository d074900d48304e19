// The operands as a debugger reads and changes them: by kind letter and number, outside the
// instruction flow.
#include "simulator/engine/engine.h"

namespace quarn::simulator::engine {
namespace {

// Any letter outside this list, such as lowercase letters, 'K', 'H' or 'P', maps to kKindNone,
// which Fits refuses.
std::uint8_t KindOfLetter(std::uint8_t letter) {
  switch (letter) {
    case 'X':
      return kKindX;
    case 'Y':
      return kKindY;
    case 'M':
      return kKindM;
    case 'T':
      return kKindT;
    case 'C':
      return kKindC;
    case 'D':
      return kKindD;
    case 'A':
      return kKindA;
    case 'B':
      return kKindB;
    default:
      return kKindNone;
  }
}

// Only X, Y, M, T and C have a bit in the shared signal array; D, A and B carry values only.
bool HasSignal(std::uint8_t kind) { return BitBase(kind) != kNoFlat; }

// Whether the number addresses an operand of the kind (a 32-bit D needs its pair).
bool Fits(std::uint8_t kind, std::uint32_t number, bool wide) {
  // The sum is taken in 64 bits, so a number near 2^32 cannot wrap. A 32-bit D at the last D
  // number fails because number + 2 exceeds the count.
  const std::int32_t span = kind == kKindD && wide ? 2 : 1;
  return kind != kKindNone && static_cast<std::int64_t>(number) + span <= KindRange(kind).Count;
}

}  // namespace

TOperandReading TEngine::ReadOperand(std::uint8_t letter, std::uint32_t number, bool wide) const {
  const std::uint8_t kind = KindOfLetter(letter);
  TOperandReading reading;
  // A refused operand returns Error with Value and Signal at their defaults.
  if (!Fits(kind, number, wide)) {
    reading.Error = true;
    return reading;
  }
  const auto n = static_cast<std::size_t>(number);
  // For X, Y and M only the signal is filled; Value stays 0.
  if (HasSignal(kind)) reading.Signal = memory_.Signal(BitBase(kind) + static_cast<int>(number));
  switch (kind) {
    case kKindT:
      reading.Value = memory_.T[n];
      break;
    case kKindC:
      // A 16-bit read of a counter shows its low half, so 0x12345 reads as 0x2345.
      reading.Value = wide ? memory_.C[n] : static_cast<std::int32_t>(memory_.C[n] & 0xFFFF);
      break;
    case kKindD:
      reading.Value = wide ? memory_.D32(static_cast<int>(number)) : memory_.D[n];
      break;
    case kKindA:
      reading.Value = memory_.A[n];
      break;
    case kKindB:
      reading.Value = memory_.B[n];
      break;
    default:
      break;
  }
  return reading;
}

bool TEngine::EditOperand(std::uint8_t letter, std::uint32_t number, bool wide, std::int32_t value,
                          std::uint8_t signal, bool hold) {
  const std::uint8_t kind = KindOfLetter(letter);
  if (!Fits(kind, number, wide)) return false;
  // Bit kinds accept only the four known signal codes. For D, A and B the signal is ignored.
  const bool knownSignal = signal == kSignalLow || signal == kSignalHigh ||
                           signal == kSignalRising || signal == kSignalFalling;
  if (HasSignal(kind) && !knownSignal) return false;
  const auto n = static_cast<std::size_t>(number);
  switch (kind) {
    case kKindT:
      // With hold, the timer is marked forced and its value stored directly. Without hold,
      // WriteTimer sets it the way an instruction would.
      if (hold) {
        forced_timer_[n] = 1;
        memory_.T[n] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
      } else {
        WriteTimer(static_cast<std::int32_t>(number),
                   static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU));
      }
      break;
    case kKindC:
      if (hold) forced_counter_[n] = 1;
      memory_.C[n] =
          wide ? value : static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
      break;
    case kKindD:
      if (wide) {
        memory_.SetD32(static_cast<int>(number), value);
      } else {
        // A 16-bit D edit keeps only the low 16 bits, so 70000 is stored as 4464.
        memory_.D[n] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
      }
      break;
    case kKindA:
      memory_.A[n] = static_cast<std::uint16_t>(value);
      break;
    case kKindB:
      memory_.B[n] = static_cast<std::uint16_t>(value);
      break;
    default:
      break;
  }
  // Set as a program would, a timer or counter keeps the contact its instruction gives it.
  const bool counts = kind == kKindT || kind == kKindC;
  // D, A and B, and timers or counters set without hold, are done here with no change to any
  // signal.
  if (!HasSignal(kind) || (counts && !hold)) return true;
  // A front is shown as the change from the level the scan began with.
  const auto bit = static_cast<std::size_t>(BitBase(kind) + static_cast<int>(number));
  // Rising gives on = 1 and was = 0, and Falling the reverse. High sets both to 1, and Low sets
  // both to 0.
  const bool on = signal == kSignalHigh || signal == kSignalRising;
  const bool was = signal == kSignalHigh || signal == kSignalFalling;
  memory_.Bits[bit] = on ? 1 : 0;
  memory_.ScanStart[bit] = was ? 1 : 0;
  if (kind == kKindX) memory_.Inputs[n] = on ? 1 : 0;  // the input stays as set
  // Only a held timer or counter also marks its contact as forced.
  if (counts) forced_signal_[bit] = 1;
  return true;
}

// Held values and forced signals are released separately; this clears only the timer and counter
// hold marks.
void TEngine::ReleaseForcedValues() {
  forced_timer_.fill(0);
  forced_counter_.fill(0);
}

void TEngine::ReleaseForcedSignals() { forced_signal_.fill(0); }

}  // namespace quarn::simulator::engine
