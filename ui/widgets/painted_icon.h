// An icon drawn by a painting function at whatever size and pixel density it is asked for, so
// that it stays sharp everywhere; disabled, it is drawn faded.
#pragma once

#include <QIcon>
#include <QRectF>
#include <functional>

class QPainter;

namespace quarn::ui {

using IconPainter = std::function<void(QPainter&, const QRectF&)>;

QIcon PaintedIcon(IconPainter paint);

}  // namespace quarn::ui
