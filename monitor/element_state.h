// How an element of the diagram shows the state of the running program: whether it passes
// power (a contact that conducts, a coil that is on, a comparison that holds), and the value
// text an operand cell shows.
//
// Power flow, not the bare operand: a closed contact (LDI) is lit while its operand is off, as
// it conducts then; an edge contact is lit only when the controller reports the edge in the
// scan it was read in. A state that depends on an operand not read yet is unknown, and the
// element is drawn as without the monitor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "monitor/view_operands.h"

namespace quarn::monitor {

// Signal codes of the controller's operand reads.
enum TSignal : std::uint8_t {
  kSignalLow = 0,
  kSignalHigh = 2,
  kSignalRising = 3,
  kSignalFalling = 4
};

struct TOperandValue {
  std::int32_t Value = 0;
  std::uint8_t Signal = kSignalLow;

  friend bool operator==(const TOperandValue&, const TOperandValue&) = default;
};

using TValueLookup = std::function<std::optional<TOperandValue>(const TOperandKey&)>;

enum class TElementState : std::uint8_t { Unknown, Off, On };

TElementState StateOf(const TMonitoredElement& element, const TValueLookup& values);

// Whether the operand kind has a value (T C D A B) or only a state (X Y M).
bool HasValue(std::uint8_t letter);

// What an operand cell shows of a value read: the value in decimal for kinds with one, "ON" or
// "OFF" for the others.
std::string ValueText(const TOperandKey& operand, const TOperandValue& value);

}  // namespace quarn::monitor
