// What can be told about the request an answer line belongs to, without knowing which request
// that was.
//
// A read answer carries its function and byte count but no address, so two reads of the same
// function and size look alike; a write answer echoes its function and address; an exception
// answer names only the function. The link keeps the shapes of the frames whose answers are
// still owed and never sends a request whose answer could be mistaken for one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quarn::link {

struct TAnswerShape {
  std::uint8_t DeviceId = 0;
  std::uint8_t Function = 0;  // without the exception flag
  bool Exception = false;     // an exception answer: nothing but the function is known
  std::uint16_t Key = 0;      // reads: the byte count; writes: the address; exceptions: 0

  bool operator==(const TAnswerShape&) const = default;
};

// Data bytes the answer to a read of `count` registers or bits carries: two per register for
// functions 3 and 4, one per eight bits (rounded up) for 1 and 2; 0 for other functions.
std::uint16_t ExpectedByteCount(std::uint8_t function, std::uint16_t count);

// The shape of an answer line (':' through CR LF); nullopt when the line is not a well-formed
// answer: characters that are not upper-case hexadecimal pairs, a wrong LRC, or a length its
// fields do not account for. Only such lines tell anything about the requests they answer.
std::optional<TAnswerShape> AnswerShapeOf(std::string_view line);

// The shape of the normal answer a request frame asks for; nullopt for a frame that is not a
// read or write of the link's functions.
std::optional<TAnswerShape> RequestShapeOf(std::span<const std::uint8_t> frame);

// Whether `answer` could be the answer to a request of shape `request`: the same device and
// function, and for a normal answer the same byte count or address.
bool CouldAnswer(const TAnswerShape& answer, const TAnswerShape& request);

}  // namespace quarn::link
