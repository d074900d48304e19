/*
 * Builds and places the quick two-operand instructions. Fixed lists give the operand kinds and
 * comparisons that the fields can offer. QuickMnemonic turns a button and its chosen comparison
 * into a catalogue mnemonic. FirstMisfit reads both operand fields and checks them against that
 * instruction, and AddQuickInstruction runs the same check again before it places the instruction
 * with the two operand texts, so callers need not call QuickOperandsFit first.
 */
#include "ladder/quick_operands.h"

#include <array>

#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "program_model/number_readers.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// The first operand may also be OpTypeF, which the second list lacks.
constexpr std::array<TOperandType, 11> kOperand1Kinds = {OpTypeX, OpTypeY, OpTypeM, OpTypeT,
                                                         OpTypeC, OpTypeK, OpTypeH, OpTypeF,
                                                         OpTypeD, OpTypeA, OpTypeB};
constexpr std::array<TOperandType, 10> kOperand2Kinds = {
    OpTypeX, OpTypeY, OpTypeM, OpTypeT, OpTypeC, OpTypeK, OpTypeH, OpTypeD, OpTypeA, OpTypeB};
constexpr std::array<std::string_view, 9> kComparisons = {"LD&", "LD|",  "LD^",  "LD=", "LD>",
                                                          "LD<", "LD<>", "LD<=", "LD>="};

// 0 when both operands fit, else the number of the first that does not.
int FirstMisfit(std::string_view mnemonic, const QuickOperands& fields) {
  const TInstructions instruction = FindInstructionByMnemonic(mnemonic);
  const std::array<std::pair<TOperandType, const std::string*>, 2> operands = {
      {{fields.Kind1, &fields.Value1}, {fields.Kind2, &fields.Value2}}};
  for (int slot = 1; slot <= 2; ++slot) {
    const auto& [kind, text] = operands[static_cast<std::size_t>(slot - 1)];
    // A value that cannot be read counts as a misfit, just like one out of range; slot 1 is tested
    // first, so its number is the one reported.
    const auto value = ReadOperandNumber(kind, *text);
    if (!value ||
        !OperandFits(TSingleOperand{kind, *value, OpTypeNull, 0}, slot, instruction.ApiNumber)) {
      return slot;
    }
  }
  return 0;
}

std::string OperandText(TOperandType kind, const std::string& value) {
  // The operand's text is its kind's letter followed by the value exactly as typed.
  return std::string(1, OperandLetter(kind)) + value;
}

}  // namespace

std::span<const TOperandType> QuickOperand1Kinds() { return kOperand1Kinds; }
std::span<const TOperandType> QuickOperand2Kinds() { return kOperand2Kinds; }
std::span<const std::string_view> QuickComparisons() { return kComparisons; }

std::string QuickDefaultValue(TOperandType kind) {
  const std::int64_t min = OperandKind(kind).Min;
  // The default value is the kind's minimum when that is above zero, and "0" otherwise.
  return min > 0 ? std::to_string(min) : "0";
}

std::string QuickMnemonic(std::string_view button, const QuickOperands& fields) {
  // Every other button is already a full mnemonic and is returned unchanged.
  if (button != "LD" && button != "DLD") return std::string(button);
  std::string comparison = fields.Comparison;
  // Every "LD" is removed from the comparison: button "DLD" with "LD<=" gives "DLD<=", and button
  // "LD" with "LD&" gives "LD&".
  for (std::size_t at = comparison.find("LD"); at != std::string::npos;
       at = comparison.find("LD")) {
    comparison.erase(at, 2);
  }
  return std::string(button) + comparison;
}

bool QuickOperandsFit(std::string_view mnemonic, const QuickOperands& fields) {
  return FirstMisfit(mnemonic, fields) == 0;
}

bool AddQuickInstruction(LadderEditor& editor, std::string_view mnemonic,
                         const QuickOperands& fields) {
  if (const int slot = FirstMisfit(mnemonic, fields); slot != 0) {
    // The message names the failing slot, for example "Wrong parameter 1", and nothing is placed.
    editor.Grid().Events().ShowMessage(std::string(texts::kWrongParameter) + std::to_string(slot));
    return false;
  }
  return editor.PlaceInstruction(
      FindInstructionByMnemonic(mnemonic),
      {OperandText(fields.Kind1, fields.Value1), OperandText(fields.Kind2, fields.Value2)});
}

}  // namespace quarn::ladder
