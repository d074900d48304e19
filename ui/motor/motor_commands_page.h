// The "Motor control commands" page of the ladder tool bar: the entry condition, the button of
// the "Set all parameters" dialog, the four parameter groups (each collapsible to an icon
// button) and a second set of the file, compile, print and zoom buttons.
#pragma once

#include <QWidget>
#include <array>

#include "link/device/device_description.h"
#include "motor/motor_blocks.h"

class QScrollArea;
class QToolButton;

namespace quarn::ui {

class EntryConditionBox;
class InterruptionGroupBox;
class LadderToolBar;
class ParameterGroupBox;

class MotorCommandsPage : public QWidget {
  Q_OBJECT

 public:
  // The groups in their order on the page.
  enum GroupIndex { kSpeedGroup = 0, kMovementGroup, kMotorControlGroup, kInterruptionsGroup };
  static constexpr int kGroupCount = 4;

  // Adds itself as a page of the tool bar. The blocks must outlive the page.
  MotorCommandsPage(LadderToolBar& tools, motor::TMotorBlocks& blocks);

  // A model was applied: the entry contacts and every group's list are filled again.
  void ApplyModel(const link::TDeviceDescription& description);

  bool GroupShown(int group) const;
  // Shows or hides a group, its icon button taking its place.
  void SetGroupShown(int group, bool shown);
  // ArrangeParameterGroups: the groups and icon buttons side by side.
  void ArrangeParameterGroups();

  EntryConditionBox* Entry() const { return entry_; }
  ParameterGroupBox* Group(int group) const;
  InterruptionGroupBox* Interruptions() const { return interruptions_; }
  QToolButton* IconButton(int group) const { return icons_[static_cast<std::size_t>(group)]; }
  QToolButton* AllRegistersButton() const { return btnAllRegisters_; }

  // The "Set all parameters" dialog, modal; freed when it closes.
  void OpenAllRegisters();

 private:
  QWidget* GroupWidget(int group) const;

  motor::TMotorBlocks& blocks_;
  EntryConditionBox* entry_;
  QToolButton* btnAllRegisters_;
  QWidget* groupsPanel_;
  QScrollArea* groupsScroll_ = nullptr;
  std::array<ParameterGroupBox*, 3> groups_{};
  InterruptionGroupBox* interruptions_;
  std::array<QToolButton*, kGroupCount> icons_{};
};

}  // namespace quarn::ui
