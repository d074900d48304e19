#include "tests/decompiler/random_il.h"

#include <array>
#include <random>
#include <string_view>

namespace quarn::decompiler::testing {
namespace {

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> Program() {
    const int rungs = Pick(1, 4);
    for (int i = 0; i < rungs; ++i) Rung();
    Emit("END");
    return std::move(lines_);
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  void Emit(std::string line) { lines_.push_back(std::move(line)); }

  // Inputs are few, so that the logic check can try every combination of them.
  std::string Operand() {
    static constexpr std::array<std::string_view, 6> kInputs = {"X0", "X1", "X2", "X3", "M4", "M5"};
    return std::string(kInputs[static_cast<std::size_t>(Pick(0, 5))]);
  }

  // A contact in the form its place asks for: "", "AND" or "OR" stands in front of the load.
  std::string Contact(std::string_view form) {
    const int kind = Pick(0, 9);
    if (kind == 9) {
      const std::string load = form.empty() ? "LD" : std::string(form);
      return (Chance(50) ? "" : "D") + load + "=\tD0\tK1";
    }
    static constexpr std::array<std::string_view, 4> kLoads = {"LD", "LDI", "LDP", "LDF"};
    static constexpr std::array<std::string_view, 4> kSeries = {"AND", "ANI", "ANDP", "ANDF"};
    static constexpr std::array<std::string_view, 4> kParallel = {"OR", "ORI", "ORP", "ORF"};
    const std::size_t which = kind < 6 ? 0 : static_cast<std::size_t>(kind - 5);
    const auto& names = form.empty() ? kLoads : form == "AND" ? kSeries : kParallel;
    // Edges on one input only: each edge is an input of its own to the logic check.
    return std::string(names[which]) + "\t" + (which >= 2 ? std::string("X0") : Operand());
  }

  // A condition that starts with a load and leaves one result. Only the rung's own condition
  // ends in an inversion: inside a block joined by ANB or ORB an inversion inverts the block
  // alone in IL, but all the power that reaches it in a drawing (the logic check tells them
  // apart, the hand-written cases cover them).
  void Condition(int depth, bool rung = false) {
    if (depth <= 0 || Chance(35)) {
      Emit(Contact(""));
      return;
    }
    if (Chance(50)) {
      Condition(depth - 1);
      const int more = Pick(1, 2);
      for (int i = 0; i < more; ++i) Factor(depth - 1, "AND", "ANB");
      if (rung && Chance(15)) Emit("INV");
    } else {
      Condition(depth - 1);
      const int more = Pick(1, 2);
      for (int i = 0; i < more; ++i) Factor(depth - 1, "OR", "ORB");
    }
  }

  // One more term joined to the result: a single contact in its series or parallel form, or a
  // block of its own joined by ANB / ORB.
  void Factor(int depth, std::string_view form, std::string_view join) {
    if (depth <= 0 || Chance(60)) {
      Emit(Contact(form));
      return;
    }
    Condition(depth - 1);
    Emit(std::string(join));
  }

  // Every output drives an operand of its own: the logic check tells outputs by their lines.
  std::string Output() {
    const int n = outputs_++ % 60;
    switch (Pick(0, 5)) {
      case 0: {
        // Y operands are numbered in octal.
        const std::string octal = std::to_string(n / 8) + std::to_string(n % 8);
        return "SET\tY" + octal;
      }
      case 1:
        return "MOV\tK" + std::to_string(Pick(1, 99)) + "\tD" + std::to_string(100 + n);
      case 2:
        return "ADD\tD1\tK1\tD" + std::to_string(200 + n);
      default:
        return "OUT\tM" + std::to_string(60 + n);
    }
  }

  // Contacts of a branch, then its output or a further branch point.
  void Branch(int depth) {
    const int contacts = Pick(0, 2);
    for (int i = 0; i < contacts; ++i) {
      if (Chance(10)) {
        Emit("INV");
      } else {
        Factor(depth, "AND", "ANB");
      }
    }
    if (depth > 0 && Chance(30)) {
      Tail(depth - 1);
    } else {
      Emit(Output());
    }
  }

  void Tail(int depth) {
    const int branches = depth > 0 ? Pick(1, 3) : Pick(1, 2);
    if (branches == 1) {
      Branch(depth);
      return;
    }
    if (Chance(25)) {
      // Outputs one after the other on the same condition, the last one on contacts of its own.
      for (int i = 1; i < branches; ++i) Emit(Output());
      Branch(depth);
      return;
    }
    for (int i = 0; i < branches; ++i) {
      Emit(i == 0 ? "MPS" : i + 1 == branches ? "MPP" : "MRD");
      Branch(depth);
    }
  }

  void Rung() {
    if (Chance(15)) Emit("P\t" + std::to_string(Pick(0, 31)));
    if (Chance(8)) {
      Emit(Chance(50) ? "EI" : "DI");
      return;
    }
    Condition(2, true);
    Tail(2);
  }

  std::mt19937 random_;
  std::vector<std::string> lines_;
  int outputs_ = 0;
};

}  // namespace

std::vector<std::string> RandomIlProgram(std::uint32_t seed) { return Generator(seed).Program(); }

}  // namespace quarn::decompiler::testing
