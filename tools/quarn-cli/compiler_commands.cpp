#include "tools/quarn-cli/compiler_commands.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "compiler/compile_trace.h"
#include "decompiler/il_to_ld.h"
#include "ladder/ladder_file.h"
#include "ladder/ladder_grid.h"
#include "ladder/ladder_texts.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "motor/model_register_names.h"
#include "program_model/il_editor.h"
#include "shell/common_datas.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {
namespace {

// The trace lines, each ended by CR LF as in debug.log.
class FileTrace final : public compiler::CompileTrace {
 public:
  // Truncates any existing file; RunCompile checks whether it opened before compiling.
  explicit FileTrace(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {}
  bool Open() const { return file_.is_open(); }
  // Tracing stays on only while every write has succeeded, and RunCompile checks this after the
  // compile.
  bool Enabled() const override { return file_.good(); }
  void AppendLogLine(std::string_view text) override { file_ << text << "\r\n"; }
  void Restart() override {}

 private:
  std::ofstream file_;
};

// The file's lines as SplitLines gives them, with each one's number in the file beside it, so
// that a message names the line the user sees in an editor.
struct NumberedLines {
  std::vector<std::string> Lines;
  std::vector<int> Numbers;
};

// Lines and Numbers stay the same length, and the count goes up at every LF, dropped empty lines
// included. For example, "A\n\r\nB" gives lines A and B with numbers 1 and 3.
NumberedLines SplitNumberedLines(const std::string& content) {
  NumberedLines numbered;
  std::size_t start = 0;
  int number = 1;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    if (stop > start) {
      numbered.Lines.emplace_back(content, start, stop - start);
      numbered.Numbers.push_back(number);
    }
    start = end + 1;
    ++number;
  }
  return numbered;
}

}  // namespace

int RunCompile(const CompileOptions& options, Io& io) {
  const std::string& tracePath = options.Trace;
  CliLadderEvents events(io.err);
  ladder::LadderGrid grid(events);
  if (const int status = LoadLadderFile(options.File, grid, events); status != ExitOk)
    return status;

  std::optional<FileTrace> trace;
  if (!tracePath.empty()) {
    trace.emplace(tracePath);
    if (!trace->Open()) {
      io.err << "quarn-cli: cannot write " << tracePath << "\n";
      return ExitUsage;
    }
  }
  const compiler::CompileOutcome outcome = compiler::CompileLadder(
      grid, shell::TCommonDatas{}.MaxFragmentBlocks, trace ? &*trace : nullptr);
  // A trace write that failed during the compile makes this a usage error, and the compiled lines
  // are not printed.
  if (trace && !trace->Enabled()) {
    io.err << "quarn-cli: cannot write " << tracePath << "\n";
    return ExitUsage;
  }
  for (const std::string& line : outcome.Lines) io.out << line << '\n';
  io.err << outcome.Message << '\n';
  return outcome.Success ? ExitOk : ExitRefused;
}

int RunIlToLd(const IlToLdOptions& options, Io& io) {
  std::string content;
  std::string error;
  if (!ReadFileBytes(options.File, program_model::kMaxProgramFileBytes, content, error)) {
    io.err << "quarn-cli: " << error << "\n";
    return ExitUsage;
  }
  ladder::NoRegisterNames noRegisters;
  motor::ModelRegisterNames modelRegisters;
  const ladder::RegisterNames* registers = &noRegisters;
  // With a model named, the entry of ModelList with that name is selected and its register names
  // are used in the drawing; without one, no register names are used.
  if (!options.Model.empty()) {
    for (const link::TDeviceDescription& model : link::ModelList()) {
      if (model.ModelName == options.Model) link::SelectModel(model);
    }
    registers = &modelRegisters;
  }
  const NumberedLines numbered = SplitNumberedLines(content);
  ladder::LadderGrid grid;
  const decompiler::IlToLdOutcome outcome =
      decompiler::DrawIlProgram(numbered.Lines, *registers, grid, numbered.Numbers);
  if (outcome.Success) io.out << ladder::LadderFileText(grid);
  io.err << outcome.Message << '\n';
  return outcome.Success ? ExitOk : ExitRefused;
}

}  // namespace quarn::cli
