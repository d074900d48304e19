// The "Control Operands" box: kinds and their index lists, the watch list and its menu, the
// operand to force and the cancels.
#include "debugger/operand_panel.h"

#include <gtest/gtest.h>

#include "debugger/debugger_texts.h"

namespace quarn::debugger {
namespace {

// X indices are octal: 128 items run from "0" to "177", so item 8 is "10". D is numbered in
// decimal, 0 to 391.
TEST(OperandPanelTest, KindSelectionFillsTheIndexListAndGroups) {
  const TKindView x = SelectKind("X");
  ASSERT_EQ(x.IndexItems.size(), 128U);
  EXPECT_EQ(x.IndexItems.front(), "0");
  EXPECT_EQ(x.IndexItems[8], "10");
  EXPECT_EQ(x.IndexItems.back(), "177");
  EXPECT_EQ(x.Groups, (TOperandGroups{false, true, false, false}));

  const TKindView d = SelectKind("D");
  ASSERT_EQ(d.IndexItems.size(), 392U);
  EXPECT_EQ(d.IndexItems.back(), "391");
  EXPECT_EQ(d.Groups, (TOperandGroups{true, false, true, false}));

  EXPECT_EQ(SelectKind("T").Groups, (TOperandGroups{true, true, true, true}));
  EXPECT_EQ(SelectKind("A").Groups, (TOperandGroups{false, false, true, false}));

  // K is refused as a kind. The refusal gives a message and an empty index list.
  const TKindView wrong = SelectKind("K");
  EXPECT_EQ(wrong.Message, texts::kWrongOperandType);
  EXPECT_TRUE(wrong.IndexItems.empty());
}

TEST(OperandPanelTest, AddingToTheWatchList) {
  TWatchList list;
  // "17" is octal, so the stored index is 15.
  EXPECT_EQ(AddToWatchList(list, "X", "17", false), TAddOutcome::Added);
  EXPECT_EQ(list.Entries().back().Operand.OperandIndex, 15);
  EXPECT_EQ(AddToWatchList(list, "D", "100", true), TAddOutcome::Added);
  // Only D operands are watched as 32 bits.
  EXPECT_EQ(AddToWatchList(list, "M", "3", true), TAddOutcome::Added);
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"X17=???", "32b:D100=???", "M3=???"}));

  // Each failure leaves the list as it was, so its size is still 3 afterwards.
  EXPECT_EQ(AddToWatchList(list, "", "1", false), TAddOutcome::NoKind);
  EXPECT_EQ(AddToWatchList(list, "D", "abc", false), TAddOutcome::Ignored);
  EXPECT_EQ(AddToWatchList(list, "X", "8", false), TAddOutcome::Refused);    // not octal
  EXPECT_EQ(AddToWatchList(list, "D", "392", false), TAddOutcome::Refused);  // beyond D391
  EXPECT_EQ(list.Size(), 3U);

  while (!list.Full()) ASSERT_EQ(AddToWatchList(list, "Y", "0", false), TAddOutcome::Added);
  EXPECT_EQ(list.Size(), kMaxWatched);
  EXPECT_EQ(AddToWatchList(list, "Y", "1", false), TAddOutcome::ListFull);
  EXPECT_EQ(list.Size(), kMaxWatched);
  // Deleting the last entry frees one place, and the next add succeeds.
  ASSERT_TRUE(list.Apply(TWatchCommand::Delete, list.Size() - 1));
  EXPECT_EQ(list.Size(), kMaxWatched - 1);
  EXPECT_EQ(AddToWatchList(list, "Y", "1", false), TAddOutcome::Added);
}

// Each entry's Id follows it through moves and is what PositionOf and Find look up.
TEST(OperandPanelTest, WatchListMenuKeepsEachEntrysId) {
  TWatchList list;
  for (const char* index : {"1", "2", "3"}) AddToWatchList(list, "D", index, false);
  const std::uint32_t second = list.Entries()[1].Id;
  // The second entry, D2, moves to position 0. The moves at either end below change nothing.
  list.Apply(TWatchCommand::MoveUp, 1);
  EXPECT_EQ(list.PositionOf(second), 0U);
  list.Apply(TWatchCommand::MoveUp, 0);    // already first
  list.Apply(TWatchCommand::MoveDown, 2);  // already last
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"D2=???", "D1=???", "D3=???"}));
  list.Apply(TWatchCommand::SetInactive, 0);
  // Hex goes to position 2, which after the move holds D3.
  list.Apply(TWatchCommand::Hex, 2);
  EXPECT_EQ(list.Texts()[0], "D2 not active");
  EXPECT_EQ(list.Entries()[2].Operand.DisplayFormat, kFormatHex);
  // Position 0 is now D2, so its id is no longer found anywhere.
  list.Apply(TWatchCommand::Delete, 0);
  EXPECT_FALSE(list.PositionOf(second).has_value());
  EXPECT_EQ(list.Find(second), nullptr);
  // A position beyond the list's size is refused.
  EXPECT_FALSE(list.Apply(TWatchCommand::Delete, 5));
}

