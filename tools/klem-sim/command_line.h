// klem-sim's command line, declared with CLI11 and read into simulator options.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "simulator/simulator.h"

namespace quarn::klem_sim {

struct TCommandLine {
  bool Pty = false;
  std::string Device;       // --device PATH
  std::string ProgramFile;  // --program FILE: IL text preloaded as the main program
  std::string StateFile;    // --state FILE: the program memory kept between runs
  bool Verbose = false;
  simulator::TSimulatorOptions Options;
};

struct TCommandLineResult {
  bool Ok = false;
  std::string Error;    // a usage error: the message, the usage line and where to read more
  std::string Printed;  // the help or the version when asked for: print it, exit 0
  TCommandLine Line;
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' ("--id 5", "--id=5"). Exactly one of --pty and --device is needed, unless --help
// or --version.
TCommandLineResult ParseCommandLine(std::span<const std::string_view> args);

// "Usage: klem-sim (--pty | --device PATH) [OPTIONS]" and a line end.
std::string UsageLine();

}  // namespace quarn::klem_sim
