/*
 * Implements the ladder model as rows of cells. Each cell keeps its kind mask and catalogue index
 * cached beside its text, and Refresh recomputes both whenever the kinds or the text change; the
 * layer texts sit behind a pointer made on first write. Journalled content writes pass through
 * EditableCell, and changes of structure pass through a few primitives (InsertRowAt, EraseCellAt,
 * ReplaceRows and the like), which tell an attached journal and record the changed area for
 * TakeChanges. Public edits open an EditStep so that nested changes undo as one, and they ask for
 * repaints through RequestRepaint, which an UpdateGuard can hold back to a single repaint.
 */
#include "ladder/ladder_grid.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ladder/edit_journal.h"
#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

// One shared events object for every grid built without its own; being static, it outlives any
// grid that points at it.
SilentLadderEvents& SilentEvents() {
  static SilentLadderEvents events;
  return events;
}

// Static so that Text can return a reference for a cell outside the grid or a cell without text,
// and the reference stays valid.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// Layers returns this for cells outside the grid and for cells whose layers pointer is still null.
const TLDMLayers& EmptyLayers() {
  static const TLDMLayers empty;
  return empty;
}

// ORs the KindBit of each code, at compile time, into one mask; CellFlags tests whole groups of
// kinds against these masks with a single AND.
constexpr KindMask Bits(std::initializer_list<std::uint8_t> codes) {
  KindMask mask = 0;
  for (std::uint8_t code : codes) mask |= KindBit(code);
  return mask;
}

// Any of these kinds sets CfContact in CellFlags, so Conducts treats the cell as passing current.
constexpr KindMask kContactLike = Bits(
    {EkLD, EkLDI, EkLDF, EkLDP, EkTransStart, EkTransOperand1, EkTransOperand2, EkTransEnd, EkINV});
// Any of these kinds sets CfOutput; together with CfContact this derives CfElement.
constexpr KindMask kOutputLike = Bits({EkInstrStart, EkInstrOperand1, EkInstrOperand2,
                                       EkInstrOperand3, EkInstrOperand4, EkInstrEnd, EkOUT});
// Kinds that mark a cell of an element spanning several cells; IsMultiCellPart tests against it.
constexpr KindMask kMultiCell = Bits({EkTransStart, EkInstrStart}) | kContinuation;

// MainElementKind looks for these in this order.
constexpr std::uint8_t kPrincipalKinds[] = {EkInstrStart,    EkInstrOperand1, EkInstrOperand2,
                                            EkInstrOperand3, EkInstrOperand4, EkTransStart,
                                            EkTransOperand1, EkTransOperand2, EkLD,
                                            EkLDI,           EkLDF,           EkLDP,
                                            EkINV,           EkOUT,           EkLabel};

// The longest element (an apply instruction with four operands) spans five cells.
constexpr int kMaxElementCells = 5;

// True only when the text and all five layers are empty; SetCell then resets the cell to its
// default instead of storing empty layers.
bool IsEmpty(const TLDMLayers& layers, const std::string& text) {
  return text.empty() && layers.Kinds.empty() && layers.Cmd.empty() && layers.Lbl.empty() &&
         layers.Comment.empty() && layers.Preview.empty();
}

}  // namespace

// ---- Cells ----

LadderGrid::Cell::Cell(const Cell& other)
    : mask(other.mask),
      instruction(other.instruction),
      preview(other.preview),
      text(other.text),
      layers(other.layers ? std::make_unique<TLDMLayers>(*other.layers) : nullptr) {}

// Deep-copies the layers so that two cells never share one TLDMLayers; a cell without layers
// copies as null.
LadderGrid::Cell& LadderGrid::Cell::operator=(const Cell& other) {
  if (this != &other) {
    mask = other.mask;
    instruction = other.instruction;
    preview = other.preview;
    text = other.text;
    layers = other.layers ? std::make_unique<TLDMLayers>(*other.layers) : nullptr;
  }
  return *this;
}

