// Declaring a program's command line and parsing it, the same way for every Quarn program:
// --help and --version, exit status 0 after them, and exit status 2 with a message that names
// the option or argument and the usage of the command that failed.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace quarn::command_line {

inline constexpr int kExitUsage = 2;

struct ExitMeaning {
  int Code;
  std::string_view Meaning;
};

// The help layout, "-h, --help" and "--version" ("NAME VERSION"), the exit statuses and a
// closing line of the help (may be empty). Call it before adding commands and option groups:
// they take the help layout, the help flag and the option defaults from the program.
void DeclareProgram(CLI::App& program, std::span<const ExitMeaning> exits,
                    std::string_view closing = {});

// The "Exit status:" section of the help, then `closing` (may be empty).
void SetExitStatuses(CLI::App& app, std::span<const ExitMeaning> exits,
                     std::string_view closing = {});

struct ParseOutcome {
  bool Run = false;  // the arguments were taken: go on
  int Exit = 0;      // otherwise the exit status (help and version printed, or an error)
};

// Parses `args` (without the program's name). Help and version go to `out`; an error goes to
// `err` as "PROGRAM: COMMAND: message", then the command's usage line and where to read more.
ParseOutcome ParseArguments(CLI::App& program, std::span<const std::string> args, std::ostream& out,
                            std::ostream& err);

}  // namespace quarn::command_line
