/*
 * Builds and connects the motor parts on top of a ladder page. The blocks edit through the page's
 * editor and share the binding's entry condition. The commands page joins the page's tool bar. The
 * direct-control page gets a link built from whichever session is bound. Model, state and answer
 * updates go only to pages that still exist.
 */
#include "ui/motor/motor_binding.h"

#include "ui/ladder/ladder_page.h"
#include "ui/motor/direct_control_page.h"
#include "ui/motor/motor_commands_page.h"

namespace quarn::ui {

// Members are initialised in declaration order. entry_ comes before blocks_, so it already exists
// when blocks_ is given a reference to it.
MotorBinding::MotorBinding(LadderPage& ladder)
    : ladder_(&ladder),
      blocks_(std::make_unique<motor::TMotorBlocks>(ladder.Editor(), entry_)),
      commands_(new MotorCommandsPage(*ladder.ToolBar(), *blocks_)),
      direct_(new DirectControlPage) {
  // Every edit of the grid and every compilation ends the rung the next block may join.
  ladder.SetEntryAnchorReset([this] { entry_.ResetAnchor(); });
}

MotorBinding::~MotorBinding() {
  // The reset callback captures this, so it is cleared here to stop the ladder page calling into a
  // destroyed binding. The QPointer is null if the page is already gone.
  if (ladder_) ladder_->SetEntryAnchorReset({});
  // Deleting a null pointer does nothing, so pages their windows have already destroyed are
  // skipped.
  delete commands_.data();
  delete direct_.data();
}

DirectControlPage* MotorBinding::DirectPage() const { return direct_; }
MotorCommandsPage* MotorBinding::CommandsPage() const { return commands_; }

void MotorBinding::BindSession(link::TConnectionSession* session) {
  // The page lets go of the old link before link_ is replaced and the old link destroyed.
  if (direct_) direct_->SetLink(nullptr);
  link_ = session != nullptr ? std::make_unique<motor::TSessionDirectLink>(*session) : nullptr;
  if (direct_) direct_->SetLink(link_.get());
}

void MotorBinding::ApplyModel(const link::TDeviceDescription& description) {
  if (commands_) commands_->ApplyModel(description);
  if (direct_) direct_->ApplyModel(description);
}

void MotorBinding::ShowState(const link::TStateChanges& changed,
                             const link::TControllerState& state) {
  if (direct_) direct_->ShowState(changed, state);
}

void MotorBinding::TakeAnswer(const link::TAcceptedAnswer& answer) {
  if (direct_) direct_->TakeAnswer(answer);
}

}  // namespace quarn::ui