namespace {

// The index is the entry's distance from the catalogue's first element, so the entry must lie in
// InstructionCatalogue(). The base pointer is looked up once, on the first call.
std::uint16_t CatalogueIndex(const TInstructions& entry) {
  static const TInstructions* const first = InstructionCatalogue().data();
  return static_cast<std::uint16_t>(&entry - first);
}

// The catalogue entry a cell stands for, as FindInstructionOfCellText answers it, read off the
// mask: a comparison or apply instruction by its text, a contact, coil or inversion by its kind
// (the last of LD, LDI, OUT, LDF, LDP, INV present wins, as there).
std::uint16_t InstructionOfCell(KindMask mask, const std::string& text) {
  // A comparison or apply start cell is resolved by its mnemonic text, because its kind alone does
  // not say which instruction it is.
  if ((mask & (KindBit(EkTransStart) | KindBit(EkInstrStart))) != 0) {
    return CatalogueIndex(CatalogueEntryByMnemonic(text));
  }
  struct KindEntry {
    std::uint8_t Kind;
    std::uint16_t Entry;
  };
  // Built once, on the first call. Checking in reverse priority order makes the first hit equal
  // the last present kind in LD, LDI, OUT, LDF, LDP, INV order; for example, a mask with both LD
  // and INV returns INV's entry.
  static const std::array<KindEntry, 6> kLastWins = [] {
    std::array<KindEntry, 6> entries{};
    const std::uint8_t kinds[] = {EkINV, EkLDP, EkLDF, EkOUT, EkLDI, EkLD};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i] = {kinds[i], CatalogueIndex(FindInstructionByElementKind(kinds[i]))};
    }
    return entries;
  }();
  for (const KindEntry& entry : kLastWins) {
    if ((mask & KindBit(entry.Kind)) != 0) return entry.Entry;
  }
  // Wires, operand cells and empty cells map to entry 0, the placeholder.
  return 0;
}

}  // namespace

// A cell without layers has an empty kinds text, which gives an empty mask.
void LadderGrid::Refresh(Cell& cell) {
  const std::string& kinds = cell.layers ? cell.layers->Kinds : EmptyText();
  cell.mask = MaskOfKinds(kinds);
  cell.instruction = InstructionOfCell(cell.mask, cell.text);
}

// The rail cell's mask is computed once here, so later copies already carry the CommonBus bit
// without another Refresh.
LadderGrid::Cell LadderGrid::RailCell() {
  // Made once and copied: every new row has one.
  static const Cell rail = [] {
    Cell bus;
    bus.layers = std::make_unique<TLDMLayers>();
    bus.layers->Kinds = KindToken(EkCommonBus);
    Refresh(bus);
    return bus;
  }();
  return rail;
}

// Delegates to the shared silent events object, so events_ is never null.
LadderGrid::LadderGrid() : LadderGrid(SilentEvents()) {}

// colCount_ is set before NewRow runs, because NewRow sizes each row from it.
LadderGrid::LadderGrid(LadderEvents& events) : events_(&events) {
  colCount_ = DefaultColCount;
  rows_.assign(DefaultRowCount, NewRow());
}

// Member-wise copy: cells deep-copy their layers, while JournalLink and ChangeRecord follow their
// own copy rules, so the copy has no journal and counts as wholly changed.
LadderGrid::LadderGrid(const LadderGrid& other) = default;
LadderGrid& LadderGrid::operator=(const LadderGrid& other) = default;
// JournalLink and ChangeRecord declare copy constructors and no moves, so moving them copies. A
// moved-to grid therefore also starts without a journal and with whole-grid changes pending.
LadderGrid::LadderGrid(LadderGrid&&) noexcept = default;
LadderGrid& LadderGrid::operator=(LadderGrid&&) noexcept = default;
LadderGrid::~LadderGrid() = default;

// RowCount comes from rows_, but the column bound is colCount_. During AddColumn and DeleteColumn
// the two can disagree with a row's real size.
bool LadderGrid::Contains(int row, int col) const {
  return row >= 0 && row < RowCount() && col >= 0 && col < colCount_;
}

