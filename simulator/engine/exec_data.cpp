// Transfer, comparison, integer arithmetic, shifts and data processing.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "simulator/engine/engine.h"

namespace quarn::simulator::engine {
namespace {

// Both Nth and ExecProcessing take a word's width from this: 32 bits for a wide instruction, 16
// otherwise.
constexpr int WidthBits(bool wide) { return wide ? 32 : 16; }

// Keeping only the instruction's width drops the sign-extended upper half of a negative 16-bit
// read.
constexpr std::uint32_t Mask(bool wide) { return wide ? 0xFFFFFFFFU : 0xFFFFU; }

// X, Y and M are the bit kinds; a word of them is a run of consecutive bits.
bool IsBitKind(std::uint8_t kind) { return kind == kKindX || kind == kKindY || kind == kKindM; }

// K, H and F carry their value in the operand itself, so no address steps over them.
bool IsConstant(std::uint8_t kind) { return kind == kKindK || kind == kKindH || kind == kKindF; }

// The i-th word of a block starting at an operand: the next address of its kind, the next 16
// (32) bits of a bit kind, the next pair of D registers of a 32-bit block; a constant repeats.
TOperandRef Nth(const TOperandRef& op, std::int32_t i, bool wide) {
  TOperandRef shifted = op;
  // The flat bit index names the first bit only, so the copy drops it and later accesses go
  // through the kind and the shifted address.
  shifted.Flat = kNoFlat;
  std::int32_t stride = 1;
  // Example: a 16-bit block from M10 has its third word (i = 2) start at M42; a 32-bit block has
  // it at M74.
  if (IsBitKind(op.Kind)) stride = WidthBits(wide);
  // A 32-bit word of D takes two registers, so word 1 of D100 starts at D102.
  if (op.Kind == kKindD && wide) stride = 2;
  if (IsConstant(op.Kind)) stride = 0;
  shifted.Value = op.Value + i * stride;
  return shifted;
}

// Integer power with the wrap of the instruction's width; a negative power gives the integer
// part of 1 / number^n.
std::int64_t IntegerPower(std::int64_t number, std::int64_t exponent) {
  // With a negative power only 1 and -1 give a nonzero integer part; -1 gives 1 for an even power
  // and -1 for an odd one, and 0, 2 or any other number gives 0.
  if (exponent < 0) {
    if (number == 1) return 1;
    if (number == -1) return (exponent % 2 == 0) ? 1 : -1;
    return 0;
  }
  // Square-and-multiply in unsigned 64-bit arithmetic, which wraps with defined results; the
  // caller keeps only the low 32 bits. Example 3^5: bit 1 gives 3 and base 9, bit 0 squares base
  // to 81, bit 1 gives 3 × 81 = 243.
  std::uint64_t result = 1;
  auto base = static_cast<std::uint64_t>(number);
  for (auto e = static_cast<std::uint64_t>(exponent); e != 0; e >>= 1) {
    if ((e & 1U) != 0) result *= base;
    base *= base;
  }
  return static_cast<std::int64_t>(result);
}

}  // namespace

TErrorCode TEngine::ExecData(const TCode& code) {
  // PWM gets the signal itself because it must drive its output off when the signal is off; every
  // other data instruction does nothing without power.
  if (code.Op == TOp::Pwm) return ExecPwm(code);
  if (!Power(code)) return kNoError;
  switch (code.Op) {
    case TOp::Cmp:
    case TOp::Zcp:
    case TOp::Mov:
    case TOp::Xch:
      return ExecTransfer(code);
    case TOp::Bmov:
    case TOp::Fmov:
      return ExecBlock(code);
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul:
    case TOp::Div:
    case TOp::Mod:
    case TOp::Wand:
    case TOp::Wor:
    case TOp::Wxor:
    case TOp::Inc:
    case TOp::Dec:
    case TOp::Neg:
    case TOp::Abs:
    case TOp::Sqr:
    case TOp::Pow:
      return ExecArithmetic(code);
    case TOp::Zrst:
      return ExecZoneReset(code);
    case TOp::Deco:
      return ExecDecode(code);
    case TOp::Enco:
      return ExecEncode(code);
    case TOp::Ror:
    case TOp::Rol:
    case TOp::Sum:
    case TOp::Bon:
      return ExecProcessing(code);
    case TOp::Trd:
    case TOp::Twr:
    case TOp::Drd:
    case TOp::Dwr:
      return ExecTime(code);
    default:
      // Any operation not listed here goes to ExecFloat, which answers kOperandType for one it
      // does not handle.
      return ExecFloat(code);
  }
}

TErrorCode TEngine::ExecTransfer(const TCode& code) {
  // MOV and CMP-like operations share one path; the first operand is always read, and any read
  // error is returned before anything is written.
  const bool wide = (code.Flags & kFlagWide) != 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  if (const TErrorCode error = Read(Operand(code, 0), wide, a); error != kNoError) return error;
  // MOV writes the source without reading its destination.
  if (code.Op == TOp::Mov) return Write(Operand(code, 1), wide, a);
  if (const TErrorCode error = Read(Operand(code, 1), wide, b); error != kNoError) return error;
  // XCH reads both operands before writing either, so each gets the other's original value.
  if (code.Op == TOp::Xch) {
    if (const TErrorCode error = Write(Operand(code, 0), wide, b); error != kNoError) return error;
    return Write(Operand(code, 1), wide, a);
  }
  // CMP: D above, D+1 equal, D+2 below. ZCP: D below the zone, D+1 inside, D+2 above.
  bool results[3] = {a > b, a == b, a < b};
  // CMP writes three consecutive bits from its third operand through SetBit offsets 0, 1 and 2.
  const TOperandRef* destination = &Operand(code, 2);
  // For ZCP the first two operands are the lower and upper bound and the third the value tested.
  // Example: bounds 10 and 20 with value 15 give bits 0, 1, 0; with bounds 20 and 10 no value is
  // inside.
  if (code.Op == TOp::Zcp) {
    std::int32_t value = 0;
    if (const TErrorCode error = Read(Operand(code, 2), wide, value); error != kNoError) {
      return error;
    }
    results[0] = value < a;
    results[1] = value >= a && value <= b;
    results[2] = value > b;
    destination = &Operand(code, 3);
  }
  for (int i = 0; i < 3; ++i) {
    if (const TErrorCode error = SetBit(*destination, i, results[i]); error != kNoError)
      return error;
  }
  return kNoError;
}

TErrorCode TEngine::ExecBlock(const TCode& code) {
  const bool wide = (code.Flags & kFlagWide) != 0;
  const TOperandRef& source = Operand(code, 0);
  const TOperandRef& destination = Operand(code, 1);
  std::int32_t count = 0;
  // ReadCount gives a 16-bit count as unsigned; a count of zero or below moves nothing.
  if (const TErrorCode error = ReadCount(Operand(code, 2), wide, count); error != kNoError) {
    return error;
  }
  // FMOV reads its source once and fills count words of the destination with it.
  if (code.Op == TOp::Fmov) {
    std::int32_t value = 0;
    if (const TErrorCode error = Read(source, wide, value); error != kNoError) return error;
    for (std::int32_t i = 0; i < count; ++i) {
      if (const TErrorCode error = Write(Nth(destination, i, wide), wide, value);
          error != kNoError) {
        return error;
      }
    }
    return kNoError;
  }
  // An overlapping block moved up is copied from its end, so that it arrives whole.
  const bool backwards =
      source.Kind == destination.Kind &&
      destination.Value + IndexValue(destination.Index) > source.Value + IndexValue(source.Index);
  // Example: BMOV D10 to D12 with count 4 copies D13 to D15 first; going forward, D10 would land
  // on D12 before D12 was read. Blocks of different kinds always go forward.
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = backwards ? count - 1 - k : k;
    std::int32_t value = 0;
    if (const TErrorCode error = Read(Nth(source, i, wide), wide, value); error != kNoError) {
      return error;
    }
    if (const TErrorCode error = Write(Nth(destination, i, wide), wide, value); error != kNoError) {
      return error;
    }
  }
  return kNoError;
}

