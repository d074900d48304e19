// The monitor's reading of the diagram: which elements the rows in view hold, which operands
// they need read and where each value goes; and how an element shows the values read.
#include "monitor/view_operands.h"

#include <gtest/gtest.h>

#include <map>

#include "monitor/element_state.h"
#include "tests/monitor/monitor_diagram.h"

namespace quarn::monitor {
namespace {

using compiler::testing::Diagram;

TOperandKey Key(char letter, int index, bool is32Bit = false) {
  return {static_cast<std::uint8_t>(letter), static_cast<std::uint16_t>(index), is32Bit};
}

TEST(ViewOperands, TheElementsOfTheRowsInViewAndWhereTheirValuesGo) {
  Diagram diagram;
  testing::DrawMonitored(diagram);
  const std::vector<TMonitoredElement> all = ElementsOfRows(diagram.Grid(), 0, 100);
  // Each operand once, in the order of the diagram; X10 is octal: number 8.
  EXPECT_EQ(OperandsToRead(all),
            (std::vector<TOperandKey>{Key('X', 0), Key('X', 1), Key('Y', 0), Key('D', 0),
                                      Key('Y', 1), Key('X', 8), Key('D', 372, true), Key('T', 0)}));

  const std::vector<TMonitoredElement> row3 = ElementsOfRows(diagram.Grid(), 3, 3);
  ASSERT_EQ(row3.size(), 2u);
  const TMonitoredElement& comparison = row3[0];
  EXPECT_EQ(comparison.Kind, TElementKind::Comparison);
  EXPECT_EQ(comparison.Operator, ">=");
  ASSERT_EQ(comparison.Operands.size(), 2u);
  EXPECT_EQ(comparison.Operands[0].Col, 4);  // the operand cells follow the element's first
  EXPECT_EQ(comparison.Operands[0].Read, Key('D', 0));
  EXPECT_EQ(comparison.Operands[1].Col, 5);
  EXPECT_EQ(comparison.Operands[1].Constant, 100);
  EXPECT_EQ(row3[1].Kind, TElementKind::Coil);
  EXPECT_EQ(row3[1].Col, 14);
  EXPECT_EQ(row3[1].Operands[0].Col, 14);  // a coil shows its operand in its own cell

  const std::vector<TMonitoredElement> row5 = ElementsOfRows(diagram.Grid(), 5, 5);
  ASSERT_EQ(row5.size(), 2u);
  EXPECT_EQ(row5[1].Kind, TElementKind::Apply);
  EXPECT_TRUE(row5[1].Is32Bit);
  EXPECT_EQ(row5[1].Operands[1].Col, 14);

  // Rows beyond the grid and an empty range hold nothing.
  EXPECT_TRUE(ElementsOfRows(diagram.Grid(), 2, 2).empty());
  EXPECT_TRUE(ElementsOfRows(diagram.Grid(), 50, 60).empty());
  EXPECT_TRUE(ElementsOfRows(diagram.Grid(), 4, 3).empty());
}

// An element whose first cell is left of a column still counts as one element; a cell that
// does not parse (an operand its instruction does not take) is left out, the rest stays.
TEST(ViewOperands, ElementsThatCannotBeReadAreLeftOut) {
  Diagram diagram;
  diagram.Contact(0, 3, "LD", "X0").Coil(0, 4, "Y0");
  diagram.Grid().SetText(0, 3, "K5");  // a contact on a constant
  const std::vector<TMonitoredElement> elements = ElementsOfRows(diagram.Grid(), 0, 0);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].Kind, TElementKind::Coil);
}

class Values {
 public:
  Values& Set(TOperandKey key, std::int32_t value, std::uint8_t signal = kSignalLow) {
    values_[key] = TOperandValue{value, signal};
    return *this;
  }
  TValueLookup Lookup() const {
    return [this](const TOperandKey& key) -> std::optional<TOperandValue> {
      const auto found = values_.find(key);
      if (found == values_.end()) return std::nullopt;
      return found->second;
    };
  }

 private:
  std::map<TOperandKey, TOperandValue> values_;
};

TMonitoredElement OneOperand(TElementKind kind, TOperandKey key) {
  TMonitoredElement element;
  element.Kind = kind;
  element.Operands.push_back({3, key, std::nullopt});
  return element;
}

