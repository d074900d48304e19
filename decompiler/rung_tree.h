// The shape of a rung as the instruction list describes it, before it is drawn.
//
// A rung is a condition (contacts in series and in parallel) followed by its outputs. Outputs
// hang off branch points: a node where the condition so far drives several branches, each with
// contacts of its own and either an output or a further node at its end. This is the tree that
// MPS / MRD / MPP spell in IL and that vertical lines draw in a ladder.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "program_model/instructions.h"

namespace quarn::decompiler {

// A one-row element of a condition as a cell holds it: a contact (LD, LDI, LDP, LDF), a
// comparison contact in its load form (LD=, DLD<) or an inversion (INV).
struct Contact {
  const program_model::TInstructions* Entry = nullptr;  // the catalogue's entry of the load form
  std::string Operand1;
  std::string Operand2;
  int Line = 0;  // index of the IL line it came from
};

struct Series;

// A contact, or rows joined in parallel when Rows is not empty.
struct Item {
  Contact Element;
  std::vector<Series> Rows;

  bool IsParallel() const { return !Rows.empty(); }
};

// Elements one after the other on a row.
struct Series {
  std::vector<Item> Items;

  bool Empty() const { return Items.empty(); }
};

// A coil or an apply instruction, ending in the last column.
struct Output {
  const program_model::TInstructions* Entry = nullptr;
  std::array<std::string, 4> Operands;
  int Line = 0;
};

struct Node;

// A branch: contacts, then an output or a further branch point.
struct Branch {
  Series Condition;
  Output Out;                  // when Next is null
  std::unique_ptr<Node> Next;  // a branch point at the end of the condition
};

struct Node {
  std::vector<Branch> Branches;
};

struct Label {
  std::string Mnemonic;  // "P" or "I"
  std::string Operand;   // "5"
  int Line = 0;
};

// One rung. A rung without a condition is a stand-alone instruction (END, FEND, SRET ...) fed by
// the rail; its tail is that one output.
struct Rung {
  std::vector<Label> Labels;
  Series Condition;
  Node Tail;  // one branch without contacts holding the output, or two branches and more
  int FirstLine = 0;
};

}  // namespace quarn::decompiler
