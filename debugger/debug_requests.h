// The request lists of the debugger, built from the selected model's register table: the session
// commands, a breakpoint, one operand read, forcing and its cancels, and the debug reader's main
// and additional requests. Each answers nothing (nullopt) when a register cannot be built, and
// then nothing of it is to be sent.
//
// The value and signal reads of an operand carry in their Label where the answer belongs (an
// operand of a program line, a watch-list entry, the command line's probe, the operands another
// reader asked for), so that the answer
// finds its entry however the lists of the reader and of the user interleave on the link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/device/device_description.h"
#include "link/modbus/register_request.h"
#include "program_model/program_code.h"

namespace quarn::debugger {

using link::TRegistersArray;
using program_model::TDebugOperand;

enum class TSessionCommand : std::uint8_t { Start, Stop, Suspend, Resume, Step };

// The writes of a session command, in order, and its description.
std::optional<TRegistersArray> SessionCommandList(TSessionCommand command);
std::string_view SessionCommandDescription(TSessionCommand command);

// Breakpoint n (from 1): its line and activity written, then both read back, each at the
// address of its row plus n - 1.
std::optional<TRegistersArray> BreakpointList(int n, std::int32_t line, bool active);

// Where the value and signal of an operand read belong.
struct TReadTarget {
  enum class TKind : std::uint8_t { None, Instruction, View, Watch, Probe, Polled };
  TKind Kind = TKind::None;
  int Line = 0;               // Instruction: the program line
  int Slot = 0;               // Instruction: the operand's position among the line's operands
  std::uint32_t WatchId = 0;  // Watch: the entry's id
  // View: every operand of the program that is this one. Polled: this operand of the list an
  // operand reader keeps reading.
  std::uint8_t Letter = 0;
  std::uint16_t Index = 0;
  bool Is32Bit = false;

  friend bool operator==(const TReadTarget&, const TReadTarget&) = default;
};
std::string TargetLabel(const TReadTarget& target);
// The target a label names; Kind None for any other label.
TReadTarget TargetOfLabel(std::string_view label);

// One operand read: size, kind letter and index written, the read requested, the error flag
// read, then the value (kinds with a value) and the signal (kinds with a signal): 6 or 7
// requests.
std::optional<TRegistersArray> OperandReadList(const TDebugOperand& operand, bool is32Bit,
                                               const TReadTarget& target);

// Forcing: size, kind, index, the value (both registers), the signal, the edit request, then the
// error flag read back.
std::optional<TRegistersArray> ForceList(const TDebugOperand& operand);

// The cancel of a forced signal or value: one write.
std::optional<TRegistersArray> CancelList(bool signal);

// The reader's: GET_RUN_STOP, READ_DEBUG_STATE, READ_DEBUG_SUSPENDED, READ_DEBUG_CURRENT_INDEX.
std::optional<TRegistersArray> MainRequests();
// The reader's: the selected model's poll registers.
TRegistersArray AdditionalRequests();

// The model's option values for on and off, and its RUN value.
std::uint8_t DebugOnValue();
std::uint8_t DebugOffValue();
std::uint8_t RunValue();

}  // namespace quarn::debugger
