// TEntryCondition: the one contact (such as LDP M108) that motor-control blocks put in front of
// their outputs, together with the three selectors that choose it (contact, operand letter,
// operand number) and the anchor that lets the next block join the last block's rung.
//
// The selectors' items and choices live here, so the ladder page's group and the "Set all
// parameters" dialog show one and the same entry condition; each view follows the observers'
// call. The anchor is reset by every edit of the grid and by compilation (the ladder page's
// entry-anchor hook), and by the interruption group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program_model/instructions.h"
#include "program_model/operands.h"

namespace quarn::motor {

// A selector's items and the index chosen (-1: none).
struct TSelectorState {
  std::vector<std::string> Items;
  int Chosen = -1;

  std::string ChosenText() const;
};

class TEntryConditionObserver {
 public:
  virtual ~TEntryConditionObserver() = default;
  // The selectors, the caption or the picture changed.
  virtual void EntryConditionChanged() = 0;
};

class TEntryCondition {
 public:
  // Off, LDP M108, no anchor.
  TEntryCondition();

  void AddObserver(TEntryConditionObserver* observer);
  void RemoveObserver(TEntryConditionObserver* observer);

  bool Enabled() const { return enabled_; }
  program_model::TOperandType OperandKind() const { return kind_; }
  std::int32_t OperandNumber() const { return number_; }
  const program_model::TInstructions& Contact() const { return contact_; }
  // The contact's operand as a cell shows it: "M108", "X17" (octal for X and Y).
  std::string ContactOperand() const;

  // ---- The anchor ----
  bool Anchored() const { return anchored_; }
  std::int32_t AnchorRow() const { return anchorRow_; }
  void ResetAnchor() { anchored_ = false; }
  // A block was inserted in `row` with the entry condition as it stands.
  void SetAnchor(std::int32_t row);
  // The contact, its kind and its number are those of the last block.
  bool SameAsLast() const;

  // ---- The selectors ----
  const TSelectorState& Contacts() const { return contacts_; }
  const TSelectorState& Letters() const { return letters_; }
  const TSelectorState& Numbers() const { return numbers_; }
  // The letter and number selectors show only while the condition is on.
  bool OperandSelectorsShown() const { return enabled_; }
  // "Entry condition - LDP", or "Entry condition - none" while off.
  std::string Caption() const;
  // The element kind whose picture the group shows; nothing while off.
  std::optional<std::uint8_t> PictureKind() const { return pictureKind_; }

  // A model was applied: the loading contacts of the catalogue and "None"; LDP is chosen.
  void FillContacts();
  // Editing done of the three selectors, each only with an item chosen.
  void ChooseContact(int index);
  void ChooseLetter(int index);
  void ChooseNumber(int index);

  // ---- The operations the selectors run ----
  void UpdateEntryDisplay(bool show);
  void SetOperandKind(program_model::TOperandType kind);
  void SetOperandNumber(std::int32_t number) { number_ = number; }
  void ShowEntryContact(const program_model::TInstructions& instruction);
  void FillEntryNumbers();

 private:
  // Operations call one another; the observers hear of it once, when the outermost one ends.
  class TBatch {
   public:
    explicit TBatch(TEntryCondition& entry) : entry_(entry) { ++entry_.depth_; }
    ~TBatch() {
      if (--entry_.depth_ == 0) entry_.Changed();
    }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

   private:
    TEntryCondition& entry_;
  };

  void Changed();
  void LetterEditingDone();

  bool enabled_ = false;
  program_model::TOperandType kind_;
  std::int32_t number_;
  program_model::TInstructions contact_;
  program_model::TOperandType lastKind_;
  std::int32_t lastNumber_;
  program_model::TInstructions lastContact_;
  std::int32_t anchorRow_ = -1;
  bool anchored_ = false;

  TSelectorState contacts_;
  TSelectorState letters_;
  TSelectorState numbers_;
  std::optional<std::uint8_t> pictureKind_;
  std::vector<TEntryConditionObserver*> observers_;
  int depth_ = 0;
};

}  // namespace quarn::motor
