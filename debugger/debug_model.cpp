/*
 * Keeps the debugger's picture of the controller, fed by accepted Modbus answers. Apply, under the
 * mutex, routes each answer by function and address to the session state, the breakpoints or
 * operand values, and returns TDebugChanges flags telling the window what to redraw. The debug
 * parameter addresses come from the current device description and are cached per description.
 * Operand values reach program lines, the watch list, the probe or the polled map through
 * ForTarget, chosen by the read target that the answer's label names. Every public accessor takes
 * the same mutex and returns its result by value.
 */
#include "debugger/debug_model.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "link/modbus/modbus_functions.h"

namespace quarn::debugger {
namespace {

// A read-inputs answer at this address carries the run/stop bit as bit 0 of its data.
constexpr std::uint16_t kRunStopInput = 0xF001;

// A flag answer of 0 or 1; anything else is ignored.
std::optional<bool> Flag(const link::TAcceptedAnswer& answer) {
  // Values other than 0 and 1 yield nothing, and callers then leave the state untouched.
  if (answer.Value != 0 && answer.Value != 1) return std::nullopt;
  return answer.Value == 1;
}

bool Bit(const link::TAcceptedAnswer& answer, unsigned i) {
  // Bit i is bit i%8 of byte 3 + i/8, e.g. i = 10 reads bit 2 of byte 4; a byte past the answer
  // reads as 0.
  constexpr std::size_t kDataStart = 3;
  const std::size_t byte = kDataStart + i / 8;
  return byte < answer.Bytes.size() &&
         ((static_cast<unsigned>(answer.Bytes[byte]) >> (i % 8)) & 1U) != 0;
}

}  // namespace

void TDebugChanges::Merge(const TDebugChanges& other) {
  // Flags and the breakpoint mask are ORed, so merged changes keep every redraw either side asked
  // for.
  SessionLook = SessionLook || other.SessionLook;
  CurrentInstruction = CurrentInstruction || other.CurrentInstruction;
  OperandError = OperandError || other.OperandError;
  BreakPoints |= other.BreakPoints;
}

// Looked up once per model: the answers come in the hundreds a second.
const TDebugModel::TAddresses& TDebugModel::Addresses() {
  // Compared by address: another description object rebuilds the table, the same one returns the
  // cache.
  const link::TDeviceDescription* model = &link::CurrentDescription();
  if (model == addresses_of_) return addresses_;
  addresses_of_ = model;
  const auto address = [](std::string_view name) {
    return link::FindParameterRecord(name).Address;
  };
  addresses_ = {address("READ_DEBUG_STATE"),
                address("READ_DEBUG_SUSPENDED"),
                address("READ_DEBUG_CURRENT_INDEX"),
                address("READ_DEBUG_OPERAND_RW_ERROR"),
                address("READ_DEBUG_OPERAND_VALUE"),
                address("READ_DEBUG_OPERAND_SIGNAL"),
                link::FindParameterRecord("GET_BREAKPOINT_LINE"),
                link::FindParameterRecord("GET_BREAKPOINT_ACTIVE")};
  return addresses_;
}

TDebugChanges TDebugModel::Apply(const link::TAcceptedAnswer& answer) {
  std::lock_guard lock(mutex_);
  const TAddresses& at = Addresses();
  TDebugChanges changes;
  if (answer.Function == link::kReadInputs) {
    if (answer.Address == kRunStopInput) {
      const auto run = static_cast<std::uint8_t>(Bit(answer, 0) ? 1 : 0);
      // The look changes only when the bit actually flips.
      changes.SessionLook = run != session_.RunStop;
      session_.RunStop = run;
    } else if (answer.Address == at.State) {
      if (const auto on = Flag(answer)) changes = SetDebugging(*on);
    } else if (answer.Address == at.Suspended) {
      if (const auto on = Flag(answer)) changes = SetSuspended(*on);
    } else if (answer.Address == at.OperandError) {
      if (const auto on = Flag(answer)) changes = TakeOperandError(answer, *on);
    }
  } else if (answer.Function == link::kReadInputRegisters) {
    if (answer.Address == at.CurrentIndex) {
      changes = SetCurrentInstruction(answer.Value);
    } else if (answer.Address == at.OperandValue || answer.Address == at.OperandSignal) {
      StoreOperand(answer, answer.Address == at.OperandValue);
    }
  } else if ((answer.Function == at.BreakpointLine.Function &&
              answer.Address >= at.BreakpointLine.Address) ||
             (answer.Function == at.BreakpointActive.Function &&
              answer.Address >= at.BreakpointActive.Address)) {
    changes = TakeBreakPoints(answer);
  }
  return changes;
}

TDebugChanges TDebugModel::SetDebugging(bool on) {
  TDebugChanges changes;
  changes.SessionLook = true;
  // Only a switch from on to off clears the suspension; repeated off answers change nothing but
  // still redraw the look.
  if (session_.Debugging && !on) {
    // Out of the session nothing is suspended; the next session starts afresh.
    session_.Suspended = false;
    session_.Resumed = false;
    index_shown_ = false;
  }
  session_.Debugging = on;
  return changes;
}

TDebugChanges TDebugModel::SetSuspended(bool on) {
  TDebugChanges changes;
  // Ignored outside a session and when unchanged, so repeated polls cause no redraw.
  if (!session_.Debugging || session_.Suspended == on) return changes;
  session_.Suspended = on;
  changes.SessionLook = true;
  if (on) {
    refresh_needed_ = true;
    // Suspended again, maybe at the index it left: the index is shown once more.
    index_shown_ = false;
  } else {
    session_.Resumed = true;
  }
  return changes;
}

TDebugChanges TDebugModel::SetCurrentInstruction(std::int32_t index) {
  TDebugChanges changes;
  ++session_.IndexReports;
  session_.PreviousIndex = session_.CurrentIndex;
  // The same index counts as new while it has not been shown: suspended again at 12 after a
  // resume, SetSuspended cleared index_shown_, so 12 is shown once more.
  const bool news = index != session_.CurrentIndex || !index_shown_;
  // Indexes reported while running are counted but not stored as current.
  if (news && session_.Debugging && session_.Suspended) {
    session_.CurrentIndex = index;
    refresh_needed_ = true;
    index_shown_ = true;
    changes.CurrentInstruction = true;
  }
  // The index is read last of the state, the suspended state and the index.
  reported_ = session_;
  return changes;
}

TDebugChanges TDebugModel::SetOperandError(bool on) {
  TDebugChanges changes;
  changes.OperandError = true;
  session_.OperandError = on;
  // Only a raised error asks for a refresh; the label change is flagged either way.
  if (on) refresh_needed_ = true;
  return changes;
}

// A line answer at base + k replaces the line of entry k; an activity answer at base + k sets
// entry k + i from its bit i, for every bit it carries.
TDebugChanges TDebugModel::TakeBreakPoints(const link::TAcceptedAnswer& answer) {
  const TAddresses& at = Addresses();
  TDebugChanges changes;
  const auto store = [&](std::size_t k, auto change) {
    // Entries past the table or past bit 31 of the change mask are skipped, e.g. an activity
    // answer at base + 30 carrying 4 bits sets entries 30 and 31 only.
    if (k >= breakpoints_.size() || k >= 32) return;
    change(breakpoints_[k]);
    changes.BreakPoints |= 1U << k;
  };
  if (answer.Function == at.BreakpointLine.Function) {
    const std::size_t k = answer.Address - at.BreakpointLine.Address;
    store(k, [&answer](TBreakPoint& entry) { entry.Line = answer.Value; });
  } else {
    const std::size_t first = answer.Address - at.BreakpointActive.Address;
    for (unsigned i = 0; i < answer.ExpectedCount; ++i) {
      store(first + i, [&answer, i](TBreakPoint& entry) { entry.Active = Bit(answer, i); });
    }
  }
  return changes;
}

template <typename Change>
void TDebugModel::ForTarget(const TReadTarget& target, Change change) {
  using TKind = TReadTarget::TKind;
  switch (target.Kind) {
    case TKind::Instruction:
      // Out-of-range lines or slots are ignored, so a stale label after SetProgram changes
      // nothing.
      if (target.Line >= 0 && static_cast<std::size_t>(target.Line) < program_.size()) {
        auto& operands = program_[static_cast<std::size_t>(target.Line)].Operands;
        if (target.Slot >= 0 && static_cast<std::size_t>(target.Slot) < operands.size()) {
          change(operands[static_cast<std::size_t>(target.Slot)]);
        }
      }
      break;
    case TKind::View:
      // The same operand on every line that reads it the same way.
      for (TDebugInstruction& instruction : program_) {
        // A 16-bit and a 32-bit read of the same letter and index are kept apart.
        if (instruction.Instruction.Is32Bit != target.Is32Bit) continue;
        for (TDebugOperand& operand : instruction.Operands) {
          if (operand.OperandLetter == target.Letter && operand.OperandIndex == target.Index) {
            change(operand);
          }
        }
      }
      break;
    case TKind::Watch:
      if (TDebugOperand* entry = watch_.Find(target.WatchId)) change(*entry);
      break;
    case TKind::Probe:
      change(probe_);
      break;
    case TKind::Polled:
      if (TPolled* entry = FindPolled(target)) change(entry->Operand);
      break;
    case TKind::None:
      break;
  }
}

void TDebugModel::StoreOperand(const link::TAcceptedAnswer& answer, bool value) {
  const TReadTarget target = TargetOfLabel(answer.Label);
  ForTarget(target, [&answer, value](TDebugOperand& operand) {
    if (value) {
      operand.Value = answer.Value;  // the 32-bit value, sign-extended
    } else {
      operand.Signal = static_cast<std::uint8_t>(answer.Value);
    }
  });
}

void TDebugModel::MarkValid(const TReadTarget& target) {
  std::lock_guard lock(mutex_);
  ForTarget(target, [](TDebugOperand& operand) { operand.ValueValid = true; });
}

TSessionState TDebugModel::Session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

TSessionState TDebugModel::LastReport() const {
  std::lock_guard lock(mutex_);
  return reported_;
}

bool TDebugModel::RunMode() const {
  const std::uint8_t run = RunValue();
  std::lock_guard lock(mutex_);
  return session_.RunStop == run;
}

void TDebugModel::ResetSession(std::uint8_t runStop) {
  std::lock_guard lock(mutex_);
  // Everything else returns to defaults; the refresh is forced and the index will be shown again.
  session_ = TSessionState{};
  session_.RunStop = runStop;
  reported_ = session_;
  refresh_needed_ = true;
  index_shown_ = false;
}

void TDebugModel::SetRefreshNeeded() {
  std::lock_guard lock(mutex_);
  refresh_needed_ = true;
}

bool TDebugModel::TakeRefreshNeeded() {
  std::lock_guard lock(mutex_);
  // Reads and clears in one step under the lock, so each request is taken by one caller.
  return std::exchange(refresh_needed_, false);
}

void TDebugModel::SetProgram(std::vector<TDebugInstruction> program) {
  std::lock_guard lock(mutex_);
  program_ = std::move(program);
}

int TDebugModel::ProgramSize() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(program_.size());
}

