// The motor pages' pictures, drawn as vectors: the six go-until diagrams, the go-home picture,
// the arrows of the direction buttons and the icons of the parameter groups.
#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace quarn::ui {

// A go-until diagram: the input above, the motor's speed below, for codes 5 to 10 (rising or
// falling edge, smooth or hard stop, the input's level checked at the start or not).
void PaintGoUntil(QPainter& painter, const QRectF& rect, int code);
// The go-home picture: the carriage going back to the zero mark of the axis.
void PaintGoHome(QPainter& painter, const QRectF& rect);

QIcon ArrowIcon(bool forward);
// The parameter groups' icon buttons: 0 speed, 1 movement, 2 motor control, 3 interruptions.
QIcon GroupIcon(int group);
// The "Set all parameters" button.
QIcon AllParametersIcon();

// A widget that shows one picture at its size; its name says which ("GOUNTIL_CMD5",
// "GOHOME").
class MotionPicture : public QWidget {
  Q_OBJECT

 public:
  explicit MotionPicture(QWidget* parent = nullptr);

  // A go-until code 5 to 10, or 0 for the go-home picture.
  void ShowCode(int code);
  int Code() const { return code_; }
  QString PictureName() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int code_ = 0;
};

}  // namespace quarn::ui
