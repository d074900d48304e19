/*
 * Wraps a painting function in a QIcon engine: every pixmap request paints into a fresh
 * transparent buffer at the asked size and scale, and disabled icons are drawn at reduced opacity.
 */
#include "ui/widgets/painted_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace quarn::ui {
namespace {

class PaintedIconEngine final : public QIconEngine {
 public:
  explicit PaintedIconEngine(IconPainter paint) : paint_(std::move(paint)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // Saving and restoring keeps the faded opacity from leaking into the caller's painter.
    painter->save();
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    paint_(*painter, rect);
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // A 16x16 request at scale 2 gives a 32x32 buffer with ratio 2, so painting stays in 16x16
    // logical coordinates.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }

 private:
  IconPainter paint_;
};

}  // namespace

QIcon PaintedIcon(IconPainter paint) { return QIcon(new PaintedIconEngine(std::move(paint))); }

}  // namespace quarn::ui
