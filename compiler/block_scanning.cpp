// Block recognition: scanning a block along its row, and the tests and actions that combine
// blocks in parallel, in series and as output chains.
#include <utility>

#include "compiler/compiler_texts.h"
#include "compiler/element_line.h"
#include "compiler/il_line_forms.h"
#include "compiler/ld_to_il.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"

namespace quarn::compiler {
namespace {

using ladder::CellFlag;

// A junction ends a block: a vertical line or the rail at the next cell's left edge, or an output.
constexpr std::uint8_t kJunction = ladder::CfUpper | ladder::CfLower | ladder::CfOutput;
// A wire or an element.
constexpr std::uint8_t kContent =
    ladder::CfHLine | ladder::CfContact | ladder::CfOutput | ladder::CfElement;

}  // namespace

// Appends the text of the element at the cell to the block and returns the element's width in
// cells. A missing element returns nothing; only the past-last-column failure also sets an error,
// so any other failure reaches the caller as plain wire.
std::optional<int> TLDtoIL::AddElementLine(TBlock& block, TGridCell cell) {
  TElementLineError error = TElementLineError::None;
  std::optional<TElementLine> element = ElementLineAt(grid_, cell.Row, cell.Col, &error);
  if (!element) {
    if (error == TElementLineError::PastLastColumn) SetError(texts::ErrInterruptedInstruction);
    return std::nullopt;
  }
  block.Elem.push_back(std::move(element->Line));
  if (Tracing()) {
    Trace("Elem[" + std::to_string(block.Elem.size() - 1) + "]: " + block.Elem.back());
  }
  return element->Width;
}

// Walks `position_` (bound by reference, so the walk moves it) rightward from its cell, collecting
// elements until the next cell holds a vertical line or an output. The block type starts
// undefined. An output as the first element makes it an apply block. A plain contact makes it a
// load if first, otherwise a series step. An inversion makes it a series block. Blocks of any
// other type return at once unscanned.
bool TLDtoIL::ScanBlock(TBlock& block) {
  TGridCell& at = position_;
  for (;;) {
    if (block.Finished) return true;
    // A cell with no flags at all means the row stops before reaching a junction.
    if (grid_.CellFlags(at.Row, at.Col) == 0) {
      SetError(texts::ErrNotFinishedBlock);
      return false;
    }
    switch (block.BlockType) {
      case btUNDEF:
      case btAND:
      case btLD: {
        const bool first = block.BlockType == btUNDEF;
        const std::optional<int> width = AddElementLine(block, at);
        // A failure ends the rung at once; scanning on would only bury its code under another.
        if (errorCode_ != texts::ErrNone) return false;
        // No element here means plain wire; only the junction check below applies.
        if (!width) break;
        // An output first in the block finishes it on the spot, with its end on the output's last
        // cell.
        if (first && grid_.HasOutputElement(at.Row, at.Col)) {
          block.BlockType = btApply;
          at.Col += *width - 1;
          block.EndCell.Col = at.Col;
          block.Finished = true;
          return true;
        }
        if (grid_.IsPlainContact(at.Row, at.Col)) {
          if (first) {
            block.BlockType = btLD;
          } else {
            block.BlockType = btAND;
            // Only contacts after the first are rewritten into their series form; the first keeps
            // the form it was read in.
            block.Elem.back() = SeriesForm(block.Elem.back());
          }
          // Jumps to the element's last cell: an element of width 3 at column 4 leaves `at` on
          // column 6, so column 7 is tested next.
          at.Col += *width - 1;
          block.EndCell.Col = at.Col;
        } else if (grid_.HasInversion(at.Row, at.Col)) {
          // An inversion needs a condition in front of it.
          if (first && Rung().Blocks.size() < 3) {
            SetError(texts::ErrInvPosition);
            return false;
          }
          block.BlockType = btAND;
        }
        // An element on the last column has no next cell to lead on to.
        if (at.Col >= grid_.LastColumn()) {
          SetError(texts::ErrFragment);
          return false;
        }
        break;
      }
      default:
        return true;
    }
    const TGridCell next{at.Row, at.Col + 1};
    // The end column is recorded before any finish, so a finished block ends on the last cell
    // scanned.
    if ((grid_.CellFlags(next.Row, next.Col) & kJunction) != 0) block.Finished = true;
    block.EndCell.Col = at.Col;
    if (block.Finished) continue;
    // Only a conducting next cell continues the block; anything else breaks the row.
    if (grid_.Conducts(next.Row, next.Col)) {
      at.Col = next.Col;
      continue;
    }
    SetError(texts::ErrInterruptedLines);
    return false;
  }
}

// True when the lower block's left end climbs to the upper block's row. The climb goes up vertical
// lines where they exist and otherwise steps left over empty wire, never past the upper block's
// start column. The result is true only if a vertical line reaches the row just below the upper
// block's start.
bool TLDtoIL::LeftConnected(const TBlock& upper, const TBlock& lower) const {
  int i = lower.StartCell.Row;
  int a = lower.StartCell.Col;
  // The lower block must lie at or below the upper's end row and not start left of it.
  if (i < upper.EndCell.Row || a < upper.StartCell.Col) return false;
  bool result = false;
  while (i >= upper.StartCell.Row + 1 && a >= upper.StartCell.Col) {
    // A vertical line in this cell must be met by one in the row above, or the path is broken.
    if (grid_.HasVLine2(i, a)) {
      if (!grid_.HasVLine1(i - 1, a)) return false;
      if (i == upper.StartCell.Row + 1) result = true;
      --i;
      continue;
    }
    const int b = a - 1;
    if (!grid_.Conducts(i, b) || !grid_.HasNoElement(i, b)) return false;
    // Anything in this column below the current row, down to the lower block's end, would branch
    // off the path.
    if (RowsHoldContent(i + 1, lower.EndCell.Row, a, a, kContent)) return false;
    if (b < upper.StartCell.Col) return false;
    a = b;
  }
  return result;
}

// Mirror of LeftConnected on the right side. It climbs at the column just right of the lower
// block's end and steps right over empty wire, never past the upper block's end column.
bool TLDtoIL::RightConnected(const TBlock& upper, const TBlock& lower) const {
  int i = lower.StartCell.Row;
  int j = lower.EndCell.Col;
  if (i < upper.EndCell.Row || upper.EndCell.Col < j) return false;
  bool result = false;
  while (i >= upper.StartCell.Row + 1 && upper.EndCell.Col >= j) {
    const int n = j + 1;
    if (grid_.HasVLine2(i, n)) {
      if (!grid_.HasVLine1(i - 1, n)) return false;
      if (i == upper.StartCell.Row + 1) result = true;
      --i;
      continue;
    }
    if (!grid_.Conducts(i, n) || !grid_.HasNoElement(i, n)) return false;
    if (RowsHoldContent(i + 1, lower.EndCell.Row, j, j, kContent)) return false;
    if (upper.EndCell.Col < n) return false;
    j = n;
  }
  return result;
}

// Tests an inclusive rectangle for any of the flags. An empty range, such as row1 greater than
// row2, gives false.
bool TLDtoIL::RowsHoldContent(int row1, int row2, int col1, int col2, std::uint8_t flags) const {
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      if ((grid_.CellFlags(r, c) & flags) != 0) return true;
    }
  }
  return false;
}

