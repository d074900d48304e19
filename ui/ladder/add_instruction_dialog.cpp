/*
 * A dialog for choosing any catalogue instruction from the tree, the mnemonic box or the
 * API-number box, filling its operand groups, and placing it. Every choice goes through Choose or
 * ChoosePlaceholder, which update program_model::AddInstructionForm. ShowChosen then redraws all
 * controls from the form: Add's enabled state, the description, the hint, both boxes' selections
 * and every operand group. ShowItem selects items with signals blocked, so this redisplay never
 * feeds back into the choosing handlers. Operand edits go to the form for checking or stepping,
 * and Add has the form build the operands before the editor places the instruction.
 */
#include "ui/ladder/add_instruction_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ladder/ladder_editor.h"
#include "program_model/add_instruction_texts.h"
#include "program_model/catalogue.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

using program_model::AddInstructionForm;
using program_model::kSlotCount;
using program_model::TOperandType;
namespace texts = program_model::add_instruction_texts;

namespace {

// For example, ("cbxOperand", 2, "Type") gives "cbxOperand2Type".
QString Numbered(const char* name, int slot, const char* tail = "") {
  return QString::fromLatin1(name) + QString::number(slot) + QString::fromLatin1(tail);
}

QComboBox* EditableBox(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  // NoInsert keeps typed text out of the item list; ten characters set the box's least width.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(10);
  return box;
}

// Selects an item without reporting it, and keeps the text the user typed when none matches.
void ShowItem(QComboBox* box, int index) {
  // Signals stay blocked until the blocker goes out of scope at the end of this function.
  const QSignalBlocker quiet(box);
  const QString typed = box->currentText();
  box->setCurrentIndex(index);
  // Selecting index -1 empties an editable box's text, so the text the user typed is put back.
  if (index < 0) box->setEditText(typed);
}

}  // namespace

AddInstructionDialog::AddInstructionDialog(ladder::LadderEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName(QStringLiteral("FormAddLDMInstr"));
  setWindowTitle(ToQt(texts::kTitle));
  resize(1129, 550);
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  // Default shower: a modal information box parented to the dialog. SetMessageShower can replace
  // it.
  showMessage_ = [this](const QString& text) { QMessageBox::information(this, QString(), text); };

  TreeViewInstructions_ = new QTreeWidget(this);
  TreeViewInstructions_->setObjectName(QStringLiteral("TreeViewInstructions"));
  TreeViewInstructions_->setHeaderHidden(true);
  TreeViewInstructions_->setRootIsDecorated(true);
  TreeViewInstructions_->setMinimumWidth(430);
  BuildTree(TreeViewInstructions_);

  cbxApiNum_ = EditableBox("cbxApiNum", this);
  for (const std::string& item : program_model::ApiNumberItems()) cbxApiNum_->addItem(ToQt(item));
  cbxApiName_ = EditableBox("cbxApiName", this);
  for (const std::string& item : program_model::MnemonicItems()) cbxApiName_->addItem(ToQt(item));
  // Matches show in a popup rather than completing inline. Matching is case-sensitive, so
  // mnemonics match only as written.
  cbxApiName_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  cbxApiName_->completer()->setCaseSensitivity(Qt::CaseSensitive);
  BtnAddInstruction_ = MakeNamed<QPushButton>("BtnAddInstruction", texts::kAdd, this);
  BtnCancel_ = MakeNamed<QPushButton>("BtnCancel", texts::kCancel, this);
  // With auto-default off, Enter in a box does not press either button; it only ends the edit.
  for (QPushButton* button : {BtnAddInstruction_, BtnCancel_}) button->setAutoDefault(false);
  LabelOrAnd_ = new QLabel(this);
  LabelOrAnd_->setObjectName(QStringLiteral("LabelOrAnd"));
  LabelOrAnd_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  lblInstructionDescription_ =
      MakeNamed<QLabel>("lblInstructionDescription", texts::kChooseInstruction, this);
  lblInstructionDescription_->setWordWrap(true);

  auto* choice = new QGridLayout;
  choice->addWidget(new QLabel(ToQt(texts::kApiNumber), this), 0, 0);
  choice->addWidget(cbxApiNum_, 0, 1);
  choice->addWidget(BtnAddInstruction_, 0, 2);
  choice->addWidget(new QLabel(ToQt(texts::kApiName), this), 1, 0);
  choice->addWidget(cbxApiName_, 1, 1);
  choice->addWidget(BtnCancel_, 1, 2);
  choice->setColumnStretch(3, 1);
  auto* groups = new QGridLayout;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // Groups are placed two per row in slot order: slot 3 goes to row 1, column 0, and slot 4 to
    // row 1, column 1.
    groups->addWidget(BuildOperandGroup(slot), (slot - 1) / 2, (slot - 1) % 2);
  }
  auto* right = new QVBoxLayout;
  right->addLayout(choice);
  right->addWidget(LabelOrAnd_);
  right->addWidget(lblInstructionDescription_);
  right->addLayout(groups);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TreeViewInstructions_);
  layout->addLayout(right, 1);

  // A keyboard move reaches TreeClicked only through currentItemChanged. A click on the item that
  // is already current emits no change, so itemClicked chooses it again.
  connect(TreeViewInstructions_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { TreeClicked(item); });
  connect(TreeViewInstructions_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { TreeClicked(item); });
  // Typing chooses as soon as the text is an exact mnemonic. Editing-finished settles text that
  // matches none.
  connect(cbxApiName_, &QComboBox::editTextChanged, this,
          &AddInstructionDialog::MnemonicTextChanged);
  connect(cbxApiName_->lineEdit(), &QLineEdit::editingFinished, this,
          &AddInstructionDialog::MnemonicEditingFinished);
  // activated fires only on a user pick, not when ShowItem sets the index.
  connect(cbxApiNum_, &QComboBox::activated, this, &AddInstructionDialog::ApiChosen);
  connect(cbxApiNum_->lineEdit(), &QLineEdit::editingFinished, this,
          &AddInstructionDialog::ApiEditingFinished);
  connect(BtnAddInstruction_, &QPushButton::clicked, this, &AddInstructionDialog::AddClicked);
  connect(BtnCancel_, &QPushButton::clicked, this, &QDialog::reject);

  // ShowChosen then redisplays from the form's starting state, which can replace this first item.
  ShowItem(cbxApiName_, 0);
  ShowChosen();
  cbxApiName_->setFocus();
}

