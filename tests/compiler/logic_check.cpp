/*
 * Checks compiled IL against a diagram, or against another IL, by running both sides over the same
 * input combinations and comparing what each drives. LadderModel builds its per-cell input keys
 * and output names once, then Evaluate moves power from the rail column by column. IlMachine runs
 * the IL lines on an accumulator, a block stack for ANB and ORB, and a branch stack for MPS, MRD
 * and MPP. CompareOver feeds both sides each combination and stops at the first output that
 * differs. Names are built alike on both sides so they meet: contact operands, "P "/"F " prefixes
 * for edge contacts, comparison keys, and outputs as their fields joined by tabs.
 */
#include "tests/compiler/logic_check.h"

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string_view>

#include "program_model/element_kinds.h"

namespace quarn::compiler::testing {
namespace {

using program_model::ElementKindCode;
using Inputs = std::map<std::string, bool>;
using Outputs = std::map<std::string, bool>;

// Fields are separated by tabs, or by blanks in hand-written lines and labels ("P 5").
std::vector<std::string> SplitFields(const std::string& line) {
  // Extraction by >> splits on any whitespace and collapses runs of it, so tab and blank
  // separators both work; an empty line gives no parts.
  std::vector<std::string> parts;
  std::stringstream stream(line);
  std::string part;
  while (stream >> part) parts.push_back(part);
  return parts;
}

std::string JoinFields(const std::vector<std::string>& parts) {
  std::string line;
  // The conditional adds a tab before every part except the first, so {"MOV","K1","D0"} becomes
  // "MOV\tK1\tD0".
  for (const std::string& part : parts) (line.empty() ? line : line += '\t') += part;
  return line;
}

bool IsComparison(std::string_view mnemonic) {
  // Any mnemonic holding one of these signs counts as a comparison, such as "AND=", "LD>" or
  // "DOR<".
  return mnemonic.find_first_of("=<>&|^") != std::string_view::npos;
}

// Instructions that take no condition (END, FEND, SRET ...) drive nothing to compare.
bool StandsAlone(std::string_view mnemonic) {
  for (std::string_view name : {"SRET", "IRET", "FOR", "NEXT", "EI", "DI", "END", "FEND", "NOP"}) {
    if (mnemonic == name) return true;
  }
  return false;
}

// "LD=", "AND=", "OR=" -> "="; "DLD<" -> "D<".
std::string ComparisonKey(std::string mnemonic, const std::string& a, const std::string& b) {
  // Only the first form found is removed, checked in the order LD, AND, OR. This lets "LD= D0 K5"
  // and "AND= D0 K5" both name the input "= D0 K5", so a comparison reads one value however the
  // compiler places it.
  for (std::string_view form : {"LD", "AND", "OR"}) {
    const std::size_t at = mnemonic.find(form);
    if (at != std::string::npos) {
      mnemonic.erase(at, form.size());
      break;
    }
  }
  return mnemonic + " " + a + " " + b;
}

// ---- The diagram ----

struct Cell {
  bool hline = false;
  std::uint8_t element = 0;  // principal kind code, 0 for none
  std::string text;
};

// Holds one input key and one output name per cell, both indexed by Index, and evaluates the grid
// against an input map without changing itself.
class LadderModel {
 public:
  // The input and output names of the cells are made once: the diagram is evaluated for every
  // combination of inputs.
  explicit LadderModel(const ladder::LadderGrid& grid) : grid_(grid) {
    // The vectors cover every cell. Cells left of the rail column are never filled, so their key
    // and output name stay empty.
    const std::size_t cells =
        static_cast<std::size_t>(grid.RowCount()) * static_cast<std::size_t>(grid.ColCount());
    keys_.resize(cells);
    outputLines_.resize(cells);
    for (int r = 0; r < grid_.RowCount(); ++r) {
      for (int c = ladder::BusColumn; c < grid_.ColCount(); ++c) {
        keys_[Index(r, c)] = MakeInputKey(r, c);
        outputLines_[Index(r, c)] = MakeOutputLine(r, c);
      }
    }
  }

  void CollectInputs(std::set<std::string>& inputs) const {
    for (const std::string& key : keys_) {
      if (!key.empty()) inputs.insert(key);
    }
  }

  Outputs Evaluate(const Inputs& inputs) const {
    Outputs outputs;
    const int rows = grid_.RowCount();
    // Every row starts powered at the rail, whatever it holds.
    std::vector<bool> left(static_cast<std::size_t>(rows), true);  // the rail
    for (int c = ladder::BusColumn; c < grid_.ColCount(); ++c) {
      // Vertical lines sit at the left edge of a column, so rows are joined before the cells of
      // that column are evaluated.
      if (c > ladder::BusColumn) JoinVerticals(c, left);
      std::vector<bool> right(static_cast<std::size_t>(rows), false);
      for (int r = 0; r < rows; ++r) {
        right[static_cast<std::size_t>(r)] =
            Through(r, c, left[static_cast<std::size_t>(r)], inputs, outputs);
      }
      // A column's outgoing power is the next column's incoming power.
      left = right;
    }
    return outputs;
  }

