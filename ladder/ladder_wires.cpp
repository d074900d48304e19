// LadderEditor: wires, inversion, the popup removals and the hover preview.
#include <algorithm>

#include "ladder/ladder_editor.h"
#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// Cells a wire may not enter: the inside of a comparison or apply instruction.
constexpr KindMask kClosedToWires = kContinuation | KindBit(EkInstrStart);

}  // namespace

// ---- Wires and inversion ----

bool LadderEditor::CanPlaceLine(int row, int col, std::uint8_t kind, bool showMessage) {
  // A cell off the grid is refused silently, even when showMessage is set.
  if (!grid_.Contains(row, col)) return false;
  KindMask closed = kClosedToWires;
  // Horizontal lines and inversions also may not enter a comparison's start cell, while a vertical
  // line may pass through it.
  if (kind == EkHLine || kind == EkINV) closed |= KindBit(EkTransStart);
  // Left of the rail are only the row number, the spacer and the label: no wire belongs there.
  if (col < BusColumn || grid_.HasAnyKind(row, col, closed)) {
    if (showMessage) Message(texts::kElementImpossibleHere);
    return false;
  }
  return true;
}

bool LadderEditor::AddHorizontalLine(int row, int col) {
  LadderGrid::EditStep step(grid_, texts::kStepHorizontalLine);
  // The row's preview is cleared first, so a refused placement leaves no stale preview behind.
  ClearPreviewRow(row);
  if (!CanPlaceLine(row, col, EkHLine, true)) return false;
  // The cell keeps only its link skeleton, the horizontal line token is added after it, and the
  // old text is cleared.
  std::string kinds = grid_.LinkSkeleton(row, col);
  kinds += KindToken(EkHLine);
  grid_.SetKinds(row, col, std::move(kinds));
  grid_.SetText(row, col, {});
  // The cursor moves right and previews the next segment, so repeated clicks draw the line
  // rightwards; in the last column the cursor stays where it is.
  if (col < grid_.LastColumn()) {
    PreviewHorizontalLine(row, col + 1);
    grid_.SetCursor(row, col + 1);
  } else {
    grid_.SetCursor(row, col);
  }
  grid_.RequestRepaint();
  grid_.SelectCursorCell();
  return true;
}

bool LadderEditor::AddVerticalLine(int row, int col) {
  LadderGrid::EditStep step(grid_, texts::kStepVerticalLine);
  // With verticalsAtRight_ set, a cursor in column 3 puts the line in column 4; the cursor itself
  // keeps moving in col.
  const int at = verticalsAtRight_ ? col + 1 : col;
  ClearPreviewRow(grid_.CurrentRow());
  // The rail already joins every row, and the last column belongs to the outputs.
  if (at <= BusColumn || at >= grid_.LastColumn()) return false;
  if (!CanPlaceLine(row, at, EkVLine1, true)) return false;
  // On the last row, a row is appended to hold the line's lower end; if it cannot be appended,
  // nothing is placed.
  if (row == grid_.LastRow() && !grid_.AppendRow()) return false;
  if (!CanPlaceLine(row + 1, at, EkVLine2, true)) return false;
  // VLine1 marks the upper end and VLine2 the lower end; the HasKind checks keep a second click
  // from adding the same token twice.
  if (!grid_.HasKind(row, at, EkVLine1)) grid_.PrependKind(row, at, EkVLine1);
  if (!grid_.HasKind(row + 1, at, EkVLine2)) grid_.PrependKind(row + 1, at, EkVLine2);
  // Repeated clicks extend the line downwards.
  grid_.SetCursor(row + 1, col);
  ClearPreviewRow(row + 1);
  PreviewVerticalLine(row + 1, col);
  grid_.RequestRepaint();
  grid_.SelectCursorCell();
  return true;
}

