// The command lines of the compiler's commands.
#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/compiler_commands.h"

namespace quarn::cli {
namespace {

// Pairs each exit code that compile can end with with the text that describes it in the command's
// help.
constexpr command_line::ExitMeaning kCompileExits[] = {
    {ExitOk, "compiled: the IL on stdout, the window's message on stderr"},
    {ExitRefused,
     "the compiler refused the diagram (its message on stderr, nothing on stdout), or the reader "
     "refused the file"},
    {ExitUsage, "a usage error, a file that cannot be read or a trace that cannot be written"},
};
// The help quotes 1000 as the default of the block limit, so this text has to change whenever that
// default does.
constexpr CommandInfo kCompile = {
    "compile",
    "Compile an LD file to IL as \"Compile LD to IL\" does, rung by rung; the IL goes to stdout, "
    "one instruction a line with a final END.\n\n"
    "The block limit is the default of \"Maximum blocks in a fragment\" (1000).",
    kCompileExits};

constexpr command_line::ExitMeaning kIlToLdExits[] = {
    {ExitOk, "drawn: the diagram in the LD file format on stdout, the message on stderr"},
    {ExitRefused,
     "a line cannot be drawn (the message names it on stderr, nothing on stdout), or the file "
     "holds no instruction"},
    {ExitUsage, "a usage error or a file that cannot be read"},
};
constexpr CommandInfo kIlToLd = {
    "il-to-ld",
    "Draw an IL file as a ladder diagram as \"IL to LD\" does; the LD file goes to stdout.\n\n"
    "Compiling the diagram gives back the lines the compiler wrote, or lines of the same logic for "
    "IL written by hand; a line no rung can draw stops the drawing with a message naming it.",
    kIlToLdExits};

}  // namespace

void RegisterCompilerCommands(CommandRegistry& registry) {
  // Add ties the options struct to RunCompile and hands back the command together with that
  // struct; each add_option below writes its parsed value into a field of `options`.
  auto [command, options] = registry.Add<CompileOptions>(kCompile, &RunCompile);
  command
      .add_option("--trace", options.Trace,
                  "write the compiler's trace (the lines of debug.log) to FILE")
      ->type_name("FILE");
  // The positional file is required, so a command line without it is a usage error before
  // RunCompile runs.
  command.add_option("FILE.ld", options.File, "the LD file")->required();

  // The bindings take new names because a second structured binding cannot declare `command` and
  // `options` again in the same scope.
  auto [drawing, drawn] = registry.Add<IlToLdOptions>(kIlToLd, &RunIlToLd);
  drawing
      .add_option("--model", drawn.Model,
                  "label operands with the registers of this model and annotate MOV boxes, as "
                  "the window does with the model selected")
      ->type_name("NAME")
      ->transform(command_line::OneOf(ModelNames()));
  drawing.add_option("FILE.il", drawn.File, "the IL file")->required();
}

}  // namespace quarn::cli
