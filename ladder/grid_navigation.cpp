/*
 * Turns mouse picks, drags and cursor keys into grid positions, always clamped to the grid's rows
 * and columns. Cursor moves end in CursorCellFor, so a column left of the rail snaps back to the
 * rail unless it is a label cell holding text. Key moves share Stepped, which StepCursor applies
 * to the cursor and StepSelection to the selection's far corner.
 */
#include "ladder/grid_navigation.h"

#include <algorithm>

namespace quarn::ladder {

std::string CellHint(const LadderGrid& grid, int row, int col) {
  // Subtracting 2 makes the hint count columns from the rail rather than from the grid's left
  // edge.
  return "R" + std::to_string(row) + " C" + std::to_string(col - 2) + ":  " + grid.Text(row, col);
}

GridCell CursorCellFor(const LadderGrid& grid, int row, int col) {
  row = std::clamp(row, 0, grid.LastRow());
  col = std::clamp(col, 0, grid.LastColumn());
  const bool label = col == LabelColumn && !grid.Text(row, col).empty();
  if (col >= BusColumn || label) return {row, col};
  return {row, BusColumn};
}

TGridRect DragSelection(const GridCell& anchor, int row, int col) {
  // The max calls keep the anchor as the top-left corner: anchor (3,4) with the mouse at (1,6)
  // selects rows 3 to 3 and columns 4 to 6.
  return TGridRect{anchor.Row, anchor.Col, std::max(row, anchor.Row), std::max(col, anchor.Col)};
}

namespace {

GridCell Stepped(const LadderGrid& grid, GridCell from, CursorStep step, int pageRows) {
  // At least one row, so a page step still moves when the view reports no visible rows.
  const int page = std::max(pageRows, 1);
  switch (step) {
    case CursorStep::Left:
      // Left of the rail only a label can be chosen.
      if (from.Col > BusColumn || !grid.Text(from.Row, LabelColumn).empty()) --from.Col;
      break;
    case CursorStep::Right:
      ++from.Col;
      break;
    case CursorStep::Up:
      --from.Row;
      break;
    case CursorStep::Down:
      ++from.Row;
      break;
    case CursorStep::PageUp:
      from.Row -= page;
      break;
    case CursorStep::PageDown:
      from.Row += page;
      break;
    case CursorStep::RowStart:
      from.Col = BusColumn;
      break;
    case CursorStep::RowEnd:
      from.Col = grid.LastColumn();
      break;
    case CursorStep::Top:
      from = {0, BusColumn};
      break;
    case CursorStep::Bottom:
      from = {grid.LastRow(), BusColumn};
      break;
  }
  return {std::clamp(from.Row, 0, grid.LastRow()),
          std::clamp(from.Col, LabelColumn, grid.LastColumn())};
}

}  // namespace

GridCell StepCursor(const LadderGrid& grid, CursorStep step, int pageRows) {
  const GridCell next = Stepped(grid, {grid.CurrentRow(), grid.CurrentCol()}, step, pageRows);
  return CursorCellFor(grid, next.Row, next.Col);
}

TGridRect StepSelection(const LadderGrid& grid, CursorStep step) {
  const TGridRect& selection = grid.Selection();
  GridCell corner{selection.Row2, selection.Col2};
  corner = Stepped(grid, corner, step, 1);
  // The max calls stop the far corner from crossing the anchor, so stepping left or up past it
  // collapses the region onto the anchor's row or column.
  return TGridRect{selection.Row1, selection.Col1, std::max(corner.Row, selection.Row1),
                   std::max(corner.Col, selection.Col1)};
}

}  // namespace quarn::ladder
