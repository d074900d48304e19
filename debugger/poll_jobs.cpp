#include "debugger/poll_jobs.h"

#include <algorithm>
#include <string>

namespace quarn::debugger {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits are cut into slices so that a stop request is seen at once, whatever the link does.
constexpr milliseconds kSlice{20};

}  // namespace

TPollJobs::TPollJobs(link::TModBus& modbus, milliseconds answerTime)
    : modbus_(modbus), answer_time_(answerTime) {}

void TPollJobs::RequestStop() {
  {
    std::lock_guard lock(stop_mutex_);
    stop_ = true;
  }
  stop_wake_.notify_all();
}

void TPollJobs::Pause(milliseconds span) {
  std::unique_lock lock(stop_mutex_);
  stop_wake_.wait_for(lock, span, [this] { return stop_.load(); });
}

void TPollJobs::PauseForLink() {
  WaitSliced(answer_time_, [this](milliseconds slice) {
    // The wait comes first: while the command runs it blocks for the slice instead of spinning.
    return modbus_.WaitIdle(slice) && !modbus_.CommandBusy();
  });
}

void TPollJobs::PauseAfter(TEnd end) {
  if (end == TEnd::NotRun) {
    PauseForLink();
  } else {
    Pause(answer_time_);
  }
}

TPollJobs::TEnd TPollJobs::Run(std::uint8_t deviceId, const link::TRegistersArray& list,
                               std::string_view description) {
  if (!WaitLinkIdle(answer_time_) && !WaitLinkIdle(answer_time_)) return TEnd::NotRun;
  if (Stopping() || modbus_.CommandBusy()) return TEnd::NotRun;
  const std::uint64_t id = modbus_.SendPollList(deviceId, std::string(description), list);
  if (id == 0) return TEnd::NotRun;
  const auto limit = answer_time_ * static_cast<std::int64_t>(list.size());
  link::TListOutcome outcome;
  if (!WaitForList(id, limit, outcome) && !WaitForList(id, limit, outcome)) return TEnd::Failed;
  if (outcome.ReachedEnd && !outcome.Failed) return TEnd::Done;
  // Pushed aside by a command: no error of its own.
  return outcome.Error.empty() ? TEnd::NotRun : TEnd::Failed;
}

// Waits up to `limit` for `ready`, asking it in slices so that a stop request is seen at once.
template <typename Ready>
bool TPollJobs::WaitSliced(milliseconds limit, Ready ready) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (!Stopping()) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero()) return false;
    if (ready(std::min(left, kSlice))) return true;
  }
  return false;
}

bool TPollJobs::WaitLinkIdle(milliseconds limit) {
  return WaitSliced(limit, [this](milliseconds slice) { return modbus_.WaitIdle(slice); });
}

bool TPollJobs::WaitForList(std::uint64_t id, milliseconds limit, link::TListOutcome& outcome) {
  return WaitSliced(limit,
                    [&](milliseconds slice) { return modbus_.WaitForList(id, slice, outcome); });
}

}  // namespace quarn::debugger
