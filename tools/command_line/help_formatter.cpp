/*
 * Lays out CLI11 help and usage text at 79 columns. make_help writes the usage line built by
 * SynopsisTail, then Body. Body holds the description, the positionals, the named options, the
 * commands listed under their groups, and the footer. In All mode, make_help repeats the synopsis
 * and Body for each command. Entry and Wrap do the filling, and TypeParts splits CLI11's type name
 * into the value name and the check texts that HelpText adds in parentheses. Options and commands
 * with an empty group are hidden everywhere.
 */
#include "tools/command_line/help_formatter.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace quarn::command_line {
namespace {

// Entry names start after kIndent spaces, and their text starts at kOptionColumn or kCommandColumn
// unless the name reaches it. A synopsis names up to kMostNamedOptionals optional options before
// it writes [OPTIONS] instead.
constexpr std::size_t kWidth = 79;
constexpr std::size_t kIndent = 2;
constexpr std::size_t kOptionColumn = 24;   // descriptions of options and arguments
constexpr std::size_t kCommandColumn = 26;  // summaries in the list of commands
constexpr std::size_t kMostNamedOptionals = 2;

// Compared by pointer, so only this app's own help, help-all and version options match. They are
// kept out of the synopsis and listed after all other options.
bool IsHelpOrVersion(const CLI::App& app, const CLI::Option* opt) {
  return opt == app.get_help_ptr() || opt == app.get_help_all_ptr() || opt == app.get_version_ptr();
}

// Option groups: CLI11 keeps them as commands without a name.
std::vector<const CLI::App*> OptionGroups(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App* sub) { return sub->get_name().empty(); });
}

// A disabled command is left out of the lists, of the synopsis's COMMAND and of the All help.
std::vector<const CLI::App*> Commands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App* sub) {
    return !sub->get_name().empty() && !sub->get_group().empty() && !sub->get_disabled();
  });
}

bool ExactlyOne(const CLI::App& group) {
  return group.get_require_option_min() == 1 && group.get_require_option_max() == 1;
}

// The options of a command, but those in no group: they are hidden.
std::vector<const CLI::Option*> Options(const CLI::App& app, bool positional) {
  return app.get_options([positional](const CLI::Option* opt) {
    return opt->get_positional() == positional && !opt->get_group().empty();
  });
}

// The type name holds the value name, then the description of each check after a ':'.
std::vector<std::string> TypeParts(const CLI::Option& opt) {
  // The type name "N:1 to 255" gives {"N", "1 to 255"}. An empty type name gives no parts, so
  // ValueName is then empty.
  std::vector<std::string> parts;
  std::istringstream text(opt.get_type_name());
  for (std::string part; std::getline(text, part, ':');) parts.push_back(part);
  return parts;
}

// CLI11 marks an option that takes any number of values with a most-items count of
// expected_max_vector_size.
bool Repeats(const CLI::Option& opt) {
  return opt.get_items_expected_max() >= CLI::detail::expected_max_vector_size;
}

// "--trace FILE", "--comment", "FILE", "WORD...".
std::string Usage(const CLI::Option& opt) {
  if (opt.get_positional()) return opt.get_name(true, false) + (Repeats(opt) ? "..." : "");
  // The first long name is preferred, so an option declared as -v, --verbose reads "--verbose".
  std::string name =
      opt.get_lnames().empty() ? "-" + opt.get_snames().front() : "--" + opt.get_lnames().front();
  if (TakesValue(opt)) name += " " + ValueName(opt);
  return name;
}

// "-h, --help", "--id N".
std::string HelpName(const CLI::Option& opt) {
  if (opt.get_positional()) return Usage(opt);
  std::string names;
  for (const std::string& name : opt.get_snames()) names += (names.empty() ? "-" : ", -") + name;
  for (const std::string& name : opt.get_lnames()) names += (names.empty() ? "--" : ", --") + name;
  if (TakesValue(opt)) names += " " + ValueName(opt);
  return names;
}

