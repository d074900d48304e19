/*
 * Parses, filters and limits the texts of the motor pages' editors, and keeps selectors on a valid
 * choice. ReadDecimal is the one strict parser. ReadSaturated wraps it so that an over-long digit
 * string counts as the 64-bit end on its side. Limited clamps a value and formats it, and every
 * normalising function writes its result back through it. TRememberedChoice stores only a count
 * and the last valid index, so Reset has to run whenever the list is refilled; Leave and Type then
 * check against the new count.
 */
#include "motor/value_editing.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quarn::motor {
namespace {

// Held as 64-bit values so that a saturated 64-bit reading can be compared and clamped against the
// 32-bit ends without narrowing.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// The target register's range: its row keeps -2147483648 out.
constexpr std::int64_t kTargetMin = -kInt32Max;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// Digits with an optional minus sign in front; a number too long for 64 bits saturates, since
// an editor limits it to its range anyway.
std::optional<std::int64_t> ReadSaturated(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  // The shape is checked first, so the fallback below applies only to a well-formed digit string
  // that from_chars rejected as out of range. For example, "99999999999999999999" gives INT64_MAX,
  // while "", "-" and "+5" give nothing.
  if (digits.empty() || !AllDigits(digits)) return std::nullopt;
  // The whole text, sign included, goes to ReadDecimal.
  if (const auto value = ReadDecimal(text)) return value;
  return negative ? std::numeric_limits<std::int64_t>::min()
                  : std::numeric_limits<std::int64_t>::max();
}

std::string Limited(std::int64_t value, std::int64_t low, std::int64_t high) {
  // Top first, then bottom: a range given upside down ends at its bottom.
  if (value > high) value = high;
  if (value < low) value = low;
  return std::to_string(value);
}

}  // namespace

TValueRange GroupRange(TEditorGroup group, const link::TDeviceDescription& description) {
  switch (group) {
    case TEditorGroup::Speed:
      return {description.SpeedMin, description.SpeedMax};
    case TEditorGroup::Acceleration:
      return {description.AccelMin, description.AccelMax};
    case TEditorGroup::Current:
      return {description.CurrentMin, description.CurrentMax};
  }
  // Reached only for a value outside the enumerators; it gives the range 0..0.
  return {};
}

std::optional<std::int64_t> ReadDecimal(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars skips no leading whitespace, and the stop check rejects trailing characters, so "
  // 5" and "5x" give nothing.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  const auto value = ReadDecimal(text);
  if (!value || *value < kInt32Min || *value > kInt32Max) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// ---- Direct control ----

std::string NormaliseParameterEditor(std::string_view text, TValueRange range) {
  // An empty editor has no character to reject; it is taken as the "1" a wrong text gives, so
  // that the editor never stays without a number.
  const std::string_view kept = text.empty() || !AllDigits(text) ? "1" : text;
  // At this point kept is all digits, so ReadSaturated always has a value to dereference. For the
  // range 8..120000, "abc" and "-5" both become "1" and then "8".
  return Limited(*ReadSaturated(kept), range.Min, range.Max);
}

std::string StepParameterEditor(std::string_view text, TValueRange range, int delta) {
  // The text is normalised first, so ReadDecimal always parses it. The step is then added in 64
  // bits and limited again: "120000" plus 1 stays "120000".
  const std::int64_t value = *ReadDecimal(NormaliseParameterEditor(text, range)) + delta;
  return Limited(value, range.Min, range.Max);
}

std::string StepSignedEditor(std::string_view text, int delta) {
  const auto value = ReadSaturated(text);
  // The base is clamped before the delta is added, so a saturated reading cannot overflow.
  // Unreadable text steps from 0, so "abc" plus 1 gives "1".
  const std::int64_t base = value ? std::clamp(*value, kInt32Min, kInt32Max) : 0;
  return Limited(base + delta, kInt32Min, kInt32Max);
}

// ---- Motor-control blocks ----

std::string KeepSignAndDigits(std::string_view text) {
  std::string kept;
  for (char ch : text) {
    // A minus sign is kept only while nothing has been kept yet, so "a-1" gives "-1" and "1-"
    // gives "1".
    if (IsDigit(ch) || (ch == '-' && kept.empty())) kept += ch;
  }
  return kept;
}

std::string KeepDigits(std::string_view text) {
  std::string kept;
  for (char ch : text) {
    if (IsDigit(ch)) kept += ch;
  }
  return kept;
}

std::string ClampOr(std::string_view text, TValueRange range, std::int64_t fallback) {
  // The fallback is limited as well, so a row whose highest value lies outside its range cannot
  // leak through.
  return Limited(ReadSaturated(text).value_or(fallback), range.Min, range.Max);
}

std::string ClampToRow(std::string_view text, const link::TFieldDescr& row) {
  return ClampOr(text, {row.MinValue, row.MaxValue}, row.MaxValue);
}

std::string ClampToRowOrLowest(std::string_view text, const link::TFieldDescr& row) {
  return ClampOr(text, {row.MinValue, row.MaxValue}, row.MinValue);
}

std::string NormaliseTargetPosition(std::string_view text) {
  const auto value = ReadSaturated(text);
  // The bottom is -2147483647, so "-2147483648" becomes "-2147483647".
  return value ? Limited(*value, kTargetMin, kInt32Max) : std::string("0");
}

// ---- Selectors ----

void TRememberedChoice::Reset(int count, int chosen) {
  // A negative count counts as an empty selector, and a chosen index outside the items leaves no
  // remembered choice.
  count_ = std::max(count, 0);
  last_ = chosen >= 0 && chosen < count_ ? chosen : -1;
}

int TRememberedChoice::Leave(int index) {
  // An index outside the items, such as -1 for none, leaves last_ as it was, so the previous
  // choice is shown again.
  if (index >= 0 && index < count_) last_ = index;
  return last_;
}

int TRememberedChoice::Type(std::span<const std::string> items, std::string_view text) {
  // Only an exact, case-sensitive match counts. If two items share the text, the first one is
  // taken.
  const auto found = std::find(items.begin(), items.end(), text);
  if (found == items.end()) return last_;
  return Leave(static_cast<int>(found - items.begin()));
}

}  // namespace quarn::motor
