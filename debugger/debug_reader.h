// TDebugReadThread: the debug reader. While the debug view is open it keeps reading the
// controller's debug state, the operands of the instruction the program is suspended at, the
// watch list and the operands of the program lines in view, and the state the status poll
// would otherwise read.
//
// Thread. The reader runs on its own thread and reaches the controller only through TModBus:
// each of its request lists goes to the link as a state poll, after the link fell idle. A
// command list (an upload, a direct command, a session command, forcing) therefore always goes
// first: it pushes a running reader list aside, and the reader pauses while a command runs; it
// never queues behind one. The answers reach the debugger's model on the link worker (through
// the connection's answer dispatcher) before the list ends, so the reader sees them as soon as
// its wait for the list returns. The reader shares the model's lock with the window; what is to
// be redrawn it hands to its hooks, which post it to the window's thread.
//
// Every wait is bounded: the link's idleness by TotalTimeout + DebugAnswerTime, a list by its
// length x DebugAnswerTime (twice), a pause after an obstacle by DebugAnswerTime (a command that
// holds the link ends it as the command ends), and the pause between cycles is 200 ms. A stop
// request ends every wait at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

#include "debugger/debug_model.h"
#include "debugger/poll_jobs.h"
#include "link/session/connection_session.h"

namespace quarn::debugger {

struct TDebugTimings {
  std::chrono::milliseconds AnswerTime{400};  // DebugAnswerTime, per request and per obstacle
  std::chrono::milliseconds CyclePause{200};  // between two cycles
};

// What the reader hands on; called on the reader's thread.
class TDebugReaderHooks {
 public:
  virtual ~TDebugReaderHooks() = default;
  // The operands of the instruction at `line` (the current one) were read.
  virtual void InstructionRead(int line) = 0;
  // The watch-list entry with that id was read.
  virtual void WatchEntryRead(std::uint32_t id) = 0;
  // The operands of the lines in view were read.
  virtual void ViewRead() = 0;
  // A failure worth a line of the IL list (only while the transfer log is on).
  virtual void Report(std::string_view text) = 0;
  // The reader ended by itself (the port closed).
  virtual void ReaderEnded() = 0;
};

class TDebugReadThread {
 public:
  // Builds the request lists and starts the thread; nullptr when a list cannot be built from
  // the selected model.
  static std::unique_ptr<TDebugReadThread> Start(link::TConnectionSession& session,
                                                 TDebugModel& model, TDebugReaderHooks& hooks,
                                                 const TDebugTimings& timings);
  ~TDebugReadThread();  // stops and joins
  TDebugReadThread(const TDebugReadThread&) = delete;
  TDebugReadThread& operator=(const TDebugReadThread&) = delete;

  void RequestStop();
  bool Ended() const { return ended_; }

  // The device address of the window's ID field; any thread.
  void SetDeviceId(std::uint8_t id) { device_id_ = id; }
  // The program lines the window shows (first to last, inclusive); -1, -1 for none.
  void SetLinesInView(int first, int last);

  // Cycles completed since the start, and the length of the last one (for the benchmark).
  std::uint64_t Cycles() const { return cycles_; }
  std::chrono::nanoseconds LastCycle() const {
    return std::chrono::nanoseconds(last_cycle_ns_.load());
  }

 private:
  using TJobEnd = TPollJobs::TEnd;

  TDebugReadThread(link::TConnectionSession& session, TDebugModel& model, TDebugReaderHooks& hooks,
                   const TDebugTimings& timings, link::TRegistersArray mainRequests);
  void Run();
  void Cycle();
  bool ReadOperands(const TSessionState& session);
  bool ReadInstruction(int line, bool& failed);
  bool ReadWatchList(bool& failed);
  bool ReadView(bool& failed);
  // One operand read; false when the cycle is to count as failed.
  bool ReadOne(const TDebugOperand& operand, bool is32Bit, const TReadTarget& target,
               std::string_view description);
  TJobEnd RunJob(const link::TRegistersArray& list, std::string_view description);
  void Pause(std::chrono::milliseconds span) { jobs_.Pause(span); }
  void PauseForLink() { jobs_.PauseForLink(); }
  bool Stopping() const { return jobs_.Stopping(); }
  void Report(std::string_view text);

  link::TConnectionSession& session_;
  link::TModBus& modbus_;
  TDebugModel& model_;
  TDebugReaderHooks& hooks_;
  const TDebugTimings timings_;
  const std::chrono::milliseconds total_timeout_;
  const bool write_log_;
  const link::TRegistersArray main_;
  const link::TRegistersArray additional_;

  bool refresh_ = true;  // the reader's own: true until a cycle has read everything
  std::atomic<std::uint8_t> device_id_{1};
  std::atomic<int> view_first_{-1};
  std::atomic<int> view_last_{-1};
  std::atomic<std::uint64_t> cycles_{0};
  std::atomic<std::int64_t> last_cycle_ns_{0};
  std::atomic<bool> ended_{false};

  TPollJobs jobs_;
  std::thread thread_;
};

}  // namespace quarn::debugger
