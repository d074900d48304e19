// The program memory kept in a file, as a controller keeps it through power-off: both
// programs, every stored line and the read protection.
//
// The file is text: a first line "klem-sim program memory 1", then for each program a line
// "main LINES PROTECTED" or "service LINES PROTECTED" followed by one line per stored line,
// "INDEX W0 W1 ... W20" (the 21 image words in hexadecimal); lines inside the program that were
// never stored are not listed. Saving writes a new file beside the old one and renames it, so a
// crash leaves the old file or the new one, never half of one.
#pragma once

#include <string>

#include "simulator/program_memory.h"

namespace quarn::simulator {

// False with `error` when the file cannot be written.
bool SaveMemoryFile(const TProgramMemory& memory, const std::string& path, std::string& error);
// False with `error` when the file cannot be read or is not such a file; the memory is then
// unchanged. A missing file is not an error: `missing` says so and nothing changes.
bool LoadMemoryFile(TProgramMemory& memory, const std::string& path, bool& missing,
                    std::string& error);

}  // namespace quarn::simulator
