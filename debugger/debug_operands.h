// What the debugger knows of an operand: which kinds it reads and forces, and the texts of an
// operand and its value in the watch list and in the values column of the IL list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program_model/program_code.h"

namespace quarn::debugger {

using program_model::TDebugInstruction;
using program_model::TDebugOperand;

// Display formats of a value (the watch list's Dec/Hex/Float, the instruction operands' choice).
enum TDisplayFormat : std::uint8_t { kFormatDecimal = 0, kFormatHex = 1, kFormatFloat = 2 };

// Signal codes the controller reads and takes.
enum TSignalCode : std::uint8_t { kSignalL = 0, kSignalH = 2, kSignalHF = 3, kSignalLF = 4 };

// Operand classes by kind letter: X Y M T C have a signal, T C D A B a value; T and C can have
// their forcing cancelled; the eight of them are watchable. K H F P I are never read.
bool HasSignal(std::uint8_t letter);
bool HasValue(std::uint8_t letter);
bool IsCancellable(std::uint8_t letter);
bool IsWatchable(std::uint8_t letter);

// The value as text: decimal; "0x" and at least two upper-case hexadecimal digits of its 32
// bits; or "F" and its 32 bits read as a single-precision number. "?" for any other format.
// The prefixes only with `prefix`.
std::string ValueText(std::int64_t value, int format, bool prefix = true);
// "L", "H", "HF", "LF"; "?" for any other code.
std::string SignalText(int code);
// The kind letter and the index: octal for X Y A B, decimal for M T C D; a blank for others.
std::string OperandName(const TDebugOperand& operand);

// "???" until read; then the value text and a blank for kinds with a value, followed by the
// signal text for kinds with a signal ("5 L" for a timer, "0x1F " for a D operand).
std::string OperandValueText(const TDebugOperand& operand, int format);

// A watch-list entry: "32b:" for a 32-bit one, the name, then " not active", or "=" and the
// value text.
std::string WatchEntryText(const TDebugOperand& operand);

// A line of the values column: the instruction's index, a tab, then for each watchable operand
// its name, "=", its value text (or "???") and a tab. What the download writes for each line.
std::string ValuesLine(int index, const std::vector<TDebugOperand>& operands, int format);

// The values-column line of the instruction the controller is suspended at: "\t-->\t", the
// index, a tab, then for each watchable operand its name, "=", the value text, "; " and a tab.
std::string CurrentInstructionLine(int index, const std::vector<TDebugOperand>& operands,
                                   int format);

// The operands of an instruction the debugger reads (its watchable ones).
std::vector<TDebugOperand> WatchableOperands(const std::vector<TDebugOperand>& operands);

}  // namespace quarn::debugger
