// A recording fake of the debugger's events, on the UI thread like the window it stands in for:
// the last of each kind of report, and every line in order.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "debugger/debug_events.h"

namespace quarn::debugger::testing {

// Keeps the last value of each report kind in a public field, and writes layout, state, caret,
// breakpoint and message reports as "kind: text" strings into lines in call order, so a test can
// check either the latest state or the sequence.
class RecordingDebugEvents : public TDebugEvents {
 public:
  void DebugLayout(bool on) override {
    layout = on;
    Add("layout", on ? "debug" : "normal");
  }
  void SessionLookChanged(const TSessionLook& shown) override {
    look = shown;
    Add("state", shown.StateText);
  }
  void ShowCurrentInstruction(int line) override {
    caret = line;
    Add("caret", std::to_string(line));
  }
  void ValuesColumn(const std::vector<std::string>& shown) override { values = shown; }
  // A line outside the column set by the last ValuesColumn and later AppendLine calls is dropped
  // instead of growing the vector.
  void ValuesLine(int line, const std::string& text) override {
    if (line >= 0 && static_cast<std::size_t>(line) < values.size()) {
      values[static_cast<std::size_t>(line)] = text;
    }
  }
  // Every appended text is kept in appended; only texts marked toValues also extend values, so
  // later ValuesLine calls can reach them.
  void AppendLine(const std::string& text, bool toValues) override {
    appended.push_back(text);
    if (toValues) values.push_back(text);
  }
  void BreakPointShown(int index, const TBreakPointView& view) override {
    // A breakpoint shown again under the same index replaces the earlier view.
    breakpoints[index] = view;
    Add("breakpoint",
        std::to_string(index) + " " + view.LineText + (view.Checked ? " on" : " off"));
  }
  void StartBreakPointTimer() override { ++timer_starts; }
  void WatchList(const std::vector<std::string>& texts) override { watch = texts; }
  void WatchEntry(int position, const std::string& text) override {
    if (position >= 0 && static_cast<std::size_t>(position) < watch.size()) {
      watch[static_cast<std::size_t>(position)] = text;
    }
  }
  void OperandError(bool shown) override { operand_error = shown; }
  void MessageBox(const std::string& text) override { Add("message", text); }

  // Matches a whole recorded line, such as "caret: 4", not part of one.
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::vector<std::string> lines;
  bool layout = false;
  TSessionLook look;
  int caret = -1;
  std::vector<std::string> values;
  std::vector<std::string> appended;
  std::map<int, TBreakPointView> breakpoints;
  int timer_starts = 0;
  std::vector<std::string> watch;
  bool operand_error = false;

 private:
  void Add(const std::string& kind, const std::string& text) {
    lines.push_back(kind + ": " + text);
  }
};

}  // namespace quarn::debugger::testing
