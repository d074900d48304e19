/*
 * Keeps the ladder page's monitor state and recomputes it in two layers. Compiling, comparing and
 * view changes call Rebuild, which collects the elements and operands of the rows in view. Value,
 * suspension and breakpoint setters call only RebuildCells, which maps each cell to what it shows.
 * Both layers stay empty unless Status is Watching. The compiled rung spans lead from an
 * instruction index back to grid rows and cells.
 */
#include "monitor/ladder_monitor.h"

#include <algorithm>

#include "compiler/compile_command.h"
#include "compiler/element_line.h"
#include "monitor/monitor_texts.h"
#include "monitor/program_compare.h"

namespace quarn::monitor {
namespace {

// One integer per cell: if MaxColumns were 10, cell (2,3) would be 2*11+3 = 25, and no two cells
// with columns up to MaxColumns share a key.
constexpr std::int64_t CellKey(int row, int col) {
  return static_cast<std::int64_t>(row) * (ladder::MaxColumns + 1) + col;
}

}  // namespace

std::string LoadForm(std::string_view line) {
  // A line with no blank gives npos, and min turns that into the whole line.
  const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
  std::string_view word = line.substr(0, end);
  std::string wide;
  // The D of a 32-bit instruction is set aside so the AND/OR tests see the rest, then put back:
  // "DAND>" becomes "DLD>".
  if (word.starts_with("DAND") || word.starts_with("DOR")) {
    wide = "D";
    word.remove_prefix(1);
  }
  std::string load;
  if (word == "ANI" || word == "ORI") {
    load = "LDI";
  } else if (word.starts_with("AND")) {
    load = "LD" + std::string(word.substr(3));
  } else if (word.starts_with("OR") && word != "ORB") {
    load = "LD" + std::string(word.substr(2));
  } else {
    return std::string(line);
  }
  return wide + load + std::string(line.substr(end));
}

TLadderMonitor::TLadderMonitor(const ladder::LadderGrid& grid, int maxFragmentBlocks)
    : grid_(grid), maxFragmentBlocks_(maxFragmentBlocks) {}

void TLadderMonitor::SetOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  // Turning the monitor off drops the values and the suspension, so turning it on again shows
  // nothing stale before new values arrive.
  if (!on) ClearValues();
  Rebuild();
}

void TLadderMonitor::SetConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  if (!connected) ClearValues();
  Rebuild();
}

void TLadderMonitor::CheckProgram(const std::optional<std::vector<std::string>>& held) {
  held_ = held;
  DiagramChanged();
}

void TLadderMonitor::DiagramChanged() {
  compiler::CompileOutcome compiled = compiler::CompileDiagram(grid_, maxFragmentBlocks_);
  compiled_ = compiled.Success;
  compileMessage_ = compiled.Message;
  lines_ = std::move(compiled.Lines);
  rungs_ = std::move(compiled.Rungs);
  Compare();
  Rebuild();
}

void TLadderMonitor::SetHeldProgram(const std::optional<std::vector<std::string>>& held) {
  if (held == held_) return;
  held_ = held;
  Compare();
  Rebuild();
}

void TLadderMonitor::Compare() {
  same_.reset();
  // same_ stays empty when the diagram does not compile or no program is held; Status reports
  // DoesNotCompile before it looks at same_.
  if (compiled_ && held_) same_ = CompareProgram(lines_, *held_).Same;
}

TMonitorStatus TLadderMonitor::Status() const {
  if (!on_) return TMonitorStatus::Off;
  if (!connected_) return TMonitorStatus::NotConnected;
  if (!compiled_) return TMonitorStatus::DoesNotCompile;
  if (!same_) return TMonitorStatus::ProgramUnknown;
  return *same_ ? TMonitorStatus::Watching : TMonitorStatus::Differs;
}

std::string TLadderMonitor::StatusText() const {
  switch (Status()) {
    case TMonitorStatus::Off:
      return {};
    case TMonitorStatus::NotConnected:
      return std::string(texts::kMonitorNotConnected);
    case TMonitorStatus::DoesNotCompile:
      return std::string(texts::kMonitorDoesNotCompile) + compileMessage_;
    case TMonitorStatus::ProgramUnknown:
      return std::string(texts::kMonitorProgramUnknown);
    case TMonitorStatus::Differs:
      return std::string(texts::kMonitorDiffers);
    case TMonitorStatus::Watching:
      break;
  }
  // The index is checked against the compiled lines before use, and tabs become spaces in the
  // status text.
  if (suspended_ && *suspended_ >= 0 && *suspended_ < static_cast<int>(lines_.size())) {
    std::string line = lines_[static_cast<std::size_t>(*suspended_)];
    std::replace(line.begin(), line.end(), '\t', ' ');
    return std::string(texts::kMonitorSuspendedAt) + std::to_string(*suspended_) + ": " + line;
  }
  return std::string(texts::kMonitorWatching);
}

bool TLadderMonitor::SetRows(int first, int last) {
  if (first == first_ && last == last_) return false;
  first_ = first;
  last_ = last;
  // The old list is kept to report whether the set to read changed; scrolling within the same
  // operands answers false.
  const std::vector<TOperandKey> before = operands_;
  Rebuild();
  return operands_ != before;
}

const std::vector<TOperandKey>& TLadderMonitor::Operands() const { return operands_; }

