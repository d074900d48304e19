// TOperandReader: reads a list of operands through the debug registers over and over, as fast as
// the line allows, beside everything else on the link: the ladder monitor's reading. The
// controller answers operand reads with or without a debug session, so the reader needs none.
//
// Thread. Like the debug reader it runs on its own thread and sends each operand's read as a
// state poll through TPollJobs, so every command list goes first. A round ends with the status
// poll's registers, which the reader reads in the session's place (its owner takes the status
// poll over), so the window's lamps go on following the controller. The answers land in the
// debugger's model (targets of kind Polled) and the controller's state on the link worker; after
// each complete round the `round` hook runs on the reader's thread. While the port is closed the reader waits, and reads
// again once a connection is made. Destroying it stops and joins it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "debugger/debug_model.h"
#include "debugger/poll_jobs.h"
#include "link/session/connection_session.h"

namespace quarn::debugger {

class TOperandReader {
 public:
  struct TTimings {
    std::chrono::milliseconds AnswerTime{400};  // per request and per obstacle
    std::chrono::milliseconds RoundPause{0};    // between two rounds
  };

  // Starts reading at once; `deviceId` is the one of the window's ID field.
  TOperandReader(link::TConnectionSession& session, TDebugModel& model,
                 std::vector<TOperandRef> operands, std::uint8_t deviceId,
                 std::function<void()> round, const TTimings& timings);
  ~TOperandReader();
  TOperandReader(const TOperandReader&) = delete;
  TOperandReader& operator=(const TOperandReader&) = delete;

  void SetDeviceId(std::uint8_t id) { device_id_ = id; }

  // Rounds completed, and the length of the last one (for the benchmark).
  std::uint64_t Rounds() const { return rounds_; }
  std::chrono::nanoseconds LastRound() const {
    return std::chrono::nanoseconds(last_round_ns_.load());
  }

 private:
  void Run();
  // One pass over the list and the status registers; false when an obstacle cut it short
  // (after its pause).
  bool Round();
  bool ReadState();

  link::TConnectionSession& session_;
  link::TModBus& modbus_;
  TDebugModel& model_;
  const std::vector<TOperandRef> operands_;
  const std::function<void()> round_;
  const TTimings timings_;
  std::atomic<std::uint8_t> device_id_;
  std::atomic<std::uint64_t> rounds_{0};
  std::atomic<std::int64_t> last_round_ns_{0};
  TPollJobs jobs_;
  std::thread thread_;
};

}  // namespace quarn::debugger
