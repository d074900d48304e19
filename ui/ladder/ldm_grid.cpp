/*
 * LDMGrid draws the cells of a LadderGrid in a scroll area and turns mouse and keys into cursor
 * and selection moves on that model. Geometry helpers map rows and columns to content pixels and
 * back; every painting and hit test goes through them, with the scroll bar values as the offset to
 * viewport coordinates. When the model reports changes, GridChanged and FollowSelection repaint
 * only the cells involved, using shownSelection_ and shownCursor_ to know what the screen still
 * shows. A paint translates the painter by the scroll offset, and PaintContent then paints each
 * cell it meets (background, overlay, texts, pictures) and finally the cursor frame. Pictures come
 * from a pixmap cache keyed by picture, tone and size, which is cleared when the zoom or the
 * device pixel ratio changes.
 */
#include "ui/ladder/ldm_grid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ladder/grid_zoom.h"
#include "ui/ladder/cell_overlay.h"
#include "ui/ladder/element_painter.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

using ladder::BusColumn;
using ladder::CellAppearance;
using ladder::GridCell;
using ladder::TextPlace;
using ladder::TGridRect;

namespace {

// Columns below this index are narrow and carry the row number between them; ColumnX, ColumnAt and
// the painting loop all split the columns here.
constexpr int kFixedColumns = 2;
// Fills the room past the last row and column on screen; a print fills it with white instead.
const QColor kBeyondDiagram(214, 218, 226);
const QColor kCursorFocused(0, 102, 204);
const QColor kCursorUnfocused(150, 150, 150);

QColor ToQColor(const ladder::Rgb& rgb) { return QColor(rgb.R, rgb.G, rgb.B); }

// Points at the screen's reference density; the font is set in pixels so that a painter scaled
// for the printer scales the text with the pictures.
int PixelsOfPoints(int points) { return std::max(1, (points * 4 + 1) / 3); }

// Both bounds are inclusive: Row2 and Col2 belong to the rectangle.
bool Contains(const TGridRect& rect, int row, int col) {
  return row >= rect.Row1 && row <= rect.Row2 && col >= rect.Col1 && col <= rect.Col2;
}

// A one-cell selection is just the cursor cell, so it gets no selection background.
bool SeveralCells(const TGridRect& rect) {
  return rect.Row1 != rect.Row2 || rect.Col1 != rect.Col2;
}

}  // namespace

// Rows start at half the cell width, and every row present now counts as uniform in height.
LDMGrid::LDMGrid(ladder::LadderGrid& grid, QWidget* parent)
    : QAbstractScrollArea(parent),
      grid_(grid),
      cellWidth_(ladder::StandardCellWidth(1920)),
      rowHeight_(cellWidth_ / 2),
      uniformRows_(grid.RowCount()) {
  setObjectName(QStringLiteral("LDMGrid"));
  // Strong focus lets both Tab and a click give the grid the keyboard, which the keys and the
  // focused cursor colour depend on.
  setFocusPolicy(Qt::StrongFocus);
  // Tracking lets mouseMoveEvent run with no button held, so the tooltip hint follows the mouse.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // PaintContent fills every pixel it is asked for, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  baseFont_ = QFont(QStringLiteral("Tahoma"));
  baseFont_.setStyleHint(QFont::SansSerif);
  baseFont_.setPixelSize(12);
  // The shown state starts equal to the model, so the first FollowSelection repaints only what
  // moved.
  shownSelection_ = grid.Selection();
  shownCursor_ = {grid.CurrentRow(), grid.CurrentCol()};
  UpdateScrollBars();
}

// ---- Geometry ----

void LDMGrid::SetCellWidth(int width) {
  // The floor of 1 keeps RowAt and ColumnAt from dividing by zero; for example, width 1 gives a
  // row height of 0, which is raised to 1.
  cellWidth_ = std::max(width, 1);
  rowHeight_ = std::max(cellWidth_ / 2, 1);
  // A zoom makes every present row uniform again; rows appended later take kAppendedRowHeight
  // until the next zoom.
  uniformRows_ = grid_.RowCount();
  // Pictures drawn at the old cell size would not be looked up again, so they are dropped.
  pictures_.clear();
  UpdateScrollBars();
  viewport()->update();
}

