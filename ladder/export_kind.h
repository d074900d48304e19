// What kind of file a diagram is exported to, told by the name's ending (any letter case): the
// printed pages as a PDF, or the whole diagram as one picture, PNG or SVG.
#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::ladder {

enum class ExportKind { Pdf, Png, Svg };

inline std::optional<ExportKind> ExportKindOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ending(fileName.substr(dot + 1));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ending == "pdf") return ExportKind::Pdf;
  if (ending == "png") return ExportKind::Png;
  if (ending == "svg") return ExportKind::Svg;
  return std::nullopt;
}

}  // namespace quarn::ladder
