// quarn-cli motor: the direct-control panel's actions for scripts. Each action sends what the
// panel's button sends (with the same RUN check, read-back and messages) and waits for the
// controller's answers.
#pragma once

#include <string>
#include <vector>

#include "tools/quarn-cli/cli.h"
#include "tools/quarn-cli/link_cli_session.h"

namespace quarn::cli {

struct MotorOptions {
  LinkOptions Link;
  std::string Action;  // move, goto, home, run, until, stop, set, params
  std::vector<std::string> Args;
  int WaitMs = -1;  // after a motion: wait at most this long for it to end; -1 not at all
  bool Shortest = false;
  bool Hard = false;
  bool Check = false;
  bool HiZ = false;
};

// The actions ACTION may name.
const std::vector<std::string>& MotorActions();

int RunMotor(const MotorOptions& options, Io& io);

}  // namespace quarn::cli
