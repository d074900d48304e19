/*
 * Builds a page out of the entry condition box, the all-parameters button and a scrolling row of
 * four parameter groups. Each group has an icon button that stands in for it when it is collapsed.
 * Applying a model, and hiding or showing a group, both end in ArrangeParameterGroups. That method
 * measures every group and icon, asks motor::ArrangeParameterGroups for their positions, and
 * places them by hand in a fixed-size panel. Indices 0 to 2 are ParameterGroupBox objects and 3 is
 * the interruptions box; GroupWidget turns an index into either one.
 */
#include "ui/motor/motor_commands_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "motor/parameter_groups.h"
#include "ui/ladder/ladder_tool_bar.h"
#include "ui/motor/all_parameters_dialog.h"
#include "ui/motor/entry_condition_box.h"
#include "ui/motor/motion_pictures.h"
#include "ui/motor/motor_page_texts.h"
#include "ui/motor/parameter_group_box.h"

namespace quarn::ui {

namespace mt = motor_texts;

namespace {

constexpr QSize kGroupIcon(26, 26);
// Both tables are indexed by group number, in the same order as GroupIndex and as GroupIcon's
// drawings.
constexpr const char* kIconNames[] = {"btnShowSpeedGroup", "btnShowMovementGroup",
                                      "btnShowMotorControlGroup", "btnShowInterruptionsGroup"};
constexpr const char* kGroupTitles[] = {mt::kSpeedSettings, mt::kMovementSettings,
                                        mt::kMotorControlSettings, mt::kInterruptionsSettings};

}  // namespace

MotorCommandsPage::MotorCommandsPage(LadderToolBar& tools, motor::TMotorBlocks& blocks)
    : QWidget(&tools), blocks_(blocks) {
  setObjectName(QStringLiteral("TabSheetMotorControl"));
  entry_ = new EntryConditionBox(blocks.Entry(), true, this);
  // The joint check box writes straight into the blocks. The lambda captures this, and the
  // connection is dropped along with the page.
  connect(entry_->Joint(), &QAbstractButton::toggled, this,
          [this](bool joint) { blocks_.SetJoint(joint); });

  btnAllRegisters_ = new QToolButton(this);
  btnAllRegisters_->setObjectName(QStringLiteral("btnAllRegisters"));
  btnAllRegisters_->setIcon(AllParametersIcon());
  btnAllRegisters_->setIconSize(QSize(32, 32));
  btnAllRegisters_->setToolTip(QString::fromLatin1(mt::kAllRegisters));
  connect(btnAllRegisters_, &QToolButton::clicked, this, &MotorCommandsPage::OpenAllRegisters);

  groupsPanel_ = new QWidget(this);
  groupsPanel_->setObjectName(QStringLiteral("pnlParameterGroups"));
  // There are only three kinds because groups_ has three slots; the interruptions group is built
  // separately below.
  const motor::TParameterGroupKind kinds[] = {motor::TParameterGroupKind::Speed,
                                              motor::TParameterGroupKind::Movement,
                                              motor::TParameterGroupKind::MotorControl};
  for (std::size_t k = 0; k < groups_.size(); ++k) {
    groups_[k] = new ParameterGroupBox(kinds[k], blocks, groupsPanel_);
    connect(groups_[k], &ParameterGroupBox::collapseRequested, this,
            [this, k] { SetGroupShown(static_cast<int>(k), false); });
  }
  interruptions_ = new InterruptionGroupBox(blocks, groupsPanel_);
  connect(interruptions_, &InterruptionGroupBox::collapseRequested, this,
          [this] { SetGroupShown(kInterruptionsGroup, false); });
  for (int group = 0; group < kGroupCount; ++group) {
    auto* icon = new QToolButton(groupsPanel_);
    icon->setObjectName(QString::fromLatin1(kIconNames[group]));
    icon->setIcon(GroupIcon(group));
    icon->setIconSize(kGroupIcon);
    // The titles start with spaces meant for the group boxes. They are trimmed so the tooltip
    // reads as the hint followed directly by the title.
    icon->setToolTip(QString::fromLatin1(mt::kExpandHint) +
                     QString::fromLatin1(kGroupTitles[group]).trimmed());
    connect(icon, &QToolButton::clicked, this, [this, group] { SetGroupShown(group, true); });
    icons_[static_cast<std::size_t>(group)] = icon;
  }
  // At start the speed and movement groups are open, the other two collapsed.
  GroupWidget(kMotorControlGroup)->hide();
  GroupWidget(kInterruptionsGroup)->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(entry_);
  top->addWidget(btnAllRegisters_, 0, Qt::AlignTop);
  // However many groups are open, the page never widens the window: the row scrolls.
  groupsScroll_ = new QScrollArea(this);
  groupsScroll_->setObjectName(QStringLiteral("scrbxParameterGroups"));
  groupsScroll_->setWidget(groupsPanel_);
  groupsScroll_->setFrameShape(QFrame::NoFrame);
  groupsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  top->addWidget(groupsScroll_, 1, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(top);
  layout->addWidget(tools.MakeCommandBar(QStringLiteral("1")));
  tools.addTab(this, QString::fromLatin1(mt::kMotorCommandsPage));
  // This first arrangement must come after the loop above, because ArrangeParameterGroups uses
  // every entry of icons_.
  ArrangeParameterGroups();
}

QWidget* MotorCommandsPage::GroupWidget(int group) const {
  if (group == kInterruptionsGroup) return interruptions_;
  // Callers pass 0 to 3. Index 3 gives the interruptions box and 0 to 2 give entries of groups_.
  return groups_[static_cast<std::size_t>(group)];
}

ParameterGroupBox* MotorCommandsPage::Group(int group) const {
  // Returns null for the interruptions index and anything above it, because that group is not a
  // ParameterGroupBox.
  return group < kInterruptionsGroup ? groups_[static_cast<std::size_t>(group)] : nullptr;
}

void MotorCommandsPage::ApplyModel(const link::TDeviceDescription& description) {
  // The contacts are refilled first, then every group fills its list from the description. The
  // groups' widths can change as a result, so the row is arranged again.
  blocks_.Entry().FillContacts();
  for (ParameterGroupBox* group : groups_) group->Fill(description);
  interruptions_->Fill(description);
  ArrangeParameterGroups();
}

// isHidden is used rather than isVisible, so the answer stays correct while the page itself is off
// screen.
bool MotorCommandsPage::GroupShown(int group) const { return !GroupWidget(group)->isHidden(); }

void MotorCommandsPage::SetGroupShown(int group, bool shown) {
  GroupWidget(group)->setVisible(shown);
  ArrangeParameterGroups();
}

void MotorCommandsPage::ArrangeParameterGroups() {
  // Each extent records whether the group is hidden, the group's preferred width and its icon's
  // width. height ends up as the tallest of all groups and icons, and every slot shares it.
  std::array<motor::TGroupExtent, kGroupCount> extents{};
  int height = 0;
  for (int group = 0; group < kGroupCount; ++group) {
    const QWidget* widget = GroupWidget(group);
    const QToolButton* icon = icons_[static_cast<std::size_t>(group)];
    extents[static_cast<std::size_t>(group)] = {widget->isHidden(), widget->sizeHint().width(),
                                                icon->sizeHint().width()};
    height = std::max({height, widget->sizeHint().height(), icon->sizeHint().height()});
  }
  // The positions come from motor::ArrangeParameterGroups: for each group an X and whether its
  // icon stands in for it.
  const auto places = motor::ArrangeParameterGroups(0, extents);
  int right = 0;
  for (int group = 0; group < kGroupCount; ++group) {
    const auto index = static_cast<std::size_t>(group);
    QWidget* widget = GroupWidget(group);
    QToolButton* icon = icons_[index];
    icon->setVisible(places[index].IconShown);
    // A group and its icon get the same X. The icon's visibility follows IconShown, and the group
    // keeps the hidden state it already has.
    widget->setGeometry(places[index].X, 0, extents[index].GroupWidth, height);
    icon->setGeometry(places[index].X, 0, extents[index].IconWidth, icon->sizeHint().height());
    const int width =
        places[index].IconShown ? extents[index].IconWidth : extents[index].GroupWidth;
    // right tracks the far edge of whatever fills each slot. Example: a slot at X 300 showing a
    // 26-pixel icon makes right at least 326.
    right = std::max(right, places[index].X + width);
  }
  // A fixed panel size lets the scroll area show its horizontal bar instead of growing the window.
  groupsPanel_->setFixedSize(right, height);
  // Extra height is kept for the horizontal scroll bar so it never covers the groups.
  groupsScroll_->setFixedHeight(height + groupsScroll_->horizontalScrollBar()->sizeHint().height());
}

void MotorCommandsPage::OpenAllRegisters() {
  // The dialog lives on the stack and exec blocks until it closes, so the dialog is freed when
  // this method returns.
  AllParametersDialog dialog(blocks_, *this, this);
  dialog.exec();
}

}  // namespace quarn::ui
