#include "tools/quarn-cli/compiler_commands.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "compiler/compile_command.h"
#include "compiler/compile_trace.h"
#include "ladder/ladder_file.h"
#include "ladder/ladder_grid.h"
#include "ladder/ladder_texts.h"
#include "shell/common_datas.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {
namespace {

// The trace lines, each ended by CR LF as in debug.log.
class FileTrace final : public compiler::CompileTrace {
 public:
  explicit FileTrace(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {}
  bool Open() const { return file_.is_open(); }
  bool Enabled() const override { return file_.good(); }
  void AppendLogLine(std::string_view text) override { file_ << text << "\r\n"; }
  void Restart() override {}

 private:
  std::ofstream file_;
};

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
  if (trace && !trace->Enabled()) {
    io.err << "quarn-cli: cannot write " << tracePath << "\n";
    return ExitUsage;
  }
  for (const std::string& line : outcome.Lines) io.out << line << '\n';
  io.err << outcome.Message << '\n';
  return outcome.Success ? ExitOk : ExitRefused;
}

}  // namespace quarn::cli
