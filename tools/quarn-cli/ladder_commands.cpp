/*
 * Reads an LD file into a ladder grid with the workbench's reader, sending its messages to stderr,
 * and writes the grid back as LD text on stdout. LoadLadderFile is also used by verify to get the
 * diagram it compiles.
 */
#include "tools/quarn-cli/ladder_commands.h"

#include <ostream>
#include <string>
#include <string_view>

#include "ladder/ladder_file.h"
#include "ladder/ladder_grid.h"
#include "ladder/ladder_texts.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {

int RunLdCheck(const LdCheckOptions& options, Io& io) {
  CliLadderEvents events(io.err);
  ladder::LadderGrid grid(events);
  if (const int status = LoadLadderFile(options.File, grid, events); status != ExitOk) {
    return status;
  }
  io.out << ladder::LadderFileText(grid);
  return ExitOk;
}

int LoadLadderFile(const std::string& path, ladder::LadderGrid& grid, CliLadderEvents& events) {
  std::string content;
  std::string error;
  if (!ReadFileBytes(path, ladder::kMaxLadderFileBytes, content, error)) {
    events.ShowMessage(std::string(ladder::texts::kFileError) + path);
    return ExitUsage;
  }
  // The reader may report bad cell lines and still accept the file; Accepted alone picks the code.
  return ladder::ReadLadderText(grid, content, path).Accepted ? ExitOk : ExitRefused;
}

}  // namespace quarn::cli
