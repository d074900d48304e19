#include "shell/recent_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "program_model/file_reading.h"
#include "shell/application_folder.h"
#include "shell/file_system.h"
#include "shell/shell_texts.h"

namespace quarn::shell {
namespace {

// A list of paths is small; anything larger is no store of ours.
constexpr std::size_t kMaxStoreBytes = 64 * 1024;

}  // namespace

TRecentFiles::TRecentFiles(std::string storePath) : storePath_(std::move(storePath)) {}

void TRecentFiles::Load() {
  paths_.clear();
  if (storePath_.empty()) return;
  const program_model::TFileBytes file = program_model::ReadFileBounded(storePath_, kMaxStoreBytes);
  if (file.Status != program_model::TFileReadStatus::Read) return;
  std::size_t begin = 0;
  while (begin < file.Bytes.size() && paths_.size() < kMaxEntries) {
    std::size_t end = file.Bytes.find('\n', begin);
    if (end == std::string::npos) end = file.Bytes.size();
    std::string path = file.Bytes.substr(begin, end - begin);
    if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
      paths_.push_back(std::move(path));
    }
    begin = end + 1;
  }
}

void TRecentFiles::Add(const std::string& path) {
  // A line end inside a name would split it in the store.
  if (path.empty() || path.find('\n') != std::string::npos) return;
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMaxEntries) paths_.resize(kMaxEntries);
  Store();
}

void TRecentFiles::Remove(const std::string& path) {
  if (std::erase(paths_, path) > 0) Store();
}

void TRecentFiles::Clear() {
  paths_.clear();
  Store();
}

void TRecentFiles::Store() const {
  if (storePath_.empty()) return;
  const std::filesystem::path store(storePath_);
  if (!CreateFolders(store.parent_path().string())) return;
  std::string content;
  for (const std::string& path : paths_) content += path + "\n";
  // Through a new file renamed into place: a run that ends halfway leaves the old list whole.
  const std::string temporary = storePath_ + ".new";
  std::remove(temporary.c_str());
  if (WriteNewFile(temporary, content) != NewFileResult::Written) return;
  std::error_code error;
  std::filesystem::rename(temporary, store, error);
  if (error) std::remove(temporary.c_str());
}

std::string RecentFilesStorePath(const EnvLookup& env) {
  const std::string folder = UserConfigFolder(env);
  return folder.empty() ? std::string() : folder + "/" + std::string(texts::kRecentFilesStoreName);
}

}  // namespace quarn::shell
