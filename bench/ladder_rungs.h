// The diagram the ladder benchmarks work on: rungs of two rows, each a contact in series with a
// comparison, a parallel contact joined by a vertical line, and a MOV at the right end.
#pragma once

#include <string>

#include "ladder/ladder_editor.h"
#include "ladder/ladder_grid.h"
#include "program_model/catalogue.h"

namespace quarn::bench {

inline std::string Operand(char letter, int number) {
  std::string text(1, letter);
  text += std::to_string(number);
  return text;
}

inline void BuildRungs(ladder::LadderGrid& grid, int rungs) {
  using namespace ladder;
  using program_model::FindInstructionByMnemonic;
  NoRegisterNames registers;
  LadderEditor editor(grid, registers);
  const auto ld = FindInstructionByMnemonic("LD");
  const auto compare = FindInstructionByMnemonic("LD>");
  const auto mov = FindInstructionByMnemonic("MOV");
  LadderGrid::UpdateGuard updates(grid);
  for (int rung = 0; rung < rungs; ++rung) {
    const int row = 2 * rung;
    grid.SetCursor(row, BusColumn);
    editor.PlaceInstruction(ld, {Operand('M', rung % 128)});
    editor.PlaceInstruction(compare, {Operand('D', rung % 300), Operand('K', rung % 128)});
    grid.SetCursor(row, grid.CurrentCol() + 1);
    editor.PlaceInstruction(mov, {Operand('K', rung % 128), Operand('D', rung % 390)});
    grid.SetCursor(row + 1, BusColumn);
    editor.PlaceInstruction(ld, {Operand('X', rung % 8)});
    editor.AddVerticalLine(row, 4);
  }
}

}  // namespace quarn::bench
