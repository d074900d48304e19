/*
 * Tests quarn-cli commands in process through RunWith, comparing the exit code, stdout and stderr
 * exactly. The CliCheck fixture gives each test its own temporary folder and a File helper, so the
 * check tests work on real files: with a byte-order mark, empty, special or oversized. The parse,
 * decode, catalogue and help tests need only arguments. Expected texts pin down error messages,
 * the words of a parsed line and the layout of help.
 */
#include "tools/quarn-cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "ladder/ladder_file.h"
#include "program_model/il_editor.h"
#include "tests/cli/cli_run.h"
#include "tests/support/temp_folder.h"

namespace quarn::cli {
namespace {

using test_support::TempFolder;
using test_support::WriteText;
using testing::CliRun;
using testing::RunWith;

// One line for each case of check: a valid line, a blank line, too few parameters, an unknown
// command, a ';' note and END.
const std::string kProgram =
    "LD\tX0\n"
    "\n"
    "MOV\tK1\n"
    "XYZ\n"
    "; note\n"
    "END\n";

// Every test writes its files into a folder of its own.
class CliCheck : public ::testing::Test {
 protected:
  // A file of the folder holding bytes; answers its path.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ / name;
    WriteText(path, bytes);
    return path;
  }

 private:
  TempFolder folder_;
};

TEST_F(CliCheck, ClearsOrCommentsWrongLines) {
  const std::string file = File("check.il", kProgram);
  const CliRun clear = RunWith({"check", file});
  EXPECT_EQ(clear.code, ExitOk);
  // Clearing drops the two wrong lines and the blank one, keeps the ';' note, and writes nothing
  // to stderr.
  EXPECT_EQ(clear.out, "LD\tX0\n; note\nEND\n");
  EXPECT_EQ(clear.err, "");

  const CliRun comment = RunWith({"check", "--comment", file});
  EXPECT_EQ(comment.code, ExitOk);
  // With --comment each wrong line stays in place behind '// ', its reason and ' -> '; the blank
  // line is still dropped.
  EXPECT_EQ(comment.out,
            "LD\tX0\n// wrong parameters number: -> MOV\tK1\n// wrong command: -> XYZ\n; note\n"
            "END\n");
}

TEST_F(CliCheck, ByteOrderMarkStaysInFrontAndTheFirstLineParses) {
  const std::string valid = File("bom.il", "\xEF\xBB\xBFLD\tX0\r\nOUT\tY0\r\n");
  // CR LF becomes LF, and the mark in front does not stop the first line parsing as LD.
  EXPECT_EQ(RunWith({"check", valid}).out, "\xEF\xBB\xBFLD\tX0\nOUT\tY0\n");

  const std::string wrong = File("bom-wrong.il", "\xEF\xBB\xBFXYZ\nEND");
  // When the first line is wrong, clearing removes it but keeps the mark in front of what follows,
  // and the missing final line end is added.
  EXPECT_EQ(RunWith({"check", wrong}).out,
            "\xEF\xBB\xBF"
            "END\n");
  EXPECT_EQ(RunWith({"check", "--comment", wrong}).out,
            "\xEF\xBB\xBF// wrong command: -> XYZ\nEND\n");
}

TEST_F(CliCheck, EmptyFileGivesEmptyProgram) {
  const CliRun run = RunWith({"check", File("empty.il", "")});
  EXPECT_EQ(run.code, ExitOk);
  EXPECT_EQ(run.out, "");
}

TEST_F(CliCheck, UsageAndFileErrors) {
  const std::string file = File("usage.il", kProgram);
  // Four usage mistakes: no file, an option without a file, two files and an unknown option.
  const Args usage[] = {
      {"check"}, {"check", "--comment"}, {"check", file, file}, {"check", "--clean", file}};
  for (const Args& args : usage) {
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.code, ExitUsage) << args.size();
    EXPECT_NE(run.err.find("Usage: quarn-cli check"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // A missing path and a folder are both usage errors whose message names the path.
  const CliRun missing = RunWith({"check", "/nonexistent/prog.il"});
  EXPECT_EQ(missing.code, ExitUsage);
  EXPECT_NE(missing.err.find("/nonexistent/prog.il"), std::string::npos);
  const CliRun folder = RunWith({"check", "/"});
  EXPECT_EQ(folder.code, ExitUsage);
  EXPECT_NE(folder.err.find("File error: /"), std::string::npos);
}

// What no program file is, the readers refuse without reading it: devices that never end, a
// file beyond the size a program or diagram can have. Each message names the file.
TEST_F(CliCheck, SpecialAndOversizedFilesAreRefused) {
  const std::string large = File("large.il", "");
  // resize_file makes each file one byte past its reader's limit without writing any content.
  std::filesystem::resize_file(large, program_model::kMaxProgramFileBytes + 1);
  const std::string huge = File("huge.ld", "");
  std::filesystem::resize_file(huge, ladder::kMaxLadderFileBytes + 1);
  struct Case {
    Args args;
    std::string err;
  };
  // check says why it refuses behind a 'quarn-cli: ' prefix; ld-check and compile only name the
  // file.
  const Case cases[] = {
      {{"check", "/dev/zero"}, "quarn-cli: File error: /dev/zero: not a regular file\n"},
      {{"check", large}, "quarn-cli: File error: " + large + ": larger than 16 MB\n"},
      {{"ld-check", "/dev/zero"}, "File error: /dev/zero\n"},
      {{"ld-check", huge}, "File error: " + huge + "\n"},
      {{"compile", huge}, "File error: " + huge + "\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.code, ExitUsage) << c.args[1];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // A file of nothing but line ends is read as the empty program it is.
  const CliRun blank = RunWith({"check", File("blank.il", std::string(1 << 20, '\n'))});
  EXPECT_EQ(blank.code, ExitOk);
  EXPECT_EQ(blank.out, "");
}

TEST(CliParse, CodeAndImageWords) {
  const CliRun valid = RunWith({"parse", "MOV\tK3000\tD361 ; speed"});
  EXPECT_EQ(valid.code, ExitOk);
  // Code 0, then 21 words: 2018 is MOV's code as in the catalogue, 0BB8 is 3000, 004B and 0044 are
  // the ASCII letters K and D, and 0169 is 361.
  EXPECT_EQ(valid.out,
            "0\n2018 004B 0BB8 0000 0000 0000 0044 0169 0000 0000 0000 0000 0000 0000 0000 0000 "
            "0000 0000 0000 0000 0000\n");
  const std::pair<const char*, const char*> refused[] = {
      {"MOV K3000 D392", "2\n"}, {"MOV K1", "5\n"},      {"mov K1 D0", "6\n"}, {"", "7\n"},
      {"// all", "8\n"},         {"MOV K1 D0 D1", "9\n"}};
  // Each refused line prints only its number on stdout and exits with ExitRefused.
  for (const auto& [line, out] : refused) {
    const CliRun run = RunWith({"parse", line});
    EXPECT_EQ(run.code, ExitRefused) << line;
    EXPECT_EQ(run.out, out) << line;
  }
  EXPECT_EQ(RunWith({"parse"}).code, ExitUsage);
  // parse takes exactly one argument, so a line given as two words is a usage error.
  EXPECT_EQ(RunWith({"parse", "LD", "X0"}).code, ExitUsage);
}

TEST(CliDecode, WordsToText) {
  // Words are accepted with or without 0x or 0X and without leading zeros; this call gives 17
  // words.
  const CliRun mov = RunWith({"decode", "2018", "0x0BB8", "0", "0", "4B", "0X169", "0", "0", "44",
                              "0", "0", "0", "0", "0", "0", "0", "0"});
  EXPECT_EQ(mov.code, ExitOk);
  EXPECT_EQ(mov.out, "MOV\tK3000\tD361\nok\n");

  const CliRun shortRun = RunWith({"decode", "2018", "0BB8"});
  EXPECT_EQ(shortRun.code, ExitRefused);
  EXPECT_EQ(shortRun.out, "Unknown\nfailed\n");

  Args unknown(17, "0");
  unknown.insert(unknown.begin(), "decode");
  unknown[1] = "FFFF";
  const CliRun unknownRun = RunWith(unknown);
  EXPECT_EQ(unknownRun.code, ExitRefused);
  // A word list that is no instruction prints Unknown followed by its bytes in hexadecimal, so
  // FFFF shows as 'FF FF '.
  EXPECT_EQ(unknownRun.out.substr(0, 13), "UnknownFF FF ");
  EXPECT_TRUE(unknownRun.out.ends_with("00 00  \nfailed\n")) << unknownRun.out;

  // Words that decode to no instruction may carry any byte as an operand letter: shown escaped,
  // so the output stays text.
  const CliRun odd = RunWith({"decode", "2018", "0BB8", "0", "0", "FF", "0169", "0", "0", "01", "0",
                              "0", "0", "0", "0", "0", "0", "0"});
  EXPECT_EQ(
      odd.out.substr(0, odd.out.find('\n'))
          .find_first_not_of("\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\\ "),
      std::string::npos)
      << odd.out;
  EXPECT_NE(odd.out.find("\\xFF"), std::string::npos) << odd.out;
  EXPECT_NE(odd.out.find("\\x01"), std::string::npos) << odd.out;

  // Each word is refused with a usage error: five digits, non-hex letters, an empty string, a bare
  // 0x, a sign or a trailing space.
  for (const char* bad : {"10000", "zz", "", "0x", "-1", "12 "}) {
    const CliRun run = RunWith({"decode", "6023", bad});
    EXPECT_EQ(run.code, ExitUsage) << bad;
    EXPECT_NE(run.err.find("not a 16-bit hexadecimal word"), std::string::npos) << bad;
  }
  EXPECT_EQ(RunWith({"decode"}).code, ExitUsage);
}

TEST(CliCatalogue, OneLinePerEntry) {
  const CliRun run = RunWith({"catalogue"});
  EXPECT_EQ(run.code, ExitOk);
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    // Each line has five fields separated by four tabs, and the first field counts up from 0
    // without gaps.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    EXPECT_TRUE(line.starts_with(std::to_string(count) + "\t")) << line;
    ++count;
  }
  // 241 entries, so the last line starts with 240.
  EXPECT_EQ(count, 241);
  EXPECT_NE(run.out.find("\n48\tMOV\t0x2018\t3\tData transfer\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n51\tDMOVP\t0x3818\t3\tData transfer (impulse) - 32-bit command\n"),
            std::string::npos);
  EXPECT_EQ(RunWith({"catalogue", "x"}).code, ExitUsage);
}

TEST(CliHelp, ListsCommandsAndRefusesUnknownOnes) {
  const CliRun help = RunWith({"--help"});
  EXPECT_EQ(help.code, ExitOk);
  for (const char* name : {"check [--comment] FILE", "parse LINE", "decode WORD...", "catalogue"}) {
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(RunWith({}).code, ExitUsage);
  // A misspelt command is named in the error instead of being run.
  const CliRun unknown = RunWith({"uplaod"});
  EXPECT_EQ(unknown.code, ExitUsage);
  EXPECT_NE(unknown.err.find("unknown command 'uplaod'"), std::string::npos);
}

// Every command explains itself on stdout with exit 0, whatever else its line holds; its
// synopsis, options and exit statuses come from its declaration.
TEST(CliHelp, EveryCommandHasItsOwnHelp) {
  const std::pair<const char*, const char*> commands[] = {
      {"check", "check [--comment] FILE"},
      {"parse", "parse LINE"},
      {"decode", "decode WORD..."},
      {"catalogue", "catalogue"},
      {"ld-check", "ld-check FILE"},
      {"compile", "compile [--trace FILE] FILE.ld"},
      {"il-to-ld", "il-to-ld [--model NAME] FILE.il"},
      {"info", "info --port PATH [OPTIONS]"},
      {"upload", "upload --port PATH [OPTIONS] FILE"},
      {"download", "download --port PATH [OPTIONS]"},
      {"read", "read --port PATH [OPTIONS] NAME..."},
      {"state", "state --port PATH [OPTIONS]"},
      {"debug", "debug --port PATH [OPTIONS] SCRIPT"},
      {"verify", "verify --port PATH [OPTIONS] FILE"},
      {"motor", "motor --port PATH [OPTIONS] ACTION [ARG...]"},
      {"simulate", "simulate [OPTIONS] FILE"},
  };
  const CliRun list = RunWith({"--help"});
  for (const auto& [name, synopsis] : commands) {
    // Each synopsis stands at the start of a line of the main help, indented by two spaces.
    EXPECT_NE(list.out.find("\n  " + std::string(synopsis)), std::string::npos) << synopsis;
    for (const Args& args :
         {Args{name, "--help"}, Args{name, "--bogus", "-h"}, Args{"help", name}}) {
      const CliRun help = RunWith(args);
      EXPECT_EQ(help.code, ExitOk) << args[1];
      EXPECT_TRUE(help.out.starts_with("Usage: quarn-cli " + std::string(synopsis) + "\n"))
          << help.out;
      // Every command's help ends with a list of exit statuses that starts with 0.
      EXPECT_NE(help.out.find("\nExit status:\n  0 "), std::string::npos) << name;
      EXPECT_EQ(help.err, "");
    }
  }
  const CliRun upload = RunWith({"upload", "--help"});
  EXPECT_NE(upload.out.find("  --id N                device address (1 to 255; default 1)\n"),
            std::string::npos)
      << upload.out;
  EXPECT_NE(upload.out.find("KLEM-B or KLEM-C; default KLEM-B)"), std::string::npos);

  const CliRun version = RunWith({"--version"});
  EXPECT_EQ(version.code, ExitOk);
  EXPECT_TRUE(version.out.starts_with("quarn-cli ")) << version.out;
  // help for an unknown command is a usage error, unlike help for a known one.
  EXPECT_EQ(RunWith({"help", "uplaod"}).code, ExitUsage);
}

}  // namespace
}  // namespace quarn::cli
