/*
 * Qt widgets for the motor parameter groups. ParameterGroupBox wraps a group of one kind (speed,
 * movement or motor control) and InterruptionGroupBox wraps the interruptions group. Each widget
 * passes user edits to its group model, then redraws itself from the model's view in Refresh, so
 * the model holds the values rather than the widgets. Fill loads a device description into the
 * model and refreshes. Add turns the current choice into blocks through TMotorBlocks. The collapse
 * buttons only emit collapseRequested and leave placement to the page.
 */
#include "ui/motor/parameter_group_box.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <functional>
#include <string_view>

#include "motor/motor_texts.h"
#include "program_model/catalogue.h"
#include "ui/motor/motor_page_texts.h"
#include "ui/motor/value_editors.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace mt = motor_texts;
using motor::TParameterGroupKind;

namespace {

// Gives the object-name suffix for each kind, as in "cbxParameterStgsSpeed". The empty fallback is
// reached only for a value outside the three cases.
QString PartOf(TParameterGroupKind kind) {
  switch (kind) {
    case TParameterGroupKind::Speed:
      return QStringLiteral("Speed");
    case TParameterGroupKind::Movement:
      return QStringLiteral("Movement");
    case TParameterGroupKind::MotorControl:
      return QStringLiteral("MotorControl");
  }
  return {};
}

const char* TitleOf(TParameterGroupKind kind) {
  switch (kind) {
    case TParameterGroupKind::Speed:
      return mt::kSpeedSettings;
    case TParameterGroupKind::Movement:
      return mt::kMovementSettings;
    case TParameterGroupKind::MotorControl:
      return mt::kMotorControlSettings;
  }
  return "";
}

QComboBox* MakeSelector(const QString& name, QWidget* parent) {
  auto* selector = new QComboBox(parent);
  selector->setObjectName(name);
  // The box is editable so a caption can be typed. NoInsert keeps typed text out of the list and
  // leaves the group to decide what it matches.
  selector->setEditable(true);
  selector->setInsertPolicy(QComboBox::NoInsert);
  // The longest captions ("GO UNTIL; FRONT; HARD STOP") show in the list, not in the box.
  selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  selector->setMinimumContentsLength(16);
  return selector;
}

QLineEdit* MakeEditor(const QString& name, QWidget* parent) {
  auto* editor = new QLineEdit(parent);
  editor->setObjectName(name);
  // The editor is wide enough for the widest 32-bit integer text, plus 14 pixels for the frame and
  // margins.
  editor->setMaximumWidth(editor->fontMetrics().horizontalAdvance(QStringLiteral("-2147483647")) +
                          14);
  return editor;
}

QToolButton* MakeCollapseButton(const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromLatin1(mt::kCollapse));
  button->setToolTip(QString::fromLatin1(mt::kCollapseHint));
  button->setAutoRaise(true);
  return button;
}

QPushButton* MakeAddButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(mt::kAdd), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

void ShowItems(QComboBox* selector, const std::vector<std::string>& items, int chosen) {
  // Signals are blocked while the list is rebuilt, so clear and setCurrentIndex do not call back
  // into the group.
  const QSignalBlocker quiet(selector);
  selector->clear();
  for (const std::string& item : items) selector->addItem(ToQt(item));
  selector->setCurrentIndex(chosen);
}

// A filter run on every change keeps the cursor where the user types.
void Refilter(QLineEdit* editor, const std::string& kept) {
  const QString text = ToQt(kept);
  // Text the filter left unchanged is not rewritten, so the cursor and selection stay as they are.
  if (editor->text() == text) return;
  // The cursor is clamped to the kept text. Example: a cursor at 5 in a text cut down to 3
  // characters moves to 3.
  const int cursor = std::min(editor->cursorPosition(), static_cast<int>(text.size()));
  editor->setText(text);
  editor->setCursorPosition(cursor);
}

// A value editor filtered on every change and normalised when editing is done; `text` is what
// the group says it holds afterwards.
void BindEditor(QLineEdit* editor, QObject* context, std::function<void(std::string_view)> edit,
                std::function<void()> finish, std::function<std::string()> text) {
  QObject::connect(editor, &QLineEdit::textEdited, context,
                   [editor, edit, text](const QString& typed) {
                     edit(ToStd(typed));
                     Refilter(editor, text());
                   });
  // When editing ends, the group normalises the value and the editor shows the group's final text.
  QObject::connect(editor, &QLineEdit::editingFinished, context, [editor, finish, text] {
    finish();
    editor->setText(ToQt(text()));
  });
}

// A selector's editing done: an item chosen from the list, or a text typed into it; the group
// is shown again either way (a text that is no item brings the last choice back).
void BindSelector(QComboBox* selector, QObject* context, std::function<void(int)> choose,
                  std::function<void(const QString&)> type, std::function<void()> refresh) {
  // activated fires only on a user's choice, not on the setCurrentIndex in ShowItems.
  QObject::connect(selector, &QComboBox::activated, context, [choose, refresh](int index) {
    choose(index);
    refresh();
  });
  // The typed text goes to the group when its line edit finishes. refresh then rebuilds the list
  // from the group, replacing the typed text.
  QObject::connect(selector->lineEdit(), &QLineEdit::editingFinished, context,
                   [selector, type, refresh] {
                     type(selector->currentText());
                     refresh();
                   });
}

}  // namespace

