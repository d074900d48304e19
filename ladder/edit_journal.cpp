/*
 * Records undo and redo for the ladder grid. The grid tells the attached journal before a cell
 * changes and when cells or rows are inserted or erased, the column count changes or the whole
 * grid is replaced. The journal gathers these records into named steps between BeginStep and
 * EndStep, or into an implicit step opened by the first unannounced change and closed at the next
 * step, undo, redo, query or save mark. Undo reverts a step's records last to first and Redo
 * reapplies them first to last; applying_ makes the journal ignore notices while it does so. Step
 * ids mark the saved point, and HeldBytes estimates the memory the steps keep.
 */
#include "ladder/edit_journal.h"

#include <algorithm>
#include <utility>

#include "ladder/ladder_texts.h"

namespace quarn::ladder {
namespace {

std::uint64_t Key(int row, int col) {
  // Row in the high 32 bits, column in the low: (2, 5) gives 0x0000000200000005.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}

std::size_t HeapOf(const std::string& text) {
  // Short texts live inside the string itself.
  return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

}  // namespace

// The destructor detaches only if this journal is still the one attached, so it never detaches a
// later journal.
EditJournal::EditJournal(LadderGrid& grid) : grid_(grid) { grid_.journal_.Attached = this; }

EditJournal::~EditJournal() {
  if (grid_.journal_.Attached == this) grid_.journal_.Attached = nullptr;
}

// ---- Steps ----

EditJournal::CursorState EditJournal::Cursor() const {
  return CursorState{grid_.CurrentRow(), grid_.CurrentCol(), grid_.Selection()};
}

void EditJournal::BeginStep(std::string_view name) {
  if (applying_) return;
  // A pending implicit step is closed first so its changes stay a separate undo entry.
  CloseImplicitStep();
  current_ = Step{};
  current_.Name = std::string(name);
  current_.Before = Cursor();
  open_ = true;
  implicit_ = false;
  // kept_ holds the cells already recorded in the step, so each cell keeps only its state from
  // before the step.
  kept_.clear();
}

void EditJournal::EndStep() {
  if (applying_ || !open_) return;
  open_ = false;
  implicit_ = false;
  kept_.clear();
  // An edit that changed nothing (a refused placement) is no step.
  if (current_.Records.empty()) return;
  current_.After = Cursor();
  // lastId_ only grows and Clear does not reset it, so no two steps ever share an id.
  current_.Id = ++lastId_;
  undo_.push_back(std::move(current_));
  current_ = Step{};
  // A new step ends the redo line: the undone steps no longer follow from this state.
  redo_.clear();
  if (undo_.size() > kMaxSteps) {
    // Dropping the oldest step makes its id the base, which is the state the new oldest step
    // starts from.
    baseId_ = undo_.front().Id;
    undo_.erase(undo_.begin());
  }
}

EditJournal::Step& EditJournal::Open() {
  if (!open_) {
    // A change outside any named step: the changes up to the next step or undo are one edit.
    BeginStep(texts::kStepEdit);
    // Set after BeginStep, which clears the flag.
    implicit_ = true;
  }
  return current_;
}

void EditJournal::CloseImplicitStep() {
  if (open_ && implicit_) EndStep();
}

void EditJournal::Add(Record record) {
  Open();
  Keep(std::move(record));
  // Rows or cells moved: places recorded so far may now hold other cells.
  kept_.clear();
}

void EditJournal::Keep(Record record) {
  current_.Records.push_back(std::move(record));
  // Told once a step, not once a cell: an edit of thousands of cells is one notice.
  if (current_.Records.size() == 1) grid_.Events().DiagramEdited();
}

// ---- Told by the grid ----

void EditJournal::CellChanging(int row, int col) {
  if (applying_) return;
  Open();
  // Only a cell's first change in a step is recorded: a cell changed three times keeps one record
  // holding its state from before the first.
  if (!kept_.insert(Key(row, col)).second) return;
  Record record;
  record.Kind = RecordKind::CellChanged;
  record.Row = row;
  record.Col = col;
  record.Kept = *grid_.CellAt(row, col);
  // The hover preview is no part of an edit.
  if (record.Kept.layers) record.Kept.layers->Preview.clear();
  record.Kept.preview = false;
  Keep(std::move(record));
}

void EditJournal::CellInserted(int row, int col) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::CellInserted;
  record.Row = row;
  record.Col = col;
  Add(std::move(record));
}

void EditJournal::CellErased(int row, int col, Cell cell) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::CellErased;
  record.Row = row;
  record.Col = col;
  record.Kept = std::move(cell);
  Add(std::move(record));
}

void EditJournal::RowInserted(int index) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::RowInserted;
  record.Row = index;
  Add(std::move(record));
}

