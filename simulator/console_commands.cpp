/*
 * Turns one typed line into a controller action and a one-line reply. Words splits the line on
 * whitespace, and RunConsoleCommand matches the first word together with the exact word count.
 * State builds the status line from the controller's flags, terminals, position and the program
 * engine's counters. A line that fits no form is echoed after the unknown-command text.
 */
#include "simulator/console_commands.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "simulator/simulator_texts.h"

namespace quarn::simulator {
namespace {

std::vector<std::string> Words(std::string_view line) {
  std::istringstream stream{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Terminal 0 is printed first, so 0x05 gives "10100000".
std::string Bits(std::uint8_t bits) {
  std::string text;
  for (int i = 0; i < 8; ++i) text.push_back(((bits >> i) & 1) != 0 ? '1' : '0');
  return text;
}

std::string State(TController& controller) {
  std::string errors;
  // One character per error flag, in TErrorFlag order from 0.
  for (int flag = 0; flag < kErrorFlagCount; ++flag) {
    errors.push_back(controller.ErrorFlag(static_cast<TErrorFlag>(flag)) ? '1' : '0');
  }
  std::string programError(texts::kConsoleNoProgramError);
  if (controller.ErrorFlag(kErrorUserProgram)) {
    char code[8];
    // The buffer holds "0x" plus four hex digits and the terminator; snprintf cuts anything
    // longer.
    std::snprintf(code, sizeof code, "0x%04X", controller.UserErrorCode());
    programError = std::string(code) + " line " + std::to_string(controller.UserErrorLine());
  }
  const engine::TEngine& engine = controller.Runner().Engine();
  return std::string(controller.Running() ? texts::kConsoleRun : texts::kConsoleStop) + " X0-7 " +
         Bits(controller.Inputs()) + " Y0-7 " + Bits(controller.Outputs()) + " position " +
         std::to_string(controller.Position()) + " errors " + errors + " scans " +
         std::to_string(engine.ScanCount()) + " index " + std::to_string(engine.CurrentIndex()) +
         " program-error " + programError;
}

}  // namespace

std::string RunConsoleCommand(std::string_view line, TController& controller) {
  const std::vector<std::string> words = Words(line);
  // A blank or whitespace-only line gives an empty reply.
  if (words.empty()) return {};
  const std::string& command = words[0];
  // Each command must stand alone: "run now" falls through to the unknown reply.
  if (command == "run" && words.size() == 1) {
    controller.SetRunning(true);
    return std::string(texts::kConsoleRun);
  }
  if (command == "stop" && words.size() == 1) {
    controller.SetRunning(false);
    return std::string(texts::kConsoleStop);
  }
  // Only a single digit 0 to 7 and a value of exactly "0" or "1" match, so "x 8 1" and "x 3 on"
  // are unknown. "x 3 1" answers "X3 = 1".
  if (command == "x" && words.size() == 3 && words[1].size() == 1 && words[1][0] >= '0' &&
      words[1][0] <= '7' && (words[2] == "0" || words[2] == "1")) {
    controller.SetInput(words[1][0] - '0', words[2] == "1");
    return "X" + words[1] + " = " + words[2];
  }
  if (command == "clear" && words.size() == 1) {
    controller.ClearErrors();
    return std::string(texts::kConsoleCleared);
  }
  if (command == "state" && words.size() == 1) return State(controller);
  if (command == "help" && words.size() == 1) return std::string(texts::kConsoleHelp);
  return std::string(texts::kConsoleUnknown) + std::string(line);
}

}  // namespace quarn::simulator
