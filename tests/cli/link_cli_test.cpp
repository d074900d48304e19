// The link commands of quarn-cli against the controller simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "link/port/pseudo_terminal.h"
#include "simulator/simulator.h"
#include "tests/cli/cli_run.h"
#include "tests/support/temp_folder.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::cli {
namespace {

using simulator::TSimulator;
using simulator::TSimulatorOptions;
using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteText;
using testing::CliRun;

// Drives the link commands of quarn-cli (info, upload, download, read, state and verify) against a
// simulator on a pseudo-terminal, and checks stdout, stderr, exit status and transfer log files.
// Each fixture test calls Start first, with any controller or server options, because RunOn reads
// the simulator's slave path. RunOn puts the command, --port and that path before the remaining
// arguments. File writes bytes into the test's temporary folder and returns the path. Tests
// without the fixture check usage errors and a port on which nothing answers.
const std::string kProgram = "LD\tX0\nOUT\tY0\nMOV\tK3000\tD361\nEND\n";

class LinkCliTest : public ::testing::Test {
 protected:
  void Start(const TSimulatorOptions& options = {}) {
    std::string error;
    sim_ = TSimulator::Create(options, error);
    ASSERT_TRUE(sim_) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
  }
  // `command` with --port and the simulator's path, then `rest`.
  CliRun RunOn(const std::string& command, Args rest = {}) {
    Args args = {command, "--port", sim_->SlavePath()};
    args.insert(args.end(), rest.begin(), rest.end());
    return testing::RunWith(args);
  }
  // A file of the test's own folder holding bytes; answers its path.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ / name;
    WriteText(path, bytes);
    return path;
  }

  std::unique_ptr<TSimulator> sim_;
  TempFolder folder_;
};

TEST_F(LinkCliTest, InfoNamesTheModelAndVersions) {
  TSimulatorOptions options;
  options.Controller.Model = "KLEM-C";
  Start(options);
  const CliRun run = RunOn("info");
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, "KLEM-C\nHW4.0  FW2.0   BL1.0\n");
}

TEST_F(LinkCliTest, InfoRefusesAnOutdatedController) {
  TSimulatorOptions options;
  // The default firmware, printed as FW2.0 above, is accepted; 1.9 makes info end with status 1
  // and print its message on stdout.
  options.Controller.FirmwareMajor = 1;
  options.Controller.FirmwareMinor = 9;
  Start(options);
  const CliRun run = RunOn("info");
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_NE(run.out.find("The controller has an outdated software version."), std::string::npos);
}

TEST_F(LinkCliTest, UploadThenDownload) {
  Start();
  const std::string file = File("program.il", kProgram);
  const std::string log = File("upload.log", "");
  const CliRun upload = RunOn("upload", {"--service", "--log", log, file});
  EXPECT_EQ(upload.code, ExitOk) << upload.out << upload.err;
  EXPECT_EQ(upload.out, "Data transfer result:  successful\n");
  const std::string logged = ReadText(log);
  EXPECT_NE(logged.find(" Send: :0105F006FF00"), std::string::npos);  // the service program
  EXPECT_NE(logged.find(" Recv: :"), std::string::npos);

  const CliRun download = RunOn("download", {"--service"});
  EXPECT_EQ(download.code, ExitOk) << download.err;
  // Download prints the program's lines and then a count line; matching kProgram exactly shows
  // that the upload kept every instruction.
  EXPECT_EQ(download.out, kProgram + "//Totally 4 commands were read from the controller\n");

  // The settings file's WRITE_LOG=0 keeps the transfer log empty.
  const std::string quiet = File("quiet.txt", "settings\n<WRITE_LOG>=0\n");
  // The log file held the upload's frames; after this run it reads empty, so the run with
  // WRITE_LOG=0 leaves nothing in it.
  EXPECT_EQ(RunOn("info", {"--settings", quiet, "--log", log}).code, ExitOk);
  EXPECT_EQ(ReadText(log), "");
}