// The description, then what it accepts, its default and whether it is required.
std::string HelpText(const CLI::Option& opt) {
  std::vector<std::string> notes;
  const std::vector<std::string> parts = TypeParts(opt);
  for (std::size_t i = 1; i < parts.size(); ++i) notes.push_back(parts[i]);
  // Only an option that takes a value shows its default; a flag never does.
  if (TakesValue(opt) && !opt.get_default_str().empty()) {
    notes.push_back("default " + opt.get_default_str());
  }
  // A required positional is shown bare in the synopsis instead, so it gets no note here.
  if (opt.get_required() && !opt.get_positional()) notes.emplace_back("required");
  std::string text = opt.get_description();
  // Notes join as "Port (1 to 255; default 7; required)". With no description, the text starts at
  // "(" with no space before it.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    text += (i == 0 ? (text.empty() ? "(" : " (") : "; ") + notes[i];
  }
  return notes.empty() ? text : text + ")";
}

std::string Section(const std::string& title, const std::vector<const CLI::Option*>& opts) {
  if (opts.empty()) return {};
  std::string text = "\n" + title + ":\n";
  for (const CLI::Option* opt : opts) text += Entry(HelpName(*opt), HelpText(*opt), kOptionColumn);
  return text;
}

// The options of the command and of its groups, help and version last.
std::vector<const CLI::Option*> ListedOptions(const CLI::App& app) {
  // Options of the groups come first, group by group, then the command's own options.
  std::vector<const CLI::Option*> listed;
  for (const CLI::App* group : OptionGroups(app)) {
    for (const CLI::Option* opt : Options(*group, false)) listed.push_back(opt);
  }
  std::vector<const CLI::Option*> last;
  for (const CLI::Option* opt : Options(app, false)) {
    (IsHelpOrVersion(app, opt) ? last : listed).push_back(opt);
  }
  listed.insert(listed.end(), last.begin(), last.end());
  return listed;
}

// The help after the usage line: description, arguments, options, commands, exit statuses.
std::string Body(const CLI::App& app, const std::string& optionsTitle) {
  std::string text;
  if (!app.get_description().empty()) text += Wrap(app.get_description(), 0, kWidth);
  text += Section("Arguments", Options(app, true));
  text += Section(optionsTitle, ListedOptions(app));
  // Group titles keep the order in which each first appears, so commands of one group are listed
  // together even when they are declared apart.
  std::vector<std::string> groups;
  for (const CLI::App* command : Commands(app)) {
    if (std::find(groups.begin(), groups.end(), command->get_group()) == groups.end()) {
      groups.push_back(command->get_group());
    }
  }
  for (const std::string& group : groups) {
    text += "\n" + group + ":\n";
    for (const CLI::App* command : Commands(app)) {
      if (command->get_group() == group) {
        text += Entry(Synopsis(*command), Summary(command->get_description()), kCommandColumn);
      }
    }
  }
  // The footer has no final line end because SetExitStatuses drops it, so one is added here.
  if (!app.get_footer().empty()) text += "\n" + app.get_footer() + "\n";
  return text;
}

