// The entry-condition group: the contact's picture and the three selectors of the one entry
// condition. The ladder page's "Motor control commands" and the "Set all parameters" dialog each
// show one; both follow the same TEntryCondition.
#pragma once

#include <QGroupBox>
#include <functional>

#include "motor/entry_condition.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quarn::ui {

class EntryConditionBox : public QGroupBox, private motor::TEntryConditionObserver {
  Q_OBJECT

 public:
  // The entry condition must outlive the box. `withJoint` adds the "joint" box of the page.
  EntryConditionBox(motor::TEntryCondition& entry, bool withJoint, QWidget* parent = nullptr);
  ~EntryConditionBox() override;

  QComboBox* ContactSelector() const { return cbxEntryContact_; }
  QComboBox* LetterSelector() const { return cbxEntryOperandType_; }
  QComboBox* NumberSelector() const { return cbxEntryOperandValue_; }
  QCheckBox* Joint() const { return chbxJoinConditions_; }
  QLabel* Picture() const { return picture_; }

 private:
  void EntryConditionChanged() override;
  void Bind(QComboBox* selector, std::function<void(int)> choose);
  void ShowPicture();

  motor::TEntryCondition& entry_;
  QLabel* picture_;
  QComboBox* cbxEntryContact_;
  QComboBox* cbxEntryOperandType_;
  QComboBox* cbxEntryOperandValue_;
  QCheckBox* chbxJoinConditions_ = nullptr;
};

}  // namespace quarn::ui
