/*
 * Prints the ladder grid by measuring the view (the visible picture width, the first row's height,
 * the rows that fit, the screen and printer DPI) and handing these to a PrintLayout, which splits
 * the rows into strips and places each strip on a page. Each strip's content rectangle is then
 * mapped onto its place on the page by a translate and a scale, clipped, and painted by the view
 * in print mode.
 */
#include "ui/ladder/ladder_printer.h"

#include <QPainter>
#include <QPrinter>

#include "ladder/print_layout.h"
#include "ui/ladder/ldm_grid.h"

namespace quarn::ui {

int PrintLadder(QPrinter& printer, LDMGrid& view) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  ladder::PrintInput input;
  input.PictureWidth = std::min(view.viewport()->width(), view.ContentWidth());
  input.RowHeight = view.RowHeight(0);
  // The max keeps a zero row height from dividing by zero.
  input.VisibleRows = view.viewport()->height() / std::max(input.RowHeight, 1);
  input.RowCount = view.Grid().RowCount();
  input.PrinterDpiY = printer.resolution();
  input.ScreenDpi = view.logicalDpiY();
  input.PageWidth = page.width();
  input.PageHeight = page.height();
  const ladder::PrintLayout layout(input);
  // Returning before painter.begin means no empty page is started for a diagram with nothing to
  // print.
  if (layout.Strips() == 0) return 0;

  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  int currentPage = 0;
  for (int strip = 0; strip < layout.Strips(); ++strip) {
    const ladder::PrintPlace place = layout.Place(strip);
    // The printer already stands on the first page, so newPage is called only when a strip lands
    // on a page other than the current one.
    if (place.Page != currentPage) {
      printer.newPage();
      currentPage = place.Page;
    }
    // The strip's rows, drawn as vectors straight into their place on the page.
    const QRect content(0, view.RowY(layout.FirstRow(strip)), layout.PictureWidth(),
                        layout.PictureHeight());
    painter.save();
    painter.translate(place.Rect.X, place.Rect.Y);
    painter.scale(place.Rect.Width / static_cast<double>(content.width()),
                  place.Rect.Height / static_cast<double>(content.height()));
    painter.setClipRect(QRect(QPoint(0, 0), content.size()));
    painter.translate(0, -content.top());
    view.PaintContent(painter, content, LDMGrid::PaintMode::Print);
    painter.restore();
  }
  painter.end();
  return layout.Pages();
}

}  // namespace quarn::ui
