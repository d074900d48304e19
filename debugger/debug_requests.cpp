/*
 * Builds the register request lists the debugger sends: session commands, breakpoint writes and
 * read-backs, operand reads, forcing, cancelling, and the reader's main and additional lists, each
 * from the named registers of the selected controller model. If the model lacks one register, or a
 * value does not fit, the list becomes nullopt, so no partial list is sent. Operand reads carry a
 * label that encodes their TReadTarget. TargetLabel writes that label and TargetOfLabel parses it
 * back, so the value in an answer lands where its request came from.
 */
#include "debugger/debug_requests.h"

#include <charconv>
#include <vector>

#include "debugger/debug_operands.h"
#include "debugger/debugger_texts.h"
#include "link/device/current_description.h"
#include "link/device/register_map.h"

namespace quarn::debugger {
namespace {

using link::TRWmbrReg;

// A request of a named register of the selected model; false when the model lacks it or the
// value does not fit.
bool Add(TRegistersArray& list, std::string_view name, std::int64_t value = 0,
         std::string label = {}) {
  TRWmbrReg request;
  // The register is looked up by name in the selected model; the value to write comes from
  // `value`.
  if (!link::MakeRegisterRequest(request, name, false, 0, 0, false, false, value)) return false;
  request.Label = std::move(label);
  list.push_back(std::move(request));
  return true;
}

struct TWrite {
  std::string_view Name;
  bool On;
};

std::optional<TRegistersArray> Writes(std::initializer_list<TWrite> writes) {
  TRegistersArray list;
  for (const TWrite& write : writes) {
    // On and off values come from the model's option bytes; one unknown name voids the whole list.
    if (!Add(list, write.Name, write.On ? DebugOnValue() : DebugOffValue())) return std::nullopt;
  }
  return list;
}

// Size, kind letter and index of the operand a read or an edit is about.
bool AddOperandAddress(TRegistersArray& list, const TDebugOperand& operand, bool is32Bit) {
  // Size, kind and index come first in each list, before the request register that uses them.
  return Add(list, "READ_DEBUG_OPERAND_SIZE", is32Bit ? 1 : 0) &&
         Add(list, "READ_DEBUG_OPERAND_TYPE", operand.OperandLetter) &&
         Add(list, "READ_DEBUG_OPERAND_INDEX", operand.OperandIndex);
}

constexpr std::string_view kTargetPrefix = "debug-operand:";

std::vector<std::string_view> Fields(std::string_view text) {
  // Splits at every colon and keeps empty fields: "I:3:0" gives "I", "3", "0", and an empty text
  // gives one empty field, which Parse rejects.
  std::vector<std::string_view> fields;
  for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':')) {
    fields.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  fields.push_back(text);
  return fields;
}

template <typename Number>
bool Parse(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole field must be a number that fits: "12x", "" and an out-of-range value all fail.
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// Read from the current description at each call, so the values follow the selected model.
std::uint8_t DebugOnValue() { return link::CurrentDescription().OptionBytes[link::kOptionDebugOn]; }
std::uint8_t DebugOffValue() {
  return link::CurrentDescription().OptionBytes[link::kOptionDebugOff];
}
std::uint8_t RunValue() { return link::CurrentDescription().OptionBytes[link::kOptionRunState]; }

std::optional<TRegistersArray> SessionCommandList(TSessionCommand command) {
  switch (command) {
    case TSessionCommand::Start:
      // The writes go in the listed order; Start both turns debugging on and suspends the program.
      return Writes({{"START_DEBUG", true}, {"DEBUG_SUSPEND_PROG", true}});
    case TSessionCommand::Stop:
      return Writes({{"START_DEBUG", false}});
    case TSessionCommand::Suspend:
      return Writes({{"DEBUG_SUSPEND_PROG", true}, {"DEBUG_SINGLE_STEP_PROG", true}});
    case TSessionCommand::Resume:
      return Writes({{"DEBUG_SINGLE_STEP_PROG", false}, {"DEBUG_SUSPEND_PROG", false}});
    case TSessionCommand::Step:
      return Writes({{"DEBUG_SINGLE_STEP_PROG", true}, {"DEBUG_SUSPEND_PROG", false}});
  }
  // Reached only for a value outside the enum.
  return std::nullopt;
}

std::string_view SessionCommandDescription(TSessionCommand command) {
  switch (command) {
    case TSessionCommand::Start:
      return texts::kDescStartDebugging;
    case TSessionCommand::Stop:
      return texts::kDescStopDebugging;
    case TSessionCommand::Suspend:
      return texts::kDescSuspend;
    case TSessionCommand::Resume:
      return texts::kDescResume;
    case TSessionCommand::Step:
      return texts::kDescNext;
  }
  return {};
}

std::optional<TRegistersArray> BreakpointList(int n, std::int32_t line, bool active) {
  // n counts from 1. The label suffix and the address offset count from 0: for n = 3, the suffix
  // is "2" and each of the four addresses moves up by 2.
  if (n < 1) return std::nullopt;
  const std::string k = std::to_string(n - 1);
  TRegistersArray list;
  const bool built =
      Add(list, "SET_BREAKPOINT_LINE", line, std::string(texts::kLabelSetBreakpointLine) + k) &&
      Add(list, "SET_BREAKPOINT_ACTIVE", active ? DebugOnValue() : DebugOffValue(),
          std::string(texts::kLabelSetBreakpointActivity) + k) &&
      Add(list, "GET_BREAKPOINT_LINE", 0, std::string(texts::kLabelGetBreakpointLine) + k) &&
      Add(list, "GET_BREAKPOINT_ACTIVE", 0, std::string(texts::kLabelGetBreakpointActivity) + k);
  if (!built) return std::nullopt;
  for (TRWmbrReg& request : list)
    request.Address = static_cast<std::uint16_t>(request.Address + n - 1);
  return list;
}

std::string TargetLabel(const TReadTarget& target) {
  std::string label(kTargetPrefix);
  switch (target.Kind) {
    case TReadTarget::TKind::None:
      // No target gives an empty label without the prefix, so its answers are routed nowhere.
      return {};
    case TReadTarget::TKind::Instruction:
      return label + "I:" + std::to_string(target.Line) + ":" + std::to_string(target.Slot);
    case TReadTarget::TKind::View:
    case TReadTarget::TKind::Polled:
      // The letter is written as its number, not as a character, and TargetOfLabel parses that
      // number back.
      return label + (target.Kind == TReadTarget::TKind::View ? "V:" : "R:") +
             std::to_string(target.Letter) + ":" + std::to_string(target.Index) + ":" +
             (target.Is32Bit ? "1" : "0");
    case TReadTarget::TKind::Watch:
      return label + "W:" + std::to_string(target.WatchId);
    case TReadTarget::TKind::Probe:
      return label + "P";
  }
  return {};
}

TReadTarget TargetOfLabel(std::string_view label) {
  // Any label without the prefix, or with a malformed field, gives the default None target.
  if (!label.starts_with(kTargetPrefix)) return {};
  label.remove_prefix(kTargetPrefix.size());
  const std::vector<std::string_view> fields = Fields(label);
  TReadTarget target;
  // Fields always returns at least one field, so fields[0] exists.
  const std::string_view kind = fields[0];
  if (kind == "I" && fields.size() == 3 && Parse(fields[1], target.Line) &&
      Parse(fields[2], target.Slot)) {
    target.Kind = TReadTarget::TKind::Instruction;
  } else if ((kind == "V" || kind == "R") && fields.size() == 4 &&
             Parse(fields[1], target.Letter) && Parse(fields[2], target.Index) &&
             (fields[3] == "0" || fields[3] == "1")) {
    target.Is32Bit = fields[3] == "1";
    target.Kind = kind == "V" ? TReadTarget::TKind::View : TReadTarget::TKind::Polled;
  } else if (kind == "W" && fields.size() == 2 && Parse(fields[1], target.WatchId)) {
    target.Kind = TReadTarget::TKind::Watch;
  } else if (kind == "P" && fields.size() == 1) {
    target.Kind = TReadTarget::TKind::Probe;
  } else {
    return {};
  }
  return target;
}

std::optional<TRegistersArray> OperandReadList(const TDebugOperand& operand, bool is32Bit,
                                               const TReadTarget& target) {
  TRegistersArray list;
  const std::string label = TargetLabel(target);
  // An operand reader's reads come many to a list: each carries its own error flag.
  const std::string errorLabel = target.Kind == TReadTarget::TKind::Polled ? label : std::string();
  bool built = AddOperandAddress(list, operand, is32Bit) &&
               Add(list, "READ_DEBUG_OPERAND_REQUEST", 1) &&
               Add(list, "READ_DEBUG_OPERAND_RW_ERROR", 0, errorLabel);
  // Only the registers the kind has are read: T reads value and signal, D only the value, X only
  // the signal.
  if (built && HasValue(operand.OperandLetter)) {
    built = Add(list, "READ_DEBUG_OPERAND_VALUE", 0, label);
  }
  if (built && HasSignal(operand.OperandLetter)) {
    built = Add(list, "READ_DEBUG_OPERAND_SIGNAL", 0, label);
  }
  if (!built) return std::nullopt;
  return list;
}

std::optional<TRegistersArray> ForceList(const TDebugOperand& operand) {
  TRegistersArray list;
  // The new value and signal are written before the edit request; RW_ERROR is read back last,
  // without a label.
  const bool built = AddOperandAddress(list, operand, operand.Is32Bit) &&
                     Add(list, "SET_DEBUG_OPERAND_VALUE", operand.Value) &&
                     Add(list, "SET_DEBUG_OPERAND_SIGNAL", operand.Signal) &&
                     Add(list, "EDIT_DEBUG_OPERAND_REQUEST", 1) &&
                     Add(list, "READ_DEBUG_OPERAND_RW_ERROR");
  if (!built) return std::nullopt;
  return list;
}

std::optional<TRegistersArray> CancelList(bool signal) {
  TRegistersArray list;
  // One write of 1 to the signal's or the value's cancel register.
  if (!Add(list, signal ? "CANCEL_DEBUG_OPERAND_SIGNAL" : "CANCEL_DEBUG_OPERAND_VALUE", 1)) {
    return std::nullopt;
  }
  return list;
}

std::optional<TRegistersArray> MainRequests() {
  TRegistersArray list;
  // The run/stop input, debug state, suspended state and current index are read in one list, so
  // one report gives all of them together.
  const bool built = Add(list, "GET_RUN_STOP") && Add(list, "READ_DEBUG_STATE") &&
                     Add(list, "READ_DEBUG_SUSPENDED") && Add(list, "READ_DEBUG_CURRENT_INDEX");
  if (!built) return std::nullopt;
  return list;
}

// The registers the status poll would read; an empty list makes Start refuse to run.
TRegistersArray AdditionalRequests() { return link::CurrentDescription().PollRegisters; }

}  // namespace quarn::debugger
