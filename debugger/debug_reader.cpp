/*
 * Runs the debug reader's loop on its own thread. Each cycle reads the main debug registers, then,
 * while debugging with the controller in RUN, the operands of the current instruction, the watch
 * list and the lines in view, then the additional registers, and pauses. The answers are applied
 * to the model on the link worker before a list's wait returns, so the reader reads the session
 * and operand error back from the model instead of keeping its own copy. A busy command link, a
 * failed list or a stop request ends the cycle early, and refresh_ carries a partial cycle into
 * the next one.
 */
#include "debugger/debug_reader.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "debugger/debugger_texts.h"

namespace quarn::debugger {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::unique_ptr<TDebugReadThread> TDebugReadThread::Start(link::TConnectionSession& session,
                                                          TDebugModel& model,
                                                          TDebugReaderHooks& hooks,
                                                          const TDebugTimings& timings) {
  // Probing OperandReadList with a sample T operand checks that the model has the operand
  // registers.
  std::optional<link::TRegistersArray> main = MainRequests();
  // The reader reads operands with these; a model without them cannot be debugged.
  const bool operands =
      OperandReadList(TDebugOperand{'T', 0, 0, 0, true, false, false, 0}, false, {}).has_value();
  // An empty additional list counts as missing, just like the main or operand lists.
  if (!main || !operands || AdditionalRequests().empty()) return nullptr;
  return std::unique_ptr<TDebugReadThread>(
      new TDebugReadThread(session, model, hooks, timings, std::move(*main)));
}

TDebugReadThread::TDebugReadThread(link::TConnectionSession& session, TDebugModel& model,
                                   TDebugReaderHooks& hooks, const TDebugTimings& timings,
                                   link::TRegistersArray mainRequests)
    : session_(session),
      modbus_(session.Modbus()),
      model_(model),
      hooks_(hooks),
      timings_(timings),
      total_timeout_(session.Modbus().Times().TotalTimeout),
      write_log_(session.Modbus().Timings().WriteLog),
      main_(std::move(mainRequests)),
      additional_(AdditionalRequests()),
      jobs_(session.Modbus(), timings.AnswerTime) {
  device_id_ = session.DeviceId();
  // The thread starts last in the constructor body, so Run sees every member initialised,
  // device_id_ included.
  thread_ = std::thread(&TDebugReadThread::Run, this);
}

TDebugReadThread::~TDebugReadThread() {
  // The stop request ends any wait at once, so the join does not sit out a pause.
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void TDebugReadThread::RequestStop() { jobs_.RequestStop(); }

void TDebugReadThread::SetLinesInView(int first, int last) {
  // The two stores are separate, so a cycle can see a mixed pair; ReadView clamps both to the
  // program, and -1, -1 reads no line.
  view_first_ = first;
  view_last_ = last;
}

void TDebugReadThread::Run() {
  while (!Stopping() && session_.Connected()) {
    const Clock::time_point begin = Clock::now();
    const std::uint64_t before = cycles_;
    Cycle();
    // Only a completed cycle updates the length; a cycle that ended early leaves the last value.
    if (cycles_ != before) {
      last_cycle_ns_ =
          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
    }
  }
  ended_ = true;
  // ReaderEnded is called only when the loop ended by itself (the session disconnected), not after
  // a stop request.
  if (!Stopping()) hooks_.ReaderEnded();
}

void TDebugReadThread::Report(std::string_view text) {
  if (write_log_) hooks_.Report(text);
}

// One cycle: the debug state, the operands (while debugging with the controller in RUN), the
// state the status poll would read, a pause. Every obstacle ends the cycle after a pause.
void TDebugReadThread::Cycle() {
  // A running command has the link: the reader pauses instead of queueing behind it.
  if (modbus_.CommandBusy()) return PauseForLink();
  // The wait for an idle link is bounded by TotalTimeout plus AnswerTime.
  if (!jobs_.WaitLinkIdle(total_timeout_ + timings_.AnswerTime)) return Pause(timings_.AnswerTime);
  if (const TJobEnd end = RunJob(main_, texts::kDescMainRequests); end != TJobEnd::Done) {
    return jobs_.PauseAfter(end);
  }
  // Read after the main list, so it holds the state and index that list's answers just gave.
  const TSessionState session = model_.Session();
  // A false result means ReadOperands has already paused, so the cycle just ends.
  if (session.Debugging && model_.RunMode() && !ReadOperands(session)) return;
  if (Stopping()) return;
  // Checked again because a command may have started during the operand reads.
  if (modbus_.CommandBusy()) return PauseForLink();
  if (const TJobEnd end = RunJob(additional_, texts::kDescAdditional); end != TJobEnd::Done) {
    return jobs_.PauseAfter(end);
  }
  // Counted only when the additional list succeeded too.
  ++cycles_;
  Pause(timings_.CyclePause);
}

// False when the cycle ends here (after its pause).
bool TDebugReadThread::ReadOperands(const TSessionState& session) {
  // TakeRefreshNeeded clears the model's flag, so it is kept in refresh_ until a cycle reads
  // everything.
  refresh_ = model_.TakeRefreshNeeded() || refresh_;
  bool failed = false;
  // While suspended the values cannot change, so they are read only on a refresh; while running,
  // the watch list and the view are read every cycle.
  if (session.Suspended && refresh_) {
    if (modbus_.CommandBusy()) {
      PauseForLink();
      return false;
    }
    // An index outside the program skips the instruction read but not the other reads.
    if (session.CurrentIndex >= 0 && session.CurrentIndex < model_.ProgramSize() &&
        !ReadInstruction(session.CurrentIndex, failed)) {
      return false;
    }
  }
  if (!session.Suspended || refresh_) {
    if (!ReadWatchList(failed) || !ReadView(failed)) return false;
  }
  // Any failure keeps refresh_ set, so a suspended session reads everything again in the next
  // cycle.
  refresh_ = failed;
  return true;
}

bool TDebugReadThread::ReadInstruction(int line, bool& failed) {
  const std::vector<TDebugOperand> operands = model_.LineOperands(line);
  const bool is32 = model_.LineIs32Bit(line);
  for (std::size_t slot = 0; slot < operands.size() && !failed; ++slot) {
    if (Stopping()) return false;
    if (!IsWatchable(operands[slot].OperandLetter)) continue;
    TReadTarget target;
    target.Kind = TReadTarget::TKind::Instruction;
    target.Line = line;
    target.Slot = static_cast<int>(slot);
    failed = !ReadOne(operands[slot], is32, target, texts::kDescInstrOperands);
  }
  hooks_.InstructionRead(line);
  return true;
}

bool TDebugReadThread::ReadWatchList(bool& failed) {
  for (const TWatchEntry& entry : model_.WatchEntries()) {
    if (Stopping()) return false;
    if (!entry.Operand.Active || !IsWatchable(entry.Operand.OperandLetter)) continue;
    if (modbus_.CommandBusy()) {
      PauseForLink();
      failed = true;
      // A busy link marks the cycle failed but returns true: ReadView then reads nothing, because
      // failed is set, and Cycle pauses at its next busy check.
      return true;
    }
    TReadTarget target;
    target.Kind = TReadTarget::TKind::Watch;
    target.WatchId = entry.Id;
    if (!ReadOne(entry.Operand, entry.Operand.Is32Bit, target, texts::kDescWatchOperands)) {
      failed = true;
      return true;
    }
    hooks_.WatchEntryRead(entry.Id);
  }
  return true;
}

// The operands of the lines in view, each distinct one once.
bool TDebugReadThread::ReadView(bool& failed) {
  const int first = std::max(view_first_.load(), 0);
  const int last = std::min(view_last_.load(), model_.ProgramSize() - 1);
  // Keyed by letter, index and size: T0 on two lines is read once, but T0 as a 32-bit pair is read
  // separately.
  std::set<std::tuple<std::uint8_t, std::uint16_t, bool>> read;
  for (int line = first; line <= last && !failed; ++line) {
    const bool is32 = model_.LineIs32Bit(line);
    for (const TDebugOperand& operand : model_.LineOperands(line)) {
      if (Stopping()) return false;
      if (!IsWatchable(operand.OperandLetter) ||
          !read.emplace(operand.OperandLetter, operand.OperandIndex, is32).second) {
        continue;
      }
      if (modbus_.CommandBusy()) {
        PauseForLink();
        failed = true;
        break;
      }
      TReadTarget target;
      target.Kind = TReadTarget::TKind::View;
      target.Letter = operand.OperandLetter;
      target.Index = operand.OperandIndex;
      target.Is32Bit = is32;
      if (!ReadOne(operand, is32, target, texts::kDescViewOperands)) {
        failed = true;
        break;
      }
    }
  }
  // The hook is called once at least one operand was reached, even when the view read stopped
  // after a failure.
  if (!read.empty()) hooks_.ViewRead();
  return true;
}

bool TDebugReadThread::ReadOne(const TDebugOperand& operand, bool is32Bit,
                               const TReadTarget& target, std::string_view description) {
  const std::optional<link::TRegistersArray> list = OperandReadList(operand, is32Bit, target);
  if (!list) return false;
  const TJobEnd end = RunJob(*list, description);
  // NotRun fails without a report or pause; Failed reports the timeout and pauses for AnswerTime.
  if (end == TJobEnd::NotRun) return false;
  if (end == TJobEnd::Failed) {
    Report(texts::kOperandTimeout);
    Pause(timings_.AnswerTime);
    return false;
  }
  // The RW_ERROR answer of this list has no label (its target is never Polled here), so the model
  // applied it to the session's operand error before the job returned.
  if (model_.Session().OperandError) {
    Report(texts::kOperandFailed);
    return false;
  }
  // The target is marked valid only after a read that the controller accepted.
  model_.MarkValid(target);
  return true;
}

TDebugReadThread::TJobEnd TDebugReadThread::RunJob(const link::TRegistersArray& list,
                                                   std::string_view description) {
  return jobs_.Run(device_id_, list, description);
}

}  // namespace quarn::debugger
