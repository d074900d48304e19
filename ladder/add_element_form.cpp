/*
 * Builds the add-element dialog's lists from the catalogue entry of the element kind and places
 * the chosen operand. The constructor looks the instruction up by the kind's name and copies the
 * letters its first operand slot allows. Numbers walks every value from 0 to that letter's Max and
 * keeps those OperandFits accepts. Add checks room at the cursor, takes the typed number only when
 * it matches that same list exactly, then places letter plus number.
 */
#include "ladder/add_element_form.h"

#include <algorithm>

#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// Contacts and the coil take one operand, so only the first slot's allowed types matter here.
const TOperandsArr& FirstSlot(const TInstructions& instruction) {
  return instruction.Operands[0].AllowedOperands;
}

// A number's text in the notation of its kind; empty for kinds a list never shows.
std::string NumberText(TOperandType kind, std::int64_t value) {
  switch (kind) {
    case OpTypeX:
    case OpTypeY:
    case OpTypeA:
    case OpTypeB:
      return IntToOctal(value);
    case OpTypeH:
    case OpTypeNull:
    case OpTypeF:
      return {};
    default:
      return std::to_string(value);
  }
}

}  // namespace

AddElementForm::AddElementForm(std::uint8_t kind)
    : kind_(kind), instruction_(FindInstructionByMnemonic(ElementKindName(kind))) {
  for (const TOperand& allowed : FirstSlot(instruction_)) letters_.push_back(allowed.Letter);
}

std::vector<std::string> AddElementForm::Numbers(std::string_view letter) const {
  std::vector<std::string> numbers;
  const TOperandType kind = OperandTypeOfName(letter);
  // A negative index means the element does not take this letter, so the list stays empty.
  const int at = AllowedIndexOf(kind, FirstSlot(instruction_));
  if (at < 0) return numbers;
  const std::int64_t max = FirstSlot(instruction_)[static_cast<std::size_t>(at)].Max;
  // The bound is inclusive, so Max itself is offered when OperandFits accepts it as operand 1 of
  // this ApiNumber.
  for (std::int64_t value = 0; value <= max; ++value) {
    if (!OperandFits(TSingleOperand{kind, value, OpTypeNull, 0}, 1, instruction_.ApiNumber)) {
      continue;
    }
    std::string text = NumberText(kind, value);
    if (!text.empty()) numbers.push_back(std::move(text));
  }
  return numbers;
}

AddElementForm::Outcome AddElementForm::Add(LadderEditor& editor, std::string_view letter,
                                            std::string_view number) const {
  const TInstructions& instruction = FindInstructionByElementKind(kind_);
  if (!editor.CheckInstructionSpace(instruction, false)) return Outcome::StayOpen;
  const std::vector<std::string> numbers = Numbers(letter);
  // The comparison is on exact strings, so only a number spelt as the list spells it is accepted.
  if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
    editor.Grid().Events().ShowMessage(texts::kCheckOperandNumber);
    return Outcome::StayOpen;
  }
  // Once placement is tried the dialog closes, whether or not the editor refused the element.
  editor.PlaceInstruction(instruction, {std::string(letter) + std::string(number)});
  return Outcome::Close;
}

}  // namespace quarn::ladder