 private:
  bool Has(int r, int c, std::uint8_t kind) const { return grid_.HasKind(r, c, kind); }

  std::size_t Index(int r, int c) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.ColCount()) +
           static_cast<std::size_t>(c);
  }

  std::string MakeOutputLine(int r, int c) const {
    // A coil is named "OUT" and its operand joined by a tab, which matches the Key of its IL line.
    if (Has(r, c, program_model::EkOUT)) return "OUT\t" + grid_.Text(r, c);
    // Otherwise the output name is the start cell's text plus the text of each following cell of
    // the same instruction, stopping at the next instruction's start. An apply instruction is
    // therefore named as its IL line would be.
    if (!Has(r, c, program_model::EkInstrStart) || StandsAlone(grid_.Text(r, c))) return {};
    std::string line = grid_.Text(r, c);
    for (int i = c + 1;
         i < grid_.ColCount() && grid_.IsMultiCellPart(r, i) && !grid_.IsMultiCellStart(r, i);
         ++i) {
      (line += '\t') += grid_.Text(r, i);
    }
    return line;
  }

  std::string MakeInputKey(int r, int c) const {
    const std::string& text = grid_.Text(r, c);
    // LD and LDI share the plain operand as their key; Through applies the negation of LDI.
    if (Has(r, c, program_model::EkLD) || Has(r, c, program_model::EkLDI)) return text;
    if (Has(r, c, program_model::EkLDP)) return "P " + text;
    if (Has(r, c, program_model::EkLDF)) return "F " + text;
    // A comparison's key is built from its own cell and the two operand cells to its right.
    if (Has(r, c, program_model::EkTransStart)) {
      return ComparisonKey(text, grid_.Text(r, c + 1), grid_.Text(r, c + 2));
    }
    return {};
  }

  // Groups consecutive rows whose cells in column c are joined by a vertical line (VLine1 above,
  // VLine2 below), and gives every row in a group the OR of its power. For example, rows 0 and 1
  // joined with power {on, off} both become on. Rows without a vertical form groups of one and are
  // unchanged.
  void JoinVerticals(int c, std::vector<bool>& power) const {
    int r = 0;
    while (r < grid_.RowCount()) {
      int end = r;
      while (end + 1 < grid_.RowCount() && Has(end, c, program_model::EkVLine1) &&
             Has(end + 1, c, program_model::EkVLine2)) {
        ++end;
      }
      bool any = false;
      for (int i = r; i <= end; ++i) any = any || power[static_cast<std::size_t>(i)];
      for (int i = r; i <= end; ++i) power[static_cast<std::size_t>(i)] = any;
      r = end + 1;
    }
  }

  bool Through(int r, int c, bool in, const Inputs& inputs, Outputs& outputs) const {
    const std::string& key = keys_[Index(r, c)];
    // LDI is tested before the general key case because it shares its key with LD but passes power
    // only when the input is off.
    if (Has(r, c, program_model::EkLDI)) return in && !inputs.at(key);
    if (!key.empty()) return in && inputs.at(key);
    if (Has(r, c, program_model::EkINV)) return !in;
    // A comparison's operand cells pass power unchanged, so the comparison's result carries across
    // all three of its cells.
    if (Has(r, c, program_model::EkTransOperand1) || Has(r, c, program_model::EkTransOperand2)) {
      return in;
    }
    // An output records the power it receives and passes none on, so cells to its right stay off.
    if (const std::string& line = outputLines_[Index(r, c)]; !line.empty()) {
      outputs[line] = in;
      return false;
    }
    if (Has(r, c, program_model::EkHLine)) return in;
    // Empty cells and anything not listed above stop power.
    return false;
  }

  const ladder::LadderGrid& grid_;
  std::vector<std::string> keys_;
  std::vector<std::string> outputLines_;
};

// ---- The IL ----

// IL lines split into their fields once; the machine runs them for every combination of inputs.
struct IlLine {
  std::string Text;
  std::vector<std::string> Parts;
  std::string Key;  // the fields joined by tabs: how an output is named
};

