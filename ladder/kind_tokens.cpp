#include "ladder/kind_tokens.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "program_model/element_kinds.h"

namespace quarn::ladder {

namespace {

constexpr std::size_t kKindCount = 22;
constexpr std::size_t kSlots = 512;
constexpr std::uint8_t kNoCode = 0xff;

// A token's slot from its length, its first letter and the letter before its ";": the 22 tokens
// take 22 different slots (checked when the table is made), so one comparison confirms a token.
std::size_t Slot(std::string_view token) {
  const std::size_t length = token.size();
  const auto first = static_cast<unsigned char>(token[0]);
  const auto last = static_cast<unsigned char>(token[length - 2]);
  return ((length * 31 + first) * 31 + last) % kSlots;
}

struct Tokens {
  std::array<std::string, kKindCount + 1> Text;  // the last one stays empty
  std::array<std::uint8_t, kSlots> BySlot;
};

// Every token spelled once: cells are written far more often than kinds change.
const Tokens& TokenTable() {
  static const Tokens table = [] {
    Tokens tokens;
    tokens.BySlot.fill(kNoCode);
    for (std::size_t code = 0; code < kKindCount; ++code) {
      const std::string name = program_model::ElementKindName(static_cast<std::uint8_t>(code));
      if (name.empty()) continue;
      tokens.Text[code] = name + ';';
      std::uint8_t& slot = tokens.BySlot[Slot(tokens.Text[code])];
      if (slot != kNoCode) std::abort();  // two kind names share a slot: change Slot
      slot = static_cast<std::uint8_t>(code);
    }
    return tokens;
  }();
  return table;
}

}  // namespace

const std::string& KindToken(std::uint8_t code) {
  return TokenTable().Text[code < kKindCount ? code : kKindCount];
}

std::optional<std::uint8_t> KindCodeOfToken(std::string_view token) {
  if (token.size() < 2) return std::nullopt;
  const Tokens& table = TokenTable();
  const std::uint8_t code = table.BySlot[Slot(token)];
  if (code == kNoCode || table.Text[code] != token) return std::nullopt;
  return code;
}

namespace {

// Calls fn(start, length, code) for every known token of the text.
template <typename Fn>
void ForEachToken(std::string_view kinds, Fn fn) {
  std::size_t start = 0;
  while (start < kinds.size()) {
    const std::size_t end = kinds.find(';', start);
    if (end == std::string_view::npos) return;
    const std::size_t length = end + 1 - start;
    if (const auto code = KindCodeOfToken(kinds.substr(start, length))) {
      if (!fn(start, length, *code)) return;
    }
    start = end + 1;
  }
}

}  // namespace

namespace {

// The last kinds text read and its mask: cells are mostly written with the kinds the cell before
// got ("HLine;" along a wire). Plain data, so that a thread's copy needs no construction.
struct LastKinds {
  std::array<char, 24> Text{};
  std::size_t Size = 0;
  KindMask Mask = 0;
  bool Valid = false;
};
thread_local LastKinds last;

}  // namespace

KindMask MaskOfKinds(std::string_view kinds) {
  if (last.Valid && kinds.size() == last.Size &&
      std::equal(kinds.begin(), kinds.end(), last.Text.begin())) {
    return last.Mask;
  }
  KindMask mask = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] != ';') continue;
    if (const auto code = KindCodeOfToken(kinds.substr(start, i + 1 - start))) {
      mask |= KindBit(*code);
    }
    start = i + 1;
  }
  last.Valid = kinds.size() <= last.Text.size();
  if (last.Valid) {
    std::copy(kinds.begin(), kinds.end(), last.Text.begin());
    last.Size = kinds.size();
    last.Mask = mask;
  }
  return mask;
}

void RemoveKindToken(std::string& kinds, std::uint8_t code, bool firstOnly) {
  std::string kept;
  kept.reserve(kinds.size());
  bool removed = false;
  std::size_t copied = 0;
  ForEachToken(kinds, [&](std::size_t start, std::size_t length, std::uint8_t found) {
    if (found != code || (firstOnly && removed)) return true;
    kept.append(kinds, copied, start - copied);
    copied = start + length;
    removed = true;
    return !firstOnly;
  });
  if (!removed) return;
  kept.append(kinds, copied, std::string::npos);
  kinds = std::move(kept);
}

}  // namespace quarn::ladder
