// The three go-until switches of the direct-control panel and the motion command they choose.
#pragma once

#include <cstdint>
#include <string>

namespace quarn::motor {

struct TGoUntilSwitches {
  int CheckInput = 0;  // 0 check the input's level at start, 1 do not
  int Edge = 0;        // 0 rising, 1 falling
  int Stop = 0;        // 0 smooth, 1 hard; a falling edge always stops hard

  // The go-until command code, 5 to 10.
  int Code() const;
  // The stop switch and its text are hidden while the edge switch says falling.
  bool StopSwitchShown() const { return Edge == 0; }
};

// The name of the diagram that explains a go-until code: "GOUNTIL_CMD" and the code.
std::string GoUntilPictureName(int code);

}  // namespace quarn::motor