std::vector<TDebugOperand> TDebugModel::LineOperands(int line) const {
  std::lock_guard lock(mutex_);
  if (line < 0 || static_cast<std::size_t>(line) >= program_.size()) return {};
  return program_[static_cast<std::size_t>(line)].Operands;
}

bool TDebugModel::LineIs32Bit(int line) const {
  std::lock_guard lock(mutex_);
  if (line < 0 || static_cast<std::size_t>(line) >= program_.size()) return false;
  return program_[static_cast<std::size_t>(line)].Instruction.Is32Bit;
}

std::string TDebugModel::LineText(int line) const {
  std::lock_guard lock(mutex_);
  if (line < 0 || static_cast<std::size_t>(line) >= program_.size()) return {};
  return program_[static_cast<std::size_t>(line)].Text;
}

void TDebugModel::SetBreakPointCount(int count) {
  std::lock_guard lock(mutex_);
  // A negative count empties the table; growing keeps the existing entries.
  breakpoints_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

int TDebugModel::BreakPointCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(breakpoints_.size());
}

TBreakPoint TDebugModel::GetBreakPoint(int index) const {
  std::lock_guard lock(mutex_);
  // Out of range yields line -1, inactive.
  if (index < 0 || static_cast<std::size_t>(index) >= breakpoints_.size()) return {-1, false};
  return breakpoints_[static_cast<std::size_t>(index)];
}