void EditJournal::RowErased(int index, GridRow row) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::RowErased;
  record.Row = index;
  record.Rows.push_back(std::move(row));
  Add(std::move(record));
}

void EditJournal::ColumnsChanged(int countBefore) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::ColumnCount;
  record.Count = countBefore;
  Add(std::move(record));
}

void EditJournal::GridReplaced(std::vector<GridRow> rows, int countBefore) {
  if (applying_) return;
  Record record;
  record.Kind = RecordKind::GridReplaced;
  record.Count = countBefore;
  record.Rows = std::move(rows);
  Add(std::move(record));
}

// ---- Undo and redo ----

void EditJournal::SwapCell(Record& record) {
  Cell& live =
      grid_.rows_[static_cast<std::size_t>(record.Row)][static_cast<std::size_t>(record.Col)];
  // Swapping, not copying, lets one record serve both undo and redo.
  std::swap(live, record.Kept);
  // A preview shown over the cell would now be drawn over another element.
  for (Cell* cell : {&live, &record.Kept}) {
    if (cell->layers) cell->layers->Preview.clear();
    cell->preview = false;
  }
}

void EditJournal::Revert(Record& record) {
  auto& rows = grid_.rows_;
  const auto row = static_cast<std::size_t>(record.Row);
  switch (record.Kind) {
    case RecordKind::CellChanged:
      SwapCell(record);
      break;
    case RecordKind::CellInserted:
      // The inserted cell moves into Kept so a redo can insert it again.
      record.Kept = std::move(rows[row][static_cast<std::size_t>(record.Col)]);
      rows[row].erase(rows[row].begin() + record.Col);
      break;
    case RecordKind::CellErased:
      rows[row].insert(rows[row].begin() + record.Col, std::move(record.Kept));
      break;
    case RecordKind::RowInserted:
      // The removed row is kept in Rows for a redo.
      record.Rows.push_back(std::move(rows[row]));
      rows.erase(rows.begin() + record.Row);
      break;
    case RecordKind::RowErased:
      rows.insert(rows.begin() + record.Row, std::move(record.Rows.front()));
      record.Rows.clear();
      break;
    case RecordKind::ColumnCount:
      // After the swap Count holds the other count, ready for the opposite direction.
      std::swap(grid_.colCount_, record.Count);
      break;
    case RecordKind::GridReplaced:
      std::swap(rows, record.Rows);
      std::swap(grid_.colCount_, record.Count);
      break;
  }
}

void EditJournal::Reapply(Record& record) {
  auto& rows = grid_.rows_;
  const auto row = static_cast<std::size_t>(record.Row);
  switch (record.Kind) {
    case RecordKind::CellInserted:
      rows[row].insert(rows[row].begin() + record.Col, std::move(record.Kept));
      break;
    case RecordKind::CellErased:
      record.Kept = std::move(rows[row][static_cast<std::size_t>(record.Col)]);
      rows[row].erase(rows[row].begin() + record.Col);
      break;
    case RecordKind::RowInserted:
      rows.insert(rows.begin() + record.Row, std::move(record.Rows.front()));
      record.Rows.clear();
      break;
    case RecordKind::RowErased:
      record.Rows.push_back(std::move(rows[row]));
      rows.erase(rows.begin() + record.Row);
      break;
    default:
      // Swaps take themselves back.
      Revert(record);
      break;
  }
}

void EditJournal::Restore(const CursorState& state, bool columnsChanged) {
  grid_.MarkWhole();
  grid_.SetCursor(state.Row, state.Col);
  grid_.SetSelection(state.Selection);
  // Undo and redo are edits like any other for the view and the motor-control blocks.
  grid_.Events().ResetEntryAnchor();
  // The view is told of a column change only when the count differs from before.
  if (columnsChanged) grid_.Events().ColumnsChanged(false);
  grid_.RequestRepaint();
  grid_.Events().CursorMoved();
}

