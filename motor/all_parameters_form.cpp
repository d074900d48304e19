/*
 * Holds the texts and switches of a form that sets all motor parameters, and turns the chosen ones
 * into parameter blocks. Editors start with defaults, Edit keeps only digits, and Finish clamps a
 * text against the register row found by the editor's caption. AddAll adds the speed, current,
 * microstep and go-until blocks in that order under one grid update guard.
 */
#include "motor/all_parameters_form.h"

#include "link/device/register_map.h"
#include "motor/direct_control.h"
#include "motor/value_editing.h"

namespace quarn::motor {
namespace {

// CaptionOf indexes this array by the TAllEditor value, so the order must match the enum. Finish
// also looks register rows up by these captions.
constexpr std::array<std::string_view, kAllEditorCount> kCaptions = {
    "ACCEL",         "DECEL",         "MAX SPEED",    "MIN SPEED",   "FULL STEP SPEED",
    "ACCEL CURRENT", "DECEL CURRENT", "WORK CURRENT", "HOLD CURRENT"};

constexpr std::string_view kSpeedDefault = "3000";
constexpr std::string_view kCurrentDefault = "1500";

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

TAllParametersForm::TAllParametersForm() {
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    // Editors from AccelCurrent onward are taken as currents and start at "1500"; all earlier ones
    // start at "3000".
    const bool current = i >= static_cast<std::size_t>(TAllEditor::AccelCurrent);
    editors_[i].Text = std::string(current ? kCurrentDefault : kSpeedDefault);
  }
}

std::string_view TAllParametersForm::CaptionOf(TAllEditor editor) {
  return kCaptions[static_cast<std::size_t>(editor)];
}

void TAllParametersForm::Edit(TAllEditor editor, std::string_view text) {
  Editor(editor).Text = KeepDigits(text);
}

// The full-step speed is limited like the others: its register refuses what its row refuses.
void TAllParametersForm::Finish(TAllEditor editor) {
  const link::TFieldDescr row = link::FindFieldByCaption(CaptionOf(editor));
  // When the caption finds no valid register, the text stays as typed.
  if (row.Register.Valid == 0) return;
  Editor(editor).Text = ClampToRowOrLowest(Editor(editor).Text, row);
}

void TAllParametersForm::FinishAll() {
  for (std::size_t i = 0; i < editors_.size(); ++i) Finish(static_cast<TAllEditor>(i));
}

void TAllParametersForm::AddTicked(TMotorBlocks& blocks, TAllEditor editor) const {
  if (Editor(editor).Ticked) blocks.AddParameterBlock(CaptionOf(editor), Editor(editor).Text);
}

void TAllParametersForm::AddSpeedSettings(TMotorBlocks& blocks) const {
  ladder::LadderGrid::UpdateGuard updates(blocks.Grid());
  for (TAllEditor editor : {TAllEditor::Acceleration, TAllEditor::Deceleration,
                            TAllEditor::MaxSpeed, TAllEditor::MinSpeed}) {
    AddTicked(blocks, editor);
  }
  // The flags are written as "1" or "0" through Flag.
  if (SetAutoMinSpeed) blocks.AddParameterBlock("CALCULATE MIN SPEED", Flag(AutoMinSpeedEnable));
  if (SetFullStep) {
    blocks.AddParameterBlock("FULL STEP ENABLE", Flag(FullStepEnable));
    // The full-step speed goes out only with SetFullStep and FullStepEnable both on, whatever that
    // editor's tick is.
    if (FullStepEnable) {
      blocks.AddParameterBlock(CaptionOf(TAllEditor::FullStepSpeed),
                               Editor(TAllEditor::FullStepSpeed).Text);
    }
  }
  if (SetDirection) blocks.AddParameterBlock("DIRECTION", Flag(Forward));
}

void TAllParametersForm::AddCurrentSettings(TMotorBlocks& blocks) const {
  ladder::LadderGrid::UpdateGuard updates(blocks.Grid());
  for (TAllEditor editor : {TAllEditor::AccelCurrent, TAllEditor::DecelCurrent,
                            TAllEditor::WorkCurrent, TAllEditor::HoldCurrent}) {
    AddTicked(blocks, editor);
  }
  // The currents take effect with TORQUE.
  blocks.AddParameterBlock("TORQUE", "");
}

void TAllParametersForm::AddMicrostepping(TMotorBlocks& blocks) const {
  const auto code = MicrostepCode(MicrostepIndex);
  // A microstep index that MicrostepCode does not map adds no block, even when SetMicrostep is on.
  if (SetMicrostep && code) blocks.AddParameterBlock("MICROSTEP", std::to_string(*code));
}

void TAllParametersForm::AddGoUntilInput(TMotorBlocks& blocks) const {
  // A negative input number adds no block.
  if (SetGoUntilInput && GoUntilInput >= 0) {
    blocks.AddParameterBlock("GO_UNTIL INPUT NUM", std::to_string(GoUntilInput));
  }
}

void TAllParametersForm::AddAll(TMotorBlocks& blocks) const {
  // One guard spans all four parts, around the guards the speed and current parts take for
  // themselves.
  ladder::LadderGrid::UpdateGuard updates(blocks.Grid());
  AddSpeedSettings(blocks);
  AddCurrentSettings(blocks);
  AddMicrostepping(blocks);
  AddGoUntilInput(blocks);
}

}  // namespace quarn::motor