// Finds the closest earlier block whose Join is still negative, looking back to index 1; index 0
// is never returned.
std::optional<TLDtoIL::Block> TLDtoIL::NearestOpenBlock(Block x) {
  for (Block i = x - 1; i >= 1; --i) {
    if (B(i).Join < 0) return i;
  }
  return std::nullopt;
}

// Finds a block above that block x can be a parallel branch of. Block x must be finished, not an
// MRD block, not on row 0, not ending on the last column, and not starting left of the bus. It
// must also fit inside the span of the nearest open block, with both of its ends connected to it.
std::optional<TLDtoIL::Block> TLDtoIL::ORBlockAboveTest(Block x) {
  const TBlock& lower = B(x);
  if (lower.StartCell.Row <= 0 || lower.EndCell.Col >= grid_.LastColumn() ||
      lower.StartCell.Col < ladder::BusColumn || !lower.Finished || lower.BlockType == btMRD) {
    return std::nullopt;
  }
  const std::optional<Block> y = NearestOpenBlock(x);
  if (!y) return std::nullopt;
  const TBlock& upper = B(*y);
  const bool holds = lower.StartCell.Row >= upper.EndCell.Row &&
                     lower.StartCell.Col >= upper.StartCell.Col &&
                     upper.EndCell.Col >= lower.EndCell.Col && LeftConnected(upper, lower) &&
                     RightConnected(upper, lower);
  if (!holds) return std::nullopt;
  return y;
}

