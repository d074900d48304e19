// IL drawn as a ladder and compiled again: the compiler's own IL comes back line for line, other
// IL with the same logic, and lines no rung can draw are refused by name.
#include "decompiler/il_to_ld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "decompiler/decompiler_texts.h"
#include "ladder/edit_journal.h"
#include "ladder/ladder_editor.h"
#include "ladder/ladder_file.h"
#include "program_model/element_kinds.h"
#include "program_model/il_parser.h"
#include "tests/compiler/diagram_builder.h"
#include "tests/compiler/logic_check.h"
#include "tests/compiler/test_diagrams.h"
#include "tests/decompiler/random_il.h"

namespace quarn::decompiler {
namespace {

using compiler::testing::Diagram;
using compiler::testing::Render;

// Passed as the second argument of every CompileLadder call in this file.
constexpr int kMaxBlocks = 1000;

// The diagram as text, one line per row, for the message of a failing check.
std::string Picture(const ladder::LadderGrid& grid) {
  std::string picture;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = ladder::LabelColumn; col < grid.ColCount(); ++col) {
      // A cell with both vertical-line kinds shows "|", with EkVLine2 alone "'", with EkVLine1
      // alone ","; the element marks follow.
      const bool up = grid.HasKind(row, col, program_model::EkVLine2);
      const bool down = grid.HasKind(row, col, program_model::EkVLine1);
      std::string cell = up && down ? "|" : up ? "'" : down ? "," : " ";
      const std::string& text = grid.Text(row, col);
      if (grid.HasKind(row, col, program_model::EkHLine)) cell += "----";
      if (grid.HasKind(row, col, program_model::EkINV)) cell += "-/-";
      if (grid.HasKind(row, col, program_model::EkLD)) cell += "[" + text + "]";
      if (grid.HasKind(row, col, program_model::EkLDI)) cell += "[/" + text + "]";
      if (grid.HasKind(row, col, program_model::EkLDP)) cell += "[^" + text + "]";
      if (grid.HasKind(row, col, program_model::EkLDF)) cell += "[v" + text + "]";
      if (grid.HasKind(row, col, program_model::EkOUT)) cell += "(" + text + ")";
      // Parts of multi-cell elements and labels show their text bare, with no brackets.
      if (grid.IsMultiCellPart(row, col) || grid.HasKind(row, col, program_model::EkLabel)) {
        cell += text;
      }
      // resize both pads and cuts, so a long operand text loses its tail but every column stays 8
      // wide and the rows line up.
      cell.resize(8, ' ');
      picture += cell;
    }
    picture += "\n";
  }
  return picture;
}

// What one drawing gives: the outcome with its message, and the grid it was drawn into.
struct Drawn {
  IlToLdOutcome Outcome;
  ladder::LadderGrid Grid;
};

Drawn Draw(const std::vector<std::string>& lines) {
  // Each call draws into a new, default grid, so no case sees another case's drawing.
  Drawn drawn;
  ladder::NoRegisterNames registers;
  drawn.Outcome = DrawIlProgram(lines, registers, drawn.Grid);
  return drawn;
}

std::vector<std::string> CompiledLines(const ladder::LadderGrid& grid) {
  const compiler::CompileOutcome outcome = compiler::CompileLadder(grid, kMaxBlocks);
  // A failed compile is recorded as a test failure, but its lines are still returned, so the
  // caller's comparison fails too and shows what came out.
  EXPECT_TRUE(outcome.Success) << outcome.Message;
  return outcome.Lines;
}

// The compiler's IL, drawn and compiled again, comes back line for line.
void ExpectRoundTrip(const std::vector<std::string>& il, bool checkLogic = true) {
  const Drawn drawn = Draw(il);
  ASSERT_TRUE(drawn.Outcome.Success) << drawn.Outcome.Message;
  // Both sides go through Render, so a failure message shows the two programs as " | "-joined
  // text.
  EXPECT_EQ(Render(CompiledLines(drawn.Grid)), Render(il));
  // Callers that have already compared the logic against another program pass false to skip this
  // power-flow comparison.
  if (checkLogic) {
    EXPECT_EQ(compiler::testing::CompareLogic(drawn.Grid, il), "");
  }
}

