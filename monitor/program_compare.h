// Compares the program of an editor with the one a controller holds, instruction by instruction.
//
// Two instructions are the same when they would be stored the same: both lines are parsed and
// their program images compared, so "LD X0" in the editor matches the "LD\tX0" the controller
// gives back, and comments and blank lines of the editor play no part. A line that does not
// parse is compared by its text. Where the programs part, an instruction inserted or left out
// shows as one difference (the rest is lined up again), as long as the programs differ in a few
// places; beyond that they are compared index by index.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quarn::monitor {

struct TProgramDifference {
  int EditorIndex = -1;      // the instruction's index in the editor's program; -1: none there
  int ControllerIndex = -1;  // and in the controller's
  int EditorRow = -1;        // the editor's list line that holds it; -1 when none
  std::string Editor;        // the instruction as the editor has it (tabs shown as blanks)
  std::string Controller;    // as the controller has it

  friend bool operator==(const TProgramDifference&, const TProgramDifference&) = default;
};

struct TProgramComparison {
  bool Same = false;
  int EditorCount = 0;  // instructions
  int ControllerCount = 0;
  std::vector<TProgramDifference> Differences;  // in program order
};

// `editor`: the editor's list lines (comments and blank lines are skipped); `controller`: the
// lines a download gave back (its comment lines are skipped too).
TProgramComparison CompareProgram(const std::vector<std::string>& editor,
                                  const std::vector<std::string>& controller);

// "The controller holds this program", or the head and the first `shown` differences, one a
// line ("Instruction 3: editor "OUT Y0", controller "OUT Y1""), then how many more there are.
std::string ComparisonReport(const TProgramComparison& comparison, std::size_t shown = 10);

}  // namespace quarn::monitor
