/*
 * Compares the editor's IL lines with the lines a controller gave back and formats the outcome.
 * Each side's lines become instructions keyed by their parsed image, or by their blank-collapsed
 * text when they do not parse. A Myers shortest edit script lines the two sequences up, and an
 * index-by-index pairing takes over when more than kMaxEdits insertions and removals would be
 * needed. TDifferenceCollector walks the steps in order and turns each run of removals and
 * insertions between kept instructions into differences, which ComparisonReport then writes out
 * with the shared texts.
 */
#include "monitor/program_compare.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "monitor/monitor_texts.h"
#include "program_model/il_parser.h"

namespace quarn::monitor {
namespace {

// Beyond this many inserted, left out or changed instructions the programs are compared index
// by index: the lining up costs time and memory with the square of it, and so many differences
// are no longer a few instructions out of place.
constexpr int kMaxEdits = 200;

// One instruction of a program: its comparison key, its display text, and the input line it came
// from.
struct TInstruction {
  std::string Key;    // what makes two instructions the same
  std::string Shown;  // the code, its fields separated by single blanks
  // Index into the input lines, so skipped comment and blank lines still count.
  int Row = -1;
};

// Joins the blank- or tab-separated fields with single blanks and drops leading and trailing ones,
// so "  LD\t\tX0 " gives "LD X0". An empty or all-blank input gives an empty string.
std::string Collapsed(std::string_view code) {
  std::string text;
  std::size_t i = 0;
  while (i < code.size()) {
    const std::size_t start = code.find_first_not_of(" \t", i);
    if (start == std::string_view::npos) break;
    // On the last field find_first_of gives npos, and the min turns that into the end of the text.
    const std::size_t end = std::min(code.find_first_of(" \t", start), code.size());
    if (!text.empty()) text += ' ';
    text += code.substr(start, end - start);
    i = end;
  }
  return text;
}

// Lines whose InstructionLine is empty are skipped, so an instruction's position in the result is
// the instruction index that differences report.
std::vector<TInstruction> Instructions(const std::vector<std::string>& lines) {
  std::vector<TInstruction> program;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::string_view line = program_model::InstructionLine(lines[row]);
    if (line.empty()) continue;
    const std::string_view code = program_model::CommandText(line);
    TInstruction instruction;
    instruction.Shown = Collapsed(code);
    const program_model::ParseResult parsed = program_model::ParseIlLine(code);
    // A parsed line is known by its image; the leading byte keeps texts and images apart.
    instruction.Key = parsed.Code == program_model::IlValid
                          ? '\1' + std::string(parsed.Image.begin(), parsed.Image.end())
                          : '\2' + instruction.Shown;
    instruction.Row = static_cast<int>(row);
    program.push_back(std::move(instruction));
  }
  return program;
}

// One step of an edit script from a (the editor) to b (the controller): Keep moves on in both,
// EditorOnly only in a, ControllerOnly only in b.
enum class TStep : std::uint8_t { Keep, EditorOnly, ControllerOnly };

// The shortest way from a to b in kept, left-out and inserted instructions (Myers' algorithm),
// when it takes at most kMaxEdits of the latter two; nothing otherwise.
std::optional<std::vector<TStep>> ShortestScript(const std::vector<TInstruction>& a,
                                                 const std::vector<TInstruction>& b) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  // Bounds the edit count d. When n + m is at most kMaxEdits, a path is always found, because n +
  // m edits always suffice.
  const int most = std::min(n + m, kMaxEdits);
  const int offset = most + 1;
  // Covers diagonals -most-1..most+1 through k + offset. For n=3 and m=2, most=5 and offset=6, so
  // v has 13 entries and k=-6 lands on index 0.
  std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
  const auto at = [&](std::vector<int>& row, int k) -> int& {
    return row[static_cast<std::size_t>(k + offset)];
  };
  // trace[d]: the furthest x on each diagonal after d - 1 edits.
  std::vector<std::vector<int>> trace;
  // The snapshot is pushed before round d changes v, which is why trace[d] holds the state after d
  // - 1 edits.
  for (int d = 0; d <= most; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      // Going down comes from diagonal k+1 by a step in y (an instruction only the controller
      // has). Otherwise the path comes from k-1 by a step in x (one only the editor has). At k ==
      // -d only down is possible, at k == d only right.
      const bool down = k == -d || (k != d && at(v, k - 1) < at(v, k + 1));
      int x = down ? at(v, k + 1) : at(v, k - 1) + 1;
      int y = x - k;
      // Follows the run of equal keys along the diagonal, where y = x - k.
      while (x < n && y < m &&
             a[static_cast<std::size_t>(x)].Key == b[static_cast<std::size_t>(y)].Key) {
        ++x;
        ++y;
      }
      at(v, k) = x;
      // The script is complete only when both programs are used up (x == n and y == m).
      if (x < n || y < m) continue;
      // Found: walk back through the trace.
      std::vector<TStep> steps;
      // For each edit e, counting back from d, trace[e] tells which diagonal the path came from.
      // The run of Keeps after that edit is pushed, then the edit itself, so the steps come out
      // backwards and are reversed at the end.
      for (int e = d; e > 0; --e) {
        std::vector<int>& before = trace[static_cast<std::size_t>(e)];
        const int kk = x - y;
        const bool wasDown = kk == -e || (kk != e && at(before, kk - 1) < at(before, kk + 1));
        const int prevK = wasDown ? kk + 1 : kk - 1;
        const int prevX = at(before, prevK);
        const int prevY = prevX - prevK;
        for (; x > prevX && y > prevY; --x, --y) steps.push_back(TStep::Keep);
        steps.push_back(wasDown ? TStep::ControllerOnly : TStep::EditorOnly);
        x = prevX;
        y = prevY;
      }
      // The run of equal instructions at the very start, reached in round 0.
      for (; x > 0 && y > 0; --x, --y) steps.push_back(TStep::Keep);
      std::reverse(steps.begin(), steps.end());
      return steps;
    }
  }
  // Reached only when n + m exceeds kMaxEdits and no script of at most kMaxEdits edits exists.
  return std::nullopt;
}