class CompilerDiagram : public ::testing::TestWithParam<compiler::testing::Case> {};

TEST_P(CompilerDiagram, ComesBackLineForLine) {
  Diagram diagram;
  // Each case draws a diagram by hand and its compiled IL becomes the input, so the check is that
  // drawing the compiler's own output and compiling it again changes nothing.
  GetParam().draw(diagram);
  ExpectRoundTrip(CompiledLines(diagram.Grid()));
}

// Test names come from each case's name, so a failure names the diagram.
INSTANTIATE_TEST_SUITE_P(Diagrams, CompilerDiagram,
                         ::testing::ValuesIn(compiler::testing::CompiledDiagrams()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CompilerDiagram, TallParallelAndLabelsBetweenRungsComeBack) {
  Diagram tall;
  compiler::testing::TallParallel(tall, 120);
  ExpectRoundTrip(CompiledLines(tall.Grid()));
  Diagram labelled;
  compiler::testing::OneContact(labelled);
  // Labels P 1 and I 7 sit on rows of their own between the rungs, and the last rung ends with
  // FEND.
  labelled.Label(1, "P", "1");
  labelled.Contact(2, 3, "LD", "X1").Coil(2, 4, "Y1");
  labelled.Label(3, "I", "7");
  labelled.Contact(4, 3, "LDI", "X2").Apply(4, 4, "FEND");
  ExpectRoundTrip(CompiledLines(labelled.Grid()));
}

std::vector<std::string> Lines(std::string_view text) {
  // Splits on " | " only, so single blanks and tabs stay inside a line. Because the loop also runs
  // when start equals the size, a trailing separator gives a last, empty line: "// nothing | "
  // yields "// nothing" and "", and empty text yields one empty line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(" | ", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 3;
  }
  return lines;
}

struct IlCase {
  const char* name;
  const char* il;        // lines separated by " | ", fields by blanks
  const char* compiled;  // what the drawing compiles to
  bool powerFlow;        // the drawing's power flow shows the logic as well
};

// Lets gtest print only the case name for a parameter, instead of its raw bytes.
void PrintTo(const IlCase& c, std::ostream* os) { *os << c.name; }

// IL the compiler does not write: drawn, it compiles to lines of the same logic.
const IlCase kOtherIl[] = {
    {"SingleContactBlocks", "LD X0 | LD X1 | ANB | LD X2 | ORB | OUT Y0",
     "LD X0 | AND X1 | OR X2 | OUT Y0 | END", true},
    {"OutputsOneAfterTheOther", "LD X0 | OUT Y0 | AND X1 | OUT Y1 | AND X2 | OUT Y2 | END",
     "LD X0 | OUT Y0 | AND X1 | OUT Y1 | AND X2 | OUT Y2 | END", true},
    {"StoreTwiceInARow",
     "LD X0 | MPS | MPS | AND X1 | OUT Y0 | MPP | AND X2 | OUT Y1 | MPP | OUT Y2",
     "LD X0 | MPS | AND X1 | OUT Y0 | MRD | AND X2 | OUT Y1 | MPP | OUT Y2 | END", true},
    {"LoadAfterTheLastBranchStartsARung",
     "LD X0 | MPS | AND X1 | OUT Y0 | MPP | AND X3 | OUT Y3 | LD X2 | OUT Y1",
     "LD X0 | MPS | AND X1 | OUT Y0 | MPP | AND X3 | OUT Y3 | LD X2 | OUT Y1 | END", true},
    {"BlockJoinedToABranch", "LD X0 | OUT Y0 | LD X1 | OR X2 | ANB | OUT Y1",
     "LD X0 | OUT Y0 | LD X1 | OR X2 | ANB | OUT Y1 | END", true},
    {"InvertedBlockGoesFirst", "LD X0 | LD X1 | AND X2 | INV | ANB | OUT Y0",
     "LD X1 | AND X2 | INV | AND X0 | OUT Y0 | END", true},
    {"InvertedRowAtTheRail", "LD X0 | INV | LD X1 | ORB | OUT Y0",
     "LD X0 | INV | OR X1 | OUT Y0 | END", true},
    // In IL the inversion inverts its row alone; the drawing's power flow would also invert the
    // contact in front of the block, the compiled IL does not.
    {"InvertedRowInTheMiddle", "LD X0 | LD X1 | INV | OR X2 | ANB | OUT Y0",
     "LD X0 | LD X1 | INV | OR X2 | ANB | OUT Y0 | END", false},
    {"CommentsBlanksAndNops", "// start |  | LD   X0 ; input | NOP | OUT\tY0 // lamp",
     "LD X0 | OUT Y0 | END", true},
    {"LabelsWithTabsAndAtTheEnd", "P\t5 | LD X0 | OUT Y0 | I\t100 | P\t6",
     "P 5 | LD X0 | OUT Y0 | I 100 | P 6 | END", true},
    {"StandAloneInstructions", "EI | LD X0 | OUT Y0 | FEND | LD X1 | SRET",
     "EI | LD X0 | OUT Y0 | FEND | LD X1 | SRET | END", true},
    {"SeriesAndParallelComparisons", "LD X0 | DAND> D0 K1 | OR<> D2 D3 | OUT Y0",
     "LD X0 | DAND> D0 K1 | OR<> D2 D3 | OUT Y0 | END", true},
};

