#include "motor/go_until.h"

namespace quarn::motor {

int TGoUntilSwitches::Code() const {
  const int unchecked = CheckInput != 0 ? 1 : 0;
  if (Edge != 0) return 9 + unchecked;  // falling edge: release, always a hard stop
  return (Stop != 0 ? 7 : 5) + unchecked;
}

std::string GoUntilPictureName(int code) { return "GOUNTIL_CMD" + std::to_string(code); }

}  // namespace quarn::motor
