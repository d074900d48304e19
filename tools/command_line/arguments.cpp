#include "tools/command_line/arguments.h"

#include <ostream>
#include <vector>

#include "tools/command_line/help_formatter.h"
#include "tools/command_line/version.h"

namespace quarn::command_line {
namespace {

constexpr std::size_t kExitColumn = 6;

// The command the parse was in when it failed: the last one it entered.
const CLI::App& Failing(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands()) {
    if (!sub->get_name().empty()) return Failing(*sub);
  }
  return app;
}

std::string OneOfText(const CLI::App& group) {
  std::string names;
  const auto options = group.get_options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (i > 0) names += i + 1 == options.size() ? " or " : ", ";
    names += options[i]->get_name(false, false);
  }
  return names;
}

bool TakesCommands(const CLI::App& app) {
  return !app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }).empty();
}

// An argument nothing took: an option, a command or one argument too many.
std::string Unexpected(const CLI::App& failed, const std::string& extra) {
  if (extra.starts_with('-')) return "unknown option '" + extra + "'";
  if (TakesCommands(failed) && failed.get_subcommands().empty()) {
    return "unknown command '" + extra + "'";
  }
  return "unexpected argument '" + extra + "'";
}

// "--port: 1 required PATH missing" said as "--port needs a value (PATH)", "--pty was given a
// disallowed flag override" as "--pty takes no value".
std::string MissingValue(const std::string& message) {
  constexpr std::string_view kOverride = " was given a disallowed flag override";
  if (message.ends_with(kOverride)) {
    // CLI11 names the flag without its dashes.
    const std::string flag = message.substr(0, message.size() - kOverride.size());
    return (flag.starts_with('-') ? "" : flag.size() == 1 ? "-" : "--") + flag + " takes no value";
  }
  const std::size_t colon = message.find(": 1 required ");
  const std::size_t missing = message.rfind(" missing");
  if (colon == std::string::npos || missing == std::string::npos || missing < colon) {
    return message;
  }
  const std::size_t type = colon + std::string_view(": 1 required ").size();
  const std::string valueName = message.substr(type, missing - type);
  return message.substr(0, colon) + " needs a value (" + valueName.substr(0, valueName.find(':')) +
         ")";
}

// CLI11's message, said the way the rest of our messages are where it reads poorly.
std::string Message(const CLI::App& failed, const CLI::ParseError& error) {
  const std::vector<std::string> extras = failed.remaining(true);
  if (!extras.empty()) return Unexpected(failed, extras.front());
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    for (const CLI::App* group :
         failed.get_subcommands([](const CLI::App* sub) { return sub->get_name().empty(); })) {
      if (group->get_require_option_min() == 1 && group->get_require_option_max() == 1 &&
          group->count_all() != 1) {
        return (group->count_all() == 0 ? "give one of " : "give only one of ") + OneOfText(*group);
      }
    }
    if (TakesCommands(failed) && failed.get_subcommands().empty()) return "a command is required";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
    return MissingValue(error.what());
  return error.what();
}

}  // namespace

void DeclareProgram(CLI::App& program, std::span<const ExitMeaning> exits,
                    std::string_view closing) {
  program.formatter(std::make_shared<HelpFormatter>());
  // "--comment=1" is a mistake, not a way to set a flag.
  program.option_defaults()->disable_flag_override();
  program.set_help_flag("-h,--help", "print this help and exit");
  program.set_version_flag("--version", program.get_name() + " " + std::string(Version()),
                           "print the version and exit");
  SetExitStatuses(program, exits, closing);
}

void SetExitStatuses(CLI::App& app, std::span<const ExitMeaning> exits, std::string_view closing) {
  std::string footer = "Exit status:\n";
  for (const ExitMeaning& exit : exits) {
    footer += Entry(std::to_string(exit.Code), std::string(exit.Meaning), kExitColumn);
  }
  if (!closing.empty()) footer += "\n" + Wrap(std::string(closing), 0, 79);
  footer.pop_back();  // the help adds the line end of the last line
  app.footer(footer);
}

ParseOutcome ParseArguments(CLI::App& program, std::span<const std::string> args, std::ostream& out,
                            std::ostream& err) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  try {
    program.parse(reversed);
    return {true, 0};
  } catch (const CLI::CallForHelp&) {
    out << program.help();
  } catch (const CLI::CallForAllHelp&) {
    out << program.help("", CLI::AppFormatMode::All);
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
  } catch (const CLI::ParseError& error) {
    const CLI::App& failed = Failing(program);
    err << CommandPath(program) << ": ";
    if (&failed != &program) err << failed.get_name() << ": ";
    err << Message(failed, error) << '\n'
        << UsageLine(failed) << "Run '" << CommandPath(failed)
        << " --help' for more information.\n";
    return {false, kExitUsage};
  }
  return {false, 0};
}

}  // namespace quarn::command_line
