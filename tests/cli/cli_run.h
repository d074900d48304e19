// One quarn-cli command line run in-process, with what it printed.
#pragma once

#include <sstream>
#include <string>

#include "tools/quarn-cli/cli.h"

namespace quarn::cli::testing {

struct CliRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline CliRun RunWith(const Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  Io io{out, err};
  const int code = RunCli(args, io);
  return {code, out.str(), err.str()};
}

}  // namespace quarn::cli::testing
