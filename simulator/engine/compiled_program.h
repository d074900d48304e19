// The stored program decoded once, when RUN begins, into the form the engine executes: one
// fixed-size record per instruction and the operands of all instructions in one flat array.
// Nothing in it is text, and nothing is looked up by name while the program runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "simulator/engine/engine_codes.h"
#include "simulator/engine/operand_memory.h"

namespace quarn::simulator::engine {

// What an instruction does. Width (16/32 bits) and the pulse form are flags of the record, so
// MOV, MOVP, DMOV and DMOVP share one operation.
enum class TOp : std::uint8_t {
  Fault,       // an instruction whose operands the controller refuses: raises its code when reached
  Breakpoint,  // put in place of an instruction with an active breakpoint (the engine keeps it)
  Nop,
  // Contacts and the signal stacks.
  Ld,
  Ldi,
  And,
  Ani,
  Or,
  Ori,
  Ldp,
  Ldf,
  Andp,
  Andf,
  Orp,
  Orf,
  LdCompare,  // LD= ... LD&: Aux holds the comparison
  AndCompare,
  OrCompare,
  Inv,
  Anb,
  Orb,
  Mps,
  Mrd,
  Mpp,
  // Coils, timers and counters.
  Out,
  Set,
  Rst,
  Tmr,
  Cnt,
  // Program structure.
  Cj,
  Call,
  Sret,
  Iret,
  Ei,
  Di,
  Fend,
  End,
  For,
  Next,
  LabelP,
  LabelI,
  // Transfer and comparison.
  Cmp,
  Zcp,
  Mov,
  Bmov,
  Fmov,
  Xch,
  // Integer arithmetic and logic.
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Inc,
  Dec,
  Wand,
  Wor,
  Wxor,
  Neg,
  Abs,
  Sqr,
  Pow,
  // Shifts and data processing.
  Ror,
  Rol,
  Zrst,
  Deco,
  Enco,
  Sum,
  Bon,
  // Floating point.
  Flt,
  Int,
  Decmp,
  Dezcp,
  Deadd,
  Desub,
  Demul,
  Dediv,
  Desqr,
  Depow,
  // Time and PWM.
  Trd,
  Twr,
  Drd,
  Dwr,
  Pwm,
  // Motor.
  Spin,
  Torque,
  Hstop,
  Hhiz,
  Sstop,
  Shiz,
};

// The comparison of a comparison or logic contact.
enum class TCompare : std::uint8_t {
  Equal,
  Greater,
  Less,
  NotEqual,
  LessEqual,
  GreaterEqual,
  And,
  Or,
  Xor
};

// The operand kinds, with the ordinals of the program model's TOperandType.
enum TKind : std::uint8_t {
  kKindNone = 0,
  kKindX = 1,
  kKindY = 2,
  kKindM = 3,
  kKindT = 4,
  kKindC = 5,
  kKindK = 6,
  kKindH = 7,
  kKindF = 8,
  kKindD = 9,
  kKindP = 10,
  kKindI = 11,
  kKindA = 12,
  kKindB = 13,
  kKindNumber = 14,  // the bare number of a label line
};

inline constexpr std::uint16_t kNoFlat = 0xFFFF;
inline constexpr int kPointerCount = 32;  // P0..P31

// How many addresses a kind has, and the code for an address beyond them.
struct TKindRange {
  std::int32_t Count;
  TErrorCode Error;
};
constexpr TKindRange KindRange(std::uint8_t kind) {
  switch (kind) {
    case kKindX:
      return {kXCount, kRangeX};
    case kKindY:
      return {kYCount, kRangeY};
    case kKindM:
      return {kMCount, kRangeM};
    case kKindT:
      return {kTCount, kRangeT};
    case kKindC:
      return {kCCount, kRangeC};
    case kKindD:
      return {kDCount, kRangeD};
    case kKindA:
    case kKindB:
      return {kIndexRegisters, kRangeIndex};
    case kKindP:
      return {kPointerCount, kRangeP};
    default:
      return {0, kOperandType};
  }
}

// Where a bit kind starts in the shared bit array; kNoFlat for the other kinds.
constexpr std::uint16_t BitBase(std::uint8_t kind) {
  switch (kind) {
    case kKindX:
      return kBitX;
    case kKindY:
      return kBitY;
    case kKindM:
      return kBitM;
    case kKindT:
      return kBitT;
    case kKindC:
      return kBitC;
    default:
      return kNoFlat;
  }
}

struct TOperandRef {
  std::uint8_t Kind = kKindNone;
  std::uint8_t Index = 0;        // 0 none, 1..8 A0..A7, 9..16 B0..B7
  std::uint16_t Flat = kNoFlat;  // offset in the bit array of an unindexed bit operand
  std::int32_t Value = 0;        // address number, constant or bit pattern
};

inline constexpr std::uint8_t kFlagPulse = 1;  // P form: acts on the rising edge of its signal
inline constexpr std::uint8_t kFlagWide = 2;   // D form: 32-bit operands

inline constexpr std::uint32_t kNoTarget = 0xFFFFFFFF;

struct TCode {
  TOp Op = TOp::Nop;
  std::uint8_t Flags = 0;
  std::uint8_t Aux = 0;         // TCompare of a comparison contact
  std::uint8_t Count = 0;       // operands
  std::uint32_t First = 0;      // first operand in TCompiledProgram::Operands
  std::uint32_t Edge = 0;       // edge memory slot of an edge contact, a P form or a counter
  TErrorCode Error = kNoError;  // of a Fault
};

struct TTimedInterrupt {
  std::uint32_t Label = 0;   // instruction index of the I label
  std::uint32_t Period = 0;  // milliseconds
};

struct TCompiledProgram {
  std::vector<TCode> Codes;
  std::vector<TOperandRef> Operands;
  std::uint32_t EdgeSlots = 0;
  std::array<std::uint32_t, kPointerCount> Pointers{};  // index of label Pn, kNoTarget if none
  std::vector<TTimedInterrupt> Timed;                   // at most four
  std::array<std::uint32_t, 8> External{};              // I1000..I1007, kNoTarget if none
  std::uint32_t Communication = kNoTarget;              // I0
  std::uint32_t Driver = kNoTarget;                     // I2000
  std::uint32_t MotorStatus = kNoTarget;                // I2001
};

}  // namespace quarn::simulator::engine
