// quarn-cli commands for ladder diagrams.
#pragma once

#include <string>

#include "tools/quarn-cli/cli.h"

namespace quarn::cli {

struct LdCheckOptions {
  std::string File;
};
// Reads an LD file as the workbench does and writes the diagram back in the file format.
int RunLdCheck(const LdCheckOptions& options, Io& io);

}  // namespace quarn::cli
