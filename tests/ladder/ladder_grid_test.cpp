/*
 * Exercises LadderGrid, the cell table of a ladder diagram, through the fixture helpers: Put
 * writes kinds and text, RowPicture reads a row back as text, and RecordingEvents counts what the
 * grid reports. Most tests start from the default grid of five rows by fifteen columns with the
 * rail in BusColumn. They then edit columns, rows or a selection and compare each row picture with
 * the expected layout. Other tests check the per-cell queries, that the element cached for every
 * cell matches a fresh lookup after each kind of edit, and that TakeChanges names the cells a view
 * must repaint.
 */
#include "ladder/ladder_grid.h"

#include <gtest/gtest.h>

#include "ladder/ladder_editor.h"
#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::ladder {
namespace {

using namespace program_model;
using testing::BareRail;
using testing::Put;
using testing::RecordingEvents;
using testing::RowPicture;

// Each test gets a fresh grid, so message lists and counters hold only that test's calls.
class LadderGridTest : public ::testing::Test {
 protected:
  // Declared before grid so it is built first; the grid is constructed with a reference to it.
  RecordingEvents events;
  LadderGrid grid{events};
};

TEST_F(LadderGridTest, ClearLadderLeavesFiveRowsOfFifteenColumnsWithTheRail) {
  // The grid is made dirty in several ways: a line, a rail contact, an extra column and a moved
  // cursor. ClearLadder must undo every one of them.
  Put(grid, {{1, 5, "HLine;"}, {2, 3, "CommonBus;LD;", "X0"}});
  grid.AddColumn(ColumnMode::AtEnd);
  grid.SetCursor(2, 7);
  grid.ClearLadder();
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.ColCount(), 15);
  for (int row = 0; row < grid.RowCount(); ++row) EXPECT_EQ(RowPicture(grid, row), BareRail());
  EXPECT_EQ(grid.CurrentRow(), 0);
  EXPECT_EQ(grid.CurrentCol(), 3);
  // After clearing, the selection is the single rail cell of row 0, the same cell as the cursor.
  EXPECT_EQ(grid.Selection(), (TGridRect{0, 3, 0, 3}));
  EXPECT_EQ(events.anchorResets, 1);
}

TEST_F(LadderGridTest, AddColumnAtEndKeepsOutputsInTheLastColumn) {
  Put(grid, {{0, 12, "InstrStart;", "MOV"},
             {0, 13, "InstrOperand1;", "K3000"},
             {0, 14, "InstrOperand2;InstrEnd;", "D361"},
             {1, 4, "HLine;"},
             {1, 14, "HLine;"},
             {2, 13, "HLine;"},
             {2, 14, "OUT;", "Y0"}});
  grid.SetCmd(0, 14, "Set ACCEL = K3000");
  grid.SetComment(0, 14, "note");
  // Only output elements move. The MOV box goes from 12..14 to 13..15, and the cell it leaves at
  // 12 becomes HLine so the rung stays joined.
  ASSERT_TRUE(grid.AddColumn(ColumnMode::AtEnd));
  EXPECT_EQ(grid.ColCount(), 16);
  EXPECT_EQ(RowPicture(grid, 0),
            "3:CommonBus; 12:HLine; 13:InstrStart;'MOV' 14:InstrOperand1;'K3000' "
            "15:InstrOperand2;InstrEnd;'D361'");
  // The command text travels with the box to its new last cell, so column 12 is left without one.
  EXPECT_EQ(grid.Layers(0, 15).Cmd, "Set ACCEL = K3000");
  EXPECT_EQ(grid.Layers(0, 15).Comment, "note");  // the box's comment goes with the box
  EXPECT_EQ(grid.Layers(0, 12).Cmd, "");
  // A bare HLine in the old last column does not move, and column 15 stays empty in that row.
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus; 4:HLine; 14:HLine;");
  // The OUT at 14 moves to 15, and column 14 is filled with HLine behind it.
  EXPECT_EQ(RowPicture(grid, 2), "3:CommonBus; 13:HLine; 14:HLine; 15:OUT;'Y0'");
}

