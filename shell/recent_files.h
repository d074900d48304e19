// The recent-files list of the File menu: the program files last opened or saved, newest first,
// kept between runs in a small text file of the user's configuration folder (one path a line).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/environment.h"

namespace quarn::shell {

class TRecentFiles {
 public:
  static constexpr std::size_t kMaxEntries = 8;

  // The list lives in `storePath`; an empty path keeps it for this run only.
  explicit TRecentFiles(std::string storePath);

  // Reads the stored list. A missing or unreadable store gives an empty list; blank lines and
  // entries past the limit are dropped.
  void Load();
  // A file was opened or saved: it goes to the front (once), the oldest past the limit drops out.
  void Add(const std::string& path);
  // A file that is gone.
  void Remove(const std::string& path);
  void Clear();

  const std::vector<std::string>& Paths() const { return paths_; }
  const std::string& StorePath() const { return storePath_; }

 private:
  // Writes the list; a store that cannot be written only costs the list of the next run.
  void Store() const;

  std::string storePath_;
  std::vector<std::string> paths_;
};

// Where the list is kept: the user's configuration folder (UserConfigFolder) + "/recent-files";
// empty when there is no home.
std::string RecentFilesStorePath(const EnvLookup& env);

}  // namespace quarn::shell
