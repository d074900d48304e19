// Something another part of the window draws over the ladder grid's cells on screen (the
// monitor's colours and values): the view asks it for every cell it paints, under the cell's
// texts and pictures and over them. Printing leaves it out.
#pragma once

class QPainter;
class QRect;

namespace quarn::ui {

class CellOverlay {
 public:
  virtual ~CellOverlay() = default;
  // After the cell's background; `rect` in the painter's coordinates. Column 0 stands for the
  // row-number margin (columns 0 and 1).
  virtual void PaintUnder(QPainter& painter, int row, int col, const QRect& rect) = 0;
  // After its texts and pictures.
  virtual void PaintOver(QPainter& painter, int row, int col, const QRect& rect) = 0;
};

}  // namespace quarn::ui
