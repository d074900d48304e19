// quarn-cli il-to-ld: an IL file drawn as an LD file that compiles back to the same lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/cli_run.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::decompiler {
namespace {

using test_support::CliRun;
using test_support::RunCli;

// Writes the content in binary mode under the test temp directory, so "\r\n" endings reach the
// tool unchanged, and returns the full path.
std::string Write(const std::string& name, const std::string& content) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Tab-separated IL with a label line, a stored and popped branch and a MOV, ending in END.
constexpr char kProgram[] =
    "P\t2\nLD\tX0\nOR\tM1\nMPS\nAND\tX1\nOUT\tY0\nMPP\nANI\tX2\nMOV\tK5\tD361\nEND\n";

TEST(IlToLdCli, WritesAnLdFileThatCompilesBackToTheLines) {
  const CliRun drawn = RunCli({"il-to-ld", Write("cli_program.il", kProgram)});
  ASSERT_EQ(drawn.status, cli::ExitOk) << drawn.err;
  // The summary goes to stderr and the LD file alone to stdout; without --model no register name
  // such as ACCEL appears.
  EXPECT_EQ(drawn.err, "IL to LD - 2 rungs\n");
  EXPECT_TRUE(drawn.out.starts_with("RawCount=")) << drawn.out;
  EXPECT_EQ(drawn.out.find("lbl=\"ACCEL\""), std::string::npos);

  const CliRun compiled = RunCli({"compile", Write("cli_program.ld", drawn.out)});
  ASSERT_EQ(compiled.status, cli::ExitOk) << compiled.err;
  // Compiling the drawn file gives the input lines back, except that the label comes out as "P 2"
  // with a blank in place of the tab.
  EXPECT_EQ(compiled.out,
            "P 2\nLD\tX0\nOR\tM1\nMPS\nAND\tX1\nOUT\tY0\nMPP\nANI\tX2\nMOV\tK5\tD361\nEND\n");
}

TEST(IlToLdCli, NamesRegistersOfTheModelItIsGiven) {
  const CliRun drawn = RunCli({"il-to-ld", "--model", "KLEM-B", Write("cli_model.il", kProgram)});
  ASSERT_EQ(drawn.status, cli::ExitOk) << drawn.err;
  // With --model, the MOV destination is shown by its register name both in the command and as the
  // element's label.
  EXPECT_NE(drawn.out.find("cmd=\"Set ACCEL = K5\" lbl=\"ACCEL\""), std::string::npos) << drawn.out;
}

TEST(IlToLdCli, RefusesALineItCannotDrawAndBadCommandLines) {
  const CliRun refused = RunCli({"il-to-ld", Write("cli_bad.il", "LD\tX0\nORB\nOUT\tY0\n")});
  EXPECT_EQ(refused.status, cli::ExitRefused);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "IL to LD failed - line 2 \"ORB\": no block to join\n");
  // Empty lines count, so the message names the line an editor shows.
  const CliRun spaced = RunCli({"il-to-ld", Write("cli_spaced.il", "LD\tX0\r\n\r\n\nORB\n")});
  EXPECT_EQ(spaced.err, "IL to LD failed - line 4 \"ORB\": no block to join\n");

  // A file holding only a comment is refused like an undrawable line, while a missing file, no
  // file argument or an unknown model is a usage error.
  EXPECT_EQ(RunCli({"il-to-ld", Write("cli_empty.il", "// nothing\n")}).status, cli::ExitRefused);
  EXPECT_EQ(RunCli({"il-to-ld", ::testing::TempDir() + "cli_missing.il"}).status, cli::ExitUsage);
  EXPECT_EQ(RunCli({"il-to-ld"}).status, cli::ExitUsage);
  EXPECT_EQ(RunCli({"il-to-ld", "--model", "KLEM-Z", "x.il"}).status, cli::ExitUsage);
}

}  // namespace
}  // namespace quarn::decompiler
