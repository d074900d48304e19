/*
 * Checks that ModelRegisterNames answers operand lookups only from the model currently selected
 * through link::SelectModel. While no description is current, lookups find nothing and the motion
 * command operand is empty. The test also checks that a LadderEditor built over these names labels
 * a MOV box's destination with the selected table's caption and command text. TearDown clears the
 * current description, so a model chosen in one test never carries into the next.
 */
#include "motor/model_register_names.h"

#include <gtest/gtest.h>

#include "ladder/ladder_editor.h"
#include "ladder/ladder_grid.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "program_model/catalogue.h"

namespace quarn::motor {
namespace {

class ModelRegisterNamesTest : public ::testing::Test {
 protected:
  void TearDown() override { link::ClearCurrentDescription(); }
  ModelRegisterNames names;
};

TEST_F(ModelRegisterNamesTest, AnswersFromTheSelectedModel) {
  // The description is cleared first, so the empty answers are checked whatever an earlier test in
  // the binary selected.
  link::ClearCurrentDescription();
  EXPECT_FALSE(names.FindFieldByOperand("D361").has_value());
  EXPECT_EQ(names.MotionCommandOperand(), "");

  ASSERT_TRUE(link::SelectModel(link::ModelList()[2]));  // KLEM-B
  const auto accel = names.FindFieldByOperand("D361");
  ASSERT_TRUE(accel.has_value());
  EXPECT_EQ(accel->Caption, "ACCEL");
  EXPECT_EQ(accel->Bits, 16);
  // Only listed D operands resolve: D0 is not in the table, and M361 has the right number but the
  // wrong letter.
  EXPECT_FALSE(names.FindFieldByOperand("D0").has_value());
  EXPECT_FALSE(names.FindFieldByOperand("M361").has_value());
  EXPECT_EQ(names.MotionCommandOperand(), "D376");
  EXPECT_EQ(names.MicrostepOperand(), "D366");
}

// The editor annotates a MOV box with the real table's captions once a model is selected.
TEST_F(ModelRegisterNamesTest, AnnotatesMovBoxesInTheEditor) {
  ASSERT_TRUE(link::SelectModel(link::ModelList()[2]));
  ladder::LadderGrid grid;
  ladder::LadderEditor editor(grid, names);
  grid.SetCursor(0, 4);
  ASSERT_TRUE(
      editor.PlaceInstruction(program_model::FindInstructionByMnemonic("MOV"), {"K7", "D366"}));
  const int last = grid.ColCount() - 1;
  EXPECT_EQ(grid.Layers(0, last).Lbl, "MICROSTEP");
  EXPECT_EQ(grid.Layers(0, last).Cmd, "MICROSTEPPING 1/128");
}

}  // namespace
}  // namespace quarn::motor
