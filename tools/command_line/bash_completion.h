// A bash completion script made from a program's CLI11 declarations, so that it never drifts
// from them: the commands, each command's options, and file names after an option or for an
// argument whose value name holds FILE or PATH.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace quarn::command_line {

std::string BashCompletion(const CLI::App& program);

}  // namespace quarn::command_line