TEST_F(LinkCliTest, UploadReadsTheFileAsTheWorkbenchLoadsIt) {
  Start();
  // A byte-order mark, CR LF line ends and a blank line, as editors on other systems save.
  const std::string file =
      File("marked.il", "\xEF\xBB\xBFLD\tX0\r\nOUT\tY0\r\n\r\nMOV\tK3000\tD361\r\nEND\r\n");
  const CliRun upload = RunOn("upload", {file});
  EXPECT_EQ(upload.code, ExitOk) << upload.out << upload.err;
  EXPECT_EQ(upload.out, "Data transfer result:  successful\n");
  // Matching kProgram exactly shows that the byte-order mark, the CR characters and the blank line
  // were all dropped on upload.
  const CliRun download = RunOn("download");
  EXPECT_EQ(download.code, ExitOk) << download.err;
  EXPECT_EQ(download.out, kProgram + "//Totally 4 commands were read from the controller\n");

  const CliRun folder = RunOn("upload", {folder_.Path()});
  EXPECT_EQ(folder.code, ExitUsage);
  EXPECT_NE(folder.err.find(folder_.Path()), std::string::npos) << folder.err;
}

TEST_F(LinkCliTest, AProtectedProgramCannotBeRead) {
  Start();
  EXPECT_EQ(RunOn("upload", {"--protect", File("program.il", kProgram)}).code, ExitOk);
  // The program was uploaded with --protect, so reading it back fails; the refusal appears both on
  // stdout, as a comment line, and on stderr.
  const CliRun download = RunOn("download");
  EXPECT_EQ(download.code, ExitRefused);
  EXPECT_NE(
      download.out.find("//Program reading error. The user program is protected against reading."),
      std::string::npos);
  EXPECT_NE(download.err.find("Main program is protected or unable to read."), std::string::npos);
}

TEST_F(LinkCliTest, UploadRefusals) {
  TSimulatorOptions options;
  options.Controller.Running = true;
  Start(options);
  const std::string good = File("good.il", kProgram);
  const std::string wrong = File("wrong.il", "LD\tX0\nEND now\n");
  struct Case {
    Args args;
    int code;
    std::string printed;
  };
  // Line numbers count from 0: "END now" is the second line of wrong.il and is reported as Line:
  // 1. The two usage cases expect an empty text, which find always matches, so only their status
  // is checked.
  const Case cases[] = {
      {{good}, ExitRefused, "Data transfer not finished, line: 0"},
      {{wrong}, ExitRefused, "There is a wrong command in the list: \"END now\". Line: 1"},
      {{"/nonexistent/program.il"}, ExitUsage, ""},
      {{}, ExitUsage, ""},
  };
  for (const Case& c : cases) {
    const CliRun run = RunOn("upload", c.args);
    EXPECT_EQ(run.code, c.code) << c.printed;
    EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
  }
}

TEST_F(LinkCliTest, ReadAndState) {
  Start();
  const CliRun read = RunOn("read", {"GET_MAX_SPEED", "GET_RUN_STOP", "GET_HW"});
  EXPECT_EQ(read.code, ExitOk) << read.err;
  EXPECT_EQ(read.out, "GET_MAX_SPEED=100\nGET_RUN_STOP=0\nGET_HW=3\n");
  // An unknown name, a SET_ register and a register the chosen --model lacks are each usage errors
  // with status 2.
  EXPECT_EQ(RunOn("read", {"NO_SUCH_REGISTER"}).code, ExitUsage);
  EXPECT_EQ(RunOn("read", {"SET_MAX_SPEED"}).code, ExitUsage);
  EXPECT_EQ(RunOn("read", {"--model", "KLEM-A ver.2", "GET_SUPPLY_VOLTAGE_STATE"}).code, ExitUsage);

  const CliRun state = RunOn("state");
  EXPECT_EQ(state.code, ExitOk) << state.err;
  EXPECT_NE(state.out.find("run/stop: STOP mode\n"), std::string::npos) << state.out;
  EXPECT_NE(state.out.find("errors: No errors\n"), std::string::npos);
  EXPECT_NE(state.out.find("position: Position: 0\n"), std::string::npos);
}

