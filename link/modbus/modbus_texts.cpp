/*
 * Names a Modbus exception code for refusal texts, adding the lower-cased table meaning whenever
 * the table has one.
 */
#include "link/modbus/modbus_texts.h"

#include <cctype>

#include "link/modbus/hex_text.h"

namespace quarn::link {

std::string ExceptionName(std::uint8_t code) {
  std::string name = std::string(texts::kException) + ToHex(code, 2);
  if (code == 0 || code >= std::size(texts::kExceptionName)) return name;
  constexpr std::string_view kEquals = " = ";
  // Table entries begin with " = ", which is cut off, so code 2 yields "illegal data address".
  std::string meaning(texts::kExceptionName[code].substr(kEquals.size()));
  for (char& ch : meaning) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name + " (" + meaning + ")";
}

}  // namespace quarn::link
