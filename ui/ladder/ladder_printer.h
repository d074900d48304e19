// The printed ladder diagram: the grid as the view shows it, strip by strip of the rows the view
// holds, each strip scaled to the page width and stacked down the pages.
#pragma once

class QPrinter;

namespace quarn::ui {

class LDMGrid;

// Prints on any QPrinter (a printer, or a PDF file); answers the pages printed, 0 when nothing
// was printed (an empty diagram, or a printer that would not start).
int PrintLadder(QPrinter& printer, LDMGrid& view);

}  // namespace quarn::ui
