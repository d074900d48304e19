// Reading and writing operands: index registers, ranges, bit operands used as words, and the
// width of the instruction.
#include <bit>
#include <limits>

#include "simulator/engine/engine.h"

namespace quarn::simulator::engine {
namespace {

constexpr int WordBits(bool wide) { return wide ? 32 : 16; }

// A value cut to the width of the instruction, as a signed number.
constexpr std::int32_t Narrow(std::int64_t value, bool wide) {
  // Example: 40000 narrowed to 16 bits is -25536; a 32-bit narrowing keeps the low 32 bits.
  return wide ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value))
              : static_cast<std::int32_t>(
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

}  // namespace

std::int32_t TEngine::IndexValue(std::uint8_t index) const {
  // Index 0 means no index; 1 to kIndexRegisters select A registers, higher ones B registers
  // counted from kIndexRegisters + 1.
  if (index == 0) return 0;
  if (index <= kIndexRegisters) return memory_.A[static_cast<std::size_t>(index - 1)];
  return memory_.B[static_cast<std::size_t>(index - 1 - kIndexRegisters)];
}

std::int32_t TEngine::Address(const TOperandRef& op, std::int32_t span) {
  const std::int64_t address = std::int64_t{op.Value} + IndexValue(op.Index);
  const TKindRange range = KindRange(op.Kind);
  // span counts the cells the operand covers, so the whole block must fit: in a kind of 100 cells,
  // address 99 with span 2 reaches 101 and fails.
  if (address < 0 || address + span > range.Count) {
    // The error stays in error_ and -1 tells the caller to return it.
    error_ = range.Error;
    return -1;
  }
  return static_cast<std::int32_t>(address);
}

int TEngine::BitValue(const TOperandRef& op) {
  // A precomputed flat index reads the bit without an address check.
  if (op.Flat != kNoFlat) return memory_.Bits[op.Flat];
  const std::int32_t address = Address(op, 1);
  if (address < 0) return -1;
  const std::uint16_t base = BitBase(op.Kind);
  // A kind with no bit base cannot be read as a bit.
  if (base == kNoFlat) {
    error_ = kOperandType;
    return -1;
  }
  return memory_.Bits[static_cast<std::size_t>(base + address)];
}

void TEngine::SetContact(int bit, bool on) {
  const auto i = static_cast<std::size_t>(bit);
  // A forced bit keeps its value against every write that goes through here.
  if (forced_signal_[i] == 0) memory_.Bits[i] = on ? 1 : 0;
}

TErrorCode TEngine::SetBit(const TOperandRef& op, std::int32_t offset, bool on) {
  const std::uint16_t base = BitBase(op.Kind);
  // X bits are never written.
  if (base == kNoFlat || op.Kind == kKindX) return kOperandType;
  // The flat index names only the first bit, so other offsets are found from the address.
  if (op.Flat != kNoFlat && offset == 0) {
    SetContact(op.Flat, on);
    return kNoError;
  }
  // The span offset + 1 checks that the bit at the offset lies within the kind.
  const std::int32_t address = Address(op, offset + 1);
  if (address < 0) return error_;
  SetContact(base + address + offset, on);
  return kNoError;
}

TErrorCode TEngine::Read(const TOperandRef& op, bool wide, std::int32_t& value) {
  switch (op.Kind) {
    case kKindK:
    case kKindH: {
      // H is a bit pattern and wraps; a K moved past the largest number is out of range.
      const std::int64_t sum = std::int64_t{op.Value} + IndexValue(op.Index);
      // A K above the largest int32 reports kIndexValue; H sums wrap instead.
      if (op.Kind == kKindK && sum > std::numeric_limits<std::int32_t>::max()) return kIndexValue;
      value = Narrow(sum, wide);
      return kNoError;
    }
    case kKindF: {
      if (!wide) return kFloatIn16Bit;
      // F holds the float's bit pattern; an index is added as a float and the result goes back as
      // a pattern.
      float number = std::bit_cast<float>(op.Value);
      if (op.Index != 0) number += static_cast<float>(IndexValue(op.Index));
      value = std::bit_cast<std::int32_t>(number);
      return kNoError;
    }
    case kKindX:
    case kKindY:
    case kKindM: {
      const int bits = WordBits(wide);
      // A bit operand used as a word reads 16 or 32 consecutive bits, the first lowest: M0 in 16
      // bits reads M0 to M15.
      const std::int32_t address = Address(op, bits);
      if (address < 0) return error_;
      const std::size_t first = BitBase(op.Kind) + static_cast<std::size_t>(address);
      std::uint32_t word = 0;
      for (int i = 0; i < bits; ++i) {
        word |= std::uint32_t{memory_.Bits[first + static_cast<std::size_t>(i)]} << i;
      }
      value = Narrow(word, wide);
      return kNoError;
    }
    case kKindT: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      const std::uint16_t t = memory_.T[static_cast<std::size_t>(address)];
      // A 16-bit read of a timer is signed: 40000 reads as -25536, but as 40000 in 32 bits.
      value = wide ? std::int32_t{t} : Narrow(t, false);
      return kNoError;
    }
    case kKindC: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      value = Narrow(memory_.C[static_cast<std::size_t>(address)], wide);
      return kNoError;
    }
    case kKindD: {
      const std::int32_t address = Address(op, wide ? 2 : 1);
      if (address < 0) return error_;
      // A 32-bit D read takes the pair from D32; the span of 2 checked both registers.
      value = wide ? memory_.D32(address) : memory_.D[static_cast<std::size_t>(address)];
      return kNoError;
    }
    case kKindA:
    case kKindB: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      const auto& registers = op.Kind == kKindA ? memory_.A : memory_.B;
      const std::uint16_t r = registers[static_cast<std::size_t>(address)];
      value = wide ? std::int32_t{r} : Narrow(r, false);
      return kNoError;
    }
    default:
      return kOperandType;
  }
}

