/*
 * Keeps the watch entries in display order in a vector. Each entry gets an id from a counter that
 * only grows, so Delete and the moves change positions while Find and PositionOf still follow an
 * entry by its id.
 */
#include "debugger/watch_list.h"

#include <utility>

namespace quarn::debugger {

bool TWatchList::Add(std::uint8_t letter, std::uint16_t index, bool is32Bit) {
  if (Full()) return false;
  TWatchEntry entry;
  // Ids are never handed out twice, even after Delete, so an answer for a deleted entry finds
  // nothing.
  entry.Id = next_id_++;
  entry.Operand.OperandLetter = letter;
  entry.Operand.OperandIndex = index;
  entry.Operand.Active = true;
  entry.Operand.Is32Bit = is32Bit;
  entries_.push_back(entry);
  return true;
}

bool TWatchList::Apply(TWatchCommand command, std::size_t position) {
  // Checked before the reference is taken, which would otherwise point past the end.
  if (position >= entries_.size()) return false;
  TDebugOperand& operand = entries_[position].Operand;
  switch (command) {
    case TWatchCommand::Delete:
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
      return true;
    case TWatchCommand::MoveUp:
      // Moving the first entry up, or the last one down, leaves the list unchanged and still
      // returns true.
      if (position == 0) return true;
      std::swap(entries_[position], entries_[position - 1]);
      return true;
    case TWatchCommand::MoveDown:
      if (position + 1 >= entries_.size()) return true;
      std::swap(entries_[position], entries_[position + 1]);
      return true;
    case TWatchCommand::SetActive:
    case TWatchCommand::SetInactive:
      operand.Active = command == TWatchCommand::SetActive;
      return true;
    case TWatchCommand::Dec:
      operand.DisplayFormat = kFormatDecimal;
      return true;
    case TWatchCommand::Hex:
      operand.DisplayFormat = kFormatHex;
      return true;
    case TWatchCommand::Float:
      operand.DisplayFormat = kFormatFloat;
      return true;
  }
  return false;
}

TDebugOperand* TWatchList::Find(std::uint32_t id) {
  for (TWatchEntry& entry : entries_) {
    if (entry.Id == id) return &entry.Operand;
  }
  return nullptr;
}

std::optional<std::size_t> TWatchList::PositionOf(std::uint32_t id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Id == id) return i;
  }
  return std::nullopt;
}

std::vector<std::string> TWatchList::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const TWatchEntry& entry : entries_) texts.push_back(WatchEntryText(entry.Operand));
  return texts;
}

}  // namespace quarn::debugger
