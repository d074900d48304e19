/*
 * Turns what the operand panel's boxes hold into operands. A kind item becomes a letter, an index
 * text becomes an index checked against the kind's range (octal for X, Y, A and B), and a value
 * text becomes content checked against the kind's range for the chosen width. SelectKind fills the
 * index box and the groups, while AddToWatchList and BuildForcedOperand share ReadIndex, so the
 * watch list and forcing accept the same indices. CancelForcing only decides whether a cancel may
 * be sent. Every refusal comes back in an outcome, and nothing here sends or shows anything.
 */
#include "debugger/operand_panel.h"

#include <charconv>

#include "debugger/debugger_texts.h"
#include "program_model/operands.h"

namespace quarn::debugger {
namespace {

using program_model::OperandKind;
using program_model::TOperandType;

TOperandType KindOf(std::uint8_t letter) {
  return program_model::OperandTypeOfLetter(static_cast<char>(letter));
}

bool IsOctalLetter(std::uint8_t letter) {
  // These four kinds show and accept their indices in octal; the others use decimal.
  return letter == 'X' || letter == 'Y' || letter == 'A' || letter == 'B';
}

// The letter of a kind item the box offers ("X" ... "B"), 0 for anything else.
std::uint8_t LetterOfItem(std::string_view item) {
  // Only first characters are compared, so "D 32" yields 'D'; an empty item never matches and
  // gives 0.
  for (std::string_view offered : texts::kKindItems) {
    if (!item.empty() && item.front() == offered.front()) {
      return static_cast<std::uint8_t>(offered.front());
    }
  }
  return 0;
}

std::optional<std::int64_t> ReadInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // One leading plus is dropped because std::from_chars does not accept it; a minus is left for
  // from_chars to read.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Example: " +12 " gives 12, while "12a" and "" give nothing, and so does a number beyond the
  // 64-bit range, which from_chars reports as an error.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

TOperandGroups GroupsOf(std::uint8_t letter) {
  TOperandGroups groups;
  // Only M, T, C and D offer the 16/32-bit size choice.
  groups.Size = letter == 'M' || letter == 'T' || letter == 'C' || letter == 'D';
  groups.Signal = HasSignal(letter);
  groups.Value = HasValue(letter);
  groups.Cancel = IsCancellable(letter);
  return groups;
}

TKindView SelectKind(std::string_view kindItem) {
  TKindView view;
  view.Letter = LetterOfItem(kindItem);
  if (view.Letter == 0) {
    view.Message = texts::kWrongOperandType;
    return view;
  }
  const program_model::TOperand& kind = OperandKind(KindOf(view.Letter));
  // Every index from Min to Max is listed, as octal text for the octal kinds.
  for (std::int64_t index = kind.Min; index <= kind.Max; ++index) {
    view.IndexItems.push_back(IsOctalLetter(view.Letter) ? program_model::IntToOctal(index)
                                                         : std::to_string(index));
  }
  view.Groups = GroupsOf(view.Letter);
  return view;
}

TIndexRead ReadIndex(std::uint8_t letter, std::string_view indexText) {
  TIndexRead read;
  const std::optional<std::int64_t> number = ReadInteger(indexText);
  // A text that is not a whole number returns before Status is set.
  if (!number) return read;
  std::int64_t index = *number;
  // The decimal read only proves the text is a number; an octal kind takes its index from
  // OctalToInt on the same text, and a text it flags is refused.
  if (IsOctalLetter(letter)) {
    const program_model::OctalValue octal = program_model::OctalToInt(indexText);
    if (octal.Error) {
      read.Status = TIndexRead::TStatus::Refused;
      return read;
    }
    index = octal.Value;
  }
  // An index the controller does not have would only come back as an operand error, or wrap
  // into another operand's address on the way.
  const program_model::TOperand& kind = OperandKind(KindOf(letter));
  if (index < kind.Min || index > kind.Max) {
    read.Status = TIndexRead::TStatus::Refused;
    return read;
  }
  read.Status = TIndexRead::TStatus::Ok;
  read.Index = static_cast<std::uint16_t>(index);
  return read;
}

TAddOutcome AddToWatchList(TWatchList& list, std::string_view kindItem, std::string_view indexText,
                           bool size32) {
  const std::uint8_t letter = LetterOfItem(kindItem);
  // The checks run in this order: a missing kind reports NoKind even on a full list, and a full
  // list reports ListFull before the index is read.
  if (letter == 0) return TAddOutcome::NoKind;
  if (list.Full()) return TAddOutcome::ListFull;
  const TIndexRead index = ReadIndex(letter, indexText);
  if (index.Status == TIndexRead::TStatus::NotNumber) return TAddOutcome::Ignored;
  if (index.Status == TIndexRead::TStatus::Refused) return TAddOutcome::Refused;
  // size32 reaches the list only for D; every other letter is added without the 32-bit choice.
  list.Add(letter, index.Index, letter == 'D' && size32);
  return TAddOutcome::Added;
}

TForceOutcome BuildForcedOperand(const TForceInput& input, const TWatchList& list) {
  TForceOutcome outcome;
  TDebugOperand operand;
  if (input.FromList) {
    if (!input.ListPosition || *input.ListPosition >= list.Size()) {
      outcome.Message = texts::kWrongOperandSelected;
      return outcome;
    }
    const TDebugOperand& entry = list.Entries()[*input.ListPosition].Operand;
    // Only letter and index come from the entry; size, signal and value are taken from the input
    // below.
    operand.OperandLetter = entry.OperandLetter;
    operand.OperandIndex = entry.OperandIndex;
  } else {
    const std::uint8_t letter = LetterOfItem(input.KindItem);
    const TIndexRead index = ReadIndex(letter, input.IndexText);
    if (letter == 0 || index.Status == TIndexRead::TStatus::NotNumber) {
      outcome.Message = texts::kWrongOperandSelected;
      return outcome;
    }
    if (index.Status == TIndexRead::TStatus::Refused) {
      outcome.Message = texts::kCannotChange;
      return outcome;
    }
    operand.OperandLetter = letter;
    operand.OperandIndex = index.Index;
  }
  if (HasSignal(operand.OperandLetter)) {
    if (input.SignalChoice && *input.SignalChoice < texts::kSignalCodes.size()) {
      operand.Signal = texts::kSignalCodes[*input.SignalChoice];
    } else {
      // Without a valid signal choice, the operand keeps its default signal and TickL tells the
      // caller to tick L; the operand is still produced.
      outcome.TickL = true;
    }
  }
  if (HasValue(operand.OperandLetter)) {
    const std::optional<std::int64_t> value = ReadInteger(input.ValueText);
    if (!value) {
      outcome.Message = texts::kWrongValue;
      return outcome;
    }
    operand.Is32Bit = input.Size32;
    const TOperandType kind = KindOf(operand.OperandLetter);
    // Width 1 selects the 32-bit range, so a value that fits 32 bits but not 16 is accepted only
    // with Size32 set.
    const int width = operand.Is32Bit ? 1 : 0;
    if (*value < program_model::OperandContentMin(kind, width) ||
        *value > program_model::OperandContentMax(kind, width)) {
      outcome.Message = texts::kValueOutOfRange;
      return outcome;
    }
    operand.Value = *value;
  }
  outcome.Operand = operand;
  return outcome;
}

TCancelOutcome CancelForcing(std::string_view kindItem, std::string_view indexText, bool signal) {
  TCancelOutcome outcome;
  const std::uint8_t letter = LetterOfItem(kindItem);
  // An unreadable kind or index leaves the outcome as constructed; the index is checked only for
  // being a number, not against the kind's range.
  if (letter == 0 || !ReadInteger(indexText)) return outcome;
  if (IsCancellable(letter)) {
    outcome.Action = TCancelAction::Send;
  } else {
    outcome.Action = TCancelAction::Refuse;
    outcome.Message = signal ? texts::kSignalNotCancelable : texts::kValueNotCancelable;
  }
  return outcome;
}

}  // namespace quarn::debugger
