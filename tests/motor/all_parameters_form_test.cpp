/*
 * Tests the form that turns every motor setting into ladder rows. AddAll writes the rows into the
 * fixture's grid below the entry contact, and the tests read back each row's cell texts and
 * compile the grid to IL. The Edit and Finish tests check how each editor cleans and clamps its
 * text, and how a form opened after another model is selected brings its defaults into that
 * model's range.
 */
#include "motor/all_parameters_form.h"

#include <gtest/gtest.h>

#include "compiler/compile_command.h"
#include "tests/motor/blocks_fixture.h"

namespace quarn::motor {
namespace {

using testing::BlocksFixture;

// Adds the form under test and a compile helper to the fixture that holds the grid and the blocks.
class AllParametersFormTest : public BlocksFixture {
 protected:
  // Compiles the whole grid. A failure is recorded with EXPECT rather than ASSERT, so the caller
  // still gets the lines, which may be empty.
  std::vector<std::string> Compiled() {
    const compiler::CompileOutcome outcome = compiler::CompileLadder(grid, 1000);
    EXPECT_TRUE(outcome.Success) << outcome.Message;
    return outcome.Lines;
  }
  TAllParametersForm form;
};

// With "joint" ticked and the entry condition on, "Add all settings" builds one rung: the entry
// contact and fifteen outputs joined below it, and that rung compiles.
TEST_F(AllParametersFormTest, AddAllBuildsOneRungThatCompiles) {
  // A new form has every editor ticked, so all fifteen outputs are inserted.
  form.AddAll(blocks);
  const std::vector<std::string> expected = {
      "MOV K3000 D361", "MOV K3000 D362",  "DMOV K3000 D357", "DMOV K3000 D359", "MOV K1 D382",
      "MOV K1 D379",    "DMOV K3000 D377", "MOV K1 D374",     "MOV K1500 D367",  "MOV K1500 D368",
      "MOV K1500 D369", "MOV K1500 D370",  "TORQUE",          "MOV K8 D366",     "MOV K0 D375"};
  // Each output takes one row, so the row cursor ends at 15.
  ASSERT_EQ(grid.CurrentRow(), static_cast<int>(expected.size()));
  for (std::size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    const int r = static_cast<int>(row);
    // Only row 0 carries the entry contact's text "M108" in front of its output.
    EXPECT_EQ(Texts(r), (row == 0 ? "M108 " : "") + expected[row]);
    // Rows 1 to 14 hang from row 0 by a vertical link in column 4, and row 0 has none.
    EXPECT_EQ(grid.HasKind(r, 4, program_model::EkVLine2), row > 0);
  }
  EXPECT_EQ(grid.Kinds(0, 3), "CommonBus;LDP;");
  const std::vector<std::string> il = Compiled();
  ASSERT_FALSE(il.empty());
  EXPECT_EQ(il.front(), "LDP\tM108");
  EXPECT_EQ(il.back(), "END");
  // Each output appears once, under the one contact.
  for (const std::string& line : expected) {
    // Swapping spaces for tabs turns a row text into its IL line, for example "MOV K3000 D361"
    // becomes "MOV\tK3000\tD361". A count of 1 shows that no output is emitted twice.
    std::string tabbed = line;
    std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
    EXPECT_EQ(std::count(il.begin(), il.end(), tabbed), 1) << line;
  }
}

TEST_F(AllParametersFormTest, OnlyTheTickedItemsAreInsertedWithTheirChoices) {
  // Unticking these four editors and clearing the choices below shrinks the fifteen rows to nine.
  // The cleared switches write K0 where the defaults wrote K1, the "MOV K8 D366" row is gone, and
  // the go-until input is written as K5.
  for (TAllEditor unticked : {TAllEditor::Acceleration, TAllEditor::MinSpeed,
                              TAllEditor::AccelCurrent, TAllEditor::HoldCurrent}) {
    form.Editor(unticked).Ticked = false;
  }
  form.AutoMinSpeedEnable = false;
  form.FullStepEnable = false;
  form.Forward = false;
  form.SetMicrostep = false;
  form.GoUntilInput = 5;
  form.AddAll(blocks);
  const std::vector<std::string> expected = {
      "M108 MOV K3000 D362", "DMOV K3000 D357", "MOV K0 D382", "MOV K0 D379", "MOV K0 D374",
      "MOV K1500 D368",      "MOV K1500 D369",  "TORQUE",      "MOV K5 D375"};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(Texts(static_cast<int>(row)), expected[row]) << row;
  }
  EXPECT_EQ(grid.CurrentRow(), static_cast<int>(expected.size()));
}

TEST_F(AllParametersFormTest, EditorsKeepDigitsAndFitTheirRows) {
  // Edit keeps only the digits, so "-12a5" becomes "125" and a minus sign can never reach the
  // field.
  form.Edit(TAllEditor::MaxSpeed, "-12a5");
  EXPECT_EQ(form.Editor(TAllEditor::MaxSpeed).Text, "125");
  form.Edit(TAllEditor::Acceleration, "99999");
  // Finish clamps to the editor's own range. 99999 becomes 65535, an empty text becomes 1, and "0"
  // in the full-step editor becomes 8.
  form.Finish(TAllEditor::Acceleration);
  EXPECT_EQ(form.Editor(TAllEditor::Acceleration).Text, "65535");
  form.Edit(TAllEditor::Deceleration, "");
  form.Finish(TAllEditor::Deceleration);
  EXPECT_EQ(form.Editor(TAllEditor::Deceleration).Text, "1");
  form.Edit(TAllEditor::FullStepSpeed, "0");
  form.Finish(TAllEditor::FullStepSpeed);
  EXPECT_EQ(form.Editor(TAllEditor::FullStepSpeed).Text, "8");

  // A KLEM-C's currents start at 2800: the defaults are brought into its range on opening.
  ASSERT_TRUE(link::SelectModel(link::ModelList()[3]));
  // The model must be selected before the form is built, because FinishAll clamps the defaults
  // against the model selected at that time.
  TAllParametersForm opened;
  opened.FinishAll();
  EXPECT_EQ(opened.Editor(TAllEditor::WorkCurrent).Text, "2800");
  EXPECT_EQ(opened.Editor(TAllEditor::MaxSpeed).Text, "3000");
}

}  // namespace
}  // namespace quarn::motor
