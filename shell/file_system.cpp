/*
 * Wraps POSIX open, write, close and stat and std::filesystem calls, reporting failures as bool or
 * NewFileResult values instead of throwing. Files are created with mode 0644, which the process
 * umask may narrow. WriteNewFile and AppendToFile share WriteAll and check the close as well as
 * the writes.
 */
#include "shell/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace quarn::shell {
namespace {

constexpr mode_t kFileMode = 0644;

// Writes everything, resuming after interrupted or partial writes.
bool WriteAll(int fd, std::string_view content) {
  // A write may accept only part of the content, so the rest is sent again until nothing is left;
  // EINTR retries the same write.
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool CloseChecked(int fd) { return ::close(fd) == 0; }

}  // namespace

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  // The error code is ignored on purpose: the outcome is judged by IsFolder, so an already
  // existing folder counts as success.
  std::filesystem::create_directories(path, error);
  return IsFolder(path);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsWritableFolder(const std::string& path) {
  // Creating entries needs both write and search permission on the folder.
  return IsFolder(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

NewFileResult WriteNewFile(const std::string& path, std::string_view content) {
  // O_EXCL makes the open fail with EEXIST when the path exists, which becomes AlreadyExists
  // instead of overwriting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd < 0) return errno == EEXIST ? NewFileResult::AlreadyExists : NewFileResult::Failed;
  const bool written = WriteAll(fd, content);
  // Errors can also surface at close, so both must succeed; otherwise the partial file is
  // unlinked.
  if (CloseChecked(fd) && written) return NewFileResult::Written;
  ::unlink(path.c_str());
  return NewFileResult::Failed;
}

bool AppendToFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, content);
  return CloseChecked(fd) && written;
}

bool EmptyFile(const std::string& path) {
  // O_TRUNC cuts an existing file to zero length.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  return fd >= 0 && CloseChecked(fd);
}

}  // namespace quarn::shell
