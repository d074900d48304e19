// What the debugger tells the window. Every call arrives on the UI thread. The window implements
// this interface, tests record the calls, the command line ignores what it does not print.
// Every method has an empty default.
#pragma once

#include <string>
#include <vector>

#include "debugger/session_look.h"

namespace quarn::debugger {

class TDebugEvents {
 public:
  virtual ~TDebugEvents() = default;

  // The IL tab's layout: the debug layout (read-only sky-blue list with the breakpoint menu, the
  // values column, the debug tool bar and panel) or the normal one.
  virtual void DebugLayout(bool on) { (void)on; }
  // The tool bar's buttons, the state labels and the list's colour.
  virtual void SessionLookChanged(const TSessionLook& look) { (void)look; }
  // The caret to the start of `line` in the three columns of the IL list.
  virtual void ShowCurrentInstruction(int line) { (void)line; }

  // The values column of the IL list, whole, or one line of it.
  virtual void ValuesColumn(const std::vector<std::string>& lines) { (void)lines; }
  virtual void ValuesLine(int line, const std::string& text) {
    (void)line;
    (void)text;
  }
  // A new last line of the IL list (and of the values column when `values` is set).
  virtual void AppendLine(const std::string& text, bool values) {
    (void)text;
    (void)values;
  }

  // Check box "BP" index+1 and its line box.
  virtual void BreakPointShown(int index, const TBreakPointView& view) {
    (void)index;
    (void)view;
  }
  // The breakpoint refresh timer is to run (again) for 1000 ms; when it fires the window calls
  // TDebug::BreakPointTimerFired.
  virtual void StartBreakPointTimer() {}

  // The watch list box, whole, or one entry of it.
  virtual void WatchList(const std::vector<std::string>& texts) { (void)texts; }
  virtual void WatchEntry(int position, const std::string& text) {
    (void)position;
    (void)text;
  }
  // The red label "Debug  - Operand Read/Write Error".
  virtual void OperandError(bool shown) { (void)shown; }

  virtual void MessageBox(const std::string& text) { (void)text; }
};

}  // namespace quarn::debugger
