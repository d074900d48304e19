// quarn-cli commands for the ladder-to-IL compiler.
#pragma once

#include <string>

#include "tools/quarn-cli/cli.h"

namespace quarn::cli {

struct CompileOptions {
  std::string Trace;  // empty: no trace
  std::string File;
};
// Compiles an LD file as "Compile LD to IL" does: the IL on stdout, the window's message on
// stderr.
int RunCompile(const CompileOptions& options, Io& io);

}  // namespace quarn::cli
