// quarn-cli simulate: a program run on simulated time, its watched operands, its errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/cli/cli_run.h"
#include "tests/support/temp_folder.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::cli {
namespace {

using test_support::TempFolder;
using test_support::WriteText;
using testing::CliRun;
using testing::RunWith;

// Runs quarn-cli simulate on programs written to a temporary file or taken from the examples, and
// checks the watched values, traces, errors and usage messages. Simulate puts "simulate" before
// the given options and the program path after them, so every case ends with the file to run.
class CliSimulate : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = folder_ / name;
    WriteText(path, text);
    return path;
  }
  CliRun Simulate(const std::string& program, Args args) {
    args.insert(args.begin(), "simulate");
    args.push_back(File("program.il", program));
    return RunWith(args);
  }

 private:
  TempFolder folder_;
};

const std::string kStartStop = std::string(EXAMPLES_DIR) + "/start_stop.il";

TEST_F(CliSimulate, WatchesAndTracesTheOperands) {
  const CliRun run = RunWith({"simulate", "--scans", "5", "--set", "X0=1", "--at", "3:X1=1",
                              "--watch", "Y0,Y1", "--trace", kStartStop});
  EXPECT_EQ(run.code, ExitOk) << run.err;
  // The trace lists scans 1 and 3, where Y0 changed, and then the final values one per line.
  EXPECT_EQ(run.out, "1 Y0=1 Y1=0\n3 Y0=0 Y1=0\nY0=0\nY1=0\n");
  EXPECT_EQ(run.err, "");

  // The same diagram as a ladder file, compiled first.
  const CliRun ladder = RunWith(
      {"simulate", "--set", "X0=1", "--watch", "Y0", std::string(EXAMPLES_DIR) + "/start_stop.ld"});
  EXPECT_EQ(ladder.code, ExitOk) << ladder.err;
  EXPECT_EQ(ladder.out, "Y0=1\n");
}

TEST_F(CliSimulate, OperandKindsAndSimulatedTime) {
  const std::string program =
      "DEADD D10 F2 D20\nDMOV D0 D30\nLD X0\nTMR T0 K10\nLD T0\nOUT Y0\nEND\n";
  const CliRun run = Simulate(
      program, {"--scans", "100", "--set", "X0=1", "--set", "D10:F=1.5", "--set", "D0:32=-70000",
                "--set", "M10=1", "--watch", "T0,T0:bit,Y0,D10:F,D20:F,D30:32,D0,M10,X0"});
  // DEADD adds F2 to D10's 1.5, giving 3.5 in D20. D0 is the low word of the 32-bit -70000, whose
  // bits are 0xFFFEEE90; the low word 0xEE90 read as a signed 16-bit value is -4464.
  EXPECT_EQ(run.code, ExitOk) << run.err;
  // 100 scans of 10 ms: one second less the scan the timer started in.
  EXPECT_EQ(run.out,
            "T0=9\nT0:bit=0\nY0=0\nD10:F=1.5\nD20:F=3.5\nD30:32=-70000\nD0=-4464\nM10=1\n"
            "X0=1\n");
  const CliRun later =
      Simulate(program, {"--scans", "101", "--scan-ms", "10", "--set", "X0=1", "--watch", "Y0"});
  // One more scan lets the timer reach its setting, so Y0 turns on.
  EXPECT_EQ(later.out, "Y0=1\n");
}

TEST_F(CliSimulate, TheMotorMovesOnSimulatedTime) {
  const std::string program = "MOV K1 D376\nDMOV K200 D372\nMOV K1 D374\nSPINP\nEND\n";
  const CliRun moving = Simulate(program, {"--scans", "300", "--watch", "D363:32,D371"});
  EXPECT_EQ(moving.out, "D363:32=200\nD371=40\n");  // decelerating, a move in progress
  const CliRun stopped = Simulate(program, {"--scans", "301", "--watch", "D363:32,D371"});
  // At 301 scans the position is still 200, but D371 reads 2 instead of 40 because the move has
  // ended.
  EXPECT_EQ(stopped.out, "D363:32=200\nD371=2\n");
}

TEST_F(CliSimulate, ErrorsAndRefusals) {
  const CliRun error = Simulate("LD X0\nOUT Y0\nLD X1\nDIV K1 K0 D0\nEND\n",
                                {"--scans", "9", "--at", "4:X1=1", "--watch", "Y0", "--timing"});
  // The division by zero stops the run with status 1 and nothing on stdout. --timing puts the
  // counts and the time per instruction on stderr before the error, whose line is counted from 0.
  EXPECT_EQ(error.code, ExitRefused);
  EXPECT_EQ(error.out, "");
  EXPECT_NE(error.err.find("scans 3, instructions 19, "), std::string::npos) << error.err;
  EXPECT_NE(error.err.find("ns per instruction\n"
                           "error 0x2036 at line 3: Instruction DIV, division by zero of an "
                           "integer\n"),
            std::string::npos)
      << error.err;

  // Lowercase mov is not accepted as an instruction.
  const CliRun refused = Simulate("LD\tX0\nmov\tK1\tD0\n", {});
  EXPECT_EQ(refused.code, ExitRefused);
  EXPECT_EQ(refused.err, "There is a wrong command in the list: \"mov\tK1\tD0\". Line: 1\n");

  const CliRun missing = RunWith({"simulate", "/nonexistent/program.il"});
  EXPECT_EQ(missing.code, ExitUsage);
  EXPECT_NE(missing.err.find("/nonexistent/program.il"), std::string::npos);
}

TEST_F(CliSimulate, UsageErrors) {
  const Args wrong[] = {
      {"--watch", "Q0"},     {"--watch", "D391:32"}, {"--watch", "T0:32"},  {"--set", "X0=2"},
      {"--set", "D0=40000"}, {"--set", "T0:bit=1"},  {"--set", "D0:F=abc"}, {"--watch", "F10"},
      {"--at", "0:X0=1"},    {"--at", "X0=1"},       {"--scans", "0"},      {"--scan-ms", "x"},
      {"--model", "KLEM-Z"}, {"--frobnicate"},       {"--watch"},
  };
  // Each wrong option prints the simulate usage text and exits with status 2.
  for (const Args& args : wrong) {
    const CliRun run = Simulate("END\n", args);
    EXPECT_EQ(run.code, ExitUsage) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(run.err.find("Usage: quarn-cli simulate"), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunWith({"simulate"}).code, ExitUsage);
}

}  // namespace
}  // namespace quarn::cli
