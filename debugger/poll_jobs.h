// TPollJobs: how a thread that reads the controller beside the user's commands (the debug
// reader, the ladder monitor's operand reader) runs its request lists. Each list goes to the link
// as a state poll once the link fell idle, so a command list always goes first: it pushes a
// running list aside, and the reading pauses while a command runs.
//
// Every wait is bounded (the link's idleness and a list's end by the answer time) and cut into
// short slices, so that a stop request ends it at once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "link/session/modbus_link.h"

namespace quarn::debugger {

class TPollJobs {
 public:
  enum class TEnd { Done, NotRun, Failed };

  TPollJobs(link::TModBus& modbus, std::chrono::milliseconds answerTime);

  // Runs one list as a state poll once the link is free. NotRun when the link stayed busy or took
  // a command meanwhile (also when a command pushed the list aside); Failed when the list ended
  // without reaching its end or did not end in time (twice its length x the answer time).
  TEnd Run(std::uint8_t deviceId, const link::TRegistersArray& list, std::string_view description);

  // A command holds the link: the pause ends with it, at most one answer time later, so that
  // what the command changed is read back without a wait of its own.
  void PauseForLink();
  // The pause after a list that did not end as it should.
  void PauseAfter(TEnd end);
  void Pause(std::chrono::milliseconds span);
  bool WaitLinkIdle(std::chrono::milliseconds limit);

  void RequestStop();
  bool Stopping() const { return stop_; }
  std::chrono::milliseconds AnswerTime() const { return answer_time_; }

 private:
  template <typename Ready>
  bool WaitSliced(std::chrono::milliseconds limit, Ready ready);
  bool WaitForList(std::uint64_t id, std::chrono::milliseconds limit, link::TListOutcome& outcome);

  link::TModBus& modbus_;
  const std::chrono::milliseconds answer_time_;
  std::atomic<bool> stop_{false};
  std::mutex stop_mutex_;
  std::condition_variable stop_wake_;
};

}  // namespace quarn::debugger
