#include "decompiler/rung_layout.h"

#include <algorithm>

#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"

namespace quarn::decompiler {
namespace {

using ladder::BusColumn;
using ladder::LabelColumn;

int Width(const Series& series);
int Height(const Series& series);

bool IsComparison(const Contact& contact) {
  return contact.Entry->ElementKind == program_model::EkTransStart;
}

int Width(const Item& item) {
  if (!item.IsParallel()) return IsComparison(item.Element) ? 3 : 1;
  int width = 0;
  for (const Series& row : item.Rows) width = std::max(width, Width(row));
  return width;
}

int Height(const Item& item) {
  if (!item.IsParallel()) return 1;
  int height = 0;
  for (const Series& row : item.Rows) height += Height(row);
  return height;
}

int Width(const Series& series) {
  int width = 0;
  for (const Item& item : series.Items) width += Width(item);
  return width;
}

int Height(const Series& series) {
  int height = 1;
  for (const Item& item : series.Items) height = std::max(height, Height(item));
  return height;
}

// A branch point right after a block of parallel rows shares the block's closing vertical line;
// its second branch goes below the block so that no row of the block runs into a branch.
int SecondBranchOffset(const Series& before) {
  if (before.Empty() || !before.Items.back().IsParallel()) return 1;
  return Height(before.Items.back());
}

// Whether the cell after the condition holds a vertical line: the closing line of a block of
// parallel rows, or the branch point's own line when the branch has no contacts.
bool VerticalAfter(const Series& condition, int col) {
  if (col <= BusColumn) return false;
  return condition.Empty() || condition.Items.back().IsParallel();
}

int NodeHeight(const Node& node, int secondOffset);

int BranchHeight(const Branch& branch) {
  const int tail = branch.Next ? NodeHeight(*branch.Next, SecondBranchOffset(branch.Condition)) : 1;
  return std::max(Height(branch.Condition), tail);
}

// Row offsets of the branches from the point's row.
std::vector<int> BranchRows(const Node& node, int secondOffset) {
  std::vector<int> rows;
  rows.reserve(node.Branches.size());
  int next = 0;
  for (std::size_t i = 0; i < node.Branches.size(); ++i) {
    if (i == 1) next = std::max(next, secondOffset);
    rows.push_back(next);
    next += BranchHeight(node.Branches[i]);
  }
  return rows;
}

// The rows of BranchRows down to the last branch's end, in one pass: measuring the last branch
// again would double the work at every branch point the rung chains behind it.
int NodeHeight(const Node& node, int secondOffset) {
  int next = 0;
  for (std::size_t i = 0; i < node.Branches.size(); ++i) {
    if (i == 1) next = std::max(next, secondOffset);
    next += BranchHeight(node.Branches[i]);
  }
  return next;
}

// Columns an output at the column needs: a coil takes the last column, an apply instruction its
// cells at the end. A vertical line at the column must stay out of the output's cells and, for
// an apply instruction, out of the cell in front of it.
int OutputColumns(const Output& output, int col, bool vertical) {
  if (output.Entry->ElementKind == program_model::EkOUT) return col + 1 + (vertical ? 1 : 0);
  return col + program_model::CellCount(*output.Entry) + (vertical ? 2 : 0);
}

void MeasureNode(const Node& node, int col, RungExtent& extent);

void MeasureBranch(const Branch& branch, int col, RungExtent& extent) {
  const int end = col + Width(branch.Condition);
  if (branch.Next) {
    MeasureNode(*branch.Next, end, extent);
    return;
  }
  const int columns = OutputColumns(branch.Out, end, VerticalAfter(branch.Condition, end));
  if (columns > extent.Columns) {
    extent.Columns = columns;
    extent.WidestLine = branch.Out.Line;
  }
}

void MeasureNode(const Node& node, int col, RungExtent& extent) {
  for (const Branch& branch : node.Branches) MeasureBranch(branch, col, extent);
}

bool IsSimple(const Node& tail) {
  return tail.Branches.size() == 1 && !tail.Branches.front().Next &&
         tail.Branches.front().Condition.Empty();
}

int TailHeight(const Rung& rung) {
  if (IsSimple(rung.Tail)) return 1;
  return NodeHeight(rung.Tail, SecondBranchOffset(rung.Condition));
}

// ---- Drawing ----

class Placer {
 public:
  explicit Placer(ladder::LadderEditor& editor) : editor_(editor), grid_(editor.Grid()) {}

