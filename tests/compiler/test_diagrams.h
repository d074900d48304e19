// The ladder diagrams of the compiler tests with the IL (or the message) each one compiles to,
// shared with the tests that draw IL back as a ladder.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tests/compiler/diagram_builder.h"

namespace quarn::compiler::testing {

struct Case {
  const char* name;
  std::function<void(Diagram&)> draw;
  const char* expected;  // the IL rendered, or the message of a failure
};

// ctest lists each case by its name instead of the bytes of the record.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The IL as one line: fields separated by blanks, lines by " | ".
std::string Render(const std::vector<std::string>& lines);

// Diagrams that compile, and diagrams the compiler refuses (with the message).
std::span<const Case> CompiledDiagrams();
std::span<const Case> RefusedDiagrams();

void OneContact(Diagram& d);
void MoveAsOutput(Diagram& d);
void TwoRungs(Diagram& d);
void SecondRungInterrupted(Diagram& d);
// Rows of contacts in parallel, each joined to the one above; every row adds two blocks.
void TallParallel(Diagram& d, int rows);

}  // namespace quarn::compiler::testing
