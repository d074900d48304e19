/*
 * Builds quarn-cli's CLI11 program from the command groups, parses one command line and runs what
 * it selects. RunCli declares the program. Each group's Register function then adds its commands
 * through a CommandRegistry, which files each command under the current group title and keeps a
 * run function for it. The help and bash-completion commands, which have no group, are added last.
 * After the parse, RunCli answers those two itself and hands any other command to RunSelected.
 */
#include "tools/quarn-cli/command_registry.h"

#include <array>
#include <ostream>

#include "link/device/device_models.h"
#include "tools/command_line/bash_completion.h"
#include "tools/command_line/help_formatter.h"

namespace quarn::cli {
namespace {

// Keeps quarn-cli's usage status equal to the shared parser's, since outcome.Exit is returned
// unchanged.
static_assert(ExitUsage == command_line::kExitUsage);

// One --help section: its title and the function that registers its commands.
struct Group {
  std::string_view Title;
  void (*Register)(CommandRegistry&);
};

// In the order --help lists them.
constexpr std::array<Group, 6> kGroups = {{
    {"IL programs", &RegisterProgramCommands},
    {"Ladder diagrams", &RegisterLadderCommands},
    {"Compiling ladder diagrams", &RegisterCompilerCommands},
    {"Talking to a controller (or klem-sim) over a serial line", &RegisterLinkCommands},
    {"Debugging a program on a controller", &RegisterDebuggerCommands},
    {"Simulating a program", &RegisterSimulatorCommands},
}};

constexpr std::string_view kDescription =
    "Runs the Quarn workbench's program model, ladder compiler and controller link without the "
    "window: checks IL programs, compiles ladder diagrams, uploads, downloads and reads the "
    "program and state of a KLEM controller over a serial line, and runs a program in the "
    "simulator on simulated time.";

constexpr command_line::ExitMeaning kExits[] = {
    {ExitOk, "success"},
    {ExitRefused, "the input or the controller was refused (see each command)"},
    {ExitUsage, "a usage error, a file that cannot be read or a port that does not open"},
};

constexpr std::string_view kClosing =
    "Run 'quarn-cli COMMAND --help' for the options and exit statuses of a command.";

// `help [COMMAND]`, kept for those who type it rather than --help.
void AddHelpCommand(CLI::App& program, std::string& named) {
  CLI::App* help = program.add_subcommand("help", "print the help of quarn-cli or of a command");
  // An empty group keeps help out of the command list, and also out of the lookup by name below,
  // which finds only commands that have a group.
  help->group("");
  help->add_option("COMMAND", named, "the command");
}

// Prints the bash completion of quarn-cli; the build writes it into the installed file.
CLI::App* AddCompletionCommand(CLI::App& program) {
  CLI::App* completion =
      program.add_subcommand("bash-completion", "print the bash completion script");
  completion->group("");
  return completion;
}

}  // namespace

// Each command is filed under the group set by the last StartGroup. The entry keeps the subcommand
// pointer so that RunSelected can ask whether the parse chose it.
CLI::App& CommandRegistry::AddCommand(const CommandInfo& info, std::function<int(Io&)> run) {
  CLI::App* command =
      program_.add_subcommand(std::string(info.Name), std::string(info.Description));
  command->group(group_);
  command->set_help_all_flag();  // a command's help is all there is to it
  command_line::SetExitStatuses(*command, info.Exits);
  entries_.push_back({command, std::move(run)});
  return *command;
}

std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (const link::TDeviceDescription& model : link::ModelList()) names.push_back(model.ModelName);
  return names;
}

// The first entry whose subcommand the parse marked is run; require_subcommand(1) allows exactly
// one subcommand.
int CommandRegistry::RunSelected(Io& io) const {
  for (const Entry& entry : entries_) {
    if (entry.Command->parsed()) return entry.Run(io);
  }
  return ExitUsage;
}

int RunCli(const Args& argv, Io& io) {
  CLI::App program(std::string(kDescription), "quarn-cli");
  command_line::DeclareProgram(program, kExits, kClosing);
  // The help of every command at once, laid out for help2man, which makes the man page of it.
  program.set_help_all_flag("--help-all", "print the help of every command for help2man")
      ->group("");
  program.require_subcommand(1);

  CommandRegistry registry(program);
  for (const Group& group : kGroups) {
    registry.StartGroup(group.Title);
    group.Register(registry);
  }
  std::string named;
  AddHelpCommand(program, named);
  const CLI::App* completion = AddCompletionCommand(program);

  const command_line::ParseOutcome outcome =
      command_line::ParseArguments(program, argv, io.out, io.err);
  // When the parse failed or printed help or version, its status is the answer and no command
  // runs.
  if (!outcome.Run) return outcome.Exit;
  if (completion->parsed()) {
    io.out << command_line::BashCompletion(program);
    return ExitOk;
  }
  if (program.get_subcommand("help")->parsed()) {
    const CLI::App* shown = &program;
    // The lookup skips commands without a group, so 'help help' and 'help bash-completion' are
    // reported as unknown.
    if (!named.empty()) {
      const auto found = program.get_subcommands([&named](const CLI::App* command) {
        return command->get_name() == named && !command->get_group().empty();
      });
      if (found.empty()) {
        io.err << "quarn-cli: help: unknown command '" << named << "'\n";
        return ExitUsage;
      }
      shown = found.front();
    }
    // Formats the chosen command's help, or the program's, as its own --help would.
    io.out << program.get_formatter()->make_help(shown, command_line::CommandPath(*shown),
                                                 CLI::AppFormatMode::Normal);
    return ExitOk;
  }
  return registry.RunSelected(io);
}

}  // namespace quarn::cli