TErrorCode TEngine::ExecArithmetic(const TCode& code) {
  const bool wide = (code.Flags & kFlagWide) != 0;
  // The unary operations write back to their only operand.
  const bool unary =
      code.Op == TOp::Inc || code.Op == TOp::Dec || code.Op == TOp::Neg || code.Op == TOp::Abs;
  std::int32_t a = 0;
  std::int32_t b = 0;
  if (const TErrorCode error = Read(Operand(code, 0), wide, a); error != kNoError) return error;
  // SQR reads one source and writes to the second operand; the other binary operations read two
  // and write to the third.
  const bool twoSources = !unary && code.Op != TOp::Sqr;
  if (twoSources) {
    if (const TErrorCode error = Read(Operand(code, 1), wide, b); error != kNoError) return error;
  }
  // 64 bits hold any sum, difference or product of two 32-bit values exactly before the low 32
  // bits are kept.
  std::int64_t result = 0;
  switch (code.Op) {
    case TOp::Add:
      result = std::int64_t{a} + b;
      break;
    case TOp::Sub:
      result = std::int64_t{a} - b;
      break;
    case TOp::Mul:
      result = std::int64_t{a} * b;
      break;
    case TOp::Div:
      // Division by zero returns its error with nothing written.
      if (b == 0) return kDivideByZero;
      result = std::int64_t{a} / b;
      break;
    case TOp::Mod:
      if (b == 0) return kDivideByZero;
      // The remainder takes the sign of the dividend: -7 MOD 3 gives -1.
      result = std::int64_t{a} % b;
      break;
    case TOp::Wand:
      result = a & b;
      break;
    case TOp::Wor:
      result = a | b;
      break;
    case TOp::Wxor:
      result = a ^ b;
      break;
    case TOp::Inc:
      result = std::int64_t{a} + 1;
      break;
    case TOp::Dec:
      result = std::int64_t{a} - 1;
      break;
    case TOp::Neg:
      // NEG writes the bitwise complement: 5 becomes -6.
      result = ~a;
      break;
    case TOp::Abs:
      // The absolute value is taken in 64 bits; for -2147483648 that is 2147483648, whose low 32
      // bits write back as -2147483648.
      result = std::llabs(a);
      break;
    case TOp::Sqr:
      if (a < 0) return kSqrNegative;
      // The root is rounded down: 17 gives 4.
      result = static_cast<std::int64_t>(std::sqrt(static_cast<double>(a)));
      break;
    case TOp::Pow:
      result = IntegerPower(a, b);
      break;
    default:
      return kOperandType;
  }
  const int destination = unary ? 0 : twoSources ? 2 : 1;
  // Only the low 32 bits are passed on and Write narrows further for a 16-bit instruction, so a
  // 16-bit 32767 + 1 stores -32768 in a D register.
  return Write(Operand(code, destination), wide,
               static_cast<std::int32_t>(static_cast<std::uint32_t>(result & 0xFFFFFFFF)));
}