TEST(ElementState, ContactsAndCoilsShowWhetherTheyPassPower) {
  const struct {
    TElementKind kind;
    std::uint8_t signal;
    TElementState state;
  } cases[] = {
      {TElementKind::Contact, kSignalHigh, TElementState::On},
      {TElementKind::Contact, kSignalRising, TElementState::On},
      {TElementKind::Contact, kSignalLow, TElementState::Off},
      {TElementKind::Contact, kSignalFalling, TElementState::Off},
      {TElementKind::ClosedContact, kSignalLow, TElementState::On},
      {TElementKind::ClosedContact, kSignalHigh, TElementState::Off},
      {TElementKind::RisingEdge, kSignalRising, TElementState::On},
      {TElementKind::RisingEdge, kSignalHigh, TElementState::Off},
      {TElementKind::FallingEdge, kSignalFalling, TElementState::On},
      {TElementKind::FallingEdge, kSignalLow, TElementState::Off},
      {TElementKind::Coil, kSignalHigh, TElementState::On},
      {TElementKind::Coil, kSignalLow, TElementState::Off},
  };
  for (const auto& c : cases) {
    Values values;
    values.Set(Key('M', 4), 0, c.signal);
    EXPECT_EQ(StateOf(OneOperand(c.kind, Key('M', 4)), values.Lookup()), c.state)
        << static_cast<int>(c.kind) << " signal " << int{c.signal};
  }
  // Not read yet, or nothing to read: drawn as without the monitor.
  EXPECT_EQ(StateOf(OneOperand(TElementKind::Contact, Key('M', 4)), Values().Lookup()),
            TElementState::Unknown);
  EXPECT_EQ(
      StateOf(OneOperand(TElementKind::Apply, Key('D', 4)), Values().Set(Key('D', 4), 7).Lookup()),
      TElementState::Unknown);
}

TEST(ElementState, ComparisonsHoldAsTheControllerComparesThem) {
  const struct {
    const char* op;
    std::int32_t a;
    std::int64_t b;
    bool is32Bit;
    TElementState state;
  } cases[] = {
      {">=", 100, 100, false, TElementState::On},
      {">=", 99, 100, false, TElementState::Off},
      {"<>", 5, 5, false, TElementState::Off},
      {"=", 5, 5, false, TElementState::On},
      {"<", -1, 0, false, TElementState::On},
      // 16 bits: H FFFF is -1, and a value read is taken at the instruction's width.
      {"=", -1, 0xFFFF, false, TElementState::On},
      {"=", 65535, 0xFFFF, true, TElementState::On},
      {">", 65536 + 3, 5, false, TElementState::Off},  // 3 in 16 bits
      {">", 65536 + 3, 5, true, TElementState::On},
      {"&", 0x30, 0x20, false, TElementState::On},
      {"&", 0x10, 0x20, false, TElementState::Off},
      {"|", 0, 0, false, TElementState::Off},
      {"^", 3, 3, false, TElementState::Off},
      {"??", 3, 3, false, TElementState::Unknown},
  };
  for (const auto& c : cases) {
    TMonitoredElement element = OneOperand(TElementKind::Comparison, Key('D', 0, c.is32Bit));
    element.Operator = c.op;
    element.Is32Bit = c.is32Bit;
    element.Operands.push_back({4, std::nullopt, c.b});
    EXPECT_EQ(StateOf(element, Values().Set(Key('D', 0, c.is32Bit), c.a).Lookup()), c.state)
        << c.a << " " << c.op << " " << c.b;
  }
}

TEST(ElementState, ValueTexts) {
  EXPECT_EQ(ValueText(Key('D', 0), {-5, kSignalLow}), "-5");
  EXPECT_EQ(ValueText(Key('D', 0), {65535, kSignalLow}), "-1");  // 16 bits
  EXPECT_EQ(ValueText(Key('D', 0, true), {70000, kSignalLow}), "70000");
  EXPECT_EQ(ValueText(Key('T', 3), {12, kSignalHigh}), "12");
  EXPECT_EQ(ValueText(Key('Y', 3), {0, kSignalHigh}), "ON");
  EXPECT_EQ(ValueText(Key('M', 3), {0, kSignalFalling}), "OFF");
}

}  // namespace
}  // namespace quarn::monitor
