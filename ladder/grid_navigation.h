// How clicks, drags and keys move the ladder grid's edit cursor and selection, and the hint the
// grid shows for the cell under the mouse.
#pragma once

#include <string>

#include "ladder/ladder_grid.h"

namespace quarn::ladder {

// "R0 C1:  X0": row, column counted from the rail, two blanks, the cell's text.
std::string CellHint(const LadderGrid& grid, int row, int col);

// The cell that becomes the cursor when the user picks (row, col): a rung cell, or a label cell
// with a label in it; the row number, the spacer and an empty label cell lead to the rail of the
// row. Row and column are kept inside the grid.
struct GridCell {
  int Row = 0;
  int Col = 0;

  friend bool operator==(const GridCell&, const GridCell&) = default;
};
GridCell CursorCellFor(const LadderGrid& grid, int row, int col);

// A drag from the anchor grows the selection to the right and downwards only.
TGridRect DragSelection(const GridCell& anchor, int row, int col);

enum class CursorStep { Left, Right, Up, Down, PageUp, PageDown, RowStart, RowEnd, Top, Bottom };

// The cursor after a key; page steps move by the rows the view shows. The selection then
// collapses to the new cursor cell (the caller selects it).
GridCell StepCursor(const LadderGrid& grid, CursorStep step, int pageRows);

// A step that keeps the selection's anchor and moves its far corner (shift + arrow): the region
// grows or shrinks to the right and downwards of the anchor, never past it.
TGridRect StepSelection(const LadderGrid& grid, CursorStep step);

}  // namespace quarn::ladder