int LDMGrid::ColumnWidth(int col) const {
  return col < kFixedColumns ? ladder::kNarrowColumnWidth : cellWidth_;
}

// ColumnX(ColCount()) is the diagram's right edge. Example: with cell width 100, ColumnX(4) is
// twice kNarrowColumnWidth plus 200. Negative columns give 0.
int LDMGrid::ColumnX(int col) const {
  if (col <= kFixedColumns) return std::max(col, 0) * ladder::kNarrowColumnWidth;
  return kFixedColumns * ladder::kNarrowColumnWidth + (col - kFixedColumns) * cellWidth_;
}

int LDMGrid::ContentWidth() const { return ColumnX(grid_.ColCount()); }

int LDMGrid::RowHeight(int row) const {
  // The uniform count is capped by RowCount because rows may have been removed since the zoom.
  return row < std::min(uniformRows_, grid_.RowCount()) ? rowHeight_ : ladder::kAppendedRowHeight;
}

// Example: uniformRows_ 10 and row height 40 give RowY(12) = 400 + 2 * kAppendedRowHeight.
int LDMGrid::RowY(int row) const {
  const int uniform = std::min(uniformRows_, grid_.RowCount());
  if (row <= uniform) return std::max(row, 0) * rowHeight_;
  return uniform * rowHeight_ + (row - uniform) * ladder::kAppendedRowHeight;
}

int LDMGrid::ContentHeight() const { return RowY(grid_.RowCount()); }

// The inverse of RowY. Example: 10 uniform rows of 40 pixels put y = 405 in row 10 + 5 /
// kAppendedRowHeight, which is row 10.
int LDMGrid::RowAt(int y) const {
  if (y < 0 || y >= ContentHeight()) return -1;
  const int uniform = std::min(uniformRows_, grid_.RowCount());
  if (y < uniform * rowHeight_) return y / rowHeight_;
  return uniform + (y - uniform * rowHeight_) / ladder::kAppendedRowHeight;
}

int LDMGrid::ColumnAt(int x) const {
  if (x < 0 || x >= ContentWidth()) return -1;
  const int narrow = kFixedColumns * ladder::kNarrowColumnWidth;
  if (x < narrow) return x / ladder::kNarrowColumnWidth;
  return kFixedColumns + (x - narrow) / cellWidth_;
}

// The scroll offset is subtracted, so the result is in viewport coordinates.
QRect LDMGrid::CellRect(int row, int col) const {
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  return QRect(ColumnX(col), RowY(row), ColumnWidth(col), RowHeight(row)).translated(-offset);
}

// Gives 0 when no row is under the top edge, as in an empty grid.
int LDMGrid::TopRow() const { return std::max(RowAt(verticalScrollBar()->value()), 0); }

// A row counts only when its bottom edge is in view, so a half-shown last row is left out. The
// floor of 1 keeps PageUp and PageDown moving.
int LDMGrid::VisibleRows() const {
  const int top = TopRow();
  const int bottom = verticalScrollBar()->value() + viewport()->height();
  int rows = 0;
  while (top + rows < grid_.RowCount() && RowY(top + rows + 1) <= bottom) ++rows;
  return std::max(rows, 1);
}

void LDMGrid::ScrollToCell(int row, int col) {
  const QRect cell = CellRect(row, col);
  const QRect view = viewport()->rect();
  // The cell's top is relative to the viewport's top, so adding it to the scroll value brings the
  // cell to the top edge. A cell below the view is scrolled up by just its overhang. A cell taller
  // than the view ends up aligned at its top.
  if (cell.top() < view.top()) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top());
  } else if (cell.bottom() > view.bottom()) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - view.bottom());
  }
  if (cell.left() < view.left()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left());
  } else if (cell.right() > view.right()) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() - view.right());
  }
}

