// The debugger's widgets on the "Instructions List Mode" page: the debug tool bar above the IL
// list, and the debug information panel beside it (the four breakpoints, the display format of
// the instruction operands, and the "Control Operands" box with the watch list and forcing).
// They hold no rules: DebuggerBinding connects them to the debugger and shows what it says.
#pragma once

#include <QFrame>
#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quarn::ui {

inline constexpr int kBreakPointBoxes = 4;

class DebugToolBar : public QFrame {
  Q_OBJECT

 public:
  explicit DebugToolBar(QWidget* parent = nullptr);

  QPushButton* btnStartDebug = nullptr;   // "Start Debug" / "Stop debug"
  QPushButton* btnDebugResume = nullptr;  // "Suspend" / "Resume"
  QPushButton* btnDebugNext = nullptr;
  QPushButton* btnEndDebug = nullptr;
  QLabel* lblProgramState = nullptr;
  QLabel* lblCurrentInstruction = nullptr;
};

class DebugInfoPanel : public QWidget {
  Q_OBJECT

 public:
  explicit DebugInfoPanel(QWidget* parent = nullptr);

  // Breakpoints: check box "BP" n and its line box, n = index + 1.
  std::array<QCheckBox*, kBreakPointBoxes> chbxBreakPoint{};
  std::array<QLineEdit*, kBreakPointBoxes> EditBreakPoint{};

  // "Program Instruction Operands": Decimal, Hex, Float (ids 0, 1, 2).
  QButtonGroup* programFormat = nullptr;

  // "Control Operands".
  QComboBox* cbxDebugOperandTypes = nullptr;
  QComboBox* cbxDebugOperandIndex = nullptr;
  QGroupBox* gbOperandSize = nullptr;
  QRadioButton* rbSize16 = nullptr;
  QRadioButton* rbSize32 = nullptr;
  QPushButton* btnAddDebugOperand = nullptr;
  QListWidget* listBoxDebugOperands = nullptr;
  QMenu* watchMenu = nullptr;  // "Delete" ... "Float", in that order
  QCheckBox* chbxChangeOperandFromList = nullptr;
  QGroupBox* gbOperandSignal = nullptr;
  QButtonGroup* signalChoice = nullptr;  // ids 0..3: "L", "LF", "H", "HP"
  QPushButton* btnCancelOperandSignal = nullptr;
  QGroupBox* gbOperandValue = nullptr;
  QLineEdit* EditOperandValue = nullptr;
  QPushButton* btnCancelOperandValue = nullptr;
  QPushButton* btnSetOperandSignalValue = nullptr;
  QLabel* lblOperandError = nullptr;  // "Debug  - Operand Read/Write Error"

 private:
  QWidget* BuildBreakPoints();
  QWidget* BuildProgramFormat();
  QWidget* BuildControlOperands();
};

}  // namespace quarn::ui