// Counts and presets are unsigned 16-bit numbers in a 16-bit instruction (K40000 counts to
// 40000), the value itself in a 32-bit one.
TErrorCode TEngine::ReadCount(const TOperandRef& op, bool wide, std::int32_t& value) {
  const TErrorCode error = Read(op, wide, value);
  // Example: K40000 in a 16-bit instruction reads as -25536 and the mask makes it 40000 again.
  if (error == kNoError && !wide) value &= 0xFFFF;
  return error;
}

TErrorCode TEngine::Write(const TOperandRef& op, bool wide, std::int32_t value) {
  switch (op.Kind) {
    case kKindY:
    case kKindM: {
      const int bits = WordBits(wide);
      const std::int32_t address = Address(op, bits);
      if (address < 0) return error_;
      const int first = BitBase(op.Kind) + address;
      const auto word = static_cast<std::uint32_t>(value);
      // Bits are written one by one through SetContact, so forced bits in the run keep their
      // value.
      for (int i = 0; i < bits; ++i) SetContact(first + i, ((word >> i) & 1U) != 0);
      return kNoError;
    }
    case kKindT: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      // A timer takes the low 16 bits and WriteTimer moves its elapsed time with it.
      WriteTimer(address, static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU));
      return kNoError;
    }
    case kKindC: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      // A forced counter ignores the write; a 16-bit write stores 0 to 65535, a 32-bit one the
      // whole value.
      if (forced_counter_[static_cast<std::size_t>(address)] == 0) {
        memory_.C[static_cast<std::size_t>(address)] =
            wide ? value : static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
      }
      return kNoError;
    }
    case kKindD: {
      const std::int32_t address = Address(op, wide ? 2 : 1);
      if (address < 0) return error_;
      // A 32-bit write fills the D pair through SetD32; a 16-bit one keeps the low 16 bits as a
      // signed value.
      if (wide) {
        memory_.SetD32(address, value);
      } else {
        memory_.D[static_cast<std::size_t>(address)] =
            static_cast<std::int16_t>(Narrow(value, false));
      }
      return kNoError;
    }
    case kKindA:
    case kKindB: {
      const std::int32_t address = Address(op, 1);
      if (address < 0) return error_;
      auto& registers = op.Kind == kKindA ? memory_.A : memory_.B;
      // A and B keep the low 16 bits.
      registers[static_cast<std::size_t>(address)] =
          static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
      return kNoError;
    }
    default:
      return kOperandType;
  }
}

// K and H give their number, F and a D pair their single-precision pattern.
TErrorCode TEngine::ReadFloat(const TOperandRef& op, float& value) {
  switch (op.Kind) {
    case kKindK:
      // K and H are converted to their numeric value, H as unsigned so its pattern never reads
      // negative.
      value = static_cast<float>(std::int64_t{op.Value} + IndexValue(op.Index));
      return kNoError;
    case kKindH:
      value = static_cast<float>(std::int64_t{static_cast<std::uint32_t>(op.Value)} +
                                 IndexValue(op.Index));
      return kNoError;
    case kKindF:
    case kKindD: {
      std::int32_t bits = 0;
      // F and D give their 32 bits as the float pattern; a D read checks the pair.
      if (const TErrorCode error = Read(op, true, bits); error != kNoError) return error;
      value = std::bit_cast<float>(bits);
      return kNoError;
    }
    default:
      return kOperandType;
  }
}

TErrorCode TEngine::WriteFloat(const TOperandRef& op, float value) {
  // Only a D pair can take a float.
  if (op.Kind != kKindD) return kOperandType;
  return Write(op, true, std::bit_cast<std::int32_t>(value));
}

// A value written to a timer moves its measured time with it, so that it counts on from there.
void TEngine::WriteTimer(std::int32_t number, std::uint16_t value) {
  const auto n = static_cast<std::size_t>(number);
  if (forced_timer_[n] != 0) return;
  memory_.T[n] = value;
  // Example: writing 23 to a timer with base 100 sets its elapsed time to 2300, so the next
  // powered scan counts on from 23. A forced timer is left untouched.
  timer_elapsed_[n] = static_cast<TMicros>(value) * TimerBase(number);
}

void TEngine::ResetTimer(std::int32_t number) {
  const auto n = static_cast<std::size_t>(number);
  // Run state, elapsed time and contact are cleared; a forced timer keeps its value.
  timer_running_[n] = 0;
  timer_elapsed_[n] = 0;
  if (forced_timer_[n] == 0) memory_.T[n] = 0;
  SetContact(kBitT + number, false);
}

void TEngine::ResetCounter(std::int32_t number) {
  const auto n = static_cast<std::size_t>(number);
  // A forced counter keeps its value, but its contact opens unless that bit is forced.
  if (forced_counter_[n] == 0) memory_.C[n] = 0;
  SetContact(kBitC + number, false);
}

}  // namespace quarn::simulator::engine
