// The texts of operands and values: value formats, signals, names, watch-list entries and the
// two kinds of values-column line.
#include <gtest/gtest.h>

#include "debugger/debug_operands.h"

namespace quarn::debugger {
namespace {

// Builds an operand that is always marked Active; value, signal and validity default to 0, 0 and
// true, so a call with only letter and index gives a read operand whose value is zero.
TDebugOperand Operand(char letter, std::uint16_t index, std::int64_t value = 0,
                      std::uint8_t signal = 0, bool valid = true) {
  TDebugOperand operand;
  operand.OperandLetter = static_cast<std::uint8_t>(letter);
  operand.OperandIndex = index;
  operand.Value = value;
  operand.Signal = signal;
  operand.ValueValid = valid;
  operand.Active = true;
  return operand;
}

TEST(ValueTextTest, FormatsTheValueAsAsked) {
  struct Case {
    std::int64_t value;
    int format;
    bool prefix;
    const char* text;
  };
  // Each row is value, format, prefix flag and expected text. Hex shows 5 as "0x05", the float
  // rows put an F in front only when prefix is true, and a format number the function does not
  // know, 3 here, gives "?".
  const Case cases[] = {
      {1234, kFormatDecimal, true, "1234"},
      {-7, kFormatDecimal, true, "-7"},
      {65535, kFormatHex, true, "0xFFFF"},
      {5, kFormatHex, true, "0x05"},
      {5, kFormatHex, false, "05"},
      // Hexadecimal shows the 32 bits the registers carried, whatever the sign.
      {-1, kFormatHex, true, "0xFFFFFFFF"},
      {0x3FC00000, kFormatFloat, true, "F1.5"},
      {static_cast<std::int32_t>(0xC0200000U), kFormatFloat, true, "F-2.5"},
      {0x3FC00000, kFormatFloat, false, "1.5"},
      {12, 3, true, "?"},
  };
  // The streamed value and format name the failing row, which EXPECT_EQ alone would not.
  for (const Case& c : cases) {
    EXPECT_EQ(ValueText(c.value, c.format, c.prefix), c.text) << c.value << " " << c.format;
  }
}

TEST(ValueTextTest, SignalsAndNames) {
  // Only 0, 2, 3 and 4 have signal texts here; 1 and 255 both fall to "?".
  EXPECT_EQ(SignalText(0), "L");
  EXPECT_EQ(SignalText(2), "H");
  EXPECT_EQ(SignalText(3), "HF");
  EXPECT_EQ(SignalText(4), "LF");
  EXPECT_EQ(SignalText(1), "?");
  EXPECT_EQ(SignalText(255), "?");

  // X and Y indices are written in octal, so 15 becomes "X17" and 8 becomes "Y10"; other letters
  // keep decimal, and the letter K or a zero letter gives a single blank.
  EXPECT_EQ(OperandName(Operand('X', 15)), "X17");  // octal
  EXPECT_EQ(OperandName(Operand('Y', 8)), "Y10");
  EXPECT_EQ(OperandName(Operand('B', 7)), "B7");
  EXPECT_EQ(OperandName(Operand('M', 100)), "M100");  // decimal
  EXPECT_EQ(OperandName(Operand('D', 361)), "D361");
  EXPECT_EQ(OperandName(Operand('K', 5)), " ");
  EXPECT_EQ(OperandName(Operand(0, 5)), " ");
}

TEST(ValueTextTest, OperandClasses) {
  EXPECT_TRUE(HasSignal('X') && HasSignal('T') && !HasSignal('D') && !HasSignal('A'));
  EXPECT_TRUE(HasValue('T') && HasValue('D') && HasValue('B') && !HasValue('M'));
  EXPECT_TRUE(IsCancellable('T') && IsCancellable('C') && !IsCancellable('D'));
  for (char letter : {'K', 'H', 'F', 'P', 'I', '\0'}) {
    EXPECT_FALSE(IsWatchable(static_cast<std::uint8_t>(letter))) << letter;
  }
}

TEST(WatchEntryTextTest, ShowsNameStateAndValue) {
  TDebugOperand d = Operand('D', 0, 65535, 0, true);
  d.DisplayFormat = kFormatHex;
  EXPECT_EQ(WatchEntryText(d), "D0=0xFFFF ");  // a value kind ends with a blank

  TDebugOperand unread = Operand('X', 15, 0, 0, false);
  EXPECT_EQ(WatchEntryText(unread), "X17=???");

  TDebugOperand wide = Operand('D', 100, 0, 0, false);
  wide.Is32Bit = true;
  EXPECT_EQ(WatchEntryText(wide), "32b:D100=???");

  // Timer 5 with value 12 and signal 2 shows the value, a blank and the signal text, "T5=12 H";
  // once Active is cleared, only the name and "not active" remain.
  TDebugOperand timer = Operand('T', 5, 12, 2);
  EXPECT_EQ(WatchEntryText(timer), "T5=12 H");
  timer.Active = false;
  EXPECT_EQ(WatchEntryText(timer), "T5 not active");

  EXPECT_EQ(WatchEntryText(Operand('M', 3, 0, 4)), "M3=LF");
}

TEST(ValuesLineTest, DownloadAndCurrentInstructionForms) {
  // MOV K3000 D361 reads back with one watchable operand; constants are never shown.
  const std::vector<TDebugOperand> unread = {Operand('D', 361, 0, 0, false)};
  // The download form is the line number and a tab, then each watchable entry followed by a tab.
  EXPECT_EQ(ValuesLine(4, unread, kFormatDecimal), "4\tD361=???\t");

  const std::vector<TDebugOperand> read = {Operand('X', 8, 0, 2), Operand('K', 5),
                                           Operand('D', 10, 255)};
  // The K operand in the middle leaves no field, and the line's format argument, hex here, turns
  // 255 into "0xFF " with the value kind's trailing blank.
  EXPECT_EQ(ValuesLine(0, read, kFormatHex), "0\tX10=H\tD10=0xFF \t");
  // The current-instruction form starts with a tab, the arrow and a tab, and ends every entry with
  // "; " and a tab; with no operands only the prefix and line number remain.
  EXPECT_EQ(CurrentInstructionLine(7, read, kFormatDecimal), "\t-->\t7\tX10=H; \tD10=255 ; \t");
  EXPECT_EQ(CurrentInstructionLine(2, {}, kFormatDecimal), "\t-->\t2\t");
}

}  // namespace
}  // namespace quarn::debugger