class OtherIl : public ::testing::TestWithParam<IlCase> {};

// The instructions of a program, without its comments and blank lines.
std::vector<std::string> Instructions(const std::vector<std::string>& lines) {
  std::vector<std::string> instructions;
  for (const std::string& line : lines) {
    const std::string_view text = program_model::CommandText(program_model::InstructionLine(line));
    // A line whose command text is only blanks and tabs is left out.
    if (text.find_first_not_of(" \t") != std::string_view::npos) instructions.emplace_back(text);
  }
  return instructions;
}

TEST_P(OtherIl, CompilesToTheSameLogic) {
  // lines keeps comments and blanks, since the drawing must cope with them, while program holds
  // only the instructions the logic is checked against.
  const std::vector<std::string> lines = Lines(GetParam().il);
  const Drawn drawn = Draw(lines);
  const std::vector<std::string> program = Instructions(lines);
  ASSERT_TRUE(drawn.Outcome.Success) << drawn.Outcome.Message;
  const std::vector<std::string> compiled = CompiledLines(drawn.Grid);
  // The picture of the grid is printed with a wrong compile, to show how the lines were laid out.
  EXPECT_EQ(Render(compiled), GetParam().compiled) << Picture(drawn.Grid);
  // Even where the compiled lines differ from the input, they must compute the same as its
  // instructions.
  EXPECT_EQ(compiler::testing::CompareIlLogic(program, compiled), "");
  // Skipped where power flow through the drawing differs from the IL, as for
  // InvertedRowInTheMiddle.
  if (GetParam().powerFlow) {
    EXPECT_EQ(compiler::testing::CompareLogic(drawn.Grid, program), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, OtherIl, ::testing::ValuesIn(kOtherIl),
                         [](const auto& param) { return std::string(param.param.name); });

struct Refusal {
  const char* name;
  const char* il;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

const Refusal kRefusals[] = {
    {"NotAnInstruction", "LD X0 | FOO X1 | OUT Y0",
     "IL to LD failed - line 2 \"FOO X1\": not an instruction"},
    {"WrongOperand", "LD X8 | OUT Y0", "IL to LD failed - line 1 \"LD X8\": not an instruction"},
    {"NothingLoaded", "AND X0 | OUT Y0",
     "IL to LD failed - line 1 \"AND X0\": no condition in front of it"},
    {"OutputWithoutCondition", "MOV K1 D0",
     "IL to LD failed - line 1 \"MOV K1 D0\": no condition in front of it"},
    {"NoBlockToJoin", "LD X0 | ORB | OUT Y0", "IL to LD failed - line 2 \"ORB\": no block to join"},
    {"ParallelAfterAnOutput", "LD X0 | OUT Y0 | OR X1 | OUT Y1",
     "IL to LD failed - line 3 \"OR X1\": a contact in parallel with a condition that already "
     "drives an output cannot be drawn"},
    {"BlockInParallelWithABranch", "LD X0 | OUT Y0 | LD X1 | ORB | OUT Y1",
     "IL to LD failed - line 4 \"ORB\": a block joined to a condition that already drives an "
     "output cannot be drawn"},
    {"BlocksNotJoined", "LD X0 | LD X1 | OUT Y0",
     "IL to LD failed - line 3 \"OUT Y0\": conditions loaded before it are not joined (ANB or "
     "ORB missing)"},
    {"MpsWithoutMpp", "LD X0 | MPS | AND X1 | OUT Y0 | MRD | OUT Y1",
     "IL to LD failed - line 2 \"MPS\": MPS without MPP"},
    {"MrdWithoutMps", "LD X0 | OUT Y0 | MRD | OUT Y1",
     "IL to LD failed - line 3 \"MRD\": no MPS before it"},
    {"BranchWithoutOutput", "LD X0 | MPS | AND X1 | MPP | OUT Y0",
     "IL to LD failed - line 3 \"AND X1\": conditions that drive no output"},
    {"ConditionWithoutOutput", "LD X0 | OUT Y0 | LD X1 | AND X2",
     "IL to LD failed - line 3 \"LD X1\": conditions that drive no output"},
    {"LabelInsideARung", "LD X0 | MPS | OUT Y0 | P 5 | MPP | OUT Y1",
     "IL to LD failed - line 4 \"P 5\": a label inside a rung"},
    {"InversionInABranchBlock", "LD X0 | MPS | LD X1 | INV | ANB | OUT Y0 | MPP | OUT Y1",
     "IL to LD failed - line 5 \"ANB\": an inversion inside a block joined in series cannot be "
     "drawn"},
    {"TooWide",
     "LD X0 | AND X1 | AND X2 | AND X3 | AND X4 | AND X5 | AND X6 | AND X7 | AND M0 | AND M1 | "
     "AND M2 | AND M3 | AND M4 | AND M5 | AND M6 | AND M7 | AND M8 | AND M9 | AND M10 | AND M11 | "
     "AND M12 | AND M13 | AND M14 | AND M15 | AND M16 | AND M17 | MOV K1 D0",
     "IL to LD failed - line 27 \"MOV K1 D0\": the rung needs more than 30 columns"},
};

class RefusedIl : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedIl, NamesTheLineAndLeavesTheDiagramAsItWas) {
  Diagram diagram;
  // The target already holds two rungs; a refused program must leave its file text exactly as
  // before.
  compiler::testing::TwoRungs(diagram);
  const std::string before = ladder::LadderFileText(diagram.Grid());
  ladder::NoRegisterNames registers;
  // ConvertIlToLadder works on the given diagram rather than on a fresh grid as Draw does, so this
  // shows that a refusal changes nothing in place.
  const IlToLdOutcome outcome = ConvertIlToLadder(Lines(GetParam().il), registers, diagram.Grid());
  EXPECT_FALSE(outcome.Success);
  EXPECT_EQ(outcome.Message, GetParam().message);
  EXPECT_EQ(ladder::LadderFileText(diagram.Grid()), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, RefusedIl, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

// Outputs one after the other on a growing condition chain one branch point behind another: a
// rung of 40 of them is measured in a moment and refused as too wide (measuring each branch point
// twice once took 2^40 steps here).
TEST(ConvertIlToLadder, ALongChainOfOutputsIsMeasuredAtOnce) {
  // One LD and OUT, then 40 pairs of AND and OUT, each output hanging on a longer series
  // condition.
  std::vector<std::string> program = {"LD\tX0", "OUT\tY0"};
  for (int i = 1; i <= 40; ++i) {
    program.push_back("AND\tM" + std::to_string(i));
    program.push_back("OUT\tM" + std::to_string(50 + i));
  }
  ladder::NoRegisterNames registers;
  ladder::LadderGrid grid;
  const IlToLdOutcome outcome = DrawIlProgram(program, registers, grid);
  EXPECT_FALSE(outcome.Success);
  // The refusal must name the width, which is found by searching the message for the kTooWide
  // text.
  EXPECT_NE(outcome.Message.find(texts::kTooWide), std::string::npos) << outcome.Message;
}

TEST(ConvertIlToLadder, AsksBeforeReplacingADiagramThatIsNotEmpty) {
  ladder::NoRegisterNames registers;
  const std::vector<std::string> program = {"LD\tX0", "OUT\tY0", "END"};
  Diagram drawn;
  compiler::testing::TwoRungs(drawn);
  const std::string before = ladder::LadderFileText(drawn.Grid());
  // The fake answers No: nothing changes.
  IlToLdOutcome outcome = ConvertIlToLadder(program, registers, drawn.Grid());
  EXPECT_FALSE(outcome.Success);
  EXPECT_EQ(ladder::LadderFileText(drawn.Grid()), before);

  // The caller's own consent, when given, is asked in place of the question.
  int asked = 0;
  // The callback returns true only on its first call; asked being 1 afterwards shows it was called
  // exactly once.
  outcome = ConvertIlToLadder(program, registers, drawn.Grid(), [&asked] { return ++asked == 1; });
  EXPECT_TRUE(outcome.Success);
  EXPECT_EQ(asked, 1);
  // The two old rungs are gone: compiling gives just the new program.
  EXPECT_EQ(Render(CompiledLines(drawn.Grid())), "LD X0 | OUT Y0 | END");

  // An empty diagram is replaced without a question.
  Diagram empty;
  outcome = ConvertIlToLadder(program, registers, empty.Grid());
  EXPECT_TRUE(outcome.Success);
  EXPECT_EQ(outcome.Message, "IL to LD - 2 rungs");
  EXPECT_EQ(Render(CompiledLines(empty.Grid())), "LD X0 | OUT Y0 | END");
  EXPECT_EQ(empty.Grid().CurrentRow(), 0);
  EXPECT_EQ(empty.Grid().CurrentCol(), ladder::BusColumn);
}

TEST(ConvertIlToLadder, IsOneEditToUndo) {
  ladder::NoRegisterNames registers;
  Diagram diagram;
  compiler::testing::TwoRungs(diagram);
  // The cursor is put away from the start, so the undo can be seen to restore the cursor and not
  // only the cells.
  diagram.Grid().SetCursor(2, 5);
  const std::string before = ladder::LadderFileText(diagram.Grid());
  // The journal is made before the conversion so that it records the conversion.
  ladder::EditJournal journal(diagram.Grid());
  // The fake's question is answered Yes here, so the non-empty diagram is replaced.
  diagram.Events().answer = true;
  ASSERT_TRUE(ConvertIlToLadder(Lines("LD X0 | MPS | AND X1 | OUT Y0 | MPP | OUT Y1"), registers,
                                diagram.Grid())
                  .Success);
  const std::string drawn = ladder::LadderFileText(diagram.Grid());
  // The whole conversion is one entry named after the command; a single Undo restores the text and
  // the cursor, and a single Redo brings back the drawn text.
  EXPECT_EQ(journal.UndoMenuText(), "Undo IL to LD");
  journal.Undo();
  EXPECT_EQ(ladder::LadderFileText(diagram.Grid()), before);
  EXPECT_EQ(diagram.Grid().CurrentRow(), 2);
  EXPECT_EQ(diagram.Grid().CurrentCol(), 5);
  journal.Redo();
  EXPECT_EQ(ladder::LadderFileText(diagram.Grid()), drawn);
}

TEST(DrawIlProgram, LeavesNoPreviewAndSaysWhenThereIsNothingToDraw) {
  const Drawn drawn = Draw(Lines("LD X0 | MPS | AND X1 | OUT Y0 | MPP | MOV K1 D0"));
  ASSERT_TRUE(drawn.Outcome.Success);
  // Every cell, the bus and label columns included since both loops start at 0, must have an empty
  // Preview.
  for (int row = 0; row < drawn.Grid.RowCount(); ++row) {
    for (int col = 0; col < drawn.Grid.ColCount(); ++col) {
      EXPECT_EQ(drawn.Grid.Layers(row, col).Preview, "") << row << "," << col;
    }
  }
  // Lines gives only a comment and an empty line here, and neither is an instruction.
  const Drawn empty = Draw(Lines("// nothing | "));
  EXPECT_FALSE(empty.Outcome.Success);
  EXPECT_EQ(empty.Outcome.Message, "IL to LD - the program holds no instruction");
}

// Random programs: the drawing has the program's logic, and the compiler's IL of the drawing
// comes back line for line.
TEST(GeneratedProgram, KeepsItsLogicAndComesBackLineForLine) {
  // Each seed gives one program from RandomIlProgram, so a failure can be reproduced from the seed
  // in the trace.
  constexpr std::uint32_t kPrograms = 400;
  int tooWide = 0;
  for (std::uint32_t seed = 1; seed <= kPrograms; ++seed) {
    const std::vector<std::string> program = testing::RandomIlProgram(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Render(program));
    const Drawn drawn = Draw(program);
    // Programs refused for width are counted and skipped; fewer than 40 of the 400, one tenth, may
    // be refused.
    if (drawn.Outcome.Message.find(texts::kTooWide) != std::string::npos) {
      ++tooWide;
      continue;
    }
    ASSERT_TRUE(drawn.Outcome.Success) << drawn.Outcome.Message;
    // First the drawing is checked against the program, then the compiled lines against the
    // program, then those lines go through a second round trip with the logic flag false, since
    // both checks have already run.
    ASSERT_EQ(compiler::testing::CompareLogic(drawn.Grid, program), "") << Picture(drawn.Grid);
    const std::vector<std::string> compiled = CompiledLines(drawn.Grid);
    ASSERT_EQ(compiler::testing::CompareIlLogic(program, compiled), "") << Picture(drawn.Grid);
    ExpectRoundTrip(compiled, false);
    // Stops at the first failing seed so that one fault does not flood the log with hundreds of
    // failures.
    if (HasFailure()) return;
  }
  EXPECT_LT(tooWide, static_cast<int>(kPrograms / 10));
}

// Instructions in any order: each list is either refused with a message naming a line, or drawn
// so that compiling the drawing gives IL of the list's logic. Nothing in between, no crash.
TEST(ShuffledInstructions, AreRefusedByLineOrDrawnWithTheirLogic) {
  static const char* const kLines[] = {
      "LD\tX0",  "LDI\tX1", "AND\tX2", "ANI\tX3", "OR\tM4", "ORI\tM5", "INV",
      "ANB",     "ORB",     "MPS",     "MRD",     "MPP",    "OUT\tY0", "OUT\tY1",
      "SET\tM9", "P\t1",    "END",     "FEND",    "NOP",    "LDP\tX0", "AND=\tD0\tK1"};
  // A fixed seed, 11, makes the 10000 lists the same on every run.
  std::mt19937 random(11);
  int drawn = 0;
  for (int round = 0; round < 10000; ++round) {
    std::vector<std::string> program;
    // Lists of 1 to 10 lines are picked from kLines with repetition, so unjoined blocks, a stray
    // MPP or a label in mid-rung can occur.
    const int length = std::uniform_int_distribution<int>(1, 10)(random);
    for (int i = 0; i < length; ++i) {
      program.emplace_back(
          kLines[std::uniform_int_distribution<std::size_t>(0, std::size(kLines) - 1)(random)]);
    }
    SCOPED_TRACE(Render(program));
    const Drawn result = Draw(program);
    if (!result.Outcome.Success) {
      // A refusal must carry the line at fault; the only refusal allowed without one is the
      // empty-program message.
      ASSERT_TRUE(result.Outcome.FaultLine.has_value() ||
                  result.Outcome.Message == texts::kEmptyProgram)
          << result.Outcome.Message;
      continue;
    }
    ++drawn;
    // A drawing that succeeded must also compile, and to IL that computes the same as the list.
    const compiler::CompileOutcome compiled = compiler::CompileLadder(result.Grid, kMaxBlocks);
    ASSERT_TRUE(compiled.Success) << compiled.Message << "\n" << Picture(result.Grid);
    ASSERT_EQ(compiler::testing::CompareIlLogic(program, compiled.Lines), "")
        << Render(compiled.Lines) << "\n"
        << Picture(result.Grid);
  }
  // More than 200 lists must be drawn, so the success path is exercised and not only the refusals.
  EXPECT_GT(drawn, 200);
}

// A column put in at the column, with wires where the rung ran through: the same logic drawn
// wider. False (nothing changed) at the column limit and where the column would go in front of
// an element in one row and not in the others, which breaks vertical lines apart.
bool WidenAt(ladder::LadderGrid& grid, int col) {
  // A column inside a multi-cell element in any row, where the start offset is not 0, stops the
  // widening before anything changes.
  for (int row = 0; row < grid.RowCount(); ++row) {
    if (grid.ElementStartOffset(row, col) != 0) return false;
  }
  grid.SetCursor(0, col);
  // The column limit is checked first; only then is a column added at the cursor, which was set to
  // row 0 at col.
  if (grid.ColCount() >= ladder::MaxColumns || !grid.AddColumn(ladder::ColumnMode::AtCursor)) {
    return false;
  }
  ladder::NoRegisterNames registers;
  ladder::LadderEditor editor(grid, registers);
  for (int row = 0; row < grid.RowCount(); ++row) {
    const int c = col;
    // After the insert the new, empty column is at col, so col - 1 and col + 1 are the old
    // neighbours. A wire goes in only where power arrives from the left and something on the right
    // takes it: a conducting cell, an output or a vertical line.
    const bool fed = grid.Conducts(row, c - 1);
    const bool taken = grid.Conducts(row, c + 1) || grid.HasOutputElement(row, c + 1) ||
                       grid.HasKind(row, c + 1, program_model::EkVLine1) ||
                       grid.HasKind(row, c + 1, program_model::EkVLine2);
    if (fed && taken) editor.AddHorizontalLine(row, c);
  }
  // Every row's preview is cleared, matching a grid from DrawIlProgram, which has none.
  for (int row = 0; row < grid.RowCount(); ++row) grid.ClearRowPreview(row);
  return true;
}

// Drawings the compiler meets from users are laid out in other ways than IL to LD lays them
// out: a random program's drawing, widened at random columns, compiles to IL that comes back
// line for line as well.
TEST(GeneratedDiagram, WidenedDrawingsComeBackLineForLine) {
  constexpr std::uint32_t kDiagrams = 200;
  // Seed 7 fixes the columns picked and seeds 1 to 200 fix the programs, so runs repeat.
  std::mt19937 random(7);
  int compiled = 0;
  for (std::uint32_t seed = 1; seed <= kDiagrams; ++seed) {
    Drawn drawn = Draw(testing::RandomIlProgram(seed));
    if (!drawn.Outcome.Success) continue;

    ladder::LadderGrid& grid = drawn.Grid;
    bool widened = false;
    for (int i = 0; i < 3; ++i) {
      // WidenAt is written first so that it runs on all three tries; with widened first, || would
      // skip the later calls once one had succeeded. Columns are picked strictly between the bus
      // column and the last column.
      widened = WidenAt(grid, std::uniform_int_distribution<int>(ladder::BusColumn + 1,
                                                                 grid.LastColumn() - 1)(random)) ||
                widened;
    }
    const compiler::CompileOutcome outcome = compiler::CompileLadder(grid, kMaxBlocks);
    // Drawings not widened at all, or not compiling once widened, are not counted.
    if (!widened || !outcome.Success) continue;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Render(outcome.Lines) + "\n" +
                 Picture(grid));
    ++compiled;
    // The widened grid's power flow must match the IL compiled from it, and that IL must come back
    // line for line.
    ASSERT_EQ(compiler::testing::CompareLogic(grid, outcome.Lines), "");
    ExpectRoundTrip(outcome.Lines, false);
    if (HasFailure()) return;
  }
  // More than 100 of the 200 diagrams must be widened and compiled, so the check does not rest on
  // a handful.
  EXPECT_GT(compiled, static_cast<int>(kDiagrams / 2));
}

}  // namespace
}  // namespace quarn::decompiler
