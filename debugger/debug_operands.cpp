/*
 * Turns an operand's kind letter, index, value and signal into the texts of the watch list and the
 * IL list's values column. The letter sets decide which parts an operand has: a signal, a value,
 * or both, and whether it is read at all. ValueText and SignalText format the parts,
 * OperandValueText joins them, and the line builders join name and value text for each watchable
 * operand and skip the others.
 */
#include "debugger/debug_operands.h"

#include <array>
#include <bit>
#include <charconv>

#include "debugger/debugger_texts.h"
#include "program_model/operands.h"

namespace quarn::debugger {
namespace {

using program_model::TOperandType;

TOperandType KindOf(std::uint8_t letter) {
  return program_model::OperandTypeOfLetter(static_cast<char>(letter));
}

// A zero letter, as an empty operand slot has, belongs to no class.
bool IsOneOf(std::uint8_t letter, std::string_view letters) {
  return letter != 0 && letters.find(static_cast<char>(letter)) != std::string_view::npos;
}

// General format of the 32 bits read as a float; 48 characters hold any such text, so to_chars
// succeeds here and result.ptr marks the end of the written part.
std::string SingleText(std::uint32_t bits) {
  std::array<char, 48> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    std::bit_cast<float>(bits), std::chars_format::general);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

bool HasSignal(std::uint8_t letter) { return IsOneOf(letter, "XYMTC"); }
bool HasValue(std::uint8_t letter) { return IsOneOf(letter, "TCDAB"); }
bool IsCancellable(std::uint8_t letter) { return IsOneOf(letter, "TC"); }
bool IsWatchable(std::uint8_t letter) { return HasSignal(letter) || HasValue(letter); }

std::string ValueText(std::int64_t value, int format, bool prefix) {
  // The value holds what a 32-bit register pair carried; hexadecimal and floating point show
  // those 32 bits, whatever the sign.
  const auto bits = static_cast<std::uint32_t>(value);
  switch (format) {
    case kFormatDecimal:
      // Decimal shows the full 64-bit value with its sign, while hex and float use only its low 32
      // bits: for -1, decimal gives "-1" and hex works on the bits 0xFFFFFFFF.
      return std::to_string(value);
    case kFormatHex:
      // The H constant's notation: upper case, at least two digits.
      return (prefix ? std::string(texts::kHexPrefix) : std::string()) +
             program_model::FormatOperandValue('H', static_cast<std::int32_t>(bits));
    case kFormatFloat:
      return (prefix ? std::string(texts::kFloatPrefix) : std::string()) + SingleText(bits);
    default:
      return std::string(texts::kUnknownCode);
  }
}

std::string SignalText(int code) {
  switch (code) {
    case kSignalL:
      return "L";
    case kSignalH:
      return "H";
    case kSignalHF:
      return "HF";
    case kSignalLF:
      return "LF";
    default:
      return std::string(texts::kUnknownCode);
  }
}

std::string OperandName(const TDebugOperand& operand) {
  switch (KindOf(operand.OperandLetter)) {
    case program_model::OpTypeX:
    case program_model::OpTypeY:
    case program_model::OpTypeA:
    case program_model::OpTypeB:
      // X Y A B indexes are shown in octal, so index 8 gives "X10"; M T C D indexes stay decimal,
      // so the same index gives "M8".
      return static_cast<char>(operand.OperandLetter) +
             program_model::IntToOctal(operand.OperandIndex);
    case program_model::OpTypeM:
    case program_model::OpTypeT:
    case program_model::OpTypeC:
    case program_model::OpTypeD:
      return static_cast<char>(operand.OperandLetter) + std::to_string(operand.OperandIndex);
    default:
      // Any other kind still gets a one-character name.
      return " ";
  }
}

std::string OperandValueText(const TDebugOperand& operand, int format) {
  // An unread operand shows only the placeholder, whatever its kind.
  if (!operand.ValueValid) return std::string(texts::kUnread);
  std::string text;
  // The trailing blank stays even when no signal follows, as in "0x1F " for a D operand.
  if (HasValue(operand.OperandLetter)) text += ValueText(operand.Value, format) + " ";
  if (HasSignal(operand.OperandLetter)) text += SignalText(operand.Signal);
  return text;
}

std::string WatchEntryText(const TDebugOperand& operand) {
  std::string text = operand.Is32Bit ? std::string(texts::k32BitPrefix) : std::string();
  text += OperandName(operand);
  // An inactive entry shows no value, even one read earlier.
  if (!operand.Active) return text + std::string(texts::kNotActive);
  return text + "=" + OperandValueText(operand, operand.DisplayFormat);
}

std::string ValuesLine(int index, const std::vector<TDebugOperand>& operands, int format) {
  std::string text = std::to_string(index) + "\t";
  for (const TDebugOperand& operand : operands) {
    // Non-watchable operands are left out, the same ones the reader never reads.
    if (!IsWatchable(operand.OperandLetter)) continue;
    text += OperandName(operand) + "=" + OperandValueText(operand, format) + "\t";
  }
  return text;
}

std::string CurrentInstructionLine(int index, const std::vector<TDebugOperand>& operands,
                                   int format) {
  std::string text = std::string(texts::kMarker) + std::to_string(index) + "\t";
  for (const TDebugOperand& operand : operands) {
    if (!IsWatchable(operand.OperandLetter)) continue;
    text += OperandName(operand) + "=" + OperandValueText(operand, format) + "; \t";
  }
  return text;
}

std::vector<TDebugOperand> WatchableOperands(const std::vector<TDebugOperand>& operands) {
  std::vector<TDebugOperand> watchable;
  for (const TDebugOperand& operand : operands) {
    if (IsWatchable(operand.OperandLetter)) watchable.push_back(operand);
  }
  return watchable;
}

}  // namespace quarn::debugger
