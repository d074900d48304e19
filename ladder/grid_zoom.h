// The sizes of the ladder grid's cells on screen: the standard cell, the widest cell the page
// allows, and the zoom that fits a number of columns into the view.
//
// Columns 0 and 1 (row number and spacer) are narrow and fixed; every other column has the cell
// width, every row half of it. Zoom counts the columns that do not fit into the view: zooming
// in lets one more column go out of view, so the rest grow, up to the widest cell; zooming out
// lets them shrink down to the narrowest.
#pragma once

namespace quarn::ladder {

inline constexpr int kNarrowColumnWidth = 15;  // columns 0 and 1
inline constexpr int kNarrowestCell = 30;
// A row appended at the bottom keeps this height until the zoom is set again.
inline constexpr int kAppendedRowHeight = 49;

// 90 pixels on a 1920-pixel screen, in proportion on others, kept within 40 to 150.
int StandardCellWidth(int screenWidth);

// The widest cell a page of that width allows: a quarter of the room left of the narrow
// columns, never less than the standard cell.
int WidestCellWidth(int pageWidth, int standardWidth);

struct ZoomInput {
  int Scale = 0;           // columns that do not fit into the view
  int PageWidth = 0;       // the page holding the grid
  int ScrollBarWidth = 0;  // a vertical scroll bar
  int ColCount = 0;        // columns of the diagram
  int WidestWidth = 0;     // WidestCellWidth of the page
};

struct ZoomResult {
  int CellWidth = 0;
  int RowHeight = 0;
  bool ZoomInEnabled = false;
  bool ZoomOutEnabled = false;
};

// The cell width and the zoom buttons for a scale.
ZoomResult ComputeZoom(const ZoomInput& input);

}  // namespace quarn::ladder
