/*
 * Builds the lists the add-instruction dialog fills its controls from, and checks the operand
 * texts of the chosen instruction. Each list is built once, on first use, into a function-local
 * static. The catalogue-based lists all skip catalogue index 0, which is why ApiItem subtracts one
 * to get a position in ApiNumberItems. AddInstructionForm holds a copy of one catalogue entry.
 * Slot and KindChosen set up the operand boxes, CheckValue and StepValue react to edits, and Add
 * runs OperandTextOfSlot over each slot the instruction uses, stopping at the first that fails.
 */
#include "program_model/add_instruction_form.h"

#include <bit>
#include <charconv>
#include <cstdio>

#include "program_model/add_instruction_texts.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"
#include "program_model/number_readers.h"

namespace quarn::program_model {
namespace {

namespace texts = add_instruction_texts;

constexpr int kCycles = 1;
constexpr int kInterruptions = 2;

// Entries the catalogue files under "Basic commands" that the tree shows in their own groups.
struct MovedEntry {
  std::string_view Mnemonic;
  int Group;
};
constexpr MovedEntry kMovedEntries[] = {
    {"P", kCycles}, {"I", kInterruptions}, {"FEND", kInterruptions}};

bool IsMoved(std::string_view mnemonic) {
  for (const MovedEntry& moved : kMovedEntries) {
    if (moved.Mnemonic == mnemonic) return true;
  }
  return false;
}

// MnemonicOfTreeItem recovers the mnemonic as the text before the first ':' of this string.
std::string TreeItem(const TInstructions& entry) {
  return entry.Mnemonic + std::string(texts::kSeparator) + entry.Description;
}

// The catalogue entries the dialog offers: every real entry but the wires.
template <typename Visit>
void ForEachOffered(Visit visit) {
  const std::vector<TInstructions>& catalogue = InstructionCatalogue();
  // Index 0 is skipped here as in ApiNumberItems. Unlike that list, wire entries are left out, so
  // positions in MnemonicItems and ApiNumberItems need not match.
  for (std::size_t i = 1; i < catalogue.size(); ++i) {
    if (catalogue[i].ElementKind != EkHLine) visit(catalogue[i]);
  }
}

// These kinds are stepped and written in octal, which has no sign, so Stepped refuses to go below
// 0 for them.
bool IsOctal(TOperandType kind) {
  return kind == OpTypeX || kind == OpTypeY || kind == OpTypeA || kind == OpTypeB;
}

std::string SlotNumber(int slot) { return std::to_string(slot); }

std::string WrongOperand(int slot) {
  return std::string(texts::kWrongOperand) + SlotNumber(slot) +
         std::string(texts::kWrongOperandEnd);
}

std::string HexDigits8(std::uint32_t value) {
  // Eight upper-case hex digits plus the terminator; UINT32_MAX is exactly "FFFFFFFF", so the text
  // is never cut.
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", value);
  return buffer;
}

bool Fits(TOperandType kind, std::int64_t value, int slot, std::uint16_t api) {
  return OperandFits(TSingleOperand{kind, value, OpTypeNull, 0}, slot, api);
}

const TOperandsArr& Allowed(const TInstructions& instruction, int slot) {
  // Slots are numbered from 1, so the caller must pass 1..kSlotCount.
  return instruction.Operands[static_cast<std::size_t>(slot - 1)].AllowedOperands;
}

// The value a box starts with for the kind.
std::string StartValue(TOperandType kind) {
  const TOperand& row = OperandKind(kind);
  // A kind whose range is 1..255 starts at "1"; a kind whose range includes 0 starts at "0".
  return row.Min > 0 || row.Max < 0 ? std::to_string(row.Min) : "0";
}

// One step of a value in its own notation; nothing when the step leaves the notation's range.
std::optional<std::string> Stepped(TOperandType kind, std::string_view text, int direction) {
  if (kind == OpTypeH) {
    const auto value = ReadHex32(text);
    // The step stops at both ends of the unsigned range instead of wrapping from 0 to FFFFFFFF.
    if (!value || (direction < 0 && *value == 0) || (direction > 0 && *value == UINT32_MAX)) {
      return std::nullopt;
    }
    return HexDigits8(direction > 0 ? *value + 1 : *value - 1);
  }
  if (kind == OpTypeF) {
    const auto value = ReadSingle(text);
    if (!value) return std::nullopt;
    // The float value is stepped by 1.0, and FormatSingle receives the bit pattern of the result.
    return FormatSingle(std::bit_cast<std::uint32_t>(*value + static_cast<float>(direction)));
  }
  const auto value = ReadValueBox(kind, text);
  if (!value) return std::nullopt;
  const std::int64_t next = *value + direction;
  if (IsOctal(kind)) {
    if (next < 0) return std::nullopt;
    return IntToOctal(next);
  }
  return std::to_string(next);
}

}  // namespace

// ---- Lists ----

const std::vector<InstructionTreeGroup>& InstructionTree() {
  // Every group title is set first, so a group with no entries still appears as a node. A
  // catalogue entry whose group number is kGroupCount or more is left out.
  static const std::vector<InstructionTreeGroup> tree = [] {
    std::vector<InstructionTreeGroup> groups(kGroupCount);
    for (int group = 0; group < kGroupCount; ++group) {
      groups[static_cast<std::size_t>(group)].Title = std::string(GroupTitle(group));
    }
    ForEachOffered([&](const TInstructions& entry) {
      if (entry.Group < kGroupCount && !IsMoved(entry.Mnemonic)) {
        groups[entry.Group].Items.push_back(TreeItem(entry));
      }
    });
    // Each moved entry was skipped by IsMoved above, so it appears only once, here.
    for (const MovedEntry& moved : kMovedEntries) {
      groups[static_cast<std::size_t>(moved.Group)].Items.push_back(
          TreeItem(CatalogueEntryByMnemonic(moved.Mnemonic)));
    }
    return groups;
  }();
  return tree;
}

std::optional<std::string> MnemonicOfTreeItem(std::string_view text) {
  const std::size_t colon = text.find(':');
  // A node without ':', such as a group title, names no instruction.
  if (colon == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, colon));
}

