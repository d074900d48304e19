#include "decompiler/il_rung_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "compiler/compiler_texts.h"
#include "decompiler/decompiler_texts.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"
#include "program_model/il_parser.h"
#include "program_model/program_code.h"

namespace quarn::decompiler {
namespace {

using namespace program_model;

// One instruction line, split at blanks and tabs.
struct Instruction {
  const TInstructions* Entry = nullptr;
  std::array<std::string, 4> Operands;  // the words after the mnemonic, as written
  std::size_t OperandCount = 0;
  int Line = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words after the first one; a valid line has at most four. Walks the characters itself:
// every line of a long program passes here.
void ReadOperands(std::string_view text, Instruction& instruction) {
  std::size_t at = 0;
  const auto skip = [&](bool blank) {
    while (at < text.size() && IsBlank(text[at]) == blank) ++at;
  };
  skip(true);
  skip(false);  // the mnemonic
  while (instruction.OperandCount < instruction.Operands.size()) {
    skip(true);
    if (at == text.size()) break;
    const std::size_t start = at;
    skip(false);
    instruction.Operands[instruction.OperandCount++] = std::string(text.substr(start, at - start));
  }
}

bool StandsAlone(std::string_view mnemonic) {
  const auto& list = compiler::texts::kStandAloneMnemonics;
  return std::find(list.begin(), list.end(), mnemonic) != list.end();
}

// A cell holds a contact in its load form; the compiler derives the series and parallel forms
// from its place in the rung. The load form of a comparison: "AND=" and "OR=" are "LD=",
// "DAND<" is "DLD<".
std::string ComparisonLoadForm(const TInstructions& entry) {
  std::string mnemonic = entry.Mnemonic;
  if (entry.LogicKind == LogicCompareSeries || entry.LogicKind == LogicCompareParallel) {
    const std::string_view form = entry.LogicKind == LogicCompareSeries ? "AND" : "OR";
    mnemonic.replace(mnemonic.find(form), form.size(), "LD");
  }
  return mnemonic;
}

// The catalogue entry of a contact's cell by its element kind (LD, LDI, LDP, LDF): AND, ANI, OR,
// ORP ... stand for these in a cell.
const TInstructions& PlainContactEntry(std::uint8_t kind) {
  static const std::array<const TInstructions*, 4> kEntries = {
      &FindInstructionByElementKind(EkLD), &FindInstructionByElementKind(EkLDI),
      &FindInstructionByElementKind(EkLDP), &FindInstructionByElementKind(EkLDF)};
  switch (kind) {
    case EkLDI:
      return *kEntries[1];
    case EkLDP:
      return *kEntries[2];
    case EkLDF:
      return *kEntries[3];
    default:
      return *kEntries[0];
  }
}

Contact ContactOf(const Instruction& instruction) {
  Contact contact;
  const TInstructions& entry = *instruction.Entry;
  const bool plain = entry.LogicKind == LogicLoad || entry.LogicKind == LogicSeries ||
                     entry.LogicKind == LogicParallel;
  contact.Entry = plain ? &PlainContactEntry(entry.ElementKind)
                        : &CatalogueEntryByMnemonic(ComparisonLoadForm(entry));
  contact.Operand1 = instruction.Operands[0];
  contact.Operand2 = instruction.Operands[1];
  contact.Line = instruction.Line;
  return contact;
}

Series SeriesOf(Contact contact) {
  Series series;
  // Room for the contacts that usually follow in series.
  series.Items.reserve(4);
  series.Items.push_back(Item{std::move(contact), {}});
  return series;
}

// b after a in series: a's items, then b's (a parallel block of b stays one item).
void AppendSeries(Series& a, Series&& b) {
  for (Item& item : b.Items) a.Items.push_back(std::move(item));
}

// The rows of a condition put in parallel: a block of rows gives its rows, anything else is one.
void AppendRows(std::vector<Series>& rows, Series&& condition) {
  if (condition.Items.size() == 1 && condition.Items.front().IsParallel()) {
    for (Series& row : condition.Items.front().Rows) rows.push_back(std::move(row));
  } else {
    rows.push_back(std::move(condition));
  }
}

Series InParallel(Series&& a, Series&& b) {
  Item block;
  AppendRows(block.Rows, std::move(a));
  AppendRows(block.Rows, std::move(b));
  Series series;
  series.Items.push_back(std::move(block));
  return series;
}

// An inversion in the series itself (not inside a block of parallel rows).
bool HasInversion(const Series& series) {
  return std::any_of(series.Items.begin(), series.Items.end(), [](const Item& item) {
    return !item.IsParallel() && item.Element.Entry->ElementKind == EkINV;
  });
}

int FirstLineOf(const Series& series) {
  const Item& first = series.Items.front();
  return first.IsParallel() ? FirstLineOf(first.Rows.front()) : first.Element.Line;
}

class Reader {
 public:
  explicit Reader(const RungSink& sink) : sink_(sink) {}
  std::optional<LineFault> Run(const std::vector<std::string>& lines);

