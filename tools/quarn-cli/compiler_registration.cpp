// The command lines of the compiler's commands.
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/compiler_commands.h"

namespace quarn::cli {
namespace {

constexpr command_line::ExitMeaning kCompileExits[] = {
    {ExitOk, "compiled: the IL on stdout, the window's message on stderr"},
    {ExitRefused,
     "the compiler refused the diagram (its message on stderr, nothing on stdout), or the reader "
     "refused the file"},
    {ExitUsage, "a usage error, a file that cannot be read or a trace that cannot be written"},
};
constexpr CommandInfo kCompile = {
    "compile",
    "Compile an LD file to IL as \"Compile LD to IL\" does, rung by rung; the IL goes to stdout, "
    "one instruction a line with a final END.\n\n"
    "The block limit is the default of \"Maximum blocks in a fragment\" (1000).",
    kCompileExits};

}  // namespace

void RegisterCompilerCommands(CommandRegistry& registry) {
  auto [command, options] = registry.Add<CompileOptions>(kCompile, &RunCompile);
  command
      .add_option("--trace", options.Trace,
                  "write the compiler's trace (the lines of debug.log) to FILE")
      ->type_name("FILE");
  command.add_option("FILE.ld", options.File, "the LD file")->required();
}

}  // namespace quarn::cli
