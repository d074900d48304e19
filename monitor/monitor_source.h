// What the ladder monitor reads through: the debugger's operand reading on the controller, and
// its session (where the program is suspended, the breakpoints). The window's monitor asks it
// to read the operands of the rows in view, over and over, and draws what it has read.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "monitor/element_state.h"
#include "monitor/view_operands.h"

namespace quarn::monitor {

class TMonitorSource {
 public:
  virtual ~TMonitorSource() = default;

  // Reads these operands again and again, as fast as the line allows and giving way to every
  // command; an empty list stops the reading. `read` runs on the UI thread after each round.
  virtual void Watch(std::vector<TOperandKey> operands, std::function<void()> read) = 0;
  // The values of the last round (operands not read yet are missing).
  virtual std::map<TOperandKey, TOperandValue> Values() const = 0;

  // Where a debug session holds the program, or nothing while it runs (or none is open).
  virtual std::optional<int> SuspendedAt() const = 0;
  // Whether a debug session is open, in which breakpoints act.
  virtual bool Debugging() const = 0;
  // The instruction indices of the active breakpoints.
  virtual std::vector<int> Breakpoints() const = 0;
  // A breakpoint at `line`; or, when one is active within first..last (a rung's instructions),
  // that one cleared. Answers whether a request went to the controller.
  virtual bool ToggleBreakpoint(int line, int first, int last) = 0;
};

}  // namespace quarn::monitor
