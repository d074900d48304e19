/*
 * Checks the text helpers behind the motor parameter editors. Parameter boxes accept digits only
 * and clamp to a range looked up per editor group in a device description. Signed step and
 * coordinate boxes step within the int range. Block editors filter while typing and clamp against
 * a register-map row. A remembered choice falls back to the last valid selector index. Each test
 * compares literal texts, so the tables double as a record of edge cases: empty text, stray
 * letters, signs, overflow beyond any integer, and steps past either end of a range.
 */
#include "motor/value_editing.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/device/device_models.h"
#include "link/device/register_map.h"

namespace quarn::motor {
namespace {

// Picks the third entry of the model list; every range expected below, such as speed 8 to 120000
// and current 1000 to 4200, holds for that model only, so reordering the list changes which device
// these tests check.
const link::TDeviceDescription& KlemB() { return link::ModelList()[2]; }

TEST(ValueEditing, ParameterEditorsTakeOnlyDigitsAndStayInTheirGroupsRange) {
  const TValueRange speed = GroupRange(TEditorGroup::Speed, KlemB());
  // The acceleration bounds are not asserted directly; the cases show them as 1 and 65535, since 0
  // comes out as 1 and 70000 as 65535.
  const TValueRange accel = GroupRange(TEditorGroup::Acceleration, KlemB());
  const TValueRange current = GroupRange(TEditorGroup::Current, KlemB());
  EXPECT_EQ(speed.Min, 8);
  EXPECT_EQ(speed.Max, 120000);
  EXPECT_EQ(current.Min, 1000);
  EXPECT_EQ(current.Max, 4200);
  struct Case {
    std::string_view text;
    TValueRange range;
    std::string normalised;
  };
  // Any text that is not all digits counts as wrong and gives the range minimum, so "12a" yields 1
  // rather than 12; digit strings are clamped, and a number too long for any integer is treated as
  // above the maximum.
  const Case cases[] = {
      {"12a", accel, "1"},
      {"70000", accel, "65535"},
      {"-5", accel, "1"},  // the minus sign is no digit
      {"0", accel, "1"},
      {"500", current, "1000"},
      {"99999999999999999999999", speed, "120000"},  // too long for any number: the top
      {"", speed, "8"},                              // empty: as a wrong text, then limited
      {"3000", speed, "3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormaliseParameterEditor(c.text, c.range), c.normalised);
  }
  // The step is clamped after it is applied: 65535 + 1 stays 65535, and 9 - 2 = 7 is raised to the
  // minimum 8; unreadable "x" is first read as the minimum 1, then stepped to 2.
  EXPECT_EQ(StepParameterEditor("65535", accel, 1), "65535");
  EXPECT_EQ(StepParameterEditor("x", accel, 1), "2");
  EXPECT_EQ(StepParameterEditor("9", speed, -1), "8");
  EXPECT_EQ(StepParameterEditor("9", speed, -2), "8");
}

TEST(ValueEditing, StepAndCoordinateEditorsStepSignedNumbers) {
  // Unreadable text, including "1a", empty text and a doubled minus, is read as 0, so stepping up
  // gives 1; at the int maximum the step is held rather than wrapping.
  const std::pair<std::string_view, std::string> up[] = {
      {"-5", "-4"}, {"0", "1"}, {"1a", "1"}, {"", "1"}, {"--", "1"}, {"2147483647", "2147483647"},
  };
  for (const auto& [text, stepped] : up) EXPECT_EQ(StepSignedEditor(text, 1), stepped) << text;
  EXPECT_EQ(StepSignedEditor("-2147483648", -1), "-2147483648");
  // A number below the int range is read as the int minimum, so -9999999999 + 1 gives -2147483648
  // + 1 = -2147483647.
  EXPECT_EQ(StepSignedEditor("-9999999999", 1), "-2147483647");
}

TEST(ValueEditing, BlockEditorsFilterWhileTypingAndClampWhenDone) {
  // The minus survives only as the first character of the filtered text: in "12a-3" it follows
  // digits and is dropped, in "a-5" it becomes first once the letter goes, and of "--5" one is
  // kept.
  EXPECT_EQ(KeepSignAndDigits("12a-3"), "123");
  EXPECT_EQ(KeepSignAndDigits("-5"), "-5");
  EXPECT_EQ(KeepSignAndDigits("a-5"), "-5");
  EXPECT_EQ(KeepSignAndDigits("--5"), "-5");
  EXPECT_EQ(KeepDigits("-1a2"), "12");

  const link::TFieldDescr maxSpeed = link::FindField("SET_MAX_SPEED", KlemB());
  const link::TFieldDescr accel = link::FindField("SET_ACCEL", KlemB());
  struct Case {
    std::string_view text;
    const link::TFieldDescr& row;
    std::string toRow;
    std::string toRowOrLowest;
  };
  // Both helpers clamp a readable number into the row's range; they differ only on text with no
  // number, empty or a lone minus, which ClampToRow turns into the row maximum and
  // ClampToRowOrLowest into its minimum.
  const Case cases[] = {
      {"-5", maxSpeed, "8", "8"},      {"", maxSpeed, "120000", "8"},
      {"-", accel, "65535", "1"},      {"70000", accel, "65535", "65535"},
      {"3000", accel, "3000", "3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ClampToRow(c.text, c.row), c.toRow);
    EXPECT_EQ(ClampToRowOrLowest(c.text, c.row), c.toRowOrLowest);
  }

  // Target positions use the symmetric range of plus or minus 2147483647, so the int minimum is
  // raised by one, and text without a number becomes 0.
  const std::pair<std::string_view, std::string> targets[] = {
      {"", "0"},        {"-", "0"}, {"-2147483648", "-2147483647"}, {"2147483648", "2147483647"},
      {"-200", "-200"},
  };
  for (const auto& [text, normalised] : targets) {
    EXPECT_EQ(NormaliseTargetPosition(text), normalised) << text;
  }
}

TEST(ValueEditing, SelectorsReturnToTheirLastValidChoice) {
  const std::vector<std::string> items = {"0", "1", "2", "3"};
  TRememberedChoice choice;
  // Reset sets the item count and the starting choice; an index counts only from 0 to count minus
  // 1, so leaving with -1 or 4 returns the last valid choice, here 2.
  choice.Reset(4, 0);
  EXPECT_EQ(choice.Leave(2), 2);
  EXPECT_EQ(choice.Leave(-1), 2);  // left with nothing chosen
  EXPECT_EQ(choice.Leave(4), 2);
  EXPECT_EQ(choice.Type(items, "3"), 3);
  EXPECT_EQ(choice.Type(items, "9"), 3);  // no such item: the remembered one
  EXPECT_EQ(choice.Leave(-1), 3);
  // With no items no index is valid, so even 0 falls back to the remembered -1.
  choice.Reset(0, -1);
  EXPECT_EQ(choice.Leave(0), -1);
}

}  // namespace
}  // namespace quarn::motor
