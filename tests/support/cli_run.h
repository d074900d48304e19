// Runs a quarn-cli command line in the test's own process, with string streams for its output.
#pragma once

#include <sstream>
#include <string>

#include "tools/quarn-cli/cli.h"

namespace quarn::test_support {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline CliRun RunCli(const cli::Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  cli::Io io{out, err};
  const int status = cli::RunCli(args, io);
  return {status, out.str(), err.str()};
}

}  // namespace quarn::test_support
