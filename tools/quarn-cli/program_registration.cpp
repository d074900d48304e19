// The command lines of the program-model commands.
#include <charconv>

#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/program_commands.h"

namespace quarn::cli {
namespace {

// ExitOk covers files full of wrong lines too. The usage and file entry is the one shared by the
// program commands.
constexpr command_line::ExitMeaning kCheckExits[] = {
    {ExitOk, "the file was read, whatever its lines hold: wrong lines are part of the result"},
    kUsageOrFileError,
};
constexpr CommandInfo kCheck = {
    "check",
    "Clean up an IL file and print the result, one line each. Empty lines and wrong lines are "
    "removed; with --comment wrong lines are kept as comment lines that say what is wrong.\n\n"
    "The file is handled as bytes: CR LF line ends read as LF, bytes that are not UTF-8 and NUL "
    "bytes are kept, lines of any length are accepted, and a UTF-8 byte-order mark is set aside "
    "while the lines are checked and written back in front of the result.",
    kCheckExits};

constexpr command_line::ExitMeaning kParseExits[] = {
    {ExitOk, "the line is a valid instruction"},
    {ExitRefused, "the check code is not 0"},
    kUsageOrFileError,
};
// The codes in the help are those CheckIlLine returns and RunParse prints, so the help must follow
// any change to them.
constexpr CommandInfo kParse = {
    "parse",
    "Print the line's check code, and for code 0 its 21 image words.\n\n"
    "Codes: 0 valid, 1 to 4 the wrong operand, 5 too few operands, 6 wrong command, 7 empty line "
    "or text after an instruction without operands, 8 comment line, 9 text after the last "
    "operand. The image words are those sent to the controller, in hexadecimal.",
    kParseExits};

constexpr command_line::ExitMeaning kDecodeExits[] = {
    {ExitOk, "the words decode to an instruction"},
    {ExitRefused,
     "decoding failed: a wrong word count, an unknown instruction code or operand letters no "
     "program can hold"},
    kUsageOrFileError,
};
constexpr CommandInfo kDecode = {
    "decode",
    "Decode the hexadecimal words of one stored instruction into an IL line, then 'ok' or "
    "'failed'.\n\n"
    "The words are those the controller returns when its program is read back (17 on every "
    "built-in model), each with or without 0x.",
    kDecodeExits};

// catalogue refuses nothing, so only usage errors can change its exit code.
constexpr command_line::ExitMeaning kCatalogueExits[] = {{ExitOk, "always"}, kUsageOrFileError};
constexpr CommandInfo kCatalogue = {
    "catalogue",
    "List the instruction catalogue, one entry a line, tab-separated: index, mnemonic, API "
    "number, group, description.",
    kCatalogueExits};

// A 16-bit word in hexadecimal, with or without 0x; rewritten in decimal for the parse.
CLI::Validator HexWord() {
  // Strips an optional 0x, parses base 16 and rewrites the input in decimal so it converts into a
  // 16-bit word. "0x1A2B" becomes "6699". "12345" fails because 0x12345 > 0xFFFF; "0x", "-1" and
  // "12G" also fail.
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::string_view digits = input;
        if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
        unsigned value = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
        if (digits.empty() || error != std::errc{} || stop != end || value > 0xFFFFu) {
          // Returning a non-empty string makes the parser reject the argument with this text.
          return "'" + input + "' is not a 16-bit hexadecimal word";
        }
        input = std::to_string(value);
        return {};
      },
      "0 to FFFF");
}

}  // namespace

void RegisterProgramCommands(CommandRegistry& registry) {
  {
    auto [command, options] = registry.Add<CheckOptions>(kCheck, &RunCheck);
    command.add_flag("--comment", options.Comment,
                     "keep wrong lines as comment lines that say what is wrong");
    command.add_option("FILE", options.File, "the IL file")->required();
  }
  {
    auto [command, options] = registry.Add<ParseOptions>(kParse, &RunParse);
    command.add_option("LINE", options.Line, "one IL line (fields separated by tabs or spaces)")
        ->required();
  }
  {
    auto [command, options] = registry.Add<DecodeOptions>(kDecode, &RunDecode);
    // WORD takes one or more words, and HexWord is applied to each one separately.
    command.add_option("WORD", options.Words, "the stored words, in hexadecimal")
        ->required()
        ->transform(HexWord());
  }
  // catalogue has no options, so the returned command and options are not used.
  registry.Add<CatalogueOptions>(kCatalogue, &RunCatalogue);
}

}  // namespace quarn::cli