void TLadderMonitor::SetValues(std::map<TOperandKey, TOperandValue> values) {
  values_ = std::move(values);
  RebuildCells();
}

void TLadderMonitor::ClearValues() {
  values_.clear();
  suspended_.reset();
  RebuildCells();
}

void TLadderMonitor::SetSuspendedAt(std::optional<int> index) {
  if (suspended_ == index) return;
  suspended_ = index;
  RebuildCells();
}

void TLadderMonitor::SetBreakpoints(std::vector<int> lines) {
  std::sort(lines.begin(), lines.end());
  breakpoints_ = std::move(lines);
}

void TLadderMonitor::Rebuild() {
  elements_.clear();
  operands_.clear();
  if (Colouring()) {
    elements_ = ElementsOfRows(grid_, first_, last_);
    operands_ = OperandsToRead(elements_);
  }
  RebuildCells();
}

void TLadderMonitor::RebuildCells() {
  cells_.clear();
  if (!Colouring()) return;
  // Looks only in the values of the last SetValues; an operand missing there leaves states unknown
  // and shows no value.
  const TValueLookup lookup = [this](const TOperandKey& key) -> std::optional<TOperandValue> {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  };
  for (const TMonitoredElement& element : elements_) {
    const TElementState state = StateOf(element, lookup);
    if (state != TElementState::Unknown) {
      // A comparison is lit over all its cells.
      const int lastCol = element.Kind == TElementKind::Comparison && !element.Operands.empty()
                              ? element.Operands.back().Col
                              : element.Col;
      // A comparison is lit from its own column to its last operand's column: an element at column
      // 2 whose operands end at column 4 lights columns 2 to 4.
      for (int col = element.Col; col <= lastCol; ++col) {
        cells_[CellKey(element.Row, col)].State = state;
      }
    }
    // Comparisons and Apply boxes show their operands' values above the text; every other element
    // is a bit element, and its value, if any, goes below.
    const bool bitElement =
        element.Kind != TElementKind::Comparison && element.Kind != TElementKind::Apply;
    for (const TElementOperand& operand : element.Operands) {
      if (!operand.Read) continue;
      // A contact or coil shows a state by its colour; a value only where it has one.
      if (bitElement && !HasValue(operand.Read->Letter)) continue;
      if (const std::optional<TOperandValue> value = lookup(*operand.Read)) {
        TCellShow& cell = cells_[CellKey(element.Row, operand.Col)];
        cell.Value = ValueText(*operand.Read, *value);
        cell.ValueBelow = bitElement;
      }
    }
  }
  if (const std::optional<std::pair<int, int>> cell = SuspendedCell()) {
    cells_[CellKey(cell->first, cell->second)].Suspended = true;
  }
}

// The element the suspended instruction came from: the one element of its rung written as that
// instruction. Stack instructions (MPS, ANB ...) and lines several elements share have none.
std::optional<std::pair<int, int>> TLadderMonitor::SuspendedCell() const {
  if (!suspended_) return std::nullopt;
  const compiler::TRungSpan* rung = compiler::RungOfLine(rungs_, *suspended_);
  if (rung == nullptr) return std::nullopt;
  // The instruction is put into load form, since that is how an element is written in the diagram:
  // an AND X1 is looked for as LD X1.
  const std::string wanted = LoadForm(lines_[static_cast<std::size_t>(*suspended_)]);
  std::optional<std::pair<int, int>> found;
  for (int row = rung->FirstRow; row <= rung->LastRow; ++row) {
    for (int col = ladder::BusColumn; col <= grid_.LastColumn(); ++col) {
      const std::optional<compiler::TElementLine> element =
          compiler::ElementLineAt(grid_, row, col);
      if (!element || element->Line != wanted) continue;
      // A second match makes the element ambiguous, so no cell is marked.
      if (found) return std::nullopt;
      found = std::pair{row, col};
    }
  }
  return found;
}

const TCellShow* TLadderMonitor::CellShow(int row, int col) const {
  const auto found = cells_.find(CellKey(row, col));
  return found == cells_.end() ? nullptr : &found->second;
}

TRungMarks TLadderMonitor::RungMarksAt(int row) const {
  TRungMarks marks;
  if (!Colouring()) return marks;
  const compiler::TRungSpan* rung = compiler::RungAtRow(rungs_, row);
  // Marks go only in the margin of a rung's first row; its other rows get none.
  if (rung == nullptr || rung->FirstRow != row) return marks;
  // A rung covers FirstLine to FirstLine+LineCount-1: with FirstLine 10 and LineCount 4, a
  // breakpoint at 13 marks it and one at 14 does not.
  const int end = rung->FirstLine + rung->LineCount;
  marks.Breakpoint = std::any_of(breakpoints_.begin(), breakpoints_.end(),
                                 [&](int line) { return line >= rung->FirstLine && line < end; });
  marks.Suspended = suspended_ && *suspended_ >= rung->FirstLine && *suspended_ < end;
  return marks;
}

std::optional<int> TLadderMonitor::BreakpointLineOfRow(int row) const {
  // Uses Matches, not Colouring, so a breakpoint can be placed with the monitor off as long as the
  // diagram is the controller's program.
  if (!Matches()) return std::nullopt;
  const compiler::TRungSpan* rung = compiler::RungAtRow(rungs_, row);
  if (rung == nullptr) return std::nullopt;
  return rung->FirstLine;
}

}  // namespace quarn::monitor