// Verify: exit 0 for the program the controller holds, 1 with the first differences for
// another, 1 with the download's message for one it cannot read, 2 for a file it cannot use.
TEST_F(LinkCliTest, VerifyComparesTheFileWithTheController) {
  Start();
  // The CLI itself compiles the example diagram and the result is uploaded, so the controller
  // holds exactly what the compiler produced.
  const std::string diagram = std::string(EXAMPLES_DIR) + "/start_stop.ld";
  const CliRun compiled = testing::RunWith({"compile", diagram});
  ASSERT_EQ(compiled.code, ExitOk) << compiled.err;
  const std::string program = File("start_stop.il", compiled.out);
  ASSERT_EQ(RunOn("upload", {program}).code, ExitOk);

  CliRun run = RunOn("verify", {diagram});
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, "The controller holds this program\n");
  // A comment line before the program does not count as a difference.
  run = RunOn("verify", {File("commented.il", "// start\n" + compiled.out)});
  EXPECT_EQ(run.code, ExitOk) << run.err;

  // This file differs from the compiled example: instruction 2, counted from 0, is ANI X2 in the
  // file but ANI X1 on the controller.
  run = RunOn("verify", {File("changed.il", "LD\tX0\nOR\tY0\nANI\tX2\n")});
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_TRUE(run.out.starts_with("The controller holds a different program (")) << run.out;
  EXPECT_NE(run.out.find("\nInstruction 2: editor \"ANI X2\", controller \"ANI X1\"\n"),
            std::string::npos)
      << run.out;

  // A ladder file the reader refuses and a missing file both give status 2, not 1.
  EXPECT_EQ(RunOn("verify", {File("broken.ld", "RawCount=1\n")}).code, ExitUsage);
  EXPECT_EQ(RunOn("verify", {folder_ / "missing.il"}).code, ExitUsage);

  // After re-uploading with --protect, the read-back fails: verify prints nothing on stdout and
  // reports the download's message on stderr with status 1.
  ASSERT_EQ(RunOn("upload", {"--protect", program}).code, ExitOk);
  run = RunOn("verify", {program});
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("The program could not be read back: Main program is protected or "
                         "unable to read. Reading is impossible.\n"),
            std::string::npos)
      << run.err;
}