TEST_F(LadderGridTest, AddColumnAtCursorGoesInFrontOfTheElementUnderTheCursor) {
  Put(grid, {{0, 3, "CommonBus;LD;", "X0"},
             {0, 4, "HLine;"},
             {0, 5, "TransStart;", "LD="},
             {0, 6, "TransOperand1;", "K1"},
             {0, 7, "TransOperand2;TransEnd;", "D0"},
             {1, 3, "CommonBus;LD;", "X1"},
             {1, 7, "HLine;"}});
  grid.SetCursor(0, 7);
  // The cursor is on the last cell of the comparison at 5..7, yet the new column goes in at 5,
  // before the element's start. The whole comparison moves to 6..8 and column 5 stays empty in row
  // 0. Row 1's HLine at 7 also moves to 8, while cells left of 5 keep their place.
  ASSERT_TRUE(grid.AddColumn(ColumnMode::AtCursor));
  EXPECT_EQ(RowPicture(grid, 0),
            "3:CommonBus;LD;'X0' 4:HLine; 6:TransStart;'LD=' 7:TransOperand1;'K1' "
            "8:TransOperand2;TransEnd;'D0'");
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus;LD;'X1' 8:HLine;");

  // At the rail the old rail cell moves right without its rail token.
  grid.SetCursor(0, 3);
  ASSERT_TRUE(grid.AddColumn(ColumnMode::AtCursor));
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus; 4:LD;'X1' 9:HLine;");
}

TEST_F(LadderGridTest, AddColumnStopsAtThirtyColumns) {
  while (grid.ColCount() < MaxColumns) ASSERT_TRUE(grid.AddColumn(ColumnMode::AtEnd));
  EXPECT_TRUE(events.messages.empty());
  EXPECT_FALSE(grid.AddColumn(ColumnMode::AtEnd));
  EXPECT_FALSE(grid.AddColumn(ColumnMode::AtCursor));
  EXPECT_EQ(grid.ColCount(), MaxColumns);
  // Each refused AddColumn, at the end or at the cursor, shows kTooManyColumns once, hence two
  // equal messages. Reaching the limit itself showed none.
  EXPECT_EQ(events.messages, (std::vector<std::string>(2, std::string(texts::kTooManyColumns))));
}

TEST_F(LadderGridTest, DeleteColumnRemovesWholeElementsAndRebuildsTheRail) {
  Put(grid, {{0, 3, "CommonBus;LD;", "X0"},
             {0, 4, "TransStart;", "LD="},
             {0, 5, "TransOperand1;", "K1"},
             {0, 6, "TransOperand2;TransEnd;", "D0"},
             {0, 7, "HLine;"},
             {1, 3, "CommonBus;HLine;"},
             {1, 4, "VLine1;HLine;"},
             {2, 4, "VLine2;LDI;", "M1"}});
  grid.SetCursor(1, 9);
  // Column 5 is the middle of the comparison at 4..6, so all three of its cells are blanked. Still
  // only one column is removed: 15 becomes 14, and the HLine at 7 shifts to 6.
  ASSERT_TRUE(grid.DeleteColumn(5));  // the middle of the comparison
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus;LD;'X0' 6:HLine;");
  EXPECT_EQ(grid.ColCount(), 14);
  EXPECT_EQ(grid.CurrentRow(), 1);
  // The cursor keeps its row and ends in column 5.
  EXPECT_EQ(grid.CurrentCol(), 5);

  // Deleting the rail column takes the X0 contact with it, and the cells from column 4 shift left.
  // The rail token is then written into the new column 3, in place of the VLine1 and VLine2 tokens
  // of the cells that moved in, as rows 1 and 2 show.
  ASSERT_TRUE(grid.DeleteColumn(BusColumn));
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus; 5:HLine;");
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus;HLine;");
  EXPECT_EQ(RowPicture(grid, 2), "3:CommonBus;LDI;'M1'");
}

// A lone lower half of a vertical line (InsertRow and DeleteRow leave such halves) in the deleted
// column must not take the upper half of the line one column further right.
TEST_F(LadderGridTest, DeleteColumnKeepsTheNeighbouringVerticalLine) {
  // Row 1 holds a lone VLine2 at 6 beside a full vertical line at 7. After column 6 goes, both
  // halves of that line sit together at 6.
  Put(grid, {{0, 7, "VLine1;HLine;"}, {1, 6, "VLine2;"}, {1, 7, "VLine2;HLine;"}});
  ASSERT_TRUE(grid.DeleteColumn(6));
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus; 6:VLine1;HLine;");
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus; 6:VLine2;HLine;");
}

