// One parameter group of the "Motor control commands" page (speed, movement or motor control):
// its parameter selector, the value controls the chosen parameter needs, the "<<<" panel that
// collapses it, and Add, which inserts the parameter's block at the ladder cursor.
#pragma once

#include <QGroupBox>

#include "motor/parameter_groups.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace quarn::ui {

class ParameterGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  // The blocks must outlive the box.
  ParameterGroupBox(motor::TParameterGroupKind kind, motor::TMotorBlocks& blocks,
                    QWidget* parent = nullptr);

  // The group's name in its controls' names: "Speed", "Movement", "MotorControl".
  QString Part() const { return part_; }
  const motor::TParameterGroup& Group() const { return group_; }
  void Fill(const link::TDeviceDescription& description);

  QComboBox* Selector() const { return selector_; }
  QLineEdit* ValueEditor() const { return value_; }
  QLineEdit* TargetEditor() const { return target_; }
  QWidget* ChoicePanel() const { return choice_; }
  QRadioButton* ChoiceOne() const { return one_; }
  QRadioButton* ChoiceZero() const { return zero_; }
  QComboBox* MicrostepSelector() const { return microstep_; }
  QPushButton* AddButton() const { return add_; }
  QToolButton* CollapseButton() const { return collapse_; }

  // Add: the block of the chosen parameter at the ladder cursor.
  void AddBlock();

 signals:
  void collapseRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Bind();
  void Refresh();

  motor::TParameterGroup group_;
  motor::TMotorBlocks& blocks_;
  QString part_;
  motor::TRememberedChoice microstepChoice_;
  QComboBox* selector_ = nullptr;
  QLineEdit* value_ = nullptr;
  QLineEdit* target_ = nullptr;
  QWidget* choice_ = nullptr;
  QRadioButton* one_ = nullptr;
  QRadioButton* zero_ = nullptr;
  QComboBox* microstep_ = nullptr;
  QPushButton* add_ = nullptr;
  QToolButton* collapse_ = nullptr;
};

// The interruptions group: an entry of the model's list, its number, and Add.
class InterruptionGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit InterruptionGroupBox(motor::TMotorBlocks& blocks, QWidget* parent = nullptr);

  const motor::TInterruptionGroup& Group() const { return group_; }
  void Fill(const link::TDeviceDescription& description);
  QComboBox* Selector() const { return selector_; }
  QComboBox* NumberSelector() const { return numbers_; }
  QLineEdit* NumberEditor() const { return number_; }
  QPushButton* AddButton() const { return add_; }
  QToolButton* CollapseButton() const { return collapse_; }

 signals:
  void collapseRequested();

 private:
  void Refresh();

  motor::TInterruptionGroup group_;
  motor::TMotorBlocks& blocks_;
  QComboBox* selector_;
  QComboBox* numbers_;
  QLineEdit* number_;
  QPushButton* add_;
  QToolButton* collapse_;
};

}  // namespace quarn::ui
