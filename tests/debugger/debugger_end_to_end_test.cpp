// The debugger against the controller simulator on a pseudo-terminal, through the termios port:
// the simulator runs the program, so steps, jumps, breakpoints, watched and forced operands are
// the controller's own doing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/debug_script.h"
#include "debugger/debug_session.h"
#include "debugger/debugger_texts.h"
#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "simulator/simulator.h"
#include "tests/debugger/recording_debug_events.h"
#include "tests/link/fast_timings.h"
#include "tests/link/recording_events.h"

namespace quarn::debugger {
namespace {

using namespace std::chrono_literals;
using simulator::TController;
using simulator::TProgramSlot;

// M0 makes CJ jump over the counter; D10 counts the scans otherwise. T0 runs while X7 is off and
// sets M3 when it has run out.
const std::vector<std::string> kProgram = {"LD\tM0",       "CJ\tP1", "LDI\tX7", "ADD\tD10\tK1\tD10",
                                           "P\t1",         "LD\tX0", "OUT\tY0", "LDI\tX7",
                                           "TMR\tT0\tK50", "LD\tT0", "OUT\tM3", "END"};

// Each test gets a fresh simulator with kProgram in its main slot, serving on a pseudo-terminal,
// and a session connected to the slave side of it. SetUp returns only after identification has
// ended and the Modbus layer is idle, so no test's first request meets a busy link.
class DebuggerEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The options are empty. On failure the reason comes back in `error`, and the ASSERT ends
    // SetUp there.
    sim_ = simulator::TSimulator::Create({}, error);
    ASSERT_TRUE(sim_) << error;
    // The program is loaded before the pseudo-terminal starts serving, so the first read-back
    // already finds it.
    ASSERT_TRUE(sim_->WithController([&](TController& c) {
      return c.LoadProgram(TProgramSlot::Main, kProgram, error);
    })) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
    session_ = std::make_unique<link::TConnectionSession>(port_, ui_, events_,
                                                          link::testing::FastTimings());
    transfer_ = std::make_unique<link::TProgramTransfer>(*session_);
    // The debugger sits on the same session and transfer as the uploads, so its requests and
    // theirs share one link.
    debug_ =
        std::make_unique<TDebug>(*session_, *transfer_, debug_events_, TDebugTimings{400ms, 20ms});
    // Opened covers only the opening of the port. The wait after it lets identification finish
    // before any test sends.
    ASSERT_TRUE(session_->Connect(sim_->SlavePath(), 1).Opened);
    ASSERT_TRUE(ui_.RunFor(
        20s, [&] { return !session_->Modbus().Identifying() && !session_->Modbus().Busy(); }));
  }

  // The objects are torn down in the reverse order of their construction, because each one was
  // built on a reference to the one before it. The port is closed last, once nothing can use it.
  void TearDown() override {
    debug_.reset();
    transfer_.reset();
    session_.reset();
    port_.Close();
  }

  // Returns whatever the function returns, so the same helper both changes the simulated
  // controller and reads it.
  template <typename Function>
  decltype(auto) Controller(Function&& function) {
    return sim_->WithController(std::forward<Function>(function));
  }
  // Pumps the headless dispatcher until `done` holds or `limit` passes, and answers whether `done`
  // came true.
  bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return ui_.RunFor(limit, done);
  }

  // Runs a script; the controller's switch turns to RUN when the script asks for it. Answers the
  // printed lines, and whether every command succeeded in `ok`.
  std::vector<std::string> Script(const std::vector<std::string>& script, bool& ok,
                                  bool readBack = false) {
    // A parse error is reported, but the run goes on with the commands that were parsed.
    const TScriptParse parse = ParseDebugScript(script);
    EXPECT_EQ(parse.Error, "");
    TScriptOptions options;
    options.WaitRun = 20s;
    std::string error;
    // Without readBack the runner is handed kProgram, so it does not read the program back from
    // the controller. ReadBackStart… passes true to take the read-back path.
    if (!readBack) options.Program = ProgramOfLines(kProgram, error);
    std::ostringstream out;
    // While any wait runs, the simulator is turned to RUN on each pass once the printed output
    // holds the STOP state text. This stands in for the operator turning the switch. The wait
    // itself still ends on the runner's own condition.
    TDebugScript runner(
        *debug_, *session_, *transfer_,
        [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
          return ui_.RunFor(limit, [&] {
            if (out.str().find(texts::kStateStop) != std::string::npos) {
              Controller([](TController& c) { c.SetRunning(true); });
            }
            return done();
          });
        },
        out, options);
    ok = runner.Run(parse.Commands);
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    // The output is split at newlines so that tests compare the printed lines one by one.
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    return lines;
  }
  // For scripts expected to succeed. On failure the last printed line is shown, since it holds the
  // failing command's report.
  std::vector<std::string> Script(const std::vector<std::string>& script) {
    bool ok = false;
    std::vector<std::string> lines = Script(script, ok);
    EXPECT_TRUE(ok) << (lines.empty() ? "" : lines.back());
    return lines;
  }

  // RUN is set before the script, so `start` finds the controller running and prints no STOP line.
  // Compare the expected output at 401 with ReadBackStart….
  void StartRunning() {
    Controller([](TController& c) { c.SetRunning(true); });
  }

  link::THeadlessDispatcher ui_;
  link::testing::RecordingEvents events_;
  testing::RecordingDebugEvents debug_events_;
  std::unique_ptr<simulator::TSimulator> sim_;
  // The port is declared before session_, which is built on it.
  link::TPosixSerialPort port_;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<link::TProgramTransfer> transfer_;
  std::unique_ptr<TDebug> debug_;
};