TEST(OperandPanelTest, TheOperandToForce) {
  TWatchList list;
  AddToWatchList(list, "C", "4", false);
  // An empty message means the operand is built and its letter, index, value, signal and width are
  // checked. Otherwise no operand may be built.
  struct Case {
    const char* name;
    TForceInput input;
    const char* message;  // empty: forced
    char letter;
    std::uint16_t index;
    std::int64_t value;
    std::uint8_t signal;
    bool is32;
  };
  // 70000 does not fit 16 bits, so D100 is refused unless it is 32-bit. The "from list" case
  // forces list entry 0, C4, and ignores the D9 typed in the boxes. With none chosen, it is
  // refused.
  const Case cases[] = {
      {"Y3 H", {false, {}, "Y", "3", 2, "", false}, "", 'Y', 3, 0, 2, false},
      {"T5 HP", {false, {}, "T", "5", 3, "100", false}, "", 'T', 5, 100, 3, false},
      {"D100 16 bit",
       {false, {}, "D", "100", {}, "70000", false},
       texts::kValueOutOfRange.data(),
       0,
       0,
       0,
       0,
       false},
      {"D100 32 bit", {false, {}, "D", "100", {}, "70000", true}, "", 'D', 100, 70000, 0, true},
      {"D negative", {false, {}, "D", "1", {}, "-32768", false}, "", 'D', 1, -32768, 0, false},
      {"X octal", {false, {}, "X", "17", 1, "", false}, "", 'X', 15, 0, 4, false},
      {"X not octal",
       {false, {}, "X", "18", 0, "", false},
       texts::kCannotChange.data(),
       0,
       0,
       0,
       0,
       false},
      {"no kind",
       {false, {}, "", "1", 0, "1", false},
       texts::kWrongOperandSelected.data(),
       0,
       0,
       0,
       0,
       false},
      {"index not a number",
       {false, {}, "D", "x", {}, "1", false},
       texts::kWrongOperandSelected.data(),
       0,
       0,
       0,
       0,
       false},
      {"value not a number",
       {false, {}, "D", "1", {}, "1.5", false},
       texts::kWrongValue.data(),
       0,
       0,
       0,
       0,
       false},
      {"from list", {true, 0, "D", "9", 2, "7", false}, "", 'C', 4, 7, 2, false},
      {"from list, none chosen",
       {true, {}, "D", "9", {}, "7", false},
       texts::kWrongOperandSelected.data(),
       0,
       0,
       0,
       0,
       false},
  };
  for (const Case& c : cases) {
    const TForceOutcome outcome = BuildForcedOperand(c.input, list);
    EXPECT_EQ(outcome.Message, c.message) << c.name;
    // For a refused case only the message is compared, and the operand must be absent.
    if (*c.message != '\0') {
      EXPECT_FALSE(outcome.Operand) << c.name;
      continue;
    }
    ASSERT_TRUE(outcome.Operand) << c.name;
    EXPECT_EQ(outcome.Operand->OperandLetter, c.letter) << c.name;
    EXPECT_EQ(outcome.Operand->OperandIndex, c.index) << c.name;
    EXPECT_EQ(outcome.Operand->Value, c.value) << c.name;
    EXPECT_EQ(outcome.Operand->Signal, c.signal) << c.name;
    EXPECT_EQ(outcome.Operand->Is32Bit, c.is32) << c.name;
  }
  // No signal button ticked: "L" is ticked and its code used.
  const TForceOutcome untick = BuildForcedOperand({false, {}, "M", "2", {}, "", false}, list);
  ASSERT_TRUE(untick.Operand);
  EXPECT_TRUE(untick.TickL);
  EXPECT_EQ(untick.Operand->Signal, 0);
}

// Only T and C here are sent. A value kind like D and a signal kind like Y are refused, each with
// its own message. An empty kind or a non-numeric index does nothing at all.
TEST(OperandPanelTest, Cancels) {
  EXPECT_EQ(CancelForcing("T", "5", true).Action, TCancelAction::Send);
  EXPECT_EQ(CancelForcing("C", "5", false).Action, TCancelAction::Send);
  const TCancelOutcome value = CancelForcing("D", "5", false);
  EXPECT_EQ(value.Action, TCancelAction::Refuse);
  EXPECT_EQ(value.Message, texts::kValueNotCancelable);
  EXPECT_EQ(CancelForcing("Y", "5", true).Message, texts::kSignalNotCancelable);
  EXPECT_EQ(CancelForcing("", "5", true).Action, TCancelAction::Nothing);
  EXPECT_EQ(CancelForcing("T", "five", true).Action, TCancelAction::Nothing);
}

}  // namespace
}  // namespace quarn::debugger
