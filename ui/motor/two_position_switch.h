// A track bar used as a two-position switch, with the text of the position it stands at.
#pragma once

#include <QWidget>
#include <string_view>

#include "motor/motor_texts.h"

class QLabel;
class QSlider;

namespace quarn::ui {

class TwoPositionSwitch : public QWidget {
  Q_OBJECT

 public:
  // The slider is named `name`, its text `name` + "Text".
  TwoPositionSwitch(const char* name, motor::texts::SwitchTexts texts, int position,
                    QWidget* parent = nullptr);

  int Position() const;
  // Moves the switch as the controller's answers say; tells no one.
  void SetPosition(int position);
  QSlider* Slider() const { return slider_; }
  QLabel* Text() const { return text_; }

 signals:
  // The user moved the switch.
  void positionChanged(int position);

 private:
  void ShowText();

  motor::texts::SwitchTexts texts_;
  QSlider* slider_;
  QLabel* text_;
};

}  // namespace quarn::ui
