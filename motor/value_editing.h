// How the value editors and selectors of the motor pages keep their contents valid. Editors are
// normalised when editing is done rather than refused while typing; selectors left without a
// valid choice go back to the last one they had.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/device/device_description.h"

namespace quarn::motor {

struct TValueRange {
  std::int64_t Min = 0;
  std::int64_t Max = 0;
};

// The ranges of the selected model the direct-control editors are limited to.
enum class TEditorGroup : std::uint8_t { Speed, Acceleration, Current };
TValueRange GroupRange(TEditorGroup group, const link::TDeviceDescription& description);

// A decimal integer with an optional minus sign and nothing else; nothing for any other text.
std::optional<std::int64_t> ReadDecimal(std::string_view text);
// The same within the signed 32-bit range.
std::optional<std::int32_t> ReadInt32(std::string_view text);

// ---- Direct control ----

// A parameter editor left or finished: a text with anything but digits becomes "1", and the
// number is limited to the range (a text with more digits than any number counts as the top).
std::string NormaliseParameterEditor(std::string_view text, TValueRange range);
// The up-down of a parameter editor: normalised, stepped by delta, limited again.
std::string StepParameterEditor(std::string_view text, TValueRange range, int delta);
// The up-down of the step and coordinate editors: a text with anything but a minus sign and
// digits, or that is no number, counts as 0; the step stops at the ends of the 32-bit range.
std::string StepSignedEditor(std::string_view text, int delta);

// ---- Motor-control blocks ----

// While typing into a block's value editor: a minus sign or a digit in the first position,
// digits elsewhere ("12a-3" keeps "123").
std::string KeepSignAndDigits(std::string_view text);
// While typing into an editor of the "Set all parameters" dialog.
std::string KeepDigits(std::string_view text);
// A number limited to the range; `fallback` (limited too) when the text is no number. A number
// too long for 64 bits counts as beyond the range's end on its side.
std::string ClampOr(std::string_view text, TValueRange range, std::int64_t fallback);
// A block's value editor finished: no number gives the row's highest value; the number is
// limited to the row's range.
std::string ClampToRow(std::string_view text, const link::TFieldDescr& row);
// An editor of the dialog finished: as ClampToRow, but no number gives the row's lowest value.
std::string ClampToRowOrLowest(std::string_view text, const link::TFieldDescr& row);
// The target-position editor finished: no number gives "0"; the number is limited to
// -2147483647 .. 2147483647, the range of the target register.
std::string NormaliseTargetPosition(std::string_view text);

// A selector that keeps a valid choice: leaving it with no item chosen (or with a typed text that
// is no item) brings back the last valid choice, which it remembers each time it is left.
class TRememberedChoice {
 public:
  // A refilled selector: `count` items, `chosen` the current one (-1 for none).
  void Reset(int count, int chosen);
  // The selector is left with `index` chosen; answers the index it shows afterwards.
  int Leave(int index);
  // A text typed: the item with exactly that text becomes the choice and is remembered;
  // answers the index shown (the remembered one when no item has that text).
  int Type(std::span<const std::string> items, std::string_view text);
  int Chosen() const { return last_; }
  int Count() const { return count_; }

 private:
  int count_ = 0;
  int last_ = -1;
};

}  // namespace quarn::motor