TEST_F(LadderGridTest, DeleteColumnRefusals) {
  // The label column is refused, and so is column 15, which lies one past the last of 15 columns.
  EXPECT_FALSE(grid.DeleteColumn(LabelColumn));  // columns with fixed roles stay
  EXPECT_FALSE(grid.DeleteColumn(15));
  while (grid.ColCount() > MinColumns) ASSERT_TRUE(grid.DeleteColumn(4));
  EXPECT_FALSE(grid.DeleteColumn(4));
  EXPECT_EQ(grid.ColCount(), MinColumns);
  // None of these refusals shows a message, unlike the refusals at the row and column limits.
  EXPECT_TRUE(events.messages.empty());
}

TEST_F(LadderGridTest, RowOperations) {
  Put(grid, {{1, 5, "VLine1;HLine;"}, {2, 5, "VLine2;"}, {4, 6, "HLine;"}});
  grid.SetCursor(2, 5);
  ASSERT_TRUE(grid.InsertRow());  // between the halves of the vertical line: it stays broken
  EXPECT_EQ(grid.RowCount(), 6);
  // The new bare row goes in at the cursor's row 2, pushing the old row 2 down to 3.
  EXPECT_EQ(RowPicture(grid, 1), "3:CommonBus; 5:VLine1;HLine;");
  EXPECT_EQ(RowPicture(grid, 2), BareRail());
  EXPECT_EQ(RowPicture(grid, 3), "3:CommonBus; 5:VLine2;");

  grid.SetCursor(5, 6);
  // The cursor is on the last row, 5, which is the row deleted.
  ASSERT_TRUE(grid.DeleteRow());
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.CurrentRow(), 4);  // the cursor stays inside the grid
  ASSERT_TRUE(grid.AppendRow());
  // AppendRow adds a bare rail row after the last one, at index 5.
  EXPECT_EQ(RowPicture(grid, 5), BareRail());

  while (grid.RowCount() > 1) ASSERT_TRUE(grid.DeleteRow());
  // Rows can be deleted down to one, but the last remaining row is refused, silently.
  EXPECT_FALSE(grid.DeleteRow());
  EXPECT_TRUE(events.messages.empty());
}

TEST_F(LadderGridTest, RowsStopAtTheLimit) {
  // Resize jumps straight to MaxRows. Both growing calls are then refused, and each shows one
  // message.
  grid.Resize(MaxRows, DefaultColCount);
  EXPECT_FALSE(grid.AppendRow());
  EXPECT_FALSE(grid.InsertRow());
  EXPECT_EQ(grid.RowCount(), MaxRows);
  EXPECT_EQ(events.messages.size(), 2u);
}

TEST_F(LadderGridTest, DeleteSelectionRemovesElementsAndTheirLineHalves) {
  Put(grid, {{0, 4, "TransStart;", "LD="},
             {0, 5, "TransOperand1;", "K1"},
             {0, 6, "TransOperand2;TransEnd;", "D0"},
             {0, 7, "VLine1;HLine;"},
             {1, 7, "VLine2;HLine;"},
             {1, 12, "InstrStart;", "MOV"},
             {1, 13, "InstrOperand1;", "K1"},
             {1, 14, "InstrOperand2;InstrEnd;", "D361"}});
  grid.SetLbl(1, 14, "ACCEL");
  // Selecting only the middle cell of the comparison removes all three of its cells, while the
  // vertical line at 7 is untouched.
  grid.SetSelection({0, 5, 0, 5});
  grid.DeleteSelection();
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus; 7:VLine1;HLine;");

  grid.SetSelection({0, 7, 1, 7});
  grid.DeleteSelection();  // the cell with VLine1 also takes the VLine2 below
  EXPECT_EQ(RowPicture(grid, 0), BareRail());
  EXPECT_EQ(
      RowPicture(grid, 1),
      "3:CommonBus; 12:InstrStart;'MOV' 13:InstrOperand1;'K1' 14:InstrOperand2;InstrEnd;'D361'");
  // After the delete, the selection shrinks to its top-left cell.
  EXPECT_EQ(grid.Selection(), (TGridRect{0, 7, 0, 7}));

  grid.SetSelection({1, 14, 1, 14});
  grid.DeleteSelection();
  EXPECT_EQ(RowPicture(grid, 1), BareRail());
  // Deleting the last cell of the MOV box removes the whole box and also clears the register label
  // set on that cell.
  EXPECT_EQ(grid.Layers(1, 14).Lbl, "");
}

