/*
 * Works out whether an element is lit from operand values that a callback looks up. StateOf sends
 * comparisons to a table of operators, applied to both operands cut to the instruction's width.
 * Bit elements go by the signal code of their first operand. A missing operand, an unknown
 * operator, or an Apply or Inversion element gives Unknown. ValueText uses the same width cut when
 * it prints values.
 */
#include "monitor/element_state.h"

#include <array>
#include <string_view>

#include "monitor/monitor_texts.h"

namespace quarn::monitor {
namespace {

// Rising counts as high, so a contact is lit in the scan of its rising edge; falling does not.
bool High(std::uint8_t signal) { return signal == kSignalHigh || signal == kSignalRising; }

struct TComparison {
  std::string_view Operator;
  bool (*Holds)(std::int32_t, std::int32_t);
};

// As the controller compares: the operands as signed numbers of the instruction's width.
constexpr std::array<TComparison, 9> kComparisons = {{
    {"=", [](std::int32_t a, std::int32_t b) { return a == b; }},
    {">", [](std::int32_t a, std::int32_t b) { return a > b; }},
    {"<", [](std::int32_t a, std::int32_t b) { return a < b; }},
    {"<>", [](std::int32_t a, std::int32_t b) { return a != b; }},
    {"<=", [](std::int32_t a, std::int32_t b) { return a <= b; }},
    {">=", [](std::int32_t a, std::int32_t b) { return a >= b; }},
    {"&", [](std::int32_t a, std::int32_t b) { return (a & b) != 0; }},
    {"|", [](std::int32_t a, std::int32_t b) { return (a | b) != 0; }},
    {"^", [](std::int32_t a, std::int32_t b) { return (a ^ b) != 0; }},
}};

// Keeps the low 32 or 16 bits and reads them as signed: at 16 bits, 40000 (0x9C40) becomes -25536
// and 0x1FFFF becomes -1.
std::int32_t OfWidth(std::int64_t value, bool is32Bit) {
  const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
  return is32Bit ? static_cast<std::int32_t>(bits)
                 : static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu));
}

std::optional<std::int32_t> NumberOf(const TElementOperand& operand, bool is32Bit,
                                     const TValueLookup& values) {
  // A constant is cut to width like a read value, so a 16-bit comparison with 65535 compares
  // against -1.
  if (operand.Constant) return OfWidth(*operand.Constant, is32Bit);
  if (!operand.Read) return std::nullopt;
  const std::optional<TOperandValue> read = values(*operand.Read);
  if (!read) return std::nullopt;
  return OfWidth(read->Value, is32Bit);
}

TElementState Lit(bool on) { return on ? TElementState::On : TElementState::Off; }

TElementState ComparisonState(const TMonitoredElement& element, const TValueLookup& values) {
  // A comparison with fewer than two operands stays unknown; only the first two operands are
  // compared.
  if (element.Operands.size() < 2) return TElementState::Unknown;
  const std::optional<std::int32_t> a = NumberOf(element.Operands[0], element.Is32Bit, values);
  const std::optional<std::int32_t> b = NumberOf(element.Operands[1], element.Is32Bit, values);
  if (!a || !b) return TElementState::Unknown;
  for (const TComparison& comparison : kComparisons) {
    // The operator must equal one of the nine texts exactly: "==" or "!=" match none and give
    // Unknown.
    if (comparison.Operator == element.Operator) return Lit(comparison.Holds(*a, *b));
  }
  return TElementState::Unknown;
}

}  // namespace

TElementState StateOf(const TMonitoredElement& element, const TValueLookup& values) {
  if (element.Kind == TElementKind::Comparison) return ComparisonState(element, values);
  // Apply boxes and inversions have no state of their own; a bit element whose first operand has
  // no read also stays unknown.
  if (element.Kind == TElementKind::Apply || element.Kind == TElementKind::Inversion ||
      element.Operands.empty() || !element.Operands[0].Read) {
    return TElementState::Unknown;
  }
  const std::optional<TOperandValue> read = values(*element.Operands[0].Read);
  if (!read) return TElementState::Unknown;
  switch (element.Kind) {
    case TElementKind::Contact:
    case TElementKind::Coil:
      return Lit(High(read->Signal));
    case TElementKind::ClosedContact:
      return Lit(!High(read->Signal));
    case TElementKind::RisingEdge:
      return Lit(read->Signal == kSignalRising);
    case TElementKind::FallingEdge:
      return Lit(read->Signal == kSignalFalling);
    default:
      return TElementState::Unknown;
  }
}

bool HasValue(std::uint8_t letter) {
  return letter == 'T' || letter == 'C' || letter == 'D' || letter == 'A' || letter == 'B';
}

std::string ValueText(const TOperandKey& operand, const TOperandValue& value) {
  // The value is printed at the operand's width, so a 16-bit D holding 65535 shows -1.
  if (HasValue(operand.Letter)) return std::to_string(OfWidth(value.Value, operand.Is32Bit));
  return std::string(High(value.Signal) ? texts::kOn : texts::kOff);
}

}  // namespace quarn::monitor
