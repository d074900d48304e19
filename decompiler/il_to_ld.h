// "IL to LD": an instruction list drawn as a ladder diagram, the inverse of the compiler.
//
// The program is read into rungs, measured, and drawn rung by rung through the editor's
// placement operations in a grid of its own; only a complete drawing replaces the user's
// diagram, so a line that cannot be drawn leaves the diagram as it was. For every program the
// compiler writes, compiling the drawing gives back the same lines; any other program of these
// instructions comes back with the same logic.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ladder/ladder_grid.h"
#include "ladder/register_names.h"

namespace quarn::decompiler {

struct IlToLdOutcome {
  bool Success = false;
  // "IL to LD - 12 rungs", or "IL to LD failed - line 7 "ORB": no block to join".
  std::string Message;
  std::optional<int> FaultLine;  // index of the line that cannot be drawn
  int RungCount = 0;
};

// Draws the program into the grid, which is replaced whole (its size, cells and cursor). The
// registers name the operands' registers for labels and MOV annotations, as placement does.
// A message names line i + 1 for lines[i], or lineNumbers[i] when given (lines read from a file
// without its empty lines).
IlToLdOutcome DrawIlProgram(const std::vector<std::string>& lines,
                            const ladder::RegisterNames& registers, ladder::LadderGrid& drawing,
                            std::span<const int> lineNumbers = {});

// Whether a diagram that is not empty may be replaced; true replaces it.
using ReplaceConsent = std::function<bool()>;

// The command of the ladder page: draws the program and puts the drawing in place of the grid's
// diagram as one edit. A diagram that is not empty is replaced only when the user agrees: asked
// through mayReplace when given (a page that asks about unsaved edits instead), else through the
// grid's events. A failure or a No leaves it as it was.
IlToLdOutcome ConvertIlToLadder(const std::vector<std::string>& lines,
                                const ladder::RegisterNames& registers, ladder::LadderGrid& grid,
                                const ReplaceConsent& mayReplace = {});

}  // namespace quarn::decompiler
