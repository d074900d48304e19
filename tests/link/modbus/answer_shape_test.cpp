// The shapes of answers and requests: what an answer line tells about the request it answers.
#include "link/modbus/answer_shape.h"

#include <gtest/gtest.h>

#include <string>

#include "link/modbus/hex_text.h"
#include "link/modbus/modbus_framing.h"
#include "link/modbus/modbus_texts.h"

namespace quarn::link {
namespace {

// Converts each pair of hex digits to a byte and has FrameBytes frame them, so the test lines get
// a correct LRC. The loop needs both digits of a pair, so a trailing odd digit is dropped. The
// parse result is dereferenced unchecked, so every pair must be valid hex.
std::string Line(std::string_view hex) {
  TReqResArray bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(*ParseHex(hex.substr(i, 2))));
  }
  const TStrToPort frame = FrameBytes(bytes);
  return {frame.begin(), frame.end()};
}

TEST(AnswerShapeTest, WellFormedLinesTellTheirShape) {
  struct Case {
    const char* title;
    std::string line;
    std::optional<TAnswerShape> shape;
  };
  // The last field of a shape is the byte count for reads, the echoed address for writes, and 0
  // for an exception, as these cases show. The hand-written lines at the end bypass Line so that
  // they can carry a wrong LRC, lower-case digits, a blank or no CR LF.
  const Case cases[] = {
      {"read of two registers", Line("01030400100001"), TAnswerShape{1, 3, false, 4}},
      {"read of bits", Line("11020105"), TAnswerShape{17, 2, false, 1}},
      {"write echo", Line("01065001012C"), TAnswerShape{1, 6, false, 0x5001}},
      {"write of many", Line("011050000002"), TAnswerShape{1, 16, false, 0x5000}},
      {"exception", Line("018302"), TAnswerShape{1, 3, true, 0}},
      {"longer than its byte count", Line("0103020010FF"), std::nullopt},
      {"shorter than its byte count", Line("0103040010"), std::nullopt},
      {"write echo too long", Line("01065001012C00"), std::nullopt},
      {"exception too long", Line("01830200"), std::nullopt},
      {"unknown function", Line("0107020010"), std::nullopt},
      {"wrong LRC", ":0103020010EB\r\n", std::nullopt},
      {"lower case", ":0103020a1ec2\r\n", std::nullopt},
      {"a blank among the digits", ":01030200 0EA\r\n", std::nullopt},
      {"no line end", ":0103020010EA", std::nullopt},
  };
  // The title and the line are streamed so that a failure names the case.
  for (const Case& c : cases) EXPECT_EQ(AnswerShapeOf(c.line), c.shape) << c.title << c.line;
}

TEST(AnswerShapeTest, RequestsAskForTheShapeOfTheirAnswer) {
  // RequestShapeOf takes a request and gives the shape its answer must have. Register reads ask
  // for two bytes per register: a count of 6 gives 12. Bit reads round up to whole bytes: ten
  // coils give 2 and eight inputs give 1. Single writes ask for the echoed address. An unknown
  // function such as 0x41 gives no shape.
  const auto shape = [](std::string_view hex) { return RequestShapeOf(TextBytes(Line(hex))); };
  EXPECT_EQ(shape("010350000002"), (TAnswerShape{1, 3, false, 4}));
  EXPECT_EQ(shape("110480010006"), (TAnswerShape{17, 4, false, 12}));
  EXPECT_EQ(shape("01016200000A"), (TAnswerShape{1, 1, false, 2}));  // ten coils: two bytes
  EXPECT_EQ(shape("010250000008"), (TAnswerShape{1, 2, false, 1}));
  EXPECT_EQ(shape("01055100FF00"), (TAnswerShape{1, 5, false, 0x5100}));
  EXPECT_EQ(shape("011050000002041170000117"), (TAnswerShape{1, 16, false, 0x5000}));
  EXPECT_EQ(shape("014150000000"), std::nullopt);

  const TAnswerShape read{1, 3, false, 4};
  // The candidate answer comes first and the expected shape second. Device, function and byte
  // count must all match, except that an exception matches on device and function alone.
  EXPECT_TRUE(CouldAnswer({1, 3, false, 4}, read));
  EXPECT_TRUE(CouldAnswer({1, 3, true, 0}, read));  // a refusal names only the function
  EXPECT_FALSE(CouldAnswer({1, 3, false, 2}, read));
  EXPECT_FALSE(CouldAnswer({1, 4, false, 4}, read));
  EXPECT_FALSE(CouldAnswer({2, 3, false, 4}, read));
}

TEST(AnswerShapeTest, ExceptionsAreNamedByCodeAndMeaning) {
  // Known codes carry their meaning in brackets. Others, such as 11 and 0x80, show only as two
  // upper-case hex digits.
  EXPECT_EQ(ExceptionName(1), "exception 01 (illegal function)");
  EXPECT_EQ(ExceptionName(2), "exception 02 (illegal data address)");
  EXPECT_EQ(ExceptionName(3), "exception 03 (illegal data value)");
  EXPECT_EQ(ExceptionName(4), "exception 04 (slave device failure)");
  EXPECT_EQ(ExceptionName(6), "exception 06 (slave device busy)");
  EXPECT_EQ(ExceptionName(8), "exception 08 (memory parity error)");
  EXPECT_EQ(ExceptionName(11), "exception 0B");
  EXPECT_EQ(ExceptionName(0x80), "exception 80");
}

}  // namespace
}  // namespace quarn::link
