// Undo and redo: every kind of edit taken back and done again gives the diagram back byte for
// byte, with the cursor where the edit was, and a step keeps only what its edit changed.
#include "ladder/edit_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ladder/change_box.h"
#include "ladder/ladder_editor.h"
#include "ladder/ladder_file.h"
#include "ladder/region_clipboard.h"
#include "program_model/catalogue.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::ladder {
namespace {

using program_model::FindInstructionByMnemonic;
using testing::FakeRegisters;
using testing::RecordingEvents;

// What a diagram holds: its LD file, and the comments of annotated boxes, which it does not save.
std::string Contents(const LadderGrid& grid) {
  std::string contents = LadderFileText(grid);
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (!grid.Layers(row, col).Comment.empty()) contents += "\n" + grid.Layers(row, col).Comment;
    }
  }
  return contents;
}

class Workbench {
 public:
  Workbench() : grid(events), editor(grid, registers), box(editor) {
    // A fork with a MOV into a described register, a comparison, a label and a second rung.
    Place(0, 3, "LD", {"X0"});
    Place(0, 4, "LD", {"X1"});
    Place(1, 4, "LDI", {"X2"});
    editor.AddVerticalLine(0, 4);
    Place(0, 5, "OUT", {"Y0"});
    Place(1, 5, "MOV", {"K2", "D376"});
    Place(2, 3, "LD=", {"D0", "K5"});
    Place(2, 6, "OUT", {"Y1"});
    Place(2, LabelColumn, "P", {"3"});
    grid.SetCursor(0, BusColumn);
  }

  void Place(int row, int col, const char* mnemonic, OperandTexts operands) {
    grid.SetCursor(row, col);
    editor.PlaceInstruction(FindInstructionByMnemonic(mnemonic), operands);
  }
  void Select(int row1, int col1, int row2, int col2) {
    grid.SetCursor(row1, col1);
    grid.SetSelection(TGridRect{row1, col1, row2, col2});
  }

  RecordingEvents events;
  FakeRegisters registers;
  LadderGrid grid;
  LadderEditor editor;
  InstructionChangeBox box;
  RegionClipboard clipboard;
};