 private:
  // The accumulator or a block-stack entry: a condition being built, or a branch point with the
  // contacts that follow it and that no output has taken yet.
  struct Value {
    bool IsPoint = false;
    Series Condition;
    Node* Point = nullptr;
  };

  bool Fail(int line, std::string_view reason) {
    if (!fault_) fault_ = LineFault{line, reason};
    return false;
  }
  bool Step(Instruction& instruction);
  bool Load(const Instruction& instruction);
  bool InSeries(Contact contact);
  bool InParallel(const Instruction& instruction);
  bool JoinBlocks(const Instruction& instruction);
  bool StoreBranch(const Instruction& instruction);
  bool ReadBranch(const Instruction& instruction, bool pop);
  // Takes the instruction's operands.
  bool AddOutput(Instruction& instruction);
  bool AddLabel(const Instruction& instruction);
  bool Commit(int line);
  bool BranchDone() const;
  bool RungComplete() const;
  bool CheckBranchDone(int line);
  bool FinishRung();
  bool Normalise(Node& node);
  void StartRung(int line);
  // Empties the rung, keeping the room its lists took for the next one.
  void ResetRung();

  std::optional<Value> acc_;
  std::vector<Value> blocks_;
  struct Stored {
    Node* Point;
    int Line;
  };
  std::vector<Stored> stored_;
  bool inRung_ = false;
  bool inTail_ = false;
  Rung rung_;
  std::vector<Label> labels_;
  const RungSink& sink_;
  std::optional<LineFault> fault_;
};

std::optional<LineFault> Reader::Run(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size() && !fault_; ++i) {
    const std::string_view text = CommandText(InstructionLine(lines[i]));
    const int line = static_cast<int>(i);
    if (std::all_of(text.begin(), text.end(), IsBlank)) continue;
    const ParseResult parsed = ParseIlLine(text);
    if (parsed.Code != IlValid) {
      Fail(line, texts::kNotAnInstruction);
      break;
    }
    Instruction instruction;
    instruction.Entry = &CatalogueEntryByApi(ImageWord(parsed.Image, 0));
    ReadOperands(text, instruction);
    instruction.Line = line;
    Step(instruction);
  }
  if (!fault_) {
    if (!stored_.empty()) {
      Fail(stored_.back().Line, texts::kMpsWithoutMpp);
    } else if (inRung_) {
      if (RungComplete()) {
        FinishRung();
      } else if (acc_ && !acc_->Condition.Empty()) {
        Fail(FirstLineOf(acc_->Condition), texts::kWithoutOutput);
      } else {
        Fail(rung_.FirstLine, texts::kWithoutOutput);
      }
    }
  }
  if (!fault_ && !labels_.empty()) {
    // Labels after the last rung mark the end of the program: they go in front of an END.
    Instruction end;
    end.Entry = &CatalogueEntryByMnemonic(compiler::texts::kEndLine);
    end.Line = labels_.back().Line;
    AddOutput(end);
    FinishRung();
  }
  return fault_;
}

bool Reader::Step(Instruction& instruction) {
  const TInstructions& entry = *instruction.Entry;
  const std::string_view mnemonic = entry.Mnemonic;
  switch (entry.LogicKind) {
    case LogicLoad:
    case LogicCompareLoad:
      return Load(instruction);
    case LogicSeries:
    case LogicCompareSeries:
    case LogicInvert:
      if (!acc_) return Fail(instruction.Line, texts::kNoCondition);
      return InSeries(ContactOf(instruction));
    case LogicParallel:
    case LogicCompareParallel:
      return InParallel(instruction);
    case LogicBlock:
      if (mnemonic == "ANB" || mnemonic == "ORB") return JoinBlocks(instruction);
      if (mnemonic == "MPS") return StoreBranch(instruction);
      return ReadBranch(instruction, mnemonic == "MPP");
    case LogicCoil:
    case LogicApply:
      return AddOutput(instruction);
    case LogicLabel:
      return AddLabel(instruction);
    case LogicNop:
      return true;
    default:
      return Fail(instruction.Line, texts::kNotAnInstruction);
  }
}

void Reader::StartRung(int line) {
  ResetRung();
  std::swap(rung_.Labels, labels_);
  rung_.FirstLine = rung_.Labels.empty() ? line : rung_.Labels.front().Line;
  inRung_ = true;
  inTail_ = false;
}

void Reader::ResetRung() {
  rung_.Labels.clear();
  rung_.Condition.Items.clear();
  rung_.Tail.Branches.clear();
  rung_.FirstLine = 0;
}

bool Reader::Load(const Instruction& instruction) {
  if (!inRung_) StartRung(instruction.Line);
  if (acc_) blocks_.push_back(std::move(*acc_));
  acc_ = Value{false, SeriesOf(ContactOf(instruction)), nullptr};
  return true;
}

bool Reader::InSeries(Contact contact) {
  acc_->Condition.Items.push_back(Item{std::move(contact), {}});
  return true;
}

bool Reader::InParallel(const Instruction& instruction) {
  if (!acc_) return Fail(instruction.Line, texts::kNoCondition);
  if (acc_->IsPoint) return Fail(instruction.Line, texts::kParallelToBranch);
  acc_->Condition =
      decompiler::InParallel(std::move(acc_->Condition), SeriesOf(ContactOf(instruction)));
  return true;
}

bool Reader::JoinBlocks(const Instruction& instruction) {
  if (!acc_) return Fail(instruction.Line, texts::kNoCondition);
  if (blocks_.empty()) return Fail(instruction.Line, texts::kNoBlockToJoin);
  const bool series = instruction.Entry->Mnemonic == "ANB";
  if (acc_->IsPoint || (!series && blocks_.back().IsPoint)) {
    return Fail(instruction.Line, texts::kBlockOfBranch);
  }
  Value block = std::move(blocks_.back());
  if (series && HasInversion(acc_->Condition)) {
    // An inversion inverts what stands left of it on the rung: a block with one of its own can
    // only go first, ahead of a condition that holds none.
    if (block.IsPoint || HasInversion(block.Condition)) {
      return Fail(instruction.Line, texts::kInversionInBlock);
    }
    std::swap(block.Condition, acc_->Condition);
  }
  blocks_.pop_back();
  if (series) {
    AppendSeries(block.Condition, std::move(acc_->Condition));
  } else {
    block.Condition =
        decompiler::InParallel(std::move(block.Condition), std::move(acc_->Condition));
  }
  acc_ = std::move(block);
  return true;
}

// The accumulator becomes a branch point before an output or MPS. The first time in a rung the
// condition loaded so far is the rung's; later a condition loaded on its own after the rung's
// outputs starts the next rung.
bool Reader::Commit(int line) {
  if (acc_->IsPoint) {
    if (!blocks_.empty()) return Fail(line, texts::kBlocksNotJoined);
    return true;
  }
  if (!inTail_) {
    if (!blocks_.empty()) return Fail(line, texts::kBlocksNotJoined);
    rung_.Condition = std::move(acc_->Condition);
    inTail_ = true;
    acc_ = Value{true, {}, &rung_.Tail};
    return true;
  }
  if (!stored_.empty() || blocks_.size() != 1 || !blocks_.front().IsPoint) {
    return Fail(line, texts::kBlocksNotJoined);
  }
  if (!blocks_.front().Condition.Empty()) {
    return Fail(FirstLineOf(blocks_.front().Condition), texts::kWithoutOutput);
  }
  Series condition = std::move(acc_->Condition);
  const int firstLine = FirstLineOf(condition);
  blocks_.clear();
  acc_ = Value{true, {}, &rung_.Tail};
  if (!FinishRung()) return false;
  StartRung(firstLine);
  rung_.Condition = std::move(condition);
  inTail_ = true;
  acc_ = Value{true, {}, &rung_.Tail};
  return true;
}

bool Reader::StoreBranch(const Instruction& instruction) {
  if (!acc_) return Fail(instruction.Line, texts::kNoCondition);
  if (!Commit(instruction.Line)) return false;
  Value& point = *acc_;
  if (!point.Condition.Empty()) {
    Branch branch;
    branch.Condition = std::move(point.Condition);
    branch.Next = std::make_unique<Node>();
    Node* next = branch.Next.get();
    point.Point->Branches.push_back(std::move(branch));
    point = Value{true, {}, next};
  }
  stored_.push_back(Stored{point.Point, instruction.Line});
  return true;
}

bool Reader::BranchDone() const {
  return acc_ && acc_->IsPoint && acc_->Condition.Empty() && blocks_.empty();
}

bool Reader::RungComplete() const { return inTail_ && stored_.empty() && BranchDone(); }

// Contacts after the last output of a branch would be lost when the branch ends.
bool Reader::CheckBranchDone(int line) {
  if (BranchDone()) return true;
  if (acc_ && acc_->IsPoint && blocks_.empty()) {
    return Fail(FirstLineOf(acc_->Condition), texts::kWithoutOutput);
  }
  return Fail(line, texts::kBlocksNotJoined);
}

bool Reader::ReadBranch(const Instruction& instruction, bool pop) {
  if (stored_.empty()) return Fail(instruction.Line, texts::kNoMps);
  if (!CheckBranchDone(instruction.Line)) return false;
  acc_ = Value{true, {}, stored_.back().Point};
  if (pop) stored_.pop_back();
  return true;
}

bool Reader::AddOutput(Instruction& instruction) {
  Output output;
  output.Entry = instruction.Entry;
  output.Operands = std::move(instruction.Operands);
  output.Line = instruction.Line;
  // END, FEND, SRET ... take no condition: after a finished rung they stand on the rail.
  if (StandsAlone(output.Entry->Mnemonic) && (!inRung_ || RungComplete())) {
    if (inRung_ && !FinishRung()) return false;
    StartRung(instruction.Line);
    rung_.Tail.Branches.push_back(Branch{{}, std::move(output), nullptr});
    inTail_ = true;
    acc_ = Value{true, {}, &rung_.Tail};
    return true;
  }
  if (!acc_) return Fail(instruction.Line, texts::kNoCondition);
  if (!Commit(instruction.Line)) return false;
  Value& point = *acc_;
  Branch branch;
  if (point.Condition.Empty()) {
    branch.Out = std::move(output);
    point.Point->Branches.push_back(std::move(branch));
    return true;
  }
  // Contacts after a branch point and then an output: the output's condition is a new point,
  // where the next contacts continue.
  branch.Condition = std::move(point.Condition);
  branch.Next = std::make_unique<Node>();
  branch.Next->Branches.push_back(Branch{{}, std::move(output), nullptr});
  Node* next = branch.Next.get();
  point.Point->Branches.push_back(std::move(branch));
  point = Value{true, {}, next};
  return true;
}

bool Reader::AddLabel(const Instruction& instruction) {
  if (inRung_) {
    if (!RungComplete()) return Fail(instruction.Line, texts::kLabelInsideRung);
    if (!FinishRung()) return false;
  }
  Label label;
  label.Mnemonic = instruction.Entry->Mnemonic;
  label.Operand = instruction.Operands.front();
  label.Line = instruction.Line;
  labels_.push_back(std::move(label));
  return true;
}

// Branch points with one branch are no branch points; a branch without contacts that leads to a
// branch point gives its branches to the point it leaves (both are the same condition).
bool Reader::Normalise(Node& node) {
  bool spliced = false;
  for (Branch& branch : node.Branches) {
    if (!branch.Next) continue;
    if (!Normalise(*branch.Next)) return false;
    if (branch.Next->Branches.empty()) {
      return Fail(FirstLineOf(branch.Condition), texts::kWithoutOutput);
    }
    if (branch.Next->Branches.size() == 1) {
      Branch only = std::move(branch.Next->Branches.front());
      AppendSeries(branch.Condition, std::move(only.Condition));
      branch.Out = std::move(only.Out);
      branch.Next = std::move(only.Next);
    }
    spliced = spliced || (branch.Next && branch.Condition.Empty());
  }
  if (!spliced) return true;
  std::vector<Branch> branches;
  for (Branch& branch : node.Branches) {
    if (branch.Next && branch.Condition.Empty()) {
      for (Branch& inner : branch.Next->Branches) branches.push_back(std::move(inner));
    } else {
      branches.push_back(std::move(branch));
    }
  }
  node.Branches = std::move(branches);
  return true;
}

bool Reader::FinishRung() {
  if (!Normalise(rung_.Tail)) return false;
  if (rung_.Tail.Branches.empty()) return Fail(rung_.FirstLine, texts::kWithoutOutput);
  if (rung_.Tail.Branches.size() == 1) {
    // One branch: its contacts continue the rung's condition.
    Branch only = std::move(rung_.Tail.Branches.front());
    AppendSeries(rung_.Condition, std::move(only.Condition));
    if (only.Next) {
      rung_.Tail = std::move(*only.Next);
    } else {
      rung_.Tail.Branches.front() = Branch{{}, std::move(only.Out), nullptr};
    }
  }
  if (std::optional<LineFault> fault = sink_(rung_)) {
    fault_ = fault;
    return false;
  }
  ResetRung();
  acc_.reset();
  blocks_.clear();
  inRung_ = false;
  inTail_ = false;
  return true;
}

}  // namespace

std::optional<LineFault> ReadIlRungs(const std::vector<std::string>& lines, const RungSink& sink) {
  return Reader(sink).Run(lines);
}

}  // namespace quarn::decompiler