bool LadderEditor::AddInversion(int row, int col) {
  // A column at or left of the rail is refused without a message; AddInversionAtCursor then shows
  // kInversionNotPossible.
  if (!grid_.Contains(row, col) || col <= BusColumn) return false;
  LadderGrid::EditStep step(grid_, texts::kStepInversion);
  // The last column belongs to the outputs, so a column is first added at the end and the
  // inversion goes into the column that used to be last.
  if (col == grid_.LastColumn() && !grid_.AddColumn(ColumnMode::AtEnd)) {
    Message(texts::kNoSpaceForElement);
    return false;
  }
  if (!CanPlaceLine(row, col, EkINV, true)) return false;
  // Only the cell's verticals survive under the INV token; everything else in the cell is
  // replaced.
  grid_.SetKinds(row, col, KeptVerticals(row, col) + KindToken(EkINV));
  grid_.SetText(row, col, {});
  grid_.SetCursor(row, col < grid_.LastColumn() ? col + 1 : col);
  grid_.RequestRepaint();
  grid_.SelectCursorCell();
  return true;
}

// ---- Removal ----

void LadderEditor::DeleteInstruction() {
  LadderGrid::EditStep step(grid_, texts::kStepDeleteInstruction);
  const int row = grid_.CurrentRow();
  // ElementStartOffset is the distance back to the element's first cell: a cursor in column 7 with
  // offset 2 gives start 5.
  const int start = grid_.CurrentCol() - grid_.ElementStartOffset(row, grid_.CurrentCol());
  // A multi-cell instruction also clears its operand cells: start 5 with 2 operands clears columns
  // 5 to 7, clamped to the last column. A single-cell element clears only start.
  const int operands = grid_.IsMultiCellStart(row, start)
                           ? OperandCount(grid_.FindInstructionOfCell(row, start))
                           : 0;
  grid_.SetCursor(row, start);
  for (int col = start; col <= std::min(start + operands, grid_.LastColumn()); ++col) {
    grid_.SetText(row, col, {});
    grid_.SetCmd(row, col, {});
    grid_.SetLbl(row, col, {});
    // Each cell keeps its link skeleton, so wires passing through the removed element remain.
    grid_.SetKinds(row, col, grid_.LinkSkeleton(row, col));
  }
  grid_.RequestRepaint();
  grid_.SelectCursorCell();
}

void LadderEditor::DeleteVerticalLines() {
  LadderGrid::EditStep step(grid_, texts::kStepDeleteVerticalLines);
  const int row = grid_.CurrentRow();
  const int col = grid_.CurrentCol();
  // Removes both ends of a vertical line in this cell, plus the lower end in the row below and the
  // upper end in the row above, which belong to the same lines.
  grid_.RemoveKind(row, col, EkVLine1);
  grid_.RemoveKind(row, col, EkVLine2);
  grid_.RemoveKind(row + 1, col, EkVLine2);
  grid_.RemoveKind(row - 1, col, EkVLine1);
  grid_.RequestRepaint();
}

void LadderEditor::DeleteAllLinks() {
  LadderGrid::EditStep step(grid_, texts::kStepDeleteAllLinks);
  // DeleteVerticalLines, called next, does the repaint for both removals.
  grid_.RemoveKind(grid_.CurrentRow(), grid_.CurrentCol(), EkHLine);
  DeleteVerticalLines();
}

void LadderEditor::DeleteHorizontalLine() {
  LadderGrid::EditStep step(grid_, texts::kStepDeleteHorizontalLine);
  grid_.RemoveKind(grid_.CurrentRow(), grid_.CurrentCol(), EkHLine);
  grid_.RequestRepaint();
}

// ---- Hover preview ----

void LadderEditor::AddPreviewToken(int row, int col, std::uint8_t kind) {
  grid_.AppendPreview(row, col, kind);
}

void LadderEditor::ClearPreviewRow(int row) {
  // The row's preview is cleared only while hover preview is on, but the ok flag is set back to
  // true in every case.
  if (hoverPreview_) grid_.ClearRowPreview(row);
  grid_.SetPreviewOk(true);
  grid_.RequestRepaint();
}

void LadderEditor::PreviewHorizontalLine(int row, int col) {
  if (!hoverPreview_) return;
  // The preview is drawn even where the line cannot go; the false flag marks it as refused.
  if (!CanPlaceLine(row, col, EkHLine, false)) grid_.SetPreviewOk(false);
  AddPreviewToken(row, col, EkHLine);
  grid_.RequestRepaint();
}

