// Reading the files the workbench opens (programs, ladder diagrams, settings) with a bound:
// only regular files, at most a given size, and failures as results, never exceptions.
#pragma once

#include <cstddef>
#include <string>

namespace quarn::program_model {

enum class TFileReadStatus {
  Read,
  Missing,   // no such file
  NotAFile,  // a folder, a device, a pipe: refused without reading from it
  TooLarge,  // beyond the bound, or more than the memory would hold
  Failed,    // the system refused: see Reason
};

struct TFileBytes {
  TFileReadStatus Status = TFileReadStatus::Failed;
  std::string Bytes;   // the file's bytes when Read, else empty
  std::string Reason;  // the system's explanation when Failed
};

// Reads a regular file of at most `maxBytes`. A file that grows past the bound while it is read
// is refused all the same; so is one whose bytes the memory cannot hold.
TFileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes);

}  // namespace quarn::program_model
