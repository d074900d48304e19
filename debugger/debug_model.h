// The debugger's state as the controller last reported it, shared by the window's thread, the
// link worker (which applies the answers of the debug registers as they are accepted) and the
// debug reader. One lock guards all of it: it is the reader's lock.
//
// The answers change the state by the rules of the session (a suspended state only while
// debugging, the current index only while suspended, ...) and say what changed, so that the
// window redraws only that. Values of operands land where their request's label says.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "debugger/debug_requests.h"
#include "debugger/watch_list.h"
#include "link/device/device_description.h"
#include "link/session/controller_state.h"
#include "program_model/program_code.h"

namespace quarn::debugger {

using program_model::TDebugInstruction;

// An operand as a reader reads it: kind letter, index, and whether as a 32-bit pair.
struct TOperandRef {
  std::uint8_t Letter = 0;
  std::uint16_t Index = 0;
  bool Is32Bit = false;

  friend auto operator<=>(const TOperandRef&, const TOperandRef&) = default;
};

struct TBreakPoint {
  std::int32_t Line = 0;
  bool Active = false;

  friend bool operator==(const TBreakPoint&, const TBreakPoint&) = default;
};

// The session as the controller reports it.
struct TSessionState {
  bool Debugging = false;
  bool Suspended = false;
  std::int32_t CurrentIndex = 0;
  std::int32_t PreviousIndex = -1;
  bool OperandError = false;
  std::uint8_t RunStop = 2;  // 0 STOP, 1 RUN, 2 unknown
  // The program went from suspended to running in this session ("Debug run" then, not
  // "Debug RUN").
  bool Resumed = false;
  // Answers of the current index so far: a later count means a fresh report of the session.
  std::uint64_t IndexReports = 0;
};

// What an answer changed.
struct TDebugChanges {
  bool SessionLook = false;         // the session look is to be applied (again)
  bool CurrentInstruction = false;  // the current index is to be shown: label, caret, marker
  bool OperandError = false;        // the error label
  std::uint32_t BreakPoints = 0;    // bit k: entry k was stored

  bool Any() const { return SessionLook || CurrentInstruction || OperandError || BreakPoints != 0; }
  void Merge(const TDebugChanges& other);
};

class TDebugModel {
 public:
  // An accepted answer of a debug register or of the run/stop input. Link worker thread.
  TDebugChanges Apply(const link::TAcceptedAnswer& answer);

  TSessionState Session() const;
  // The session as the last complete report of the controller gave it: the state, suspended
  // state and index of one read of the three, never a mix of two.
  TSessionState LastReport() const;
  bool RunMode() const;  // RUN as the model's option value says
  // A new debug view: the session fields back to their start values.
  void ResetSession(std::uint8_t runStop);

  // RefreshNeeded: the operands shown must be read again.
  void SetRefreshNeeded();
  bool TakeRefreshNeeded();  // answers it and clears it

  // The program read back, one entry per instruction index.
  void SetProgram(std::vector<TDebugInstruction> program);
  int ProgramSize() const;
  // The operands of one line (empty beyond the program) and whether that line is 32-bit.
  std::vector<TDebugOperand> LineOperands(int line) const;
  bool LineIs32Bit(int line) const;
  std::string LineText(int line) const;  // the line's IL text; empty beyond the program

  // Breakpoints (index from 0). Reading outside the array gives line -1, inactive; writing
  // outside it is ignored.
  void SetBreakPointCount(int count);
  int BreakPointCount() const;
  TBreakPoint GetBreakPoint(int index) const;
  bool PutBreakPoint(int index, const TBreakPoint& entry);

  // The watch list, under the lock.
  template <typename Function>
  decltype(auto) WithWatchList(Function&& function) {
    std::lock_guard lock(mutex_);
    return std::forward<Function>(function)(watch_);
  }
  std::vector<TWatchEntry> WatchEntries() const;

  // A read of `target` succeeded: its value is now valid.
  void MarkValid(const TReadTarget& target);

  // The command line's operand reads.
  void ResetProbe();
  TDebugOperand Probe() const;

  // The operands an operand reader keeps reading (targets of kind Polled): a new list forgets
  // every value read before; answers for operands not on it are ignored. Their error flags are
  // their own: a refused read leaves the session's operand error alone.
  void SetPolled(const std::vector<TOperandRef>& operands);
  // The operands of the list read so far (ValueValid set), with their last values; an operand
  // whose last read the controller refused is left out.
  std::map<TOperandRef, TDebugOperand> Polled() const;

 private:
  // Addresses of the debug registers the answers are routed by (the register table's rows).
  struct TAddresses {
    std::uint16_t State = 0;
    std::uint16_t Suspended = 0;
    std::uint16_t CurrentIndex = 0;
    std::uint16_t OperandError = 0;
    std::uint16_t OperandValue = 0;
    std::uint16_t OperandSignal = 0;
    link::TDC_Record BreakpointLine;
    link::TDC_Record BreakpointActive;
  };
  const TAddresses& Addresses();  // mutex_ held

  TDebugChanges SetDebugging(bool on);
  TDebugChanges SetSuspended(bool on);
  TDebugChanges SetCurrentInstruction(std::int32_t index);
  TDebugChanges SetOperandError(bool on);
  TDebugChanges TakeBreakPoints(const link::TAcceptedAnswer& answer);
  void StoreOperand(const link::TAcceptedAnswer& answer, bool value);
  template <typename Change>
  void ForTarget(const TReadTarget& target, Change change);

  mutable std::mutex mutex_;
  const link::TDeviceDescription* addresses_of_ = nullptr;
  TAddresses addresses_;
  TSessionState session_;
  TSessionState reported_;
  bool refresh_needed_ = true;
  bool index_shown_ = false;  // the current index was shown since the program was suspended
  std::vector<TDebugInstruction> program_;
  std::vector<TBreakPoint> breakpoints_;
  TWatchList watch_;
  TDebugOperand probe_;
  struct TPolled {
    TDebugOperand Operand;
    bool Refused = false;
  };
  TDebugChanges TakeOperandError(const link::TAcceptedAnswer& answer, bool on);
  TPolled* FindPolled(const TReadTarget& target);  // nullptr for an operand not on the list

  std::map<TOperandRef, TPolled> polled_;
};

}  // namespace quarn::debugger
