// quarn-cli debug against the controller simulator on a pseudo-terminal: a script's output and
// exit statuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simulator/simulator.h"
#include "tests/cli/cli_run.h"
#include "tests/support/temp_folder.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::cli {
namespace {

using test_support::TempFolder;
using test_support::WriteText;
using testing::CliRun;

// D10 counts the scans; X1 off sets M5.
const std::string kProgram =
    "LD\tX0\nOUT\tY0\nLDI\tX7\nADD\tD10\tK1\tD10\nMOV\tD10\tD11\nLDI\tX1\nOUT\tM5\nEND\n";

// Runs quarn-cli debug scripts against a simulated controller on a pseudo-terminal and checks
// their output and exit status. SetUp loads the program into the main slot, sets the controller
// running and starts the pty. Debug writes the script, then passes the port, the same program as a
// file, any extra options and the script path last.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Splits at each newline and drops any text after the last one, so kProgram, which ends in a
  // newline, yields its eight instructions, and an empty string yields none.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

class DebugCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sim_ = simulator::TSimulator::Create({}, error);
    ASSERT_TRUE(sim_) << error;
    // The lambda returns the load's result, so SetRunning is called even when the load fails, and
    // the assertion then reports the load's error.
    ASSERT_TRUE(sim_->WithController([&](simulator::TController& c) {
      const bool loaded = c.LoadProgram(simulator::TProgramSlot::Main, Lines(kProgram), error);
      c.SetRunning(true);
      return loaded;
    })) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
    program_ = folder_ / "program.il";
    WriteText(program_, kProgram);
  }

  CliRun Debug(const std::string& script, Args more = {}) {
    const std::string path = folder_ / "script.txt";
    WriteText(path, script);
    Args args = {"debug", "--port", sim_->SlavePath(), "--program", program_};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(path);
    return testing::RunWith(args);
  }

  std::unique_ptr<simulator::TSimulator> sim_;
  TempFolder folder_;
  std::string program_;
};

TEST_F(DebugCliTest, AScriptPrintsEachResult) {
  const CliRun run = Debug(
      "# a session\nstart\nstep 2\nbreak 1 4\nresume\nwait 3000\nforce D10 -7\nstep\n"
      "print D10 D11 DD10 Y0 M5\nbreak 1 off\nstop\n");
  EXPECT_EQ(run.code, ExitOk) << run.out << run.err;
  // Traces the script: step 2 prints two positions, and the breakpoint stops before MOV at 4.
  // Force sets D10 to -7, and the next step runs MOV, so D11 also reads -7. DD10 takes D11 as its
  // high word and D10 as its low word.
  EXPECT_EQ(run.out,
            "suspended at 0: LD\tX0\n"
            "at 1: OUT\tY0\n"
            "at 2: LDI\tX7\n"
            "breakpoint 1 at 4\n"
            "running\n"
            "suspended at 4: MOV\tD10\tD11\n"
            "D10=-7 forced\n"
            "at 5: LDI\tX1\n"
            "D10=-7\n"
            "D11=-7\n"
            "DD10=-393223\n"  // 0xFFF9FFF9: D11 and D10
            "Y0=0\n"
            "M5=1\n"
            "breakpoint 1 off\n"
            "stopped\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DebugCliTest, AScriptErrorNamesItsLineAndSendsNothing) {
  const CliRun run = Debug("start\nstep\njump 3\n");
  EXPECT_EQ(run.code, ExitUsage);
  EXPECT_EQ(run.err, "quarn-cli: debug: line 3: unknown command: jump\n");
  EXPECT_EQ(run.out, "");
  // No frame reached the simulator, so the whole script was checked before the session began.
  EXPECT_EQ(sim_->Stats().Frames, 0U);
}

TEST_F(DebugCliTest, ARefusalEndsTheScriptWithStatusOne) {
  const CliRun run = Debug("start\nforce D1 70000\nstop\n");
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_EQ(run.out, "suspended at 0: LD\tX0\nOperand value out of range. \n");
  // The session ended with the script all the same.
  EXPECT_FALSE(
      sim_->WithController([](simulator::TController& c) { return c.Runner().Debugging(); }));
}

}  // namespace
}  // namespace quarn::cli
