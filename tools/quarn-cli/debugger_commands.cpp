#include "tools/quarn-cli/debugger_commands.h"

#include <iostream>
#include <iterator>

#include "debugger/debug_script.h"
#include "program_model/il_editor.h"

namespace quarn::cli {
namespace {

// Messages of the debugger's panel (a refused operand, ...) go where the script's output goes.
class CliDebugEvents final : public debugger::TDebugEvents {
 public:
  explicit CliDebugEvents(std::ostream& out) : out_(out) {}
  void MessageBox(const std::string& text) override { out_ << text << "\n"; }

 private:
  std::ostream& out_;
};

// The script's lines, empty ones kept so that a message names a line as an editor counts it:
// a file, or standard input for "-". LF ends a line, a CR before it is dropped.
bool ReadScript(const std::string& name, std::vector<std::string>& lines, Io& io) {
  std::string content;
  std::string error;
  if (name == "-") {
    content.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!ReadFileBytes(name, program_model::kMaxProgramFileBytes, content, error)) {
    io.err << "quarn-cli: debug: " << error << "\n";
    return false;
  }
  lines = SplitLines(content, true);
  return true;
}

}  // namespace

int RunDebug(const DebugOptions& options, Io& io) {
  std::vector<std::string> script;
  if (!ReadScript(options.Script, script, io)) return ExitUsage;
  // The whole script is read before the controller is touched.
  const debugger::TScriptParse parse = debugger::ParseDebugScript(script);
  if (!parse.Error.empty()) {
    io.err << "quarn-cli: debug: " << parse.Error << "\n";
    return ExitUsage;
  }
  debugger::TScriptOptions script_options;
  script_options.WaitRun = std::chrono::milliseconds(options.WaitRunMs);
  if (!options.Program.empty()) {
    // Read as the workbench's editor loads a program, so the lines are those an upload sends.
    const program_model::ProgramFile file = program_model::ReadProgramFile(options.Program);
    std::string error;
    if (file.Read) script_options.Program = debugger::ProgramOfLines(file.Lines, error);
    if (!file.Read || !script_options.Program) {
      io.err << "quarn-cli: debug: " << (file.Read ? options.Program + ": " + error : file.Error)
             << "\n";
      return ExitUsage;
    }
  }

  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  CliLink link(options.Link, datas, io.out);
  CliDebugEvents events(io.out);
  // Goes before the link it works on; its end leaves the controller out of debugging.
  debugger::TDebug debug(link.Session(), link.Transfer(), events);
  if (const int code = Connect(link, true, io); code != ExitOk) return code;
  debugger::TDebugScript runner(
      debug, link.Session(), link.Transfer(),
      [&link](const std::function<bool()>& done, std::chrono::milliseconds limit) {
        return link.RunUntil(done, limit);
      },
      io.out, script_options);
  const bool done = runner.Run(parse.Commands);
  link.Session().Disconnect();
  return done ? ExitOk : ExitRefused;
}

}  // namespace quarn::cli
