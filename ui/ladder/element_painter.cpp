/*
 * Draws the ladder element pictures and the zoom and print glyphs as QPainter vectors, scaled to
 * any rectangle. A Canvas maps design-grid coordinates onto a cell and picks a line width from the
 * scale. It draws straight lines pixel-snapped without antialiasing, and slants, ellipses, arrows
 * and words with it. Draw chooses the strokes for each picture, and PaintElements walks a cell's
 * layers. Icons pack their picture list into an int, which the PaintedIcon callback unpacks when
 * it paints.
 */
#include "ui/ladder/element_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>

#include "program_model/element_kinds.h"
#include "ui/widgets/painted_icon.h"

namespace quarn::ui {

using ladder::ElementPicture;
using ladder::PictureLayer;
using ladder::PictureTone;

namespace {

// The wire's design row is the same on every picture, so wires in neighbouring cells join.
constexpr double kWire = 35;
// Contacts: the two bars of the symbol and their height.
constexpr double kBarLeft = 27;
constexpr double kBarRight = 43;
// The bars run 10 units above and below the wire, which centres the contact on it.
constexpr double kBarTop = 25;
constexpr double kBarBottom = 45;
// Apply-instruction boxes and comparison brackets.
constexpr double kBoxTop = 4;
constexpr double kBoxBottom = 46;
// This gap lies between the box's sides and the cell edges, and the wire crosses it to reach a
// side.
constexpr double kBoxInset = 7;
constexpr double kBracketTick = 5;

const QColor kEdgeMarks(185, 185, 185);

// Maps the design grid onto a cell and draws in it.
class Canvas {
 public:
  // Each axis is stretched on its own. A 140 x 98 cell gives sx_ = sy_ = 2 and a line width of
  // round(2.6) = 3, while a 70 x 49 cell gives round(1.3) = 1.
  Canvas(QPainter& painter, const QRectF& cell, const QColor& color)
      : painter_(painter), cell_(cell) {
    sx_ = cell.width() / kDesignWidth;
    sy_ = cell.height() / kDesignHeight;
    // Thin on small cells, bolder on large ones, never below one device pixel.
    width_ = std::max(1.0, std::round(1.3 * std::min(sx_, sy_)));
    pen_ = QPen(color, width_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  }

  double X(double u) const { return cell_.left() + u * sx_; }
  double Y(double v) const { return cell_.top() + v * sy_; }
  double LineWidth() const { return width_; }

  // Horizontal and vertical lines snap to the pixel grid so that they stay crisp.
  void HLine(double u1, double u2, double v, double widthFactor = 1) {
    // widthFactor thickens a single line, as with the common bus's doubled rail, and the snap
    // follows the final width.
    const double w = width_ * widthFactor;
    const double y = Snap(Y(v), w);
    Straight(QPointF(X(u1), y), QPointF(X(u2), y), w);
  }
  void VLine(double u, double v1, double v2, double widthFactor = 1) {
    const double w = width_ * widthFactor;
    const double x = Snap(X(u), w);
    Straight(QPointF(x, Y(v1)), QPointF(x, Y(v2)), w);
  }
  // A vertical line on the cell's left edge, kept inside the cell.
  void LeftEdge(double v1, double v2, double widthFactor = 1) {
    // The stroke moves right by half its width; if it were centred on the edge, half of it would
    // fall into the neighbouring cell.
    const double w = width_ * widthFactor;
    Straight(QPointF(cell_.left() + w / 2, Y(v1)), QPointF(cell_.left() + w / 2, Y(v2)), w);
  }
  void Slant(double u1, double v1, double u2, double v2) {
    // Each drawing call sets the antialiasing hint it needs, because straight lines switch it off
    // on the same shared painter.
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(pen_);
    painter_.drawLine(QPointF(X(u1), Y(v1)), QPointF(X(u2), Y(v2)));
  }
  void Ellipse(double u1, double v1, double u2, double v2) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QRectF(QPointF(X(u1), Y(v1)), QPointF(X(u2), Y(v2))));
  }
  // An arrow along the middle of a contact, pointing up or down.
  void Arrow(double u, double from, double to) {
    Slant(u, from, u, to);
    // head is the offset from tip to base in design units. It is +5 when the arrow points up (to
    // is above from), putting the base below the tip, and -5 when it points down.
    const double head = (to < from ? 1 : -1) * 5;
    QPainterPath path;
    path.moveTo(X(u), Y(to));
    path.lineTo(X(u - 4), Y(to + head));
    path.lineTo(X(u + 4), Y(to + head));
    path.closeSubpath();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pen_.color());
    painter_.drawPath(path);
    painter_.setBrush(Qt::NoBrush);
  }
  void Word(const QString& text, double u1, double v1, double u2, double v2) {
    QFont font = painter_.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(8 * std::min(sx_, sy_)))));
    font.setBold(true);
    painter_.setFont(font);
    painter_.setPen(pen_.color());
    painter_.drawText(QRectF(QPointF(X(u1), Y(v1)), QPointF(X(u2), Y(v2))), Qt::AlignCenter, text);
  }

 private:
  // A 1-pixel line at 12.7 moves to 12.5 and fills exactly pixel row 12. A 2-pixel line moves to
  // 13 and covers rows 12 and 13, so neither line is smeared over three rows.
  static double Snap(double at, double width) {
    // An odd width is centred on a pixel's middle, an even one on its edge.
    const bool odd = static_cast<int>(std::lround(width)) % 2 == 1;
    return odd ? std::floor(at) + 0.5 : std::round(at);
  }
  void Straight(QPointF a, QPointF b, double width) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QPen pen = pen_;
    pen.setWidthF(width);
    painter_.setPen(pen);
    painter_.drawLine(a, b);
  }

  QPainter& painter_;
  QRectF cell_;
  double sx_ = 1;
  double sy_ = 1;
  double width_ = 1;
  QPen pen_;
};

