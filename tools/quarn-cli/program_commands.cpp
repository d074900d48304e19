#include "tools/quarn-cli/program_commands.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program_model/catalogue.h"
#include "program_model/il_editor.h"
#include "program_model/il_parser.h"
#include "program_model/program_code.h"

namespace quarn::cli {
namespace {

namespace pm = quarn::program_model;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Hex4(unsigned value) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%04X", value & 0xFFFFu);
  return text.data();
}

// The text with the tabs between its fields, every other byte that is no printable ASCII shown
// as \xNN: words that decode to no instruction may carry any byte as an operand letter.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\t' || (byte >= 0x20 && byte < 0x7F)) {
      shown += ch;
    } else {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
      shown += escaped.data();
    }
  }
  return shown;
}

}  // namespace

int RunCheck(const CheckOptions& options, Io& io) {
  std::string content;
  std::string error;
  if (!ReadFileBytes(options.File, pm::kMaxProgramFileBytes, content, error)) {
    io.err << "quarn-cli: " << error << "\n";
    return ExitUsage;
  }
  // A byte-order mark belongs to the file, not to its first instruction: it is set aside while
  // the lines are checked and written back in front of the result.
  const bool marked = std::string_view(content).starts_with(kByteOrderMark);
  if (marked) content.erase(0, kByteOrderMark.size());

  std::vector<std::string> lines = SplitLines(content);
  pm::CleanUpProgram(lines, options.Comment ? pm::WrongLines::Comment : pm::WrongLines::Clear);
  if (marked) io.out << kByteOrderMark;
  for (const std::string& line : lines) io.out << line << '\n';
  return ExitOk;
}

int RunParse(const ParseOptions& options, Io& io) {
  const std::string& line = options.Line;
  const pm::CheckResult check = pm::CheckIlLine(line);
  io.out << check.Code << '\n';
  if (!check.Valid) return ExitRefused;
  const pm::ParseResult parsed = pm::ParseIlLine(pm::CommandText(line));
  const auto words = pm::ImageWords(parsed.Image);
  for (std::size_t i = 0; i < words.size(); ++i) io.out << (i == 0 ? "" : " ") << Hex4(words[i]);
  io.out << '\n';
  return ExitOk;
}

int RunDecode(const DecodeOptions& options, Io& io) {
  const pm::DecodeResult result = pm::DecodeProgramWords(pm::WordsToBytes(options.Words));
  io.out << Printable(result.Decoded.Text) << '\n' << (result.Success ? "ok" : "failed") << '\n';
  return result.Success ? ExitOk : ExitRefused;
}

int RunCatalogue(const CatalogueOptions&, Io& io) {
  const auto& catalogue = pm::InstructionCatalogue();
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const pm::TInstructions& entry = catalogue[i];
    io.out << i << '\t' << entry.Mnemonic << "\t0x" << Hex4(entry.ApiNumber) << '\t'
           << int{entry.Group} << '\t' << entry.Description << '\n';
  }
  return ExitOk;
}

}  // namespace quarn::cli