void LDMGrid::UpdateScrollBars() {
  const QSize view = viewport()->size();
  // The maximum scroll is the content minus the view, floored at 0 when the diagram fits. A single
  // step moves one cell or one row.
  horizontalScrollBar()->setRange(0, std::max(ContentWidth() - view.width(), 0));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(cellWidth_);
  verticalScrollBar()->setRange(0, std::max(ContentHeight() - view.height(), 0));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(rowHeight_);
}

// ---- Updates ----

QRect LDMGrid::ContentRect(const TGridRect& cells) const {
  // A QRect built from two points includes both corners, so the right and bottom edges are one
  // pixel before the next column and row.
  return QRect(QPoint(ColumnX(cells.Col1), RowY(cells.Row1)),
               QPoint(ColumnX(cells.Col2 + 1) - 1, RowY(cells.Row2 + 1) - 1));
}

void LDMGrid::UpdateContentRect(const QRect& content) {
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // Clipping to the viewport skips update requests for cells scrolled out of view.
  const QRect shown = content.translated(-offset) & viewport()->rect();
  if (!shown.isEmpty()) viewport()->update(shown);
}

void LDMGrid::UpdateCells(const TGridRect& cells) {
  // The row number is painted over both narrow columns.
  TGridRect widened = cells;
  // Any cell in column 0 or 1 widens to both, because PaintContent paints the two narrow columns
  // as one rectangle.
  if (widened.Col1 <= 1) widened.Col1 = 0;
  if (widened.Col2 <= 1) widened.Col2 = 1;
  UpdateContentRect(ContentRect(widened));
}

void LDMGrid::GridChanged() {
  const ladder::LadderGrid::Changes changes = grid_.TakeChanges();
  if (changes.Whole) {
    // A change of shape can change the diagram's size, so the scroll ranges are recomputed before
    // the full repaint.
    UpdateScrollBars();
    viewport()->update();
  } else if (changes.Any) {
    UpdateCells(changes.Cells);
  }
  // Runs even when no cell changed, so a cursor or selection move made in the model is still
  // drawn.
  FollowSelection();
  if (changes.Any) emit gridChanged();
}

void LDMGrid::FollowSelection() {
  const TGridRect selection = grid_.Selection();
  const GridCell cursor{grid_.CurrentRow(), grid_.CurrentCol()};
  // Nothing moved, so nothing is repainted.
  if (selection == shownSelection_ && cursor == shownCursor_) return;
  // A selection of several cells is drawn by its background; a single cell shows nothing.
  if (SeveralCells(shownSelection_) || SeveralCells(selection) || !(selection == shownSelection_)) {
    // Both the old and the new rectangle repaint, to clear the old background and draw the new
    // one.
    UpdateCells(shownSelection_);
    UpdateCells(selection);
  }
  // The cursor frame is erased at its old cell and drawn at its new one, whether or not the
  // selection changed.
  UpdateCells({shownCursor_.Row, shownCursor_.Col, shownCursor_.Row, shownCursor_.Col});
  UpdateCells({cursor.Row, cursor.Col, cursor.Row, cursor.Col});
  // Recorded only after the repaints, which still need the old values.
  shownSelection_ = selection;
  shownCursor_ = cursor;
}

void LDMGrid::FollowCursor() {
  FollowSelection();
  ScrollToCell(grid_.CurrentRow(), grid_.CurrentCol());
  setFocus(Qt::OtherFocusReason);
}

