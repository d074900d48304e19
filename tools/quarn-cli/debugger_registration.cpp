// The command line of quarn-cli debug.
#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/debugger_commands.h"

namespace quarn::cli {
namespace {

// At ExitRefused the script stops at the refused command, so the commands after it are never sent.
constexpr command_line::ExitMeaning kDebugExits[] = {
    {ExitOk, "every command of the script succeeded"},
    {ExitRefused,
     "the controller or the link refused a command (its message printed; the script ends "
     "there): no answer, a program that cannot be read back, no RUN in time, a value out of "
     "range, an operand the controller cannot read or write"},
    {ExitUsage,
     "a usage or script error (the message names the line), a file that cannot be read or a "
     "port that does not open"},
};

// This list of commands is help text only; RunDebug parses the script with
// debugger::ParseDebugScript, so the two must be kept in step by hand.
constexpr CommandInfo kDebug = {
    "debug",
    "Debug the program on the controller with a script: one command a line, each printing its "
    "result.\n\n"
    "Commands: start (read the program back, wait for RUN, start the session: 'suspended at "
    "N: TEXT'), step [K] ('at N: TEXT' each), break K LINE|off, resume, suspend, wait [MS] "
    "('suspended at N: TEXT' or 'running'), print OP... ('OP=VALUE'; DD10 the 32-bit pair), "
    "force OP VALUE (X Y M: 0/1; T C D A B: the value), cancel OP (T and C), stop. Blank lines "
    "and lines beginning with # are skipped. The script is read whole before anything is sent; "
    "the session ends when it does. See docs/debugging.md.",
    kDebugExits};

}  // namespace

void RegisterDebuggerCommands(CommandRegistry& registry) {
  auto [command, options] = registry.Add<DebugOptions>(kDebug, &RunDebug);
  // Fills options.Link with the port, id, model, settings and log options that every link command
  // shares.
  AddLinkOptions(command, options.Link);
  command
      .add_option("--program", options.Program,
                  "take this IL file as the controller's program instead of reading it back")
      ->type_name("FILE");
  // The range caps the wait at one day: 24 × 60 × 60 × 1000 = 86,400,000 ms; the captured default
  // lets the help show 60000.
  command.add_option("--wait-run", options.WaitRunMs, "how long start waits for RUN")
      ->type_name("MS")
      ->transform(command_line::InRange(0, 86'400'000))
      ->capture_default_str();
  // "-" is kept as the name, and ReadScript then reads standard input in place of a file.
  command.add_option("SCRIPT", options.Script, "the script: a file, or - for standard input")
      ->required();
}

}  // namespace quarn::cli
