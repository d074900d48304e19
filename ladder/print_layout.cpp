#include "ladder/print_layout.h"

#include <algorithm>
#include <cmath>

namespace quarn::ladder {

// Every divisor is kept at 1 or more: a view too small to show a row, a printer that reports no
// resolution or a page smaller than its margins would otherwise divide by zero.
PrintLayout::PrintLayout(const PrintInput& input)
    : pictureWidth_(std::max(input.PictureWidth, 1)),
      pictureHeight_(std::max(input.VisibleRows, 1) * std::max(input.RowHeight, 1)),
      rowsPerStrip_(std::max(input.VisibleRows, 1)),
      strips_((std::max(input.RowCount, 0) + rowsPerStrip_ - 1) / rowsPerStrip_),
      ratio_(std::max(input.ScreenDpi > 0 ? input.PrinterDpiY / input.ScreenDpi : 1, 1)),
      xScale_(std::max(input.PageWidth - 2 * kPrintLeft, 1) / static_cast<double>(pictureWidth_)),
      // The strips start below the top margin, so the margin is taken from the page before the
      // strips are counted: counted over the whole page the last strip would run off its foot.
      stripsPerPage_(std::max((input.PageHeight - kPrintTop) / (pictureHeight_ * ratio_), 1)) {}

int PrintLayout::Pages() const { return (strips_ + stripsPerPage_ - 1) / stripsPerPage_; }

PrintPlace PrintLayout::Place(int strip) const {
  const int onPage = strip % stripsPerPage_;
  const int height = pictureHeight_ * ratio_;
  const int width = static_cast<int>(std::lround(pictureWidth_ * xScale_));
  return {strip / stripsPerPage_, {kPrintLeft, kPrintTop + height * onPage, width, height}};
}

}  // namespace quarn::ladder