// The controller begins in STOP, so the first printed line is the STOP state. The wait function
// then turns the switch, and start suspends at index 0.
TEST_F(DebuggerEndToEndTest, ReadBackStartSuspendedAtZeroOnceTheControllerRuns) {
  bool ok = false;
  const std::vector<std::string> lines = Script({"start"}, ok, true);
  EXPECT_TRUE(ok);
  EXPECT_EQ(lines,
            (std::vector<std::string>{std::string(texts::kStateStop), "suspended at 0: LD\tM0"}));
  EXPECT_TRUE(debug_events_.layout);
  EXPECT_TRUE(Controller([](TController& c) { return c.Runner().Suspended(); }));
  // The marked line shows the operands of the instruction the program stands at; a step moves
  // the marker and the caret, and the line it left keeps its operand as read.
  ASSERT_TRUE(Run([&] { return debug_events_.values.at(0) == "\t-->\t0\tM0=L; \t"; }));
  ASSERT_TRUE(debug_->SingleStep());
  // CJ P1 has no operand to show, so the marked line holds only the marker and its index.
  ASSERT_TRUE(Run([&] { return debug_events_.values.at(1) == "\t-->\t1\t"; }));
  EXPECT_EQ(debug_events_.caret, 1);
  EXPECT_EQ(debug_events_.values.at(0), "0\tM0=L\t");
  EXPECT_EQ(debug_events_.look.CurrentLabelText, "Current instruction = 1");
}

TEST_F(DebuggerEndToEndTest, StepsThroughAJumpAndThroughEnd) {
  StartRunning();
  // With M0 forced on, CJ jumps, so `step 2` stops at 1 and then at 4, skipping the counter at 2
  // and 3. `step 7` prints each of 5 to 11. The last step, taken from END at 11, comes back to 0.
  EXPECT_EQ(Script({"start", "force M0 1", "step 2", "step 7", "step"}),
            (std::vector<std::string>{"suspended at 0: LD\tM0", "M0=1 forced", "at 1: CJ\tP1",
                                      "at 4: P\t1", "at 5: LD\tX0", "at 6: OUT\tY0",
                                      "at 7: LDI\tX7", "at 8: TMR\tT0\tK50", "at 9: LD\tT0",
                                      "at 10: OUT\tM3", "at 11: END", "at 0: LD\tM0"}));
}

TEST_F(DebuggerEndToEndTest, ABreakpointStopsAtItsIndexAndResumingRunsOn) {
  StartRunning();
  // Breakpoint 2 goes at index 3, the ADD. M0 is not forced here, so CJ does not jump and each
  // scan passes index 3. The 13 lines are one per command that prints, from "suspended at 0" to
  // "stopped".
  const std::vector<std::string> lines =
      Script({"start", "break 2 3", "resume", "wait", "print D10", "resume", "wait", "print D10",
              "break 2 off", "resume", "wait 300", "suspend", "stop"});
  ASSERT_EQ(lines.size(), 13U);
  EXPECT_EQ(lines[1], "breakpoint 2 at 3");
  EXPECT_EQ(lines[3], "suspended at 3: ADD\tD10\tK1\tD10");
  EXPECT_EQ(lines[6], "suspended at 3: ADD\tD10\tK1\tD10");
  // Between the two stops one whole scan ran: the counter went on by one, so the resume did not
  // stop at the breakpoint it left.
  const int first = std::stoi(lines[4].substr(4));
  EXPECT_EQ(lines[7], "D10=" + std::to_string(first + 1));
  // This is the line of `wait 300`. With the breakpoint off, the program is still running when the
  // wait ends.
  EXPECT_EQ(lines[10], "running");  // no breakpoint any more
  EXPECT_TRUE(lines[11].starts_with("suspended at "));
  EXPECT_EQ(lines[12], "stopped");
  EXPECT_FALSE(Controller([](TController& c) { return c.Runner().Debugging(); }));
}

