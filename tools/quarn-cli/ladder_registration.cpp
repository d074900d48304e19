// The command lines of the ladder-diagram commands.
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/ladder_commands.h"

namespace quarn::cli {
namespace {

// Both failure codes print "File error: " and the name, so only the exit code tells a refused file
// from an unreadable one.
constexpr command_line::ExitMeaning kLdCheckExits[] = {
    {ExitOk, "the file was read"},
    {ExitRefused, "the reader refused the file (after \"File error: \" and its name on stderr)"},
    {ExitUsage,
     "a usage error or a file that cannot be read (after \"File error: \" and its name)"},
};
// The help promises that a workbench file comes back byte for byte, and LadderFileText has to keep
// that promise.
constexpr CommandInfo kLdCheck = {
    "ld-check",
    "Read an LD file as the workbench does and write the diagram back in the file format.\n\n"
    "The reader goes on at every bad cell line, each reported on stderr with the question the "
    "window would ask; a file written by the workbench comes back byte for byte.",
    kLdCheckExits};

}  // namespace

void RegisterLadderCommands(CommandRegistry& registry) {
  auto [command, options] = registry.Add<LdCheckOptions>(kLdCheck, &RunLdCheck);
  command.add_option("FILE", options.File, "the LD file")->required();
}

}  // namespace quarn::cli
