// The commands typed on klem-sim's standard input.
#include "simulator/console_commands.h"

#include <gtest/gtest.h>

#include "simulator/simulator_texts.h"

namespace quarn::simulator {
namespace {

// One controller serves every row, so the rows run in order and each depends on the ones above it.
// The battery flag set here makes the first "state" show a nonzero error field, which "clear" then
// resets to 00000.
TEST(ConsoleCommands, WorkTheControllerAndRefuseTheRest) {
  std::string error;
  auto controller = TController::Create({}, error);
  ASSERT_NE(controller, nullptr) << error;
  controller->SetErrorFlag(kErrorBattery, true);
  // A refused line is answered with this text followed by the line exactly as typed. That covers
  // input number 8, value 2, a missing value, an extra word and an uppercase command.
  const std::string unknown(texts::kConsoleUnknown);
  struct Case {
    std::string line, reply;
  } cases[] = {
      {"run", "RUN"},
      {"  x 3 1 ", "X3 = 1"},
      {"x 0 1", "X0 = 1"},
      {"state",
       "RUN X0-7 10010000 Y0-7 00000000 position 0 errors 11000 scans 0 index 0 "
       "program-error none"},
      {"clear", std::string(texts::kConsoleCleared)},
      {"x 0 0", "X0 = 0"},
      {"stop", "STOP"},
      {"state",
       "STOP X0-7 00010000 Y0-7 00000000 position 0 errors 00000 scans 0 index 0 "
       "program-error none"},
      {"", ""},
      {"help", std::string(texts::kConsoleHelp)},
      {"x 8 1", unknown + "x 8 1"},
      {"x 1 2", unknown + "x 1 2"},
      {"x 1", unknown + "x 1"},
      {"run now", unknown + "run now"},
      {"RUN", unknown + "RUN"},
  };
  // The streamed line names the failing row.
  for (const Case& c : cases) EXPECT_EQ(RunConsoleCommand(c.line, *controller), c.reply) << c.line;
}

TEST(ConsoleCommands, StateShowsTheProgram) {
  std::string error;
  auto controller = TController::Create({}, error);
  ASSERT_NE(controller, nullptr) << error;
  ASSERT_TRUE(controller->LoadProgram(TProgramSlot::Main,
                                      {"LD X0", "OUT Y0", "LD X1", "DIV K1 K0 D0", "END"}, error));
  RunConsoleCommand("run", *controller);
  RunConsoleCommand("x 0 1", *controller);
  // Two scans with X0 on: scans reads 2 and Y0 is on.
  controller->Tick();
  controller->Tick();
  EXPECT_EQ(RunConsoleCommand("state", *controller),
            "RUN X0-7 10000000 Y0-7 10000000 position 0 errors 00000 scans 2 index 0 "
            "program-error none");
  RunConsoleCommand("x 1 1", *controller);
  controller->Tick();
  EXPECT_EQ(RunConsoleCommand("state", *controller),
            "RUN X0-7 11000000 Y0-7 00000000 position 0 errors 10001 scans 3 index 3 "
            "program-error 0x2036 line 3");
}

}  // namespace
}  // namespace quarn::simulator
