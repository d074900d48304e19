// The add-element dialog: the operand of a contact or coil chosen as a letter and a number, then
// placed at the edit cursor. The rules are ladder::AddElementForm's.
#pragma once

#include <QDialog>

#include "ladder/add_element_form.h"

class QComboBox;
class QPushButton;

namespace quarn::ladder {
class LadderEditor;
}

namespace quarn::ui {

class AddElementDialog : public QDialog {
  Q_OBJECT

 public:
  // kind: LD, LDI, OUT, LDF or LDP. The editor must outlive the dialog.
  AddElementDialog(std::uint8_t kind, ladder::LadderEditor& editor, QWidget* parent = nullptr);
  ~AddElementDialog() override;

  // The one dialog open at the moment, if any.
  static AddElementDialog* Current();

  QComboBox* Letters() const { return cboxContactName_; }
  QComboBox* Numbers() const { return cbxParameterNumbers_; }

 private:
  void LetterChanged();
  void FillNumbers();
  void AddClicked();

  ladder::AddElementForm form_;
  ladder::LadderEditor& editor_;
  QComboBox* cboxContactName_;
  QComboBox* cbxParameterNumbers_;
  QPushButton* BtnAddElement_;
  QPushButton* BtnCancel_;
};

}  // namespace quarn::ui