void LDMGrid::ColumnsChanged(bool addedAtEnd) {
  UpdateScrollBars();
  viewport()->update();
  // UpdateScrollBars has already set the new range, so the maximum reaches the added column.
  if (addedAtEnd) horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void LDMGrid::MoveCursorTo(const GridCell& cell, bool select) {
  grid_.SetCursor(cell.Row, cell.Col);
  // With select set, the selection shrinks to the cursor cell; otherwise the selection stays and
  // only the repaint is followed.
  if (select) {
    grid_.SelectCursorCell();
  } else {
    FollowSelection();
  }
  FollowCursor();
}

// ---- Painting ----

const QFont& LDMGrid::FontOfPoints(int points) {
  // The clamp keeps the index inside the 32-entry arrays; index 0 is never used. Each font is made
  // on first use and then kept.
  const auto index = static_cast<std::size_t>(std::clamp(points, 1, 31));
  if (!fontMade_[index]) {
    fonts_[index] = baseFont_;
    fonts_[index].setPixelSize(PixelsOfPoints(static_cast<int>(index)));
    fontMade_[index] = true;
  }
  return fonts_[index];
}

// Tries sizes from kCellFontPoints downward and stops at the first whose text fits both the width
// and the height. If none fits, kSmallestCellFontPoints is returned without being measured.
int LDMGrid::FittedPoints(const QString& text, const QRect& rect) {
  int points = ladder::kCellFontPoints;
  for (; points > ladder::kSmallestCellFontPoints; --points) {
    const QFontMetrics metrics(FontOfPoints(points));
    if (metrics.horizontalAdvance(text) <= rect.width() && metrics.height() <= rect.height()) {
      break;
    }
  }
  return points;
}

const QPixmap& LDMGrid::CachedPicture(ladder::PictureLayer layer, const QSize& size) {
  // Height fills the low 16 bits, width the next 16, Tone from bit 32 and Picture from bit 40.
  // Keys stay distinct only while width and height are below 65536 and Tone below 256.
  const quint64 key =
      (static_cast<quint64>(layer.Picture) << 40) | (static_cast<quint64>(layer.Tone) << 32) |
      (static_cast<quint64>(size.width()) << 16) | static_cast<quint64>(size.height());
  auto found = pictures_.find(key);
  if (found != pictures_.end()) return *found;
  // The pixmap is sized in device pixels but keeps the logical size, so pictures stay sharp at
  // high density.
  QPixmap pixmap(size * picturesRatio_);
  pixmap.setDevicePixelRatio(picturesRatio_);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  PaintElement(painter, QRectF(QPointF(0, 0), QSizeF(size)), layer.Picture, layer.Tone);
  painter.end();
  // The reference points into the hash and is used at once, before the next insert or clear can
  // change the hash.
  return *pictures_.insert(key, pixmap);
}

void LDMGrid::PaintContent(QPainter& painter, const QRect& content, PaintMode mode) {
  const bool vectors = mode == PaintMode::Print;
  cellsPainted_ = 0;
  // A new ratio, such as after a move to another screen, makes the cached pixmaps the wrong
  // resolution, so they are dropped.
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  if (ratio != picturesRatio_) {
    pictures_.clear();
    picturesRatio_ = ratio;
  }
  painter.fillRect(content, vectors ? QColor(Qt::white) : kBeyondDiagram);
  // RowAt and ColumnAt return -1 past the diagram, so the top and left are floored at row and
  // column 0. In an empty grid lastRow is -1, and only the background is painted.
  const int firstRow = std::max(RowAt(std::max(content.top(), 0)), 0);
  const int lastRow = RowAt(std::min(content.bottom(), ContentHeight() - 1));
  const int firstCol = std::max(ColumnAt(std::max(content.left(), 0)), 0);
  const int lastCol = ColumnAt(std::min(content.right(), ContentWidth() - 1));
  if (lastRow < 0 || lastCol < 0) return;
  for (int row = firstRow; row <= lastRow; ++row) {
    grid_.PrefetchRow(row + 1);
    const int top = RowY(row);
    const int height = RowHeight(row);
    // Columns 0 and 1 together carry the row number.
    if (firstCol <= 1) {
      // Painted once for column 0 with a rectangle spanning both narrow columns.
      PaintCell(painter, row, 0, QRect(0, top, ColumnX(kFixedColumns), height), vectors);
    }
    for (int col = std::max(firstCol, kFixedColumns); col <= lastCol; ++col) {
      PaintCell(painter, row, col, QRect(ColumnX(col), top, cellWidth_, height), vectors);
    }
  }
  // The cursor comes after all the cells so that no cell background covers it.
  PaintCursor(painter, content);
}

void LDMGrid::PaintCell(QPainter& painter, int row, int col, const QRect& rect, bool vectors) {
  ++cellsPainted_;
  const TGridRect& selection = grid_.Selection();
  // Only a selection of several cells highlights its cells.
  const bool selected = SeveralCells(selection) && Contains(selection, row, col);
  const CellAppearance cell = ladder::AppearanceOfCell(grid_, row, col, selected);
  painter.fillRect(rect, ToQColor(cell.Background));
  if (cell.AnnotationBox) {
    // The annotation box colour starts 5 pixels below the cell top.
    painter.fillRect(rect.adjusted(0, 5, 0, 0), ToQColor(ladder::cell_colors::kAnnotationBox));
  }
  // The overlay is drawn on screen only, never in print.
  const bool overlay = overlay_ != nullptr && !vectors;
  if (overlay) overlay_->PaintUnder(painter, row, col, rect);
  if (cell.TextCount > 0) PaintTexts(painter, cell, rect);
  if (cell.PictureCount > 0) PaintPictures(painter, cell, rect, vectors);
  if (overlay) overlay_->PaintOver(painter, row, col, rect);
}

void LDMGrid::SetOverlay(CellOverlay* overlay) {
  overlay_ = overlay;
  viewport()->update();
}

void LDMGrid::PaintTexts(QPainter& painter, const CellAppearance& cell, const QRect& rect) {
  // The base size is kCellFontPoints, or the largest size at which the cell's fitted text fits the
  // cell.
  const int base =
      cell.FittedText.empty() ? ladder::kCellFontPoints : FittedPoints(ToQt(cell.FittedText), rect);
  // Box texts are laid out from the annotation box's first column to the diagram's right edge
  // rather than within their own cell.
  const int boxLeft = ColumnX(ladder::AnnotationBoxFirstColumn(grid_));
  // Texts that stay inside the cell shrink as the cell's own text does, so that none runs into
  // the next cell.
  const auto pointsOf = [&](const ladder::CellText& item, const QString& text) {
    const int points = std::max(base + item.SizeDelta, 1);
    switch (item.Place) {
      case TextPlace::BoxCommand:
      case TextPlace::BoxComment:
      case TextPlace::UnderBox:
        return points;
      default:
        // Takes the smaller of the shifted base size and the text's own fit, with SizeDelta kept.
        // Example: base 8 and delta -1 give 7; if the text itself fits only at 6, the size is 6 -
        // 1 = 5.
        return std::min(points, FittedPoints(text, rect) + item.SizeDelta);
    }
  };
  // A register label under the text: in a low row the text moves up to stay clear of it.
  int labelTop = rect.bottom() + 1;
  for (std::size_t i = 0; i < cell.TextCount; ++i) {
    const ladder::CellText& item = cell.Texts[i];
    if (item.Place != TextPlace::Bottom) continue;
    const QFontMetrics metrics(FontOfPoints(std::max(pointsOf(item, ToQt(item.Shown())), 1)));
    labelTop = rect.bottom() + 1 - 2 - metrics.height();
  }
  painter.save();
  // The clip keeps every text inside this cell's rectangle; restore removes it afterwards.
  painter.setClipRect(rect);
  for (std::size_t i = 0; i < cell.TextCount; ++i) {
    const ladder::CellText& item = cell.Texts[i];
    const QString text = ToQt(item.Shown());
    const int points = pointsOf(item, text);
    QRect room = rect;
    if (item.Place == TextPlace::BoxCommand || item.Place == TextPlace::BoxComment) {
      room = QRect(boxLeft + 10, rect.top(), ContentWidth() - boxLeft - 10, rect.height());
    } else if (item.Place == TextPlace::UnderBox) {
      room = rect.adjusted(10, 0, 0, 0);
    }
    const QFont& font = FontOfPoints(std::max(points, 1));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    // By default a text is centred across its room and centred vertically in the cell.
    int x = room.left() + (room.width() - width) / 2;
    int y = rect.top() + (rect.height() - height) / 2;
    switch (item.Place) {
      case TextPlace::Top:
        y = rect.top() + 2;
        break;
      case TextPlace::Middle:
        // A centred text is pulled up to end above the label, but never above the cell top.
        // Example: a 50-pixel cell and a 16-pixel text give y 17; with the label at 30 it becomes
        // 14.
        y = std::max(std::min(y, labelTop - height), rect.top());
        break;
      case TextPlace::NarrowColumns:
        break;
      case TextPlace::Bottom:
        y = rect.bottom() + 1 - 2 - height;
        break;
      case TextPlace::Corner:
        x = rect.left() + 5;
        y = rect.top() + 5;
        break;
      case TextPlace::BoxCommand:
        x = room.left();
        y -= item.Raise;
        break;
      case TextPlace::BoxComment:
        x = room.left();
        y = rect.bottom() + 1 - 13 - height;
        break;
      case TextPlace::UnderBox:
        x = room.left();
        y = rect.bottom() + 1 - 2 - height;
        break;
    }
    painter.setFont(font);
    painter.setPen(ToQColor(item.Color));
    // drawText takes a baseline, so the ascent is added to the text's top.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
  }
  painter.restore();
}

void LDMGrid::PaintPictures(QPainter& painter, const CellAppearance& cell, const QRect& rect,
                            bool vectors) {
  const std::span<const ladder::PictureLayer> layers(cell.Pictures.data(), cell.PictureCount);
  // A cell holding both the start and the end of an instruction box is drawn directly, not from
  // the cache.
  const bool closedBox =
      std::any_of(layers.begin(), layers.end(),
                  [](const auto& l) { return l.Picture == ladder::ElementPicture::InstrStart; }) &&
      std::any_of(layers.begin(), layers.end(),
                  [](const auto& l) { return l.Picture == ladder::ElementPicture::InstrEnd; });
  // Print draws vectors so that the page's scaling keeps them sharp.
  if (vectors || closedBox) {
    PaintElements(painter, QRectF(rect), layers);
    return;
  }
  // Each layer is its own cached pixmap, drawn in order so later layers lie over earlier ones.
  for (const ladder::PictureLayer& layer : layers) {
    painter.drawPixmap(rect.topLeft(), CachedPicture(layer, rect.size()));
  }
}

void LDMGrid::PaintCursor(QPainter& painter, const QRect& content) {
  const int row = grid_.CurrentRow();
  const int col = grid_.CurrentCol();
  const QRect cell(ColumnX(col), RowY(row), ColumnWidth(col), RowHeight(row));
  // The frame is drawn only on the viewport, never in print or in a cached pixmap, and only when
  // the cursor cell meets the painted area.
  if (!cell.intersects(content) || painter.device() != viewport()) return;
  QPen pen(hasFocus() ? kCursorFocused : kCursorUnfocused, 2);
  // Without focus the frame is dotted grey; focusInEvent and focusOutEvent repaint the cell so the
  // style switches.
  if (!hasFocus()) pen.setStyle(Qt::DotLine);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The 1-pixel inset keeps the 2-pixel pen inside the cell.
  painter.drawRect(cell.adjusted(1, 1, -1, -1));
  painter.restore();
}

void LDMGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // PaintContent works in content coordinates, so both the painter and the exposed rectangle are
  // shifted by the scroll offset.
  painter.translate(-offset);
  PaintContent(painter, event->rect().translated(offset));
}

