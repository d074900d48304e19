// quarn-cli: what every command shares — exit codes, output streams, reading a file.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace quarn::cli {

enum ExitCode : int { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

struct Io {
  std::ostream& out;
  std::ostream& err;
};

using Args = std::vector<std::string>;

// Runs one command line (argv without the program name); answers the exit code.
int RunCli(const Args& argv, Io& io);

// Reads a whole regular file of at most `maxBytes` as bytes. False with a message naming the
// file when it cannot be read, is no regular file or is larger.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& content,
                   std::string& error);
// Splits bytes into lines: LF ends a line, a CR before it is dropped, a final line without LF
// counts; empty lines are left out.
std::vector<std::string> SplitLines(const std::string& content, bool keepEmpty = false);

}  // namespace quarn::cli
