// quarn-cli commands for the ladder-to-IL compiler and its inverse, IL to LD.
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

struct IlToLdOptions {
  std::string Model;  // empty: operands name no registers
  std::string File;
};
// Draws an IL file as "IL to LD" does: the diagram in the LD file format on stdout, the window's
// message on stderr.
int RunIlToLd(const IlToLdOptions& options, Io& io);

}  // namespace quarn::cli