TEST_F(DebuggerEndToEndTest, ForcedOperands) {
  StartRunning();
  // 65531 is 0xFFFB, the 16-bit pattern of -5, which the DD10 read shows. `cancel T0` releases the
  // forcing of T0, and stop ends debugging.
  EXPECT_EQ(
      Script({"start", "force Y0 1", "print Y0", "force M3 1", "print M3", "force D10 -5",
              "print D10 DD10", "force T0 7", "print T0", "cancel T0", "stop"}),
      (std::vector<std::string>{"suspended at 0: LD\tM0", "Y0=1 forced", "Y0=1", "M3=1 forced",
                                "M3=1", "D10=-5 forced", "D10=-5", "DD10=65531", "T0=7 forced",
                                "T0=7", "T0 released", "stopped"}));
}

TEST_F(DebuggerEndToEndTest, WatchedOperandsFollowTheRunningProgram) {
  StartRunning();
  std::string error;
  // The view is opened on kProgram directly rather than on a read-back. The watched operands are
  // added before debugging mode starts.
  debug_->OpenDebugView(*ProgramOfLines(kProgram, error), kProgram.size());
  EXPECT_EQ(debug_->AddOperand("D", "10", false), TAddOutcome::Added);
  EXPECT_EQ(debug_->AddOperand("M", "3", false), TAddOutcome::Added);
  debug_->StartDebuggingMode();
  // Starting debugging mode suspends the program. It is resumed so that the watch list is read
  // while the program runs.
  ASSERT_TRUE(Run([&] { return debug_->Session().Suspended; }));
  debug_->DebugResumeProgram();
  // The counter's value as the watch list shows it, three different ones in a row.
  std::vector<std::string> seen;
  ASSERT_TRUE(Run([&] {
    const std::string shown = debug_events_.watch.empty() ? "" : debug_events_.watch[0];
    if (shown.starts_with("D10=") && shown != "D10=???" && (seen.empty() || seen.back() != shown)) {
      seen.push_back(shown);
    }
    return seen.size() >= 3;
  }));
  // M0 is never forced here, so the ADD runs each scan and the counter only grows between
  // readings.
  EXPECT_LT(std::stoi(seen[0].substr(4)), std::stoi(seen[2].substr(4)));
  // The timer's output, read as a signal.
  ASSERT_EQ(debug_events_.watch.size(), 2U);
  // M3 is set only when T0 runs out, so whether it shows L or H depends on timing. Either one
  // proves it was read as a signal.
  EXPECT_TRUE(debug_events_.watch[1] == "M3=L" || debug_events_.watch[1] == "M3=H")
      << debug_events_.watch[1];
}

TEST_F(DebuggerEndToEndTest, AnUploadWhileTheReaderRunsGoesFirstAndSucceeds) {
  // No RUN is set. The view opens on the program read back, and the reader starts with it and is
  // still running when the upload is queued.
  ASSERT_TRUE(debug_->DebugClicked(link::TProgramKind::Main, true));
  ASSERT_TRUE(Run([&] { return debug_events_.layout; }));
  ASSERT_TRUE(debug_->ReaderRunning());
  std::vector<std::string> program = {"LD\tX1", "OUT\tY1", "MOV\tK7\tD20", "END"};
  ASSERT_TRUE(transfer_->Upload(program, link::TProgramKind::Main, false));
  ASSERT_TRUE(Run([&] {
    return std::any_of(events_.outcomes.begin(), events_.outcomes.end(),
                       [](const auto& o) { return o.Label == link::texts::kLabelUpload; });
  }));
  const auto upload =
      std::find_if(events_.outcomes.begin(), events_.outcomes.end(),
                   [](const auto& o) { return o.Label == link::texts::kLabelUpload; });
  EXPECT_TRUE(upload->ReachedEnd && !upload->Failed) << upload->Error;
  // The controller's main slot then holds exactly the uploaded lines.
  EXPECT_EQ(Controller([](TController& c) { return c.ProgramListing(TProgramSlot::Main); }),
            program);
  EXPECT_TRUE(debug_->ReaderRunning());
}

TEST_F(DebuggerEndToEndTest, DisconnectingEndsTheSessionOnTheController) {
  StartRunning();
  EXPECT_EQ(Script({"start"}), (std::vector<std::string>{"suspended at 0: LD\tM0"}));
  // The check follows without any waiting, so Disconnect must have ended debugging on the
  // controller before it returned.
  session_->Disconnect();
  EXPECT_FALSE(Controller([](TController& c) { return c.Runner().Debugging(); }));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
}

TEST_F(DebuggerEndToEndTest, AControllerThatStopsAnsweringEndsTheSessionWithItsMessage) {
  StartRunning();
  EXPECT_EQ(Script({"start"}), (std::vector<std::string>{"suspended at 0: LD\tM0"}));
  // The simulator stops answering entirely. The session gives up only after its timeouts, hence
  // the 30s limit. The message it shows is the two texts joined.
  sim_->Stop();
  ASSERT_TRUE(Run([&] { return !session_->Connected(); }, 30s));
  EXPECT_TRUE(events_.Has("message", std::string(link::texts::kWrongConnection) +
                                         std::string(link::texts::kCommunicationFailed)));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
}

}  // namespace
}  // namespace quarn::debugger
