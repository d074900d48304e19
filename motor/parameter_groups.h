// The parameter groups of the "Motor control commands" page without their widgets: which
// parameters each group lists, which value controls a chosen parameter shows, how its value
// editors are kept valid, and what the group's Add button inserts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/device/device_description.h"
#include "motor/motor_blocks.h"
#include "motor/value_editing.h"

namespace quarn::motor {

enum class TParameterGroupKind : std::uint8_t { Speed, Movement, MotorControl };

// What a group shows for its chosen parameter.
struct TParameterGroupView {
  std::string SelectorHint;  // the row's description
  bool ValueShown = true;
  bool TargetShown = false;     // movement group: the target position of MOVE and the GO TO's
  bool ChoiceShown = false;     // two-choice panel of a one-bit parameter
  bool MicrostepShown = false;  // motor-control group: MICROSTEP
  std::string Value;
  std::string ValueHint;  // "min=8; max=120000"
  std::string Target = "0";
  std::string ChoiceOne;   // caption of the first radio button (the value 1)
  std::string ChoiceZero;  // of the second (the value 0)
  bool FirstChecked = true;
  int MicrostepIndex = 7;  // "1/256"
};

class TParameterGroup {
 public:
  explicit TParameterGroup(TParameterGroupKind kind) : kind_(kind) {}

  TParameterGroupKind Kind() const { return kind_; }
  // The rows whose group caption is the group's and whose register is written (function above
  // 4), by caption, in the order of the register table.
  static std::vector<std::string> CaptionsOf(TParameterGroupKind kind,
                                             const link::TDeviceDescription& description);

  // A model was applied: the list is refilled and its first parameter chosen.
  void Fill(const link::TDeviceDescription& description);
  const std::vector<std::string>& Captions() const { return captions_; }
  int Chosen() const { return chosen_.Chosen(); }
  std::string ChosenCaption() const;
  const TParameterGroupView& View() const { return view_; }

  // The selector's editing done with `index` chosen (-1: none, which restores the last choice);
  // or a text typed into it.
  void Choose(int index);
  void TypeCaption(std::string_view text);
  // A radio button became checked: the first one (the value 1) or the second.
  void CheckChoice(bool first);
  void ChooseMicrostep(int index);
  // The editors: filtered on every change, normalised when editing is done.
  void EditValue(std::string_view text) { view_.Value = KeepSignAndDigits(text); }
  void FinishValue();
  void EditTarget(std::string_view text) { view_.Target = KeepSignAndDigits(text); }
  void FinishTarget() { view_.Target = NormaliseTargetPosition(view_.Target); }

  // The Add button: the block of the chosen parameter (after the target position's block for
  // MOVE and the GO TO's). False when nothing was chosen or the value is empty.
  bool Add(TMotorBlocks& blocks) const;

 private:
  link::TFieldDescr ChosenRow() const;
  void ShowRow(const link::TFieldDescr& row);

  TParameterGroupKind kind_;
  std::vector<std::string> captions_;
  TRememberedChoice chosen_;
  TParameterGroupView view_;
};

// The interruptions group: an entry of the model's interruption list, its number (chosen from
// a list or typed, by the entry's kind), and Add.
struct TInterruptionGroupView {
  bool NumbersShown = false;  // the number selector
  bool EditorShown = false;
  std::vector<std::string> Numbers;
  int NumberChosen = -1;
  std::string Number;  // the editor's text, the number Add uses
};

class TInterruptionGroup {
 public:
  void Fill(const link::TDeviceDescription& description);
  const std::vector<std::string>& Captions() const { return captions_; }
  int Chosen() const { return chosen_.Chosen(); }
  const TInterruptionGroupView& View() const { return view_; }

  void Choose(int index);
  void TypeCaption(std::string_view text);
  void ChooseNumber(int index);
  void EditNumber(std::string_view text) { view_.Number = KeepDigits(text); }
  void FinishNumber();
  bool Add(TMotorBlocks& blocks) const;

 private:
  const program_model::TSingleInterruption* ChosenEntry() const;

  std::vector<program_model::TSingleInterruption> entries_;
  std::vector<std::string> captions_;
  TRememberedChoice chosen_;
  TRememberedChoice number_;
  TInterruptionGroupView view_;
};

// The four groups in a row, each either expanded or collapsed to its icon button.
struct TGroupExtent {
  bool Hidden = false;
  int GroupWidth = 0;
  int IconWidth = 0;
};
struct TGroupPlace {
  int X = 0;
  bool IconShown = false;
};
// ArrangeParameterGroups: from the speed group's left edge, each group (or its icon button while
// the group is hidden) in turn, 10 pixels apart.
std::array<TGroupPlace, 4> ArrangeParameterGroups(int left,
                                                  const std::array<TGroupExtent, 4>& groups);

}  // namespace quarn::motor
