/*
 * Draws the motor pages' pictures with QPainter, using points given as fractions of a rectangle so
 * each drawing scales with the widget or icon it fills. PaintGoUntil and PaintGoHome paint into a
 * rectangle they are given. The icon functions pass a painting lambda to PaintedIcon and draw
 * inside the largest centred square of the icon's rectangle. MotionPicture stores one code, uses
 * it to choose between the two diagrams, and sets its size hint, tooltip and painting from it. The
 * helpers At, Pen, Polyline, ArrowHead and Caption are shared by every drawing.
 */
#include "ui/motor/motion_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "motor/go_until.h"
#include "ui/widgets/painted_icon.h"

namespace quarn::ui {
namespace {

const QColor kInk(45, 45, 55);
const QColor kSignal(30, 90, 200);
const QColor kSpeed(20, 130, 60);
const QColor kHardStop(200, 40, 40);
const QColor kGuide(150, 150, 160);

// These bounds are the range ShowCode accepts for go-until diagrams; any other code falls back to
// kGoHome.
constexpr int kFirstGoUntil = 5;
constexpr int kLastGoUntil = 10;
constexpr int kGoHome = 0;

// A point of the rectangle given in fractions of its width and height.
QPointF At(const QRectF& r, double x, double y) {
  // Example: in a rectangle at (10, 20) that is 100 wide and 50 high, the fractions (0.5, 0.2) map
  // to (60, 30).
  return {r.left() + x * r.width(), r.top() + y * r.height()};
}

QPen Pen(const QColor& color, double width, Qt::PenStyle style = Qt::SolidLine) {
  return QPen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
}

// Every point is a fraction pair and is mapped through At before the line is drawn.
void Polyline(QPainter& painter, const QRectF& r, std::initializer_list<QPointF> fractions) {
  QPolygonF line;
  for (const QPointF& f : fractions) line << At(r, f.x(), f.y());
  painter.drawPolyline(line);
}

// direction should be a unit vector. across is that vector turned a quarter turn, so the base of
// the head lies size behind the tip and is 1.1 times size wide. The brush takes the pen's colour
// only while the head is filled and is then reset, so later shapes stay unfilled.
void ArrowHead(QPainter& painter, QPointF tip, QPointF direction, double size) {
  const QPointF across(-direction.y(), direction.x());
  QPolygonF head;
  head << tip << tip - direction * size + across * size * 0.55
       << tip - direction * size - across * size * 0.55;
  painter.setBrush(painter.pen().color());
  painter.drawPolygon(head);
  painter.setBrush(Qt::NoBrush);
}

void Caption(QPainter& painter, const QRectF& r, double x, double y, const QString& text) {
  QFont font = painter.font();
  // The text size follows the rectangle's height but never drops below 7 pixels; a picture 90
  // pixels high gets 9-pixel text. Caption leaves this font and the ink pen set on the painter.
  font.setPixelSize(std::max(7, static_cast<int>(r.height() * 0.11)));
  painter.setFont(font);
  painter.setPen(kInk);
  painter.drawText(At(r, x, y), text);
}

}  // namespace

// save at the start and restore at the end return the caller's pen, brush and font, which Caption
// and the pens below change.
void PaintGoUntil(QPainter& painter, const QRectF& rect, int code) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect, Qt::white);
  // The code is split into four flags. Codes 5 to 8 are a rising edge and 9 and 10 a falling edge.
  // Codes 5 and 6 stop smoothly. Odd codes show the input check. Codes 9 and 10 also run at
  // minimum speed. Example: code 7 is a rising edge with a hard stop and a check, and it is not a
  // release.
  const bool rising = code <= 8;
  const bool smooth = code == 5 || code == 6;
  const bool checked = code % 2 == 1;
  const bool release = code >= 9;
  // The line width grows with the height and is at least 1.2; a picture 90 pixels high gets 2.
  const double line = std::max(1.2, rect.height() / 45);
  const double x0 = 0.14;
  const double x1 = 0.96;
  // The time axis runs from x0 to x1. edge is the fraction at which the input changes and the
  // motor stops.
  const double edge = 0.6;

  Caption(painter, rect, 0.02, 0.27, QStringLiteral("IN"));
  Caption(painter, rect, 0.03, 0.8, QStringLiteral("v"));
  // The moment of the edge, across both traces.
  painter.setPen(Pen(kGuide, line * 0.7, Qt::DashLine));
  Polyline(painter, rect, {{edge, 0.05}, {edge, 0.95}});
  painter.setPen(Pen(kGuide, line * 0.7));
  Polyline(painter, rect, {{x0, 0.92}, {x1, 0.92}});

  // The input: low then high for a rising edge, high then low for a falling one.
  const double low = 0.36;
  // y grows downward, so high (0.1) is drawn above low (0.36).
  const double high = 0.1;
  const double before = rising ? low : high;
  const double after = rising ? high : low;
  painter.setPen(Pen(kSignal, line));
  Polyline(painter, rect, {{x0, before}, {edge, before}, {edge, after}, {x1, after}});
  const QPointF middle = At(rect, edge, (low + high) / 2);
  // The arrow sits halfway along the edge. It points up (negative y) for a rising edge and down
  // for a falling one.
  ArrowHead(painter, middle, QPointF(0, rising ? -1 : 1), rect.height() * 0.07);
  if (checked) {
    // The level is looked at before the motor starts.
    const QPointF look = At(rect, x0 + 0.05, before);
    // The check is drawn as a magnifier: a circle at the start of the input trace with a handle
    // going down and to the right.
    const double radius = rect.height() * 0.06;
    painter.setPen(Pen(kSignal, line * 0.8));
    painter.drawEllipse(look, radius, radius);
    painter.drawLine(look + QPointF(radius * 0.7, radius * 0.7),
                     look + QPointF(radius * 1.6, radius * 1.6));
  }

  // The speed: a ramp up to the top speed (a release runs at the minimum speed), then the stop.
  const double base = 0.92;
  // Smaller fractions are higher on screen, so a release's 0.76 shows a lower speed than the
  // normal 0.52.
  const double top = release ? 0.76 : 0.52;
  painter.setPen(Pen(kSpeed, line));
  if (release) {
    // A release jumps straight to its speed at x0. The normal case ramps up over 0.14 of the
    // width.
    Polyline(painter, rect, {{x0, base}, {x0, top}, {edge, top}});
  } else {
    Polyline(painter, rect, {{x0, base}, {x0 + 0.14, top}, {edge, top}});
  }
  // A smooth stop ramps down over 0.16 of the width after the edge. Otherwise a thicker red
  // vertical drop marks the hard stop, and the pen then goes back to the speed colour for the rest
  // of the line.
  if (smooth) {
    Polyline(painter, rect, {{edge, top}, {edge + 0.16, base}, {x1, base}});
  } else {
    painter.setPen(Pen(kHardStop, line * 1.3));
    Polyline(painter, rect, {{edge, top}, {edge, base}});
    painter.setPen(Pen(kSpeed, line));
    Polyline(painter, rect, {{edge, base}, {x1, base}});
  }
  painter.restore();
}

