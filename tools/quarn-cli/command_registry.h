// The commands of quarn-cli, declared once with CLI11: each command's options, their value
// names, accepted values and defaults, its description and exit statuses. --help, COMMAND --help,
// the man page and the bash completion are all made from these declarations.
//
// Adding a command (say `simulate`) takes a declaration and a function:
//   1. In its group's header (simulator_commands.h; a new group gets a header of its own), a
//      plain struct of the command's options and `int RunSimulate(const SimulateOptions&, Io&)`.
//      The function is the command: no CLI11 in it, tested with string streams.
//   2. In the group's registration file (simulator_registration.cpp), one declaration:
//        constexpr CommandInfo kSimulate = {"simulate", "Runs ...\n\nMore ...", kSimulateExits};
//        auto [command, options] = registry.Add<SimulateOptions>(kSimulate, &RunSimulate);
//        command.add_option("--cycles", options.Cycles, "scans to run")
//            ->type_name("N")->transform(command_line::InRange(1, 1000000));
//      Checks come from tools/command_line/option_checks.h; a value name with FILE or PATH in it
//      makes the completion offer file names.
//      Checks come after ->transform (they write a number back in decimal, as they read it).
//   3. For a new group only: declare its Register...Commands function below and list it in
//      kGroups in command_registry.cpp, where the order of --help comes from.
//   4. A row in the table of CliHelp.EveryCommandHasItsOwnHelp (tests/cli/cli_test.cpp) and a
//      section in docs/cli.md.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_line/arguments.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::cli {

struct CommandInfo {
  std::string_view Name;
  // What the command does: the first paragraph is the line of the command list; the whole text
  // opens COMMAND --help.
  std::string_view Description;
  std::span<const command_line::ExitMeaning> Exits;
};

template <typename Options>
struct Declared {
  CLI::App& Command;  // takes the command's options and arguments
  Options& Values;    // where the parse writes them
};

class CommandRegistry {
 public:
  explicit CommandRegistry(CLI::App& program) : program_(program) {}

  // Commands added from now on are listed under `title` in --help.
  void StartGroup(std::string_view title) { group_ = title; }

  // Declares a command that runs `run` with the options the parse filled in.
  template <typename Options>
  Declared<Options> Add(const CommandInfo& info, int (*run)(const Options&, Io&)) {
    auto options = std::make_shared<Options>();
    CLI::App& command = AddCommand(info, [options, run](Io& io) { return run(*options, io); });
    return {command, *options};
  }

  // Runs the command the parse selected.
  int RunSelected(Io& io) const;

 private:
  CLI::App& AddCommand(const CommandInfo& info, std::function<int(Io&)> run);

  struct Entry {
    CLI::App* Command;
    std::function<int(Io&)> Run;
  };
  CLI::App& program_;
  std::string group_;
  std::vector<Entry> entries_;
};

// The groups, each in its registration file.
void RegisterProgramCommands(CommandRegistry& registry);
void RegisterLadderCommands(CommandRegistry& registry);
void RegisterCompilerCommands(CommandRegistry& registry);
void RegisterLinkCommands(CommandRegistry& registry);
void RegisterDebuggerCommands(CommandRegistry& registry);

struct LinkOptions;
// --port, --id, --model, --settings and --log: the options every command that talks to a
// controller takes.
void AddLinkOptions(CLI::App& command, LinkOptions& options);
void RegisterSimulatorCommands(CommandRegistry& registry);

// The controller models --model accepts, by name ("KLEM-B").
std::vector<std::string> ModelNames();

// Exit status 2 as most commands mean it.
inline constexpr command_line::ExitMeaning kUsageOrFileError = {
    ExitUsage,
    "a usage error (the message names the option or argument) or a file that cannot "
    "be read (the message names it)"};

}  // namespace quarn::cli