void LDMGrid::resizeEvent(QResizeEvent* event) {
  // The base class resizes the viewport first, and the scroll ranges depend on that size.
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Scrolling moves the pixels already drawn, and Qt then repaints only the newly exposed strip.
void LDMGrid::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

// ---- Mouse and keys ----

LDMGrid::Hit LDMGrid::HitAt(const QPoint& viewportPosition) const {
  const QPoint content =
      viewportPosition + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  return {RowAt(content.y()), ColumnAt(content.x())};
}

void LDMGrid::mousePressEvent(QMouseEvent* event) {
  // Emitted even when the press misses every cell.
  emit pressed();
  setFocus(Qt::MouseFocusReason);
  const Hit hit = HitAt(event->position().toPoint());
  if (!hit.Valid()) return;
  // The cell from CursorCellFor, not the raw hit, becomes the cursor and the drag anchor.
  const GridCell cell = ladder::CursorCellFor(grid_, hit.Row, hit.Col);
  if (event->button() == Qt::LeftButton) {
    anchor_ = cell;
    dragging_ = true;
    MoveCursorTo(cell, true);
  } else {
    // The right button keeps a region chosen for copying.
    MoveCursorTo(cell, false);
  }
}

void LDMGrid::mouseMoveEvent(QMouseEvent* event) {
  const Hit hit = HitAt(event->position().toPoint());
  if (hit.Valid()) {
    const QString hint = ToQt(ladder::CellHint(grid_, hit.Row, hit.Col));
    if (hint != hint_) {
      hint_ = hint;
      viewport()->setToolTip(hint_);
    }
  }
  if (dragging_ && (event->buttons() & Qt::LeftButton) != 0) {
    // Outside the diagram the last row or column is used, so dragging past an edge selects to the
    // end.
    const int row = hit.Row >= 0 ? hit.Row : grid_.LastRow();
    const int col = hit.Col >= 0 ? hit.Col : grid_.LastColumn();
    grid_.SetSelection(ladder::DragSelection(anchor_, row, col));
    FollowSelection();
  }
}

void LDMGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  // The popup opens only when the button is released over a cell.
  if (event->button() == Qt::RightButton && HitAt(event->position().toPoint()).Valid()) {
    emit menuRequested(event->globalPosition().toPoint());
  }
}

void LDMGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  emit pressed();
  const Hit hit = HitAt(event->position().toPoint());
  if (hit.Valid() && event->button() == Qt::LeftButton) emit cellActivated(hit.Row, hit.Col);
}

void LDMGrid::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's menu opens when the right button is released; this is the menu key's.
  if (event->reason() == QContextMenuEvent::Mouse) return;
  const QRect cell = CellRect(grid_.CurrentRow(), grid_.CurrentCol());
  emit menuRequested(viewport()->mapToGlobal(cell.center()));
}

void LDMGrid::keyPressEvent(QKeyEvent* event) {
  using ladder::CursorStep;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  std::optional<CursorStep> step;
  switch (event->key()) {
    case Qt::Key_Left:
      step = CursorStep::Left;
      break;
    case Qt::Key_Right:
      step = CursorStep::Right;
      break;
    case Qt::Key_Up:
      step = CursorStep::Up;
      break;
    case Qt::Key_Down:
      step = CursorStep::Down;
      break;
    case Qt::Key_PageUp:
      step = CursorStep::PageUp;
      break;
    case Qt::Key_PageDown:
      step = CursorStep::PageDown;
      break;
    case Qt::Key_Home:
      step = control ? CursorStep::Top : CursorStep::RowStart;
      break;
    case Qt::Key_End:
      step = control ? CursorStep::Bottom : CursorStep::RowEnd;
      break;
    case Qt::Key_Delete:
      // Delete with any modifier falls through to the base class.
      if (event->modifiers() != Qt::NoModifier) break;
      grid_.DeleteSelection();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
      emit cellActivated(grid_.CurrentRow(), grid_.CurrentCol());
      return;
    default:
      break;
  }
  // Keys with no cursor step go to the base class.
  if (!step) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // Shift grows the selection through StepSelection without moving the cursor, and scrolls to the
  // selection's Row2 and Col2 corner.
  if ((event->modifiers() & Qt::ShiftModifier) != 0) {
    grid_.SetSelection(ladder::StepSelection(grid_, *step));
    FollowSelection();
    const TGridRect& selection = grid_.Selection();
    ScrollToCell(selection.Row2, selection.Col2);
    return;
  }
  // VisibleRows is the page length for PageUp and PageDown.
  MoveCursorTo(ladder::StepCursor(grid_, *step, VisibleRows()), true);
}

void LDMGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The cursor cell is repainted so its frame changes between the focused and unfocused style.
  UpdateCells({grid_.CurrentRow(), grid_.CurrentCol(), grid_.CurrentRow(), grid_.CurrentCol()});
}

void LDMGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  UpdateCells({grid_.CurrentRow(), grid_.CurrentCol(), grid_.CurrentRow(), grid_.CurrentCol()});
}

}  // namespace quarn::ui
