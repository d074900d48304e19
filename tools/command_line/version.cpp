/*
 * Hands out the build's version string, QUARN_VERSION, as a string view.
 */
#include "tools/command_line/version.h"

namespace quarn::command_line {

std::string_view Version() { return QUARN_VERSION; }

}  // namespace quarn::command_line
