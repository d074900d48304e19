// The monitor's drawing over the ladder grid: cells whose element passes power on a green
// ground with a heavy green wire, the element of the suspended instruction on yellow with an
// orange frame, operand values in small blue text, and in the margin of a rung a red dot for a
// breakpoint and an orange arrow where the program is suspended. It draws what the monitor says
// and decides nothing.
#pragma once

#include "monitor/ladder_monitor.h"
#include "ui/ladder/cell_overlay.h"

namespace quarn::ui {

class MonitorOverlay final : public CellOverlay {
 public:
  explicit MonitorOverlay(const monitor::TLadderMonitor& monitor) : monitor_(monitor) {}

  void PaintUnder(QPainter& painter, int row, int col, const QRect& rect) override;
  void PaintOver(QPainter& painter, int row, int col, const QRect& rect) override;

 private:
  void PaintMargin(QPainter& painter, int row, const QRect& rect);
  const monitor::TLadderMonitor& monitor_;
};

}  // namespace quarn::ui