bool TLDtoIL::ORBlockAbove(Block x, Block y) {
  // A lower block ending on the last column is refused without an error.
  if (B(x).EndCell.Col == grid_.LastColumn()) return false;
  if (B(x).BlockType == btUNDEF || B(x).Elem.empty()) {
    SetError(texts::ErrParallelBlock);
    return false;
  }
  if (B(y).BlockType == btUNDEF || B(y).Elem.empty()) {
    SetError(texts::ErrParallelBlock);
    return false;
  }
  // An inversion in front of a parallel branch has nothing to invert.
  if (B(y).Elem.front() == texts::kInv || B(x).Elem.front() == texts::kInv) {
    SetError(texts::ErrParallelBlock);
    return false;
  }
  // The merged block holds the upper block's elements followed by the lower's. With upper U1,U2
  // and a load or OR lower L1,L2 this gives U1,U2,ParallelForm(L1),L2 as an OR block. Any other
  // lower gives U1,U2,L1,L2 followed by the ORB text, as an ORB block.
  TBlock merged;
  merged.StartCell = B(y).StartCell;
  merged.EndCell = B(x).EndCell;
  merged.Elem = B(y).Elem;
  const TBlock& lower = B(x);
  if (lower.BlockType == btLD || lower.BlockType == btOR) {
    merged.Elem.push_back(ParallelForm(lower.Elem.front()));
    merged.Elem.insert(merged.Elem.end(), lower.Elem.begin() + 1, lower.Elem.end());
    merged.BlockType = btOR;
  } else {
    merged.Elem.insert(merged.Elem.end(), lower.Elem.begin(), lower.Elem.end());
    merged.Elem.emplace_back(texts::kOrb);
    merged.BlockType = btORB;
  }
  merged.Finished = true;
  const Block z = AppendBlock(std::move(merged));
  TraceBlock(z);
  // Joined blocks no longer count as open for NearestOpenBlock.
  B(x).Join = B(y).Join = z;
  // Away from the bus, the branch cell recorded at the lower block's start is closed and marked
  // completed. Without such a cell this returns false, even though the merged block has already
  // been appended.
  if (B(z).StartCell.Col == ladder::BusColumn) return true;
  // The lower row was taken for a branch when the rung was walked; it is a parallel path.
  TMRDCell* branch = FindBranchCell(B(x).StartCell);
  if (branch == nullptr) return false;
  branch->Open = false;
  branch->Completed = true;
  TraceMPS(branch->MPS);
  return true;
}

