// Decoding the stored program for execution, and the prescan.
//
// Each stored instruction becomes one TCode. The prescan finds the labels (P0..P31, the I
// labels of the interruptions) and refuses a program the controller would not run: an
// instruction code outside the catalogue (0x3015), a P label above 31 (0x3012), an I label
// outside the interruption kinds (0x3014), a fifth timed interruption (0x3013).
//
// An instruction whose operands the controller cannot use (a kind its slot does not take, an
// address beyond its kind's range, an index register that does not exist) is not refused by
// the prescan: it becomes a Fault that raises the instruction's own code when it executes, as
// the controller meets such an operand only when it runs the instruction.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "program_model/program_code.h"
#include "simulator/engine/compiled_program.h"

namespace quarn::simulator::engine {

// A stored line; nullopt for a line inside the program that was never written (erased words).
using TStoredLine = std::optional<program_model::InstructionImage>;

struct TDecodeResult {
  TCompiledProgram Program;
  TErrorCode Error = kNoError;   // a prescan code
  std::uint32_t ErrorIndex = 0;  // the instruction it was found at
};

TDecodeResult DecodeProgram(std::span<const TStoredLine> lines);

// The operation of a catalogue API number; TOp::Fault when the number is not in the catalogue.
TOp OperationOf(std::uint16_t api);

// Timed interruption labels run every N milliseconds; these are the label ranges of each kind.
inline constexpr std::int32_t kCommunicationLabel = 0;
inline constexpr std::int32_t kTimedFirst = 1;
inline constexpr std::int32_t kTimedLast = 100;
inline constexpr std::int32_t kExternalFirst = 1000;
inline constexpr std::int32_t kExternalLast = 1007;
inline constexpr std::int32_t kDriverLabel = 2000;
inline constexpr std::int32_t kMotorStatusLabel = 2001;
inline constexpr std::size_t kTimedLimit = 4;

}  // namespace quarn::simulator::engine
