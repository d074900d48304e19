#include "compiler/compile_command.h"

#include <algorithm>
#include <iterator>

#include "compiler/compiler_texts.h"
#include "compiler/ld_to_il.h"

namespace quarn::compiler {

namespace {

CompileOutcome Compile(const ladder::LadderGrid& grid, int maxFragmentBlocks, CompileTrace* trace) {
  TLDtoIL compiler(grid, maxFragmentBlocks, trace);
  compiler.Run();

  CompileOutcome outcome;
  outcome.ErrorCode = compiler.ErrorCode();
  outcome.FragmentCount = compiler.FragmentCount();
  if (outcome.ErrorCode == texts::ErrNone) {
    if (outcome.FragmentCount <= 0) {
      outcome.Message = texts::kTableIsEmpty;
      return outcome;
    }
    outcome.Success = true;
    outcome.Message = std::string(texts::kSuccessPrefix) + std::to_string(outcome.FragmentCount) +
                      std::string(texts::kSuccessSuffix);
    outcome.Lines = compiler.TakeLines();
    outcome.Rungs = compiler.RungSpans();
    if (compiler.LastLine() != texts::kEndLine) outcome.Lines.emplace_back(texts::kEndLine);
    return outcome;
  }
  outcome.Message = texts::ErrorMessage(outcome.ErrorCode);
  if (outcome.ErrorCode > 0) {
    outcome.Message += std::string(texts::kFragmentPrefix) +
                       std::to_string(outcome.FragmentCount + 1) + std::string(texts::kRowPrefix) +
                       std::to_string(compiler.Position().Row);
    outcome.Cursor = compiler.Position();
  }
  return outcome;
}

}  // namespace

CompileOutcome CompileLadder(const ladder::LadderGrid& grid, int maxFragmentBlocks,
                             CompileTrace* trace) {
  // The diagram is about to be replaced in the IL editor: a motor-control block added next must
  // start a rung of its own.
  grid.Events().ResetEntryAnchor();
  if (trace != nullptr && trace->Enabled()) {
    trace->Restart();
    trace->AppendLogLine(texts::kTraceStart);
  }
  return Compile(grid, maxFragmentBlocks, trace);
}

CompileOutcome CompileDiagram(const ladder::LadderGrid& grid, int maxFragmentBlocks) {
  return Compile(grid, maxFragmentBlocks, nullptr);
}

namespace {

// Rungs are in order of both their rows and their lines, and none overlaps another: the rung
// that covers `at` is the last one that starts at or before it, if it reaches that far.
const TRungSpan* FindRung(const std::vector<TRungSpan>& rungs, int at, int TRungSpan::*first,
                          int (*last)(const TRungSpan&)) {
  const auto after =
      std::upper_bound(rungs.begin(), rungs.end(), at,
                       [first](int v, const TRungSpan& rung) { return v < rung.*first; });
  if (after == rungs.begin()) return nullptr;
  const TRungSpan& rung = *std::prev(after);
  return at <= last(rung) ? &rung : nullptr;
}

}  // namespace

const TRungSpan* RungAtRow(const std::vector<TRungSpan>& rungs, int row) {
  return FindRung(rungs, row, &TRungSpan::FirstRow,
                  [](const TRungSpan& rung) { return rung.LastRow; });
}

const TRungSpan* RungOfLine(const std::vector<TRungSpan>& rungs, int line) {
  return FindRung(rungs, line, &TRungSpan::FirstLine,
                  [](const TRungSpan& rung) { return rung.FirstLine + rung.LineCount - 1; });
}

}  // namespace quarn::compiler
