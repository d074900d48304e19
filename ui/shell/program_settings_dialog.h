// The "Program Settings" dialog: the ladder compiler's two options and the pace of the status
// polling. Made afresh each time it opens, showing the settings in force; "Apply" stores them and
// keeps the dialog open, "OK" stores them and closes it, "Cancel" closes it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "shell/common_datas.h"
#include "shell/program_settings.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quarn::ui {

class TFormProgramSettings : public QDialog {
  Q_OBJECT

 public:
  // statusInterval is the status timer's interval in force; applyInterval gets the new one on
  // every "Apply" and "OK". settingsPath is the settings file the note names.
  TFormProgramSettings(shell::TCommonDatas& datas, int statusInterval,
                       const std::string& settingsPath, std::function<void(int)> applyInterval,
                       QWidget* parent = nullptr);

 private:
  void BuildControls(const std::string& settingsPath);
  void Apply();

  shell::TCommonDatas& datas_;
  std::function<void(int)> applyInterval_;
  shell::ProgramSettings model_;
  QCheckBox* chbxCompileLog_ = nullptr;
  QSpinBox* udMaxBlocks_ = nullptr;
  QRadioButton* rb200ms_ = nullptr;
  QRadioButton* rb10sec_ = nullptr;
  QPushButton* btnApply_ = nullptr;
};

}  // namespace quarn::ui