// One grid holding each kind of cell, and what every query answers for it.
TEST_F(LadderGridTest, CellQueries) {
  Put(grid, {{0, 2, "Label;", "P 5"},
             {0, 3, "CommonBus;LD;", "X0"},
             {0, 4, "VLine1;HLine;"},
             {0, 5, "TransStart;", "LD="},
             {0, 6, "TransOperand1;", "K1"},
             {0, 7, "TransOperand2;TransEnd;", "D0"},
             {0, 8, "INV;"},
             {0, 12, "InstrStart;", "MOV"},
             {0, 13, "InstrOperand1;", "K1"},
             {0, 14, "InstrOperand2;InstrEnd;", "D1"},
             {1, 4, "VLine2;"},
             {1, 14, "OUT;", "Y0"}});
  // Expected answers of every query for one cell. Here startOffset is how far the cell lies right
  // of its element's first cell: for example, 2 for the comparison's operand at 7, which starts at
  // 5.
  struct Case {
    int row, col;
    std::uint8_t flags;
    bool vline1, vline2, conducts, noElement;
    std::optional<std::uint8_t> main;
    int startOffset;
  };
  // The bare rail cell (1,3) reports both vertical halves but does not conduct, and the VLine1
  // plus HLine cell conducts. Output cells never conduct. Cells outside the grid, (-1,3), (5,3)
  // and (0,15), answer like the empty cell (1,9).
  const Case cases[] = {
      {0, 2, 0, false, false, false, true, EkLabel, 0},
      {0, 3, CfUpper | CfLower | CfContact | CfElement, true, true, true, false, EkLD, 0},
      {1, 3, CfUpper | CfLower, true, true, false, true, std::nullopt, 0},
      {0, 4, CfHLine | CfUpper, true, false, true, true, std::nullopt, 0},
      {1, 4, CfLower, false, true, false, true, std::nullopt, 0},
      {0, 5, CfContact | CfElement, false, false, true, false, EkTransStart, 0},
      {0, 7, CfContact | CfElement, false, false, true, false, EkTransOperand2, 2},
      {0, 8, CfContact | CfElement, false, false, true, false, EkINV, 0},
      {0, 13, CfOutput | CfElement, false, false, false, false, EkInstrOperand1, 1},
      {0, 14, CfOutput | CfElement, false, false, false, false, EkInstrOperand2, 2},
      {1, 14, CfOutput | CfElement, false, false, false, false, EkOUT, 0},
      {1, 9, 0, false, false, false, true, std::nullopt, 0},
      {-1, 3, 0, false, false, false, true, std::nullopt, 0},
      {5, 3, 0, false, false, false, true, std::nullopt, 0},
      {0, 15, 0, false, false, false, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " col " << c.col);
    EXPECT_EQ(grid.CellFlags(c.row, c.col), c.flags);
    EXPECT_EQ(grid.HasVLine1(c.row, c.col), c.vline1);
    EXPECT_EQ(grid.HasVLine2(c.row, c.col), c.vline2);
    EXPECT_EQ(grid.Conducts(c.row, c.col), c.conducts);
    EXPECT_EQ(grid.HasNoElement(c.row, c.col), c.noElement);
    EXPECT_EQ(grid.MainElementKind(c.row, c.col), c.main);
    EXPECT_EQ(grid.ElementStartOffset(c.row, c.col), c.startOffset);
  }
  EXPECT_TRUE(grid.HasInversion(0, 8));
  EXPECT_FALSE(grid.IsPlainContact(0, 8));
  EXPECT_TRUE(grid.IsPlainContact(0, 3));
  EXPECT_TRUE(grid.IsMultiCellPart(0, 7));
  EXPECT_FALSE(grid.IsMultiCellPart(0, 8));
  EXPECT_TRUE(grid.IsMultiCellStart(0, 12));
  EXPECT_FALSE(grid.IsMultiCellStart(0, 13));

  // Only an element's first cell resolves to an instruction. A line cell and an operand cell give
  // the entry with ApiNumber 0.
  EXPECT_EQ(grid.FindInstructionOfCell(0, 3).Mnemonic, "LD");
  EXPECT_EQ(grid.FindInstructionOfCell(0, 5).Mnemonic, "LD=");
  EXPECT_EQ(grid.FindInstructionOfCell(0, 12).Mnemonic, "MOV");
  EXPECT_EQ(grid.FindInstructionOfCell(1, 14).Mnemonic, "OUT");
  EXPECT_EQ(grid.FindInstructionOfCell(0, 4).ApiNumber, 0);
  EXPECT_EQ(grid.FindInstructionOfCell(0, 13).ApiNumber, 0);

  // Only the rail and vertical-line tokens are kept, and HLine is dropped, so a comparison start
  // yields an empty string.
  EXPECT_EQ(grid.LinkSkeleton(0, 3), "CommonBus;");
  EXPECT_EQ(grid.LinkSkeleton(0, 4), "VLine1;");
  EXPECT_EQ(grid.LinkSkeleton(1, 4), "VLine2;");
  EXPECT_EQ(grid.LinkSkeleton(0, 5), "");
}

