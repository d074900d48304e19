/*
 * Exercises the model behind the add-instruction dialog: the grouped instruction tree and the flat
 * lists drawn from the catalogue, plus an AddInstructionForm that shows one catalogue entry and
 * turns typed operand values into placement texts. A form is given an entry by Select or
 * SelectPlaceholder. It is then asked for its description, list positions, slot views, value
 * checks and arrow steps, and finally Add. Add returns either operand texts ready for placement or
 * a message. The tests pin exact user-facing texts, so any change to a caption or message must be
 * matched here.
 */
#include "program_model/add_instruction_form.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "program_model/catalogue.h"

namespace quarn::program_model {
namespace {

using Letters = std::vector<std::string>;

// Returns a fresh form with the catalogue entry for the mnemonic selected; the tests keep these
// forms const, as CheckValue, StepValue and Add are called without changing the selection.
AddInstructionForm FormOn(std::string_view mnemonic) {
  AddInstructionForm form;
  form.Select(FindInstructionByMnemonic(mnemonic));
  return form;
}

TEST(InstructionTree, ListsEveryOfferedEntryOnceInItsGroup) {
  const auto& tree = InstructionTree();
  ASSERT_EQ(tree.size(), 12u);
  EXPECT_EQ(tree[0].Title, "Basic commands");
  EXPECT_EQ(tree[11].Title, "Stepper motor control");
  EXPECT_EQ(tree[0].Items.front(), "LD: NO contact");

  // Maps each mnemonic to its group title; emplace reports false on a second insertion, which is
  // how an entry listed twice, in the same or another group, fails the test.
  std::map<std::string, std::string> groupOf;
  std::size_t items = 0;
  for (const InstructionTreeGroup& group : tree) {
    for (const std::string& item : group.Items) {
      const auto mnemonic = MnemonicOfTreeItem(item);
      ASSERT_TRUE(mnemonic) << item;
      EXPECT_TRUE(groupOf.emplace(*mnemonic, group.Title).second) << *mnemonic << " twice";
      ++items;
    }
  }
  // Matching the tree's item count to the mnemonic list size, with no mnemonic repeated, catches
  // entries dropped from or added to the tree.
  EXPECT_EQ(items, MnemonicItems().size());
  EXPECT_EQ(groupOf["P"], "Cycles and subprograms");
  EXPECT_EQ(groupOf["I"], "Interruptions");
  EXPECT_EQ(groupOf["FEND"], "Interruptions");
  EXPECT_EQ(groupOf["ANB"], "Basic commands");  // shown, but Add stays disabled for it
  // A group title is not an item, so reading a mnemonic from it gives no value.
  EXPECT_EQ(MnemonicOfTreeItem("Basic commands"), std::nullopt);
}

TEST(InstructionLists, NumbersAndMnemonicsInCatalogueOrder) {
  ASSERT_EQ(ApiNumberItems().size(), 240u);
  EXPECT_EQ(ApiNumberItems().front(), "0x4061");
  EXPECT_EQ(MnemonicItems().front(), "LD");
  EXPECT_EQ(ReadApiNumberItem("0x2018"), 0x2018);
  // The reader refuses a bare prefix, digits that are not hexadecimal, and a five-digit value such
  // as 0x12345.
  EXPECT_EQ(ReadApiNumberItem("0x"), std::nullopt);
  EXPECT_EQ(ReadApiNumberItem("0xZZ"), std::nullopt);
  EXPECT_EQ(ReadApiNumberItem("0x12345"), std::nullopt);
  // Seventeen entries with A0 at position 1 and B7 at the last position leave position 0 for an
  // entry not checked here.
  EXPECT_EQ(IndexItems().size(), 17u);
  EXPECT_EQ(IndexItems()[1], "A0");
  EXPECT_EQ(IndexItems()[16], "B7");
}

TEST(AddInstructionForm, ShowsTheChosenInstruction) {
  AddInstructionForm form;
  // A new form shows the first catalogue entry, LD, at mnemonic position 0, before any Select.
  EXPECT_EQ(form.Current().Mnemonic, "LD");
  EXPECT_EQ(form.MnemonicItem(), 0);

  form.Select(FindInstructionByMnemonic("MOV"));
  EXPECT_EQ(form.Description(), "MOV: Data transfer");
  EXPECT_TRUE(form.AddEnabled());
  EXPECT_EQ(form.Hint(), "");
  // ApiItem and MnemonicItem are positions in the flat lists, so indexing the lists with them must
  // give back the selected entry's number and mnemonic.
  EXPECT_EQ(ApiNumberItems()[static_cast<std::size_t>(form.ApiItem())], "0x2018");
  EXPECT_EQ(MnemonicItems()[static_cast<std::size_t>(form.MnemonicItem())], "MOV");
  const OperandSlotView source = form.Slot(1);
  EXPECT_TRUE(source.Shown);
  EXPECT_EQ(source.Caption, "S: Source");
  EXPECT_EQ(source.Letters, (Letters{"K", "H", "F", "X", "Y", "M", "T", "C", "A", "B", "D"}));
  EXPECT_EQ(source.Value, "0");
  EXPECT_TRUE(source.IndexShown);
  const OperandSlotView destination = form.Slot(2);
  EXPECT_EQ(destination.Caption, "D: Destination");
  EXPECT_EQ(destination.Letters, (Letters{"Y", "M", "T", "C", "A", "B", "D"}));
  // MOV has two operands, so the third slot is hidden.
  EXPECT_FALSE(form.Slot(3).Shown);

  form.Select(FindInstructionByMnemonic("AND"));
  EXPECT_EQ(form.Hint(), "LD contact will be added to the diagram");
  form.Select(FindInstructionByMnemonic("ANB"));
  EXPECT_FALSE(form.AddEnabled());

  // The placeholder matches no list entry, so both positions are -1 and no slot is shown; Add then
  // returns not ready with an empty message rather than an error.
  form.SelectPlaceholder();
  EXPECT_EQ(form.Description(), "Unknown: Unknown");
  EXPECT_FALSE(form.AddEnabled());
  EXPECT_FALSE(form.Slot(1).Shown);
  EXPECT_EQ(form.MnemonicItem(), -1);
  EXPECT_EQ(form.ApiItem(), -1);
  const AddOutcome nothing = form.Add({});
  EXPECT_FALSE(nothing.Ready);
  EXPECT_EQ(nothing.Message, "");
}

TEST(AddInstructionForm, KindChoiceSetsTheStartValue) {
  // The least value when above 0: none of the kinds has one, so every box starts at 0; the
  // index panel follows the kind.
  EXPECT_EQ(AddInstructionForm::KindChosen(OpTypeK).Value, "0");
  EXPECT_TRUE(AddInstructionForm::KindChosen(OpTypeD).IndexShown);
  EXPECT_FALSE(AddInstructionForm::KindChosen(OpTypeI).IndexShown);
  EXPECT_FALSE(AddInstructionForm::KindChosen(OpTypeEmpty).IndexShown);
}

TEST(AddInstructionForm, ChecksValueBoxes) {
  const AddInstructionForm mov = FormOn("MOV");
  struct Case {
    int slot;
    TOperandType kind;
    std::string text;
    std::optional<std::string> reset;
    std::string message;
  };
  // Text is the replacement put back into the box, 0 in every case here, and Message the
  // complaint. A readable number outside the slot's range, such as D392, K-2147483648 or octal
  // X200, keeps the text and says "Invalid parameter value". Unreadable text, lower-case hex or an
  // 8 in octal resets the box and names the operand. A kind the slot does not take gives "Wrong
  // operand".
  const Case cases[] = {
      {2, OpTypeD, "391", std::nullopt, ""},
      {2, OpTypeD, "392", std::nullopt, "Invalid parameter value"},
      {1, OpTypeK, "-2147483648", std::nullopt, "Invalid parameter value"},
      {1, OpTypeK, "12x", "0", "Check operand 1 value!"},
      {1, OpTypeK, "", "0", "Check operand 1 value!"},
      {1, OpTypeH, "0f", "0", "Check operand 1 value!"},  // hexadecimal in upper case
      {1, OpTypeH, "FFFF", std::nullopt, ""},
      {1, OpTypeF, "1.5", std::nullopt, ""},
      {1, OpTypeX, "177", std::nullopt, ""},  // octal, as the operand notation reads it
      {1, OpTypeX, "8", "0", "Check operand 1 value!"},
      {1, OpTypeX, "200", std::nullopt, "Invalid parameter value"},
      {2, OpTypeNull, "5", "0", "Wrong operand 2!"},
  };
  for (const Case& c : cases) {
    const ValueOutcome outcome = mov.CheckValue(c.slot, c.kind, c.text);
    EXPECT_EQ(outcome.Text, c.reset) << c.text;
    EXPECT_EQ(outcome.Message, c.message) << c.text;
  }
}

TEST(AddInstructionForm, ArrowsStepWithinTheSlot) {
  const AddInstructionForm mov = FormOn("MOV");
  struct Case {
    int slot;
    TOperandType kind;
    std::string text;
    int direction;
    std::optional<std::string> result;
  };
  // An empty result means the step would leave the slot's range and the box keeps its text. X
  // steps count in octal, so 7 + 1 shows 10. H results are written as eight upper-case hex digits,
  // 0F + 1 giving 00000010. F steps by whole units, 0.5 - 1 giving -0.5.
  const Case cases[] = {
      {1, OpTypeX, "7", +1, "10"},
      {1, OpTypeX, "10", -1, "7"},
      {1, OpTypeX, "0", -1, std::nullopt},
      {1, OpTypeX, "177", +1, std::nullopt},  // X200 is no input of the controller
      {1, OpTypeH, "0F", +1, "00000010"},
      {1, OpTypeH, "0", -1, std::nullopt},
      {1, OpTypeF, "1.5", +1, "2.5"},
      {1, OpTypeF, "0.5", -1, "-0.5"},
      {1, OpTypeK, "-3", +1, "-2"},
      {2, OpTypeD, "391", +1, std::nullopt},
      {2, OpTypeD, "12", -1, "11"},
      {1, OpTypeK, "abc", +1, "0"},  // unreadable text starts again from 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mov.StepValue(c.slot, c.kind, c.text, c.direction).Text, c.result)
        << c.text << " " << c.direction;
  }
  // A kind the slot does not take yields a message instead of a step.
  EXPECT_EQ(mov.StepValue(1, OpTypeNull, "3", 1).Message, "Wrong operand 1!");
}

TEST(AddInstructionForm, BuildsOperandTextsForThePlacement) {
  const AddInstructionForm mov = FormOn("MOV");
  using Slots = std::array<AddInstructionForm::SlotEntry, kSlotCount>;
  // Add joins each slot's kind letter, number and index; the expectations place @ before the index
  // on the K operand (K100@A3) but not on the D one (D5B1), and the unused third slot gives empty
  // text.
  AddOutcome indexed = mov.Add(Slots{{{OpTypeK, "100", "A3"}, {OpTypeD, "5", "B1"}}});
  ASSERT_TRUE(indexed.Ready);
  EXPECT_EQ(indexed.Operands[0], "K100@A3");
  EXPECT_EQ(indexed.Operands[1], "D5B1");
  EXPECT_EQ(indexed.Operands[2], "");

  // A number outside the slot's range and a slot with no kind both give the operand-numbered
  // "Check operand" message, while unreadable text gives the value message instead.
  AddOutcome refused = mov.Add(Slots{{{OpTypeK, "1", ""}, {OpTypeD, "392", ""}}});
  EXPECT_FALSE(refused.Ready);
  EXPECT_EQ(refused.Message, "Check operand 2 !");
  EXPECT_EQ(mov.Add(Slots{{{OpTypeK, "x", ""}, {OpTypeD, "1", ""}}}).Message,
            "Check operand 1 value!");
  // No kind chosen in a slot: nothing the slot takes.
  EXPECT_EQ(mov.Add(Slots{{{OpTypeK, "1", ""}, {OpTypeEmpty, "1", ""}}}).Message,
            "Check operand 2 !");

  // P takes a bare number with no kind letter: 5 comes back as the operand text "5", while 32 is
  // refused.
  const AddInstructionForm label = FormOn("P");
  AddOutcome p5 = label.Add(Slots{{{OpTypeEmpty, "5", ""}}});
  ASSERT_TRUE(p5.Ready);
  EXPECT_EQ(p5.Operands[0], "5");
  EXPECT_EQ(label.Add(Slots{{{OpTypeEmpty, "32", ""}}}).Message, "Check operand 1 !");

  const AddInstructionForm end = FormOn("END");
  // END takes no operands, so default-constructed slots are ready.
  EXPECT_TRUE(end.Add({}).Ready);
}

}  // namespace
}  // namespace quarn::program_model
