/*
 * Tells whether a received answer line could belong to a given outstanding request. CheckedBytes
 * checks an answer line's characters and LRC and decodes it to bytes. AnswerShapeOf then picks the
 * key by exception flag or function kind and checks the line length against that key.
 * RequestShapeOf reads the same fields directly from the hexadecimal text of an outgoing frame,
 * and CouldAnswer compares the two shapes.
 */
#include "link/modbus/answer_shape.h"

#include "link/modbus/hex_text.h"
#include "link/modbus/modbus_framing.h"
#include "link/modbus/modbus_functions.h"

namespace quarn::link {
namespace {

constexpr unsigned kExceptionFlag = 0x80;
// ':' id function LRC CR LF, and what each kind of answer adds to it.
constexpr std::size_t kFrameOverhead = 9;
constexpr std::size_t kExceptionLength = kFrameOverhead + 2;  // the exception code
constexpr std::size_t kWriteLength = kFrameOverhead + 8;      // address and value or count

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The bytes of a line's hexadecimal part, LRC included; nullopt unless every character between
// ':' and CR LF is an upper-case hexadecimal digit, in pairs, and the LRC matches.
std::optional<TReqResArray> CheckedBytes(std::string_view line) {
  // The shortest valid answer is 11 characters, which is 8 hexadecimal characters or 4 bytes.
  // Passing this check means bytes.back(), the function byte and byte 2 all exist below.
  if (line.size() < kExceptionLength || line.front() != ':' || !line.ends_with("\r\n")) {
    return std::nullopt;
  }
  // Drops ':' and CR LF but keeps the LRC pair. For example, an 11-character line gives 8
  // hexadecimal characters.
  const std::string_view hex = line.substr(1, line.size() - 3);
  if (hex.size() % 2 != 0) return std::nullopt;
  TReqResArray bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    if (!IsUpperHexDigit(hex[at]) || !IsUpperHexDigit(hex[at + 1])) return std::nullopt;
    bytes.push_back(
        static_cast<std::uint8_t>(*HexDigitValue(hex[at]) * 16 + *HexDigitValue(hex[at + 1])));
  }
  // The last decoded byte is the LRC, so it is removed before the remaining bytes are summed and
  // compared with it.
  const std::uint8_t lrc = bytes.back();
  bytes.pop_back();
  if (ComputeLrc(bytes) != lrc) return std::nullopt;
  return bytes;
}

// Words are high byte first.
std::uint16_t Word(const TReqResArray& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

}  // namespace

// For example, 10 coils need (10 + 7) / 8 = 2 data bytes, and 10 registers need 20.
std::uint16_t ExpectedByteCount(std::uint8_t function, std::uint16_t count) {
  if (function == kReadCoils || function == kReadInputs) {
    return static_cast<std::uint16_t>((count + 7U) / 8U);
  }
  if (function == kReadHoldingRegisters || function == kReadInputRegisters) {
    return static_cast<std::uint16_t>(2U * count);
  }
  return 0;
}

std::optional<TAnswerShape> AnswerShapeOf(std::string_view line) {
  const std::optional<TReqResArray> bytes = CheckedBytes(line);
  if (!bytes) return std::nullopt;
  TAnswerShape shape;
  shape.DeviceId = (*bytes)[0];
  // For example, a function byte 0x83 gives Function 3 with Exception set, so it compares equal to
  // a read request's function.
  shape.Function = static_cast<std::uint8_t>((*bytes)[1] & ~kExceptionFlag);
  shape.Exception = ((*bytes)[1] & kExceptionFlag) != 0;
  if (shape.Exception) {
    if (line.size() != kExceptionLength) return std::nullopt;
  } else if (IsReadFunction(shape.Function)) {
    shape.Key = (*bytes)[2];
    // The byte count field takes two characters and each data byte two more. For example, a byte
    // count of 4 needs 9 + 2 + 8 = 19 characters.
    if (line.size() != kFrameOverhead + 2 + 2U * shape.Key) return std::nullopt;
  } else if (IsWriteFunction(shape.Function)) {
    // The length is checked before Word reads bytes 2 and 3, so those bytes are known to exist.
    if (line.size() != kWriteLength) return std::nullopt;
    shape.Key = Word(*bytes, 2);
  } else {
    return std::nullopt;
  }
  return shape;
}

std::optional<TAnswerShape> RequestShapeOf(std::span<const std::uint8_t> frame) {
  const std::string_view text = AsText(frame);
  // Positions are 1-based after ':'. The fourth field must be hexadecimal even for writes, where
  // it holds a value rather than a count.
  const auto id = HexAt(text, 2, 2);
  const auto function = HexAt(text, 4, 2);
  const auto address = HexAt(text, 6, 4);
  const auto count = HexAt(text, 10, 4);
  if (!id || !function || !address || !count) return std::nullopt;
  TAnswerShape shape;
  shape.DeviceId = static_cast<std::uint8_t>(*id);
  shape.Function = static_cast<std::uint8_t>(*function);
  if (IsReadFunction(*function)) {
    // The key is the byte count the answer should announce, which is what AnswerShapeOf reads from
    // byte 2 of an answer.
    shape.Key = ExpectedByteCount(shape.Function, static_cast<std::uint16_t>(*count));
  } else if (IsWriteFunction(*function)) {
    shape.Key = static_cast<std::uint16_t>(*address);
  } else {
    return std::nullopt;
  }
  return shape;
}

bool CouldAnswer(const TAnswerShape& answer, const TAnswerShape& request) {
  // An exception answer carries no key, so any exception from the same device and function
  // matches.
  return answer.DeviceId == request.DeviceId && answer.Function == request.Function &&
         (answer.Exception || answer.Key == request.Key);
}

}  // namespace quarn::link
