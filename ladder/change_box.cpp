/*
 * Runs the change-instruction box. Open finds the element under a cell, moves the cursor to its
 * first column, and builds the box text from its mnemonic and operand cells.
 * ApplyChangedInstruction parses the edited text, removes the element while keeping the wires it
 * stood on, and places the replacement under one named edit step. Apply reads startCol_ and
 * underEdit_, which Open sets, so Open must run first. When neither the replacement nor the old
 * element can be placed again, the saved cells are written back unchanged.
 */
#include "ladder/change_box.h"

#include <vector>

#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "program_model/il_parser.h"
#include "program_model/program_code.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// One cell of an element as it was before the change, kept so it can be put back.
struct SavedCell {
  int Col;
  std::string Text;
  TLDMLayers Layers;
};

// The cells of the element that starts at the column.
std::vector<SavedCell> SaveElement(const LadderGrid& grid, int row, int col) {
  std::vector<SavedCell> cells{{col, grid.Text(row, col), grid.Layers(row, col)}};
  // The element's cells are the start cell plus each following cell marked kContinuation, up to
  // the first that is not.
  for (int at = col + 1; grid.HasAnyKind(row, at, kContinuation); ++at) {
    cells.push_back({at, grid.Text(row, at), grid.Layers(row, at)});
  }
  return cells;
}

}  // namespace

InstructionChangeBox::InstructionChangeBox(LadderEditor& editor) : editor_(editor) {}

std::optional<TInstructions> InstructionChangeBox::InstructionAtCell(int row, int col) {
  LadderGrid& grid = editor_.Grid();
  const auto kind = grid.MainElementKind(row, col);
  if (!kind) return std::nullopt;
  switch (*kind) {
    case EkLD:
    case EkLDI:
    case EkOUT:
    case EkLDF:
    case EkLDP:
    case EkINV:
      // One-cell elements start at the cell itself, so the cursor goes there.
      grid.SetCursor(row, col);
      startCol_ = col;
      return FindInstructionByElementKind(*kind);
    case EkTransStart:
    case EkTransOperand1:
    case EkTransOperand2:
    case EkInstrStart:
    case EkInstrOperand1:
    case EkInstrOperand2:
    case EkInstrOperand3:
    case EkInstrOperand4: {
      // A click on any part of a multi-cell element goes back to its start column, whose text
      // holds the mnemonic.
      const int start = col - grid.ElementStartOffset(row, col);
      TInstructions instruction = FindInstructionByMnemonic(grid.Text(row, start));
      // ApiNumber 0 means the catalogue did not know that text.
      if (instruction.ApiNumber == 0 || !grid.IsMultiCellPart(row, col)) return std::nullopt;
      grid.SetCursor(row, start);
      startCol_ = start;
      return instruction;
    }
    case EkLabel: {
      // The label's first character alone selects its instruction.
      TInstructions instruction = FindInstructionByMnemonic(grid.Text(row, col).substr(0, 1));
      if (instruction.ApiNumber == 0) return std::nullopt;
      grid.SetCursor(row, col);
      startCol_ = col;
      return instruction;
    }
    default:
      return std::nullopt;
  }
}

bool InstructionChangeBox::Open(int row, int col) {
  const auto instruction = InstructionAtCell(row, col);
  if (!instruction) return false;
  LadderGrid& grid = editor_.Grid();
  const int start = grid.CurrentCol();
  OperandTexts operands;
  int count = 1;
  if (instruction->ElementKind == EkLabel) {
    const std::string& label = grid.Text(row, start);
    // The operand is what follows the label text's first two characters; a shorter text gives an
    // empty operand.
    operands[0] = label.size() > 2 ? label.substr(2) : std::string();
  } else if (instruction->ElementKind == EkTransStart || instruction->ElementKind == EkInstrStart) {
    // Operand cells follow the start cell; at most four are read.
    count = OperandCount(*instruction);
    for (int k = 0; k < count && k < 4; ++k) {
      operands[static_cast<std::size_t>(k)] = grid.Text(row, start + k + 1);
    }
  } else if (instruction->ElementKind == EkINV) {
    // INV has no operand, so the box shows the mnemonic alone.
    count = 0;
  } else {
    operands[0] = grid.Text(row, start);
  }
  text_ = instruction->Mnemonic;
  for (int k = 0; k < count && k < 4; ++k) text_ += ' ' + operands[static_cast<std::size_t>(k)];
  // The element's current form is kept as a fallback should the replacement be refused.
  underEdit_ = ParseElementText(*instruction, operands);
  grid.SelectCursorCell();
  visible_ = true;
  return true;
}

