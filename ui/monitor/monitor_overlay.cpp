/*
 * Paints the monitor's state into the ladder grid in two passes per cell: PaintUnder runs beneath
 * the element drawing and lays a ground (yellow for the suspended instruction, or green with a
 * heavy wire where power passes), and PaintOver runs on top and adds the suspended frame and a box
 * with the operand value. Column 0 is the rung margin, and PaintOver hands it to PaintMargin for
 * the breakpoint dot and the suspended arrow. Every decision comes from the monitor's CellShow and
 * RungMarksAt; the overlay keeps only a reference to the monitor and no state of its own.
 */
#include "ui/monitor/monitor_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

const QColor kLitGround(204, 244, 204);
const QColor kLitWire(0, 160, 0);
const QColor kSuspendedGround(255, 238, 160);
const QColor kSuspendedFrame(230, 120, 0);
const QColor kValueText(0, 0, 170);
const QColor kValueGround(255, 255, 255, 215);
const QColor kBreakpoint(210, 0, 0);

// The wire runs at row 35 of the 49 of an element's drawing.
int WireY(const QRect& rect) { return rect.top() + rect.height() * 35 / 49; }

}  // namespace

void MonitorOverlay::PaintUnder(QPainter& painter, int row, int col, const QRect& rect) {
  // Column 0 is the margin; nothing is laid under it, because its marks are drawn over the cell by
  // PaintMargin.
  if (col == 0) return;
  const monitor::TCellShow* show = monitor_.CellShow(row, col);
  if (show == nullptr) return;
  // Suspended wins over On: a suspended cell that also passes power gets only the yellow ground
  // and no green wire.
  if (show->Suspended) {
    painter.fillRect(rect, kSuspendedGround);
  } else if (show->State == monitor::TElementState::On) {
    painter.fillRect(rect, kLitGround);
    painter.save();
    // Pen width is an eighth of the cell height, but at least 3 px: a 40 px cell gives 5 and a 16
    // px cell gives 3. The flat cap and right()+1 make the wire end exactly at the cell edges, so
    // it joins the next cell's wire.
    painter.setPen(QPen(kLitWire, std::max(3, rect.height() / 8), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(rect.left(), WireY(rect), rect.right() + 1, WireY(rect));
    painter.restore();
  }
}

void MonitorOverlay::PaintOver(QPainter& painter, int row, int col, const QRect& rect) {
  if (col == 0) {
    PaintMargin(painter, row, rect);
    return;
  }
  const monitor::TCellShow* show = monitor_.CellShow(row, col);
  if (show == nullptr) return;
  painter.save();
  if (show->Suspended) {
    painter.setPen(QPen(kSuspendedFrame, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
  }
  if (!show->Value.empty()) {
    QFont font = painter.font();
    font.setBold(true);
    // The font is a third of the cell height, clamped to 7..14 px: a 30 px cell gives 10, a 60 px
    // cell gives 14.
    font.setPixelSize(std::clamp(rect.height() / 3, 7, 14));
    painter.setFont(font);
    const QString text = ToQt(show->Value);
    const QFontMetrics metrics(font);
    // The box is the text width plus 4 px of padding, never wider than the cell less 2; text that
    // does not fit is elided at the right to that width.
    const int width = std::min(metrics.horizontalAdvance(text) + 4, rect.width() - 2);
    const int height = metrics.height();
    // ValueBelow puts the box against the cell's bottom edge; otherwise it sits 1 px under the
    // top.
    const int top = show->ValueBelow ? rect.bottom() - height : rect.top() + 1;
    const QRect box(rect.left() + (rect.width() - width) / 2, top, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kValueGround);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(kValueText);
    painter.drawText(box, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, width));
  }
  painter.restore();
}

void MonitorOverlay::PaintMargin(QPainter& painter, int row, const QRect& rect) {
  const monitor::TRungMarks marks = monitor_.RungMarksAt(row);
  if (!marks.Breakpoint && !marks.Suspended) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The mark is 3/5 of the smaller of the height and half the width, but at least 6 px: a 20×60
  // margin gives min(20, 30)·3/5 = 12.
  const int size = std::max(6, std::min(rect.height(), rect.width() / 2) * 3 / 5);
  const int middle = rect.center().y();
  if (marks.Breakpoint) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBreakpoint);
    painter.drawEllipse(QRect(rect.left() + 2, middle - size / 2, size, size));
  }
  if (marks.Suspended) {
    // The arrow sits at the right edge and the dot at the left, so a rung can show both at once.
    const qreal left = rect.right() - size - 1;
    QPainterPath arrow;
    arrow.moveTo(left, middle - size / 2.0);
    arrow.lineTo(left + size, middle);
    arrow.lineTo(left, middle + size / 2.0);
    arrow.closeSubpath();
    painter.setPen(QPen(kSuspendedFrame.darker(130), 1));
    painter.setBrush(kSuspendedFrame);
    painter.drawPath(arrow);
  }
  painter.restore();
}

}  // namespace quarn::ui
