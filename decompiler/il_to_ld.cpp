#include "decompiler/il_to_ld.h"

#include <algorithm>

#include "decompiler/decompiler_texts.h"
#include "decompiler/il_rung_reader.h"
#include "decompiler/rung_layout.h"
#include "ladder/ladder_editor.h"

namespace quarn::decompiler {
namespace {

// A faulty line is quoted in the message; a very long one only in part.
constexpr std::size_t kQuotedLength = 60;

IlToLdOutcome Failure(const std::vector<std::string>& lines, std::span<const int> lineNumbers,
                      int line, std::string_view reason) {
  std::string quoted =
      line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : std::string();
  std::replace(quoted.begin(), quoted.end(), '\t', ' ');
  quoted.erase(
      std::remove_if(quoted.begin(), quoted.end(), [](char c) { return c == '\r' || c == '\n'; }),
      quoted.end());
  if (quoted.size() > kQuotedLength) quoted = quoted.substr(0, kQuotedLength) + "...";
  IlToLdOutcome outcome;
  outcome.FaultLine = line;
  const int number = line < static_cast<int>(lineNumbers.size())
                         ? lineNumbers[static_cast<std::size_t>(line)]
                         : line + 1;
  outcome.Message = std::string(texts::kFailedPrefix) + std::to_string(number) + " \"" + quoted +
                    "\": " + std::string(reason);
  return outcome;
}

bool HoldsAnything(const ladder::LadderGrid& grid) {
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (!grid.Text(row, col).empty()) return true;
      const ladder::TLDMLayers& layers = grid.Layers(row, col);
      if (!layers.Cmd.empty() || !layers.Lbl.empty()) return true;
      if (!layers.Kinds.empty() && !(col == ladder::BusColumn && layers.Kinds == "CommonBus;")) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

IlToLdOutcome DrawIlProgram(const std::vector<std::string>& lines,
                            const ladder::RegisterNames& registers, ladder::LadderGrid& drawing,
                            std::span<const int> lineNumbers) {
  ladder::LadderGrid grid;
  ladder::LadderEditor editor(grid, registers);
  // Nothing is hovered while a program is drawn.
  editor.SetHoverPreview(false);
  int row = 0;
  int rungs = 0;
  // Each rung is drawn as soon as it is read. A wider rung adds columns at the end, which moves
  // the outputs above it so that they still end in the last column.
  const auto draw = [&](const Rung& rung) -> std::optional<LineFault> {
    const RungExtent extent = MeasureRung(rung);
    if (extent.Columns > ladder::MaxColumns) return LineFault{extent.WidestLine, texts::kTooWide};
    // One empty row stays under the last rung, as the editor keeps one.
    const int rows = row + extent.Rows + 1;
    if (rows > ladder::MaxRows) return LineFault{rung.FirstLine, texts::kTooManyRows};
    while (grid.ColCount() < extent.Columns) grid.AddColumn(ladder::ColumnMode::AtEnd);
    while (grid.RowCount() < rows) grid.AppendRow();
    if (!PlaceRung(editor, rung, row)) return LineFault{rung.FirstLine, texts::kNotDrawn};
    row += extent.Rows;
    ++rungs;
    return std::nullopt;
  };
  if (const std::optional<LineFault> fault = ReadIlRungs(lines, draw)) {
    return Failure(lines, lineNumbers, fault->Line, fault->Reason);
  }
  IlToLdOutcome outcome;
  if (rungs == 0) {
    outcome.Message = texts::kEmptyProgram;
    return outcome;
  }
  // The diagram takes the rows and columns; the cursor and selection are the target's own.
  drawing.AssignDiagram(std::move(grid));
  outcome.Success = true;
  outcome.RungCount = rungs;
  outcome.Message = std::string(texts::kSuccessPrefix) + std::to_string(rungs) +
                    std::string(texts::kSuccessSuffix);
  return outcome;
}

IlToLdOutcome ConvertIlToLadder(const std::vector<std::string>& lines,
                                const ladder::RegisterNames& registers, ladder::LadderGrid& grid,
                                const ReplaceConsent& mayReplace) {
  ladder::LadderGrid drawing;
  IlToLdOutcome outcome = DrawIlProgram(lines, registers, drawing);
  if (!outcome.Success) return outcome;
  const auto agreed = [&] {
    if (mayReplace) return mayReplace();
    return grid.Events().AskQuestion(texts::kReplaceDiagram, ladder::QuestionKind::YesNo);
  };
  if (HoldsAnything(grid) && !agreed()) {
    outcome.Success = false;
    outcome.Message.clear();
    return outcome;
  }
  ladder::LadderGrid::EditStep step(grid, texts::kStepIlToLd);
  grid.AssignDiagram(std::move(drawing));
  return outcome;
}

}  // namespace quarn::decompiler
