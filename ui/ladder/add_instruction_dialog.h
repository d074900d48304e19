// "Add Instruction to Ladder Diagram": any catalogue instruction, chosen in the tree, by API
// number or by mnemonic, with its operands, placed at the ladder's edit cursor. The rules are
// program_model::AddInstructionForm's; this dialog holds the controls.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "program_model/add_instruction_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace quarn::ladder {
class LadderEditor;
}

namespace quarn::ui {

class AddInstructionDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows a message (an information box unless a test replaces it).
  using MessageShower = std::function<void(const QString&)>;

  // The editor must outlive the dialog.
  explicit AddInstructionDialog(ladder::LadderEditor& editor, QWidget* parent = nullptr);

  void SetMessageShower(MessageShower shower) { showMessage_ = std::move(shower); }
  const program_model::AddInstructionForm& Form() const { return form_; }

  // The controls of operand group 1..4.
  struct OperandControls {
    QGroupBox* Group = nullptr;
    QLabel* Role = nullptr;
    QComboBox* Kind = nullptr;
    QLineEdit* Value = nullptr;
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    QWidget* IndexPanel = nullptr;
    QComboBox* Index = nullptr;
  };
  const OperandControls& Operand(int slot) const;

 private:
  void BuildTree(QTreeWidget* tree);
  QWidget* BuildOperandGroup(int slot);
  void TreeClicked(QTreeWidgetItem* item);
  void MnemonicTextChanged(const QString& text);
  void MnemonicEditingFinished();
  void ApiChosen(int index);
  void ApiEditingFinished();
  void Choose(const program_model::TInstructions& instruction);
  void ChoosePlaceholder();
  void ShowChosen();
  void KindChanged(int slot);
  void ValueLeft(int slot);
  void Step(int slot, int direction);
  void AddClicked();
  program_model::TOperandType KindOf(int slot) const;

  program_model::AddInstructionForm form_;
  ladder::LadderEditor& editor_;
  MessageShower showMessage_;
  bool showing_ = false;  // a message is up: leaving a box for it is no edit to check

  QTreeWidget* TreeViewInstructions_ = nullptr;
  QComboBox* cbxApiNum_ = nullptr;
  QComboBox* cbxApiName_ = nullptr;
  QPushButton* BtnAddInstruction_ = nullptr;
  QPushButton* BtnCancel_ = nullptr;
  QLabel* LabelOrAnd_ = nullptr;
  QLabel* lblInstructionDescription_ = nullptr;
  std::array<OperandControls, program_model::kSlotCount> operands_;
};

}  // namespace quarn::ui
