/*
 * Builds the dialog as two columns of group boxes bound to a TAllParametersForm that the dialog
 * owns. Ticks, choices and editor texts write into the form as they change; each Add button calls
 * one of the form's Add members with the shared motor blocks, which is the only point where the
 * blocks change. The show boxes forward to the commands page at once. showEvent resynchronises on
 * every show: the groups' visibility from the page, the entry contacts, and each editor's text
 * after the form's FinishAll.
 */
#include "ui/motor/all_parameters_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "motor/motor_texts.h"
#include "ui/motor/entry_condition_box.h"
#include "ui/motor/motor_commands_page.h"
#include "ui/motor/motor_page_texts.h"
#include "ui/motor/value_editors.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace mt = motor_texts;
using motor::TAllEditor;

namespace {

// The go-until combo offers inputs 0 to 7; the index is the input number.
constexpr int kInputs = 8;
// Indexed by TAllEditor value, so the order must follow the enum; the static_assert keeps the
// count equal to kAllEditorCount.
constexpr const char* kEditorNames[] = {
    "editAllAccel",        "editAllDecel",         "editAllMaxSpeed",
    "editAllMinSpeed",     "editAllFullStepSpeed", "editAllAccelCurrent",
    "editAllDecelCurrent", "editAllWorkCurrent",   "editAllHoldCurrent"};
static_assert(std::size(kEditorNames) == motor::kAllEditorCount);

QGroupBox* Box(const char* name, const char* title, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

AllParametersDialog::AllParametersDialog(motor::TMotorBlocks& blocks, MotorCommandsPage& page,
                                         QWidget* parent)
    : QDialog(parent), blocks_(blocks), page_(page) {
  setObjectName(QStringLiteral("FormAllMotorControlRegisters"));
  setWindowTitle(ToQt(motor::texts::kAllParametersCaption));
  // The entry box works directly on the blocks' entry condition, not on the form.
  entry_ = new EntryConditionBox(blocks.Entry(), false, this);

  auto* left = new QVBoxLayout;
  left->addWidget(entry_);
  left->addWidget(BuildSpeed());
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(BuildCurrents());
  right->addWidget(BuildMicrostepAndInput());
  // Kept in addAll_ so AddAllButton can return it.
  addAll_ = Action("btnAddAllSettings", mt::kAddAll, &motor::TAllParametersForm::AddAll, this);
  right->addWidget(addAll_);
  right->addWidget(BuildShowBoxes());
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  // Closing applies nothing: the blocks change only through the Add buttons.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QString::fromLatin1(mt::kClose));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
}

QPushButton* AllParametersDialog::Action(
    const char* name, const char* caption,
    void (motor::TAllParametersForm::*add)(motor::TMotorBlocks&) const, QWidget* parent) {
  auto* button = MakeNamed<QPushButton>(name, caption, parent);
  button->setAutoDefault(false);
  // The form is read at click time, so the latest ticks and texts are used; the member is const on
  // the form and changes only the blocks.
  connect(button, &QPushButton::clicked, this, [this, add] { (form_.*add)(blocks_); });
  return button;
}

// A ticked box and its editor, bound to the form's editor.
QWidget* AllParametersDialog::EditorRow(TAllEditor editor, const char* box, const char* caption,
                                        QWidget* parent) {
  const auto index = static_cast<std::size_t>(editor);
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The full-step threshold goes with "Full Step Speed" Enable: it has a caption, not a box.
  QWidget* label = nullptr;
  // The full-step threshold gets a plain label, so its ticks_ slot stays null and EditorBox
  // returns nullptr for it.
  if (editor == TAllEditor::FullStepSpeed) {
    label = MakeNamed<QLabel>(box, caption, row);
  } else {
    ticks_[index] = MakeNamed<QCheckBox>(box, caption, row);
    ticks_[index]->setChecked(form_.Editor(editor).Ticked);
    connect(ticks_[index], &QCheckBox::toggled, this,
            [this, editor](bool ticked) { form_.Editor(editor).Ticked = ticked; });
    label = ticks_[index];
  }
  editors_[index] = new QLineEdit(ToQt(form_.Editor(editor).Text), row);
  editors_[index]->setObjectName(QString::fromLatin1(kEditorNames[index]));
  // Caps the field at the width of ten digits in its own font.
  editors_[index]->setMaximumWidth(
      editors_[index]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  layout->addWidget(label, 1);
  layout->addWidget(editors_[index]);
  QLineEdit* edit = editors_[index];
  // Each keystroke goes to the form's Edit. If the form keeps a different text, the field is reset
  // to it, but only when the two differ.
  connect(edit, &QLineEdit::textEdited, this, [this, editor, edit](const QString& text) {
    form_.Edit(editor, ToStd(text));
    if (edit->text() != ToQt(form_.Editor(editor).Text))
      edit->setText(ToQt(form_.Editor(editor).Text));
  });
  // On Enter or focus loss the form's Finish may rewrite the text, and the field always shows the
  // result.
  connect(edit, &QLineEdit::editingFinished, this, [this, editor, edit] {
    form_.Finish(editor);
    edit->setText(ToQt(form_.Editor(editor).Text));
  });
  return row;
}

// A ticked box with two choices; the first stands for 1 (Enable, Forward).
QWidget* AllParametersDialog::ChoiceRow(const char* name, const char* caption, bool& ticked,
                                        bool& first, const char* one, const char* zero,
                                        QWidget* parent) {
  // ticked and first are references into form_, which lives as long as the dialog, so the lambdas
  // may keep them.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = MakeNamed<QCheckBox>(name, caption, row);
  box->setChecked(ticked);
  auto* oneButton = new QRadioButton(QString::fromLatin1(one), row);
  auto* zeroButton = new QRadioButton(QString::fromLatin1(zero), row);
  oneButton->setObjectName(QString::fromLatin1(name) + QStringLiteral("1"));
  zeroButton->setObjectName(QString::fromLatin1(name) + QStringLiteral("0"));
  (first ? oneButton : zeroButton)->setChecked(true);
  layout->addWidget(box, 1);
  layout->addWidget(oneButton);
  layout->addWidget(zeroButton);
  connect(box, &QCheckBox::toggled, this, [&ticked](bool on) { ticked = on; });
  connect(oneButton, &QRadioButton::toggled, this, [&first](bool on) { first = on; });
  return row;
}

QWidget* AllParametersDialog::BuildSpeed() {
  QGroupBox* box = Box("grpSpeedSettings", mt::kSpeedBox, this);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(
      EditorRow(TAllEditor::Acceleration, "chbxSetAcceleration", mt::kSetAcceleration, box));
  layout->addWidget(
      EditorRow(TAllEditor::Deceleration, "chbxSetDeceleration", mt::kSetDeceleration, box));
  layout->addWidget(EditorRow(TAllEditor::MaxSpeed, "chbxSetMaxSpeed", mt::kSetMaxSpeed, box));
  layout->addWidget(EditorRow(TAllEditor::MinSpeed, "chbxSetMinSpeed", mt::kSetMinSpeed, box));
  layout->addWidget(ChoiceRow("chbxAutoMinSpeed", mt::kAutoMinSpeed, form_.SetAutoMinSpeed,
                              form_.AutoMinSpeedEnable, mt::kEnable, "Disable", box));
  layout->addWidget(ChoiceRow("chbxFullStep", mt::kFullStepBox, form_.SetFullStep,
                              form_.FullStepEnable, mt::kEnable, "Disable", box));
  // Placed right after the full-step choice, whose Enable it belongs to.
  layout->addWidget(
      EditorRow(TAllEditor::FullStepSpeed, "lblFullStepThreshold", mt::kFullStepThreshold, box));
  layout->addWidget(ChoiceRow("chbxSetDirection", mt::kSetDirection, form_.SetDirection,
                              form_.Forward, mt::kForward, mt::kBackward, box));
  layout->addWidget(Action("btnAddSpeedSettings", mt::kAddSpeed,
                           &motor::TAllParametersForm::AddSpeedSettings, box));
  return box;
}

QWidget* AllParametersDialog::BuildCurrents() {
  QGroupBox* box = Box("grpCurrentSettings", mt::kCurrentBox, this);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(
      EditorRow(TAllEditor::AccelCurrent, "chbxSetAccCurrent", mt::kSetAccCurrent, box));
  layout->addWidget(
      EditorRow(TAllEditor::DecelCurrent, "chbxSetDecCurrent", mt::kSetDecCurrent, box));
  layout->addWidget(
      EditorRow(TAllEditor::WorkCurrent, "chbxSetWorkCurrent", mt::kSetWorkCurrent, box));
  layout->addWidget(
      EditorRow(TAllEditor::HoldCurrent, "chbxSetHoldCurrent", mt::kSetHoldCurrent, box));
  layout->addWidget(Action("btnAddCurrentSettings", mt::kAddCurrent,
                           &motor::TAllParametersForm::AddCurrentSettings, box));
  return box;
}

QWidget* AllParametersDialog::BuildMicrostepAndInput() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  QGroupBox* micro = Box("grpMicrostepping", mt::kMicrostepBox, column);
  auto* microLayout = new QGridLayout(micro);
  auto* setMicro = MakeNamed<QCheckBox>("chbxSetMicrostep", mt::kSetMicrostep, micro);
  setMicro->setChecked(form_.SetMicrostep);
  connect(setMicro, &QCheckBox::toggled, this, [this](bool on) { form_.SetMicrostep = on; });
  microstep_ = new QComboBox(micro);
  microstep_->setObjectName(QStringLiteral("cbxAllMicrostepping"));
  for (std::string_view item : motor::texts::kBlockMicrosteps) microstep_->addItem(ToQt(item));
  microstep_->setCurrentIndex(form_.MicrostepIndex);
  // KeepValidChoice works with the remembered choice and reports the chosen index to the form
  // through the callback.
  KeepValidChoice(microstep_, microstepChoice_,
                  [this](int index) { form_.MicrostepIndex = index; });
  microLayout->addWidget(setMicro, 0, 0);
  microLayout->addWidget(microstep_, 0, 1);
  microLayout->addWidget(Action("btnAddMicrostepping", mt::kAddMicrostep,
                                &motor::TAllParametersForm::AddMicrostepping, micro),
                         1, 0, 1, 2);
  layout->addWidget(micro);

  QGroupBox* until = Box("grpGoUntilInput", mt::kGoUntilBox, column);
  auto* untilLayout = new QGridLayout(until);
  auto* setInput = MakeNamed<QCheckBox>("chbxSetGoUntilInput", mt::kSetGoUntilInput, until);
  setInput->setChecked(form_.SetGoUntilInput);
  connect(setInput, &QCheckBox::toggled, this, [this](bool on) { form_.SetGoUntilInput = on; });
  input_ = new QComboBox(until);
  input_->setObjectName(QStringLiteral("cbxAllGoUntilInput"));
  for (int item = 0; item < kInputs; ++item) input_->addItem(QString::number(item));
  input_->setCurrentIndex(form_.GoUntilInput);
  KeepValidChoice(input_, inputChoice_, [this](int index) { form_.GoUntilInput = index; });
  untilLayout->addWidget(setInput, 0, 0);
  untilLayout->addWidget(input_, 0, 1);
  untilLayout->addWidget(Action("btnSetGoUntilInput", mt::kSetGoUntilInput,
                                &motor::TAllParametersForm::AddGoUntilInput, until),
                         1, 0, 1, 2);
  layout->addWidget(until);
  return column;
}

QWidget* AllParametersDialog::BuildShowBoxes() {
  QGroupBox* box = Box("grpShowGroups", mt::kShowBox, this);
  auto* layout = new QVBoxLayout(box);
  // Four names and four captions match the four slots of shows_; the loop runs to kGroupCount,
  // which must not exceed them.
  static constexpr const char* kNames[] = {"chbxShowSpeed", "chbxShowMovement",
                                           "chbxShowMotorControl", "chbxShowInterruptions"};
  static constexpr const char* kCaptions[] = {mt::kShowSpeed, mt::kShowMovement,
                                              mt::kShowMotorControl, mt::kShowInterruptions};
  for (int group = 0; group < MotorCommandsPage::kGroupCount; ++group) {
    const auto index = static_cast<std::size_t>(group);
    shows_[index] = MakeNamed<QCheckBox>(kNames[index], kCaptions[index], box);
    // Ticking shows or hides the group on the page at once.
    connect(shows_[index], &QCheckBox::toggled, this,
            [this, group](bool shown) { page_.SetGroupShown(group, shown); });
    layout->addWidget(shows_[index]);
  }
  return box;
}

// On showing: the groups' visibility, the entry contacts filled as on the page, and the editors
// brought into the selected model's ranges.
void AllParametersDialog::showEvent(QShowEvent* event) {
  for (int group = 0; group < MotorCommandsPage::kGroupCount; ++group) {
    QCheckBox* box = shows_[static_cast<std::size_t>(group)];
    // Blocking signals keeps this sync from calling SetGroupShown back on the page.
    const QSignalBlocker quiet(box);
    box->setChecked(page_.GroupShown(group));
  }
  blocks_.Entry().FillContacts();
  // FinishAll may rewrite any text, so every editor, including the full-step threshold, is
  // refreshed from the form afterwards.
  form_.FinishAll();
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    editors_[i]->setText(ToQt(form_.Editor(static_cast<TAllEditor>(i)).Text));
  }
  QDialog::showEvent(event);
}

}  // namespace quarn::ui
