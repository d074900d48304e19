// The numbers of operand texts, read exactly as the IL parser reads them.
//
// The parser, the ladder editor's quick fields and the add-instruction dialog all read operand
// values through these, so a value a dialog accepts is one the parser accepts as well.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "program_model/operands.h"

namespace quarn::program_model {

// A signed decimal that fits 32 bits ("-5", "3000"); no blanks, no "+".
std::optional<std::int32_t> ReadDecimal32(std::string_view text);
// Up to 32 bits of hexadecimal in upper-case digits ("0F", "FFFFFFFF"), as the operand syntax
// writes them.
std::optional<std::uint32_t> ReadHex32(std::string_view text);
// A decimal with "." as decimal mark ("1.5", "-0.25"), rounded once to single precision. The
// operand syntax has no exponent, so none is read.
std::optional<float> ReadSingle(std::string_view text);

// The number part of an operand of that kind (the text after the letter, without an index):
// octal for X, Y, A and B (an empty number reads 0, as in "XA0"), hexadecimal for H (its 32-bit
// pattern, read as signed), the single-precision bit pattern for F, a 32-bit decimal for every
// other kind.
std::optional<std::int64_t> ReadOperandNumber(TOperandType kind, std::string_view text);

}  // namespace quarn::program_model
