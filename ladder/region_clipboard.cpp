/*
 * Copies a rectangular selection of the ladder grid into buffer_ and pastes it back at the cursor.
 * CopyRegion first checks that neither edge of the selection cuts through an element. It then
 * records each cell's layers and text without the common-bus token, along with the origin and
 * whether any output element was copied. PasteRegion reads that buffer, grows the grid to fit, and
 * asks before overwriting occupied cells. It then writes the cells back, adding the bus token
 * again in the bus column. With an empty buffer, no cells are written, but the paste still returns
 * true and moves the cursor.
 */
#include "ladder/region_clipboard.h"

#include "ladder/ladder_texts.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// The region must not start or end inside a comparison or apply instruction.
bool EdgesAreWhole(LadderGrid& grid, const TGridRect& rect) {
  // Every row is checked at both edges. The first failing row shows a single message and stops the
  // copy.
  for (int row = rect.Row1; row <= rect.Row2; ++row) {
    if (grid.HasAnyKind(row, rect.Col1, kOperandCells)) {
      grid.Events().ShowMessage(texts::kCannotCopyLeftEdge);
      return false;
    }
    // On the right edge, a cell that is part of a multi-cell element is accepted only if it
    // carries one of the element's end kinds. A cell that is not part of such an element passes
    // without the kind check.
    if (grid.IsMultiCellPart(row, rect.Col2) && !grid.HasAnyKind(row, rect.Col2, kElementEnds)) {
      grid.Events().ShowMessage(texts::kCannotCopyRightEdge);
      return false;
    }
  }
  return true;
}

}  // namespace

bool RegionClipboard::CopyRegion(LadderGrid& grid) {
  const TGridRect rect = grid.Selection();
  const int rows = rect.Row2 - rect.Row1 + 1;
  const int cols = rect.Col2 - rect.Col1 + 1;
  // An inverted selection gives zero or fewer rows or columns. For example, Row1 5 and Row2 3 give
  // rows = -1, which is refused.
  if (rows < 1 || cols < 1) {
    grid.Events().ShowMessage(texts::kCannotCopyRegion);
    return false;
  }
  if (!EdgesAreWhole(grid, rect)) return false;
  TRegionBufferArrayStruct copy;
  copy.Cells.assign(static_cast<std::size_t>(rows),
                    std::vector<TCellCopyBuffer>(static_cast<std::size_t>(cols)));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const int row = rect.Row1 + i;
      const int col = rect.Col1 + j;
      TCellCopyBuffer& entry = copy.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      entry.Layers = grid.Layers(row, col);
      entry.Text = grid.Text(row, col);
      // The bus token is stripped so that the copy does not depend on its source column.
      // PasteRegion adds it back only in BusColumn.
      RemoveKindToken(entry.Layers.Kinds, EkCommonBus, true);
      // HasOutput later restricts the paste to the column the copy came from.
      if (grid.HasOutputElement(row, col)) copy.HasOutput = true;
    }
  }
  copy.OriginCol = rect.Col1;
  copy.OriginRow = rect.Row1;
  // buffer_ is replaced only after every check has passed, so a refused copy keeps the previous
  // buffer.
  buffer_ = std::move(copy);
  return true;
}

bool RegionClipboard::PasteRegion(LadderGrid& grid) {
  const int row0 = grid.CurrentRow();
  const int col0 = grid.CurrentCol();
  // Pasting is offered only from the rail on.
  if (col0 < BusColumn) return false;
  LadderGrid::EditStep step(grid, texts::kStepPaste);
  const int rows = static_cast<int>(buffer_.Cells.size());
  // Every row of the buffer was built with the same width, so the first row gives the column
  // count.
  const int cols = rows > 0 ? static_cast<int>(buffer_.Cells.front().size()) : 0;
  // For example, a block copied from column 5 that holds an output is refused when the cursor is
  // in column 7.
  if (buffer_.HasOutput && buffer_.OriginCol != col0) {
    grid.Events().ShowMessage(texts::kPasteOutputElsewhere);
    return false;
  }
  bool occupied = false;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const int row = row0 + i;
      const int col = col0 + j;
      // The grid grows during this scan, before the question below, so rows and columns added here
      // remain if the user then declines.
      while (row > grid.LastRow()) {
        if (!grid.AppendRow()) return false;
      }
      while (col > grid.LastColumn()) {
        if (!grid.AddColumn(ColumnMode::AtEnd)) {
          grid.Events().ShowMessage(texts::kPasteTooManyColumns);
          return false;
        }
      }
      std::uint8_t flags = grid.CellFlags(row, col);
      // In the bus column, only the upper and lower flags are ignored. A bus cell with just those
      // flags set does not count as occupied.
      if (col == BusColumn) flags &= static_cast<std::uint8_t>(~(CfUpper | CfLower));
      if (flags != 0) occupied = true;
    }
  }
  LadderGrid::UpdateGuard updates(grid);
  if (occupied) {
    if (!grid.Events().AskQuestion(texts::kCellsNotEmpty, QuestionKind::YesNo)) return false;
    // For example, a buffer of 2x3 pasted at (4,1) clears rows 4–5 and columns 1–3 before writing.
    grid.SetSelection(TGridRect{row0, col0, row0 + rows - 1, col0 + cols - 1});
    grid.DeleteSelection();
    grid.SetCursor(row0, col0);
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const TCellCopyBuffer& entry =
          buffer_.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      TLDMLayers layers = entry.Layers;
      // This adds back the token that CopyRegion removed.
      if (col0 + j == BusColumn) layers.Kinds += KindToken(EkCommonBus);
      grid.SetCell(row0 + i, col0 + j, entry.Text, std::move(layers));
    }
  }
  // When the block ends on the last row, one more row is appended after it.
  if (row0 + rows - 1 == grid.LastRow()) grid.AppendRow();
  grid.SetCursor(row0, col0);
  grid.RequestRepaint();
  grid.SelectCursorCell();
  return true;
}

}  // namespace quarn::ladder
