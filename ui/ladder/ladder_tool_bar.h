// The element tool bar above the ladder grid: the page "Main Contacts" with the element buttons,
// the quick operand fields with MOV, DMOV, LD* and DLD*, and the file, compile, print and zoom
// buttons. It says which command the user asks for and when a button's hover preview should
// show or go; the page carries the commands out.
#pragma once

#include <QHash>
#include <QList>
#include <QTabWidget>

#include "ladder/ladder_commands.h"
#include "ladder/quick_operands.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace quarn::ui {

class LadderToolBar : public QTabWidget {
  Q_OBJECT

 public:
  explicit LadderToolBar(QWidget* parent = nullptr);

  // The button of a command on the first command bar; null for menu-only commands.
  QAbstractButton* Button(ladder::LadderCommand command) const;
  // The quick operand fields as they stand.
  ladder::QuickOperands QuickFields() const;
  // A further set of the file, compile, print and zoom buttons for another tool page; its
  // buttons are named with the suffix ("btnIncScale1") and stay in step with the first set.
  QWidget* MakeCommandBar(const QString& suffix);
  void SetZoomEnabled(bool zoomIn, bool zoomOut);

 signals:
  void commandRequested(ladder::LadderCommand command);
  // The mouse entered a tool button or the keyboard focus reached it / left it.
  void previewShown(ladder::LadderCommand command);
  void previewHidden(ladder::LadderCommand command);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildElementButtons();
  QWidget* BuildQuickFields();
  QAbstractButton* MakeButton(ladder::LadderCommand command, const QString& suffix,
                              QWidget* parent);
  void OperandKindChanged(QComboBox* kinds, QLineEdit* value);

  QHash<int, QAbstractButton*> buttons_;
  QList<QAbstractButton*> zoomIn_;
  QList<QAbstractButton*> zoomOut_;
  QComboBox* cbxOperand1Type_ = nullptr;
  QComboBox* cbxOperand2Type_ = nullptr;
  QLineEdit* EditOperand1Value_ = nullptr;
  QLineEdit* EditOperand2Value_ = nullptr;
  QComboBox* cbxLDInstrSelect_ = nullptr;
};

}  // namespace quarn::ui