// The grid keeps the element of each cell beside its kinds; it must follow every kind of change.
TEST_F(LadderGridTest, TheElementOfACellFollowsEveryChange) {
  // Compares addresses, not contents: each cell's cached instruction must be the very catalogue
  // entry FindInstructionOfCellText returns for its current kinds and text. The loops run one cell
  // beyond each edge, so out-of-range cells are checked too.
  const auto expectCellsAgree = [](const LadderGrid& g, const char* step) {
    SCOPED_TRACE(step);
    for (int row = -1; row <= g.RowCount(); ++row) {
      for (int col = -1; col <= g.ColCount(); ++col) {
        const TInstructions& expected =
            FindInstructionOfCellText(g.Kinds(row, col), g.Text(row, col));
        ASSERT_EQ(&g.FindInstructionOfCell(row, col), &expected) << "row " << row << " col " << col;
      }
    }
  };
  Put(grid, {{0, 3, "CommonBus;LD;", "X0"},
             {0, 12, "InstrStart;", "MOV"},
             {0, 13, "InstrOperand1;", "K3000"},
             {0, 14, "InstrOperand2;InstrEnd;", "D361"},
             {1, 3, "CommonBus;OUT;", "Y0"}});
  expectCellsAgree(grid, "placed");
  EXPECT_EQ(grid.FindInstructionOfCell(1, 3).Mnemonic, "OUT");
  // Changing only the text of a box start changes its instruction.
  grid.SetText(0, 12, "ADD");
  EXPECT_EQ(grid.FindInstructionOfCell(0, 12).Mnemonic, "ADD");
  grid.SetKinds(0, 3, "CommonBus;LDI;");
  EXPECT_EQ(grid.FindInstructionOfCell(0, 3).Mnemonic, "LDI");
  expectCellsAgree(grid, "text and kinds set");
  grid.AddColumn(ColumnMode::AtEnd);
  expectCellsAgree(grid, "column added at the end");
  grid.SetCursor(0, 3);
  grid.AddColumn(ColumnMode::AtCursor);
  expectCellsAgree(grid, "column added at the rail");
  grid.DeleteColumn(3);
  expectCellsAgree(grid, "rail column deleted");
  // A copy must carry a cache that still matches its own cells.
  const LadderGrid copy = grid;
  expectCellsAgree(copy, "copied");
  // SetCell writes text and layers in one call, and the cache must reflect LD> at once.
  grid.SetCell(2, 5, "LD>", TLDMLayers{"TransStart;", "", "", "", ""});
  EXPECT_EQ(grid.FindInstructionOfCell(2, 5).Mnemonic, "LD>");
  grid.SetSelection(TGridRect{0, 3, 2, grid.LastColumn()});
  grid.DeleteSelection();
  expectCellsAgree(grid, "selection deleted");
  // Once the selection over rows 0..2 is deleted, (2,5) holds no element and resolves to ApiNumber
  // 0.
  EXPECT_EQ(grid.FindInstructionOfCell(2, 5).ApiNumber, 0);
}