// The last lines of a failed download, the worker's error and the step message, reach the log
// file before the command ends, as they reach the window's log.
TEST_F(LinkCliTest, AFailedDownloadKeepsItsLastLogLines) {
  TSimulatorOptions options;
  options.Controller.Running = true;
  // In RUN the download fails. Both the worker's error and the step message must already be in the
  // log file when the command returns.
  Start(options);
  const std::string log = File("download.log", "");
  const CliRun download = RunOn("download", {"--log", log});
  EXPECT_EQ(download.code, ExitRefused);
  const std::string logged = ReadText(log);
  EXPECT_NE(logged.find("Error: Data transfer not finished, line: 0"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Error: Reading impossible. Change the controller to STOP mode"),
            std::string::npos)
      << logged;
}

// A request the controller refuses is asked once, and the refusal is named.
TEST_F(LinkCliTest, ARefusalEndsTheCommandAndIsNamed) {
  TSimulatorOptions options;
  options.Controller.Model = "KLEM-A ver.2";  // without the voltage registers
  Start(options);
  const std::string log = File("refused.log", "");
  // The CLI is told KLEM-B, so it asks for the voltage register that the simulated KLEM-A ver.2
  // lacks. The refusal concerns the second name and is reported as line: 1.
  const CliRun read = RunOn(
      "read", {"--model", "KLEM-B", "--log", log, "GET_MAX_SPEED", "GET_SUPPLY_VOLTAGE_STATE"});
  EXPECT_EQ(read.code, ExitRefused);
  EXPECT_EQ(read.out, "Refused by the controller: exception 02 (illegal data address), line: 1\n");
  const std::string logged = ReadText(log);
  const std::string refused_frame = ":0101502F0001";  // read of coil 0x502F
  // find and rfind agree only when the frame appears at most once, so the refused request was not
  // sent again; the next check shows the refusal was logged.
  EXPECT_EQ(logged.find(refused_frame), logged.rfind(refused_frame)) << logged;
  EXPECT_NE(logged.find("Error code = 2 = Illegal Data Address"), std::string::npos);
}

// A line on which every answer comes later than the answer wait: each value is still the one
// its request asked for (the late answer of a request's first attempt answers its second).
TEST_F(LinkCliTest, ReadsOnALineWhereEveryAnswerIsLate) {
  TSimulatorOptions options;
  options.Server.Faults.DelayTime = std::chrono::milliseconds(300);
  Start(options);
  sim_->WithController([](simulator::TController& c) {
    const std::uint16_t micro[] = {4};
    const std::uint16_t max_speed[] = {4464, 1};  // 70000, low register first
    ASSERT_EQ(c.WriteRegisters(0x5009, micro), simulator::TException::None);
    ASSERT_EQ(c.WriteRegisters(0x5000, max_speed), simulator::TException::None);
  });
  const CliRun read = RunOn("read", {"GET_MICRO", "GET_FS_SW_EN", "GET_ACCEL", "GET_MAX_SPEED"});
  // Both outcomes are accepted: status 0 with all four values as written, or status 1. A status 0
  // with a value taken from another request's answer would fail the first branch.
  if (read.code == ExitOk) {
    EXPECT_EQ(read.out, "GET_MICRO=4\nGET_FS_SW_EN=1\nGET_ACCEL=100\nGET_MAX_SPEED=70000\n");
  } else {
    EXPECT_EQ(read.code, ExitRefused) << read.out << read.err;
  }
}

TEST(LinkCliUsageTest, OptionsAndFiles) {
  const std::string missing = "/nonexistent/quarn-program-modbus.txt";
  struct Case {
    Args args;
    int code;
    std::string message;  // a part of what stderr says
  };
  // The cases cover a missing or valueless --port, --id just outside 1 to 255 on either side, an
  // unknown model, a missing settings file, a port that cannot be opened and an unknown option.
  // Each one must be named in stderr.
  const Case cases[] = {
      {{"info"}, ExitUsage, "--port is required"},
      {{"info", "--port"}, ExitUsage, "--port needs a value"},
      {{"info", "--port", "/nonexistent/tty", "--id", "0"}, ExitUsage, "out of range 1 to 255"},
      {{"info", "--port", "/nonexistent/tty", "--id", "256"}, ExitUsage, "out of range 1 to 255"},
      {{"state", "--port", "/nonexistent/tty", "--model", "KLEM-Z"}, ExitUsage, "'KLEM-Z'"},
      {{"info", "--port", "/nonexistent/tty", "--settings", missing}, ExitUsage, missing},
      {{"info", "--port", "/nonexistent/tty"}, ExitUsage, "/nonexistent/tty"},  // does not open
      {{"info", "--port", "/nonexistent/tty", "--bogus"}, ExitUsage, "'--bogus'"},
  };
  for (const Case& c : cases) {
    const CliRun run = testing::RunWith(c.args);
    EXPECT_EQ(run.code, c.code) << c.args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(LinkCliUsageTest, AControllerThatNeverAnswers) {
  // A pseudo-terminal with no simulator behind it gets no answer, so info ends with status 1 and
  // the connection message.
  link::TPseudoTerminal silent;
  ASSERT_TRUE(silent.Open());
  const CliRun run = testing::RunWith({"info", "--port", silent.SlavePath()});
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_EQ(run.out,
            "Wrong connection or data transfer error: Communication failed. Port disconnected\n");
}

}  // namespace
}  // namespace quarn::cli