std::string ApiNumberText(std::uint16_t api) {
  char buffer[8];
  // At least two upper-case hex digits follow the prefix; a uint16 needs at most four, so 8 bytes
  // are enough.
  std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(api));
  return std::string(texts::kApiPrefix) + buffer;
}

std::optional<std::uint16_t> ReadApiNumberItem(std::string_view text) {
  // The prefix is optional. The rest must be hex digits only; from_chars accepts either case and
  // reports a value above 0xFFFF as out of range, so that gives nothing.
  if (text.starts_with(texts::kApiPrefix)) text.remove_prefix(texts::kApiPrefix.size());
  std::uint16_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

const std::vector<std::string>& ApiNumberItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> built;
    const std::vector<TInstructions>& catalogue = InstructionCatalogue();
    // Every entry after index 0 is listed, wires included, so ApiItem's i - 1 is a position in
    // this list.
    for (std::size_t i = 1; i < catalogue.size(); ++i) {
      built.push_back(ApiNumberText(catalogue[i].ApiNumber));
    }
    return built;
  }();
  return items;
}

const std::vector<std::string>& MnemonicItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> built;
    ForEachOffered([&](const TInstructions& entry) { built.push_back(entry.Mnemonic); });
    return built;
  }();
  return items;
}

const std::vector<std::string>& IndexItems() {
  static const std::vector<std::string> items = [] {
    // The empty first item stands for no index register, giving 17 items in all.
    std::vector<std::string> built{""};
    for (char letter : {'A', 'B'}) {
      for (char digit = '0'; digit <= '7'; ++digit) built.push_back({letter, digit});
    }
    return built;
  }();
  return items;
}

std::optional<std::int64_t> ReadValueBox(TOperandType kind, std::string_view text) {
  // An empty box is no number, although an empty octal number reads 0 before an index.
  if (text.empty()) return std::nullopt;
  return ReadOperandNumber(kind, text);
}

// ---- The chosen instruction ----

AddInstructionForm::AddInstructionForm() { Select(CatalogueEntryByMnemonic(MnemonicItems()[0])); }

void AddInstructionForm::Select(const TInstructions& instruction) { current_ = instruction; }

// API number 0 marks "nothing chosen": AddEnabled, MnemonicItem, ApiItem and Add all test for it.
void AddInstructionForm::SelectPlaceholder() { current_ = CatalogueEntryByApi(0); }

bool AddInstructionForm::AddEnabled() const {
  return current_.ApiNumber != 0 && current_.ElementKind != EkEmpty;
}

std::string AddInstructionForm::Description() const {
  return current_.Mnemonic + std::string(texts::kSeparator) + current_.Description;
}

std::string_view AddInstructionForm::Hint() const {
  // Any other logic kind gives an empty hint.
  switch (current_.LogicKind) {
    case LogicSeries:
    case LogicParallel:
    case LogicCompareSeries:
    case LogicCompareParallel:
      return texts::kContactHint;
    default:
      return {};
  }
}

int AddInstructionForm::MnemonicItem() const {
  // The search is by text, because MnemonicItems omits wires and so its positions differ from the
  // catalogue's.
  if (current_.ApiNumber == 0) return -1;
  const std::vector<std::string>& items = MnemonicItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == current_.Mnemonic) return static_cast<int>(i);
  }
  return -1;
}

int AddInstructionForm::ApiItem() const {
  if (current_.ApiNumber == 0) return -1;
  const std::vector<TInstructions>& catalogue = InstructionCatalogue();
  for (std::size_t i = 1; i < catalogue.size(); ++i) {
    // The first entry with the same API number wins.
    if (catalogue[i].ApiNumber == current_.ApiNumber) return static_cast<int>(i - 1);
  }
  return -1;
}

