/*
 * Builds the ladder element tool bar: one tab holding the element buttons, the quick operand
 * fields with their move and compare buttons, and a bar of file, compile, print and zoom commands.
 * Every button comes from MakeButton, which turns a click into commandRequested and, for commands
 * that have a preview, turns hover and focus into previewShown and previewHidden through
 * eventFilter. Buttons built without a suffix are registered in buttons_, which Button and
 * OperandKindChanged depend on. The zoom buttons of every command bar are collected, so
 * SetZoomEnabled reaches each copy.
 */
#include "ui/ladder/ladder_tool_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ladder/cell_appearance.h"
#include "ladder/ladder_texts.h"
#include "program_model/operands.h"
#include "ui/ladder/element_painter.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

using ladder::LadderCommand;
using C = LadderCommand;
using EP = ladder::ElementPicture;

namespace {

constexpr QSize kElementIcon(42, 30);
constexpr QSize kGlyphIcon(22, 22);

// An element command and the pictures that ElementIcon combines into its icon.
struct ElementButton {
  LadderCommand Command;
  std::initializer_list<EP> Pictures;
};
// The vertical line's icon joins a wire from above to one below; the instruction's is a box.
const ElementButton kElementButtons[] = {
    {C::OpenContact, {EP::OpenContact}},
    {C::CloseContact, {EP::CloseContact}},
    {C::RisingEdge, {EP::RisingEdge}},
    {C::FallingEdge, {EP::FallingEdge}},
    {C::CoilOutput, {EP::Coil}},
    {C::InverseLogic, {EP::Inverse}},
    {C::AddInstruction, {EP::InstrStart, EP::InstrEnd}},
    {C::HorizontalLine, {EP::HLine}},
    {C::VerticalLine, {EP::VLine1, EP::VLine2, EP::HLine}},
};

// The order here is the order of the buttons; MakeCommandBar adds a gap before Print and before
// ZoomIn.
constexpr LadderCommand kCommandBar[] = {C::SaveToFile, C::ReadFromFile, C::Compile, C::IlToLd,
                                         C::Print,      C::ZoomIn,       C::ZoomOut, C::ZoomReset};

// Only these four commands get a glyph; the null icon of the others is skipped by MakeCommandBar.
QIcon GlyphOf(LadderCommand command) {
  switch (command) {
    case C::Print:
      return GlyphIcon(Glyph::Printer);
    case C::ZoomIn:
      return GlyphIcon(Glyph::ZoomIn);
    case C::ZoomOut:
      return GlyphIcon(Glyph::ZoomOut);
    case C::ZoomReset:
      return GlyphIcon(Glyph::ZoomReset);
    default:
      return {};
  }
}

// Each item shows the kind's letter and holds the kind as an int in its item data, which KindOf
// reads back. A chosen kind that is not in the list leaves the first item current, as QComboBox
// selects it when the first item is added.
QComboBox* KindList(const char* name, std::span<const program_model::TOperandType> kinds,
                    program_model::TOperandType chosen, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (program_model::TOperandType kind : kinds) {
    list->addItem(QString(QLatin1Char(program_model::OperandLetter(kind))), int{kind});
    if (kind == chosen) list->setCurrentIndex(list->count() - 1);
  }
  return list;
}

// Starts at "0" and is only as wide as the text of the most negative 32-bit value, plus 12 pixels.
QLineEdit* ValueField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(QStringLiteral("0"), parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-2147483647")) +
                         12);
  return field;
}

// With no current item, currentData is invalid and toInt gives 0, so the kind with value 0 comes
// back.
program_model::TOperandType KindOf(const QComboBox* list) {
  return static_cast<program_model::TOperandType>(list->currentData().toInt());
}

}  // namespace

// The command bar is made with an empty suffix, so its buttons are the ones registered for Button.
LadderToolBar::LadderToolBar(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("PageControlLDElements"));
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("TabSheetMainContacts"));
  auto* rows = new QVBoxLayout(page);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(4);
  auto* elements = new QHBoxLayout;
  elements->addWidget(BuildElementButtons());
  elements->addSpacing(12);
  elements->addWidget(BuildQuickFields());
  elements->addStretch();
  rows->addLayout(elements);
  rows->addWidget(MakeCommandBar(QString()));
  addTab(page, ToQt(ladder::texts::kMainContacts));
}