  bool Rung(const decompiler::Rung& rung, int row) {
    const int height = std::max(Height(rung.Condition), TailHeight(rung));
    const int labels = static_cast<int>(rung.Labels.size());
    for (int i = 0; i < labels; ++i) {
      const Label& label = rung.Labels[static_cast<std::size_t>(i)];
      Place(row + i, LabelColumn, program_model::CatalogueEntryByMnemonic(label.Mnemonic),
            {label.Operand});
    }
    const int top = row + std::max(0, labels - height);
    Series(rung.Condition, top, BusColumn);
    const int end = BusColumn + Width(rung.Condition);
    if (IsSimple(rung.Tail)) {
      Output(rung.Tail.Branches.front().Out, top, end);
    } else {
      Node(rung.Tail, top, end, SecondBranchOffset(rung.Condition));
    }
    return ok_;
  }

 private:
  void Place(int row, int col, const program_model::TInstructions& entry,
             const ladder::OperandTexts& operands) {
    grid_.SetCursor(row, col);
    if (!editor_.PlaceInstruction(entry, operands)) ok_ = false;
  }

  void Wire(int row, int from, int to) {
    for (int col = from; col <= to; ++col) {
      if (!editor_.AddHorizontalLine(row, col)) ok_ = false;
    }
  }

  void Vertical(int fromRow, int toRow, int col) {
    for (int row = fromRow; row < toRow; ++row) {
      if (!editor_.AddVerticalLine(row, col)) ok_ = false;
    }
  }

  void Contact(const decompiler::Contact& contact, int row, int col) {
    if (contact.Entry->ElementKind == program_model::EkINV) {
      if (!editor_.AddInversion(row, col)) ok_ = false;
      return;
    }
    Place(row, col, *contact.Entry, {contact.Operand1, contact.Operand2});
  }

  void Series(const decompiler::Series& series, int row, int col) {
    for (const Item& item : series.Items) {
      if (item.IsParallel()) {
        Parallel(item, row, col);
      } else {
        Contact(item.Element, row, col);
      }
      col += Width(item);
    }
  }

  void Parallel(const Item& block, int row, int col) {
    const int width = Width(block);
    int at = row;
    int last = row;
    for (const decompiler::Series& line : block.Rows) {
      Series(line, at, col);
      Wire(at, col + Width(line), col + width - 1);
      last = at;
      at += Height(line);
    }
    // On the rail the rail itself joins the rows.
    if (col > BusColumn) Vertical(row, last, col);
    Vertical(row, last, col + width);
  }

  void Output(const decompiler::Output& output, int row, int col) {
    ladder::OperandTexts operands;
    std::copy(output.Operands.begin(), output.Operands.end(), operands.begin());
    Place(row, col, *output.Entry, operands);
  }

  void Node(const decompiler::Node& node, int row, int col, int secondOffset) {
    const std::vector<int> rows = BranchRows(node, secondOffset);
    for (std::size_t i = 0; i < node.Branches.size(); ++i) {
      const Branch& branch = node.Branches[i];
      const int at = row + rows[i];
      Series(branch.Condition, at, col);
      const int end = col + Width(branch.Condition);
      if (branch.Next) {
        Node(*branch.Next, at, end, SecondBranchOffset(branch.Condition));
      } else {
        Output(branch.Out, at, end);
      }
    }
    Vertical(row, row + rows.back(), col);
  }

  ladder::LadderEditor& editor_;
  ladder::LadderGrid& grid_;
  bool ok_ = true;
};

}  // namespace

RungExtent MeasureRung(const Rung& rung) {
  RungExtent extent;
  const int end = BusColumn + Width(rung.Condition);
  if (IsSimple(rung.Tail)) {
    // A stand-alone instruction starts on the rail; after a block of parallel rows the output
    // starts on the block's closing line.
    const Output& output = rung.Tail.Branches.front().Out;
    const bool vertical = !rung.Condition.Empty() && rung.Condition.Items.back().IsParallel();
    extent.Columns = OutputColumns(output, end, vertical);
    extent.WidestLine = output.Line;
  } else {
    MeasureNode(rung.Tail, end, extent);
  }
  const int height = std::max(Height(rung.Condition), TailHeight(rung));
  extent.Rows = std::max(height, static_cast<int>(rung.Labels.size()));
  return extent;
}

bool PlaceRung(ladder::LadderEditor& editor, const Rung& rung, int row) {
  return Placer(editor).Rung(rung, row);
}

}  // namespace quarn::decompiler
