// The rules of the "Control Operands" box: the kind and index drop-downs, adding to the watch
// list, the operand to force and its value, and the two cancels. The box's widgets hand their
// state here and show what comes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/debug_operands.h"
#include "debugger/watch_list.h"

namespace quarn::debugger {

// Which groups of the box a kind enables.
struct TOperandGroups {
  bool Size = false;    // "Operand size": M T C D
  bool Signal = false;  // "Operand signal": kinds with a signal
  bool Value = false;   // "Operand value": kinds with a value
  bool Cancel = false;  // the two "Cancel" buttons: T and C

  friend bool operator==(const TOperandGroups&, const TOperandGroups&) = default;
};
TOperandGroups GroupsOf(std::uint8_t letter);

// A kind chosen in the kind drop-down: the index items (octal for X Y A B, decimal otherwise,
// from the kind's lowest to its highest address) and the groups. `Message` is set, and nothing
// else, when the item names no kind the box offers.
struct TKindView {
  std::uint8_t Letter = 0;
  std::vector<std::string> IndexItems;
  TOperandGroups Groups;
  std::string Message;
};
TKindView SelectKind(std::string_view kindItem);

// An index typed or chosen in the index drop-down, read for the kind: octal digits for X Y A B.
struct TIndexRead {
  enum class TStatus { Ok, NotNumber, Refused } Status = TStatus::NotNumber;
  std::uint16_t Index = 0;
};
TIndexRead ReadIndex(std::uint8_t letter, std::string_view indexText);

// "Add": what happened, and the message to show for Refused.
enum class TAddOutcome { Added, NoKind, ListFull, Ignored, Refused };
TAddOutcome AddToWatchList(TWatchList& list, std::string_view kindItem, std::string_view indexText,
                           bool size32);

// Everything "Set new value" looks at.
struct TForceInput {
  bool FromList = false;                    // "Change operand from list" ticked
  std::optional<std::size_t> ListPosition;  // the selected watch-list entry
  std::string KindItem;                     // the kind drop-down's text, empty: none
  std::string IndexText;                    // the index drop-down's text, empty: none
  std::optional<std::size_t> SignalChoice;  // the ticked signal radio button (L, LF, H, HP)
  std::string ValueText;                    // the number box
  bool Size32 = false;                      // "32 bit" chosen
};

// The operand to force, or the message that stops it. `TickL` when no signal radio button was
// ticked and the box is to tick "L", whose code is used.
struct TForceOutcome {
  std::optional<TDebugOperand> Operand;
  std::string Message;
  bool TickL = false;
};
TForceOutcome BuildForcedOperand(const TForceInput& input, const TWatchList& list);

// A "Cancel" button: what to do.
enum class TCancelAction { Nothing, Send, Refuse };
struct TCancelOutcome {
  TCancelAction Action = TCancelAction::Nothing;
  std::string Message;  // with Refuse; the button is then disabled
};
// `signal`: the signal group's button, else the value group's.
TCancelOutcome CancelForcing(std::string_view kindItem, std::string_view indexText, bool signal);

}  // namespace quarn::debugger
