// What the monitor needs of the rows of the diagram in view: their elements, each with the
// operands it shows and the cell each operand's value goes to, and the set of distinct operands
// to read for them.
//
// Elements are read as the compiler reads them (the same IL line), so an operand is read as the
// program uses it: a D operand of a 32-bit instruction as the pair it is. Only operands that
// hold a state or a value are read (X Y M T C D A B); constants (K H F) are taken from the
// diagram, labels (P I) have nothing to show.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ladder/ladder_grid.h"

namespace quarn::monitor {

// An operand as the controller's debug registers address it.
struct TOperandKey {
  std::uint8_t Letter = 0;  // X Y M T C D A B
  std::uint16_t Index = 0;
  bool Is32Bit = false;

  friend auto operator<=>(const TOperandKey&, const TOperandKey&) = default;
};

enum class TElementKind : std::uint8_t {
  Contact,        // LD: conducts while its operand is on
  ClosedContact,  // LDI: conducts while it is off
  RisingEdge,     // LDP: conducts in the scan its operand came on
  FallingEdge,    // LDF: in the scan it went off
  Coil,           // OUT: on while its operand is
  Inversion,      // INV: has no operand
  Comparison,     // LD=, DLD>, LD& ...: conducts while the comparison holds
  Apply,          // an instruction box
};

// One operand slot of an element.
struct TElementOperand {
  int Col = 0;                           // the cell that shows the operand
  std::optional<TOperandKey> Read;       // the operand read from the controller
  std::optional<std::int64_t> Constant;  // or its constant value (K, H, F as its bits)
};

struct TMonitoredElement {
  int Row = 0;
  int Col = 0;  // the element's first cell
  TElementKind Kind = TElementKind::Contact;
  std::string Operator;  // comparisons: "=", ">", "<", "<>", "<=", ">=", "&", "|", "^"
  bool Is32Bit = false;
  std::vector<TElementOperand> Operands;
};

// The elements of rows first..last (clamped to the grid), row by row, left to right. Cells
// whose element does not parse (an operand the instruction does not take) are left out.
std::vector<TMonitoredElement> ElementsOfRows(const ladder::LadderGrid& grid, int first, int last);

// The operands the elements read, each once, in the order they first appear.
std::vector<TOperandKey> OperandsToRead(const std::vector<TMonitoredElement>& elements);

}  // namespace quarn::monitor
