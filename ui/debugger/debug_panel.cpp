/*
 * Builds the debugger's widgets and lays them out, leaving every behaviour to whatever connects
 * them. DebugToolBar puts four buttons and two labels in one boxed row; DebugInfoPanel stacks the
 * breakpoint grid, the operand display format, the "Control Operands" box and the error label,
 * each section made by its own Build* method and stored in the public pointer members. Every
 * widget gets an object name, and its Qt parent owns it, so nothing here is deleted by hand. The
 * starting states set here (disabled buttons, hidden labels, first radio button checked) hold
 * until the binding changes them.
 */
#include "ui/debugger/debug_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "debugger/debugger_texts.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

namespace texts = debugger::texts;

// Appends the number to the name: ("chbxBreakPoint", 2) gives "chbxBreakPoint2".
QString Numbered(const char* name, std::size_t n) {
  return QString::fromLatin1(name) + QString::number(n);
}

// Creates a Widget with a caption and a parent and gives it the object name; used where the name
// is built at run time.
template <typename Widget>
Widget* Named(const QString& name, const QString& text, QWidget* parent) {
  auto* widget = new Widget(text, parent);
  widget->setObjectName(name);
  return widget;
}

}  // namespace

DebugToolBar::DebugToolBar(QWidget* parent) : QFrame(parent) {
  // This name is the selector of the frame colour style sheet that
  // DebuggerBinding::SessionLookChanged sets.
  setObjectName(QStringLiteral("pnlDebugToolBar"));
  setFrameShape(QFrame::Box);
  setLineWidth(2);
  btnStartDebug = MakeNamed<QPushButton>("btnStartDebug", texts::kStartDebugInitial, this);
  btnDebugResume = MakeNamed<QPushButton>("btnDebugResume", texts::kSuspend, this);
  btnDebugNext = MakeNamed<QPushButton>("btnDebugNext", texts::kNext, this);
  btnEndDebug = MakeNamed<QPushButton>("btnEndDebug", texts::kExitDebug, this);
  lblProgramState = MakeNamed<QLabel>("lblProgramState", "", this);
  lblCurrentInstruction =
      MakeNamed<QLabel>("lblCurrentInstruction", texts::kCurrentInstructionIdle, this);
  // Resume and Next stay disabled until a session look enables them.
  btnDebugResume->setEnabled(false);
  btnDebugNext->setEnabled(false);
  // Hidden until a session look asks to show the current-instruction label.
  lblCurrentInstruction->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{btnStartDebug, btnDebugResume, btnDebugNext, btnEndDebug}) {
    layout->addWidget(widget);
  }
  layout->addSpacing(12);
  layout->addWidget(lblProgramState);
  layout->addSpacing(12);
  layout->addWidget(lblCurrentInstruction);
  layout->addStretch();
}

DebugInfoPanel::DebugInfoPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlDebugInfo"));
  lblOperandError = MakeNamed<QLabel>("lblOperandError", texts::kOperandRwError, this);
  lblOperandError->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
  // Hidden until the binding's OperandError shows it.
  lblOperandError->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuildBreakPoints());
  layout->addWidget(BuildProgramFormat());
  // Stretch 1 gives the control operands box all the spare height.
  layout->addWidget(BuildControlOperands(), 1);
  layout->addWidget(lblOperandError);
}

QWidget* DebugInfoPanel::BuildBreakPoints() {
  auto* box = new QGroupBox(ToQt(texts::kBreakPoints), this);
  box->setObjectName(QStringLiteral("gbBreakPoints"));
  auto* grid = new QGridLayout(box);
  // One validator, owned by the group box, serves all four line boxes; it lets through digits
  // only, the empty text included.
  const auto digits =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box);
  // k counts from 0 for the arrays, n from 1 for names and captions: k = 0 makes "chbxBreakPoint1"
  // and "EditBreakPoint1" in grid row 0.
  for (std::size_t k = 0; k < chbxBreakPoint.size(); ++k) {
    const std::size_t n = k + 1;
    chbxBreakPoint[k] = Named<QCheckBox>(Numbered("chbxBreakPoint", n),
                                         ToQt(texts::kBreakPointBox) + QString::number(n), box);
    // Each line starts at "0", the same text the binding writes back when a breakpoint click
    // resets it.
    EditBreakPoint[k] = Named<QLineEdit>(Numbered("EditBreakPoint", n), QStringLiteral("0"), box);
    EditBreakPoint[k]->setValidator(digits);
    const int row = static_cast<int>(k);
    grid->addWidget(chbxBreakPoint[k], row, 0);
    grid->addWidget(EditBreakPoint[k], row, 1);
  }
  return box;
}

QWidget* DebugInfoPanel::BuildProgramFormat() {
  auto* box = new QGroupBox(ToQt(texts::kProgramOperands), this);
  box->setObjectName(QStringLiteral("gbProgramOperands"));
  programFormat = new QButtonGroup(box);
  auto* row = new QHBoxLayout(box);
  // Ids follow the loop order: Decimal 0, Hex 1, Float 2, the ids that idClicked passes on to the
  // debugger's SetInstructionFormat.
  int id = 0;
  for (const auto& [name, caption] :
       {std::pair{"rbFormatDecimal", texts::kDecimal}, std::pair{"rbFormatHex", texts::kHex},
        std::pair{"rbFormatFloat", texts::kFloat}}) {
    auto* button = MakeNamed<QRadioButton>(name, caption, box);
    programFormat->addButton(button, id++);
    row->addWidget(button);
  }
  // Decimal is the format shown at start.
  programFormat->button(0)->setChecked(true);
  return box;
}

