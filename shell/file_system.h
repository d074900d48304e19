// The few file operations the shell needs, with failures as results rather than exceptions.
// Reading goes through program_model/file_reading.h, which every reader of the project shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn::shell {

// Creates the folder with any missing parents; true when it exists as a folder afterwards.
bool CreateFolders(const std::string& path);

bool IsFolder(const std::string& path);

// An existing folder this process may create files in.
bool IsWritableFolder(const std::string& path);

enum class NewFileResult { Written, AlreadyExists, Failed };

// Creates a file that must not exist yet and writes the content. A file that cannot be written
// completely is removed again, so a failure leaves nothing half written behind.
NewFileResult WriteNewFile(const std::string& path, std::string_view content);

// Appends the content with a single write, creating the file when it does not exist.
bool AppendToFile(const std::string& path, std::string_view content);

// Empties the file, creating it when it does not exist.
bool EmptyFile(const std::string& path);

}  // namespace quarn::shell
