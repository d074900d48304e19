/*
 * Exercises how MotorBlocks inserts parameter and interruption blocks into a ladder grid, through
 * the fixture's grid, editor, entry condition and event recorder. It also covers the
 * entry-condition selectors, the parameter and interruption groups that feed blocks, and the
 * layout of the groups panel. A parameter block is an entry contact at the rail, wires, then a MOV
 * or DMOV box at the right end. Blocks added one after another with no edit in between share one
 * rung, joined by a vertical line. Expected rows are spelled with Wires and MovBox as
 * column:kind;'text' pieces.
 */
#include "motor/motor_blocks.h"

#include <gtest/gtest.h>

#include "ladder/edit_journal.h"
#include "ladder/ladder_file.h"
#include "motor/motor_texts.h"
#include "motor/parameter_groups.h"
#include "program_model/catalogue.h"
#include "tests/motor/blocks_fixture.h"

namespace quarn::motor {
namespace {

using testing::BlocksFixture;

// The wires a block draws from `from` to the column before its box.
std::string Wires(int from, int to, std::string_view first = "") {
  // Each column from `from` to `to` inclusive gets an HLine, and only the first may carry an extra
  // kind before it. For example, Wires(4, 5, "VLine2;") gives " 4:VLine2;HLine; 5:HLine;".
  std::string wires;
  for (int col = from; col <= to; ++col) {
    wires += " " + std::to_string(col) + ":" + (col == from ? std::string(first) : "") + "HLine;";
  }
  return wires;
}

std::string MovBox(std::string_view mnemonic, std::string_view value, std::string_view operand) {
  // The box spans columns 12 to 14: the mnemonic at its start, the K value in 13, and the
  // destination operand in 14 with the box's end. Wires(4, 11) therefore fills every column
  // between the contact at 3 and the box.
  return " 12:InstrStart;'" + std::string(mnemonic) + "' 13:InstrOperand1;'" + std::string(value) +
         "' 14:InstrOperand2;InstrEnd;'" + std::string(operand) + "'";
}

using MotorBlocksTest = BlocksFixture;

TEST_F(MotorBlocksTest, ConsecutiveBlocksShareTheRungOfTheirEntryCondition) {
  // Right after start-up: an empty row at the cursor, LDP M108 at the rail, MOV at the end.
  ASSERT_TRUE(blocks.AddParameterBlock("ACCEL", "3000"));
  // ACCEL with 3000 becomes MOV K3000 D361 under the default LDP M108 contact: the value gets a K
  // prefix and the destination is the model's ACCEL register.
  EXPECT_EQ(Row(0), "3:CommonBus;LDP;'M108'" + Wires(4, 11) + MovBox("MOV", "K3000", "D361"));
  // Again without moving: a row below, joined by a vertical line at column 4.
  ASSERT_TRUE(blocks.AddParameterBlock("DECEL", "3000"));
  // The joined row has no contact of its own. Its column 4 starts with VLine2, the lower end of
  // the joint, while row 0's column 4 carries VLine1 as the upper end.
  EXPECT_EQ(Row(1), "3:CommonBus;" + Wires(4, 11, "VLine2;") + MovBox("MOV", "K3000", "D362"));
  EXPECT_EQ(grid.Kinds(0, 4), "VLine1;HLine;");
  // The cursor ends on the row below the joined block, ready for another one.
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(grid.RowCount(), 7);

  // Moving the cursor first starts a rung of its own.
  grid.SetCursor(3, 3);
  ASSERT_TRUE(blocks.AddParameterBlock("MAX SPEED", "5000"));
  // Texts joins a row's texts, so M108 at the start of row 3 shows the block took its own contact
  // rather than joining rows 0 and 1; the skipped row 2 stays empty.
  EXPECT_EQ(Texts(3), "M108 DMOV K5000 D357");
  EXPECT_EQ(Texts(2), "");
  // So does another contact.
  entry.ChooseContact(Choose(entry.Contacts(), "LD"));
  // Choosing another contact also breaks the rung: row 4 gets its own LD at column 3 and no VLine2
  // at column 4.
  ASSERT_TRUE(blocks.AddParameterBlock("MIN SPEED", "100"));
  EXPECT_EQ(Texts(4), "M108 DMOV K100 D359");
  EXPECT_EQ(grid.Kinds(4, 3), "CommonBus;LD;");
  EXPECT_FALSE(grid.HasKind(4, 4, program_model::EkVLine2));
  // Without "joint" every block has its contact.
  blocks.SetJoint(false);
  // With joint off, this ACCEL block takes its own M108 contact even though nothing changed since
  // the previous block.
  ASSERT_TRUE(blocks.AddParameterBlock("ACCEL", "10"));
  EXPECT_EQ(Texts(5), "M108 MOV K10 D361");
}

TEST_F(MotorBlocksTest, WithVerticalsAtRightTheJoiningLineIsInColumnFive) {
  // With verticals drawn at the right of their cell, the joint moves one column right, to 5, and
  // column 4 of the second row stays free.
  editor.SetVerticalsAtRight(true);
  blocks.AddParameterBlock("ACCEL", "1");
  blocks.AddParameterBlock("DECEL", "1");
  EXPECT_TRUE(grid.HasKind(0, 5, program_model::EkVLine1));
  EXPECT_TRUE(grid.HasKind(1, 5, program_model::EkVLine2));
  EXPECT_FALSE(grid.HasKind(1, 4, program_model::EkVLine2));
}

TEST_F(MotorBlocksTest, AnyEditOfTheGridEndsTheRung) {
  blocks.AddParameterBlock("ACCEL", "3000");
  // A contact drawn elsewhere and the cursor put back below the block.
  grid.SetCursor(4, 3);
  // Placing an LD elsewhere drops the anchor. DECEL then gets its own contact even though the
  // cursor is put back right under the first block.
  ASSERT_TRUE(editor.PlaceInstruction(program_model::FindInstructionByMnemonic("LD"), {"X0"}));
  EXPECT_FALSE(entry.Anchored());
  grid.SetCursor(1, 3);
  blocks.AddParameterBlock("DECEL", "3000");
  EXPECT_EQ(Texts(1), "M108 MOV K3000 D362");
  EXPECT_FALSE(grid.HasKind(1, 4, program_model::EkVLine2));
}

TEST_F(MotorBlocksTest, WithoutAContactTheBlockStandsAtTheRightEnd) {
  entry.ChooseContact(Choose(entry.Contacts(), texts::kNoContact));
  ASSERT_TRUE(blocks.AddParameterBlock("MAX SPEED", "5000"));
  // With no contact chosen, the row holds only the bus and the box from column 12; columns 4 to 11
  // stay empty.
  EXPECT_EQ(Row(0), "3:CommonBus;" + MovBox("DMOV", "K5000", "D357"));
  // Blocks without a contact never join: there is no rung to join.
  ASSERT_TRUE(blocks.AddParameterBlock("MIN SPEED", "8"));
  EXPECT_EQ(Row(1), "3:CommonBus;" + MovBox("DMOV", "K8", "D359"));
}

TEST_F(MotorBlocksTest, SpinTorqueAndRowsWithoutAWidth) {
  // SPIN and TORQUE rows show only their caption after any contact, with no K value. The refused
  // cases that follow must leave both the row count and the message list unchanged.
  ASSERT_TRUE(blocks.AddParameterBlock("SPIN", "1"));
  EXPECT_EQ(Texts(0), "M108 SPIN");
  ASSERT_TRUE(blocks.AddParameterBlock("TORQUE", ""));
  EXPECT_EQ(Texts(1), "TORQUE");
  const int rows = grid.RowCount();
  EXPECT_FALSE(blocks.AddParameterBlock("NO SUCH CAPTION", "1"));
  EXPECT_FALSE(blocks.AddParameterBlock("GET_ERROR_CODES", "1"));  // a block transfer
  EXPECT_EQ(grid.RowCount(), rows);
  EXPECT_TRUE(events.messages.empty());
}

TEST_F(MotorBlocksTest, ABlockIsNotInsertedWhereItWouldCutAVerticalLine) {
  ASSERT_TRUE(editor.AddVerticalLine(1, 6));  // rows 1 and 2 joined at column 6
  grid.SetCursor(2, 3);
  const int rows = grid.RowCount();
  // A block at row 2 would cut the vertical joining rows 1 and 2, so it is refused with one
  // kImpossibleToPlace message and no row is added.
  EXPECT_FALSE(blocks.AddParameterBlock("ACCEL", "3000"));
  EXPECT_EQ(events.messages, std::vector<std::string>{std::string(texts::kImpossibleToPlace)});
  EXPECT_EQ(grid.RowCount(), rows);
  // Row 0 may always take one.
  grid.SetCursor(0, 3);
  EXPECT_TRUE(blocks.AddParameterBlock("ACCEL", "3000"));
}

TEST_F(MotorBlocksTest, FindRowWithTextLooksAtTheLastFiveCellsInEitherDirection) {
  const auto place = [&](int row, std::string_view mnemonic) {
    grid.SetCursor(row, 3);
    editor.PlaceApplyInstruction(program_model::FindInstructionByMnemonic(mnemonic), {});
  };
  place(1, "END");
  place(3, "END");
  grid.SetCursor(4, 3);
  // This END is a contact at the rail, outside a row's last five cells, so row 4 never matches;
  // END boxes at the right end of rows 1 and 3 do.
  editor.PlaceContact(program_model::FindInstructionByMnemonic("LD"), "END");  // at the rail
  struct Case {
    TSearchDirection direction;
    int start;
    int found;
  };
  // The start row itself is not searched, and -1 means beyond the edge the search starts from.
  // Forward from -1 finds 1 and from 2 finds 3, while 4 and 99 find nothing after them. Backward
  // from -1 or 99 finds 3, from 2 finds 1, and from 0 finds nothing; there is no wrap.
  const Case cases[] = {
      {TSearchDirection::Forward, -1, 1},  {TSearchDirection::Forward, 2, 3},
      {TSearchDirection::Forward, 4, -1},  {TSearchDirection::Forward, 99, -1},
      {TSearchDirection::Backward, -1, 3}, {TSearchDirection::Backward, 2, 1},
      {TSearchDirection::Backward, 0, -1}, {TSearchDirection::Backward, 99, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blocks.FindRowWithText("END", c.direction, c.start), c.found) << c.start;
  }
  // No cell in the grid holds FEND, so the search returns -1.
  EXPECT_EQ(blocks.FindRowWithText("FEND", TSearchDirection::Forward, -1), -1);
}

// A block's rows, wires and instructions undo as one edit and come back with redo.
TEST_F(MotorBlocksTest, ABlockIsOneEditToUndo) {
  // The journal is attached before the first block, so both blocks are recorded. Each Undo reverts
  // one whole block, including the joining line and row DECEL added, and the undo text names the
  // block's caption.
  ladder::EditJournal journal(grid);
  ASSERT_TRUE(blocks.AddParameterBlock("ACCEL", "3000"));
  const std::string one = ladder::LadderFileText(grid);
  ASSERT_TRUE(blocks.AddParameterBlock("DECEL", "3000"));  // joins the rung: a line and a row
  const std::string two = ladder::LadderFileText(grid);
  EXPECT_EQ(journal.UndoMenuText(), "Undo Block DECEL");
  ASSERT_TRUE(journal.Undo());
  EXPECT_EQ(ladder::LadderFileText(grid), one);
  ASSERT_TRUE(journal.Undo());
  EXPECT_FALSE(journal.CanUndo());
  ASSERT_TRUE(journal.Redo());
  ASSERT_TRUE(journal.Redo());
  EXPECT_EQ(ladder::LadderFileText(grid), two);
}

TEST_F(MotorBlocksTest, AHandlerGoesAfterTheEndOfTheMainProgram) {
  // Looks up an interruption in the current description by exact caption. A missing caption fails
  // the test and returns a default entry.
  const auto entryNamed = [](std::string_view caption) {
    for (const auto& item : link::CurrentDescription().Interruptions) {
      if (item.Caption == caption) return item;
    }
    ADD_FAILURE() << caption;
    return program_model::TSingleInterruption{};
  };
  // No FEND, END in row 7.
  while (grid.RowCount() < 8) grid.AppendRow();
  grid.SetCursor(7, 3);
  editor.PlaceApplyInstruction(program_model::FindInstructionByMnemonic("END"), {});
  grid.SetCursor(2, 3);
  // With no FEND, the handler goes before END. FEND takes END's row 7, I 1003 and IRET follow in
  // rows 8 and 9, END moves down to row 10, and the cursor lands on IRET.
  ASSERT_TRUE(blocks.AddInterruption(entryNamed("Add external  interruption"), "1003"));
  EXPECT_EQ(Texts(7), "FEND");
  EXPECT_EQ(Texts(8), "I 1003");
  EXPECT_EQ(Texts(9), "IRET");
  EXPECT_EQ(Texts(10), "END");
  EXPECT_EQ(grid.CurrentRow(), 9);

  // With a FEND, the next handler follows it.
  ASSERT_TRUE(blocks.AddInterruption(entryNamed("Add timed  interruption"), "5"));
  EXPECT_EQ(Texts(7), "FEND");
  EXPECT_EQ(Texts(8), "I 5");
  EXPECT_EQ(Texts(9), "IRET");
  EXPECT_EQ(Texts(10), "I 1003");

  // EI at the cursor, on a row of its own.
  grid.SetCursor(1, 3);
  // Enabling interruptions inserts only EI at the cursor's row 1, moves the cursor to row 2, and
  // ignores the number.
  ASSERT_TRUE(blocks.AddInterruption(entryNamed("Enable interruptions"), "0"));
  EXPECT_EQ(Texts(1), "EI");
  EXPECT_EQ(grid.CurrentRow(), 2);
}

TEST_F(MotorBlocksTest, AHandlerInAProgramWithoutEndGoesAtTheBottom) {
  program_model::TSingleInterruption comm{"Add comm. interruption", 0, 0, 0, "I"};
  // The grid has no END, so FEND, the handler and IRET are appended from row 4. The entry naming
  // NOSUCH is refused.
  ASSERT_TRUE(blocks.AddInterruption(comm, "0"));
  EXPECT_EQ(Texts(4), "FEND");
  EXPECT_EQ(Texts(5), "I 0");
  EXPECT_EQ(Texts(6), "IRET");
  EXPECT_FALSE(blocks.AddInterruption({"?", 0, 0, 4, "NOSUCH"}, "0"));
}

// The entry condition's selectors, as a model applied leaves them and as the user changes them.
TEST_F(MotorBlocksTest, EntryConditionFollowsItsSelectors) {
  // As a model leaves it, the condition is an enabled LDP contact on M108.
  EXPECT_EQ(entry.Contacts().Items, (std::vector<std::string>{"LD", "LDI", "LDP", "LDF", "None"}));
  EXPECT_EQ(entry.Contacts().ChosenText(), "LDP");
  EXPECT_TRUE(entry.Enabled());
  EXPECT_EQ(entry.Caption(), "Entry condition - LDP");
  EXPECT_EQ(entry.Letters().Items, (std::vector<std::string>{"X", "Y", "M", "T", "C"}));
  EXPECT_EQ(entry.Letters().ChosenText(), "M");
  EXPECT_EQ(entry.ContactOperand(), "M108");
  EXPECT_EQ(entry.PictureKind(), program_model::EkLDP);

  // X lists 0 to 177 in octal; the number is kept as far as the letter allows.
  entry.ChooseLetter(Choose(entry.Letters(), "X"));
  ASSERT_EQ(entry.Numbers().Items.size(), 128U);
  EXPECT_EQ(entry.Numbers().Items.back(), "177");
  EXPECT_EQ(entry.ContactOperand(), "X154");
  entry.ChooseNumber(Choose(entry.Numbers(), "17"));
  EXPECT_EQ(entry.OperandNumber(), 15);
  EXPECT_EQ(entry.ContactOperand(), "X17");

  // None disables the condition, hides the operand selectors, and leaves a picture kind that tests
  // false.
  entry.ChooseContact(Choose(entry.Contacts(), "None"));
  EXPECT_FALSE(entry.Enabled());
  EXPECT_FALSE(entry.OperandSelectorsShown());
  EXPECT_EQ(entry.Caption(), "Entry condition - none");
  EXPECT_FALSE(entry.PictureKind());

  // Picking LDF brings back X17, the operand chosen before None.
  entry.ChooseContact(Choose(entry.Contacts(), "LDF"));
  EXPECT_TRUE(entry.Enabled());
  EXPECT_EQ(entry.ContactOperand(), "X17");
  EXPECT_EQ(entry.PictureKind(), program_model::EkLDF);
}

TEST_F(MotorBlocksTest, EntryConditionTellsItsObserversOncePerChange) {
  struct Counter : TEntryConditionObserver {
    void EntryConditionChanged() override { ++calls; }
    int calls = 0;
  } counter;
  // Each change made through a selector or FillContacts notifies exactly once; after
  // RemoveObserver, the count stays still.
  entry.AddObserver(&counter);
  entry.ChooseLetter(Choose(entry.Letters(), "T"));
  EXPECT_EQ(counter.calls, 1);
  entry.FillContacts();
  EXPECT_EQ(counter.calls, 2);
  entry.RemoveObserver(&counter);
  entry.ChooseContact(0);
  EXPECT_EQ(counter.calls, 2);
}

// The worked examples of the page's groups: what a chosen parameter shows and inserts.
TEST_F(MotorBlocksTest, GroupsInsertTheirParametersWithTheValuesShown) {
  TParameterGroup movement(TParameterGroupKind::Movement);
  movement.Fill(link::CurrentDescription());
  // MOVE shows a target editor and not a value editor, and its fixed value is 1. Adding it gives
  // two joined rows: the target 200 by DMOV into D372, then K1 into D376, the command operand.
  movement.Choose(Index(movement.Captions(), "MOVE"));
  EXPECT_TRUE(movement.View().TargetShown);
  EXPECT_FALSE(movement.View().ValueShown);
  EXPECT_EQ(movement.View().Value, "1");
  movement.EditTarget("200");
  movement.FinishTarget();
  ASSERT_TRUE(movement.Add(blocks));
  EXPECT_EQ(Texts(0), "M108 DMOV K200 D372");
  EXPECT_EQ(Texts(1), "MOV K1 D376");
  EXPECT_EQ(grid.Layers(1, 14).Cmd, "MOVE OFFSET by TARGET_POS");
  EXPECT_EQ(grid.Layers(1, 14).Comment, "Set RUN/MOVE COMMAND = K1");
  EXPECT_TRUE(grid.HasKind(1, 4, program_model::EkVLine2));

  movement.Choose(Index(movement.Captions(), "DIRECTION"));
  EXPECT_TRUE(movement.View().ChoiceShown);
  EXPECT_FALSE(movement.View().ValueShown);
  EXPECT_EQ(movement.View().ChoiceOne, "Forward");
  EXPECT_EQ(movement.View().ChoiceZero, "Backward");
  // DIRECTION is a two-way choice; unchecking it selects Backward and writes K0 into D374.
  movement.CheckChoice(false);
  ASSERT_TRUE(movement.Add(blocks));
  EXPECT_EQ(Texts(2), "MOV K0 D374");

  TParameterGroup motor(TParameterGroupKind::MotorControl);
  motor.Fill(link::CurrentDescription());
  // MICROSTEP is the group's first row, so its selector is shown right after Fill; choosing item 6
  // writes K7, captioned 1/128.
  EXPECT_TRUE(motor.View().MicrostepShown);  // MICROSTEP comes first
  motor.ChooseMicrostep(6);                  // "1/128"
  ASSERT_TRUE(motor.Add(blocks));
  EXPECT_EQ(Texts(3), "MOV K7 D366");
  EXPECT_EQ(grid.Layers(3, 14).Cmd, "MICROSTEPPING 1/128");
}

TEST_F(MotorBlocksTest, GroupsListTheWrittenRowsOfTheirCaption) {
  // CaptionsOf reads any listed model without selecting it. Model 2's Speed list ends with
  // EMERGENCY_DECEL, which model 0's list lacks.
  const auto captions = [](TParameterGroupKind kind, std::size_t model) {
    return TParameterGroup::CaptionsOf(kind, link::ModelList()[model]);
  };
  EXPECT_EQ(captions(TParameterGroupKind::Speed, 0),
            (std::vector<std::string>{"MAX SPEED", "MIN SPEED", "CALCULATE MIN SPEED", "ACCEL",
                                      "DECEL", "FULL STEP SPEED", "FULL STEP ENABLE"}));
  EXPECT_EQ(captions(TParameterGroupKind::Speed, 2).back(), "EMERGENCY_DECEL");
  EXPECT_EQ(captions(TParameterGroupKind::Movement, 2),
            (std::vector<std::string>{
                "SPIN", "ABS POS", "DIRECTION", "TARGET POS", "RUN/MOVE COMMAND", "RUN", "MOVE",
                "GO TO POS", "GO TO DIR POS", "GO HOME", "GO UNTIL; SLOW STOP",
                "GO UNTIL; FRONT; SLOW STOP", "GO UNTIL; HARD STOP", "GO UNTIL; FRONT; HARD STOP",
                "GO UNTIL; RELEASE", "GO UNTIL; FRONT_RELEASE", "GO_UNTIL INPUT NUM"}));
  EXPECT_EQ(captions(TParameterGroupKind::MotorControl, 2),
            (std::vector<std::string>{"MICROSTEP", "ACCEL CURRENT", "DECEL CURRENT", "WORK CURRENT",
                                      "HOLD CURRENT"}));
}

TEST_F(MotorBlocksTest, GroupValueEditorsAreFilteredAndClampedToTheChosenRow) {
  TParameterGroup speed(TParameterGroupKind::Speed);
  speed.Fill(link::CurrentDescription());
  EXPECT_EQ(speed.ChosenCaption(), "MAX SPEED");
  // The value editor starts at the row's maximum. Typing drops stray characters, so 12a-3 becomes
  // 123, but a leading minus survives until FinishValue clamps -5 up to the minimum 8. An empty
  // value refuses Add and returns to 120000 when finished.
  EXPECT_EQ(speed.View().Value, "120000");
  EXPECT_EQ(speed.View().ValueHint, "min=8; max=120000");
  EXPECT_EQ(speed.View().SelectorHint, "Maximum speed, puls/sec");
  speed.EditValue("12a-3");
  EXPECT_EQ(speed.View().Value, "123");
  speed.EditValue("-5");
  EXPECT_EQ(speed.View().Value, "-5");
  speed.FinishValue();
  EXPECT_EQ(speed.View().Value, "8");
  speed.EditValue("");
  EXPECT_FALSE(speed.Add(blocks));  // an empty value inserts nothing
  speed.FinishValue();
  EXPECT_EQ(speed.View().Value, "120000");
  // Choosing -1 keeps MAX SPEED; TypeCaption then selects a row by its caption text, here a choice
  // row with Enable and value 1.
  speed.Choose(-1);  // left with nothing chosen: the last choice stays
  EXPECT_EQ(speed.ChosenCaption(), "MAX SPEED");
  speed.TypeCaption("CALCULATE MIN SPEED");
  EXPECT_TRUE(speed.View().ChoiceShown);
  EXPECT_EQ(speed.View().ChoiceOne, "Enable");
  EXPECT_EQ(speed.View().Value, "1");
}

TEST(InterruptionGroupTest, TheNumberFollowsTheEntrysKind) {
  // Model 2 lists eight entries. Entry 0 has a fixed 0, and entry 2 picks from eight numbers
  // starting at 1000, where -1 keeps 1003. Entry 1 is typed: 5x00 reads as 500 and finishes
  // clamped to 100, and an empty number finishes as 1.
  TInterruptionGroup group;
  group.Fill(link::ModelList()[2]);
  ASSERT_EQ(group.Captions().size(), 8U);
  EXPECT_FALSE(group.View().NumbersShown);  // "Add comm. interruption": always 0
  EXPECT_EQ(group.View().Number, "0");
  group.Choose(2);  // external: 1000 .. 1007 from a list
  EXPECT_TRUE(group.View().NumbersShown);
  EXPECT_EQ(group.View().Numbers.size(), 8U);
  EXPECT_EQ(group.View().Number, "1000");
  group.ChooseNumber(3);
  EXPECT_EQ(group.View().Number, "1003");
  group.ChooseNumber(-1);
  EXPECT_EQ(group.View().Number, "1003");
  group.Choose(1);  // timed: 1 .. 100 typed
  EXPECT_TRUE(group.View().EditorShown);
  group.EditNumber("5x00");
  EXPECT_EQ(group.View().Number, "500");
  group.FinishNumber();
  EXPECT_EQ(group.View().Number, "100");
  group.EditNumber("");
  group.FinishNumber();
  EXPECT_EQ(group.View().Number, "1");
  group.Choose(4);  // EI: no number
  EXPECT_FALSE(group.View().EditorShown || group.View().NumbersShown);
}

TEST(GroupLayoutTest, HiddenGroupsLeaveTheirIconInTheirPlace) {
  const std::array<TGroupExtent, 4> groups = {
      TGroupExtent{false, 200, 30}, {false, 300, 30}, {true, 250, 30}, {true, 100, 40}};
  // Shown groups take their full width, hidden ones only their icon's, and each is followed by a
  // gap of 10. That gives 5+200+10=215, 215+300+10=525, and the hidden group 2 adds only 30+10 to
  // reach 565.
  const auto places = ArrangeParameterGroups(5, groups);
  EXPECT_EQ(places[0].X, 5);
  EXPECT_EQ(places[1].X, 215);
  EXPECT_EQ(places[2].X, 525);
  EXPECT_EQ(places[3].X, 565);
  EXPECT_FALSE(places[0].IconShown);
  EXPECT_TRUE(places[3].IconShown);
}

}  // namespace
}  // namespace quarn::motor
