// The rules of the add-element dialog: the operand of a one-cell contact or coil, picked as a
// letter and a number from two lists, then placed at the edit cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/ladder_editor.h"
#include "program_model/instructions.h"

namespace quarn::ladder {

class AddElementForm {
 public:
  // kind is one of the contacts and the coil: LD, LDI, OUT, LDF, LDP.
  explicit AddElementForm(std::uint8_t kind);

  std::uint8_t Kind() const { return kind_; }
  const program_model::TInstructions& Instruction() const { return instruction_; }
  // The letters the element takes, in the catalogue's order (X Y M T C; Y M for the coil).
  const std::vector<std::string>& Letters() const { return letters_; }
  // The numbers offered for a letter: octal for X and Y, decimal otherwise; empty for a letter
  // the element does not take.
  std::vector<std::string> Numbers(std::string_view letter) const;

  enum class Outcome {
    StayOpen,  // no room at the cursor, or a number that is not in the list: the user may retry
    Close,     // placed, or refused by the placement (which said why)
  };
  // "Add": checks the room (which may grow the grid), takes the number only when it is one of
  // the list, and places letter + number at the cursor.
  Outcome Add(LadderEditor& editor, std::string_view letter, std::string_view number) const;

 private:
  std::uint8_t kind_;
  program_model::TInstructions instruction_;
  std::vector<std::string> letters_;
};

}  // namespace quarn::ladder
