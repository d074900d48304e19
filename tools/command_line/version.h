// The version of the Quarn programs, the project's version in CMake.
#pragma once

#include <string_view>

namespace quarn::command_line {

std::string_view Version();

}  // namespace quarn::command_line