// Returns null outside the grid; callers rely on this instead of checking bounds themselves.
LadderGrid::Cell* LadderGrid::CellAt(int row, int col) {
  if (!Contains(row, col)) return nullptr;
  return &rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const LadderGrid::Cell* LadderGrid::CellAt(int row, int col) const {
  if (!Contains(row, col)) return nullptr;
  return &rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

TLDMLayers& LadderGrid::Writable(Cell& cell) {
  if (!cell.layers) cell.layers = std::make_unique<TLDMLayers>();
  return *cell.layers;
}

// The journal is told before the caller writes, so that it can save the old content. The change
// mark covers the cell even if the caller then writes the same value.
LadderGrid::Cell* LadderGrid::EditableCell(int row, int col) {
  Cell* cell = CellAt(row, col);
  if (cell == nullptr) return nullptr;
  if (journal_.Attached != nullptr) journal_.Attached->CellChanging(row, col);
  MarkChanged(row, col);
  return cell;
}

// ---- Changes of structure ----

void LadderGrid::InsertRowAt(int index, Row row) {
  // The journal is told after the insert and receives only the index; undo needs no content for a
  // new row.
  rows_.insert(rows_.begin() + index, std::move(row));
  MarkWhole();
  if (journal_.Attached != nullptr) journal_.Attached->RowInserted(index);
}

// The row is moved out to the journal before the erase. After that, the vector slot holds a
// moved-from row that the erase removes.
void LadderGrid::EraseRowAt(int index) {
  if (journal_.Attached != nullptr) {
    journal_.Attached->RowErased(index, std::move(rows_[static_cast<std::size_t>(index)]));
  }
  rows_.erase(rows_.begin() + index);
  MarkWhole();
}

// The row index is not checked; callers pass rows already inside the grid.
void LadderGrid::InsertCellAt(int row, int col, Cell cell) {
  Row& cells = rows_[static_cast<std::size_t>(row)];
  // Exactly one more cell: a row that doubled its room would leave half of it unused.
  cells.reserve(cells.size() + 1);
  cells.insert(cells.begin() + col, std::move(cell));
  MarkWhole();
  if (journal_.Attached != nullptr) journal_.Attached->CellInserted(row, col);
}

// As with EraseRowAt, the removed cell's content goes to the journal before it leaves the row.
void LadderGrid::EraseCellAt(int row, int col) {
  Row& cells = rows_[static_cast<std::size_t>(row)];
  if (journal_.Attached != nullptr) {
    journal_.Attached->CellErased(row, col, std::move(cells[static_cast<std::size_t>(col)]));
  }
  cells.erase(cells.begin() + col);
  MarkWhole();
}

// The journal gets the old count, so undo can restore it.
void LadderGrid::SetColumnCount(int count) {
  if (journal_.Attached != nullptr) journal_.Attached->ColumnsChanged(colCount_);
  colCount_ = count;
  MarkWhole();
}

// The old rows and width go to the journal whole, so undo can bring the previous diagram back in
// one piece.
void LadderGrid::ReplaceRows(std::vector<Row> rows, int colCount) {
  if (journal_.Attached != nullptr) {
    journal_.Attached->GridReplaced(std::move(rows_), colCount_);
  }
  rows_ = std::move(rows);
  colCount_ = colCount;
  MarkWhole();
}

// ---- Edit steps ----

LadderGrid::EditStep::EditStep(LadderGrid& grid, std::string_view name, std::string_view detail)
    : grid_(grid) {
  // The depth counter makes only the outermost step begin a journal step; the name string is built
  // only then, and only when a journal is attached.
  if (grid_.journal_.StepDepth++ == 0 && grid_.journal_.Attached != nullptr) {
    grid_.journal_.Attached->BeginStep(std::string(name) + std::string(detail));
  }
}

LadderGrid::EditStep::~EditStep() {
  // The step closes only when the outermost EditStep ends, so that nested steps join their parent.
  if (--grid_.journal_.StepDepth == 0 && grid_.journal_.Attached != nullptr) {
    grid_.journal_.Attached->EndStep();
  }
}

const std::string& LadderGrid::Text(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->text : EmptyText();
}

const TLDMLayers& LadderGrid::Layers(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell && cell->layers ? *cell->layers : EmptyLayers();
}

KindMask LadderGrid::Mask(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->mask : 0;
}

bool LadderGrid::HasKind(int row, int col, std::uint8_t kind) const {
  return (Mask(row, col) & KindBit(kind)) != 0;
}

bool LadderGrid::HasAnyKind(int row, int col, KindMask kinds) const {
  return (Mask(row, col) & kinds) != 0;
}

void LadderGrid::SetText(int row, int col, std::string text) {
  // An unchanged text records no journal entry and no change. For a cell outside the grid, Text
  // returns empty, so setting empty text there also returns here.
  if (Text(row, col) == text) return;
  Cell* cell = EditableCell(row, col);
  if (cell == nullptr) return;
  // Only the instruction index is recomputed, not the mask, because the kinds are unchanged.
  cell->text = std::move(text);
  // The kinds did not change; only a comparison or apply instruction is named by its text.
  cell->instruction = InstructionOfCell(cell->mask, cell->text);
}

// Unlike the other setters, this one does not compare first: every call is journalled and marked.
void LadderGrid::SetKinds(int row, int col, std::string kinds) {
  Cell* cell = EditableCell(row, col);
  if (cell == nullptr) return;
  // Replaces the whole kinds text. Refresh then rebuilds the mask and instruction, so the cached
  // fields never lag the text.
  Writable(*cell).Kinds = std::move(kinds);
  Refresh(*cell);
}

void LadderGrid::SetCmd(int row, int col, std::string cmd) {
  // Layers reads EmptyLayers for a cell without layers, so setting an empty Cmd there neither
  // journals nor allocates.
  if (Layers(row, col).Cmd == cmd) return;
  if (Cell* cell = EditableCell(row, col)) Writable(*cell).Cmd = std::move(cmd);
}

void LadderGrid::SetLbl(int row, int col, std::string lbl) {
  if (Layers(row, col).Lbl == lbl) return;
  if (Cell* cell = EditableCell(row, col)) Writable(*cell).Lbl = std::move(lbl);
}

void LadderGrid::SetComment(int row, int col, std::string comment) {
  if (Layers(row, col).Comment == comment) return;
  if (Cell* cell = EditableCell(row, col)) Writable(*cell).Comment = std::move(comment);
}

// The hover preview is no edit: it is not journalled.
void LadderGrid::SetPreview(int row, int col, std::string preview) {
  // Uses CellAt rather than EditableCell, so the change is marked for repaint but never reaches
  // the journal.
  Cell* cell = CellAt(row, col);
  if (cell == nullptr) return;
  // The flag follows whether the layer is non-empty; ClearRowPreview relies on it. Layers are
  // created even when the preview is empty.
  cell->preview = !preview.empty();
  Writable(*cell).Preview = std::move(preview);
  MarkChanged(row, col);
}

void LadderGrid::AppendPreview(int row, int col, std::uint8_t kind) {
  Cell* cell = CellAt(row, col);
  if (cell == nullptr) return;
  // Writable on the next line guarantees layers whenever the flag is set; ClearRowPreview relies
  // on this when it dereferences them.
  cell->preview = true;
  Writable(*cell).Preview += KindToken(kind);
  MarkChanged(row, col);
}

void LadderGrid::ClearRowPreview(int row) {
  // Checks rows only; every cell in rows_ is walked.
  if (row < 0 || row >= RowCount()) return;
  // Walks the row itself: every wire placed clears its row's preview.
  Row& cells = rows_[static_cast<std::size_t>(row)];
  for (std::size_t col = 0; col < cells.size(); ++col) {
    if (!cells[col].preview) continue;
    // The preview flag guarantees the layers pointer is non-null here, because the preview setters
    // and SetCell set the flag only together with layers.
    cells[col].layers->Preview.clear();
    cells[col].preview = false;
    MarkChanged(row, static_cast<int>(col));
  }
}

// Journalled like every content edit, even when the new content equals the old.
void LadderGrid::SetCell(int row, int col, std::string text, TLDMLayers layers) {
  Cell* cell = EditableCell(row, col);
  if (cell == nullptr) return;
  // An all-empty input resets the cell to default, which drops its layers and zeroes its mask and
  // instruction.
  if (IsEmpty(layers, text)) {
    *cell = Cell{};
    return;
  }
  cell->text = std::move(text);
  // The flag is derived before the layers are moved in, because the move may leave the source's
  // Preview empty.
  cell->preview = !layers.Preview.empty();
  // A cell that has its layers keeps their storage.
  if (cell->layers) {
    *cell->layers = std::move(layers);
  } else {
    cell->layers = std::make_unique<TLDMLayers>(std::move(layers));
  }
  // Refresh is needed because both the kinds and the text may have changed.
  Refresh(*cell);
}

void LadderGrid::AppendKind(int row, int col, std::uint8_t kind) {
  // Contains is checked first: Kinds on an outside cell returns empty, and SetKinds would ignore
  // the write anyway.
  if (Contains(row, col)) SetKinds(row, col, Kinds(row, col) + KindToken(kind));
}

void LadderGrid::PrependKind(int row, int col, std::uint8_t kind) {
  if (Contains(row, col)) SetKinds(row, col, KindToken(kind) + Kinds(row, col));
}

void LadderGrid::RemoveKind(int row, int col, std::uint8_t kind) {
  // The check uses the cached mask, so a cell without the kind is left untouched and unjournalled.
  if (!HasKind(row, col, kind)) return;
  std::string kinds = Kinds(row, col);
  RemoveKindToken(kinds, kind);
  SetKinds(row, col, std::move(kinds));
}

void LadderGrid::ClearCellTexts(int row, int col, bool keepRail) {
  if (!Contains(row, col)) return;
  SetText(row, col, {});
  // The rail token survives only in the rail column and only when it is asked for; every other
  // kind, vertical-line halves included, is dropped.
  SetKinds(row, col, keepRail && col == BusColumn ? KindToken(EkCommonBus) : std::string());
}

// ---- Edit state ----

void LadderGrid::SetCursor(int row, int col) {
  // Clamping keeps the cursor inside the grid after rows or columns shrink.
  currentRow_ = std::clamp(row, 0, LastRow());
  currentCol_ = std::clamp(col, 0, LastColumn());
}

void LadderGrid::SetSelection(const TGridRect& rect) {
  // Orders each pair before clamping; for example, Row1 = 4 and Row2 = 1 give rows 1 to 4.
  const int row1 = std::clamp(std::min(rect.Row1, rect.Row2), 0, LastRow());
  const int row2 = std::clamp(std::max(rect.Row1, rect.Row2), 0, LastRow());
  const int col1 = std::clamp(std::min(rect.Col1, rect.Col2), 0, LastColumn());
  const int col2 = std::clamp(std::max(rect.Col1, rect.Col2), 0, LastColumn());
  selection_ = TGridRect{row1, col1, row2, col2};
}

void LadderGrid::SelectCursorCell() {
  selection_ = TGridRect{currentRow_, currentCol_, currentRow_, currentCol_};
  // The selection is set here and the view is then told, through CursorMoved, to follow it.
  events_->CursorMoved();
}

void LadderGrid::SetPreviewOk(bool ok) {
  // A repaint is marked only when the flag actually changes, because every preview cell recolours.
  if (ok != previewOk_) MarkWhole();
  previewOk_ = ok;
}

// Called after anything that may shrink the grid, so the cursor and selection point at existing
// cells.
void LadderGrid::ClampEditState() {
  SetCursor(currentRow_, currentCol_);
  SetSelection(selection_);
}

// ---- Structure ----

LadderGrid::Row LadderGrid::NewRow() const {
  // Reads colCount_, so a caller that changes the width must set colCount_ first. A grid narrower
  // than four columns gets no rail cell.
  Row row(static_cast<std::size_t>(colCount_));
  if (colCount_ > BusColumn) row[BusColumn] = RailCell();
  return row;
}

void LadderGrid::ClearLadder() {
  // The whole reset undoes as one step.
  EditStep step(*this, texts::kStepClear);
  events_->ResetEntryAnchor();
  // Built from DefaultColCount rather than colCount_, because the width is replaced together with
  // the rows.
  Row empty(static_cast<std::size_t>(DefaultColCount));
  empty[BusColumn] = RailCell();
  ReplaceRows(std::vector<Row>(DefaultRowCount, empty), DefaultColCount);
  SetCursor(0, BusColumn);
  events_->ColumnsChanged(false);
  RequestRepaint();
  SelectCursorCell();
}

bool LadderGrid::AppendRow() {
  // The limit is checked before the EditStep opens, so a refused call leaves no empty step in the
  // journal.
  if (RowCount() >= MaxRows) {
    events_->ShowMessage(texts::kTooManyRows);
    return false;
  }
  EditStep step(*this, texts::kStepAppendRow);
  InsertRowAt(RowCount(), NewRow());
  RequestRepaint();
  return true;
}

bool LadderGrid::InsertRow() {
  if (RowCount() >= MaxRows) {
    events_->ShowMessage(texts::kTooManyRows);
    return false;
  }
  EditStep step(*this, texts::kStepInsertRow);
  InsertRowAt(currentRow_, NewRow());
  RequestRepaint();
  return true;
}

bool LadderGrid::DeleteRow() {
  // A grid is never left without rows.
  if (RowCount() <= 1) return false;
  EditStep step(*this, texts::kStepDeleteRow);
  EraseRowAt(currentRow_);
  // Needed because the cursor may now be one past the last row.
  ClampEditState();
  RequestRepaint();
  return true;
}

// At end: an output that ends in the old last column moves one column right so that it still
// ends in the last column; the cell it leaves becomes a wire. Other rows get an empty last cell.
void LadderGrid::ShiftOutputRight(int r) {
  // SetColumnCount has already added one, so the last column before the change is colCount_ - 2.
  // For example, 15 columns become 16, and the old last column is 14.
  const int oldLast = colCount_ - 2;
  int start = -1;
  if (HasAnyKind(r, oldLast, KindBit(EkInstrEnd) | KindBit(EkOUT))) {
    // Walks back at most four cells from the old last column to find the output's first cell. An
    // apply instruction ending in 14 may start as far back as 10.
    for (int col = oldLast; col >= std::max(0, oldLast - (kMaxElementCells - 1)); --col) {
      if (HasAnyKind(r, col, KindBit(EkInstrStart) | KindBit(EkOUT))) {
        start = col;
        break;
      }
    }
  }
  if (start < 0) {
    // The row has not grown yet, so oldLast + 1 is its end and the cell is appended.
    InsertCellAt(r, oldLast + 1, Cell{});
    return;
  }
  // The new cell goes in front of the output, which moves right.
  InsertCellAt(r, start, Cell{});
  std::string kinds = KindToken(EkHLine);
  if (start == BusColumn) {
    // An output that stood on the rail leaves it behind.
    RemoveKind(r, start + 1, EkCommonBus);
    kinds = KindToken(EkCommonBus) + kinds;
  }
  SetKinds(r, start, std::move(kinds));
}

// At cursor: an empty cell goes in at the column; the cells from there move right, the rail
// token staying in the rail column.
void LadderGrid::InsertColumnAt(int r, int at) {
  // The cell that was at the column is now at at + 1. Its rail token is removed only if it had
  // one, so this matters only when at is the rail column.
  InsertCellAt(r, at, Cell{});
  RemoveKind(r, at + 1, EkCommonBus);
  if (at == BusColumn) SetKinds(r, at, KindToken(EkCommonBus));
}

bool LadderGrid::AddColumn(ColumnMode mode) {
  if (colCount_ >= MaxColumns) {
    events_->ShowMessage(texts::kTooManyColumns);
    return false;
  }
  EditStep step(*this, texts::kStepAddColumn);
  std::vector<int> insertAt;
  if (mode == ColumnMode::AtCursor) {
    // An insertion inside a comparison or apply instruction goes in front of it, row by row.
    insertAt.reserve(rows_.size());
    for (int r = 0; r < RowCount(); ++r) {
      // The insert point never goes left of the rail. For example, a cursor in column 9 with the
      // element starting in 7 gives an offset of 2 and inserts at 7.
      insertAt.push_back(std::max(currentCol_ - ElementStartOffset(r, currentCol_), BusColumn));
    }
  }
  // The count is raised before the cells move, so ShiftOutputRight must subtract two to reach the
  // old last column.
  SetColumnCount(colCount_ + 1);
  for (int r = 0; r < RowCount(); ++r) {
    if (mode == ColumnMode::AtEnd) {
      ShiftOutputRight(r);
    } else {
      InsertColumnAt(r, insertAt[static_cast<std::size_t>(r)]);
    }
  }
  events_->ColumnsChanged(mode == ColumnMode::AtEnd);
  RequestRepaint();
  return true;
}

bool LadderGrid::DeleteColumn(int col) {
  // The grid needs at least 6 columns, and columns 0 to 2 cannot be deleted.
  if (colCount_ < MinColumns + 1 || col < BusColumn || col > LastColumn()) return false;
  EditStep step(*this, texts::kStepDeleteColumn);
  // The cursor row is saved so the cursor can return there afterwards; SetCursor clamps the column
  // if it was the last one.
  const int cursorRow = currentRow_;
  // Every row's element goes before any row shifts: removing a lone lower half of a vertical line
  // reaches into the row above, which must still hold the column being deleted.
  for (int r = 0; r < RowCount(); ++r) RemoveElementAt(r, col);
  for (int r = 0; r < RowCount(); ++r) EraseCellAt(r, col);
  SetColumnCount(colCount_ - 1);
  if (col == BusColumn) {
    // Column 4 became the rail: it takes the rail token and loses its vertical-line halves.
    for (int r = 0; r < RowCount(); ++r) {
      std::string kinds = Kinds(r, BusColumn);
      RemoveKindToken(kinds, EkVLine1);
      RemoveKindToken(kinds, EkVLine2);
      SetKinds(r, BusColumn, KindToken(EkCommonBus) + kinds);
    }
  }
  // SetCursor clamps, so deleting the last column puts the cursor on the new last column.
  SetCursor(cursorRow, col);
  events_->ColumnsChanged(false);
  RequestRepaint();
  SelectCursorCell();
  return true;
}

void LadderGrid::Resize(int rows, int cols) {
  // Both sizes are clamped to at least 1, so the grid never ends up empty. Clamping rows to
  // MaxRows also bounds what a file can ask for.
  const int colCount = std::clamp(cols, 1, MaxColumns);
  // Works on a copy, so ReplaceRows can hand the untouched old rows to the journal.
  std::vector<Row> resized = rows_;
  resized.resize(static_cast<std::size_t>(std::clamp(rows, 1, MaxRows)));
  for (Row& row : resized) row.resize(static_cast<std::size_t>(colCount));
  ReplaceRows(std::move(resized), colCount);
  ClampEditState();
  RequestRepaint();
}

void LadderGrid::AssignDiagram(LadderGrid&& source) {
  EditStep step(*this, texts::kStepReplaceDiagram);
  events_->ResetEntryAnchor();
  ReplaceRows(std::move(source.rows_), source.colCount_);
  // colCount_ is reset before NewRow, because NewRow sizes the source's fresh rows from it.
  source.colCount_ = DefaultColCount;
  source.rows_.assign(DefaultRowCount, source.NewRow());
  source.ClampEditState();
  SetCursor(0, BusColumn);
  events_->ColumnsChanged(false);
  events_->DiagramReplaced();
  RequestRepaint();
  SelectCursorCell();
}

// ---- Removal ----

void LadderGrid::RemoveElementAt(int row, int col) {
  // Cells outside the grid are ignored, so DeleteSelection may pass any rectangle.
  if (!Contains(row, col)) return;
  // The other half of a vertical line in this cell goes too.
  if (HasKind(row, col, EkVLine1) && row < LastRow()) RemoveKind(row + 1, col, EkVLine2);
  if (HasKind(row, col, EkVLine2) && row > 0) RemoveKind(row - 1, col, EkVLine1);
  // From an operand cell back to the element's first cell, then the element as a whole.
  int at = col;
  // Walks left over operand cells, stopping at the rail column, to reach the element's first cell.
  if (HasAnyKind(row, at, kOperandCells)) {
    while (at > BusColumn && HasAnyKind(row, at, kOperandCells)) --at;
  }
  ClearCellTexts(row, at, true);
  // Clears Cmd and Lbl of the first cell and of each continuation cell, and the texts of the
  // continuation cells. It stops at the last column or at the first cell that is not a
  // continuation.
  for (;;) {
    SetCmd(row, at, {});
    SetLbl(row, at, {});
    if (at >= LastColumn()) break;
    ++at;
    if (!HasAnyKind(row, at, kContinuation)) break;
    ClearCellTexts(row, at, false);
  }
}

void LadderGrid::DeleteSelection() {
  EditStep step(*this, texts::kStepDelete);
  const TGridRect rect = selection_;
  // Each cell is removed in order. Removing one cell of a multi-cell element also clears the rest
  // of it, even outside the selection.
  for (int r = rect.Row1; r <= rect.Row2; ++r) {
    for (int c = rect.Col1; c <= rect.Col2; ++c) RemoveElementAt(r, c);
    // The cursor ends on the last row of the selection, in its first column.
    SetCursor(r, rect.Col1);
  }
  selection_ = TGridRect{rect.Row1, rect.Col1, rect.Row1, rect.Col1};
  RequestRepaint();
  events_->CursorMoved();
}

// ---- Queries ----

std::uint8_t LadderGrid::CellFlags(int row, int col) const {
  // Columns 0 to 2 never report flags, whatever kinds they hold.
  if (!Contains(row, col) || col < BusColumn) return 0;
  const KindMask mask = Mask(row, col);
  std::uint8_t flags = 0;
  if ((mask & KindBit(EkHLine)) != 0) flags |= CfHLine;
  // The rail sets both CfUpper and CfLower, so it links to the rows above and below.
  if ((mask & (KindBit(EkVLine1) | KindBit(EkCommonBus))) != 0) flags |= CfUpper;
  if ((mask & (KindBit(EkVLine2) | KindBit(EkCommonBus))) != 0) flags |= CfLower;
  if ((mask & kContactLike) != 0) flags |= CfContact;
  if ((mask & kOutputLike) != 0) flags |= CfOutput;
  if ((flags & (CfContact | CfOutput)) != 0) flags |= CfElement;
  return flags;
}

bool LadderGrid::HasVLine1(int row, int col) const {
  if (!Contains(row, col) || col < BusColumn) return false;
  // Outside the grid and left of the rail this returns false, while the rail column is always
  // true.
  return col == BusColumn || (CellFlags(row, col) & CfUpper) != 0;
}

bool LadderGrid::HasVLine2(int row, int col) const {
  if (!Contains(row, col) || col < BusColumn) return false;
  return col == BusColumn || (CellFlags(row, col) & CfLower) != 0;
}

bool LadderGrid::Conducts(int row, int col) const {
  return (CellFlags(row, col) & (CfContact | CfHLine)) != 0;
}

bool LadderGrid::HasNoElement(int row, int col) const {
  return (CellFlags(row, col) & CfElement) == 0;
}

bool LadderGrid::HasOutputElement(int row, int col) const {
  return (CellFlags(row, col) & CfOutput) != 0;
}

bool LadderGrid::HasContactElement(int row, int col) const {
  return (CellFlags(row, col) & CfContact) != 0;
}

bool LadderGrid::HasInversion(int row, int col) const {
  return col >= BusColumn && HasKind(row, col, EkINV);
}

bool LadderGrid::IsPlainContact(int row, int col) const {
  return HasContactElement(row, col) && !HasKind(row, col, EkINV);
}

bool LadderGrid::IsMultiCellPart(int row, int col) const {
  return col >= BusColumn && HasAnyKind(row, col, kMultiCell);
}

bool LadderGrid::IsMultiCellStart(int row, int col) const {
  return col >= BusColumn && HasAnyKind(row, col, KindBit(EkTransStart) | KindBit(EkInstrStart));
}

std::optional<std::uint8_t> LadderGrid::MainElementKind(int row, int col) const {
  // Checks kinds in kPrincipalKinds order; the first kind present is returned, not the cell's only
  // kind.
  const KindMask mask = Mask(row, col);
  for (std::uint8_t kind : kPrincipalKinds) {
    if ((mask & KindBit(kind)) != 0) return kind;
  }
  return std::nullopt;
}

int LadderGrid::ElementStartOffset(int row, int col) const {
  // Any cell that is not an operand answers 0, including a start cell itself.
  if (!HasAnyKind(row, col, kOperandCells)) return 0;
  const KindMask starts = KindBit(EkTransStart) | KindBit(EkInstrStart);
  // Searches back up to four cells; if no start cell is found, it answers 0.
  for (int back = 0; back < kMaxElementCells && col - back >= 0; ++back) {
    if (HasAnyKind(row, col - back, starts)) return back;
  }
  return 0;
}

const TInstructions& LadderGrid::FindInstructionOfCell(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  // Outside the grid it falls back to entry 0, the placeholder.
  return InstructionCatalogue()[cell ? cell->instruction : 0u];
}

bool LadderGrid::HoldsElements() const {
  const KindMask rail = KindBit(EkCommonBus);
  for (const Row& row : rows_) {
    for (const Cell& cell : row) {
      // The rail bit is masked out, so a grid holding only rails answers false.
      if ((cell.mask & ~rail) != 0 || !cell.text.empty()) return true;
      if (cell.layers && cell.layers->Kinds != KindToken(EkCommonBus) &&
          !cell.layers->Kinds.empty()) {
        return true;  // a kinds text the mask does not cover
      }
    }
  }
  return false;
}

void LadderGrid::PrefetchRow(int row) const {
  if (row < 0 || row >= RowCount()) return;
  const Row& cells = rows_[static_cast<std::size_t>(row)];
  // Prefetches only the Cell structs, in 64-byte steps; the strings and layers they point to are
  // not fetched.
  const char* begin = reinterpret_cast<const char*>(cells.data());
  const char* end = reinterpret_cast<const char*>(cells.data() + cells.size());
  constexpr std::ptrdiff_t kLine = 64;
  // __builtin_prefetch is only a hint to the processor and never changes memory.
  for (const char* at = begin; at < end; at += kLine) __builtin_prefetch(at);
}

std::string LadderGrid::LinkSkeleton(int row, int col) const {
  // For the rail column this always returns the rail token, even if the cell holds more.
  if (col == BusColumn) return KindToken(EkCommonBus);
  std::string skeleton;
  if (HasVLine1(row, col)) skeleton += KindToken(EkVLine1);
  if (HasVLine2(row, col)) skeleton += KindToken(EkVLine2);
  return skeleton;
}

// ---- Changed cells ----

void LadderGrid::MarkChanged(int row, int col) {
  Changes& changes = changes_.Pending;
  // Once the whole grid is marked, single cells add nothing.
  if (changes.Whole) return;
  if (!changes.Any) {
    // The first change starts the rectangle at that one cell.
    changes = {true, false, {row, col, row, col}};
    return;
  }
  TGridRect& cells = changes.Cells;
  // The rectangle grows to the bounding box. For example, (2,5) and then (4,3) give rows 2 to 4
  // and columns 3 to 5.
  cells = {std::min(cells.Row1, row), std::min(cells.Col1, col), std::max(cells.Row2, row),
           std::max(cells.Col2, col)};
}

void LadderGrid::MarkWhole() { changes_.Pending = Whole(); }

// Returns the pending record and resets it to no changes, so each change is reported once.
LadderGrid::Changes LadderGrid::TakeChanges() { return std::exchange(changes_.Pending, Changes{}); }

// ---- View updates ----

void LadderGrid::RequestRepaint() {
  // While a guard is open, the request is only remembered; the last guard to close repaints.
  if (updateDepth_ > 0) {
    repaintPending_ = true;
    return;
  }
  events_->Repaint();
}

LadderGrid::UpdateGuard::UpdateGuard(LadderGrid& grid) : grid_(grid) { ++grid_.updateDepth_; }

LadderGrid::UpdateGuard::~UpdateGuard() {
  // Only the outermost guard repaints, and only if a repaint was asked for while the guards were
  // open.
  if (--grid_.updateDepth_ == 0 && grid_.repaintPending_) {
    grid_.repaintPending_ = false;
    grid_.events_->Repaint();
  }
}

}  // namespace quarn::ladder
