#include "motor/motor_blocks.h"

#include <algorithm>

#include "link/device/register_map.h"
#include "motor/motor_texts.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"

namespace quarn::motor {

using ladder::BusColumn;
using ladder::LadderGrid;
using program_model::FindInstructionByMnemonic;
using program_model::TInstructions;

namespace {

// The rung starts right of the rail: the joining line goes down there.
constexpr int kJoinColumn = BusColumn + 1;
// FindRowWithText looks at this many cells at the right end of a row.
constexpr int kSearchedCells = 5;
// The kind of an interruption entry that places one instruction rather than a handler.
constexpr std::uint8_t kSingleInstruction = 4;

// The instruction a block of the row uses; the placeholder when the row has no width.
TInstructions BlockInstruction(std::string_view caption, const link::TFieldDescr& row) {
  if (caption == "SPIN" || caption == "TORQUE") return FindInstructionByMnemonic(caption);
  if (row.Bits == 1 || row.Bits == 16) return FindInstructionByMnemonic("MOV");
  if (row.Bits == 32) return FindInstructionByMnemonic("DMOV");
  return {};
}

}  // namespace

bool TMotorBlocks::CursorRowCarriesVerticals() const {
  const LadderGrid& grid = editor_.Grid();
  const int row = grid.CurrentRow();
  for (int col = kJoinColumn; col < grid.ColCount(); ++col) {
    if (grid.HasKind(row, col, program_model::EkVLine1) ||
        grid.HasKind(row, col, program_model::EkVLine2)) {
      return true;
    }
  }
  return false;
}

void TMotorBlocks::MoveBelow() {
  LadderGrid& grid = editor_.Grid();
  if (grid.CurrentRow() == grid.LastRow()) grid.AppendRow();
  grid.SetCursor(grid.CurrentRow() + 1, grid.CurrentCol());
  grid.SelectCursorCell();
}

bool TMotorBlocks::AddParameterBlock(std::string_view caption, std::string_view value) {
  LadderGrid& grid = editor_.Grid();
  if (entry_.AnchorRow() + 1 != grid.CurrentRow()) entry_.ResetAnchor();
  const link::TFieldDescr row = link::FindFieldByCaption(caption);
  if (row.Register.Valid == 0) return false;
  const TInstructions instruction = BlockInstruction(caption, row);
  if (instruction.ApiNumber == 0) return false;

  // The rows, wires and instructions of a block undo as one edit.
  LadderGrid::EditStep step(grid, texts::kStepBlock, caption);
  LadderGrid::UpdateGuard updates(grid);
  if (entry_.Enabled() && joint_ && entry_.SameAsLast() && entry_.Anchored()) {
    if (!grid.InsertRow()) return false;
    grid.SetCursor(entry_.AnchorRow(), kJoinColumn);
    editor_.AddVerticalLine(entry_.AnchorRow(), kJoinColumn);
  } else {
    if (grid.CurrentRow() > 0 && CursorRowCarriesVerticals()) {
      grid.Events().ShowMessage(texts::kImpossibleToPlace);
      return false;
    }
    if (!grid.InsertRow()) return false;
    if (entry_.Enabled()) {
      grid.SetCursor(grid.CurrentRow(), BusColumn);
      editor_.PlaceContact(entry_.Contact(), entry_.ContactOperand());
    } else {
      // No contact: the block stands at the right end of the row.
      const TInstructions move = FindInstructionByMnemonic("MOV");
      grid.SetCursor(grid.CurrentRow(), grid.ColCount() - program_model::OperandCount(move) - 1);
    }
  }
  // A block that does not fit says so; the rest of the steps still run.
  editor_.PlaceApplyInstruction(
      instruction, {"K" + std::string(value), "D" + std::to_string(row.DOperand), {}, {}});
  entry_.SetAnchor(grid.CurrentRow());
  MoveBelow();
  return true;
}

int TMotorBlocks::FindRowWithText(std::string_view text, TSearchDirection direction,
                                  int start) const {
  const LadderGrid& grid = editor_.Grid();
  const int last = grid.LastRow();
  const bool forward = direction == TSearchDirection::Forward;
  int row = start < 0 ? (forward ? 0 : last) : std::min(start, last);
  const int firstCol = std::max(grid.ColCount() - kSearchedCells, 0);
  for (; row >= 0 && row <= last; row += forward ? 1 : -1) {
    for (int col = firstCol; col < grid.ColCount(); ++col) {
      if (grid.Text(row, col) == text) return row;
    }
  }
  return -1;
}

bool TMotorBlocks::AddInterruption(const program_model::TSingleInterruption& entry,
                                   std::string_view number) {
  const TInstructions instruction = FindInstructionByMnemonic(entry.Mnemonic);
  if (instruction.ApiNumber == 0) return false;
  LadderGrid& grid = editor_.Grid();
  LadderGrid::EditStep step(grid, texts::kStepBlock, entry.Caption);
  LadderGrid::UpdateGuard updates(grid);
  if (entry.Kind < kSingleInstruction) {
    AddHandler(number);
  } else {
    if (grid.CurrentRow() > 0 && CursorRowCarriesVerticals()) {
      grid.Events().ShowMessage(texts::kImpossibleToPlace);
      return false;
    }
    grid.InsertRow();
    grid.SetCursor(grid.CurrentRow(), BusColumn);
    editor_.PlaceApplyInstruction(instruction, {});
  }
  entry_.ResetAnchor();
  MoveBelow();
  return true;
}

// The handler goes after the end of the main program (FEND, which is added in front of END
// when the program has none): its label row, an empty rung to fill in, and IRET.
void TMotorBlocks::AddHandler(std::string_view number) {
  LadderGrid& grid = editor_.Grid();
  const TInstructions fend = FindInstructionByMnemonic("FEND");
  int handler = FindRowWithText("FEND", TSearchDirection::Forward, -1);
  if (handler < 0) {
    const int end = FindRowWithText("END", TSearchDirection::Forward, -1);
    if (end < 0) {
      grid.SetCursor(grid.LastRow(), BusColumn);
      editor_.PlaceApplyInstruction(fend, {});
      grid.AppendRow();
    } else {
      grid.SetCursor(end, BusColumn);
      grid.InsertRow();
      editor_.PlaceApplyInstruction(fend, {});
    }
    handler = grid.CurrentRow() + 1;
  } else {
    if (handler == grid.LastRow()) grid.AppendRow();
    handler += 1;
  }
  grid.SetCursor(handler, BusColumn);
  grid.InsertRow();
  grid.SetCursor(handler, BusColumn);
  editor_.PlaceApplyInstruction(FindInstructionByMnemonic("IRET"), {});
  grid.InsertRow();
  editor_.PlaceLabel(FindInstructionByMnemonic("I"), number);
}

}  // namespace quarn::motor
