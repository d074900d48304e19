// Checks of option values, each with the text --help shows beside the option ("1 to 255") and a
// message that names the accepted values when a value is refused.
//
// Attach them with ->transform(...): a number is rewritten in plain decimal once checked, so the
// value stored is the one checked (CLI11 alone would read "010" as octal and "-3" as a huge
// unsigned number).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quarn::command_line {

// A whole number from `lowest` to `highest`, decimal digits only (a sign for a negative bound).
CLI::Validator InRange(std::int64_t lowest, std::int64_t highest);
// Any whole number from 0 up that fits 64 bits, for seeds and counts without a useful bound.
CLI::Validator WholeNumber();
// A finite decimal number from `lowest` to `highest` ("0.25", "1e-3"); never NaN.
CLI::Validator InRealRange(double lowest, double highest);
// Any text but an empty one (a path, a file name).
CLI::Validator NotEmpty();
// One of `names`, compared exactly; --help lists them.
CLI::Validator OneOf(std::span<const std::string> names);

// "KLEM-A ver.2, KLEM-A ver.3, KLEM-B or KLEM-C".
std::string ChoiceText(std::span<const std::string> names);

}  // namespace quarn::command_line