// Instruction i of a against instruction i of b.
std::vector<TStep> IndexByIndex(const std::vector<TInstruction>& a,
                                const std::vector<TInstruction>& b) {
  // A differing pair gives EditorOnly then ControllerOnly, which the collector pairs as one
  // changed instruction. The longer side's tail becomes instructions missing on the other side.
  std::vector<TStep> steps;
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i].Key == b[i].Key) {
      steps.push_back(TStep::Keep);
    } else {
      steps.push_back(TStep::EditorOnly);
      steps.push_back(TStep::ControllerOnly);
    }
  }
  steps.insert(steps.end(), a.size() - common, TStep::EditorOnly);
  steps.insert(steps.end(), b.size() - common, TStep::ControllerOnly);
  return steps;
}

// Runs of left-out and inserted instructions between two kept ones: as many as pair up are
// changed instructions, the rest are missing on one side.
class TDifferenceCollector {
 public:
  TDifferenceCollector(const std::vector<TInstruction>& a, const std::vector<TInstruction>& b,
                       std::vector<TProgramDifference>& out)
      : a_(a), b_(b), out_(out) {}

  // ia_ and ib_ advance with every step that consumes their side, so they stay the positions in a
  // and b. A Keep first flushes the pending runs.
  void Take(TStep step) {
    switch (step) {
      case TStep::Keep:
        Flush();
        ++ia_;
        ++ib_;
        break;
      case TStep::EditorOnly:
        editorRun_.push_back(ia_++);
        break;
      case TStep::ControllerOnly:
        controllerRun_.push_back(ib_++);
        break;
    }
  }

