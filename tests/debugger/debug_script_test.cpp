// Debug scripts: what a script may say, and a script run against the small controller on the
// in-memory port, with the outputs a user's regression test would compare.
#include "debugger/debug_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "debugger/debugger_texts.h"
#include "tests/debugger/debug_link_fixture.h"

namespace quarn::debugger {
namespace {

using namespace std::chrono_literals;
using testing::FakeDebugController;
using testing::FakeOperand;

TEST(DebugScriptParseTest, CommandsAndTheirArguments) {
  const TScriptParse parse =
      ParseDebugScript({"# a comment", "start", "", "step", "step 3", "break 2 14", "break 1 off",
                        "print X17 DD10 t5", "force Y3 1", "force D100 -5", "cancel C2", "wait",
                        "wait 250", "resume", "suspend", "stop"});
  ASSERT_EQ(parse.Error, "");
  ASSERT_EQ(parse.Commands.size(), 14U);
  const auto& c = parse.Commands;
  EXPECT_EQ(c[0].Line, 2);
  EXPECT_EQ(c[1].Count, 1);
  EXPECT_EQ(c[2].Count, 3);
  EXPECT_EQ(c[3].Count, 2);
  EXPECT_EQ(c[3].Number, 14);
  EXPECT_TRUE(c[4].Off);
  ASSERT_EQ(c[5].Operands.size(), 3U);
  EXPECT_EQ(c[5].Operands[0].Operand.OperandIndex, 15);  // octal
  EXPECT_TRUE(c[5].Operands[1].Operand.Is32Bit);
  EXPECT_EQ(c[5].Operands[1].Operand.OperandLetter, 'D');
  EXPECT_EQ(c[5].Operands[2].Operand.OperandLetter, 'T');
  EXPECT_EQ(c[5].Operands[2].Text, "t5");
  EXPECT_EQ(c[7].Number, -5);
  EXPECT_EQ(c[9].Number, 5000);
  EXPECT_EQ(c[10].Number, 250);
}

TEST(DebugScriptParseTest, MistakesNameTheirLine) {
  struct Case {
    std::vector<std::string> script;
    const char* error;
  };
  // Every mistake leaves Commands empty, with the 1-based source line in the message. X8 is not
  // octal, K is a constant rather than a readable operand, a bit operand takes no value of 2, and
  // step before any start is refused before anything runs.
  const Case cases[] = {
      {{"start", "jump 3"}, "line 2: unknown command: jump"},
      {{"step"}, "line 1: No debug session: the script has no start before"},
      {{"start", "step 0"}, "line 2: wrong arguments for step"},
      {{"start", "break 2"}, "line 2: wrong arguments for break"},
      {{"start", "break 0 5"}, "line 2: wrong arguments for break"},
      {{"start", "print"}, "line 2: wrong arguments for print"},
      {{"start", "print X8"}, "line 2: not an operand: X8"},
      {{"start", "print K5"}, "line 2: not an operand: K5"},
      {{"start", "force M1 2"}, "line 2: wrong arguments for force"},
      {{"start", "force D1"}, "line 2: wrong arguments for force"},
      {{"start", "cancel D1"}, "line 2: only T and C operands are released: D1"},
      {{"start now"}, "line 1: wrong arguments for start"},
  };
  for (const Case& c : cases) {
    const TScriptParse parse = ParseDebugScript(c.script);
    EXPECT_EQ(parse.Error, c.error);
    EXPECT_TRUE(parse.Commands.empty());
  }
}

TEST(DebugScriptParseTest, ProgramOfLinesReadsAsTheControllerGivesItBack) {
  std::string error;
  // Trailing "//" comments, blank lines and ";" lines are dropped, fields are rejoined with tabs,
  // and END is kept as a line. The first line that fails to parse is reported with its source line
  // and its text as written.
  const auto program =
      ProgramOfLines({"LD X0  // start", "", "; note", "MOV\tK3000\tD10", "END"}, error);
  ASSERT_TRUE(program) << error;
  ASSERT_EQ(program->size(), 3U);
  EXPECT_EQ((*program)[0].Text, "LD\tX0");
  EXPECT_EQ((*program)[1].Text, "MOV\tK3000\tD10");
  EXPECT_EQ((*program)[1].Operands.size(), 1U);
  EXPECT_FALSE(ProgramOfLines({"LD X0", "JUMP 3"}, error));
  EXPECT_EQ(error, "line 2: JUMP 3");
}

class DebugScriptTest : public testing::DebugLinkFixture {
 protected:
  // Runs `script`; the switch turns to RUN when the script says the controller is in STOP.
  bool RunScript(const std::vector<std::string>& script, TScriptOptions options = {}) {
    // The parse is expected to succeed, and WaitRun is set to 5s whatever the caller passed.
    const TScriptParse parse = ParseDebugScript(script);
    EXPECT_EQ(parse.Error, "");
    options.WaitRun = 5s;
    TDebugScript runner(
        *debug_, *session_, *transfer_,
        [this](const std::function<bool()>& done, std::chrono::milliseconds limit) {
          // On each pass of the UI loop, once the output contains the STOP state text, the fake
          // controller is switched to RUN, so a script waiting for RUN can go on before the done
          // check is made.
          return ui_.RunFor(limit, [&] {
            if (out_.str().find(texts::kStateStop) != std::string::npos) {
              Controller([](FakeDebugController& c) { c.run = true; });
            }
            return done();
          });
        },
        out_, options);
    return runner.Run(parse.Commands);
  }