std::vector<IlLine> SplitProgram(const std::vector<std::string>& il) {
  std::vector<IlLine> lines;
  lines.reserve(il.size());
  for (const std::string& text : il) {
    // Key is rebuilt from the split fields, so hand-written lines with blanks name their outputs
    // the same way as the tab-separated compiled lines.
    IlLine line{text, SplitFields(text), {}};
    line.Key = JoinFields(line.Parts);
    lines.push_back(std::move(line));
  }
  return lines;
}

// acc_ is the current condition, and hasValue_ is set once any load has run. blocks_ keeps the
// conditions pushed aside by later loads, for ANB and ORB. stack_ keeps the conditions saved by
// MPS.
class IlMachine {
 public:
  std::string Run(const std::vector<IlLine>& il, const Inputs& inputs, Outputs& outputs) {
    for (const IlLine& line : il) {
      if (line.Parts.empty()) return "empty line";
      if (std::string error = Step(line.Parts[0], line, inputs, outputs); !error.empty()) {
        return error + " at \"" + line.Text + "\"";
      }
    }
    // A load after an output leaves the finished condition on the block stack, as the
    // controller does; a missing ANB or ORB shows as a wrong output instead.
    if (!stack_.empty()) return "MPS without MPP";
    return {};
  }

 private:
  static bool Value(const std::string& op, const std::vector<std::string>& parts,
                    const Inputs& inputs) {
    // A non-comparison reads its operand from parts[1], with an "P "/"F " prefix when the mnemonic
    // ends in P or F. A mnemonic ending in I (LDI, ANI, ORI) negates the value.
    if (IsComparison(op)) return inputs.at(ComparisonKey(op, parts.at(1), parts.at(2)));
    std::string key = parts.at(1);
    if (op.back() == 'P') key = "P " + key;
    if (op.back() == 'F') key = "F " + key;
    const bool value = inputs.at(key);
    return op.back() == 'I' ? !value : value;
  }

  std::string Step(const std::string& op, const IlLine& line, const Inputs& inputs,
                   Outputs& outputs) {
    const std::vector<std::string>& parts = line.Parts;
    const auto starts = [&op](std::string_view prefix) { return op.rfind(prefix, 0) == 0; };
    const bool comparison = IsComparison(op);
    // A load onto a condition already loaded pushes the old one to blocks_. "LD X0 | LD X1 | OR X2
    // | ANB" thus leaves X0 on the block stack, computes X1 OR X2, and ANB gives X0 AND (X1 OR
    // X2).
    if (starts("LD") || (comparison && starts("DLD"))) {
      if (hasValue_) blocks_.push_back(acc_);
      acc_ = Value(op, parts, inputs);
      hasValue_ = true;
      return {};
    }
    // Labels and stand-alone instructions leave the accumulator and both stacks as they are.
    if (op == "P" || op == "I" || StandsAlone(op)) return {};
    if (!hasValue_) return "no condition loaded";
    if (op == "AND" || op == "ANI" || op == "ANDP" || op == "ANDF" ||
        (comparison && (starts("AND") || starts("DAND")))) {
      acc_ = acc_ && Value(op, parts, inputs);
    } else if (op == "OR" || op == "ORI" || op == "ORP" || op == "ORF" ||
               (comparison && (starts("OR") || starts("DOR")))) {
      acc_ = acc_ || Value(op, parts, inputs);
    } else if (op == "ANB" || op == "ORB") {
      if (blocks_.empty()) return "block stack empty";
      // The saved block is combined with the accumulator and then dropped.
      acc_ = op == "ANB" ? (blocks_.back() && acc_) : (blocks_.back() || acc_);
      blocks_.pop_back();
    } else if (op == "INV") {
      acc_ = !acc_;
    } else if (op == "MPS") {
      // In Fork, "LD X0 | MPS | AND X1 | OUT Y0 | MPP | AND X2 | OUT Y1": MPS saves X0, MPP
      // restores it for the second branch and pops it, and MRD restores without popping.
      stack_.push_back(acc_);
    } else if (op == "MRD" || op == "MPP") {
      if (stack_.empty()) return "branch stack empty";
      acc_ = stack_.back();
      if (op == "MPP") stack_.pop_back();
    } else {
      // Every other instruction is an output driven by the accumulator. The accumulator is kept,
      // so "OUT Y0 | AND X2 | OUT Y1" goes on from the same condition. A repeated key keeps the
      // last value.
      outputs[line.Key] = acc_;
    }
    return {};
  }

  bool acc_ = false;
  bool hasValue_ = false;
  std::vector<bool> blocks_;
  std::vector<bool> stack_;
};

std::string Describe(const Inputs& inputs) {
  std::string text;
  // Lists the inputs in the map's name order, such as "X0=1 X1=0 ".
  for (const auto& [name, value] : inputs) text += name + "=" + (value ? "1 " : "0 ");
  return text;
}

