// The diagram the monitor tests watch: start/stop in rows 0-1, a comparison in row 3, an edge
// and a 32-bit move in row 5, a timer in row 7 (15 columns: outputs end in column 14).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "monitor/ladder_monitor.h"
#include "tests/compiler/diagram_builder.h"

namespace quarn::monitor::testing {

inline void DrawMonitored(compiler::testing::Diagram& d) {
  while (d.Grid().RowCount() < 9) d.Grid().AppendRow();
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LDI", "X1").Coil(0, 5, "Y0");
  d.Contact(1, 3, "LD", "Y0").Vertical(0, 4);
  d.Compare(3, 3, "LD>=", "D0", "K100").Coil(3, 6, "Y1");
  d.Contact(5, 3, "LDP", "X10").Apply(5, 4, "DMOV", {"K200", "D372"});
  d.Contact(7, 3, "LD", "Y0").Apply(7, 4, "TMR", {"T0", "K10"});
}

// What a cell of the monitored diagram shows.
inline TElementState StateAt(const TLadderMonitor& monitor, int row, int col) {
  const TCellShow* cell = monitor.CellShow(row, col);
  return cell == nullptr ? TElementState::Unknown : cell->State;
}
inline std::string ValueAt(const TLadderMonitor& monitor, int row, int col) {
  const TCellShow* cell = monitor.CellShow(row, col);
  return cell == nullptr ? "" : cell->Value;
}

// The index of an instruction in the compiled program; -1 when it is not there.
inline int IndexOf(const std::vector<std::string>& program, const std::string& line) {
  const auto found = std::find(program.begin(), program.end(), line);
  return found == program.end() ? -1 : static_cast<int>(found - program.begin());
}

}  // namespace quarn::monitor::testing