// The wire runs from the left edge to the first bar and from the second bar to the right edge; the
// gap between the bars holds the slant or the edge arrows.
void ContactBars(Canvas& c) {
  c.HLine(0, kBarLeft, kWire);
  c.VLine(kBarLeft, kBarTop, kBarBottom);
  c.VLine(kBarRight, kBarTop, kBarBottom);
  c.HLine(kBarRight, kDesignWidth, kWire);
}

// This draws the box's left side at kBoxInset, with the top and bottom edges running to right and
// the wire entering from the left. PaintElements passes a shorter right when the same cell also
// closes the box.
void BoxStart(Canvas& c, double right) {
  c.HLine(0, kBoxInset, kWire);
  c.VLine(kBoxInset, kBoxTop, kBoxBottom);
  c.HLine(kBoxInset, right, kBoxTop);
  c.HLine(kBoxInset, right, kBoxBottom);
}

// This draws the box's right side, kBoxInset in from the right edge, with the top and bottom edges
// starting at left.
void BoxEnd(Canvas& c, double left) {
  const double side = kDesignWidth - kBoxInset;
  c.HLine(left, side, kBoxTop);
  c.HLine(left, side, kBoxBottom);
  c.VLine(side, kBoxTop, kBoxBottom);
}

void Draw(Canvas& c, ElementPicture picture) {
  const double right = kDesignWidth;
  switch (picture) {
    case ElementPicture::Nothing:
      break;
    case ElementPicture::CommonBus:
      c.LeftEdge(0, kDesignHeight, 2);
      break;
    case ElementPicture::HLine:
      c.HLine(0, right, kWire);
      break;
    case ElementPicture::VLine1:
      c.LeftEdge(kWire, kDesignHeight);
      break;
    case ElementPicture::VLine2:
      c.LeftEdge(0, kWire);
      break;
    case ElementPicture::OpenContact:
      ContactBars(c);
      break;
    case ElementPicture::CloseContact:
      ContactBars(c);
      c.Slant(kBarLeft - 4, kBarBottom + 1, kBarRight + 4, kBarTop - 1);
      break;
    case ElementPicture::RisingEdge:
      ContactBars(c);
      // The arrow sits in design column 35, halfway between the bars at 27 and 43, and stops one
      // unit short of each bar end.
      c.Arrow(35, kBarBottom - 1, kBarTop + 1);
      break;
    case ElementPicture::FallingEdge:
      ContactBars(c);
      c.Arrow(35, kBarTop + 1, kBarBottom - 1);
      break;
    case ElementPicture::Coil:
      c.HLine(0, 24, kWire);
      c.Ellipse(24, 25, 46, 45);
      c.HLine(46, right, kWire);
      break;
    case ElementPicture::Inverse:
      c.HLine(0, right, kWire);
      c.Slant(29, 45, 41, 25);
      break;
    case ElementPicture::InstrStart:
      BoxStart(c, right);
      break;
    case ElementPicture::InstrMiddle:
      // Middle cells carry only the box's top and bottom edges, across the full width.
      c.HLine(0, right, kBoxTop);
      c.HLine(0, right, kBoxBottom);
      break;
    case ElementPicture::InstrEnd:
      BoxEnd(c, 0);
      break;
    case ElementPicture::TransStart:
      // An open bracket is the left side with short kBracketTick ticks in place of the full top
      // and bottom edges.
      c.HLine(0, kBoxInset, kWire);
      c.VLine(kBoxInset, kBoxTop, kBoxBottom);
      c.HLine(kBoxInset, kBoxInset + kBracketTick, kBoxTop);
      c.HLine(kBoxInset, kBoxInset + kBracketTick, kBoxBottom);
      break;
    case ElementPicture::TransEnd: {
      const double side = right - kBoxInset;
      c.VLine(side, kBoxTop, kBoxBottom);
      c.HLine(side - kBracketTick, side, kBoxTop);
      c.HLine(side - kBracketTick, side, kBoxBottom);
      c.HLine(side, right, kWire);
      break;
    }
    case ElementPicture::Placeholder:
      ContactBars(c);
      c.Word(QStringLiteral("TEMP"), 0, 2, right, kBarTop - 1);
      break;
    case ElementPicture::CellEdges: {
      // Small ticks at the middle of the left and right edges: where cells meet, apart from
      // the wire row so that they never read as a wire.
      const double middle = kDesignHeight / 2;
      // The ticks sit half a unit inside each edge so they are not clipped, 3 units either side of
      // row 24.5, well above the wire.
      c.VLine(0.5, middle - 3, middle + 3);
      c.VLine(right - 0.5, middle - 3, middle + 3);
      break;
    }
  }
}