// Runs `expected` and the IL on every combination of a few inputs, a fixed sample of random
// ones beyond that, and names the first output they disagree on.
template <typename Expected>
std::string CompareOver(const std::set<std::string>& names, Expected expected,
                        const std::vector<std::string>& text) {
  const std::vector<IlLine> il = SplitProgram(text);
  const std::vector<std::string> inputNames(names.begin(), names.end());
  constexpr std::size_t kExhaustiveInputs = 12;
  constexpr std::size_t kWordBits = 64;
  // Up to 12 inputs, every combination is run (3 inputs give 8 rounds). Beyond that, 4096 rounds
  // draw random bits from a fixed seed, so a failure repeats from run to run.
  const bool exhaustive = inputNames.size() <= kExhaustiveInputs;
  const std::size_t combinations =
      exhaustive ? std::size_t{1} << inputNames.size() : std::size_t{1} << kExhaustiveInputs;
  std::mt19937_64 random(20261211);
  for (std::size_t round = 0; round < combinations; ++round) {
    // In exhaustive rounds, bit i of the round number is the value of the i-th name in sorted
    // order.
    std::uint64_t bits = exhaustive ? round : random();
    Inputs inputs;
    for (std::size_t i = 0; i < inputNames.size(); ++i) {
      // A word holds 64 inputs; a random round draws another one for the next 64.
      if (i > 0 && i % kWordBits == 0) bits = random();
      inputs[inputNames[i]] = (bits >> (i % kWordBits)) & 1u;
    }
    Outputs wanted;
    if (std::string error = expected(inputs, wanted); !error.empty()) return error;
    Outputs actual;
    // A fresh machine for every round keeps stacks and accumulator from carrying over.
    IlMachine machine;
    if (std::string error = machine.Run(il, inputs, actual); !error.empty()) return error;
    for (const auto& [output, value] : wanted) {
      const auto it = actual.find(output);
      if (it == actual.end()) return "\"" + output + "\" is never driven";
      if (it->second != value) {
        return "\"" + output + "\" is " + (it->second ? "on" : "off") + " for " + Describe(inputs);
      }
    }
    // Every wanted output has been found by now, so a larger actual map means the IL drives extra
    // outputs.
    if (actual.size() != wanted.size()) return "the IL drives outputs the other side lacks";
  }
  return {};
}

// True for lines that read an input: LD, AND, OR and ANI forms that are plain, inverted, edge, or
// comparisons. D-prefixed forms count only as comparisons. ANB, ORB and OUT match no case and give
// false.
bool IsContactLine(const std::string& op) {
  for (std::string_view prefix : {"LD", "AND", "ANI", "OR", "DLD", "DAND", "DOR"}) {
    if (op.rfind(prefix, 0) != 0) continue;
    const std::string_view rest = std::string_view(op).substr(prefix.size());
    if (IsComparison(op) || rest.empty() || rest == "I" || rest == "P" || rest == "F") {
      return prefix[0] != 'D' || IsComparison(op);
    }
  }
  return false;
}

}  // namespace

std::string CompareLogic(const ladder::LadderGrid& grid, const std::vector<std::string>& il) {
  // The diagram's input keys are the inputs, and its evaluation gives the outputs the IL must
  // match.
  const LadderModel ladder(grid);
  std::set<std::string> names;
  ladder.CollectInputs(names);
  return CompareOver(
      names,
      [&ladder](const Inputs& inputs, Outputs& outputs) {
        outputs = ladder.Evaluate(inputs);
        return std::string();
      },
      il);
}

std::string CompareIlLogic(const std::vector<std::string>& expected,
                           const std::vector<std::string>& il) {
  std::set<std::string> names;
  // Names come from both lists, so an input read by only one side is still varied.
  for (const std::vector<std::string>* lines : {&expected, &il}) {
    for (const std::string& line : *lines) {
      const std::vector<std::string> parts = SplitFields(line);
      if (parts.size() < 2 || !IsContactLine(parts[0])) continue;
      const std::string& op = parts[0];
      if (IsComparison(op)) {
        // A comparison line without its second operand adds no name.
        if (parts.size() > 2) names.insert(ComparisonKey(op, parts[1], parts[2]));
      } else {
        // The prefixes match the keys Value builds, so each edge contact reads its own input.
        names.insert((op.back() == 'P' ? "P " : op.back() == 'F' ? "F " : "") + parts[1]);
      }
    }
  }
  return CompareOver(
      names,
      [lines = SplitProgram(expected)](const Inputs& inputs, Outputs& outputs) {
        IlMachine machine;
        return machine.Run(lines, inputs, outputs);
      },
      il);
}

}  // namespace quarn::compiler::testing
