#include "program_model/number_readers.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace quarn::program_model {
namespace {

// The number part of an operand as the parser reads it, kind by kind.
TEST(NumberReaders, ReadTheNumberPartOfEachKind) {
  struct Case {
    TOperandType kind;
    std::string text;
    std::optional<std::int64_t> value;
  };
  const std::int64_t onePointFive = std::bit_cast<std::uint32_t>(1.5f);
  const std::int64_t minusQuarter = std::bit_cast<std::uint32_t>(-0.25f);
  const Case cases[] = {
      {OpTypeK, "3000", 3000},
      {OpTypeK, "-2147483648", -2147483648LL},
      {OpTypeK, "2147483648", std::nullopt},  // beyond 32 bits
      {OpTypeK, "+5", std::nullopt},
      {OpTypeK, " 5", std::nullopt},
      {OpTypeK, "5 ", std::nullopt},
      {OpTypeK, "", std::nullopt},
      {OpTypeD, "361", 361},
      {OpTypeD, "1.5", std::nullopt},
      {OpTypeX, "17", 15},  // octal
      {OpTypeY, "177", 127},
      {OpTypeA, "8", std::nullopt},
      {OpTypeX, "", 0},  // "XA0": the number before an index may be empty
      {OpTypeH, "0F", 15},
      {OpTypeH, "7FFFFFFF", 0x7FFFFFFF},
      {OpTypeH, "FFFFFFFF", -1},      // the pattern, read as signed
      {OpTypeH, "0f", std::nullopt},  // the operand syntax writes upper case
      {OpTypeH, "100000000", std::nullopt},
      {OpTypeH, "-1", std::nullopt},
      {OpTypeF, "1.5", onePointFive},
      {OpTypeF, "-0.25", minusQuarter},
      {OpTypeF, "1e5", std::nullopt},  // no exponent in the operand syntax
      {OpTypeF, "inf", std::nullopt},
      {OpTypeF, "1,5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadOperandNumber(c.kind, c.text), c.value) << OperandLetter(c.kind) << c.text;
  }
}

TEST(NumberReaders, HexAndSingleReadersGiveTheirOwnTypes) {
  EXPECT_EQ(ReadHex32("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(ReadSingle("0.1"), 0.1f);  // rounded once, straight to single precision
  EXPECT_EQ(ReadDecimal32("-0"), 0);
}

}  // namespace
}  // namespace quarn::program_model
