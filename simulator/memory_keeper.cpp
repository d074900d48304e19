/*
 * Ties the file to the controller's program memory through the memory's generation counter. saved_
 * holds the generation last loaded or written, and SaveIfChanged writes only when the current
 * generation differs from it. Every access to the memory goes through WithController, and
 * reported_ keeps the last failure so it is returned once.
 */
#include "simulator/memory_keeper.h"

#include <filesystem>

#include "simulator/memory_file.h"

namespace quarn::simulator {

TMemoryKeeper::TMemoryKeeper(TSimulator& simulator, std::string path)
    : simulator_(simulator), path_(std::move(path)) {
  // Recorded at construction, so an untouched memory is never saved over an existing file.
  saved_ = Generation();
}

std::uint64_t TMemoryKeeper::Generation() {
  return simulator_.WithController(
      [](TController& controller) { return controller.Memory().Generation(); });
}

bool TMemoryKeeper::Load(std::string& error) {
  if (path_.empty()) return true;
  bool missing = false;
  const bool loaded = simulator_.WithController([&](TController& controller) {
    return LoadMemoryFile(controller.Memory(), path_, missing, error);
  });
  // Set even when loading failed, so the loaded contents are not written straight back. After a
  // failed load, the unreadable file is not overwritten until the memory changes.
  saved_ = Generation();
  return loaded || missing;
}

std::string TMemoryKeeper::SaveIfChanged() {
  if (path_.empty()) return {};
  const std::uint64_t generation = Generation();
  if (generation == saved_) return {};
  std::error_code ignored;
  // Errors from creating the folder are ignored, because the save that follows reports its own
  // failure.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  std::string error;
  const bool saved = simulator_.WithController(
      [&](TController& controller) { return SaveMemoryFile(controller.Memory(), path_, error); });
  if (saved) {
    saved_ = generation;
    // Clearing lets the same failure be reported again if it recurs after a success.
    reported_.clear();
    return {};
  }
  if (error == reported_) return {};
  reported_ = error;
  return error;
}

}  // namespace quarn::simulator
