/*
 * Builds CLI11 validators whose function returns an empty string to accept a value and a message
 * to refuse it. The text passed as the validator's second argument is what help shows beside the
 * option. The whole-number checks also rewrite the input as the decimal of the parsed value, and
 * Refusal and OutOfRange give every message the same shape.
 */
#include "tools/command_line/option_checks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace quarn::command_line {
namespace {

// from_chars takes decimal digits, plus a '-' for signed types only, with no '+' and no spaces.
// The whole text must be used, so "12a", "" and a value that overflows Integer all fail.
template <typename Integer>
bool ReadWhole(const std::string& text, Integer& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc{} && stop == end;
}

// Shortest text that reads back as the same double ("0.5", "1e-06").
std::string RealText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Refusal(const std::string& input, const std::string& accepted) {
  return "'" + input + "' is not " + accepted;
}

std::string OutOfRange(const std::string& input, const std::string& range) {
  return "'" + input + "' is out of range " + range;
}

}  // namespace

CLI::Validator InRange(std::int64_t lowest, std::int64_t highest) {
  const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
  return CLI::Validator(
      [lowest, highest, range](std::string& input) -> std::string {
        std::int64_t value = 0;
        // "010" reads as 10 and is stored as "10"; "+5" and "1e3" are refused.
        if (!ReadWhole(input, value)) return Refusal(input, "a whole number (" + range + ")");
        if (value < lowest || value > highest) return OutOfRange(input, range);
        input = std::to_string(value);
        return {};
      },
      range);
}

CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::uint64_t value = 0;
        // "-1" is refused rather than wrapped, since from_chars takes no sign for an unsigned
        // type.
        if (!ReadWhole(input, value)) {
          return Refusal(input, "a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<std::uint64_t>::max()));
        }
        input = std::to_string(value);
        return {};
      },
      "");
}

CLI::Validator InRealRange(double lowest, double highest) {
  const std::string range = RealText(lowest) + " to " + RealText(highest);
  return CLI::Validator(
      [lowest, highest, range](std::string& input) -> std::string {
        // from_chars for double is missing from some standard libraries this builds with.
        char* end = nullptr;
        const double value = std::strtod(input.c_str(), &end);
        // The end check refuses trailing text, and isfinite refuses "inf", "nan" and values too
        // large for a double.
        if (input.empty() || end != input.c_str() + input.size() || !std::isfinite(value)) {
          return Refusal(input, "a number (" + range + ")");
        }
        // Both bounds are included.
        if (!(value >= lowest && value <= highest)) return OutOfRange(input, range);
        return {};
      },
      range);
}

CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        return input.empty() ? "an empty value names nothing" : std::string();
      },
      "");
}

CLI::Validator OneOf(std::span<const std::string> names) {
  // The names are copied into the lambda, so `names` need not outlive the validator.
  std::vector<std::string> choices(names.begin(), names.end());
  const std::string text = ChoiceText(names);
  return CLI::Validator(
      [choices = std::move(choices), text](std::string& input) -> std::string {
        for (const std::string& choice : choices) {
          if (input == choice) return {};
        }
        return Refusal(input, "one of " + text);
      },
      text);
}

std::string ChoiceText(std::span<const std::string> names) {
  std::string text;
  // {"a", "b", "c"} gives "a, b or c"; a single name stands alone, and no names give an empty
  // string.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace quarn::command_line
