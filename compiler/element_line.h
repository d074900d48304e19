// The IL line of one element of the ladder grid, as the compiler emits it before it turns the
// line into its series or parallel form: the mnemonic, then the operand texts, separated by tabs.
#pragma once

#include <optional>
#include <string>

#include "ladder/ladder_grid.h"

namespace quarn::compiler {

struct TElementLine {
  std::string Line;
  int Width = 1;  // the cells the element covers: 1, or 1 + its operands for a multi-cell one
};

enum class TElementLineError : std::uint8_t { None, NoElement, PastLastColumn };

// The element that starts in the cell (a contact, a coil, an inversion, the first cell of a
// comparison or of an apply instruction). `error` says why there is none: the cell holds no
// element, or the element's operand cells would run past the last column.
std::optional<TElementLine> ElementLineAt(const ladder::LadderGrid& grid, int row, int col,
                                          TElementLineError* error = nullptr);

}  // namespace quarn::compiler
