// The "Set all parameters" dialog without its widgets: which parameters it inserts as blocks,
// with which values, and how its editors are kept valid. It shares the entry condition and the
// blocks with the "Motor control commands" page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "motor/motor_blocks.h"

namespace quarn::motor {

// The dialog's value editors, each with the box that ticks it.
enum class TAllEditor : std::uint8_t {
  Acceleration,
  Deceleration,
  MaxSpeed,
  MinSpeed,
  FullStepSpeed,
  AccelCurrent,
  DecelCurrent,
  WorkCurrent,
  HoldCurrent,
};
inline constexpr std::size_t kAllEditorCount = 9;

struct TTickedValue {
  bool Ticked = true;
  std::string Text;
};

class TAllParametersForm {
 public:
  // The dialog's defaults: every box ticked, the speeds "3000", the currents "1500", Enable,
  // Forward, "1/256", input 0.
  TAllParametersForm();

  // The caption of the editor's register row ("ACCEL", "HOLD CURRENT", ...).
  static std::string_view CaptionOf(TAllEditor editor);

  TTickedValue& Editor(TAllEditor editor) { return editors_[static_cast<std::size_t>(editor)]; }
  const TTickedValue& Editor(TAllEditor editor) const {
    return editors_[static_cast<std::size_t>(editor)];
  }
  // On every change only digits are kept.
  void Edit(TAllEditor editor, std::string_view text);
  // Editing done: limited to the range of the editor's row; no number gives its lowest value.
  void Finish(TAllEditor editor);
  // Every editor finished at once: the dialog does it when it opens, so that the defaults fit
  // the selected model (a KLEM-C's currents start above 1500).
  void FinishAll();

  bool SetAutoMinSpeed = true;
  bool AutoMinSpeedEnable = true;
  bool SetFullStep = true;
  bool FullStepEnable = true;  // with the full-step speed of its editor
  bool SetDirection = true;
  bool Forward = true;
  bool SetMicrostep = true;
  int MicrostepIndex = 7;
  bool SetGoUntilInput = true;
  int GoUntilInput = 0;

  // The dialog's buttons; each inserts a block per ticked item, in the dialog's order.
  void AddSpeedSettings(TMotorBlocks& blocks) const;
  void AddCurrentSettings(TMotorBlocks& blocks) const;
  void AddMicrostepping(TMotorBlocks& blocks) const;
  void AddGoUntilInput(TMotorBlocks& blocks) const;
  void AddAll(TMotorBlocks& blocks) const;

 private:
  void AddTicked(TMotorBlocks& blocks, TAllEditor editor) const;

  std::array<TTickedValue, kAllEditorCount> editors_;
};

}  // namespace quarn::motor