  // Pairs the j-th removed instruction with the j-th inserted one. Runs editor [4,5] and
  // controller [4] give one change (4 against 4) and one instruction 5 missing in the controller.
  // Both runs are cleared afterwards.
  void Flush() {
    for (std::size_t j = 0; j < std::max(editorRun_.size(), controllerRun_.size()); ++j) {
      TProgramDifference difference;
      if (j < editorRun_.size()) {
        const int i = editorRun_[j];
        const TInstruction& instruction = a_[static_cast<std::size_t>(i)];
        difference.EditorIndex = i;
        difference.EditorRow = instruction.Row;
        difference.Editor = instruction.Shown;
      }
      if (j < controllerRun_.size()) {
        const int i = controllerRun_[j];
        difference.ControllerIndex = i;
        difference.Controller = b_[static_cast<std::size_t>(i)].Shown;
      }
      out_.push_back(std::move(difference));
    }
    editorRun_.clear();
    controllerRun_.clear();
  }

 private:
  const std::vector<TInstruction>& a_;
  const std::vector<TInstruction>& b_;
  std::vector<TProgramDifference>& out_;
  int ia_ = 0;
  int ib_ = 0;
  std::vector<int> editorRun_;
  std::vector<int> controllerRun_;
};

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

// Numbers the line by the editor's index, or by the controller's when the instruction is missing
// in the editor. The controller's index is added only when both exist and differ.
std::string DifferenceLine(const TProgramDifference& d) {
  const bool inEditor = d.EditorIndex >= 0;
  const bool inController = d.ControllerIndex >= 0;
  std::string line(texts::kInstruction);
  line += std::to_string(inEditor ? d.EditorIndex : d.ControllerIndex);
  if (inEditor && inController && d.ControllerIndex != d.EditorIndex) {
    line += std::string(texts::kControllersIndex) + std::to_string(d.ControllerIndex) + ")";
  }
  line += ": ";
  line += inEditor ? std::string(texts::kEditorSide) + Quoted(d.Editor)
                   : std::string(texts::kMissingInEditor);
  line += ", ";
  line += inController ? std::string(texts::kControllerSide) + Quoted(d.Controller)
                       : std::string(texts::kMissingInController);
  return line;
}

}  // namespace

TProgramComparison CompareProgram(const std::vector<std::string>& editor,
                                  const std::vector<std::string>& controller) {
  const std::vector<TInstruction> a = Instructions(editor);
  const std::vector<TInstruction> b = Instructions(controller);
  TProgramComparison comparison;
  comparison.EditorCount = static_cast<int>(a.size());
  comparison.ControllerCount = static_cast<int>(b.size());
  const std::optional<std::vector<TStep>> shortest = ShortestScript(a, b);
  const std::vector<TStep> steps = shortest ? *shortest : IndexByIndex(a, b);
  TDifferenceCollector collector(a, b, comparison.Differences);
  for (const TStep step : steps) collector.Take(step);
  // Without this last Flush, a run of differences at the end of the programs would be lost.
  collector.Flush();
  // Only the differences decide sameness, not the two counts.
  comparison.Same = comparison.Differences.empty();
  return comparison;
}

// With shown = 0 no difference is listed, only the head and "... and N more".
std::string ComparisonReport(const TProgramComparison& comparison, std::size_t shown) {
  if (comparison.Same) return std::string(texts::kSame);
  const std::size_t count = comparison.Differences.size();
  std::string report(texts::kDifferentHead);
  report += count == 1 ? std::string(texts::kDifferenceCount1)
                       : " (" + std::to_string(count) + std::string(texts::kDifferenceCountN);
  for (std::size_t i = 0; i < count && i < shown; ++i) {
    report += '\n' + DifferenceLine(comparison.Differences[i]);
  }
  if (count > shown) {
    report += '\n' + std::string(texts::kMore) + std::to_string(count - shown) +
              std::string(texts::kMoreTail);
  }
  return report;
}

}  // namespace quarn::monitor
