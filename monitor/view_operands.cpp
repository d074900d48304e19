/*
 * Builds, for rows of the ladder grid, the monitored elements and the operands to read for them.
 * Each cell is turned into its element's IL line by the compiler's ElementLineAt, parsed into an
 * instruction and mapped to an element kind. Each operand becomes either a key to read from the
 * controller or a constant value. ElementsOfRows scans each row left to right, stepping over each
 * element's width, and OperandsToRead collects the distinct keys in first-seen order.
 */
#include "monitor/view_operands.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "compiler/element_line.h"
#include "program_model/element_kinds.h"
#include "program_model/operands.h"
#include "program_model/program_code.h"

namespace quarn::monitor {
namespace {

using program_model::TOperandType;

// Any element kind not listed gives nullopt, and ElementAt drops such cells.
std::optional<TElementKind> KindOf(std::uint8_t elementKind) {
  switch (elementKind) {
    case program_model::EkLD:
      return TElementKind::Contact;
    case program_model::EkLDI:
      return TElementKind::ClosedContact;
    case program_model::EkLDP:
      return TElementKind::RisingEdge;
    case program_model::EkLDF:
      return TElementKind::FallingEdge;
    case program_model::EkOUT:
      return TElementKind::Coil;
    case program_model::EkINV:
      return TElementKind::Inversion;
    case program_model::EkTransStart:
      return TElementKind::Comparison;
    case program_model::EkInstrStart:
      return TElementKind::Apply;
    default:
      return std::nullopt;
  }
}

// "DLD<=" -> "<=": the comparison after its width and its load word.
std::string OperatorOf(std::string_view mnemonic) {
  // Strips at most one leading D and then one LD, so "DLD<=" gives "<=" and "LD=" gives "=".
  if (mnemonic.starts_with('D')) mnemonic.remove_prefix(1);
  if (mnemonic.starts_with("LD")) mnemonic.remove_prefix(2);
  return std::string(mnemonic);
}

std::optional<TMonitoredElement> ElementAt(const ladder::LadderGrid& grid, int row, int col,
                                           int& width) {
  const std::optional<compiler::TElementLine> line = compiler::ElementLineAt(grid, row, col);
  if (!line) return std::nullopt;
  // Set as soon as an element line exists, even when the element is then dropped, so the caller
  // still steps over all of its cells.
  width = line->Width;
  const program_model::TSingleInstruction single = program_model::ParseToInstruction(line->Line);
  // An ApiNumber of 0 is taken as a line that did not parse.
  if (single.Instruction.ApiNumber == 0) return std::nullopt;
  const std::optional<TElementKind> kind = KindOf(single.Instruction.ElementKind);
  if (!kind) return std::nullopt;
  TMonitoredElement element;
  element.Row = row;
  element.Col = col;
  element.Kind = *kind;
  element.Is32Bit = single.Instruction.Is32Bit;
  if (*kind == TElementKind::Comparison) element.Operator = OperatorOf(single.Instruction.Mnemonic);
  const bool ownCell = line->Width == 1;
  for (std::size_t slot = 0; slot < single.Operands.size(); ++slot) {
    const program_model::TSingleOperand& operand = single.Operands[slot];
    TElementOperand shown;
    // A single-cell element shows its operands in its own cell. A wider one shows slot i in cell
    // col + 1 + i, so a box at column 2 with three operands uses columns 3, 4 and 5.
    shown.Col = ownCell ? col : col + 1 + static_cast<int>(slot);
    if (program_model::IsAddressOperand(operand.OperandType)) {
      shown.Read = TOperandKey{
          static_cast<std::uint8_t>(program_model::OperandLetter(operand.OperandType)),
          static_cast<std::uint16_t>(static_cast<std::uint64_t>(operand.Value) & 0xFFFFu),
          element.Is32Bit};
    } else if (program_model::IsConstantKind(operand.OperandType) &&
               operand.IndexType == program_model::OpTypeNull) {
      // An indexed constant's value is only known to the controller.
      shown.Constant = operand.Value;
    }
    // An operand that is neither an address nor an unindexed constant gets neither Read nor
    // Constant, but it still takes its slot.
    element.Operands.push_back(shown);
  }
  return element;
}

}  // namespace

std::vector<TMonitoredElement> ElementsOfRows(const ladder::LadderGrid& grid, int first, int last) {
  std::vector<TMonitoredElement> elements;
  first = std::max(first, 0);
  // Rows outside the grid are clamped away; when first ends up after last, no element is returned.
  last = std::min(last, grid.LastRow());
  for (int row = first; row <= last; ++row) {
    for (int col = ladder::BusColumn; col <= grid.LastColumn();) {
      int width = 1;
      // A part cell that is not the start of its element belongs to an element already stepped
      // over, or to one that starts left of the view.
      if (grid.IsMultiCellPart(row, col) && !grid.IsMultiCellStart(row, col)) {
        ++col;  // an operand cell of an element that starts left of the view's first column
        continue;
      }
      if (std::optional<TMonitoredElement> element = ElementAt(grid, row, col, width)) {
        elements.push_back(std::move(*element));
      }
      // The max keeps the scan moving even if a width of 0 came back.
      col += std::max(width, 1);
    }
  }
  return elements;
}

std::vector<TOperandKey> OperandsToRead(const std::vector<TMonitoredElement>& elements) {
  std::vector<TOperandKey> operands;
  std::set<TOperandKey> seen;
  for (const TMonitoredElement& element : elements) {
    for (const TElementOperand& operand : element.Operands) {
      // insert's second member is true only for the first occurrence, which keeps the first-seen
      // order.
      if (operand.Read && seen.insert(*operand.Read).second) operands.push_back(*operand.Read);
    }
  }
  return operands;
}

}  // namespace quarn::monitor
