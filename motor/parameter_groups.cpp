/*
 * Drives the three parameter groups and the interruption group. Fill lists the description's rows
 * or interruptions for the group, clears the view and chooses the first item. Choose rewrites the
 * view flags that decide which value controls show, along with their starting values. The check,
 * microstep and finish handlers adjust view_.Value, and Add passes the caption and value to
 * TMotorBlocks. ArrangeParameterGroups places the four groups left to right.
 */
#include "motor/parameter_groups.h"

#include <algorithm>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "motor/direct_control.h"
#include "motor/motor_texts.h"

namespace quarn::motor {
namespace {

// Only rows written by a write function (5, 6, 15, 16) are offered as blocks.
constexpr std::uint8_t kHighestReadFunction = 4;
// Space added after each group by ArrangeParameterGroups.
constexpr int kGroupGap = 10;

// An out-of-range kind yields an empty caption.
std::string_view GroupCaption(TParameterGroupKind kind) {
  switch (kind) {
    case TParameterGroupKind::Speed:
      return texts::kSpeedGroupCaption;
    case TParameterGroupKind::Movement:
      return texts::kMovementGroupCaption;
    case TParameterGroupKind::MotorControl:
      return texts::kMotorControlGroupCaption;
  }
  return {};
}

bool OneOf(std::string_view caption, std::initializer_list<std::string_view> captions) {
  return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

// The motions that move to a target position: their block follows the target's.
bool NeedsTarget(std::string_view caption) {
  return OneOf(caption, {"MOVE", "GO TO POS", "GO TO DIR POS"});
}

}  // namespace

std::vector<std::string> TParameterGroup::CaptionsOf(TParameterGroupKind kind,
                                                     const link::TDeviceDescription& description) {
  std::vector<std::string> captions;
  for (const link::TFieldDescr& row : description.Fields) {
    // Keeps description order; rows with functions 1 to 4 are read-only and left out.
    if (row.GroupCaption == GroupCaption(kind) && row.Register.Function > kHighestReadFunction) {
      captions.push_back(row.Caption);
    }
  }
  return captions;
}

void TParameterGroup::Fill(const link::TDeviceDescription& description) {
  captions_ = CaptionsOf(kind_, description);
  chosen_.Reset(static_cast<int>(captions_.size()), -1);
  // Clearing view_ stops flags from the previous model's row carrying over. With no captions,
  // nothing is chosen.
  view_ = {};
  if (!captions_.empty()) Choose(0);
}

std::string TParameterGroup::ChosenCaption() const {
  const int chosen = chosen_.Chosen();
  // An empty caption means nothing is chosen; ChosenRow and Add both treat it so.
  return chosen < 0 ? std::string() : captions_[static_cast<std::size_t>(chosen)];
}

link::TFieldDescr TParameterGroup::ChosenRow() const {
  const std::string caption = ChosenCaption();
  return caption.empty() ? link::TFieldDescr{} : link::FindFieldByCaption(caption);
}

void TParameterGroup::Choose(int index) {
  chosen_.Leave(index);
  const link::TFieldDescr row = ChosenRow();
  // A row without a valid register leaves the view as it was.
  if (row.Register.Valid != 0) ShowRow(row);
}

void TParameterGroup::TypeCaption(std::string_view text) {
  const int before = chosen_.Chosen();
  // The view is rebuilt only when typing changed the choice.
  if (chosen_.Type(captions_, text) != before) Choose(chosen_.Chosen());
}

// cbxParameterStgsEditingDone: the value controls the row needs, and its value and hints.
void TParameterGroup::ShowRow(const link::TFieldDescr& row) {
  view_.SelectorHint = row.Description;
  // Speed rows always show the value box. Movement rows show it for four captions only, and the
  // MOVE-type motions show a target starting at "0". MotorControl swaps the value box for the
  // microstep selector on MICROSTEP.
  switch (kind_) {
    case TParameterGroupKind::Speed:
      view_.ValueShown = true;
      break;
    case TParameterGroupKind::Movement:
      view_.ValueShown =
          OneOf(row.Caption, {"ABS POS", "TARGET POS", "RUN/MOVE COMMAND", "GO_UNTIL INPUT NUM"});
      view_.TargetShown = NeedsTarget(row.Caption);
      view_.ChoiceShown = false;
      if (view_.TargetShown) view_.Target = "0";
      break;
    case TParameterGroupKind::MotorControl:
      view_.MicrostepShown = row.Caption == "MICROSTEP";
      view_.ValueShown = !view_.MicrostepShown;
      break;
  }
  std::string value;
  // One-bit rows other than SPIN become a two-choice control, overriding the per-kind value box.
  // FirstChecked survives from row to row, because only Fill clears it.
  if (row.Bits == 1 && row.Caption != "SPIN") {
    view_.ChoiceOne = row.TextForOne;
    view_.ChoiceZero = row.TextForZero;
    view_.ChoiceShown = true;
    view_.ValueShown = false;
    value = view_.FirstChecked ? "1" : "0";
  } else {
    view_.ChoiceShown = false;
    // Other rows start at their maximum. For example, min 0 and max 3000 give the value "3000" and
    // the hint "min=0; max=3000".
    value = std::to_string(row.MaxValue);
  }
  view_.Value = value;
  view_.ValueHint = std::string(texts::kMinHint) + std::to_string(row.MinValue) +
                    std::string(texts::kMaxHint) + std::to_string(row.MaxValue);
}

void TParameterGroup::CheckChoice(bool first) {
  view_.FirstChecked = first;
  view_.Value = first ? "1" : "0";
}

void TParameterGroup::ChooseMicrostep(int index) {
  // An index with no code is ignored; the value holds the code, not the index.
  const auto code = MicrostepCode(index);
  if (!code) return;
  view_.MicrostepIndex = index;
  view_.Value = std::to_string(*code);
}

void TParameterGroup::FinishValue() {
  const link::TFieldDescr row = ChosenRow();
  if (row.Register.Valid != 0) view_.Value = ClampToRow(view_.Value, row);
}

bool TParameterGroup::Add(TMotorBlocks& blocks) const {
  const std::string caption = ChosenCaption();
  const std::string value = KeepSignAndDigits(view_.Value);
  // Without a caption or with an empty value nothing is inserted.
  if (caption.empty() || value.empty()) return false;
  // The motion block is attempted whether or not the TARGET POS block went in.
  if (NeedsTarget(caption)) blocks.AddParameterBlock("TARGET POS", view_.Target);
  return blocks.AddParameterBlock(caption, value);
}

// ---- Interruptions ----

void TInterruptionGroup::Fill(const link::TDeviceDescription& description) {
  // entries_ is a copy, so ChosenEntry's pointer stays valid until the next Fill.
  entries_ = description.Interruptions;
  captions_.clear();
  for (const program_model::TSingleInterruption& entry : entries_) {
    captions_.push_back(entry.Caption);
  }
  chosen_.Reset(static_cast<int>(captions_.size()), -1);
  view_ = {};
  if (!captions_.empty()) Choose(0);
}

const program_model::TSingleInterruption* TInterruptionGroup::ChosenEntry() const {
  const int chosen = chosen_.Chosen();
  return chosen < 0 ? nullptr : &entries_[static_cast<std::size_t>(chosen)];
}

void TInterruptionGroup::Choose(int index) {
  chosen_.Leave(index);
  const program_model::TSingleInterruption* entry = ChosenEntry();
  if (entry == nullptr) return;
  // Each choice first hides and clears the number controls.
  view_.NumbersShown = false;
  view_.EditorShown = false;
  view_.Numbers.clear();
  view_.NumberChosen = -1;
  // Kind 0 fixes the number at Lowest. Kind 1 lists Lowest to Highest and picks the first; for
  // example, 0 and 3 give "0" to "3". Kind 3 gives an editable number starting at Lowest. Other
  // kinds show no number control.
  switch (entry->Kind) {
    case 0:
      view_.Number = std::to_string(entry->Lowest);
      break;
    case 1:
      for (std::int64_t n = entry->Lowest; n <= entry->Highest; ++n) {
        view_.Numbers.push_back(std::to_string(n));
      }
      view_.NumbersShown = true;
      number_.Reset(static_cast<int>(view_.Numbers.size()), 0);
      ChooseNumber(0);
      break;
    case 3:
      view_.Number = std::to_string(entry->Lowest);
      view_.EditorShown = true;
      break;
    default:
      break;
  }
}

void TInterruptionGroup::TypeCaption(std::string_view text) {
  const int before = chosen_.Chosen();
  if (chosen_.Type(captions_, text) != before) Choose(chosen_.Chosen());
}

void TInterruptionGroup::ChooseNumber(int index) {
  view_.NumberChosen = number_.Leave(index);
  // A result of -1 leaves Number as it was.
  if (view_.NumberChosen >= 0) {
    view_.Number = view_.Numbers[static_cast<std::size_t>(view_.NumberChosen)];
  }
}

void TInterruptionGroup::FinishNumber() {
  const program_model::TSingleInterruption* entry = ChosenEntry();
  if (entry == nullptr) return;
  view_.Number = ClampOr(view_.Number, {entry->Lowest, entry->Highest}, entry->Lowest);
}

bool TInterruptionGroup::Add(TMotorBlocks& blocks) const {
  const program_model::TSingleInterruption* entry = ChosenEntry();
  // With nothing chosen, nothing is inserted.
  return entry != nullptr && blocks.AddInterruption(*entry, view_.Number);
}

// ---- Layout ----

std::array<TGroupPlace, 4> ArrangeParameterGroups(int left,
                                                  const std::array<TGroupExtent, 4>& groups) {
  std::array<TGroupPlace, 4> places{};
  int x = left;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    places[i] = {x, groups[i].Hidden};
    // A hidden group advances by its icon width, a shown one by its full width, plus the gap. For
    // example, left 5 with a shown group 100 wide and then a hidden icon 20 wide places them at 5
    // and 115, and the next group at 145.
    x += (groups[i].Hidden ? groups[i].IconWidth : groups[i].GroupWidth) + kGroupGap;
  }
  return places;
}

}  // namespace quarn::motor
