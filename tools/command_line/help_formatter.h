// The help layout of every Quarn program: "Usage:" with a synopsis made from the declarations,
// the description, the arguments and options with their value names, accepted values and
// defaults, the commands, and the exit statuses. help2man turns the same text into the man page.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace quarn::command_line {

class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
};

// "check [--comment] FILE": the command's name and how it is called. Required options are
// named, optional ones too while there are at most two (beyond that "[OPTIONS]"), a group of
// which exactly one is needed reads "(--pty | --device PATH)", positionals follow.
std::string Synopsis(const CLI::App& app);

// "Usage: quarn-cli check [--comment] FILE" and a line end.
std::string UsageLine(const CLI::App& app);

// The name of an option's value ("FILE", "N"), and whether it takes one (a flag does not).
std::string ValueName(const CLI::Option& opt);
bool TakesValue(const CLI::Option& opt);

// The names of the program and the commands down to `app`: "quarn-cli check".
std::string CommandPath(const CLI::App& app);

// The first paragraph of a description: what a list of commands shows.
std::string Summary(const std::string& description);

// One entry of a list: `name` indented by two, `text` wrapped from `column` (on the next line
// when the name reaches it).
std::string Entry(const std::string& name, const std::string& text, std::size_t column);

// `text` filled into lines of at most `width` columns, each after `indent` spaces; a single LF
// keeps its line break, an empty line separates paragraphs, and a line that starts with a space
// is kept as it stands.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width);

}  // namespace quarn::command_line
