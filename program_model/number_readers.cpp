#include "program_model/number_readers.h"

#include <bit>
#include <charconv>

namespace quarn::program_model {
namespace {

// Reads the whole text as a number of type T; nothing when any character is left over.
template <typename T, typename... Base>
std::optional<T> ReadWhole(std::string_view text, Base... base) {
  T read{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read, base...);
  if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return read;
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

std::optional<std::int32_t> ReadDecimal32(std::string_view text) {
  return ReadWhole<std::int32_t>(text);
}

std::optional<std::uint32_t> ReadHex32(std::string_view text) {
  if (!OnlyOf(text, "0123456789ABCDEF")) return std::nullopt;
  return ReadWhole<std::uint32_t>(text, 16);
}

std::optional<float> ReadSingle(std::string_view text) {
  // Straight to single precision, so the number is rounded once.
  if (!OnlyOf(text, "-.0123456789")) return std::nullopt;
  return ReadWhole<float>(text);
}

std::optional<std::int64_t> ReadOperandNumber(TOperandType kind, std::string_view text) {
  switch (kind) {
    case OpTypeH:
      if (const auto hex = ReadHex32(text)) {
        return static_cast<std::int32_t>(*hex);  // from 80000000 up the pattern reads negative
      }
      return std::nullopt;
    case OpTypeF:
      if (const auto single = ReadSingle(text)) return std::bit_cast<std::uint32_t>(*single);
      return std::nullopt;
    case OpTypeX:
    case OpTypeY:
    case OpTypeA:
    case OpTypeB: {
      const OctalValue octal = OctalToInt(text);
      if (octal.Error) return std::nullopt;
      return octal.Value;
    }
    default:
      if (const auto decimal = ReadDecimal32(text)) return *decimal;
      return std::nullopt;
  }
}

}  // namespace quarn::program_model