// Looks below the block for a row segment that is a parallel branch of it and returns the
// segment's start cell. The segment runs from the first to the last conducting cell within the
// block's columns.
std::optional<TGridCell> TLDtoIL::ORBlockBelow(Block x) {
  const TBlock& block = B(x);
  if (block.EndCell.Row >= grid_.LastRow() || block.EndCell.Col >= grid_.LastColumn() ||
      block.StartCell.Col < ladder::BusColumn) {
    return std::nullopt;
  }
  const int col1 = block.StartCell.Col;
  const int col2 = block.EndCell.Col;
  for (int i = block.EndCell.Row + 1; i <= grid_.LastRow(); ++i) {
    // A row joins the block only through vertical lines that climb to it from the right end of
    // the row; without any in this row, neither it nor a row below it can join. Stopping here
    // keeps the search within the rung instead of running to the bottom of the grid.
    bool climbs = false;
    for (int c = col1 + 1; c <= col2 + 1 && !climbs; ++c) climbs = grid_.HasVLine2(i, c);
    if (!climbs) return std::nullopt;
    int first = -1;
    int last = -1;
    for (int c = col1; c <= col2; ++c) {
      if (!grid_.Conducts(i, c)) continue;
      if (first < 0) first = c;
      last = c;
    }
    // A row with no conducting cell in the span is passed over, as long as a vertical line climbs
    // through it.
    if (first < 0) continue;
    // A gap between the first and last conducting cells means the row cannot be a single branch.
    for (int c = first; c <= last; ++c) {
      if (!grid_.Conducts(i, c)) return std::nullopt;
    }
    TBlock trial;
    trial.StartCell = TGridCell{i, first};
    trial.EndCell = TGridCell{i, last};
    if (LeftConnected(block, trial) && RightConnected(block, trial)) return trial.StartCell;
  }
  return std::nullopt;
}

// True when the wire from the cell reaches the next junction with no element on it. A branch point
// that AddMPS takes, or an MPS already recorded there, gives false.
bool TLDtoIL::WireSegmentAhead(TGridCell cell) {
  if (!grid_.Conducts(cell.Row, cell.Col)) return false;
  position_ = cell;
  if (IsBranchPoint(position_) && AddMPS(position_)) {
    TraceMPS(static_cast<int>(Rung().MPSList.size()) - 1);
    return false;
  }
  if (FindMPSAt(position_) != nullptr) return false;
  // A trial scan: only wires up to the next junction make a segment of their own.
  TBlock trial;
  trial.StartCell = trial.EndCell = cell;
  const bool scanned = ScanBlock(trial);
  // ScanBlock moved `position_`, so it is put back on the cell.
  position_ = cell;
  return scanned && trial.Finished && trial.BlockType == btUNDEF;
}

// Finds the open block that block x directly continues in series. Block x must start in the same
// row and in the column right after that block's end, not on the bus, finished, and without an
// open branch cell. An apply or MRD block x is refused while the left block's branch cell is open.
std::optional<TLDtoIL::Block> TLDtoIL::ANDBlockAtLeftTest(Block x) {
  const TBlock& block = B(x);
  if (block.StartCell.Col <= ladder::BusColumn || !block.Finished || BranchCellOpen(block)) {
    return std::nullopt;
  }
  const std::optional<Block> y = NearestOpenBlock(x);
  if (!y) return std::nullopt;
  const TBlock& left = B(*y);
  if (BranchCellOpen(left) && (block.BlockType == btApply || block.BlockType == btMRD)) {
    return std::nullopt;
  }
  if (block.StartCell.Col != left.EndCell.Col + 1 || block.StartCell.Row != left.StartCell.Row) {
    return std::nullopt;
  }
  return y;
}