struct EditCase {
  const char* name;  // the step's name in the Edit menu
  std::function<void(Workbench&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEdits[] = {
    {"Place LD", [](Workbench& w) { w.Place(3, 3, "LD", {"M7"}); }},
    {"Place OUT", [](Workbench& w) { w.Place(3, 3, "OUT", {"Y7"}); }},
    {"Place MOV",
     [](Workbench& w) {
       w.Place(3, 3, "MOV", {"K1", "D361"});
     }},
    {"Place LD<",
     [](Workbench& w) {
       w.Place(3, 4, "LD<", {"D1", "K9"});
     }},
    {"Place I", [](Workbench& w) { w.Place(1, LabelColumn, "I", {"100"}); }},
    // A contact in the last column first adds a column, moving every output right.
    {"Place LDP", [](Workbench& w) { w.Place(3, 14, "LDP", {"X3"}); }},
    // In the last row a row is added below.
    {"Place LDF", [](Workbench& w) { w.Place(w.grid.LastRow(), 3, "LDF", {"X3"}); }},
    {"Horizontal Line", [](Workbench& w) { w.editor.AddHorizontalLine(3, 6); }},
    {"Vertical Line", [](Workbench& w) { w.editor.AddVerticalLine(w.grid.LastRow(), 6); }},
    {"Place INV", [](Workbench& w) { w.editor.AddInversion(0, 6); }},
    {"Delete",
     [](Workbench& w) {
       w.Select(0, 3, 2, 5);
       w.grid.DeleteSelection();
     }},
    {"Delete Instruction",
     [](Workbench& w) {
       w.grid.SetCursor(2, 4);
       w.editor.DeleteInstruction();
     }},
    {"Delete All Links",
     [](Workbench& w) {
       w.grid.SetCursor(0, 4);
       w.editor.DeleteAllLinks();
     }},
    {"Delete Vertical Lines",
     [](Workbench& w) {
       w.grid.SetCursor(1, 4);
       w.editor.DeleteVerticalLines();
     }},
    {"Delete Horizontal Line",
     [](Workbench& w) {
       w.grid.SetCursor(0, 8);
       w.editor.DeleteHorizontalLine();
     }},
    {"Append Row", [](Workbench& w) { w.grid.AppendRow(); }},
    {"Insert Row",
     [](Workbench& w) {
       w.grid.SetCursor(1, 3);
       w.grid.InsertRow();
     }},
    {"Delete Row",
     [](Workbench& w) {
       w.grid.SetCursor(1, 3);
       w.grid.DeleteRow();
     }},
    {"Add Column", [](Workbench& w) { w.grid.AddColumn(ColumnMode::AtEnd); }},
    // Inside the MOV of row 1 the column goes in front of it there, at the cursor elsewhere.
    {"Add Column",
     [](Workbench& w) {
       w.grid.SetCursor(1, 13);
       w.grid.AddColumn(ColumnMode::AtCursor);
     }},
    {"Delete Column", [](Workbench& w) { w.grid.DeleteColumn(4); }},
    {"Delete Column", [](Workbench& w) { w.grid.DeleteColumn(BusColumn); }},
    {"Paste",
     [](Workbench& w) {
       w.Select(0, 3, 1, 4);
       w.clipboard.CopyRegion(w.grid);
       w.grid.SetCursor(1, 3);
       w.clipboard.PasteRegion(w.grid);  // over occupied cells: the fake answers Yes
     }},
    {"Clear", [](Workbench& w) { w.grid.ClearLadder(); }},
    {"Change MOV",
     [](Workbench& w) {
       w.box.Open(1, 13);
       w.box.ApplyChangedInstruction("MOV K7 D366");
     }},
    {"Read File",
     [](Workbench& w) {
       LadderGrid other;
       other.SetCursor(0, BusColumn);
       LadderEditor(other, w.registers).PlaceInstruction(FindInstructionByMnemonic("LDI"), {"M9"});
       ReadLadderText(w.grid, LadderFileText(other), "other.ld");
     }},
};

class UndoneEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(UndoneEdit, ComesBackByteForByteAndRedoesTheSame) {
  Workbench w;
  EditJournal journal(w.grid);
  const std::string before = Contents(w.grid);
  GetParam().edit(w);
  const std::string after = Contents(w.grid);
  const int rowAfter = w.grid.CurrentRow();
  const int colAfter = w.grid.CurrentCol();
  ASSERT_NE(after, before);
  ASSERT_EQ(journal.UndoMenuText(), std::string("Undo ") + GetParam().name);

  ASSERT_TRUE(journal.Undo());
  EXPECT_EQ(Contents(w.grid), before);
  EXPECT_EQ(journal.RedoMenuText(), std::string("Redo ") + GetParam().name);
  EXPECT_FALSE(journal.CanUndo());

  ASSERT_TRUE(journal.Redo());
  EXPECT_EQ(Contents(w.grid), after);
  EXPECT_EQ(w.grid.CurrentRow(), rowAfter);
  EXPECT_EQ(w.grid.CurrentCol(), colAfter);
  EXPECT_FALSE(journal.CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoneEdit, ::testing::ValuesIn(kEdits), [](const auto& param) {
  std::string name = std::to_string(param.index) + "_" + param.param.name;
  std::erase_if(name, [](char c) { return c == ' ' || c == '<'; });
  return name;
});

TEST(EditJournal, UndoPutsTheCursorBackWhereTheEditWas) {
  Workbench w;
  EditJournal journal(w.grid);
  w.Place(3, 5, "LD", {"M1"});  // the cursor moves on to column 6
  w.grid.SetCursor(0, 10);      // and then elsewhere
  journal.Undo();
  EXPECT_EQ(w.grid.CurrentRow(), 3);
  EXPECT_EQ(w.grid.CurrentCol(), 5);
  EXPECT_GT(w.events.anchorResets, 0);
}

TEST(EditJournal, StepsUndoInTurnAndANewEditDropsWhatCouldBeRedone) {
  Workbench w;
  EditJournal journal(w.grid);
  const std::string start = Contents(w.grid);
  w.Place(3, 3, "LD", {"M1"});
  const std::string one = Contents(w.grid);
  w.editor.AddHorizontalLine(3, 4);
  w.grid.AppendRow();
  EXPECT_EQ(journal.UndoName(), "Append Row");
  journal.Undo();
  journal.Undo();
  EXPECT_EQ(Contents(w.grid), one);
  journal.Undo();
  EXPECT_EQ(Contents(w.grid), start);
  EXPECT_FALSE(journal.Undo());
  journal.Redo();
  EXPECT_EQ(Contents(w.grid), one);
  w.grid.AppendRow();
  EXPECT_FALSE(journal.CanRedo());
  EXPECT_EQ(journal.RedoMenuText(), "Redo");
}

TEST(EditJournal, KeepsAThousandStepsAndNoStepForAnEditThatChangedNothing) {
  Workbench w;
  EditJournal journal(w.grid);
  // A contact left of the rail is refused with a message and changes nothing.
  w.Place(0, LabelColumn, "LD", {"X1"});
  EXPECT_FALSE(journal.CanUndo());
  for (std::size_t i = 0; i < EditJournal::kMaxSteps + 5; ++i) w.grid.AppendRow();
  std::size_t undone = 0;
  while (journal.Undo()) ++undone;
  EXPECT_EQ(undone, EditJournal::kMaxSteps);
}

TEST(EditJournal, ChangesOutsideANamedStepUndoTogetherAsOneEdit) {
  Workbench w;
  EditJournal journal(w.grid);
  const std::string before = Contents(w.grid);
  w.grid.SetKinds(4, 5, "HLine;");
  w.grid.SetKinds(4, 6, "HLine;");
  EXPECT_EQ(journal.UndoName(), "Edit");
  journal.Undo();
  EXPECT_EQ(Contents(w.grid), before);
}

// The saved point follows the diagram through undo and redo; an edit is told once, however
// many cells it changes.
TEST(EditJournal, TellsEachEditAndKnowsWhenTheDiagramIsBackAtItsSavedPoint) {
  Workbench w;
  EditJournal journal(w.grid);
  EXPECT_TRUE(journal.AtSavedPoint());
  w.events.edits = 0;
  w.Place(3, 5, "MOV", {"K1", "D0"});
  EXPECT_EQ(w.events.edits, 1);
  EXPECT_FALSE(journal.AtSavedPoint());
  journal.MarkSaved();
  EXPECT_TRUE(journal.AtSavedPoint());
  w.grid.SetKinds(4, 5, "HLine;");  // outside a named step: its step is still open
  EXPECT_EQ(w.events.edits, 2);
  EXPECT_FALSE(journal.AtSavedPoint());
  journal.Undo();
  EXPECT_EQ(w.events.edits, 3);
  EXPECT_TRUE(journal.AtSavedPoint());
  journal.Undo();
  EXPECT_FALSE(journal.AtSavedPoint());
  journal.Redo();
  EXPECT_TRUE(journal.AtSavedPoint());
  // Undone past the saved point, a new edit drops the way back to it.
  journal.Undo();
  w.grid.AppendRow();
  EXPECT_FALSE(journal.AtSavedPoint());
  journal.Undo();
  EXPECT_FALSE(journal.AtSavedPoint());
  // Forgetting the steps keeps the diagram where it is.
  journal.MarkSaved();
  journal.Clear();
  EXPECT_TRUE(journal.AtSavedPoint());
}

// With the oldest steps dropped, undoing all that is left does not reach a point never saved.
TEST(EditJournal, TheOldestStateKeptIsNotTakenForTheSavedPoint) {
  Workbench w;
  EditJournal journal(w.grid);
  for (std::size_t i = 0; i < EditJournal::kMaxSteps + 1; ++i) w.grid.AppendRow();
  while (journal.Undo()) {
  }
  EXPECT_FALSE(journal.AtSavedPoint());
}

// Placing an element in a diagram of thousands of rungs keeps the cells it changed, not a copy
// of the diagram.
TEST(EditJournal, AStepHoldsWhatItsEditChangedNotTheDiagram) {
  Workbench w;
  for (int rung = 0; rung < 4000; ++rung) {
    const int row = w.grid.LastRow();
    w.Place(row, 3, "LD", {"X" + std::to_string(rung % 8)});
    w.Place(row, 4, "OUT", {"M" + std::to_string(rung % 100)});
  }
  const std::string diagram = LadderFileText(w.grid);
  ASSERT_GT(diagram.size(), 1'000'000u);
  EditJournal journal(w.grid);
  w.Place(2000, 5, "MOV", {"K1", "D361"});
  EXPECT_LT(journal.HeldBytes(), 8'000u);
  w.grid.SetCursor(3000, 3);
  w.grid.InsertRow();
  EXPECT_LT(journal.HeldBytes(), 16'000u);
  journal.Undo();
  journal.Undo();
  EXPECT_EQ(LadderFileText(w.grid), diagram);
}

}  // namespace
}  // namespace quarn::ladder
