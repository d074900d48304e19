/*
 * Tests the add-element dialog's logic: which operand letters and numbers an AddElementForm offers
 * for an element kind, and whether Add leaves the dialog open or closes it. Every test shares one
 * fixture whose editor writes into a grid that reports its messages to RecordingEvents, so a test
 * checks both the cells placed and what was said.
 */
#include "ladder/add_element_form.h"

#include <gtest/gtest.h>

#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::ladder {
namespace {

using namespace program_model;
using Texts = std::vector<std::string>;
using Outcome = AddElementForm::Outcome;

class AddElementFormTest : public ::testing::Test {
 protected:
  testing::RecordingEvents events;
  LadderGrid grid{events};
  NoRegisterNames registers;
  // Members are built in declaration order, so grid and registers must stay declared before the
  // editor that is built from them.
  LadderEditor editor{grid, registers};
};

TEST_F(AddElementFormTest, OffersTheLettersAndNumbersOfTheElement) {
  for (std::uint8_t contact : {EkLD, EkLDI, EkLDF, EkLDP}) {
    EXPECT_EQ(AddElementForm(contact).Letters(), (Texts{"X", "Y", "M", "T", "C"})) << int{contact};
  }
  const AddElementForm coil(EkOUT);
  EXPECT_EQ(coil.Instruction().Mnemonic, "OUT");
  EXPECT_EQ(coil.Letters(), (Texts{"Y", "M"}));
  EXPECT_TRUE(coil.Numbers("X").empty());  // the coil takes no input
  EXPECT_TRUE(coil.Numbers("Q").empty());

  const AddElementForm contact(EkLD);
  const Texts inputs = contact.Numbers("X");
  // X numbers are octal: 128 of them, from 0 to 177, so index 8 is "10" and no digit 8 or 9
  // appears.
  ASSERT_EQ(inputs.size(), 128u);
  EXPECT_EQ(inputs.front(), "0");
  EXPECT_EQ(inputs[8], "10");
  EXPECT_EQ(inputs.back(), "177");
  for (const std::string& number : inputs) {
    EXPECT_EQ(number.find_first_of("89"), std::string::npos) << number;
  }
  // M numbers are decimal, ending at 127.
  EXPECT_EQ(contact.Numbers("M").back(), "127");
  EXPECT_EQ(contact.Numbers("T").size(), 64u);
  EXPECT_EQ(contact.Numbers("C").back(), "65");
}

TEST_F(AddElementFormTest, AddPlacesOnlyANumberOfTheList) {
  const AddElementForm contact(EkLD);
  // "017" names the same input as the listed "17", but only the listed text is accepted.
  EXPECT_EQ(contact.Add(editor, "X", "017"), Outcome::StayOpen);  // not written as listed
  EXPECT_EQ(contact.Add(editor, "M", "200"), Outcome::StayOpen);
  EXPECT_EQ(contact.Add(editor, "Q", "0"), Outcome::StayOpen);
  // Each refused Add said kCheckOperandNumber once and left the rail cell as it was.
  EXPECT_EQ(events.messages, Texts(3, std::string(texts::kCheckOperandNumber)));
  EXPECT_EQ(grid.Kinds(0, BusColumn), "CommonBus;");

  EXPECT_EQ(contact.Add(editor, "X", "0"), Outcome::Close);
  EXPECT_EQ(grid.Kinds(0, BusColumn), "CommonBus;LD;");
  EXPECT_EQ(grid.Text(0, BusColumn), "X0");

  // OUT goes to the grid's last column, whatever the cursor's column.
  EXPECT_EQ(AddElementForm(EkOUT).Add(editor, "Y", "17"), Outcome::Close);
  EXPECT_EQ(grid.Kinds(0, grid.LastColumn()), "OUT;");
  EXPECT_EQ(grid.Text(0, grid.LastColumn()), "Y17");
}

TEST_F(AddElementFormTest, RoomAndColumnDecideWhetherTheDialogStays) {
  // A coil needs the whole row from the cursor: an element in the way keeps the dialog open.
  grid.SetCursor(0, 6);
  editor.PlaceInstruction(FindInstructionByMnemonic("LD"), {"X1"});
  grid.SetCursor(0, 4);
  events.messages.clear();
  EXPECT_EQ(AddElementForm(EkOUT).Add(editor, "Y", "0"), Outcome::StayOpen);
  EXPECT_EQ(events.messages, Texts{std::string(texts::kNoSpaceForInstruction)});

  // A refused placement has said why; the dialog closes anyway.
  grid.SetCursor(1, LabelColumn);
  events.messages.clear();
  // LabelColumn lies left of the rail, so the editor refuses the contact and says why, and the
  // form still reports Close.
  EXPECT_EQ(AddElementForm(EkLDI).Add(editor, "X", "0"), Outcome::Close);
  EXPECT_EQ(events.messages, Texts{std::string(texts::kInstructionNotPossibleHere)});
}

}  // namespace
}  // namespace quarn::ladder
