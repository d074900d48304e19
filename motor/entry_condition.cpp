/*
 * Keeps the entry condition and its three selectors in step. FillContacts lists the catalogue's
 * load contacts plus "None". Choosing a contact fills the letter list from that contact's first
 * operand slot, and the chosen letter fills the number list with the numbers OperandFits accepts.
 * Each refill keeps the previous letter or number when the new list still holds it, falls back to
 * M108 for LDP, and otherwise takes the first item. Every public operation opens a TBatch, so
 * nested calls notify observers once, when the outermost call returns.
 */
#include "motor/entry_condition.h"

#include <algorithm>
#include <charconv>

#include "motor/motor_texts.h"
#include "program_model/catalogue.h"

namespace quarn::motor {

using namespace program_model;

namespace {

// X and Y operands are numbered in octal; every other kind is decimal.
bool IsOctal(TOperandType kind) { return kind == OpTypeX || kind == OpTypeY; }

std::string NumberText(TOperandType kind, std::int64_t number) {
  return IsOctal(kind) ? IntToOctal(number) : std::to_string(number);
}

// Turns a number item back into a value, or nullopt on failure. For decimal kinds from_chars must
// consume the whole text, so "12a" and an empty string both give nullopt. Octal results are
// narrowed to int32.
std::optional<std::int32_t> ReadNumber(TOperandType kind, const std::string& text) {
  if (IsOctal(kind)) {
    const OctalValue value = OctalToInt(text);
    if (value.Error) return std::nullopt;
    return static_cast<std::int32_t>(value.Value);
  }
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// -1 when absent; with duplicates the first match wins.
int IndexOf(const std::vector<std::string>& items, std::string_view text) {
  const auto found = std::find(items.begin(), items.end(), text);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The entry contact's operand is always taken from its first operand slot.
const TOperandsArr& SlotOne(const TInstructions& instruction) {
  return instruction.Operands[0].AllowedOperands;
}

}  // namespace

// A Chosen of -1 or past the end gives an empty string, which never equals kNoContact or a letter.
std::string TSelectorState::ChosenText() const {
  if (Chosen < 0 || Chosen >= static_cast<int>(Items.size())) return {};
  return Items[static_cast<std::size_t>(Chosen)];
}

// The last-block values start equal to the current ones, so SameAsLast holds until something
// changes. contacts_ stays empty until FillContacts runs.
TEntryCondition::TEntryCondition()
    : kind_(OperandTypeOfLetter(texts::kDefaultLetter)),
      number_(texts::kDefaultNumber),
      contact_(FindInstructionByMnemonic(texts::kDefaultContact)),
      lastKind_(kind_),
      lastNumber_(number_),
      lastContact_(contact_) {}

// Observers are not owned. Adding one twice makes it hear each change twice.
void TEntryCondition::AddObserver(TEntryConditionObserver* observer) {
  observers_.push_back(observer);
}

// Removes every copy of the pointer.
void TEntryCondition::RemoveObserver(TEntryConditionObserver* observer) {
  std::erase(observers_, observer);
}

// Only TBatch's destructor calls this, when depth_ drops back to zero.
void TEntryCondition::Changed() {
  for (TEntryConditionObserver* observer : observers_) observer->EntryConditionChanged();
}

// Letter followed by the number in the kind's base, e.g. kind M with 108 gives "M108".
std::string TEntryCondition::ContactOperand() const {
  return std::string(1, OperandLetter(kind_)) + NumberText(kind_, number_);
}

// Snapshots the condition the block was inserted with; SameAsLast compares against it.
void TEntryCondition::SetAnchor(std::int32_t row) {
  lastContact_ = contact_;
  lastKind_ = kind_;
  lastNumber_ = number_;
  anchored_ = true;
  anchorRow_ = row;
}

// Contacts are compared by ApiNumber alone.
bool TEntryCondition::SameAsLast() const {
  return contact_.ApiNumber == lastContact_.ApiNumber && kind_ == lastKind_ &&
         number_ == lastNumber_;
}

std::string TEntryCondition::Caption() const {
  if (!enabled_) return std::string(texts::kEntryCaptionNone);
  return std::string(texts::kEntryCaption) + contacts_.ChosenText();
}

// ---- Selectors ----

void TEntryCondition::FillContacts() {
  // The batch spans the refill and ChooseContact's whole cascade, so observers hear of it once.
  const TBatch batch(*this);
  contacts_ = {};
  for (const TInstructions& entry : InstructionCatalogue()) {
    if (entry.LogicKind == LogicLoad && entry.ApiNumber != 0)
      contacts_.Items.push_back(entry.Mnemonic);
  }
  contacts_.Items.emplace_back(texts::kNoContact);
  const int ldp = IndexOf(contacts_.Items, texts::kDefaultContact);
  ChooseContact(ldp >= 0 ? ldp : 0);
}

void TEntryCondition::ChooseContact(int index) {
  // An index outside the list returns before any batch opens, so no notification follows.
  if (index < 0 || index >= static_cast<int>(contacts_.Items.size())) return;
  const TBatch batch(*this);
  contacts_.Chosen = index;
  // Choosing "None" turns the condition off.
  UpdateEntryDisplay(contacts_.ChosenText() != texts::kNoContact);
}

void TEntryCondition::ChooseLetter(int index) {
  if (index < 0 || index >= static_cast<int>(letters_.Items.size())) return;
  const TBatch batch(*this);
  letters_.Chosen = index;
  LetterEditingDone();
}

void TEntryCondition::ChooseNumber(int index) {
  if (index < 0 || index >= static_cast<int>(numbers_.Items.size())) return;
  const TBatch batch(*this);
  numbers_.Chosen = index;
  // A text that does not parse leaves number_ unchanged.
  if (const auto number = ReadNumber(kind_, numbers_.ChosenText())) SetOperandNumber(*number);
}

// With no letter chosen, the kind stays as it was.
void TEntryCondition::LetterEditingDone() {
  const std::string letter = letters_.ChosenText();
  if (!letter.empty()) SetOperandKind(OperandTypeOfLetter(letter.front()));
}

// ---- Operations ----

void TEntryCondition::UpdateEntryDisplay(bool show) {
  const TBatch batch(*this);
  // Turning on needs a chosen contact. ShowEntryContact can still turn it back off through a
  // nested call.
  enabled_ = show && contacts_.Chosen >= 0;
  if (enabled_) {
    ShowEntryContact(FindInstructionByMnemonic(contacts_.ChosenText()));
  } else {
    // Off clears only the picture; the selector lists stay.
    pictureKind_.reset();
  }
}

void TEntryCondition::SetOperandKind(TOperandType kind) {
  const TBatch batch(*this);
  kind_ = kind;
  // A null kind turns the condition off instead of refilling numbers.
  if (kind == OpTypeNull) {
    UpdateEntryDisplay(false);
  } else {
    FillEntryNumbers();
  }
}

void TEntryCondition::ShowEntryContact(const TInstructions& instruction) {
  const TBatch batch(*this);
  // Rejects unknown, non-load and operand-less instructions by turning the condition off.
  if (instruction.ApiNumber == 0 || instruction.LogicKind != LogicLoad ||
      SlotOne(instruction).empty()) {
    UpdateEntryDisplay(false);
    return;
  }
  contact_ = instruction;
  letters_ = {};
  for (const TOperand& allowed : SlotOne(instruction)) {
    letters_.Items.emplace_back(1, OperandLetter(allowed.OperandType));
  }
  // Keeps the current kind's letter if the new contact allows it, else M for LDP, else the first
  // letter. For example, moving from X to a contact that allows only M picks index 0.
  int chosen = IndexOf(letters_.Items, std::string(1, OperandLetter(kind_)));
  if (chosen < 0 && contacts_.ChosenText() == texts::kDefaultContact) {
    chosen = IndexOf(letters_.Items, std::string(1, texts::kDefaultLetter));
  }
  letters_.Chosen = chosen >= 0 ? chosen : 0;
  // This runs SetOperandKind and then FillEntryNumbers, so the numbers are refilled before the
  // picture is set.
  LetterEditingDone();
  pictureKind_ = instruction.ElementKind;
}

void TEntryCondition::FillEntryNumbers() {
  const TBatch batch(*this);
  // kind_ already holds the new kind, so the old number is written in that kind's base.
  const std::string remembered = NumberText(kind_, number_);
  numbers_ = {};
  if (contacts_.Chosen < 0 || letters_.Chosen < 0) {
    UpdateEntryDisplay(false);
    return;
  }
  const TOperandType kind = OperandTypeOfLetter(letters_.ChosenText().front());
  const TOperandsArr& allowed = SlotOne(contact_);
  const int position = AllowedIndexOf(kind, allowed);
  if (position >= 0) {
    const std::int64_t highest = allowed[static_cast<std::size_t>(position)].Max;
    // Candidates run from 0 to the allowed entry's Max, keeping those OperandFits accepts for this
    // contact. A letter missing from the slot leaves the list empty.
    for (std::int64_t i = 0; i <= highest; ++i) {
      if (OperandFits(TSingleOperand{kind, i, OpTypeNull, 0}, 1, contact_.ApiNumber)) {
        numbers_.Items.push_back(NumberText(kind, i));
      }
    }
  }
  int found = IndexOf(numbers_.Items, remembered);
  if (found < 0 && contacts_.ChosenText() == texts::kDefaultContact &&
      letters_.ChosenText() == std::string(1, texts::kDefaultLetter)) {
    found = IndexOf(numbers_.Items, texts::kDefaultNumberText);
  }
  // An empty number list turns the condition off.
  if (found < 0 && numbers_.Items.empty()) {
    UpdateEntryDisplay(false);
    return;
  }
  numbers_.Chosen = found >= 0 ? found : 0;
  if (const auto number = ReadNumber(kind, numbers_.ChosenText())) SetOperandNumber(*number);
}

}  // namespace quarn::motor
