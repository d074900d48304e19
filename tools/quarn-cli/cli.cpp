#include "tools/quarn-cli/cli.h"

#include <ostream>

#include "program_model/file_reading.h"

namespace quarn::cli {

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& content,
                   std::string& error) {
  using program_model::TFileReadStatus;
  program_model::TFileBytes file = program_model::ReadFileBounded(path, maxBytes);
  switch (file.Status) {
    case TFileReadStatus::Read:
      content = std::move(file.Bytes);
      return true;
    case TFileReadStatus::NotAFile:
      error = "File error: " + path + ": not a regular file";
      return false;
    case TFileReadStatus::TooLarge:
      error = "File error: " + path + ": larger than " + std::to_string(maxBytes >> 20) + " MB";
      return false;
    case TFileReadStatus::Missing:
    case TFileReadStatus::Failed:
      break;
  }
  error = "File error: " + path + ": " + file.Reason;
  return false;
}

// Empty lines are left out unless asked for: the commands that read programs drop them, and a
// file of nothing but line ends must not become millions of strings. A debug script keeps them,
// so that its errors name the line by its number in the file.
std::vector<std::string> SplitLines(const std::string& content, bool keepEmpty) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    if (keepEmpty || stop > start) lines.emplace_back(content, start, stop - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace quarn::cli
