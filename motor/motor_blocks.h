// The motor-control blocks: ready-made rungs that move a constant into the D operand of a motor
// parameter (MOV K3000 D361, DMOV K3000 D357) or issue SPIN or TORQUE, behind the entry
// condition; and the skeletons of interrupt handlers and the instructions EI, DI, IRET and FEND.
//
// Every cell goes in through the ladder editor's ordinary operations (rows, contacts, apply
// instructions, vertical lines, labels), so a block is edited, saved and undone like anything
// drawn by hand. Blocks added one after the other with the same entry condition, the "joint"
// box ticked and the cursor left below the last one share its rung: one contact at the rail and
// the outputs below each other, joined by a vertical line.
#pragma once

#include <string>
#include <string_view>

#include "ladder/ladder_editor.h"
#include "motor/entry_condition.h"
#include "program_model/device_traits.h"

namespace quarn::motor {

// FindRowWithText's directions.
enum class TSearchDirection : std::uint8_t { Forward = 0, Backward = 1 };

class TMotorBlocks {
 public:
  // The editor and the entry condition must outlive the blocks.
  TMotorBlocks(ladder::LadderEditor& editor, TEntryCondition& entry)
      : editor_(editor), entry_(entry) {}

  ladder::LadderGrid& Grid() { return editor_.Grid(); }
  ladder::LadderEditor& Editor() { return editor_; }
  TEntryCondition& Entry() { return entry_; }

  // chbxJoinConditions ("joint"), ticked at start.
  bool Joint() const { return joint_; }
  void SetJoint(bool joint) { joint_ = joint; }

  // One block for the register row of the selected model with that caption, at the cursor; the
  // cursor then moves one row down. False when nothing was inserted: an unknown caption, a row
  // without a width, or a cursor row that a vertical line crosses (which says so).
  bool AddParameterBlock(std::string_view caption, std::string_view value);

  // The first row, from `start` in the direction given, whose last five cells show `text`; -1
  // when none does. A negative start means the first row going forward, the last going back; a
  // start beyond the last row means the last row.
  int FindRowWithText(std::string_view text, TSearchDirection direction, int start) const;

  // The interruption group's Add: the handler of an interrupt (its label row after FEND, an
  // empty rung for the user, and IRET below it), or EI, DI, IRET or FEND at the cursor.
  // `number` is the interrupt number's text. False when nothing was inserted.
  bool AddInterruption(const program_model::TSingleInterruption& entry, std::string_view number);

 private:
  // Inserting a row at the cursor would cut a vertical line crossing its row.
  bool CursorRowCarriesVerticals() const;
  void AddHandler(std::string_view number);
  void MoveBelow();

  ladder::LadderEditor& editor_;
  TEntryCondition& entry_;
  bool joint_ = true;
};

}  // namespace quarn::motor
