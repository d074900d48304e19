/*
 * Builds a bash completion script as text from a CLI11 program's declarations. Each named command
 * with a group gets one arm of a shell case statement, built by Case from what Collect gathers
 * from the command and from its nameless option groups. The program's own options are gathered the
 * same way and are offered only while no command word has been typed.
 */
#include "tools/command_line/bash_completion.h"

#include <sstream>
#include <vector>

#include "tools/command_line/help_formatter.h"

namespace quarn::command_line {
namespace {

// What one command offers. Collect appends to it, so a command and its option groups fill the same
// one.
struct Words {
  std::vector<std::string> Options;      // the names to offer after a '-'
  std::vector<std::string> FileValues;   // options whose value is a file name
  std::vector<std::string> OtherValues;  // options whose value is anything else
  bool FileArguments = false;            // arguments are file names
};

// A case-sensitive substring match: "FILE", "PATH" and "OUTFILE" count, "file" does not.
bool NamesAFile(const std::string& valueName) {
  return valueName.find("FILE") != std::string::npos || valueName.find("PATH") != std::string::npos;
}

// Only long names are offered, so an option with short names alone adds no word. A positional adds
// nothing but the file-argument flag, which stays set once set.
void Collect(const CLI::App& app, Words& words) {
  for (const CLI::Option* opt : app.get_options()) {
    if (opt->get_group().empty()) continue;  // hidden
    if (opt->get_positional()) {
      words.FileArguments = words.FileArguments || NamesAFile(opt->get_name(true, false));
      continue;
    }
    for (const std::string& name : opt->get_lnames()) {
      const std::string option = "--" + name;
      words.Options.push_back(option);
      if (!TakesValue(*opt)) continue;
      (NamesAFile(ValueName(*opt)) ? words.FileValues : words.OtherValues).push_back(option);
    }
  }
  // Nameless subcommands are CLI11's option groups, so their options complete as the command's
  // own.
  for (const CLI::App* group :
       app.get_subcommands([](const CLI::App* sub) { return sub->get_name().empty(); })) {
    Collect(*group, words);
  }
}

std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

// After an option whose value is a file, the arm calls the files helper and returns. After any
// other option that takes a value, it returns with no reply, so option names are not offered where
// a value belongs.
std::string Case(const std::string& pattern, const Words& words, const std::string& files) {
  std::string text = "    " + pattern + ")\n      options=\"" + Join(words.Options, " ") + "\"\n";
  if (words.FileArguments) text += "      files=1\n";
  if (!words.FileValues.empty() || !words.OtherValues.empty()) {
    text += "      case $prev in\n";
    if (!words.FileValues.empty()) {
      text += "        " + Join(words.FileValues, "|") + ") " + files + "; return ;;\n";
    }
    if (!words.OtherValues.empty())
      text += "        " + Join(words.OtherValues, "|") + ") return ;;\n";
    text += "      esac\n";
  }
  return text + "      ;;\n";
}

}  // namespace

std::string BashCompletion(const CLI::App& program) {
  const std::string name = program.get_name();
  // The program quarn-cli gives the function _quarn_cli and the helper _quarn_cli_files.
  std::string function = "_";
  for (const char c : name) function += c == '-' ? '_' : c;
  const std::string files = function + "_files";

  std::vector<std::string> commands;
  std::string cases;
  // A command in no group gets no arm, so the '*' arm gives it no completion.
  for (const CLI::App* command : program.get_subcommands([](const CLI::App* sub) {
         return !sub->get_name().empty() && !sub->get_group().empty();
       })) {
    commands.push_back(command->get_name());
    Words words;
    Collect(*command, words);
    cases += Case(command->get_name(), words, files);
  }
  Words top;
  Collect(program, top);

  // Inside the script, the command is the first word after the program that does not start with
  // '-'.
  std::ostringstream script;
  script << "# bash completion of " << name << ", made from its declarations by '" << name
         << " bash-completion'.\n"
         << files << "() {\n"
         << "  mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
         << "}\n\n"
         << function << "() {\n"
         << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         << "  local command='' options='' files='' i\n"
         << "  COMPREPLY=()\n"
         << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         << "    [[ ${COMP_WORDS[i]} == -* ]] || { command=${COMP_WORDS[i]}; break; }\n"
         << "  done\n"
         << "  if [[ -z $command ]]; then\n"
         << "    if [[ $cur == -* ]]; then options=\"" << Join(top.Options, " ") << "\"\n"
         << "    else options=\"" << Join(commands, " ") << "\"; fi\n"
         << "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         << "    return\n"
         << "  fi\n"
         << "  case $command in\n"
         << cases << "    *) return ;;\n"
         << "  esac\n"
         << "  if [[ $cur == -* ]]; then\n"
         << "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         << "  elif [[ -n $files ]]; then\n"
         << "    " << files << "\n"
         << "  fi\n"
         << "}\n"
         << "complete -o filenames -F " << function << " " << name << "\n";
  return script.str();
}

}  // namespace quarn::command_line