// Joins block x onto block y at its left. The shorter block's columns must hold no wire or element
// below it, down to the taller block's end row. The check under the right block applies only when
// it is still undefined.
bool TLDtoIL::ANDBlockAtLeft(Block x, Block y) {
  if (B(x).BlockType == btApply) {
    // Every branch on the stretch left of the output now drives an output.
    const int row = B(x).StartCell.Row;
    for (int c = B(x).StartCell.Col - 1; c >= ladder::BusColumn && grid_.Conducts(row, c); --c) {
      if (TMRDCell* branch = FindBranchCell(TGridCell{row, c})) {
        branch->Active = true;
        branch->Completed = true;
        TraceMPS(branch->MPS);
      }
    }
  }
  const TBlock& right = B(x);
  const TBlock& left = B(y);
  if (left.EndCell.Row < right.EndCell.Row &&
      RowsHoldContent(left.EndCell.Row + 1, right.EndCell.Row, left.StartCell.Col, left.EndCell.Col,
                      ladder::CfHLine | ladder::CfElement)) {
    SetError(texts::ErrCellContent);
    return false;
  }
  if (right.EndCell.Row < left.EndCell.Row && right.BlockType == btUNDEF &&
      RowsHoldContent(right.EndCell.Row + 1, left.EndCell.Row, right.StartCell.Col,
                      right.EndCell.Col, ladder::CfHLine | ladder::CfElement)) {
    SetError(texts::ErrCellContent);
    return false;
  }
  TBlock joined;
  joined.StartCell = left.StartCell;
  // The joined block spans both blocks' rows and ends at the right block's end column.
  joined.EndCell = TGridCell{std::max(left.EndCell.Row, right.EndCell.Row), right.EndCell.Col};
  joined.Elem = left.Elem;
  const std::size_t firstOfRight = joined.Elem.size();
  joined.Elem.insert(joined.Elem.end(), right.Elem.begin(), right.Elem.end());
  // With nothing but wire on the left the right block's first element starts the condition.
  if (right.SingleRow() && !right.Elem.empty() && !left.Elem.empty()) {
    joined.Elem[firstOfRight] = SeriesForm(joined.Elem[firstOfRight]);
  }
  joined.Finished = true;
  // An apply result is appended and returned before the Join of x and y is set.
  if (right.BlockType == btApply) {
    joined.BlockType = btApply;
    AppendBlock(std::move(joined));
    return true;
  }
  // The ANB text is added only when both blocks are defined and the right one spans more than one
  // row. A single-element MRD on the left or an MRD block on the right leaves it out.
  const bool bothDefined = right.BlockType != btUNDEF && left.BlockType != btUNDEF;
  if (bothDefined && !right.SingleRow() && !(left.BlockType == btMRD && left.Elem.size() == 1) &&
      right.BlockType != btMRD) {
    joined.Elem.emplace_back(texts::kAnb);
  }
  if (bothDefined) {
    joined.BlockType = btAND;
  } else {
    // With one side undefined the joined block takes the other side's type, and stays undefined if
    // both are.
    joined.BlockType = right.BlockType != btUNDEF ? right.BlockType : left.BlockType;
  }
  const Block z = AppendBlock(std::move(joined));
  B(x).Join = B(y).Join = z;
  return true;
}

// Returns the two blocks that still end in output chains, in index order. It returns nothing with
// two or fewer blocks, and nothing with fewer than two chains. Three or more chains set
// ErrFragment.
std::optional<std::pair<TLDtoIL::Block, TLDtoIL::Block>> TLDtoIL::TwoBranchesExist() {
  if (Rung().Blocks.size() <= 2) return std::nullopt;
  std::vector<Block> chains;
  for (Block i = 1; i <= LastBlock(); ++i) {
    if (B(i).Join == kOutputChain) chains.push_back(i);
  }
  if (chains.size() >= 3) {
    SetError(texts::ErrFragment);
    return std::nullopt;
  }
  if (chains.size() != 2) return std::nullopt;
  return std::make_pair(chains.front(), chains.back());
}

// Appends a block holding a's elements, then b's, over the bounding box of both. The new block is
// itself an output chain, while a and b stop being chains.
bool TLDtoIL::CombineBranches(Block a, Block b) {
  if (b < a || b > LastBlock()) return false;
  TBlock combined;
  combined.StartCell = TGridCell{std::min(B(a).StartCell.Row, B(b).StartCell.Row),
                                 std::min(B(a).StartCell.Col, B(b).StartCell.Col)};
  combined.EndCell = TGridCell{std::max(B(a).EndCell.Row, B(b).EndCell.Row),
                               std::max(B(a).EndCell.Col, B(b).EndCell.Col)};
  combined.Elem = B(a).Elem;
  combined.Elem.insert(combined.Elem.end(), B(b).Elem.begin(), B(b).Elem.end());
  combined.BlockType = btApply;
  combined.Finished = true;
  combined.Join = kOutputChain;
  const Block z = AppendBlock(std::move(combined));
  B(a).Join = B(b).Join = z;
  return true;
}

}  // namespace quarn::compiler