void AddInstructionDialog::BuildTree(QTreeWidget* tree) {
  QTreeWidgetItem* first = nullptr;
  for (const program_model::InstructionTreeGroup& group : program_model::InstructionTree()) {
    auto* node = new QTreeWidgetItem(tree, QStringList{ToQt(group.Title)});
    if (first == nullptr) first = node;
    for (const std::string& entry : group.Items) {
      auto* leaf = new QTreeWidgetItem(node, QStringList{ToQt(entry)});
      // The tooltip repeats the entry's full text, for entries wider than the tree.
      leaf->setToolTip(0, ToQt(entry));
    }
  }
  // Set before any signal is connected, so the first group becomes current without being chosen.
  tree->setCurrentItem(first);
}

QWidget* AddInstructionDialog::BuildOperandGroup(int slot) {
  // Slots are numbered from 1; operands_ is indexed from 0.
  OperandControls& c = operands_[static_cast<std::size_t>(slot - 1)];
  c.Group = new QGroupBox(ToQt(texts::kOperandGroup) + QString::number(slot), this);
  c.Group->setObjectName(Numbered("grbxOperand", slot));
  c.Role = new QLabel(QStringLiteral("S") + QString::number(slot), c.Group);
  c.Kind = new QComboBox(c.Group);
  c.Kind->setObjectName(Numbered("cbxOperand", slot, "Type"));
  c.Value = new QLineEdit(QStringLiteral("0"), c.Group);
  c.Value->setObjectName(Numbered("EditOperand", slot, "Value"));
  c.Up = new QToolButton(c.Group);
  c.Up->setObjectName(Numbered("UpDownOperand", slot, "Value1Up"));
  c.Up->setArrowType(Qt::UpArrow);
  c.Down = new QToolButton(c.Group);
  c.Down->setObjectName(Numbered("UpDownOperand", slot, "Value1Down"));
  c.Down->setArrowType(Qt::DownArrow);
  c.IndexPanel = new QWidget(c.Group);
  c.IndexPanel->setObjectName(Numbered("pnlOperand", slot, "Index"));
  c.Index = new QComboBox(c.IndexPanel);
  c.Index->setObjectName(Numbered("cbxOperand", slot, "Index"));
  for (const std::string& item : program_model::IndexItems()) c.Index->addItem(ToQt(item));
  auto* indexLayout = new QHBoxLayout(c.IndexPanel);
  indexLayout->setContentsMargins(0, 0, 0, 0);
  indexLayout->addWidget(new QLabel(ToQt(texts::kIndex), c.IndexPanel));
  indexLayout->addWidget(c.Index);
  // The index panel stays hidden until a chosen kind shows it, and the whole group stays hidden
  // until ShowChosen shows its slot.
  c.IndexPanel->hide();

  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  arrows->addWidget(c.Up);
  arrows->addWidget(c.Down);
  auto* layout = new QGridLayout(c.Group);
  layout->addWidget(c.Role, 0, 0);
  layout->addWidget(c.Kind, 0, 1);
  layout->addWidget(new QLabel(ToQt(texts::kValue), c.Group), 1, 0);
  layout->addWidget(c.Value, 1, 1);
  layout->addLayout(arrows, 1, 2);
  layout->addWidget(c.IndexPanel, 2, 0, 1, 3);
  c.Group->hide();

  // Each lambda captures its slot by value, so one handler serves all groups. activated ignores
  // ShowChosen's refills of the kind box.
  connect(c.Kind, &QComboBox::activated, this, [this, slot] { KindChanged(slot); });
  connect(c.Value, &QLineEdit::editingFinished, this, [this, slot] { ValueLeft(slot); });
  // Enter in a value box moves focus to Add instead of adding at once.
  connect(c.Value, &QLineEdit::returnPressed, BtnAddInstruction_,
          [this] { BtnAddInstruction_->setFocus(); });
  connect(c.Up, &QToolButton::clicked, this, [this, slot] { Step(slot, +1); });
  connect(c.Down, &QToolButton::clicked, this, [this, slot] { Step(slot, -1); });
  return c.Group;
}