TErrorCode TEngine::ExecProcessing(const TCode& code) {
  const bool wide = (code.Flags & kFlagWide) != 0;
  const int bits = WidthBits(wide);
  std::int32_t value = 0;
  if (const TErrorCode error = Read(Operand(code, 0), wide, value); error != kNoError) return error;
  // Masking keeps the sign extension of a negative 16-bit value out of the bit count and the
  // rotation.
  const auto word = static_cast<std::uint32_t>(value) & Mask(wide);
  if (code.Op == TOp::Sum) return Write(Operand(code, 1), wide, std::popcount(word));
  std::int32_t n = 0;
  // BON reads its bit number from the third operand and writes the result to the bit named by the
  // second.
  const int slot = code.Op == TOp::Bon ? 2 : 1;
  if (const TErrorCode error = Read(Operand(code, slot), wide, n); error != kNoError) return error;
  // The count is taken modulo the width and made non-negative: -1 in a 16-bit rotation becomes 15,
  // 17 becomes 1.
  const int shift = ((n % bits) + bits) % bits;
  if (code.Op == TOp::Bon) return SetBit(Operand(code, 1), 0, ((word >> shift) & 1U) != 0);
  std::uint32_t rotated = word;
  // A zero shift is skipped because the other half would shift a 32-bit word by 32, which is
  // undefined.
  if (shift != 0) {
    // Example: ROR of the 16-bit word 1 by 1 gives 0x8000; ROL of 0x8000 by 1 gives 1.
    rotated = code.Op == TOp::Ror ? (word >> shift) | (word << (bits - shift))
                                  : (word << shift) | (word >> (bits - shift));
  }
  // The rotated word goes back into the source operand.
  return Write(Operand(code, 0), wide, static_cast<std::int32_t>(rotated & Mask(wide)));
}

