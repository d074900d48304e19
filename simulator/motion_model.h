// The motor: a profile of speed and position driven by the motion registers.
//
// Units. Speeds are full steps per second, accelerations full steps per second squared, the
// position counts microsteps (a full step is 2^code microsteps for the microstep code 0..8).
// The position is the 32-bit register's value and wraps like it.
//
// Profiles. A motion starts at the minimum speed (moves start from standstill when the minimum
// speed is calculated automatically), accelerates with the acceleration up to the maximum speed
// and decelerates with the deceleration so that a move ends exactly on its target: a trapezoid,
// or a triangle when the move is too short to reach the maximum speed. A new command takes the
// motor from the speed it has; a motor running the other way first decelerates to a standstill.
//
// Commands (the command register): 0 run on in the set direction; 1 move by the target register
// as an offset (forward: +offset, backward: -offset); 2 go to the target position the shortest
// way; 3 go to it in the set direction; 4 go home (to 0 the shortest way); 5-8 go in the set
// direction until the go-until input rises, then a smooth stop (5, 6) or a hard stop (7, 8);
// 9, 10 go at the minimum speed until the input falls, then a hard stop. The odd codes 5, 7, 9
// check the input first and do not move when it already shows the level the edge leads to.
//
// Stops: hard (at once), soft (with the deceleration), each either holding the motor or
// de-energising it (HiZ). Any command, and applying the currents, energises it again.
//
// Status bits: 0 motor not energised (HiZ), 1 stopped or holding, 2 accelerating,
// 3 decelerating, 4 at constant speed, 5 a move is in progress (moves, go home, go-until),
// 6 a continuous run is in progress.
#pragma once

#include <chrono>
#include <cstdint>

namespace quarn::simulator {

using TMotionClock = std::chrono::steady_clock;

// Values of the motion-command register.
enum TMotionCommand : std::uint16_t {
  kCmdRun = 0,
  kCmdIncMove = 1,
  kCmdGoto = 2,
  kCmdGotoDir = 3,
  kCmdGoHome = 4,
  kCmdGoUntilSStop = 5,
  kCmdGoUntilFrontSStop = 6,
  kCmdGoUntilHardStop = 7,
  kCmdGoUntilFrontHardStop = 8,
  kCmdGoUntilRelease = 9,
  kCmdGoUntilFrontRelease = 10,
};

inline constexpr std::uint16_t kStatusHiZ = 1U << 0;
inline constexpr std::uint16_t kStatusStopped = 1U << 1;
inline constexpr std::uint16_t kStatusAccel = 1U << 2;
inline constexpr std::uint16_t kStatusDecel = 1U << 3;
inline constexpr std::uint16_t kStatusConstSpeed = 1U << 4;
inline constexpr std::uint16_t kStatusBusyMove = 1U << 5;
inline constexpr std::uint16_t kStatusBusyRun = 1U << 6;

// The speed and current settings a command runs with, read from the motion registers.
struct TMotionProfile {
  double MaxSpeed = 100;      // full steps per second
  double MinSpeed = 100;      // the speed a motion starts and ends at
  bool AutoMinSpeed = true;   // moves start from standstill instead of the minimum speed
  double Acceleration = 100;  // full steps per second squared
  double Deceleration = 100;
  double EmergencyDeceleration = 0;  // 0: the model has none; the deceleration serves
  int MicrostepCode = 0;             // 0..8: 2^code microsteps a full step
};

// What a motion command reads when it is applied.
struct TMotionSetup {
  std::uint16_t Command = kCmdRun;
  TMotionProfile Profile;
  bool Forward = true;      // the direction register: 1 forward
  std::int32_t Target = 0;  // the target register: a position, or the offset of a move
  bool InputLevel = false;  // the level of the go-until input when the command starts
};

// The phase currents applied by TORQUE, in mA.
struct TMotorCurrents {
  int Acceleration = 0;
  int Deceleration = 0;
  int Run = 0;
  int Hold = 0;
};

enum class TStopKind : std::uint8_t { Hard, Soft, Emergency };

class TMotionModel {
 public:
  // Starts a motion command; false (nothing changes) for a code outside 0..10.
  bool Apply(const TMotionSetup& setup, TMotionClock::time_point now);
  void Stop(TStopKind kind, bool hiZ, TMotionClock::time_point now);
  // Applies the currents and energises the motor.
  void Energise(const TMotorCurrents& currents, TMotionClock::time_point now);
  void SetPosition(std::int32_t position, TMotionClock::time_point now);
  // The go-until input changed to `level`.
  void InputChanged(bool level, TMotionClock::time_point now);

  std::int32_t Position(TMotionClock::time_point now);
  std::int32_t Speed(TMotionClock::time_point now);  // full steps per second, unsigned
  std::uint16_t Status(TMotionClock::time_point now);
  bool Moving(TMotionClock::time_point now);
  const TMotorCurrents& Currents() const { return currents_; }

 private:
  enum class TKind : std::uint8_t { Idle, Run, Move, GoUntil, Release, Stopping };
  enum class TPhase : std::uint8_t { Steady, Accelerating, Decelerating };
  struct TSegment {
    double Acceleration = 0;  // signed, microsteps per second squared
    double Duration = 0;      // seconds; infinity while nothing changes
  };

  void Advance(TMotionClock::time_point now);
  TSegment NextSegment();
  TSegment SpeedTowards(double wanted);
  TSegment MoveSegment();
  void Finish();
  void StartPhase();
  void Begin(TKind kind, int direction, TMotionClock::time_point now);
  double Scale() const;

  TKind kind_ = TKind::Idle;
  TPhase phase_ = TPhase::Steady;
  bool energised_ = true;
  bool hiz_after_stop_ = false;
  std::uint16_t busy_bit_ = 0;
  int direction_ = 1;             // of a run or go-until: +1 forward, -1 backward
  double position_ = 0;           // microsteps, not wrapped
  double velocity_ = 0;           // microsteps per second, signed
  double target_ = 0;             // of a move, microsteps
  double stop_deceleration_ = 0;  // of a stop in progress, microsteps per second squared
  bool until_rising_ = true;      // of a go-until: the edge it waits for
  bool until_soft_ = true;        // of a go-until: a smooth stop at the edge
  TMotionProfile profile_;
  TMotorCurrents currents_;
  TMotionClock::time_point since_{};  // time the state was last brought up to date
};

}  // namespace quarn::simulator