const AddInstructionDialog::OperandControls& AddInstructionDialog::Operand(int slot) const {
  // Out-of-range slots are clamped, so 0 reads group 1 and any slot past kSlotCount reads the last
  // group.
  return operands_[static_cast<std::size_t>(std::clamp(slot, 1, kSlotCount) - 1)];
}

// ---- Choosing the instruction ----

void AddInstructionDialog::TreeClicked(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // An item whose text yields no mnemonic changes nothing.
  const auto mnemonic = program_model::MnemonicOfTreeItem(ToStd(item->text(0)));
  if (mnemonic) Choose(program_model::FindInstructionByMnemonic(*mnemonic));
}

void AddInstructionDialog::MnemonicTextChanged(const QString& text) {
  const program_model::TInstructions found = program_model::FindInstructionByMnemonic(ToStd(text));
  // An API number of 0 stands for "no instruction found", so text that matches no mnemonic leaves
  // the choice as it is while typing.
  if (found.ApiNumber != 0) Choose(found);
}

void AddInstructionDialog::MnemonicEditingFinished() {
  const QString text = cbxApiName_->currentText();
  if (text.isEmpty()) {
    // The instruction chosen is then the one named by that first item's text.
    ShowItem(cbxApiName_, 0);  // an emptied box goes back to its first item
    Choose(program_model::FindInstructionByMnemonic(ToStd(cbxApiName_->currentText())));
  } else {
    const program_model::TInstructions found =
        program_model::FindInstructionByMnemonic(ToStd(text));
    if (found.ApiNumber != 0) {
      Choose(found);
    } else {
      // Text that names no instruction makes the form select its placeholder, and ShowChosen
      // redisplays from that state.
      ChoosePlaceholder();
    }
  }
  // Focus goes to Add only when the form allows adding.
  if (BtnAddInstruction_->isEnabled()) BtnAddInstruction_->setFocus();
}

void AddInstructionDialog::ApiChosen(int index) {
  // Reads the picked item's text by the signal's index, not the edit text.
  const auto api = program_model::ReadApiNumberItem(ToStd(cbxApiNum_->itemText(index)));
  if (api) {
    Choose(program_model::FindInstructionByApi(*api));
  } else {
    ChoosePlaceholder();
  }
}

void AddInstructionDialog::ApiEditingFinished() {
  const auto api = program_model::ReadApiNumberItem(ToStd(cbxApiNum_->currentText()));
  const program_model::TInstructions found =
      api ? program_model::FindInstructionByApi(*api) : program_model::TInstructions{};
  if (found.ApiNumber != 0) {
    Choose(found);
  } else {
    ChoosePlaceholder();
  }
}

void AddInstructionDialog::Choose(const program_model::TInstructions& instruction) {
  form_.Select(instruction);
  ShowChosen();
}

void AddInstructionDialog::ChoosePlaceholder() {
  form_.SelectPlaceholder();
  ShowChosen();
}