ParameterGroupBox::ParameterGroupBox(TParameterGroupKind kind, motor::TMotorBlocks& blocks,
                                     QWidget* parent)
    : QGroupBox(QString::fromLatin1(TitleOf(kind)), parent),
      group_(kind),
      blocks_(blocks),
      part_(PartOf(kind)) {
  // Build must run before Bind, because Bind connects the widgets Build creates. target_ and
  // microstep_ stay null for kinds that have no such widget.
  setObjectName(QStringLiteral("grpParameterStgs") + part_);
  Build();
  Bind();
}

void ParameterGroupBox::Build() {
  selector_ = MakeSelector(QStringLiteral("cbxParameterStgs") + part_, this);
  value_ = MakeEditor(QStringLiteral("editParameterValue") + part_, this);
  choice_ = new QWidget(this);
  choice_->setObjectName(QStringLiteral("pnlRgrStgs") + part_);
  one_ = new QRadioButton(QString::fromLatin1(mt::kEnable), choice_);
  one_->setObjectName(QStringLiteral("rbtnStgs1") + part_);
  zero_ = new QRadioButton(QString::fromLatin1(mt::kDisable), choice_);
  zero_->setObjectName(QStringLiteral("rbtnStgs0") + part_);
  // Enable starts checked, and Refresh later sets the pair from the view.
  one_->setChecked(true);
  auto* choiceLayout = new QHBoxLayout(choice_);
  choiceLayout->setContentsMargins(0, 0, 0, 0);
  choiceLayout->addWidget(one_);
  choiceLayout->addWidget(zero_);
  add_ = MakeAddButton(QStringLiteral("btnAddParameter") + part_, this);
  collapse_ = MakeCollapseButton(QStringLiteral("pnlCollapse") + part_, this);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(collapse_, 0, 0);
  layout->addWidget(selector_, 0, 1, 1, 2);
  // value_, choice_ and the microstep selector share the same cell. The view's ValueShown,
  // ChoiceShown and MicrostepShown flags decide which of them appear.
  layout->addWidget(value_, 1, 1);
  layout->addWidget(choice_, 1, 1, 1, 2);
  if (group_.Kind() == TParameterGroupKind::Movement) {
    // Only the movement group has this second editor, placed in column 2.
    target_ = MakeEditor(QStringLiteral("editParameterValue2Movement"), this);
    target_->setToolTip(ToQt(motor::texts::kTargetHint));
    layout->addWidget(target_, 1, 2);
  }
  if (group_.Kind() == TParameterGroupKind::MotorControl) {
    microstep_ = MakeSelector(QStringLiteral("cbxMicrostepinMotorControl"), this);
    for (std::string_view item : motor::texts::kBlockMicrosteps) microstep_->addItem(ToQt(item));
    // The microstep selector starts on its last item.
    microstep_->setCurrentIndex(static_cast<int>(motor::texts::kBlockMicrosteps.size()) - 1);
    layout->addWidget(microstep_, 1, 1);
  }
  layout->addWidget(add_, 1, 3);
}

void ParameterGroupBox::Bind() {
  const auto refresh = [this] { Refresh(); };
  BindSelector(
      selector_, this, [this](int index) { group_.Choose(index); },
      [this](const QString& text) { group_.TypeCaption(ToStd(text)); }, refresh);
  BindEditor(
      value_, this, [this](std::string_view text) { group_.EditValue(text); },
      [this] { group_.FinishValue(); }, [this] { return group_.View().Value; });
  if (target_ != nullptr) {
    BindEditor(
        target_, this, [this](std::string_view text) { group_.EditTarget(text); },
        [this] { group_.FinishTarget(); }, [this] { return group_.View().Target; });
  }
  // Radio buttons with the same parent are exclusive, so watching one_ alone covers both. A
  // changed choice changes the value, so the value editor is rewritten from the view.
  connect(one_, &QRadioButton::toggled, this, [this](bool checked) {
    group_.CheckChoice(checked);
    value_->setText(ToQt(group_.View().Value));
  });
  if (microstep_ != nullptr) {
    // Choosing a microstep mode also changes the value, so the value editor is rewritten from the
    // view afterwards.
    KeepValidChoice(microstep_, microstepChoice_, [this](int index) {
      group_.ChooseMicrostep(index);
      value_->setText(ToQt(group_.View().Value));
    });
  }
  connect(add_, &QPushButton::clicked, this, &ParameterGroupBox::AddBlock);
  connect(collapse_, &QToolButton::clicked, this, &ParameterGroupBox::collapseRequested);
  // Pointing at the speed group's Add shows where a MOV would go.
  if (group_.Kind() == TParameterGroupKind::Speed) add_->installEventFilter(this);
}

void ParameterGroupBox::Fill(const link::TDeviceDescription& description) {
  group_.Fill(description);
  Refresh();
}

