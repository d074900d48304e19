// quarn-cli debug: a debug session on the controller driven by a script.
#pragma once

#include <string>

#include "tools/quarn-cli/cli.h"
#include "tools/quarn-cli/link_cli_session.h"

namespace quarn::cli {

struct DebugOptions {
  LinkOptions Link;
  std::string Program;  // an IL file taken as the controller's program; empty: read it back
  int WaitRunMs = 60000;
  std::string Script;  // a file, or "-" for standard input
};

// Runs the script; each command prints its result on stdout. 0 when every command succeeded,
// 1 at the first the controller or the link refused, 2 for a script or usage error.
int RunDebug(const DebugOptions& options, Io& io);

}  // namespace quarn::cli