TEST_F(LadderGridTest, KindTokensAreWholeNames) {
  // Only whole tokens ending in ';' count, so the trailing "junk" adds nothing to the mask.
  EXPECT_EQ(MaskOfKinds("CommonBus;LDI;junk"), KindBit(EkCommonBus) | KindBit(EkLDI));
  EXPECT_EQ(MaskOfKinds("LDI;"), KindBit(EkLDI));  // "LDI;" holds no "LD;"
  std::string kinds = "VLine1;CommonBus;HLine;CommonBus;";
  // With true only the first of the two CommonBus tokens is removed; the later one stays.
  RemoveKindToken(kinds, EkCommonBus, true);
  EXPECT_EQ(kinds, "VLine1;HLine;CommonBus;");
  RemoveKindToken(kinds, EkVLine1);
  EXPECT_EQ(kinds, "HLine;CommonBus;");
  grid.SetKinds(0, 5, "VLine2;INV;");
  // RemoveKind edits the grid cell in place, and HasKind sees the change at once.
  grid.RemoveKind(0, 5, EkVLine2);
  EXPECT_EQ(grid.Kinds(0, 5), "INV;");
  EXPECT_TRUE(grid.HasKind(0, 5, EkINV));
  EXPECT_FALSE(grid.HasKind(0, 5, EkVLine2));
}

}  // namespace
}  // namespace quarn::ladder

namespace quarn::ladder {
namespace {

// A view repaints what TakeChanges names: the cells an edit touched, or all after a change of
// shape, of the preview's colour, or of the whole grid.
TEST(LadderGridChanges, NameTheCellsAnEditTouched) {
  LadderGrid grid;
  for (int row = 0; row < 40; ++row) grid.AppendRow();
  // The first TakeChanges collects and clears what the 40 appended rows marked, so the next one
  // reports nothing.
  grid.TakeChanges();
  EXPECT_FALSE(grid.TakeChanges().Any);

  NoRegisterNames registers;
  LadderEditor editor(grid, registers);
  grid.SetCursor(30, 5);
  editor.PlaceInstruction(FindInstructionByMnemonic("LD"), {"X1"});
  grid.SetCursor(31, 6);
  editor.PlaceInstruction(FindInstructionByMnemonic("LD="), {"K1", "D2"});
  LadderGrid::Changes changes = grid.TakeChanges();
  EXPECT_TRUE(changes.Any);
  EXPECT_FALSE(changes.Whole);
  // LD at (30,5) touches one cell and LD= at (31,6) three, 6..8. The result is their bounding rect
  // {30,5,31,8}, not the whole grid.
  EXPECT_EQ(changes.Cells, (TGridRect{30, 5, 31, 8}));

  grid.SetCursor(2, 9);  // moving the cursor changes no cell
  grid.SelectCursorCell();
  // Neither moving the cursor nor selecting its cell marks anything.
  EXPECT_FALSE(grid.TakeChanges().Any);

  const auto whole = [&grid] { return grid.TakeChanges().Whole; };
  // SetPreviewOk(true) marks nothing here. Switching to false marks the whole grid, as do row and
  // column changes and assigning a new grid.
  grid.SetPreviewOk(true);
  EXPECT_FALSE(grid.TakeChanges().Any);
  grid.SetPreviewOk(false);
  EXPECT_TRUE(whole());
  grid.AppendRow();
  EXPECT_TRUE(whole());
  grid.DeleteRow();
  EXPECT_TRUE(whole());
  grid.AddColumn(ColumnMode::AtCursor);
  EXPECT_TRUE(whole());
  grid = LadderGrid();
  EXPECT_TRUE(whole());
}

TEST(LadderGridContent, HoldsElementsSeesAnythingButTheRail) {
  LadderGrid grid;
  // A grid holding only its rail holds no elements, even after a column and a row are added.
  EXPECT_FALSE(grid.HoldsElements());
  grid.AddColumn(ColumnMode::AtEnd);
  grid.AppendRow();
  EXPECT_FALSE(grid.HoldsElements());
  for (const testing::CellSpec& cell : std::vector<testing::CellSpec>{
           {1, 6, "HLine;"}, {0, 3, "CommonBus;LD;", "X0"}, {2, 2, "", "note"}}) {
    // Each cell goes into its own fresh grid: a lone HLine, a rail with a contact, or text with no
    // kinds. Each one alone makes HoldsElements true.
    LadderGrid one;
    Put(one, {cell});
    EXPECT_TRUE(one.HoldsElements()) << cell.kinds << cell.text;
  }
}

}  // namespace
}  // namespace quarn::ladder