void ParameterGroupBox::Refresh() {
  const motor::TParameterGroupView& view = group_.View();
  // Refresh rewrites every widget from a single view, so it can follow any change to the group.
  ShowItems(selector_, group_.Captions(), group_.Chosen());
  selector_->setToolTip(ToQt(view.SelectorHint));
  value_->setText(ToQt(view.Value));
  value_->setToolTip(ToQt(view.ValueHint));
  value_->setVisible(view.ValueShown);
  choice_->setVisible(view.ChoiceShown);
  {
    const QSignalBlocker quietOne(one_);
    const QSignalBlocker quietZero(zero_);
    one_->setText(ToQt(view.ChoiceOne));
    zero_->setText(ToQt(view.ChoiceZero));
    (view.FirstChecked ? one_ : zero_)->setChecked(true);
  }
  if (target_ != nullptr) {
    target_->setText(ToQt(view.Target));
    target_->setVisible(view.TargetShown);
  }
  if (microstep_ != nullptr) microstep_->setVisible(view.MicrostepShown);
}

// Any preview is cleared from the current row before the block goes in. Add can move the current
// row, so afterwards both the row before it and the new current row are cleared, all inside the
// grid's UpdateGuard.
void ParameterGroupBox::AddBlock() {
  ladder::LadderEditor& editor = blocks_.Editor();
  ladder::LadderGrid& grid = blocks_.Grid();
  editor.ClearPreviewRow(grid.CurrentRow());
  {
    ladder::LadderGrid::UpdateGuard updates(grid);
    group_.Add(blocks_);
    editor.ClearPreviewRow(grid.CurrentRow() - 1);
    editor.ClearPreviewRow(grid.CurrentRow());
  }
}

// Entering the speed group's Add button shows a MOV preview at the current row, and leaving clears
// it. The event is always passed on, so the button still receives it.
bool ParameterGroupBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == add_) {
    ladder::LadderEditor& editor = blocks_.Editor();
    const int row = blocks_.Grid().CurrentRow();
    if (event->type() == QEvent::Enter) {
      editor.ClearPreviewRow(row);
      editor.PreviewInstruction(program_model::FindInstructionByMnemonic("MOV"));
    } else if (event->type() == QEvent::Leave) {
      editor.ClearPreviewRow(row);
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// ---- Interruptions ----

InterruptionGroupBox::InterruptionGroupBox(motor::TMotorBlocks& blocks, QWidget* parent)
    : QGroupBox(QString::fromLatin1(mt::kInterruptionsSettings), parent), blocks_(blocks) {
  setObjectName(QStringLiteral("grpParameterStgsInterruptions"));
  selector_ = MakeSelector(QStringLiteral("cbxParameterStgsInterruptions"), this);
  numbers_ = MakeSelector(QStringLiteral("cbxValueInterruptions"), this);
  number_ = MakeEditor(QStringLiteral("editParameterValueInterruptions"), this);
  add_ = MakeAddButton(QStringLiteral("btnAddParameterInterruptions"), this);
  collapse_ = MakeCollapseButton(QStringLiteral("pnlCollapseInterruptions"), this);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(collapse_, 0, 0);
  layout->addWidget(selector_, 0, 1, 1, 2);
  layout->addWidget(numbers_, 1, 1);
  layout->addWidget(number_, 1, 1);
  layout->addWidget(add_, 1, 3);

  const auto refresh = [this] { Refresh(); };
  BindSelector(
      selector_, this, [this](int index) { group_.Choose(index); },
      [this](const QString& text) { group_.TypeCaption(ToStd(text)); }, refresh);
  BindSelector(
      numbers_, this, [this](int index) { group_.ChooseNumber(index); },
      [this](const QString& text) {
        // A typed number becomes an index by exact match. findText returns -1 when nothing
        // matches, and ChooseNumber receives that -1.
        group_.ChooseNumber(numbers_->findText(text, Qt::MatchExactly));
      },
      refresh);
  BindEditor(
      number_, this, [this](std::string_view text) { group_.EditNumber(text); },
      [this] { group_.FinishNumber(); }, [this] { return group_.View().Number; });
  // Unlike ParameterGroupBox::AddBlock, this Add clears no preview rows.
  connect(add_, &QPushButton::clicked, this, [this] { group_.Add(blocks_); });
  connect(collapse_, &QToolButton::clicked, this, &InterruptionGroupBox::collapseRequested);
}

void InterruptionGroupBox::Fill(const link::TDeviceDescription& description) {
  group_.Fill(description);
  Refresh();
}

void InterruptionGroupBox::Refresh() {
  const motor::TInterruptionGroupView& view = group_.View();
  ShowItems(selector_, group_.Captions(), group_.Chosen());
  // The numbers list and the number editor share a cell, and the view's NumbersShown and
  // EditorShown decide which one appears.
  ShowItems(numbers_, view.Numbers, view.NumberChosen);
  numbers_->setVisible(view.NumbersShown);
  number_->setText(ToQt(view.Number));
  number_->setVisible(view.EditorShown);
}

}  // namespace quarn::ui