// Every control is rewritten from the form, so whichever path made the choice, the dialog ends in
// the same state.
void AddInstructionDialog::ShowChosen() {
  BtnAddInstruction_->setEnabled(form_.AddEnabled());
  lblInstructionDescription_->setText(ToQt(form_.Description()));
  LabelOrAnd_->setText(ToQt(form_.Hint()));
  ShowItem(cbxApiName_, form_.MnemonicItem());
  ShowItem(cbxApiNum_, form_.ApiItem());
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const OperandControls& c = Operand(slot);
    const program_model::OperandSlotView view = form_.Slot(slot);
    c.Group->setVisible(view.Shown);
    // A hidden group keeps its old kind, value and index; AddClicked still reads it.
    if (!view.Shown) continue;
    c.Group->setTitle(ToQt(view.Caption));
    c.Kind->clear();
    for (const std::string& letter : view.Letters) c.Kind->addItem(ToQt(letter));
    // Each shown group restarts at its first kind, the form's value and the first index item.
    c.Kind->setCurrentIndex(0);
    c.Value->setText(ToQt(view.Value));
    c.IndexPanel->setVisible(view.IndexShown);
    c.Index->setCurrentIndex(0);
  }
}

// ---- Operands ----

TOperandType AddInstructionDialog::KindOf(int slot) const {
  const QComboBox* kind = Operand(slot).Kind;
  // A kind box with nothing selected counts as OpTypeEmpty.
  if (kind->currentIndex() < 0) return program_model::OpTypeEmpty;
  return program_model::OperandTypeOfName(ToStd(kind->itemText(kind->currentIndex())));
}

void AddInstructionDialog::KindChanged(int slot) {
  const OperandControls& c = Operand(slot);
  // Falls back to the first kind when none is selected.
  if (c.Kind->currentIndex() < 0 && c.Kind->count() > 0) c.Kind->setCurrentIndex(0);
  // KindChosen is static: the value and index visibility depend only on the kind, not on the
  // chosen instruction.
  const program_model::OperandSlotView view = AddInstructionForm::KindChosen(KindOf(slot));
  c.Value->setText(ToQt(view.Value));
  c.IndexPanel->setVisible(view.IndexShown);
  c.Index->setCurrentIndex(0);
  BtnAddInstruction_->setFocus();
}

void AddInstructionDialog::ValueLeft(int slot) {
  // The message box takes the focus from the value box: that is no second edit to check.
  if (showing_) return;
  const OperandControls& c = Operand(slot);
  const program_model::ValueOutcome outcome =
      form_.CheckValue(slot, KindOf(slot), ToStd(c.Value->text()));
  // Any replacement text from the form goes in before a message is shown.
  if (outcome.Text) c.Value->setText(ToQt(*outcome.Text));
  if (!outcome.Message.empty()) {
    // A modal box takes focus from the value box and fires its editing-finished again; the flag
    // makes that second call return at once.
    showing_ = true;
    showMessage_(ToQt(outcome.Message));
    showing_ = false;
  }
}

void AddInstructionDialog::Step(int slot, int direction) {
  const OperandControls& c = Operand(slot);
  const program_model::ValueOutcome outcome =
      form_.StepValue(slot, KindOf(slot), ToStd(c.Value->text()), direction);
  if (outcome.Text) c.Value->setText(ToQt(*outcome.Text));
  if (!outcome.Message.empty()) showMessage_(ToQt(outcome.Message));
}

void AddInstructionDialog::AddClicked() {
  // Adding stays refused while the form disallows it, even if the button could be pressed.
  if (!form_.AddEnabled()) return;
  std::array<AddInstructionForm::SlotEntry, kSlotCount> entries;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const OperandControls& c = Operand(slot);
    // Every slot is read, shown or not, as kind, value text and index text; it is the form that
    // decides which slots count.
    entries[static_cast<std::size_t>(slot - 1)] = {KindOf(slot), ToStd(c.Value->text()),
                                                   ToStd(c.Index->currentText())};
  }
  const program_model::AddOutcome outcome = form_.Add(entries);
  // When the form is not ready, the dialog stays open, with a message if the form gave one.
  if (!outcome.Ready) {
    if (!outcome.Message.empty()) showMessage_(ToQt(outcome.Message));
    return;
  }
  // The editor places the form's current instruction with the operands the form built, and only
  // then does the dialog close.
  editor_.PlaceInstruction(form_.Current(), outcome.Operands);
  accept();
}

}  // namespace quarn::ui
