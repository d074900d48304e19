// The debugger on the link, against a small controller on an in-memory port: the debug view
// opened on the program read back, the session commands, the reader's reads and where their
// answers land, breakpoints, forcing, a command that goes first, and the session's end.
#include "debugger/debug_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "debugger/debugger_texts.h"
#include "link/session/connection_session.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "tests/debugger/debug_link_fixture.h"

namespace quarn::debugger {
namespace {

using namespace std::chrono_literals;
using link::TProgramKind;
using testing::FakeDebugController;

using DebugSessionTest = testing::DebugLinkFixture;
using testing::Received;

TEST_F(DebugSessionTest, DebugViewOpensOnTheProgramReadBack) {
  OpenDebugView();
  EXPECT_TRUE(debug_events_.layout);
  EXPECT_TRUE(debug_->ReaderRunning());
  EXPECT_EQ(events_.program.front(), "LD\tX0");
  // One line per instruction, and a blank one beside the download's closing comment.
  EXPECT_EQ(debug_events_.values,
            (std::vector<std::string>{"0\tX0=???\t", "1\tD10=???\t", "2\tY1=???\t", "3\tM2=???\t",
                                      "4\tD10=???\tD11=???\t", "5\t", ""}));
  // The controller is in STOP and not debugging.
  ASSERT_TRUE(Run([&] { return debug_events_.look.StateText == texts::kStateStop; }));
  EXPECT_EQ(debug_events_.look.StartStopCaption, texts::kStartDebug);
  // The reader reads what the status poll would: the poll rests.
  const std::size_t polled = events_.Of("log0").size();
  session_->StateTimerTick();
  ui_.RunPending();
  EXPECT_TRUE(events_.Of("log0").size() >= polled);
  EXPECT_TRUE(events_.lines.end() ==
              std::find_if(events_.lines.begin(), events_.lines.end(), [](const std::string& l) {
                return l.starts_with("log0: Get state - ") &&
                       l.find("TimerGetStateTimer") != l.npos;
              }));
}

TEST_F(DebugSessionTest, AProgramThatCannotBeReadOpensNoDebugView) {
  Controller([](FakeDebugController& c) { c.run = true; });  // reading needs STOP
  ASSERT_TRUE(debug_->DebugClicked(TProgramKind::Main, true));
  ASSERT_TRUE(Run([&] { return !debug_->DebugViewRequested(); }));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
  EXPECT_EQ(debug_events_.appended,
            (std::vector<std::string>{std::string(link::texts::kDebuggingImpossible)}));
}

TEST_F(DebugSessionTest, StartStepAndTheCurrentInstructionsOperands) {
  Controller([](FakeDebugController& c) {
    c.operands[{'Y', 1}] = {0, 2};
    c.operands[{'D', 10}] = {3000, 0};
  });
  StartSuspended();
  EXPECT_TRUE(Controller([](FakeDebugController& c) { return c.Suspended(); }));
  EXPECT_EQ(debug_events_.look.CurrentLabelText, "Current instruction = 0");
  EXPECT_EQ(debug_events_.caret, 0);
  ASSERT_TRUE(Run([&] { return Values(0) == "\t-->\t0\tX0=L; \t"; })) << Values(0);

  for (int step = 1; step <= 2; ++step) {
    ASSERT_TRUE(debug_->SingleStep());
    ASSERT_TRUE(Run([&] { return debug_events_.caret == step; }));
  }
  EXPECT_EQ(debug_events_.look.CurrentLabelText, "Current instruction = 2");
  ASSERT_TRUE(Run([&] { return Values(2) == "\t-->\t2\tY1=H; \t"; })) << Values(2);
  // The marker left the lines the program passed.
  EXPECT_EQ(Values(0), "0\tX0=L\t");
  EXPECT_EQ(Values(1).find("-->"), std::string::npos);

  // The program format of the values column.
  ASSERT_TRUE(debug_->SingleStep());
  ASSERT_TRUE(Run([&] { return debug_events_.caret == 3; }));
  ASSERT_TRUE(debug_->SingleStep());
  ASSERT_TRUE(Run([&] { return Values(4) == "\t-->\t4\tD10=3000 ; \tD11=0 ; \t"; })) << Values(4);
  debug_->SetInstructionFormat(kFormatHex);
  EXPECT_EQ(Values(4), "\t-->\t4\tD10=0xBB8 ; \tD11=0x00 ; \t");
}

TEST_F(DebugSessionTest, TheWatchListFollowsTheRunningProgram) {
  StartSuspended();
  EXPECT_EQ(debug_->AddOperand("D", "11", false), TAddOutcome::Added);
  EXPECT_EQ(debug_->AddOperand("M", "2", false), TAddOutcome::Added);
  debug_->WatchCommand(TWatchCommand::SetInactive, 1);
  EXPECT_EQ(debug_events_.watch, (std::vector<std::string>{"D11=???", "M2 not active"}));
  ASSERT_TRUE(debug_->DebugResumeProgram());
  ASSERT_TRUE(Run([&] { return debug_events_.look.StateText == texts::kStateDebugRunResumed; }));
  for (std::int32_t value : {5, 6, -7}) {
    Controller([value](FakeDebugController& c) { c.operands[{'D', 11}] = {value, 0}; });
    const std::string shown = "D11=" + std::to_string(value) + " ";
    ASSERT_TRUE(Run([&] { return debug_events_.watch[0] == shown; })) << debug_events_.watch[0];
  }
  EXPECT_EQ(debug_events_.watch[1], "M2 not active");
  // Suspend: the state says so again.
  ASSERT_TRUE(debug_->DebugSuspendProgram());
  ASSERT_TRUE(Run([&] { return debug_events_.look.StateText == texts::kStateSuspended; }));
}

TEST_F(DebugSessionTest, LiveValuesOfTheLinesInView) {
  Controller([](FakeDebugController& c) {
    c.operands[{'D', 10}] = {12, 0};
    c.operands[{'D', 11}] = {34, 0};
  });
  StartSuspended();
  debug_->SetLinesInView(3, 4);
  ASSERT_TRUE(debug_->DebugResumeProgram());
  ASSERT_TRUE(Run([&] { return Values(4) == "4\tD10=12 \tD11=34 \t"; })) << Values(4);
  EXPECT_EQ(Values(3), "3\tM2=L\t");
  EXPECT_EQ(Values(1), "1\tD10=???\t");  // out of view, not read
  Controller([](FakeDebugController& c) { c.operands[{'D', 11}] = {35, 0}; });
  ASSERT_TRUE(Run([&] { return Values(4) == "4\tD10=12 \tD11=35 \t"; })) << Values(4);
}

TEST_F(DebugSessionTest, BreakpointsAreWrittenReadBackAndShown) {
  OpenDebugView();
  const std::size_t before = Received(*slave_).size();
  debug_->BreakPointTimerFired();  // what the identification read is shown
  const int starts = debug_events_.timer_starts;
  debug_->MenuSetBreakPoint(2, 6);
  EXPECT_EQ(debug_events_.breakpoints[1], (TBreakPointView{true, "6", false, TLookColour::Blue}));
  // Read back into the model on the link worker; the window's refresh timer started after it.
  ASSERT_TRUE(Run([&] {
    return debug_->GetBreakPoint(1) == TBreakPoint{6, true} && debug_events_.timer_starts > starts;
  }));
  debug_events_.breakpoints.clear();
  debug_->BreakPointTimerFired();
  EXPECT_EQ(debug_events_.breakpoints[1], (TBreakPointView{true, "6", false, TLookColour::Blue}));
  EXPECT_EQ(debug_->GetBreakPoint(1), (TBreakPoint{6, true}));
  // The four requests of the breakpoint went out one after the other, nothing of the reader's
  // between them.
  const auto received = Received(*slave_);
  const std::vector<std::pair<int, int>> expected = {
      {6, 0x6201}, {5, 0x6201}, {3, 0x6201}, {1, 0x6201}};
  EXPECT_NE(std::search(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(),
                        expected.begin(), expected.end()),
            received.end());
  // Clearing it with the box: sent inactive; a box holding no number sends nothing.
  const TBreakPointClick off = debug_->BreakPointBoxClicked(2, false, "6");
  EXPECT_TRUE(off.Send && off.LineEnabled);
  ASSERT_TRUE(Run([&] { return !debug_->GetBreakPoint(1).Active; }));
  const std::size_t sent = Received(*slave_).size();
  const TBreakPointClick wrong = debug_->BreakPointBoxClicked(3, false, "abc");
  EXPECT_TRUE(wrong.ClearBox && wrong.ResetLine && !wrong.Send);
  EXPECT_FALSE(debug_->SetBreakPoint(5, 1, true));  // beyond the model's four
  RunFor(50ms);
  const auto after = Received(*slave_);
  for (std::size_t i = sent; i < after.size(); ++i) EXPECT_NE(after[i].second, 0x6202);
}

TEST_F(DebugSessionTest, ForcingAndTheOperandError) {
  StartSuspended();
  TForceInput input;
  input.KindItem = "D";
  input.IndexText = "100";
  input.ValueText = "70000";
  EXPECT_EQ(debug_->ForceClicked(input).Message, texts::kValueOutOfRange);
  input.Size32 = true;
  EXPECT_TRUE(debug_->ForceClicked(input).Operand);
  ASSERT_TRUE(Run([&] {
    return Controller([](FakeDebugController& c) { return c.operands[{'D', 100}].Value; }) == 70000;
  }));
  EXPECT_TRUE(debug_events_.Has("message: " + std::string(texts::kValueOutOfRange)));

  // An operand the controller cannot read: the error label, one report line however often it
  // fails, as a comment line of the list.
  Controller([](FakeDebugController& c) { c.operandError = true; });
  ASSERT_TRUE(debug_->SingleStep());
  const std::string report = "//" + std::string(texts::kOperandFailed);
  ASSERT_TRUE(Run([&] { return !debug_events_.appended.empty(); }));
  EXPECT_TRUE(debug_events_.operand_error);
  RunFor(300ms);
  EXPECT_EQ(debug_events_.appended, (std::vector<std::string>{report}));
  EXPECT_EQ(debug_events_.values.back(), report);
}

TEST_F(DebugSessionTest, AnUploadWhileTheReaderRunsGoesFirst) {
  StartSuspended();
  Controller([](FakeDebugController& c) { c.run = false; });
  RunFor(100ms);
  const std::size_t before = events_.Of("log0").size();
  std::vector<std::string> lines = {"LD\tX1", "OUT\tY2", "END"};
  ASSERT_TRUE(transfer_->Upload(lines, TProgramKind::Main, false));
  ASSERT_TRUE(Run([&] {
    return std::any_of(events_.outcomes.begin(), events_.outcomes.end(),
                       [](const auto& o) { return o.Label == link::texts::kLabelUpload; });
  }));
  const auto upload =
      std::find_if(events_.outcomes.begin(), events_.outcomes.end(),
                   [](const auto& o) { return o.Label == link::texts::kLabelUpload; });
  EXPECT_TRUE(upload->ReachedEnd && !upload->Failed) << upload->Error;
  // From the upload's first frame to its last, no frame of the reader (a state poll's) between.
  const std::vector<std::string> sent = events_.Of("log0");
  std::vector<bool> polls;
  for (std::size_t i = before; i < sent.size(); ++i)
    polls.push_back(sent[i].starts_with("Get state - "));
  const auto first = std::find(polls.begin(), polls.end(), false);
  const auto last = std::find(polls.rbegin(), polls.rend(), false).base();
  ASSERT_LT(first, last);
  EXPECT_EQ(std::count(first, last, true), 0);
  EXPECT_GE(last - first, 7 + 5 * 3);  // the upload's head and five requests a line
  // The reader went on after it.
  const std::size_t reads = events_.outcomes.size();
  ASSERT_TRUE(Run([&] { return events_.outcomes.size() > reads + 2; }));
}

TEST_F(DebugSessionTest, DisconnectingEndsDebuggingFirst) {
  StartSuspended();
  session_->Disconnect();
  EXPECT_FALSE(Controller([](FakeDebugController& c) { return c.Debugging(); }));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
  EXPECT_FALSE(debug_->DebugViewRequested());
}

TEST_F(DebugSessionTest, ClosingTheApplicationEndsDebuggingToo) {
  StartSuspended();
  debug_->Shutdown();
  EXPECT_FALSE(Controller([](FakeDebugController& c) { return c.Debugging(); }));
  EXPECT_FALSE(debug_->ReaderRunning());
  debug_->StartReader();  // nothing new starts
  EXPECT_FALSE(debug_->ReaderRunning());
}

TEST_F(DebugSessionTest, AControllerThatStopsAnsweringEndsTheSession) {
  StartSuspended();
  Controller([](FakeDebugController& c) { c.silent = true; });
  ASSERT_TRUE(Run([&] { return !session_->Connected(); }, 20s));
  EXPECT_TRUE(events_.Has("message", std::string(link::texts::kWrongConnection) +
                                         std::string(link::texts::kCommunicationFailed)));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
}

TEST_F(DebugSessionTest, ExitDebug) {
  StartSuspended();
  debug_->ExitDebug();
  ASSERT_TRUE(
      Run([&] { return !Controller([](FakeDebugController& c) { return c.Debugging(); }); }));
  EXPECT_FALSE(debug_events_.layout);
  EXPECT_FALSE(debug_->ReaderRunning());
  // Polling resumes.
  EXPECT_TRUE(events_.timers.StateTimerEnabled);
}

}  // namespace
}  // namespace quarn::debugger
