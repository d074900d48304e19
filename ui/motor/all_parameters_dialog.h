// The "Set all parameters" dialog (TFormAllMotorControlRegisters): the entry condition, the
// speed, current, microstep and go-until settings to insert as blocks, and which groups the
// "Motor control commands" page shows. Exists only while it is shown.
#pragma once

#include <QDialog>
#include <array>

#include "motor/all_parameters_form.h"
#include "motor/value_editing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn::ui {

class EntryConditionBox;
class MotorCommandsPage;

class AllParametersDialog : public QDialog {
  Q_OBJECT

 public:
  // The blocks and the page must outlive the dialog.
  AllParametersDialog(motor::TMotorBlocks& blocks, MotorCommandsPage& page,
                      QWidget* parent = nullptr);

  const motor::TAllParametersForm& Form() const { return form_; }
  QLineEdit* Editor(motor::TAllEditor editor) const {
    return editors_[static_cast<std::size_t>(editor)];
  }
  // The box that ticks an editor; none for the full-step threshold.
  QCheckBox* EditorBox(motor::TAllEditor editor) const {
    return ticks_[static_cast<std::size_t>(editor)];
  }
  QCheckBox* ShowBox(int group) const { return shows_[static_cast<std::size_t>(group)]; }
  EntryConditionBox* Entry() const { return entry_; }
  QPushButton* AddAllButton() const { return addAll_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildSpeed();
  QWidget* BuildCurrents();
  QWidget* BuildMicrostepAndInput();
  QWidget* BuildShowBoxes();
  QWidget* EditorRow(motor::TAllEditor editor, const char* box, const char* caption,
                     QWidget* parent);
  QWidget* ChoiceRow(const char* name, const char* caption, bool& ticked, bool& first,
                     const char* one, const char* zero, QWidget* parent);
  QPushButton* Action(const char* name, const char* caption,
                      void (motor::TAllParametersForm::*add)(motor::TMotorBlocks&) const,
                      QWidget* parent);

  motor::TMotorBlocks& blocks_;
  MotorCommandsPage& page_;
  motor::TAllParametersForm form_;
  EntryConditionBox* entry_ = nullptr;
  std::array<QLineEdit*, motor::kAllEditorCount> editors_{};
  std::array<QCheckBox*, motor::kAllEditorCount> ticks_{};
  std::array<QCheckBox*, 4> shows_{};
  QComboBox* microstep_ = nullptr;
  QComboBox* input_ = nullptr;
  motor::TRememberedChoice microstepChoice_;
  motor::TRememberedChoice inputChoice_;
  QPushButton* addAll_ = nullptr;
};

}  // namespace quarn::ui
