#include "ladder/grid_zoom.h"

#include <algorithm>

namespace quarn::ladder {
namespace {

constexpr int kReferenceScreen = 1920;
constexpr int kReferenceCell = 90;
constexpr int kSmallestStandardCell = 40;
constexpr int kLargestStandardCell = 150;
constexpr int kPageMargin = 5;
constexpr int kCellsAcrossWidest = 4;
// The columns left of the zoomed ones that never change width.
constexpr int kFixedColumns = 2;

}  // namespace

int StandardCellWidth(int screenWidth) {
  const long long scaled = static_cast<long long>(kReferenceCell) * screenWidth / kReferenceScreen;
  return static_cast<int>(
      std::clamp<long long>(scaled, kSmallestStandardCell, kLargestStandardCell));
}

int WidestCellWidth(int pageWidth, int standardWidth) {
  const int room = pageWidth - kPageMargin - kFixedColumns * kNarrowColumnWidth;
  return std::max(room / kCellsAcrossWidest, standardWidth);
}

ZoomResult ComputeZoom(const ZoomInput& input) {
  ZoomResult result;
  const int room = input.PageWidth - input.ScrollBarWidth - kFixedColumns * kNarrowColumnWidth;
  const int columns = input.ColCount - input.Scale - kFixedColumns;
  // Zoomed in so far that no column is left to share the room: the cells are at their widest.
  int width = columns > 0 ? room / columns : input.WidestWidth;
  if (width < input.WidestWidth) {
    result.ZoomInEnabled = true;
  } else {
    width = input.WidestWidth;
  }
  if (width > kNarrowestCell) {
    result.ZoomOutEnabled = true;
  } else {
    width = kNarrowestCell;
  }
  result.CellWidth = width;
  result.RowHeight = width / 2;
  return result;
}

}  // namespace quarn::ladder
