// What the motor instructions of a program drive. The engine holds no motor of its own: the
// controller that runs it hands it one, which reads the motion registers (D357 ... D386) when an
// instruction acts.
#pragma once

#include <cstdint>

namespace quarn::simulator::engine {

enum class TMotorStop : std::uint8_t { Hard, HardHiZ, Soft, SoftHiZ };

class TEngineMotor {
 public:
  virtual ~TEngineMotor() = default;
  virtual void Spin() = 0;    // start the command held in the command register
  virtual void Torque() = 0;  // apply the currents held in the current registers
  virtual void Stop(TMotorStop stop) = 0;
};

}  // namespace quarn::simulator::engine
