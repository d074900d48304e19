// Diagrams drawn with the editor, compiled, and compared with the IL or the message they give.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/compiler_texts.h"
#include "tests/compiler/diagram_builder.h"
#include "tests/compiler/logic_check.h"
#include "tests/compiler/test_diagrams.h"

namespace quarn::compiler {
namespace {

using testing::Diagram;
using testing::MoveAsOutput;
using testing::OneContact;
using testing::Render;
using testing::SecondRungInterrupted;
using testing::TallParallel;
using testing::TwoRungs;

class CompiledDiagram : public ::testing::TestWithParam<testing::Case> {};

TEST_P(CompiledDiagram, GivesItsIlAndKeepsItsLogic) {
  Diagram diagram;
  GetParam().draw(diagram);
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  ASSERT_TRUE(outcome.Success) << outcome.Message;
  EXPECT_EQ(Render(outcome.Lines), GetParam().expected);
  EXPECT_EQ(testing::CompareLogic(diagram.Grid(), outcome.Lines), "");
}

INSTANTIATE_TEST_SUITE_P(Diagrams, CompiledDiagram,
                         ::testing::ValuesIn(testing::CompiledDiagrams()),
                         [](const auto& param) { return std::string(param.param.name); });

class RefusedDiagram : public ::testing::TestWithParam<testing::Case> {};

TEST_P(RefusedDiagram, GivesTheMessageAndNoIl) {
  Diagram diagram;
  GetParam().draw(diagram);
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  EXPECT_FALSE(outcome.Success);
  EXPECT_EQ(outcome.Message, GetParam().expected);
  EXPECT_TRUE(outcome.Lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Diagrams, RefusedDiagram, ::testing::ValuesIn(testing::RefusedDiagrams()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CompileLadder, StopsARungThatNeedsMoreThanAThousandBlocks) {
  Diagram diagram;
  TallParallel(diagram, 520);
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  EXPECT_EQ(outcome.ErrorCode, texts::ErrInfiniteCycle);
  EXPECT_EQ(outcome.Message.rfind("Complilation failed - infinite cycle - Fragment #1 row #", 0),
            0u)
      << outcome.Message;
}

TEST(CompileLadder, LimitsEveryRungPastItsFifthBlockToAThousandBlocks) {
  Diagram diagram;
  TallParallel(diagram, 150);  // about 300 blocks
  EXPECT_TRUE(CompileLadder(diagram.Grid(), 100).Success);
  // The setting still counts for the first blocks of a rung.
  Diagram small;
  OneContact(small);
  EXPECT_EQ(CompileLadder(small.Grid(), 1).ErrorCode, texts::ErrInfiniteCycle);
}

TEST(CompileLadder, SeparatesFieldsByTabs) {
  Diagram diagram;
  MoveAsOutput(diagram);
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  EXPECT_EQ(outcome.Lines, (std::vector<std::string>{"LDI\tM0", "MOV\tK3000\tD361", "END"}));
}

TEST(CompileLadder, SuccessCountsTheRungsAndResetsTheEntryAnchor) {
  Diagram diagram;
  TwoRungs(diagram);
  const int resetsBefore = diagram.Events().anchorResets;
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  EXPECT_EQ(outcome.Message, "Complilation successfull - 2 fragments");
  EXPECT_EQ(outcome.FragmentCount, 2);
  EXPECT_FALSE(outcome.Cursor.has_value());
  EXPECT_EQ(diagram.Events().anchorResets, resetsBefore + 1);
  // Compiling to compare leaves the anchor alone and gives the same program.
  const CompileOutcome compared = CompileDiagram(diagram.Grid(), 1000);
  EXPECT_EQ(diagram.Events().anchorResets, resetsBefore + 1);
  EXPECT_EQ(compared.Lines, outcome.Lines);
  EXPECT_EQ(compared.Rungs, outcome.Rungs);
}

TEST(CompileLadder, FailurePointsTheCursorWhereTheScanStopped) {
  Diagram diagram;
  SecondRungInterrupted(diagram);
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  ASSERT_TRUE(outcome.Cursor.has_value());
  EXPECT_EQ(*outcome.Cursor, (TGridCell{2, 8}));
  EXPECT_EQ(outcome.ErrorCode, texts::ErrInterruptedLines);
}

TEST(CompileLadder, LabelsBelongToTheRungThatEndsAtOrAfterThem) {
  Diagram diagram;
  OneContact(diagram);
  diagram.Label(1, "P", "1");  // between the rungs: the second rung's
  diagram.Contact(2, 3, "LD", "X1").Coil(2, 4, "Y1");
  diagram.Label(3, "P", "2");  // below the last rung: not compiled
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  EXPECT_EQ(Render(outcome.Lines), "LD X0 | OUT Y0 | P 1 | LD X1 | OUT Y1 | END");
}

}  // namespace
}  // namespace quarn::compiler

namespace quarn::compiler {
namespace {

using testing::Diagram;

// Each rung's rows and the index of its first instruction: a breakpoint set on a rung and the
// monitor's mark of an instruction both go through this map.
TEST(CompileLadder, MapsEachRungToItsRowsAndItsFirstInstruction) {
  Diagram diagram;
  diagram.Contact(0, 3, "LD", "X0").Contact(1, 3, "LD", "X1").Vertical(0, 4);
  diagram.Contact(0, 4, "LD", "X2").Coil(0, 5, "Y0");  // rows 0-1: LD OR AND OUT
  diagram.Label(3, "P", "1");                          // the next rung's first line
  diagram.Contact(4, 3, "LD", "X3").Coil(4, 4, "Y1");
  const CompileOutcome outcome = CompileLadder(diagram.Grid(), 1000);
  ASSERT_TRUE(outcome.Success) << outcome.Message;
  ASSERT_EQ(outcome.Rungs, (std::vector<TRungSpan>{{0, 1, 0, 4}, {4, 4, 4, 3}}));
  EXPECT_EQ(outcome.Lines[4], "P 1");

  const struct {
    int row;
    int rung;  // -1: none
  } rows[] = {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, 1}, {5, -1}, {-1, -1}};
  for (const auto& c : rows) {
    const TRungSpan* rung = RungAtRow(outcome.Rungs, c.row);
    EXPECT_EQ(rung == nullptr ? -1 : static_cast<int>(rung - outcome.Rungs.data()), c.rung)
        << "row " << c.row;
  }
  const struct {
    int line;
    int rung;
  } lines[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, -1}, {-1, -1}};
  for (const auto& c : lines) {
    const TRungSpan* rung = RungOfLine(outcome.Rungs, c.line);
    EXPECT_EQ(rung == nullptr ? -1 : static_cast<int>(rung - outcome.Rungs.data()), c.rung)
        << "line " << c.line;
  }
}

}  // namespace
}  // namespace quarn::compiler