void PaintGoHome(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect, Qt::white);
  // The line is thicker relative to the height (height / 30) than in the go-until diagram, whose
  // default size is larger.
  const double line = std::max(1.2, rect.height() / 30);
  // The axis with its zero mark.
  painter.setPen(Pen(kInk, line));
  Polyline(painter, rect, {{0.08, 0.75}, {0.94, 0.75}});
  Polyline(painter, rect, {{0.16, 0.62}, {0.16, 0.88}});
  Caption(painter, rect, 0.11, 0.48, QStringLiteral("0"));
  // The carriage and the way back to zero.
  const QRectF carriage(At(rect, 0.66, 0.5), At(rect, 0.86, 0.72));
  painter.setBrush(QColor(220, 225, 235));
  painter.drawRect(carriage);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Pen(kSpeed, line));
  Polyline(painter, rect, {{0.62, 0.3}, {0.22, 0.3}});
  ArrowHead(painter, At(rect, 0.2, 0.3), QPointF(-1, 0), rect.height() * 0.12);
  painter.restore();
}

QIcon ArrowIcon(bool forward) {
  return PaintedIcon([forward](QPainter& painter, const QRectF& r) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Drawing in the largest centred square keeps the icon undistorted in a rectangle that is not
    // square.
    const double side = std::min(r.width(), r.height());
    const QRectF s(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    QPolygonF arrow;
    if (forward) {
      arrow << At(s, 0.2, 0.2) << At(s, 0.85, 0.5) << At(s, 0.2, 0.8);
    } else {
      arrow << At(s, 0.8, 0.2) << At(s, 0.15, 0.5) << At(s, 0.8, 0.8);
    }
    painter.drawPolygon(arrow);
  });
}