// Up to four pictures packed in an int, 8 bits each, first in the lowest bits.
constexpr int kPictureBits = 8;

int PackPictures(std::initializer_list<ElementPicture> pictures) {
  int packed = 0;
  int shift = 0;
  for (ElementPicture picture : pictures) {
    // Each picture is stored plus one, so a picture whose value is zero still gives a nonzero
    // byte; the unpacking loop stops at zero and subtracts the one again. Pictures with values 2
    // and 5 pack to 3 | (6 << 8) = 1539.
    packed |= (static_cast<int>(picture) + 1) << shift;
    shift += kPictureBits;
  }
  return packed;
}

// Elements drawn in the middle of an icon's square, in the pictures' proportions.
void PaintElementIcon(QPainter& painter, const QRectF& rect, int packed) {
  // The cell keeps the 70:49 proportion across the icon's full width, is centred, then raised by
  // 8% of the height. For a 32 x 32 icon it is 22.4 high, with its top at 16 - 11.2 - 2.56 = 2.24.
  const double height = rect.width() * kDesignHeight / kDesignWidth;
  const QRectF cell(rect.left(), rect.center().y() - height / 2 - rect.height() * 0.08,
                    rect.width(), height);
  std::array<PictureLayer, 4> layers{};
  std::size_t count = 0;
  // Unpacking stops at the first zero byte or after four layers, and every layer takes the plain
  // tone.
  for (; packed != 0 && count < layers.size(); packed >>= kPictureBits) {
    layers[count++] = {static_cast<ElementPicture>((packed & 0xFF) - 1), PictureTone::Plain};
  }
  PaintElements(painter, cell, std::span<const PictureLayer>(layers.data(), count));
}

