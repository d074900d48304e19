// What the controller holds in its two program slots, as far as this connection has seen it:
// the lines of the last upload that reached its end, or of the last download that read every
// instruction. Nothing is known before either, after a connection change, or once an upload
// into the slot began until it ended well (a failed upload leaves the slot erased or partly
// written).
//
// The upload and the window's end of its list run on the UI thread, a download's end on its
// reading thread: every operation takes the lock.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/session/reading_collector.h"

namespace quarn::link {

class THeldProgram {
 public:
  using TLines = std::vector<std::string>;

  void Forget() {
    std::lock_guard lock(mutex_);
    known_ = {};
    pending_.reset();
  }
  // `codeLines`: the instructions the upload sends, in order.
  void UploadStarted(TProgramKind kind, TLines codeLines) {
    std::lock_guard lock(mutex_);
    Slot(kind).reset();
    pending_.emplace(kind, std::move(codeLines));
  }
  void UploadEnded(bool reachedEnd) {
    std::lock_guard lock(mutex_);
    if (!pending_) return;
    if (reachedEnd) Slot(pending_->first) = std::move(pending_->second);
    pending_.reset();
  }
  void ReadBack(TProgramKind kind, TLines codeLines) {
    std::lock_guard lock(mutex_);
    Slot(kind) = std::move(codeLines);
  }
  std::optional<TLines> Lines(TProgramKind kind) const {
    std::lock_guard lock(mutex_);
    return known_[static_cast<std::size_t>(kind)];
  }

 private:
  std::optional<TLines>& Slot(TProgramKind kind) { return known_[static_cast<std::size_t>(kind)]; }

  mutable std::mutex mutex_;
  std::array<std::optional<TLines>, 2> known_;
  std::optional<std::pair<TProgramKind, TLines>> pending_;
};

}  // namespace quarn::link