bool InstructionChangeBox::ShowParseError(int code) {
  std::string message;
  if (code >= IlWrongOperand1 && code <= IlWrongOperand4) {
    // For the four wrong-operand codes, the code number itself is appended to the message.
    message = std::string(texts::kWrongParameter) + std::to_string(code);
  } else if (code == IlTooFewOperands) {
    message = texts::kWrongParametersNumber;
  } else if (code == IlWrongCommand) {
    message = texts::kWrongCommand;
  }
  // An unknown code shows an empty message; returning false lets callers return this result
  // directly.
  editor_.Grid().Events().ShowMessage(message);
  return false;
}

bool InstructionChangeBox::ApplyChangedInstruction(std::string_view text) {
  LadderGrid& grid = editor_.Grid();
  const std::size_t first = text.find_first_not_of(" \t");
  // Leading blanks and tabs are dropped, and an all-blank text parses as "".
  const std::string_view command = first == std::string_view::npos ? "" : text.substr(first);
  // The cursor may sit inside the element, so it goes back to the start column Open saved.
  if (grid.IsMultiCellPart(grid.CurrentRow(), grid.CurrentCol())) {
    grid.SetCursor(grid.CurrentRow(), startCol_);
  }
  const ParseResult parsed = ParseIlLine(command);
  // A text that does not parse returns before any edit step opens, so the grid is untouched.
  if (parsed.Code != IlValid) return ShowParseError(parsed.Code);
  const TSingleInstruction replacement = ImageToInstruction(parsed.Image);

  LadderGrid::EditStep step(grid, texts::kStepChange, replacement.Instruction.Mnemonic);
  LadderGrid::UpdateGuard updates(grid);
  const int row = grid.CurrentRow();
  const int col = grid.CurrentCol();
  // The wiring and the vertical lines next to the cell are read before the deletion, which may
  // take them away.
  const std::string skeleton = grid.LinkSkeleton(row, col);
  const bool lineAbove = grid.HasKind(row - 1, col, EkVLine1);
  const bool lineBelow = grid.HasKind(row + 1, col, EkVLine2);
  const std::vector<SavedCell> old = SaveElement(grid, row, col);

  grid.SetSelection(TGridRect{row, col, row, col});
  grid.DeleteSelection();
  grid.SetCursor(row, col);
  // The element goes; the wires it stood on stay.
  grid.SetKinds(row, col, skeleton);
  // The lines are added back only when the deletion removed them, so none is doubled.
  if (lineAbove && !grid.HasKind(row - 1, col, EkVLine1)) grid.AppendKind(row - 1, col, EkVLine1);
  if (lineBelow && !grid.HasKind(row + 1, col, EkVLine2)) grid.AppendKind(row + 1, col, EkVLine2);

  const bool placed = editor_.PlaceParsedInstruction(replacement);
  // If the replacement is refused, the old element is placed again; only if that fails too are the
  // saved cells restored.
  if (!placed && !(underEdit_ && editor_.PlaceParsedInstruction(*underEdit_))) {
    // The old element's cells did not parse either: put them back as they were.
    for (const SavedCell& cell : old) grid.SetCell(row, cell.Col, cell.Text, cell.Layers);
    grid.SetCursor(row, col);
  }
  visible_ = false;
  // The result reports the replacement only: false even when the old element was put back.
  return placed;
}

}  // namespace quarn::ladder
