/*
 * Reads a file into memory only when it is a regular file within a byte bound, and reports every
 * outcome as a TFileBytes status instead of throwing. ReadFileBounded opens the file without
 * blocking and checks its type and size with fstat before any read. It then hands the descriptor
 * to ReadAll, which appends 64 KiB chunks until end of file, an error or the bound. Bytes are
 * dropped whenever the final status is not Read.
 */
#include "program_model/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>
#include <system_error>

namespace quarn::program_model {
namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

// Reads what the descriptor holds, at most `maxBytes`.
void ReadAll(int fd, std::size_t maxBytes, TFileBytes& file) {
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried rather than reported as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.Status = TFileReadStatus::Failed;
      file.Reason = ErrorText(errno);
      return;
    }
    if (got == 0) return;
    // Checked again for each chunk because st_size was only a snapshot: a file that grows after
    // fstat still stops at maxBytes.
    if (file.Bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      file.Status = TFileReadStatus::TooLarge;
      return;
    }
    file.Bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

TFileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes) {
  TFileBytes file;
  // O_NONBLOCK keeps the open of a pipe without a writer from hanging; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    file.Status = error == ENOENT ? TFileReadStatus::Missing : TFileReadStatus::Failed;
    file.Reason = ErrorText(error);
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Status keeps its default, Failed, here.
    file.Reason = ErrorText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    file.Status = TFileReadStatus::NotAFile;
  } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    file.Status = TFileReadStatus::TooLarge;
  } else {
    file.Status = TFileReadStatus::Read;
    try {
      // A size near the bound can still exceed free memory; the bad_alloc is reported as TooLarge.
      file.Bytes.reserve(static_cast<std::size_t>(info.st_size));
      ReadAll(fd, maxBytes, file);
    } catch (const std::bad_alloc&) {
      file.Status = TFileReadStatus::TooLarge;
    }
  }
  ::close(fd);
  // Swapping with an empty string also releases the reserved capacity, which clear would keep.
  if (file.Status != TFileReadStatus::Read) std::string().swap(file.Bytes);
  return file;
}

}  // namespace quarn::program_model
