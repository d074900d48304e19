// Undo and redo for the ladder grid: a journal of what each edit step changed.
//
// While attached, the grid tells the journal every change before it is made: a cell about to
// change (recorded once per step and place), a row or a cell put in or taken out, the column
// count, the whole diagram replaced. A step keeps only those records, so its memory grows with
// the size of the edit, not of the diagram: placing an element in a diagram of thousands of rungs
// keeps a handful of cells. Undo puts the records back in reverse order, swapping each with what
// the grid holds, so the same records then serve redo. Every editing operation opens a step of
// its own (LadderGrid::EditStep); new edit kinds that change cells through the grid get undo
// without more code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ladder/ladder_grid.h"

namespace quarn::ladder {

class EditJournal {
 public:
  // Keeps at most this many steps to undo; the oldest go first.
  static constexpr std::size_t kMaxSteps = 1000;

  // Attaches to the grid; the grid must outlive the journal.
  explicit EditJournal(LadderGrid& grid);
  ~EditJournal();
  EditJournal(const EditJournal&) = delete;
  EditJournal& operator=(const EditJournal&) = delete;

  bool CanUndo();
  bool CanRedo();
  // The name of the step Undo / Redo would take back ("Place MOV"); empty when there is none.
  std::string UndoName();
  std::string RedoName();
  // The Edit menu's texts: "Undo Place MOV", or "Undo" alone when there is nothing to undo.
  std::string UndoMenuText();
  std::string RedoMenuText();
  // Takes the last step back (or does it again); the cursor and the selection go back to where
  // they were before (after) it. False when there is none.
  bool Undo();
  bool Redo();
  // Forgets every step (a new diagram has no history to go back to).
  void Clear();

  // The saved point: the diagram as it stands now is the one a file holds (just read or
  // written). Undo and redo back to that point bring the diagram back to the file's content.
  void MarkSaved();
  // Whether the diagram is at the saved point: no edit since, or undone / redone back to it. An
  // edit that cannot be redone any more (its redo was dropped by a new edit) never returns.
  bool AtSavedPoint() const;
  // The memory the steps hold, in bytes (records and the cells they keep).
  std::size_t HeldBytes() const;

 private:
  friend class LadderGrid;
  using Cell = LadderGrid::Cell;
  using GridRow = LadderGrid::Row;

  struct CursorState {
    int Row = 0;
    int Col = BusColumn;
    TGridRect Selection;
  };

  enum class RecordKind : std::uint8_t {
    CellChanged,   // Kept holds the cell as it was
    CellInserted,  // the cell at Row, Col was put in
    CellErased,    // Kept holds the cell taken out
    RowInserted,   // the row at Row was put in
    RowErased,     // Rows holds the row taken out
    ColumnCount,   // Count holds the count before
    GridReplaced,  // Rows and Count hold the diagram replaced
  };
  struct Record {
    RecordKind Kind = RecordKind::CellChanged;
    int Row = 0;
    int Col = 0;
    int Count = 0;
    Cell Kept;                  // CellChanged, CellInserted, CellErased
    std::vector<GridRow> Rows;  // RowInserted, RowErased (one row), GridReplaced
  };
  struct Step {
    std::string Name;
    std::vector<Record> Records;
    CursorState Before;
    CursorState After;
    std::uint64_t Id = 0;  // names the diagram as it stands after the step
  };

  // ---- Told by the grid ----
  void BeginStep(std::string_view name);
  void EndStep();
  void CellChanging(int row, int col);
  void CellInserted(int row, int col);
  void CellErased(int row, int col, Cell cell);
  void RowInserted(int index);
  void RowErased(int index, GridRow row);
  void ColumnsChanged(int countBefore);
  void GridReplaced(std::vector<GridRow> rows, int countBefore);

  Step& Open();
  void Add(Record record);
  void Keep(Record record);
  // The diagram as it stands after the last closed step: its step's Id, or the base's.
  std::uint64_t StateId() const;
  void CloseImplicitStep();
  void Revert(Record& record);
  void Reapply(Record& record);
  void SwapCell(Record& record);
  void Restore(const CursorState& state, bool columnsChanged);
  CursorState Cursor() const;
  static std::size_t BytesOf(const Cell& cell);
  static std::size_t BytesOf(const GridRow& row);

  LadderGrid& grid_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  Step current_;
  bool open_ = false;
  bool implicit_ = false;  // a step opened by a change made outside any named step
  bool applying_ = false;  // undo or redo is putting records back: nothing is recorded
  std::uint64_t lastId_ = 0;
  // The state with no step left to undo: the start, or after the oldest steps were dropped.
  std::uint64_t baseId_ = 0;
  std::uint64_t savedId_ = 0;
  // Cells recorded in the open step since its last change of structure: a cell is kept once.
  std::unordered_set<std::uint64_t> kept_;
};

}  // namespace quarn::ladder