  std::vector<std::string> Output() const {
    std::vector<std::string> lines;
    std::istringstream stream(out_.str());
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  std::ostringstream out_;
};

TEST_F(DebugScriptTest, AReadBackProgramDebuggedStepByStep) {
  Controller([](FakeDebugController& c) {
    // D10 starts at value −2 and Y1 with signal 2; the output shows that Y1's signal prints as 1.
    c.operands[{'D', 10}] = {-2, 0};
    c.operands[{'Y', 1}] = {0, 2};
  });
  EXPECT_TRUE(
      RunScript({"start", "step 2", "break 2 4", "print D10 DD10 Y1 X0", "force D10 77",
                 "print D10", "force M2 1", "force T3 9", "cancel T3", "break 2 off", "stop"}));
  // The first line is the STOP text because the controller starts in STOP, which is what lets the
  // loop switch it to RUN.
  EXPECT_EQ(Output(), (std::vector<std::string>{
                          std::string(texts::kStateStop), "suspended at 0: LD\tX0",
                          "at 1: MOV\tK3000\tD10", "at 2: OUT\tY1", "breakpoint 2 at 4", "D10=-2",
                          "DD10=-2", "Y1=1", "X0=0", "D10=77 forced", "D10=77", "M2=1 forced",
                          "T3=9 forced", "T3 released", "breakpoint 2 off", "stopped"}));
  // After stop the controller is no longer debugging, and the forced marker M2 is left with signal
  // kSignalH.
  Controller([](FakeDebugController& c) {
    EXPECT_FALSE(c.Debugging());
    const FakeOperand marker = c.operands[{'M', 2}];
    EXPECT_EQ(marker.Signal, kSignalH);
  });
}

TEST_F(DebugScriptTest, AGivenProgramNeedsNoReadBack) {
  // The controller is already in RUN at index 1, so no STOP line is printed and the session
  // suspends at 1. The given program takes the place of reading it back, and its lines are printed
  // tab-joined.
  Controller([](FakeDebugController& c) {
    c.run = true;
    c.index = 1;
  });
  std::string error;
  TScriptOptions options;
  options.Program = ProgramOfLines({"LD X1", "OUT Y2", "END"}, error);
  ASSERT_TRUE(options.Program);
  EXPECT_TRUE(RunScript({"start", "step"}, options));
  EXPECT_EQ(Output(), (std::vector<std::string>{"suspended at 1: OUT\tY2", "at 2: END"}));
}

TEST_F(DebugScriptTest, RefusalsEndTheScript) {
  // A force out of range stops before anything is sent, and nothing after it runs.
  EXPECT_FALSE(RunScript({"start", "force D1 70000", "stop"}));
  EXPECT_EQ(Output().back(), texts::kValueOutOfRange);
  EXPECT_TRUE(Controller([](FakeDebugController& c) { return c.Debugging(); }));
}

TEST_F(DebugScriptTest, AProgramThatCannotBeReadIsRefused) {
  // A protected program cannot be read back, so the debug view does not open. The output includes
  // the line the read produced and ends with the no-debug-view text.
  Controller([](FakeDebugController& c) { c.SetProtected(true); });
  EXPECT_FALSE(RunScript({"start", "stop"}));
  const std::vector<std::string> output = Output();
  EXPECT_EQ(output.back(), texts::kScriptNoDebugView);
  EXPECT_NE(std::find(output.begin(), output.end(), "//Debugging is impossible."), output.end());
}

}  // namespace
}  // namespace quarn::debugger
