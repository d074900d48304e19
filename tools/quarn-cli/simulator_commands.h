// quarn-cli simulate: a program run in the simulator's engine with no port, on simulated time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quarn-cli/cli.h"

namespace quarn::cli {

struct SimulateOptions {
  std::string Model = "KLEM-B";
  std::uint64_t Scans = 1;
  std::uint64_t ScanMs = 10;
  std::vector<std::string> Set;    // OP=VALUE, before the first scan
  std::vector<std::string> At;     // SCAN:OP=VALUE, before scan SCAN
  std::vector<std::string> Watch;  // OP, printed after the last scan
  bool Trace = false;
  bool Timing = false;
  std::string File;  // IL text, or an .ld file compiled first
};

// The checks the command line makes of --set, --at and --watch: an empty message when the text
// is one, else what is wrong with it.
std::string CheckSetting(const std::string& text);
std::string CheckTimedSetting(const std::string& text);
std::string CheckOperand(const std::string& text);

// Runs the program: the watched operands on stdout; a refused file or a user-program error on
// stderr (exit 1).
int RunSimulate(const SimulateOptions& options, Io& io);

}  // namespace quarn::cli