void LadderEditor::PreviewVerticalLine(int row, int col) {
  if (!hoverPreview_) return;
  const int at = verticalsAtRight_ ? col + 1 : col;
  // Uses the same column rule as AddVerticalLine; outside it no preview is drawn at all.
  if (at <= BusColumn || at >= grid_.LastColumn()) return;
  if (!CanPlaceLine(row, at, EkVLine1, false) || !CanPlaceLine(row + 1, at, EkVLine2, false)) {
    grid_.SetPreviewOk(false);
  }
  AddPreviewToken(row, at, EkVLine1);
  AddPreviewToken(row + 1, at, EkVLine2);
  grid_.RequestRepaint();
}

void LadderEditor::PreviewInstruction(const TInstructions& instruction) {
  // An instruction with ApiNumber 0 draws no preview.
  if (instruction.ApiNumber == 0 || !hoverPreview_) return;
  const int cells = CellCount(instruction);
  const int row = grid_.CurrentRow();
  const int col = grid_.CurrentCol();
  // The flag starts from CheckInstructionSpace; the cases below can only turn it false.
  grid_.SetPreviewOk(CheckInstructionSpace(instruction, true));
  switch (instruction.ElementKind) {
    case EkLD:
    case EkLDI:
    case EkLDF:
    case EkLDP:
    case EkINV:
      AddPreviewToken(row, col, instruction.ElementKind);
      break;
    case EkOUT:
      // The coil goes in the last column, with lines from the cursor, or from the rail when the
      // cursor is left of it.
      for (int at = std::max(col, BusColumn); at < grid_.LastColumn(); ++at) {
        AddPreviewToken(row, at, EkHLine);
      }
      AddPreviewToken(row, grid_.LastColumn(), EkOUT);
      break;
    case EkTransStart:
      // A comparison takes cells from col onwards: with cells 3 at col 9, the preview is refused
      // whenever MaxColumns is below 13.
      if (col + cells > MaxColumns - 1) grid_.SetPreviewOk(false);
      AddPreviewToken(row, col, EkTransStart);
      AddPreviewToken(row, col + 1, EkTransOperand1);
      AddPreviewToken(row, col + 2, EkTransOperand2);
      AddPreviewToken(row, col + 2, EkTransEnd);
      break;
    case EkInstrStart: {
      int start = col;
      // An apply instruction is pushed to the right edge: with ColCount 10, cells 3 and col 2,
      // lines fill columns 2 to 6 and the box takes 7 to 9.
      if (col + cells < grid_.ColCount()) {
        for (int at = col; at < grid_.ColCount() - cells; ++at) AddPreviewToken(row, at, EkHLine);
        start = grid_.ColCount() - cells;
      }
      // Columns can be added up to the maximum; beyond it the instruction cannot go.
      if (start + cells > MaxColumns) grid_.SetPreviewOk(false);
      if (!grid_.Contains(row, start)) break;
      AddPreviewToken(row, start, EkInstrStart);
      int last = start;
      // Draws at most four operand tokens, stopping at the grid's edge; the end token goes on the
      // last cell drawn, which is the start cell when there are no operands.
      for (int k = 1; k < cells && k <= 4 && grid_.Contains(row, start + k); ++k) {
        AddPreviewToken(row, start + k, static_cast<std::uint8_t>(EkInstrOperand1 + k - 1));
        last = start + k;
      }
      AddPreviewToken(row, last, EkInstrEnd);
      break;
    }
    case EkLabel:
      // A label always goes in LabelColumn, whatever column the cursor is in.
      AddPreviewToken(row, LabelColumn, EkLabel);
      break;
    default:
      break;
  }
  grid_.RequestRepaint();
}

// ---- Commands ----

bool LadderEditor::AddInversionAtCursor() {
  if (AddInversion(grid_.CurrentRow(), grid_.CurrentCol())) return true;
  Message(texts::kInversionNotPossible);
  return false;
}

bool LadderEditor::CanOpenAddElementDialog() {
  // PreviewOk reflects the last preview, so the dialog opens only when that preview found room.
  if (grid_.PreviewOk()) return true;
  Message(texts::kImpossibleToPlaceElement);
  return false;
}

}  // namespace quarn::ladder