// Groups 0 to 2 have their own drawings. Any other value, including 3, draws the flash.
QIcon GroupIcon(int group) {
  return PaintedIcon([group](QPainter& painter, const QRectF& r) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = std::min(r.width(), r.height());
    const QRectF s(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    const double line = std::max(1.2, side / 12);
    painter.setPen(Pen(kInk, line));
    painter.setBrush(Qt::NoBrush);
    switch (group) {
      case 0: {  // speed: a gauge and its needle
        // Qt arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the
        // circle.
        painter.drawArc(QRectF(At(s, 0.1, 0.2), At(s, 0.9, 1.0)), 0, 180 * 16);
        painter.setPen(Pen(kHardStop, line));
        painter.drawLine(At(s, 0.5, 0.6), At(s, 0.78, 0.32));
        break;
      }
      case 1: {  // movement: a double arrow
        Polyline(painter, s, {{0.15, 0.5}, {0.85, 0.5}});
        ArrowHead(painter, At(s, 0.1, 0.5), QPointF(-1, 0), side * 0.22);
        ArrowHead(painter, At(s, 0.9, 0.5), QPointF(1, 0), side * 0.22);
        break;
      }
      case 2: {  // motor control: the motor with its shaft
        painter.drawEllipse(QRectF(At(s, 0.12, 0.2), At(s, 0.72, 0.8)));
        painter.drawEllipse(At(s, 0.42, 0.5), side * 0.08, side * 0.08);
        Polyline(painter, s, {{0.72, 0.5}, {0.92, 0.5}});
        break;
      }
      default: {  // interruptions: a flash
        painter.setPen(Pen(kHardStop, line));
        Polyline(painter, s, {{0.58, 0.08}, {0.3, 0.55}, {0.6, 0.5}, {0.38, 0.92}});
        break;
      }
    }
  });
}

QIcon AllParametersIcon() {
  return PaintedIcon([](QPainter& painter, const QRectF& r) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = std::min(r.width(), r.height());
    const QRectF s(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    const double line = std::max(1.2, side / 14);
    // Three sliders, the settings of a whole list.
    const double knobs[] = {0.65, 0.3, 0.5};
    for (int i = 0; i < 3; ++i) {
      const double y = 0.25 + 0.25 * i;
      painter.setPen(Pen(kInk, line));
      Polyline(painter, s, {{0.12, y}, {0.88, y}});
      painter.setBrush(kSignal);
      painter.drawEllipse(At(s, knobs[i], y), side * 0.08, side * 0.08);
      painter.setBrush(Qt::NoBrush);
    }
  });
}

// ---- The picture widget ----

MotionPicture::MotionPicture(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MotionPicture::ShowCode(int code) {
  // Codes outside 5..10 become 0, so paintEvent, sizeHint and PictureName only ever see the two
  // cases they handle.
  code_ = code >= kFirstGoUntil && code <= kLastGoUntil ? code : kGoHome;
  setToolTip(PictureName());
  update();
}

QString MotionPicture::PictureName() const {
  if (code_ == kGoHome) return QStringLiteral("GOHOME");
  // Go-until names come from motor::GoUntilPictureName; only the go-home name is fixed here.
  return QString::fromStdString(motor::GoUntilPictureName(code_));
}

// The go-home picture asks for less room than the go-until diagrams. With the Fixed vertical
// policy set in the constructor, the height hint is also the height the widget gets.
QSize MotionPicture::sizeHint() const { return code_ == kGoHome ? QSize(110, 44) : QSize(190, 90); }

void MotionPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The area is inset by half a pixel so the 1-pixel frame drawn at the end lands on whole pixels
  // inside the widget.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (code_ == kGoHome) {
    PaintGoHome(painter, area);
  } else {
    PaintGoUntil(painter, area, code_);
  }
  // The frame is drawn last, after the painting function has restored the painter, so it sets its
  // own pen.
  painter.setPen(QPen(kGuide, 1));
  painter.drawRect(area);
}

}  // namespace quarn::ui
