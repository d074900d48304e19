/*
 * Builds the IL text of the element that starts in a grid cell: the instruction's mnemonic, then
 * each operand text after a tab, plus the number of cells the element covers. When there is no
 * line, the reason goes to the optional out-parameter.
 */
#include "compiler/element_line.h"

#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"

namespace quarn::compiler {
namespace {

bool IsOperandInstruction(std::uint8_t kind) {
  return kind == program_model::EkTransStart || kind == program_model::EkInstrStart;
}

}  // namespace

std::optional<TElementLine> ElementLineAt(const ladder::LadderGrid& grid, int row, int col,
                                          TElementLineError* error) {
  const auto fail = [error](TElementLineError why) -> std::optional<TElementLine> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  // Set first, so a success always leaves None behind.
  if (error != nullptr) *error = TElementLineError::None;
  if (grid.HasNoElement(row, col)) return fail(TElementLineError::NoElement);
  const program_model::TInstructions& instruction = grid.FindInstructionOfCell(row, col);
  const int k = program_model::OperandCount(instruction);
  TElementLine element;
  element.Line = instruction.Mnemonic;
  if (k > 0) {
    if (IsOperandInstruction(instruction.ElementKind)) {
      // The operand cells follow the element on its row, e.g. col 3 with k 2 needs LastColumn of
      // at least 5.
      if (col + k > grid.LastColumn()) return fail(TElementLineError::PastLastColumn);
      for (int i = 1; i <= k; ++i) (element.Line += '\t') += grid.Text(row, col + i);
    } else {
      (element.Line += '\t') += grid.Text(row, col);
    }
  }
  // Only a multi-cell start counts its operand cells; otherwise the element covers its own cell.
  element.Width = grid.IsMultiCellStart(row, col) ? 1 + k : 1;
  return element;
}

}  // namespace quarn::compiler