QWidget* DebugInfoPanel::BuildControlOperands() {
  auto* box = new QGroupBox(ToQt(texts::kControlOperands), this);
  box->setObjectName(QStringLiteral("gbControlOperands"));
  cbxDebugOperandTypes = new QComboBox(box);
  cbxDebugOperandTypes->setObjectName(QStringLiteral("cbxDebugOperandTypes"));
  // The binding fills the index drop-down from the current text of this one.
  for (std::string_view kind : texts::kKindItems) cbxDebugOperandTypes->addItem(ToQt(kind));
  cbxDebugOperandIndex = new QComboBox(box);
  cbxDebugOperandIndex->setObjectName(QStringLiteral("cbxDebugOperandIndex"));

  gbOperandSize = new QGroupBox(ToQt(texts::kOperandSize), box);
  gbOperandSize->setObjectName(QStringLiteral("gbOperandSize"));
  rbSize16 = MakeNamed<QRadioButton>("rbSize16", texts::kSize16, gbOperandSize);
  rbSize32 = MakeNamed<QRadioButton>("rbSize32", texts::kSize32, gbOperandSize);
  // 16-bit is chosen at start; an add reads only rbSize32's state.
  rbSize16->setChecked(true);
  auto* sizeRow = new QHBoxLayout(gbOperandSize);
  sizeRow->addWidget(rbSize16);
  sizeRow->addWidget(rbSize32);

  btnAddDebugOperand = MakeNamed<QPushButton>("btnAddDebugOperand", texts::kAdd, box);
  listBoxDebugOperands = new QListWidget(box);
  listBoxDebugOperands->setObjectName(QStringLiteral("listBoxDebugOperands"));
  // A right-click sends customContextMenuRequested, which the binding answers by running
  // watchMenu.
  listBoxDebugOperands->setContextMenuPolicy(Qt::CustomContextMenu);
  watchMenu = new QMenu(listBoxDebugOperands);
  watchMenu->setObjectName(QStringLiteral("PopupMenuDebugOperands"));
  for (std::size_t i = 0; i < texts::kWatchMenu.size(); ++i) {
    QAction* action = watchMenu->addAction(ToQt(texts::kWatchMenu[i]));
    action->setObjectName(Numbered("MenuItem", i + 1));
    // The data is the item's position, which the binding casts to TWatchCommand, so kWatchMenu
    // must stay in that enum's order.
    action->setData(static_cast<int>(i));
  }
  chbxChangeOperandFromList =
      MakeNamed<QCheckBox>("chbxChangeOperandFromList", texts::kChangeFromList, box);
  // Off until an operand has been added to the watch list.
  chbxChangeOperandFromList->setEnabled(false);

  gbOperandSignal = new QGroupBox(ToQt(texts::kOperandSignal), box);
  gbOperandSignal->setObjectName(QStringLiteral("gbOperandSignal"));
  signalChoice = new QButtonGroup(gbOperandSignal);
  auto* signalRow = new QHBoxLayout(gbOperandSignal);
  for (std::size_t i = 0; i < texts::kSignalItems.size(); ++i) {
    // Object names are "rbSignal" plus the caption; ids are the item positions, and ForceClicked
    // reads the checked id.
    auto* button = Named<QRadioButton>(QStringLiteral("rbSignal") + ToQt(texts::kSignalItems[i]),
                                       ToQt(texts::kSignalItems[i]), gbOperandSignal);
    signalChoice->addButton(button, static_cast<int>(i));
    signalRow->addWidget(button);
  }
  btnCancelOperandSignal =
      MakeNamed<QPushButton>("btnCancelOperandSignal", texts::kCancel, gbOperandSignal);
  signalRow->addWidget(btnCancelOperandSignal);

  gbOperandValue = new QGroupBox(ToQt(texts::kOperandValue), box);
  gbOperandValue->setObjectName(QStringLiteral("gbOperandValue"));
  EditOperandValue = new QLineEdit(gbOperandValue);
  EditOperandValue->setObjectName(QStringLiteral("EditOperandValue"));
  btnCancelOperandValue =
      MakeNamed<QPushButton>("btnCancelOperandValue", texts::kCancel, gbOperandValue);
  auto* valueRow = new QHBoxLayout(gbOperandValue);
  // The value box takes the row's spare width.
  valueRow->addWidget(EditOperandValue, 1);
  valueRow->addWidget(btnCancelOperandValue);

  btnSetOperandSignalValue =
      MakeNamed<QPushButton>("btnSetOperandSignalValue", texts::kSetNewValue, box);

  // Created without a parent; addLayout below takes it over.
  auto* pick = new QHBoxLayout;
  pick->addWidget(cbxDebugOperandTypes);
  pick->addWidget(cbxDebugOperandIndex, 1);
  pick->addWidget(btnAddDebugOperand);
  auto* layout = new QVBoxLayout(box);
  layout->addLayout(pick);
  layout->addWidget(gbOperandSize);
  layout->addWidget(listBoxDebugOperands, 1);
  layout->addWidget(chbxChangeOperandFromList);
  layout->addWidget(gbOperandSignal);
  layout->addWidget(gbOperandValue);
  layout->addWidget(btnSetOperandSignalValue);
  return box;
}

}  // namespace quarn::ui
