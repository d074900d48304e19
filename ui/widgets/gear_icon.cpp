/*
 * Draws a gear as one filled QPainterPath on a transparent square pixmap and wraps it in a QIcon.
 */
#include "ui/widgets/gear_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace quarn::ui {
namespace {

constexpr int kSide = 64;
constexpr int kTeeth = 8;
// Radii are in pixels from the centre of the 64-pixel square: tooth tops at 30 leave a 2-pixel
// margin.
constexpr double kOuterRadius = 30;
constexpr double kRootRadius = 22;
constexpr double kHoleRadius = 9;

QPainterPath GearOutline() {
  QPainterPath path;
  const QPointF centre(kSide / 2.0, kSide / 2.0);
  constexpr int kPointsPerTooth = 4;
  for (int point = 0; point < kTeeth * kPointsPerTooth; ++point) {
    // The 32 points are 11.25 degrees apart, so each tooth and its gap span 45 degrees.
    const double angle = 2 * std::numbers::pi * point / (kTeeth * kPointsPerTooth);
    // Two points on the tooth's top, two at its root.
    const double radius = (point % kPointsPerTooth) < 2 ? kOuterRadius : kRootRadius;
    const QPointF at = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    if (point == 0) {
      path.moveTo(at);
    } else {
      path.lineTo(at);
    }
  }
  path.closeSubpath();
  // The hole is a second subpath inside the outline; under the path's default odd-even fill the
  // area they share is left unpainted.
  path.addEllipse(centre, kHoleRadius, kHoleRadius);
  return path;
}

}  // namespace

QIcon GearIcon() {
  QPixmap pixmap(kSide, kSide);
  // A new QPixmap's contents are undefined, so it is cleared to transparent so that only the gear
  // shows.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(70, 70, 80));
  painter.drawPath(GearOutline());
  // Painting is ended before the pixmap is handed to QIcon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace quarn::ui