bool TDebugModel::PutBreakPoint(int index, const TBreakPoint& entry) {
  std::lock_guard lock(mutex_);
  if (index < 0 || static_cast<std::size_t>(index) >= breakpoints_.size()) return false;
  breakpoints_[static_cast<std::size_t>(index)] = entry;
  return true;
}

std::vector<TWatchEntry> TDebugModel::WatchEntries() const {
  std::lock_guard lock(mutex_);
  return watch_.Entries();
}

void TDebugModel::ResetProbe() {
  std::lock_guard lock(mutex_);
  probe_ = TDebugOperand{};
}

TDebugOperand TDebugModel::Probe() const {
  std::lock_guard lock(mutex_);
  return probe_;
}

// The error flag of an operand reader's read is that operand's; any other is the session's.
TDebugChanges TDebugModel::TakeOperandError(const link::TAcceptedAnswer& answer, bool on) {
  const TReadTarget target = TargetOfLabel(answer.Label);
  // The session's error flag is replaced here; a polled operand's only marks that entry as refused
  // and asks for no redraw.
  if (target.Kind != TReadTarget::TKind::Polled) return SetOperandError(on);
  if (TPolled* entry = FindPolled(target)) entry->Refused = on;
  return {};
}

TDebugModel::TPolled* TDebugModel::FindPolled(const TReadTarget& target) {
  // Polled operands are keyed by letter, index and width.
  const auto entry = polled_.find({target.Letter, target.Index, target.Is32Bit});
  return entry == polled_.end() ? nullptr : &entry->second;
}

void TDebugModel::SetPolled(const std::vector<TOperandRef>& operands) {
  std::lock_guard lock(mutex_);
  // Earlier values and refusals are dropped; duplicate references collapse into one entry.
  polled_.clear();
  for (const TOperandRef& ref : operands) {
    TDebugOperand& operand = polled_[ref].Operand;
    operand.OperandLetter = ref.Letter;
    operand.OperandIndex = ref.Index;
    operand.Is32Bit = ref.Is32Bit;
  }
}

std::map<TOperandRef, TDebugOperand> TDebugModel::Polled() const {
  std::lock_guard lock(mutex_);
  std::map<TOperandRef, TDebugOperand> read;
  for (const auto& [ref, entry] : polled_) {
    // Only operands read at least once and not refused are handed out.
    if (entry.Operand.ValueValid && !entry.Refused) read.emplace(ref, entry.Operand);
  }
  return read;
}

}  // namespace quarn::debugger
