// The ladder page's monitor, without the window: whether the diagram is the program the
// controller runs, what the rows in view need read, and what each cell shows of the values read
// (the power flow of its element, its operand's value, the mark of the instruction the debugger
// is suspended at, the breakpoints of the rungs).
//
// Colours mean something only when the diagram compiles to the program the controller holds
// (as the link knows it from the last upload or complete reading): otherwise the monitor says
// why and shows none. Everything here runs on the window's thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/compile_model.h"
#include "ladder/ladder_grid.h"
#include "monitor/element_state.h"
#include "monitor/view_operands.h"

namespace quarn::monitor {

enum class TMonitorStatus : std::uint8_t {
  Off,
  NotConnected,
  DoesNotCompile,  // the diagram cannot be compared
  ProgramUnknown,  // nothing known of the controller's program
  Differs,         // the diagram is not the controller's program
  Watching,
};

// What one cell shows.
struct TCellShow {
  TElementState State = TElementState::Unknown;  // for the element's cells
  std::string Value;                             // an operand cell's value, empty when none
  // The value goes below the cell's text (a contact's or coil's operand sits above its symbol),
  // else above it (the operand of a box or a comparison sits in the middle).
  bool ValueBelow = false;
  bool Suspended = false;  // the element of the instruction the program is suspended at
};

// The margin (row-number cell) of a rung's first row.
struct TRungMarks {
  bool Breakpoint = false;
  bool Suspended = false;  // the rung holds the instruction the program is suspended at
};

class TLadderMonitor {
 public:
  // The grid must outlive the monitor; maxFragmentBlocks is the compiler's block limit.
  TLadderMonitor(const ladder::LadderGrid& grid, int maxFragmentBlocks);

  void SetOn(bool on);
  bool On() const { return on_; }
  void SetConnected(bool connected);

  // Compiles the diagram and compares it with the controller's program (nothing: unknown).
  void CheckProgram(const std::optional<std::vector<std::string>>& held);
  // The diagram was edited: compiled and compared again.
  void DiagramChanged();
  // The controller's program as the link knows it now; compared only when it changed.
  void SetHeldProgram(const std::optional<std::vector<std::string>>& held);
  TMonitorStatus Status() const;
  // The line under the diagram: what the monitor does, or why it shows nothing.
  std::string StatusText() const;
  bool Colouring() const { return Status() == TMonitorStatus::Watching; }
  // The diagram compiles to the program the controller holds (whether or not the monitor is on).
  bool Matches() const { return compiled_ && same_.value_or(false); }

  // The rows in view; answers whether what is to be read changed.
  bool SetRows(int first, int last);
  // The operands to read for the rows in view (none unless colouring).
  const std::vector<TOperandKey>& Operands() const;

  // Values read; the cells are worked out again.
  void SetValues(std::map<TOperandKey, TOperandValue> values);
  void ClearValues();
  // Where the program is suspended (an instruction index), or nothing while it runs.
  void SetSuspendedAt(std::optional<int> index);
  // Instruction indices of the active breakpoints.
  void SetBreakpoints(std::vector<int> lines);

  // What a cell shows; nullptr for a cell with nothing of the monitor.
  const TCellShow* CellShow(int row, int col) const;
  TRungMarks RungMarksAt(int row) const;

  // The instruction index a breakpoint on the rung of this row goes to (the rung's first), when
  // the diagram is the controller's program (Matches).
  std::optional<int> BreakpointLineOfRow(int row) const;
  // The compiled program's rungs (empty unless the diagram compiled).
  const std::vector<compiler::TRungSpan>& Rungs() const { return rungs_; }

 private:
  void Compare();
  void Rebuild();
  void RebuildCells();
  std::optional<std::pair<int, int>> SuspendedCell() const;

  const ladder::LadderGrid& grid_;
  const int maxFragmentBlocks_;
  bool on_ = false;
  bool connected_ = false;
  bool compiled_ = false;
  std::string compileMessage_;
  std::optional<std::vector<std::string>> held_;
  std::optional<bool> same_;  // nothing: the controller's program is unknown
  std::vector<std::string> lines_;
  std::vector<compiler::TRungSpan> rungs_;

  int first_ = 0;
  int last_ = -1;
  std::vector<TMonitoredElement> elements_;
  std::vector<TOperandKey> operands_;
  std::map<TOperandKey, TOperandValue> values_;
  std::optional<int> suspended_;
  std::vector<int> breakpoints_;
  std::unordered_map<std::int64_t, TCellShow> cells_;
};

// "AND X1" -> "LD X1", "ORI" -> "LDI", "DOR=" -> "DLD=": the line as the element it came from
// is written in the diagram; other lines stay as they are.
std::string LoadForm(std::string_view line);

}  // namespace quarn::monitor