// An empty caption gives an icon-only tool button, and any other caption gives a push button. The
// suffix keeps the object names of a second copy of a button distinct, and only unsuffixed buttons
// go into buttons_, so Button always finds the first copy.
QAbstractButton* LadderToolBar::MakeButton(LadderCommand command, const QString& suffix,
                                           QWidget* parent) {
  const ladder::CommandEntry& entry = ladder::CommandOf(command);
  QAbstractButton* button = nullptr;
  if (entry.Caption.empty()) {
    auto* tool = new QToolButton(parent);
    tool->setAutoRaise(false);
    button = tool;
  } else {
    auto* push = new QPushButton(ToQt(entry.Caption), parent);
    push->setAutoDefault(false);
    button = push;
  }
  button->setObjectName(ToQt(entry.ControlName) + suffix);
  button->setToolTip(ToQt(ladder::HintWithShortcut(entry)));
  button->setFocusPolicy(Qt::StrongFocus);
  connect(button, &QAbstractButton::clicked, this,
          [this, command] { emit commandRequested(command); });
  if (entry.Preview != ladder::PreviewKind::None) {
    button->setProperty("ladderCommand", static_cast<int>(command));
    button->installEventFilter(this);
  }
  if (suffix.isEmpty()) buttons_.insert(static_cast<int>(command), button);
  return button;
}

QWidget* LadderToolBar::BuildElementButtons() {
  auto* group = new QWidget(this);
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (const ElementButton& element : kElementButtons) {
    // The cast relies on each element command having an empty caption, so that MakeButton built a
    // QToolButton.
    auto* button = static_cast<QToolButton*>(MakeButton(element.Command, QString(), group));
    button->setIcon(ElementIcon(element.Pictures));
    button->setIconSize(kElementIcon);
    layout->addWidget(button);
  }
  return group;
}

// Operand 1 starts at K and operand 2 at D.
QWidget* LadderToolBar::BuildQuickFields() {
  auto* group = new QWidget(this);
  group->setObjectName(QStringLiteral("pnlQuickOperands"));
  cbxOperand1Type_ =
      KindList("cbxOperand1Type", ladder::QuickOperand1Kinds(), program_model::OpTypeK, group);
  EditOperand1Value_ = ValueField("EditOperand1Value", group);
  cbxOperand2Type_ =
      KindList("cbxOperand2Type", ladder::QuickOperand2Kinds(), program_model::OpTypeD, group);
  EditOperand2Value_ = ValueField("EditOperand2Value", group);
  cbxLDInstrSelect_ = new QComboBox(group);
  cbxLDInstrSelect_->setObjectName(QStringLiteral("cbxLDInstrSelect"));
  for (std::string_view comparison : ladder::QuickComparisons()) {
    cbxLDInstrSelect_->addItem(ToQt(comparison));
  }
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(cbxOperand1Type_);
  layout->addWidget(EditOperand1Value_);
  layout->addWidget(cbxOperand2Type_);
  layout->addWidget(EditOperand2Value_);
  layout->addWidget(MakeButton(C::Mov, QString(), group));
  layout->addWidget(MakeButton(C::DMov, QString(), group));
  layout->addSpacing(6);
  layout->addWidget(cbxLDInstrSelect_);
  layout->addWidget(MakeButton(C::LdCompare, QString(), group));
  layout->addWidget(MakeButton(C::DldCompare, QString(), group));
  // Connected only after the lists are filled, so the initial selections do not run
  // OperandKindChanged: the value fields keep "0" and the four buttons keep their default enabled
  // state.
  connect(cbxOperand1Type_, &QComboBox::currentIndexChanged, this,
          [this] { OperandKindChanged(cbxOperand1Type_, EditOperand1Value_); });
  connect(cbxOperand2Type_, &QComboBox::currentIndexChanged, this,
          [this] { OperandKindChanged(cbxOperand2Type_, EditOperand2Value_); });
  return group;
}

