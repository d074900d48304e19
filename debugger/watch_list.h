// The watch list: up to 18 operands the debug reader reads while the program runs, each with its
// own display format, active or not. Every entry carries an id that stays with it while the
// list is edited, so that a value read for an entry finds it even after it moved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debugger/debug_operands.h"

namespace quarn::debugger {

inline constexpr std::size_t kMaxWatched = 18;

struct TWatchEntry {
  std::uint32_t Id = 0;
  TDebugOperand Operand;
};

// The pop-up menu's commands, in menu order.
enum class TWatchCommand : std::uint8_t {
  Delete,
  MoveUp,
  MoveDown,
  SetActive,
  SetInactive,
  Dec,
  Hex,
  Float
};

class TWatchList {
 public:
  // Appends an active, not yet read entry; false when the list is full.
  bool Add(std::uint8_t letter, std::uint16_t index, bool is32Bit);
  // Applies a menu command to entry `position`; false when there is no such entry.
  bool Apply(TWatchCommand command, std::size_t position);

  bool Full() const { return entries_.size() >= kMaxWatched; }
  bool Empty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }
  const std::vector<TWatchEntry>& Entries() const { return entries_; }

  // The entry with that id, if it is still in the list.
  TDebugOperand* Find(std::uint32_t id);
  std::optional<std::size_t> PositionOf(std::uint32_t id) const;

  // The texts of the list box, one per entry.
  std::vector<std::string> Texts() const;

 private:
  std::vector<TWatchEntry> entries_;
  std::uint32_t next_id_ = 1;
};

}  // namespace quarn::debugger
