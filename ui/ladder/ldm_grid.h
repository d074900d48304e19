// LDMGrid: the ladder diagram's view. It draws the cells of a LadderGrid itself, only those in
// view, and turns mouse and keys into cursor and selection moves on the model; what the user
// asks of a cell beyond that (editing it, the popup menu) it hands to the page by its signals.
//
// Geometry: columns 0 and 1 are narrow; every other column has the cell width and every row
// half of it, except the rows appended at the bottom since the last zoom, which are 49 pixels
// high until the next one. Positions are content coordinates (the whole diagram, unscrolled)
// unless a name says viewport.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <array>

#include "ladder/cell_appearance.h"
#include "ladder/grid_navigation.h"
#include "ladder/ladder_grid.h"

namespace quarn::ui {

class CellOverlay;

class LDMGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The grid must outlive the view.
  explicit LDMGrid(ladder::LadderGrid& grid, QWidget* parent = nullptr);

  ladder::LadderGrid& Grid() const { return grid_; }

  // ---- Geometry ----
  // A zoom: every column from 2 on gets the width, every row half of it.
  void SetCellWidth(int width);
  int CellWidth() const { return cellWidth_; }
  int ColumnWidth(int col) const;
  int ColumnX(int col) const;
  int ContentWidth() const;
  int RowHeight(int row) const;
  int RowY(int row) const;
  int ContentHeight() const;
  // The row and column at a content position; -1 beyond the diagram.
  int RowAt(int y) const;
  int ColumnAt(int x) const;
  // A cell's rectangle in viewport coordinates.
  QRect CellRect(int row, int col) const;
  int TopRow() const;
  // Rows the view shows in full (at least 1).
  int VisibleRows() const;
  void ScrollToCell(int row, int col);

  // ---- Painting ----
  // Screen: pictures come from a cache of drawings made for the cell size, and the room beyond
  // the diagram is grey. Print: pictures are drawn as vectors (the page scales them up) and
  // the room beyond the diagram is left white.
  enum class PaintMode { Screen, Print };
  // Paints the cells that meet a content rectangle at their content positions.
  void PaintContent(QPainter& painter, const QRect& content, PaintMode mode = PaintMode::Screen);
  // Cells painted by the last paint; the benchmark shows that an edit repaints few.
  int CellsPainted() const { return cellsPainted_; }
  // The hint for the cell under the mouse ("R0 C1:  X0").
  const QString& HintText() const { return hint_; }
  // Drawn over the cells on screen; nullptr for none. It must outlive the view or be unset.
  void SetOverlay(CellOverlay* overlay);

  // ---- What the model reports ----
  // The cells changed: repaint those (the whole view after a change of shape).
  void GridChanged();
  // The cursor moved: show its cell, follow the selection, take the focus.
  void FollowCursor();
  // Columns were added or removed; after one added at the end the view scrolls there.
  void ColumnsChanged(bool addedAtEnd);

 signals:
  // The model reported changed cells (an edit, a file read, a preview).
  void gridChanged();
  // Any mouse press on the grid (the page hides the change box).
  void pressed();
  // A double click on a cell, or Enter on the cursor cell.
  void cellActivated(int row, int col);
  // The right button released over a cell, or the menu key: the popup at a global position.
  void menuRequested(const QPoint& globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Hit {
    int Row = -1;
    int Col = -1;
    bool Valid() const { return Row >= 0 && Col >= 0; }
  };
  Hit HitAt(const QPoint& viewportPosition) const;
  QRect ContentRect(const ladder::TGridRect& cells) const;
  void UpdateContentRect(const QRect& content);
  void UpdateCells(const ladder::TGridRect& cells);
  void UpdateScrollBars();
  void FollowSelection();
  void MoveCursorTo(const ladder::GridCell& cell, bool select);

  void PaintCell(QPainter& painter, int row, int col, const QRect& rect, bool vectors);
  void PaintTexts(QPainter& painter, const ladder::CellAppearance& cell, const QRect& rect);
  void PaintPictures(QPainter& painter, const ladder::CellAppearance& cell, const QRect& rect,
                     bool vectors);
  void PaintCursor(QPainter& painter, const QRect& content);
  const QFont& FontOfPoints(int points);
  int FittedPoints(const QString& text, const QRect& rect);
  const QPixmap& CachedPicture(ladder::PictureLayer layer, const QSize& size);

  ladder::LadderGrid& grid_;
  int cellWidth_;
  int rowHeight_;
  // Rows below this one were appended after the last zoom and keep the appended height.
  int uniformRows_;

  ladder::TGridRect shownSelection_;
  ladder::GridCell shownCursor_;
  bool dragging_ = false;
  ladder::GridCell anchor_;
  QString hint_;
  int cellsPainted_ = 0;

  QFont baseFont_;
  std::array<QFont, 32> fonts_;
  std::array<bool, 32> fontMade_{};
  QHash<quint64, QPixmap> pictures_;
  qreal picturesRatio_ = 0;
  CellOverlay* overlay_ = nullptr;
};

}  // namespace quarn::ui