TErrorCode TEngine::ExecZoneReset(const TCode& code) {
  const TOperandRef& first = Operand(code, 0);
  const TOperandRef& last = Operand(code, 1);
  if (first.Kind != last.Kind) return kZrstMixed;
  // Each end is checked as one cell of its kind; Address leaves its error in error_, which is
  // returned.
  const std::int32_t from = Address(first, 1);
  if (from < 0) return error_;
  std::int32_t to = Address(last, 1);
  if (to < 0) return error_;
  if (to < from) to = from;  // a zone given backwards resets its first operand only
  for (std::int32_t i = from; i <= to; ++i) {
    switch (first.Kind) {
      case kKindY:
      case kKindM:
        // Y and M bits are cleared one by one; forced bits keep their value through SetContact.
        SetContact(BitBase(first.Kind) + i, false);
        break;
      case kKindT:
        // Timers and counters are reset with their run state, not just their value.
        ResetTimer(i);
        break;
      case kKindC:
        ResetCounter(i);
        break;
      default: {
        // Other kinds are cleared by a 16-bit write of 0 to each address; the index is cleared
        // because i already includes it. A kind Write refuses stops the loop at its first cell.
        TOperandRef cell = first;
        cell.Index = 0;
        cell.Value = i;
        if (const TErrorCode error = Write(cell, false, 0); error != kNoError) return error;
      }
    }
  }
  return kNoError;
}

// DECO: the low n bits of S are a number v; a bit destination gets 2^n bits with only bit v on
// (n 1..8), a word destination the word with only bit v on (n 1..4). n beyond is taken as the
// nearest end of its range.
TErrorCode TEngine::ExecDecode(const TCode& code) {
  const TOperandRef& source = Operand(code, 0);
  const TOperandRef& destination = Operand(code, 1);
  std::int32_t n = 0;
  // n is read as a 16-bit number.
  if (const TErrorCode error = Read(Operand(code, 2), false, n); error != kNoError) return error;
  const bool toBits = IsBitKind(destination.Kind);
  n = std::clamp(n, 1, toBits ? 8 : 4);
  std::uint32_t value = 0;
  // A bit source gives v from n consecutive bits, the first bit lowest.
  if (IsBitKind(source.Kind)) {
    for (std::int32_t i = 0; i < n; ++i) {
      const int bit = BitValue(TOperandRef{source.Kind, source.Index, kNoFlat, source.Value + i});
      if (bit < 0) return error_;
      value |= static_cast<std::uint32_t>(bit) << i;
    }
  } else {
    std::int32_t word = 0;
    if (const TErrorCode error = Read(source, false, word); error != kNoError) return error;
    // Example: n 3 and a word source of 14 give v = 6.
    value = static_cast<std::uint32_t>(word) & ((1U << n) - 1U);
  }
  // For a word destination v is at most 15, so one word holds the result; v 15 stores -32768 in a
  // D register.
  if (!toBits) return Write(destination, false, static_cast<std::int32_t>(1U << value));
  // Example: n 3 and v 6 set 8 bits, all off but offset 6. Each SetBit checks that its offset
  // still lies within the kind.
  const std::int32_t span = 1 << n;
  for (std::int32_t i = 0; i < span; ++i) {
    if (const TErrorCode error = SetBit(destination, i, static_cast<std::uint32_t>(i) == value);
        error != kNoError) {
      return error;
    }
  }
  return kNoError;
}

// ENCO: the number of the highest bit that is on among 2^n bits of S (n 1..8 for a bit source,
// 1..4 for a word); 0 when none is.
TErrorCode TEngine::ExecEncode(const TCode& code) {
  const TOperandRef& source = Operand(code, 0);
  std::int32_t n = 0;
  if (const TErrorCode error = Read(Operand(code, 2), false, n); error != kNoError) return error;
  std::int32_t highest = 0;
  if (IsBitKind(source.Kind)) {
    n = std::clamp(n, 1, 8);
    // Bits are scanned upwards, so the last one found on is the highest.
    for (std::int32_t i = 0; i < (1 << n); ++i) {
      const int bit = BitValue(TOperandRef{source.Kind, source.Index, kNoFlat, source.Value + i});
      if (bit < 0) return error_;
      if (bit != 0) highest = i;
    }
  } else {
    n = std::clamp(n, 1, 4);
    std::int32_t word = 0;
    if (const TErrorCode error = Read(source, false, word); error != kNoError) return error;
    const std::uint32_t bits = static_cast<std::uint32_t>(word) &
                               static_cast<std::uint32_t>((std::uint64_t{1} << (1 << n)) - 1U);
    // Example: bits 0x28 have 26 leading zeros in 32 bits, so the highest bit on is 31 - 26 = 5.
    if (bits != 0) highest = 31 - std::countl_zero(bits);
  }
  return Write(Operand(code, 1), false, highest);
}

}  // namespace quarn::simulator::engine