std::string SynopsisTail(const CLI::App& app) {
  // Parts come in a fixed order: the choices of exactly-one groups, required named options,
  // optional ones, COMMAND, then positionals. Options of any other group join the optional ones.
  std::string tail;
  std::vector<std::string> optional;
  for (const CLI::App* group : OptionGroups(app)) {
    std::string choice;
    for (const CLI::Option* opt : Options(*group, false)) {
      if (ExactlyOne(*group)) {
        choice += (choice.empty() ? "(" : " | ") + Usage(*opt);
      } else {
        optional.push_back(Usage(*opt));
      }
    }
    if (!choice.empty()) tail += " " + choice + ")";
  }
  for (const CLI::Option* opt : Options(app, false)) {
    if (IsHelpOrVersion(app, opt)) continue;
    if (opt->get_required()) {
      tail += " " + Usage(*opt);
    } else {
      optional.push_back(Usage(*opt));
    }
  }
  // Three or more optional options read " [OPTIONS]"; two read " [--a] [--b N]".
  if (optional.size() > kMostNamedOptionals) {
    tail += " [OPTIONS]";
  } else {
    for (const std::string& usage : optional) tail += " [" + usage + "]";
  }
  if (!Commands(app).empty()) {
    // COMMAND goes unbracketed when the app requires a subcommand.
    tail += app.get_require_subcommand_min() > 0 ? " COMMAND" : " [COMMAND]";
  }
  for (const CLI::Option* opt : Options(app, true)) {
    tail += " " + (opt->get_required() ? Usage(*opt) : "[" + Usage(*opt) + "]");
  }
  return tail;
}

}  // namespace

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode mode) const {
  // Here the name CLI11 passes heads the usage line, while UsageLine builds the name from the
  // parents.
  std::string text = make_usage(app, name) + Body(*app, "Options");
  if (mode != CLI::AppFormatMode::All) return text;
  // Every command after the program, for help2man: a line "*Name*" starts a section of the man
  // page, and "Options:" would move the command's options into the program's own section.
  for (const CLI::App* command : Commands(*app)) {
    const std::string path = name + " " + command->get_name();
    text += "\n*" + path + "*\n" + path + SynopsisTail(*command) + "\n\n" +
            Body(*command, "Options of " + command->get_name());
  }
  return text;
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
  return "Usage: " + name + SynopsisTail(*app) + "\n";
}

std::string UsageLine(const CLI::App& app) {
  return "Usage: " + CommandPath(app) + SynopsisTail(app) + "\n";
}

std::string Entry(const std::string& name, const std::string& text, std::size_t column) {
  std::string line = std::string(kIndent, ' ') + name;
  if (text.empty()) return line + "\n";
  // When the name plus two spaces fits before the column, the name replaces the start of the first
  // wrapped line. For example, "  --id N" (8 characters) at column 24 keeps 16 of the 24 leading
  // spaces. Otherwise the text starts on the next line.
  if (line.size() + 2 <= column) {
    const std::string wrapped = Wrap(text, column, kWidth);
    return line + wrapped.substr(line.size());
  }
  return line + "\n" + Wrap(text, column, kWidth);
}

std::string ValueName(const CLI::Option& opt) {
  const std::vector<std::string> parts = TypeParts(opt);
  return parts.empty() ? std::string() : parts.front();
}

// A flag expects at most zero values.
bool TakesValue(const CLI::Option& opt) { return opt.get_expected_max() > 0; }

std::string Synopsis(const CLI::App& app) { return app.get_name() + SynopsisTail(app); }

std::string CommandPath(const CLI::App& app) {
  const CLI::App* parent = app.get_parent();
  // A command check under the program quarn-cli gives "quarn-cli check".
  return parent == nullptr ? app.get_name() : CommandPath(*parent) + " " + app.get_name();
}

std::string Summary(const std::string& description) {
  // The description is cut at the first empty line; a description with no empty line is returned
  // whole, line breaks included.
  return description.substr(0, description.find("\n\n"));
}

std::string Wrap(const std::string& text, std::size_t indent, std::size_t width) {
  std::string wrapped;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A line that starts with a space is laid out already (a table under a paragraph).
    if (line.starts_with(' ')) {
      wrapped += std::string(indent, ' ') + line + "\n";
      continue;
    }
    std::string current(indent, ' ');
    bool empty = true;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // A word breaks the line only when the line already holds a word, so a word longer than the
      // width stands alone on an overlong line.
      if (!empty && current.size() + 1 + word.size() > width) {
        wrapped += current + "\n";
        current.assign(indent, ' ');
        empty = true;
      }
      current += (empty ? "" : " ") + word;
      empty = false;
    }
    // An empty input line gives an empty output line without the indent, which keeps paragraphs
    // apart.
    wrapped += (empty ? std::string() : current) + "\n";
  }
  return wrapped;
}

}  // namespace quarn::command_line