// Each call builds another set of command buttons, and its zoom buttons join zoomIn_ and zoomOut_.
QWidget* LadderToolBar::MakeCommandBar(const QString& suffix) {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlLadderCommands") + suffix);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  for (LadderCommand command : kCommandBar) {
    QAbstractButton* button = MakeButton(command, suffix, bar);
    const QIcon glyph = GlyphOf(command);
    if (!glyph.isNull()) {
      button->setIcon(glyph);
      button->setIconSize(kGlyphIcon);
    }
    if (command == C::ZoomIn) zoomIn_.append(button);
    if (command == C::ZoomOut) zoomOut_.append(button);
    if (command == C::Print || command == C::ZoomIn) layout->addSpacing(10);
    layout->addWidget(button);
  }
  layout->addStretch();
  // A new set starts as the others are.
  if (zoomIn_.size() > 1) {
    // With a single set, the buttons keep Qt's default enabled state.
    zoomIn_.last()->setEnabled(zoomIn_.first()->isEnabled());
    zoomOut_.last()->setEnabled(zoomOut_.first()->isEnabled());
  }
  return bar;
}

QAbstractButton* LadderToolBar::Button(LadderCommand command) const {
  // nullptr for a command that has no registered button.
  return buttons_.value(static_cast<int>(command), nullptr);
}

// The value texts are passed as typed; the ladder functions judge whether they fit.
ladder::QuickOperands LadderToolBar::QuickFields() const {
  ladder::QuickOperands fields;
  fields.Kind1 = KindOf(cbxOperand1Type_);
  fields.Value1 = ToStd(EditOperand1Value_->text());
  fields.Kind2 = KindOf(cbxOperand2Type_);
  fields.Value2 = ToStd(EditOperand2Value_->text());
  fields.Comparison = ToStd(cbxLDInstrSelect_->currentText());
  return fields;
}

void LadderToolBar::SetZoomEnabled(bool zoomIn, bool zoomOut) {
  for (QAbstractButton* button : zoomIn_) button->setEnabled(zoomIn);
  for (QAbstractButton* button : zoomOut_) button->setEnabled(zoomOut);
}

// A kind chosen: its value field starts at the kind's least value, and the buttons are enabled
// for the operands as they now stand. Editing a value does not re-evaluate them; the placement
// checks the operands again.
void LadderToolBar::OperandKindChanged(QComboBox* kinds, QLineEdit* value) {
  // If the list has items but none is current, the first becomes current before its kind is read.
  if (kinds->currentIndex() < 0 && kinds->count() > 0) kinds->setCurrentIndex(0);
  value->setText(ToQt(ladder::QuickDefaultValue(KindOf(kinds))));
  const ladder::QuickOperands fields = QuickFields();
  // The same fit answers both the single and the double variant of each pair. Button must find the
  // four quick buttons, which BuildQuickFields registered before connecting this slot.
  const bool moves = ladder::QuickOperandsFit("MOV", fields);
  const bool comparisons = ladder::QuickOperandsFit("LD=", fields);
  Button(C::Mov)->setEnabled(moves);
  Button(C::DMov)->setEnabled(moves);
  Button(C::LdCompare)->setEnabled(comparisons);
  Button(C::DldCompare)->setEnabled(comparisons);
}

bool LadderToolBar::eventFilter(QObject* watched, QEvent* event) {
  // Only buttons that MakeButton gave a preview carry this property; all other events pass through
  // untouched.
  const QVariant command = watched->property("ladderCommand");
  if (command.isValid()) {
    const auto which = static_cast<LadderCommand>(command.toInt());
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::FocusIn:
        emit previewShown(which);
        break;
      case QEvent::Leave:
      case QEvent::FocusOut:
        emit previewHidden(which);
        break;
      default:
        break;
    }
  }
  // The event is handed to the base filter rather than consumed here, so the button still gets its
  // hover and focus handling.
  return QTabWidget::eventFilter(watched, event);
}

}  // namespace quarn::ui