OperandSlotView AddInstructionForm::Slot(int slot) const {
  // A slot number outside 1..kSlotCount, or a slot with no allowed kinds, gives the default view
  // with Shown false, which hides the group.
  if (slot < 1 || slot > kSlotCount) return {};
  const TInstructionOperand& operand = current_.Operands[static_cast<std::size_t>(slot - 1)];
  if (operand.AllowedOperands.empty()) return {};
  // The view is built from the first allowed kind, which is the letter preselected, so the value
  // and the index panel match it.
  OperandSlotView view = KindChosen(operand.AllowedOperands.front().OperandType);
  view.Caption = operand.Role + std::string(texts::kSeparator) + operand.RoleText;
  for (const TOperand& allowed : operand.AllowedOperands) view.Letters.push_back(allowed.Letter);
  return view;
}

OperandSlotView AddInstructionForm::KindChosen(TOperandType kind) {
  OperandSlotView view;
  view.Shown = true;
  view.Value = StartValue(kind);
  view.IndexShown = OperandKind(kind).IndexAllowed;
  return view;
}

// ---- Operand values ----

ValueOutcome AddInstructionForm::CheckValue(int slot, TOperandType kind,
                                            std::string_view text) const {
  // There are four outcomes. No kind resets the box to "0" with a message, and unreadable text
  // resets it to "0" with another. A value the slot rejects is kept and reported. Otherwise both
  // fields stay empty: keep the text, show nothing.
  if (kind == OpTypeNull) return {"0", WrongOperand(slot)};
  const auto value = ReadValueBox(kind, text);
  if (!value) {
    return {"0", std::string(texts::kCheckOperand) + SlotNumber(slot) +
                     std::string(texts::kCheckValueEnd)};
  }
  if (!Fits(kind, *value, slot, current_.ApiNumber)) {
    return {std::nullopt, std::string(texts::kInvalidValue)};
  }
  return {};
}

ValueOutcome AddInstructionForm::StepValue(int slot, TOperandType kind, std::string_view text,
                                           int direction) const {
  if (kind == OpTypeNull) return {"0", WrongOperand(slot)};
  // Unreadable text resets the box to "0" without a message. The direction is reduced to its sign,
  // so 5 steps by one.
  if (!ReadValueBox(kind, text)) return {"0", {}};
  const auto next = Stepped(kind, text, direction < 0 ? -1 : 1);
  if (!next) return {};
  const auto value = ReadValueBox(kind, *next);
  // A step that leaves the notation or lands on a value the slot rejects gives an empty outcome,
  // so the box keeps its text.
  if (!value || !Fits(kind, *value, slot, current_.ApiNumber)) return {};
  return {*next, {}};
}

ValueOutcome AddInstructionForm::OperandTextOfSlot(int slot, TOperandType kind,
                                                   std::string_view value,
                                                   std::string_view index) const {
  if (kind == OpTypeNull) return {std::nullopt, WrongOperand(slot)};
  const auto number = ReadValueBox(kind, value);
  if (!number) {
    return {std::nullopt, std::string(texts::kCheckOperand) + SlotNumber(slot) +
                              std::string(texts::kCheckValueEnd)};
  }
  if (!Fits(kind, *number, slot, current_.ApiNumber)) {
    return {std::nullopt, std::string(texts::kCheckOperand) + SlotNumber(slot) +
                              std::string(texts::kCheckOperandEnd)};
  }
  // The value is copied as typed, not re-formatted. Only constant kinds take '@' before the index,
  // giving "K100@A3" but "D5B1".
  std::string text = OperandKind(kind).Letter + std::string(value);
  if (OperandKind(kind).IndexAllowed && !index.empty()) {
    if (IsConstantKind(kind)) text += '@';
    text += index;
  }
  return {text, {}};
}

AddOutcome AddInstructionForm::Add(const std::array<SlotEntry, kSlotCount>& slots) const {
  AddOutcome outcome;
  // With the placeholder chosen, the outcome has Ready false and no message.
  if (current_.ApiNumber == 0) return outcome;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // A slot the instruction does not use is skipped and keeps an empty operand text.
    if (Allowed(current_, slot).empty()) continue;
    const SlotEntry& entry = slots[static_cast<std::size_t>(slot - 1)];
    ValueOutcome text = OperandTextOfSlot(slot, entry.Kind, entry.Value, entry.Index);
    // The first failing slot ends the Add with its message and Ready false, even though earlier
    // slots already have their texts.
    if (!text.Text) {
      outcome.Message = std::move(text.Message);
      return outcome;
    }
    outcome.Operands[static_cast<std::size_t>(slot - 1)] = std::move(*text.Text);
  }
  outcome.Ready = true;
  return outcome;
}

}  // namespace quarn::program_model
