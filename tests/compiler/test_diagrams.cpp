/*
 * Draws the diagrams the compiler tests share and pairs each one with what compiling it must give.
 * Each drawing function places elements through Diagram, so a grid is only what the editor
 * accepts. kCases pairs diagrams that compile with their IL in Render's form, and kFailures pairs
 * refused ones with their exact message. CompiledDiagrams and RefusedDiagrams expose the two
 * tables to the parameterized suites, which name every instance after its case.
 */
#include "tests/compiler/test_diagrams.h"

namespace quarn::compiler::testing {

// Tabs become blanks and lines are joined by " | ", so {"LD\tX0", "OUT\tY0", "END"} becomes "LD X0
// | OUT Y0 | END". An empty list gives "".
std::string Render(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += " | ";
    for (char c : line) text += c == '\t' ? ' ' : c;
  }
  return text;
}

// Puts a contact M0, M1 ... in the rail column of each row and joins each row to the next at
// column 4, so all rows form one parallel group driving Y0. The tests use its size to reach the
// block limit.
void TallParallel(Diagram& d, int rows) {
  for (int row = 0; row < rows; ++row) {
    d.Contact(row, 3, "LD", "M" + std::to_string(row));
    if (row + 1 < rows) d.Vertical(row, 4);
  }
  d.Coil(0, 4, "Y0");
}

// ---- Diagrams (15 columns: the rail is column 3, coils end in column 14) ----

void OneContact(Diagram& d) { d.Contact(0, 3, "LD", "X0").Coil(0, 4, "Y0"); }

// MOV serves as the rung's output in place of a coil.
void MoveAsOutput(Diagram& d) {
  d.Contact(0, 3, "LDI", "M0").Apply(0, 4, "MOV", {"K3000", "D361"});
}

// The rungs sit on rows 0 and 2, and the blank row 1 separates them.
void TwoRungs(Diagram& d) {
  OneContact(d);
  d.Contact(2, 3, "LDI", "X1").Contact(2, 4, "LD", "M3").Coil(2, 5, "Y1");
}

// The second rung's wire ends at column 8 without reaching an output, which the tests expect to be
// refused at row 2 with the cursor at column 8.
void SecondRungInterrupted(Diagram& d) {
  OneContact(d);
  d.Contact(2, 3, "LD", "X1").Wire(2, 4, 8);
}

