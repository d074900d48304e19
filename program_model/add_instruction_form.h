// The rules of the add-instruction dialog: an instruction of the catalogue chosen by group, API
// number or mnemonic, and its operands typed as kind, value and index register.
//
// The dialog holds the controls and forwards their events here; this class keeps the chosen
// instruction and says what each control shows. Placing the instruction is the ladder editor's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_model/instructions.h"

namespace quarn::program_model {

// One top node of the instruction tree with its entries ("MOV: Data transfer").
struct InstructionTreeGroup {
  std::string Title;
  std::vector<std::string> Items;
};

// The twelve groups in group order. Each entry appears once: the labels P and I and FEND, which
// the catalogue files under "Basic commands", are listed under "Cycles and subprograms" (P) and
// "Interruptions" (I, FEND), where a user looks for them.
const std::vector<InstructionTreeGroup>& InstructionTree();
// The mnemonic a tree node names (the text before its first ":"); nothing for a group node.
std::optional<std::string> MnemonicOfTreeItem(std::string_view text);

// "0x2018" for every catalogue entry, in catalogue order.
const std::vector<std::string>& ApiNumberItems();
// The mnemonics the dialog offers, in catalogue order.
const std::vector<std::string>& MnemonicItems();
std::string ApiNumberText(std::uint16_t api);
// The API number an item of the API number box names ("0x2018", also "2018").
std::optional<std::uint16_t> ReadApiNumberItem(std::string_view text);

// The index registers an operand may carry: "" (none), "A0".."A7", "B0".."B7".
const std::vector<std::string>& IndexItems();

// What an operand group shows when the instruction is chosen or its kind changes.
struct OperandSlotView {
  bool Shown = false;
  std::string Caption;               // "S: Source"
  std::vector<std::string> Letters;  // the kinds offered, first one chosen
  std::string Value;                 // the value box
  bool IndexShown = false;
};

// A value box checked or stepped: the text to put back (nothing: leave it) and a message.
struct ValueOutcome {
  std::optional<std::string> Text;
  std::string Message;
};

// Operand texts for the placement, or the message that stopped the Add.
struct AddOutcome {
  bool Ready = false;
  std::array<std::string, kSlotCount> Operands;
  std::string Message;
};

class AddInstructionForm {
 public:
  // Starts on LD, the first item of the mnemonic box.
  AddInstructionForm();

  const TInstructions& Current() const { return current_; }
  // Chooses an instruction (a tree node, the mnemonic box, the API number box).
  void Select(const TInstructions& instruction);
  // A mnemonic or number that names nothing: "Unknown" with no operands.
  void SelectPlaceholder();

  // Add places something only for an instruction with its own element (not ANB, ORB, MPS ...).
  bool AddEnabled() const;
  // "MOV: Data transfer".
  std::string Description() const;
  // "LD contact will be added to the diagram" for series and parallel contacts, which the
  // diagram draws as plain contacts.
  std::string_view Hint() const;
  // The item of each box that matches the instruction; -1 for none.
  int MnemonicItem() const;
  int ApiItem() const;
  // Operand group 1..4 as the instruction shows it.
  OperandSlotView Slot(int slot) const;

  // The value box of a slot whose kind was just chosen: the kind's least value when that is
  // above 0 (or its greatest below 0), else "0"; the index panel when the kind takes one.
  static OperandSlotView KindChosen(TOperandType kind);
  // Leaving value box N: a wrong kind or unreadable text resets it to "0"; a value the slot
  // does not take is reported and kept.
  ValueOutcome CheckValue(int slot, TOperandType kind, std::string_view text) const;
  // One step of the arrows of value box N (direction +1 or -1); the text changes only to a value
  // the slot takes.
  ValueOutcome StepValue(int slot, TOperandType kind, std::string_view text, int direction) const;
  // The operand text of slot N: letter, the value as typed, and the index ("K100@A3", "D5B1").
  // kind is OpTypeEmpty when no kind is chosen.
  ValueOutcome OperandTextOfSlot(int slot, TOperandType kind, std::string_view value,
                                 std::string_view index) const;
  // Every operand of the instruction, or the first slot's message.
  struct SlotEntry {
    TOperandType Kind = OpTypeEmpty;
    std::string Value;
    std::string Index;
  };
  AddOutcome Add(const std::array<SlotEntry, kSlotCount>& slots) const;

 private:
  TInstructions current_;
};

// The value of an operand value box: octal for X, Y, A and B, hexadecimal for H, a decimal with
// "." for F (its bit pattern), a decimal integer otherwise; as the IL parser reads the operand.
std::optional<std::int64_t> ReadValueBox(TOperandType kind, std::string_view text);

}  // namespace quarn::program_model
