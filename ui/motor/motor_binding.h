// The motor control of the main window: the entry condition and the blocks over the ladder
// page's editor, the "Motor control commands" page of its tool bar, and the direct-control page
// with its link through the connection session. The window owns one, builds it with its pages
// and hands it the model, the controller state and the accepted answers.
#pragma once

#include <QPointer>
#include <memory>

#include "link/device/device_description.h"
#include "link/session/controller_state.h"
#include "motor/direct_link.h"
#include "motor/entry_condition.h"
#include "motor/motor_blocks.h"

namespace quarn::link {
class TConnectionSession;
}

namespace quarn::ui {

class DirectControlPage;
class LadderPage;
class MotorCommandsPage;

class MotorBinding {
 public:
  // The ladder page must outlive the binding; the direct-control page is the window's to place.
  explicit MotorBinding(LadderPage& ladder);
  ~MotorBinding();
  MotorBinding(const MotorBinding&) = delete;
  MotorBinding& operator=(const MotorBinding&) = delete;

  DirectControlPage* DirectPage() const;
  MotorCommandsPage* CommandsPage() const;
  motor::TEntryCondition& Entry() { return entry_; }
  motor::TMotorBlocks& Blocks() { return *blocks_; }

  // The session the direct-control page sends through; null before the link exists and once it
  // is shut down.
  void BindSession(link::TConnectionSession* session);
  void ApplyModel(const link::TDeviceDescription& description);
  void ShowState(const link::TStateChanges& changed, const link::TControllerState& state);
  void TakeAnswer(const link::TAcceptedAnswer& answer);

 private:
  QPointer<LadderPage> ladder_;
  motor::TEntryCondition entry_;
  std::unique_ptr<motor::TMotorBlocks> blocks_;
  std::unique_ptr<motor::TSessionDirectLink> link_;
  // The pages show the entry condition and the blocks: they go first, unless their windows took
  // them already.
  QPointer<MotorCommandsPage> commands_;
  QPointer<DirectControlPage> direct_;
};

}  // namespace quarn::ui