void Magnifier(QPainter& painter, const QRectF& r, const QColor& color) {
  const double side = std::min(r.width(), r.height());
  QPen pen(color, std::max(1.0, side / 10), Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPointF centre(r.left() + side * 0.42, r.top() + side * 0.42);
  const double radius = side * 0.28;
  painter.drawEllipse(centre, radius, radius);
  pen.setWidthF(std::max(1.5, side / 7));
  painter.setPen(pen);
  painter.drawLine(centre + QPointF(radius * 0.72, radius * 0.72),
                   QPointF(r.left() + side * 0.9, r.top() + side * 0.9));
}

void PaintGlyph(QPainter& painter, const QRectF& rect, int which) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink(45, 45, 55);
  const double side = std::min(rect.width(), rect.height());
  const QRectF r(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  const QPointF centre(r.left() + side * 0.42, r.top() + side * 0.42);
  const double arm = side * 0.15;
  QPen pen(ink, std::max(1.0, side / 11), Qt::SolidLine, Qt::RoundCap);
  switch (static_cast<Glyph>(which)) {
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
    case Glyph::ZoomReset:
      Magnifier(painter, r, ink);
      painter.setPen(pen);
      // ZoomReset puts a small circle in the lens, ZoomOut a minus, and ZoomIn adds the vertical
      // stroke that makes a plus.
      if (static_cast<Glyph>(which) == Glyph::ZoomReset) {
        painter.drawEllipse(centre, arm * 0.35, arm * 0.35);
        break;
      }
      painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
      if (static_cast<Glyph>(which) == Glyph::ZoomIn) {
        painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
      }
      break;
    case Glyph::Printer: {
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      painter.setBrush(Qt::white);
      // Paper going in at the top, the body, and the printed sheet coming out.
      painter.drawRect(
          QRectF(r.left() + side * 0.28, r.top() + side * 0.1, side * 0.44, side * 0.3));
      painter.setBrush(QColor(200, 205, 215));
      painter.drawRoundedRect(
          QRectF(r.left() + side * 0.1, r.top() + side * 0.38, side * 0.8, side * 0.34),
          side * 0.06, side * 0.06);
      painter.setBrush(Qt::white);
      painter.drawRect(
          QRectF(r.left() + side * 0.26, r.top() + side * 0.58, side * 0.48, side * 0.32));
      break;
    }
  }
}

bool Has(std::span<const PictureLayer> layers, ElementPicture picture, PictureTone tone) {
  return std::any_of(layers.begin(), layers.end(), [&](const PictureLayer& layer) {
    return layer.Picture == picture && layer.Tone == tone;
  });
}

}  // namespace

QColor ToneColor(PictureTone tone) {
  switch (tone) {
    case PictureTone::Green:
      return QColor(0, 165, 0);
    case PictureTone::Red:
      return QColor(225, 0, 0);
    case PictureTone::Plain:
      break;
  }
  return QColor(25, 25, 25);
}

void PaintElement(QPainter& painter, const QRectF& cell, ElementPicture picture, PictureTone tone) {
  // Cell-edge ticks in the plain tone use the light grey so they stay fainter than wires; a green
  // or red tone keeps its own colour.
  const QColor color = picture == ElementPicture::CellEdges && tone == PictureTone::Plain
                           ? kEdgeMarks
                           : ToneColor(tone);
  Canvas canvas(painter, cell, color);
  Draw(canvas, picture);
}

void PaintElements(QPainter& painter, const QRectF& cell, std::span<const PictureLayer> layers) {
  for (const PictureLayer& layer : layers) {
    // A start and end of the same tone in one cell are drawn once, at the start layer, as a box
    // with both sides inset to 7 and 63. The end layer is then skipped, and layers of other tones
    // draw on their own.
    const bool closedBox = Has(layers, ElementPicture::InstrStart, layer.Tone) &&
                           Has(layers, ElementPicture::InstrEnd, layer.Tone);
    if (closedBox && layer.Picture == ElementPicture::InstrEnd) continue;
    if (closedBox && layer.Picture == ElementPicture::InstrStart) {
      Canvas canvas(painter, cell, ToneColor(layer.Tone));
      BoxStart(canvas, kDesignWidth - kBoxInset);
      BoxEnd(canvas, kBoxInset);
      continue;
    }
    PaintElement(painter, cell, layer.Picture, layer.Tone);
  }
}

// Packing lets the callback capture a plain value, so the list given here does not have to outlive
// the icon.
QIcon ElementIcon(std::initializer_list<ElementPicture> pictures) {
  const int packed = PackPictures(pictures);
  return PaintedIcon(
      [packed](QPainter& painter, const QRectF& rect) { PaintElementIcon(painter, rect, packed); });
}

QIcon ElementKindIcon(std::uint8_t kind) {
  return ElementIcon({ladder::PictureOfImageName(program_model::ElementImageOfCode(kind))});
}

QIcon GlyphIcon(Glyph glyph) {
  return PaintedIcon([glyph](QPainter& painter, const QRectF& rect) {
    PaintGlyph(painter, rect, static_cast<int>(glyph));
  });
}

}  // namespace quarn::ui