bool EditJournal::Undo() {
  CloseImplicitStep();
  // After the implicit step is closed, open_ still set means a named step is in progress, and undo
  // is refused.
  if (undo_.empty() || open_) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  const int columns = grid_.ColCount();
  applying_ = true;
  // Last to first, so each record meets the layout it was recorded in: a cell change in an
  // inserted row is reverted before the row is removed.
  for (auto it = step.Records.rbegin(); it != step.Records.rend(); ++it) Revert(*it);
  applying_ = false;
  Restore(step.Before, columns != grid_.ColCount());
  redo_.push_back(std::move(step));
  grid_.Events().DiagramEdited();
  return true;
}

bool EditJournal::Redo() {
  CloseImplicitStep();
  if (redo_.empty() || open_) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  const int columns = grid_.ColCount();
  applying_ = true;
  // First to last, the order the changes were made.
  for (Record& record : step.Records) Reapply(record);
  applying_ = false;
  Restore(step.After, columns != grid_.ColCount());
  undo_.push_back(std::move(step));
  grid_.Events().DiagramEdited();
  return true;
}

bool EditJournal::CanUndo() {
  // Asking closes a pending implicit step, so the menu offers the changes made so far as one
  // entry.
  CloseImplicitStep();
  return !undo_.empty();
}

bool EditJournal::CanRedo() {
  CloseImplicitStep();
  return !redo_.empty();
}

std::string EditJournal::UndoName() { return CanUndo() ? undo_.back().Name : std::string(); }

std::string EditJournal::RedoName() { return CanRedo() ? redo_.back().Name : std::string(); }

namespace {

// "Undo Place MOV"; "Undo" alone when the step has no name.
std::string MenuText(std::string_view prefix, const std::string& name) {
  std::string text(prefix);
  text += name;
  // With an empty name the prefix's trailing space is dropped.
  if (text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string EditJournal::UndoMenuText() { return MenuText(texts::kUndoPrefix, UndoName()); }

std::string EditJournal::RedoMenuText() { return MenuText(texts::kRedoPrefix, RedoName()); }

void EditJournal::Clear() {
  // The current state's id becomes the base, so a journal saved at this point still reports being
  // at it after clearing.
  baseId_ = StateId();
  undo_.clear();
  redo_.clear();
}

// ---- The saved point ----

std::uint64_t EditJournal::StateId() const { return undo_.empty() ? baseId_ : undo_.back().Id; }

void EditJournal::MarkSaved() {
  CloseImplicitStep();
  // The implicit step is closed first so its changes get an id before the point is marked.
  savedId_ = StateId();
}

bool EditJournal::AtSavedPoint() const {
  // An open step that changed something has left the point already.
  if (open_ && !current_.Records.empty()) return false;
  return StateId() == savedId_;
}

// ---- Memory ----

std::size_t EditJournal::BytesOf(const Cell& cell) {
  std::size_t bytes = HeapOf(cell.text);
  if (cell.layers) {
    const TLDMLayers& layers = *cell.layers;
    bytes += sizeof(TLDMLayers) + HeapOf(layers.Kinds) + HeapOf(layers.Cmd) + HeapOf(layers.Lbl) +
             HeapOf(layers.Comment) + HeapOf(layers.Preview);
  }
  return bytes;
}

std::size_t EditJournal::BytesOf(const GridRow& row) {
  // The row's cell array at its capacity, plus each cell's heap use.
  std::size_t bytes = row.capacity() * sizeof(Cell);
  for (const Cell& cell : row) bytes += BytesOf(cell);
  return bytes;
}

std::size_t EditJournal::HeldBytes() const {
  std::size_t bytes = 0;
  for (const std::vector<Step>* steps : {&undo_, &redo_}) {
    for (const Step& step : *steps) {
      // An estimate: containers are counted at capacity, and short strings held inside the string
      // object count nothing.
      bytes += sizeof(Step) + step.Name.capacity() + step.Records.capacity() * sizeof(Record);
      for (const Record& record : step.Records) {
        bytes += BytesOf(record.Kept) + record.Rows.capacity() * sizeof(GridRow);
        for (const GridRow& row : record.Rows) bytes += BytesOf(row);
      }
    }
  }
  return bytes;
}

}  // namespace quarn::ladder
