// How the ladder diagram goes onto paper: the grid is painted strip by strip, each strip as many
// rows as the view shows, and the strips are stacked down each page, scaled to the page width.
#pragma once

namespace quarn::ladder {

// Printer pages are framed by fixed margins in printer dots.
inline constexpr int kPrintLeft = 100;
inline constexpr int kPrintTop = 200;

struct PrintInput {
  int PictureWidth = 0;  // the grid's client area
  int VisibleRows = 0;   // rows the view shows in full
  int RowHeight = 0;     // height of row 0
  int RowCount = 0;      // rows of the diagram
  int PrinterDpiY = 0;   // printer dots per inch, vertically
  int ScreenDpi = 0;     // screen dots per inch
  int PageWidth = 0;     // printer page, in dots
  int PageHeight = 0;
};

struct PrintRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

struct PrintPlace {
  int Page = 0;  // from 0
  PrintRect Rect;

  friend bool operator==(const PrintPlace&, const PrintPlace&) = default;
};

class PrintLayout {
 public:
  explicit PrintLayout(const PrintInput& input);

  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  int RowsPerStrip() const { return rowsPerStrip_; }
  int Strips() const { return strips_; }
  // Printer dots per screen dot (vertically); at least 1.
  int Ratio() const { return ratio_; }
  // Page width for the picture over picture width.
  double XScale() const { return xScale_; }
  // At least 1, so that a strip taller than the page still gets a page of its own.
  int StripsPerPage() const { return stripsPerPage_; }
  int Pages() const;
  // The first row a strip shows.
  int FirstRow(int strip) const { return strip * rowsPerStrip_; }
  // Where strip j goes: its page and its rectangle on that page.
  PrintPlace Place(int strip) const;

 private:
  int pictureWidth_;
  int pictureHeight_;
  int rowsPerStrip_;
  int strips_;
  int ratio_;
  double xScale_;
  int stripsPerPage_;
};

}  // namespace quarn::ladder
