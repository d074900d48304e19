// Draws rungs on the ladder grid through the editor's placement operations, so that the result
// is a diagram a user could have drawn and that compiles back to the lines it came from.
//
// A condition is laid out from the rail to the right: contacts one cell each (comparisons
// three), rows in parallel one under the other between two vertical lines. Outputs end in the
// last column. A branch point is a vertical line at the column after the condition; its branches
// start there, each below the one before.
#pragma once

#include "decompiler/rung_tree.h"
#include "ladder/ladder_editor.h"

namespace quarn::decompiler {

struct RungExtent {
  int Columns = 0;     // the grid's column count the rung needs
  int Rows = 0;        // rows it takes, label rows in front of it included
  int WidestLine = 0;  // the line of the output that needs the most columns
};

RungExtent MeasureRung(const Rung& rung);

// Draws the rung from the row on. The grid must already have the columns and rows it needs.
// False when the editor refused an element (a fault of the layout, not of the IL).
bool PlaceRung(ladder::LadderEditor& editor, const Rung& rung, int row);

}  // namespace quarn::decompiler