namespace {

void TwoInSeries(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Coil(0, 5, "Y0");
}

// X1 joins row 0 at the left edge of column 4, before X2, which gives X0 OR X1 and then AND X2.
void ParallelStart(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(1, 3, "LD", "X1").Vertical(0, 4);
  d.Contact(0, 4, "LD", "X2").Coil(0, 5, "Y0");
}

void ClosedContactInParallel(Diagram& d) {
  // The coil's wires start at column 4, right after the join, so the whole rung is X0 OR NOT X1.
  d.Contact(0, 3, "LD", "X0").Contact(1, 3, "LDI", "X1").Vertical(0, 4).Coil(0, 4, "Y0");
}

void RisingEdgeInSeries(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LDP", "X1").Coil(0, 5, "Y0");
}

// The two series pairs meet only at column 5, so each is built on its own and joined by ORB.
void ParallelOfSeries(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1");
  d.Contact(1, 3, "LD", "X2").Contact(1, 4, "LD", "X3").Vertical(0, 5).Coil(0, 5, "Y0");
}

// X1 and X2 lie between the verticals at columns 4 and 5, which makes a parallel block that
// follows X0 in series, hence ANB.
void ParallelInTheMiddle(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(1, 4, "LD", "X2");
  d.Vertical(0, 4).Vertical(0, 5).Contact(0, 5, "LD", "X3").Coil(0, 6, "Y0");
}

// The pairs in columns 4-5 are bounded by verticals at 4 and 6, so they are ORed as series blocks
// and then ANDed after X0.
void SeriesPairsInParallelInTheMiddle(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(0, 5, "LD", "X2");
  d.Contact(1, 4, "LD", "X3").Contact(1, 5, "LD", "X4");
  d.Vertical(0, 4).Vertical(0, 6).Coil(0, 6, "Y0");
}

void ThreeRowsInParallel(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(1, 3, "LDI", "X1").Contact(2, 3, "LDP", "X2");
  d.Vertical(0, 4).Vertical(1, 4).Coil(0, 4, "Y0");
}

void Comparison(Diagram& d) {
  // LD= takes columns 4 to 6 for its mnemonic and two operands, so the coil starts at 7. After a
  // contact it compiles as AND=.
  d.Contact(0, 3, "LD", "X0").Compare(0, 4, "LD=", "D0", "K5").Coil(0, 7, "Y0");
}

void Inversion(Diagram& d) { d.Contact(0, 3, "LD", "X0").Inversion(0, 4).Coil(0, 5, "Y0"); }

// The worked example: one condition, two branches with a contact each.
void Fork(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(1, 4, "LD", "X2");
  d.Vertical(0, 4).Coil(0, 5, "Y0").Coil(1, 5, "Y1");
}

void ForkOfWires(Diagram& d) {
  // Nothing follows the branch point, so both coils take the same condition and no MPS is needed.
  d.Contact(0, 3, "LD", "X0").Vertical(0, 4).Coil(0, 4, "Y0").Coil(1, 4, "Y1");
}

void ThreeBranches(Diagram& d) {
  // The middle of three branches reads the saved condition with MRD; only the last one pops it.
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(1, 4, "LD", "X2");
  d.Contact(2, 4, "LD", "X3").Vertical(0, 4).Vertical(1, 4);
  d.Coil(0, 5, "Y0").Coil(1, 5, "Y1").Coil(2, 5, "Y2");
}

void LabelInSecondRow(Diagram& d) {
  // The label on row 1 still belongs to the rung, and it is written before the rung's first line.
  Fork(d);
  d.Label(1, "P", "5");
}

void NestedFork(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(0, 5, "LD", "X2");
  d.Contact(1, 5, "LD", "X3").Contact(2, 4, "LD", "X4");
  d.Vertical(0, 4).Vertical(1, 4).Vertical(0, 5);
  d.Coil(0, 6, "Y0").Coil(1, 6, "Y1").Coil(2, 5, "Y2");
}

void ForkUpperOutputsOnly(Diagram& d) {
  // The upper branch is only a coil, so it outputs first and the lower branch goes on from the
  // same accumulator without MPS.
  d.Contact(0, 3, "LD", "X0").Contact(1, 4, "LD", "X2").Vertical(0, 4);
  d.Coil(0, 4, "Y0").Coil(1, 5, "Y1");
}

void ForkMiddleOutputsOnly(Diagram& d) {
  // The middle branch is only a coil, so the program outputs it right after MPP and then ANDs X3
  // for the lowest branch.
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(2, 4, "LD", "X3");
  d.Vertical(0, 4).Vertical(1, 4).Coil(0, 5, "Y0").Coil(1, 4, "Y1").Coil(2, 5, "Y2");
}

void ParallelThenFork(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(1, 3, "LD", "X1").Vertical(0, 4).Contact(0, 4, "LD", "X2");
  d.Vertical(0, 5).Contact(0, 5, "LD", "X3").Contact(1, 5, "LD", "X4");
  d.Coil(0, 6, "Y0").Coil(1, 6, "Y1");
}

void ParallelInTheMiddleThenFork(Diagram& d) {
  ParallelInTheMiddle(d);
  d.Contact(2, 5, "LD", "X4").Vertical(0, 5).Vertical(1, 5).Coil(2, 6, "Y1");
}

void BranchWithParallel(Diagram& d) {
  // The lower branch holds X2 OR X3 joined at column 5, and after MPP it is built as its own block
  // and ANDed in with ANB.
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Contact(1, 4, "LD", "X2");
  d.Contact(2, 4, "LD", "X3").Vertical(0, 4).Vertical(1, 4).Vertical(1, 5);
  d.Coil(0, 5, "Y0").Coil(1, 5, "Y1");
}

void ForkToMoveAndInversion(Diagram& d) {
  d.Contact(0, 3, "LD", "X0").Contact(0, 4, "LD", "X1").Inversion(0, 5);
  d.Contact(1, 4, "LD", "X2").Vertical(0, 4);
  d.Coil(0, 6, "Y0").Apply(1, 5, "MOV", {"K1", "D0"});
}

void ComparisonInParallel(Diagram& d) {
  // The comparison fills columns 3-5 on row 1, and row 0 is wired through 4-5 to meet it at the
  // vertical in column 6; in parallel after X0 it compiles as OR>.
  d.Contact(0, 3, "LD", "X0").Compare(1, 3, "LD>", "D0", "K5").Wire(0, 4, 5).Vertical(0, 6);
  d.Coil(0, 6, "Y0");
}

// A bare wire from the rail feeds the branch point: there is no condition to store, so every
// branch loads its own.
void WireFromRailThenFork(Diagram& d) {
  d.Wire(0, 3, 4).Contact(0, 5, "LD", "X1").Contact(1, 5, "LD", "X2");
  d.Contact(2, 5, "LDI", "X3").Vertical(0, 5).Vertical(1, 5);
  d.Coil(0, 6, "Y0").Coil(1, 6, "Y1").Coil(2, 6, "Y2");
}

void WireFromRailThenNestedFork(Diagram& d) {
  d.Wire(0, 3, 3).Contact(0, 4, "LD", "X1").Contact(0, 5, "LD", "X5").Contact(1, 5, "LD", "X6");
  d.Contact(2, 4, "LD", "X2").Vertical(0, 5).Vertical(0, 4).Vertical(1, 4);
  d.Coil(0, 6, "Y0").Coil(1, 6, "Y1").Coil(2, 5, "Y2");
}

// Branch points down a staircase: row i branches off row i-1 and holds contacts before and after
// its own branch point, so every marker survives until renaming.
void Staircase(Diagram& d, int points) {
  // With 8 points the rung compiles, while 9 is refused with an MPS error at row 9, as the two
  // tables show.
  d.Contact(0, 3, "LD", "X0");
  for (int row = 0; row <= points; ++row) {
    const std::string n = std::to_string(row);
    if (row > 0) d.Contact(row, 3 + row, "LD", "M" + n);
    if (row < points) d.Contact(row, 4 + row, "LD", "X1" + n).Vertical(row, 4 + row);
    // Coils on markers: an output number 8 is no Y operand (their numbers are octal).
    d.Coil(row, 5 + std::min(row, points - 1), "M2" + n);
  }
}

// MOV with no condition before it is refused as an incorrect fragment.
void MoveAlone(Diagram& d) { d.Apply(0, 3, "MOV", {"K3000", "D361"}); }

// A lone END compiles to a single END line, with no second one added.
void EndAlone(Diagram& d) { d.Apply(0, 3, "END"); }

// END on a condition still closes the program, so the expected IL holds only one END.
void RungEndingWithEnd(Diagram& d) { d.Contact(0, 3, "LD", "X0").Apply(0, 4, "END"); }

void InterruptedWire(Diagram& d) { d.Contact(0, 3, "LD", "X0").Wire(0, 4, 6); }

// Each entry holds a name, a drawing function and the IL joined as Render writes it; the name
// becomes the test instance's name.
const Case kCases[] = {
    {"OneContact", OneContact, "LD X0 | OUT Y0 | END"},
    {"TwoInSeries", TwoInSeries, "LD X0 | AND X1 | OUT Y0 | END"},
    {"ParallelStart", ParallelStart, "LD X0 | OR X1 | AND X2 | OUT Y0 | END"},
    {"ClosedContactInParallel", ClosedContactInParallel, "LD X0 | ORI X1 | OUT Y0 | END"},
    {"RisingEdgeInSeries", RisingEdgeInSeries, "LD X0 | ANDP X1 | OUT Y0 | END"},
    {"ParallelOfSeries", ParallelOfSeries, "LD X0 | AND X1 | LD X2 | AND X3 | ORB | OUT Y0 | END"},
    {"ParallelInTheMiddle", ParallelInTheMiddle,
     "LD X0 | LD X1 | OR X2 | ANB | AND X3 | OUT Y0 | END"},
    {"SeriesPairsInParallelInTheMiddle", SeriesPairsInParallelInTheMiddle,
     "LD X0 | LD X1 | AND X2 | LD X3 | AND X4 | ORB | ANB | OUT Y0 | END"},
    {"ThreeRowsInParallel", ThreeRowsInParallel, "LD X0 | ORI X1 | ORP X2 | OUT Y0 | END"},
    {"Comparison", Comparison, "LD X0 | AND= D0 K5 | OUT Y0 | END"},
    {"Inversion", Inversion, "LD X0 | INV | OUT Y0 | END"},
    {"MoveAsOutput", MoveAsOutput, "LDI M0 | MOV K3000 D361 | END"},
    {"Fork", Fork, "LD X0 | MPS | AND X1 | OUT Y0 | MPP | AND X2 | OUT Y1 | END"},
    {"ForkOfWires", ForkOfWires, "LD X0 | OUT Y0 | OUT Y1 | END"},
    {"ThreeBranches", ThreeBranches,
     "LD X0 | MPS | AND X1 | OUT Y0 | MRD | AND X2 | OUT Y1 | MPP | AND X3 | OUT Y2 | END"},
    {"LabelInSecondRow", LabelInSecondRow,
     "P 5 | LD X0 | MPS | AND X1 | OUT Y0 | MPP | AND X2 | OUT Y1 | END"},
    {"NestedFork", NestedFork,
     "LD X0 | MPS | AND X1 | MPS | AND X2 | OUT Y0 | MPP | AND X3 | OUT Y1 | MPP | AND X4 | "
     "OUT Y2 | END"},
    {"ForkUpperOutputsOnly", ForkUpperOutputsOnly, "LD X0 | OUT Y0 | AND X2 | OUT Y1 | END"},
    {"ForkMiddleOutputsOnly", ForkMiddleOutputsOnly,
     "LD X0 | MPS | AND X1 | OUT Y0 | MPP | OUT Y1 | AND X3 | OUT Y2 | END"},
    {"ParallelThenFork", ParallelThenFork,
     "LD X0 | OR X1 | AND X2 | MPS | AND X3 | OUT Y0 | MPP | AND X4 | OUT Y1 | END"},
    {"ParallelInTheMiddleThenFork", ParallelInTheMiddleThenFork,
     "LD X0 | LD X1 | OR X2 | ANB | MPS | AND X3 | OUT Y0 | MPP | AND X4 | OUT Y1 | END"},
    {"BranchWithParallel", BranchWithParallel,
     "LD X0 | MPS | AND X1 | OUT Y0 | MPP | LD X2 | OR X3 | ANB | OUT Y1 | END"},
    {"ForkToMoveAndInversion", ForkToMoveAndInversion,
     "LD X0 | MPS | AND X1 | INV | OUT Y0 | MPP | AND X2 | MOV K1 D0 | END"},
    {"ComparisonInParallel", ComparisonInParallel, "LD X0 | OR> D0 K5 | OUT Y0 | END"},
    {"WireFromRailThenFork", WireFromRailThenFork,
     "LD X1 | OUT Y0 | LD X2 | OUT Y1 | LDI X3 | OUT Y2 | END"},
    {"WireFromRailThenNestedFork", WireFromRailThenNestedFork,
     "LD X1 | MPS | AND X5 | OUT Y0 | MPP | AND X6 | OUT Y1 | LD X2 | OUT Y2 | END"},
    {"EightBranchPoints", [](Diagram& d) { Staircase(d, 8); },
     "LD X0 | MPS | AND X10 | OUT M20 | MPP | AND M1 | MPS | AND X11 | OUT M21 | MPP | AND M2 | "
     "MPS | AND X12 | OUT M22 | MPP | AND M3 | MPS | AND X13 | OUT M23 | MPP | AND M4 | MPS | "
     "AND X14 | OUT M24 | MPP | AND M5 | MPS | AND X15 | OUT M25 | MPP | AND M6 | MPS | AND X16 | "
     "OUT M26 | MPP | AND M7 | MPS | AND X17 | OUT M27 | MPP | AND M8 | OUT M28 | END"},
    {"EndAlone", EndAlone, "END"},
    {"TwoRungs", TwoRungs, "LD X0 | OUT Y0 | LDI X1 | AND M3 | OUT Y1 | END"},
    {"RungEndingWithEnd", RungEndingWithEnd, "LD X0 | END"},
};

// Each entry's third field is the whole message. A diagram with no rung starting at the rail is
// reported as an empty table.
const Case kFailures[] = {
    {"InterruptedWire", InterruptedWire,
     "Complilation failed - interrupted lines - Fragment #1 row #0"},
    {"MoveAlone", MoveAlone, "Complilation failed - Incorrect Fragment - Fragment #1 row #0"},
    {"SecondRungInterrupted", SecondRungInterrupted,
     "Complilation failed - interrupted lines - Fragment #2 row #2"},
    {"NothingButTheRail", [](Diagram&) {}, "Table is empty"},
    {"ContactsOffTheRail", [](Diagram& d) { d.Contact(1, 5, "LD", "X0").Coil(1, 6, "Y0"); },
     "Table is empty"},
    // Deleting the rail column makes the inversion the rung's first element.
    {"InversionOnTheRail",
     [](Diagram& d) {
       d.Inversion(0, 4).Contact(0, 5, "LD", "X1").Coil(0, 6, "Y0");
       d.Grid().DeleteColumn(ladder::BusColumn);
     },
     "Complilation failed - incorrect position of INV command - Fragment #1 row #0"},
    // A comparison placed with one operand, then the columns right of it deleted: its second
    // operand would lie past the last column.
    {"ComparisonPastTheLastColumn",
     [](Diagram& d) {
       // The comparison is placed with an empty second operand at columns 11 and up.
       d.Contact(0, 3, "LD", "X0").Wire(0, 4, 10).Compare(0, 11, "LD=", "D0", "");
       // Column 14 is deleted before column 13, so the second index still names the column as
       // first drawn.
       d.Grid().DeleteColumn(14);
       d.Grid().DeleteColumn(13);
     },
     "Complilation failed - interrupted instruction - Fragment #1 row #0"},
    {"NineBranchPoints", [](Diagram& d) { Staircase(d, 9); },
     "Complilation failed - MPS error - Fragment #1 row #9"},
};

}  // namespace

// The spans view the static tables, so they stay valid for the whole test run.
std::span<const Case> CompiledDiagrams() { return kCases; }
std::span<const Case> RefusedDiagrams() { return kFailures; }

}  // namespace quarn::compiler::testing
