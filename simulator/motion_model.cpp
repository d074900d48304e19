/*
 * Simulates a stepper motor lazily as a chain of constant-acceleration phases. Every public call
 * first runs Advance up to the given time. Advance asks NextSegment for the current phase (a
 * signed acceleration and how long it lasts) and integrates position and velocity in closed form.
 * Commands (Apply, Stop, InputChanged) change the kind of motion and then StartPhase sets the
 * phase before any time passes; Finish returns the motor to Idle. Position and velocity are
 * unwrapped doubles in microsteps, and only Position wraps them to the 32-bit register. A time
 * earlier than the last one seen is ignored.
 */
#include "simulator/motion_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::simulator {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kNoVelocity = std::numeric_limits<double>::quiet_NaN();
// Distances and speeds closer than this (in microsteps) are equal: the profile is solved in
// closed form, so only rounding separates a planned arrival from the target.
constexpr double kEpsilon = 1e-6;
// Phases one update may pass through; each ends at a change of acceleration.
constexpr int kPhaseLimit = 64;

int Sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// Rounds to the nearest microstep and keeps the low 32 bits, so 2147483648 reads as -2147483648,
// as the register wraps.
std::int32_t Wrap(double position) {
  const auto whole = static_cast<std::int64_t>(std::llround(position));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

}  // namespace

// Microsteps per full step; the code is clamped, so code 3 gives 8 and code 12 gives 256.
double TMotionModel::Scale() const {
  return static_cast<double>(1U << std::clamp(profile_.MicrostepCode, 0, 8));
}

// Brings the state up to now first so the time already passed runs under the old motion; velocity
// is kept, so the new command starts from the speed the motor has.
void TMotionModel::Begin(TKind kind, int direction, TMotionClock::time_point now) {
  Advance(now);
  kind_ = kind;
  direction_ = direction;
  busy_bit_ = kind == TKind::Run ? kStatusBusyRun : kStatusBusyMove;
  hiz_after_stop_ = false;
  energised_ = true;
}

// The phase a motion starts in, before any time has passed.
void TMotionModel::StartPhase() {
  // A motion with nothing to do ends at once and a move snaps onto its target. An acceleration
  // with the sign of the velocity is accelerating; from standstill any nonzero acceleration counts
  // as accelerating.
  if (kind_ == TKind::Idle) return;
  const TSegment segment = NextSegment();
  if (segment.Duration <= 0) {
    if (kind_ == TKind::Move) position_ = target_;
    Finish();
    return;
  }
  phase_ = segment.Acceleration == 0 ? TPhase::Steady
           : segment.Acceleration * Sign(velocity_ == 0 ? segment.Acceleration : velocity_) > 0
               ? TPhase::Accelerating
               : TPhase::Decelerating;
}

void TMotionModel::Finish() {
  kind_ = TKind::Idle;
  phase_ = TPhase::Steady;
  velocity_ = 0;
  busy_bit_ = 0;
  // De-energises only when the stop that led here asked for HiZ.
  if (hiz_after_stop_) energised_ = false;
}

// Accelerates or decelerates towards a signed speed, starting from the minimum speed.
TMotionModel::TSegment TMotionModel::SpeedTowards(double wanted) {
  const double scale = Scale();
  const double accel = profile_.Acceleration * scale;
  const double decel = profile_.Deceleration * scale;
  const int direction = Sign(wanted);
  // Running the wrong way: brake to zero first, e.g. velocity -400 with deceleration 200 gives 2 s
  // at +200.
  if (velocity_ * direction < 0) return {-Sign(velocity_) * decel, std::abs(velocity_) / decel};
  double speed = std::abs(velocity_);
  // The start speed never exceeds the wanted speed, and a slower motor jumps to it at once rather
  // than ramping from zero; e.g. MinSpeed 100 at scale 2 gives 200.
  const double start = std::min(profile_.MinSpeed * scale, std::abs(wanted));
  if (speed < start) {
    speed = start;
    velocity_ = direction * speed;
  }
  const double goal = std::abs(wanted);
  // E.g. from 200 to 1600 at 400 takes 3.5 s; once within kEpsilon the speed is snapped to the
  // exact value and holds forever.
  if (speed + kEpsilon < goal) return {direction * accel, (goal - speed) / accel};
  if (speed > goal + kEpsilon) return {-direction * decel, (speed - goal) / decel};
  velocity_ = wanted;
  return {0, kForever};
}

// The next phase of a move: accelerate until the braking distance equals the distance left,
// cruise at the maximum speed, brake onto the target.
TMotionModel::TSegment TMotionModel::MoveSegment() {
  const double scale = Scale();
  const double accel = profile_.Acceleration * scale;
  const double decel = profile_.Deceleration * scale;
  const double top = profile_.MaxSpeed * scale;
  // The speed a move starts and ends at: 0 with AutoMinSpeed, otherwise the minimum speed capped
  // at the maximum.
  const double edge =
      profile_.AutoMinSpeed ? 0.0 : std::min(profile_.MinSpeed, profile_.MaxSpeed) * scale;
  const double left = target_ - position_;
  const double distance = std::abs(left);
  // A zero duration tells Advance and StartPhase that the move is over.
  if (distance <= kEpsilon) return {0, 0};
  const int direction = Sign(left);
  if (velocity_ * direction < 0) return {-Sign(velocity_) * decel, std::abs(velocity_) / decel};
  double speed = std::abs(velocity_);
  if (speed < edge) {
    speed = edge;
    velocity_ = direction * speed;
  }
  // Distance needed to slow from speed to edge, e.g. speed 400, edge 0, deceleration 200 gives 400
  // microsteps.
  const double braking = speed > edge ? (speed * speed - edge * edge) / (2 * decel) : 0.0;
  if (braking + kEpsilon >= distance) {
    if (speed <= kEpsilon) return {0, 0};  // at a standstill on the target but for rounding
    if (speed <= edge + kEpsilon) return {0, distance / speed};
    // Brakes until whichever comes first: reaching the target (distance = speed·t − decel·t²/2) or
    // slowing to the edge speed.
    const double arrive =
        (speed - std::sqrt(std::max(0.0, speed * speed - 2 * decel * distance))) / decel;
    const double slowed = (speed - edge) / decel;
    return {-direction * decel, std::min(arrive, slowed)};
  }
  if (speed + kEpsilon < top) {
    // Accelerating: the time at which the braking distance meets the distance left.
    const double a = accel * accel / (2 * decel) + accel / 2;
    const double b = speed * accel / decel + speed;
    const double c = braking - distance;
    const double meet = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return {direction * accel, std::min((top - speed) / accel, meet)};
  }
  // Above the top speed (e.g. the maximum was lowered mid-move), slow down to it first.
  if (speed > top + kEpsilon) return {-direction * decel, (speed - top) / decel};
  velocity_ = direction * top;
  // Cruise until the braking point is reached.
  return {0, (distance - braking) / top};
}

TMotionModel::TSegment TMotionModel::NextSegment() {
  switch (kind_) {
    case TKind::Run:
    case TKind::GoUntil:
      // Run and go-until aim at the maximum speed, release at the minimum speed but at least 1
      // full step per second.
      return SpeedTowards(direction_ * profile_.MaxSpeed * Scale());
    case TKind::Release:
      return SpeedTowards(direction_ * std::max(profile_.MinSpeed, 1.0) * Scale());
    case TKind::Stopping:
      if (std::abs(velocity_) <= kEpsilon) return {0, 0};
      // A stop brakes to zero with the deceleration chosen in Stop.
      return {-Sign(velocity_) * stop_deceleration_, std::abs(velocity_) / stop_deceleration_};
    case TKind::Move:
      return MoveSegment();
    case TKind::Idle:
      break;
  }
  return {0, kForever};
}

void TMotionModel::Advance(TMotionClock::time_point now) {
  if (now <= since_) {
    since_ = std::max(since_, now);
    return;
  }
  // Seconds still to integrate; each pass spends them on the current segment, or on as much of it
  // as fits before now.
  double left = std::chrono::duration<double>(now - since_).count();
  since_ = now;
  // kPhaseLimit caps the passes, so time beyond that many phases in one call is dropped.
  for (int phase = 0; phase < kPhaseLimit && kind_ != TKind::Idle; ++phase) {
    const TSegment segment = NextSegment();
    if (segment.Duration <= 0) {
      // Nothing left of this motion: a move on its target, a stop at a standstill.
      if (kind_ == TKind::Move) position_ = target_;
      Finish();
      break;
    }
    const double t = std::min(left, segment.Duration);
    const double before = velocity_;
    position_ += velocity_ * t + segment.Acceleration * t * t / 2;
    velocity_ += segment.Acceleration * t;
    phase_ = segment.Acceleration == 0 ? TPhase::Steady
             : segment.Acceleration * Sign(before == 0 ? segment.Acceleration : before) > 0
                 ? TPhase::Accelerating
                 : TPhase::Decelerating;
    left -= t;
    // The segment outlasts the time left: now falls inside it.
    if (t < segment.Duration) break;
    // The phase ended where it was planned to: settle the rounding of the closed form.
    if (segment.Acceleration != 0 && std::abs(velocity_) < kEpsilon * Scale()) velocity_ = 0;
    if (left <= 0) break;
  }
  // A phase that ended exactly now: a move on its target, a stop at a standstill.
  if ((kind_ == TKind::Move && std::abs(target_ - position_) <= kEpsilon) ||
      (kind_ == TKind::Stopping && std::abs(velocity_) <= kEpsilon)) {
    if (kind_ == TKind::Move) position_ = target_;
    Finish();
  }
}

bool TMotionModel::Apply(const TMotionSetup& setup, TMotionClock::time_point now) {
  if (setup.Command > kCmdGoUntilFrontRelease) return false;
  Advance(now);
  // The new profile is in place before any segment of the new motion is planned.
  profile_ = setup.Profile;
  const int direction = setup.Forward ? 1 : -1;
  const std::int32_t here = Wrap(position_);
  const auto moveBy = [&](std::int64_t delta) {
    Begin(TKind::Move, direction, now);
    // The target is counted from the rounded position. A zero move while stopped ends at once, and
    // StartPhase then does nothing.
    target_ = static_cast<double>(std::llround(position_)) + static_cast<double>(delta);
    if (delta == 0 && velocity_ == 0) Finish();
    StartPhase();
  };
  const auto shortest = [&](std::int32_t target) {
    // The difference is taken modulo 2^32 and read as signed, so the way is at most half the
    // range; e.g. from 2147483000 to -2147483000 it is +1296, across the wrap.
    return std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(target) -
                                                  static_cast<std::uint32_t>(here))};
  };
  switch (setup.Command) {
    case kCmdRun:
      Begin(TKind::Run, direction, now);
      StartPhase();
      return true;
    case kCmdIncMove:
      // Negating in 64 bits keeps -INT32_MIN from overflowing.
      moveBy(setup.Forward ? std::int64_t{setup.Target} : -std::int64_t{setup.Target});
      return true;
    case kCmdGoto:
      moveBy(shortest(setup.Target));
      return true;
    case kCmdGotoDir: {
      // Forward and backward distances modulo 2^32; e.g. from 10 to 5 going forward, ahead is
      // 4294967291.
      const std::uint32_t ahead =
          static_cast<std::uint32_t>(setup.Target) - static_cast<std::uint32_t>(here);
      const std::uint32_t behind =
          static_cast<std::uint32_t>(here) - static_cast<std::uint32_t>(setup.Target);
      moveBy(setup.Forward ? std::int64_t{ahead} : -std::int64_t{behind});
      return true;
    }
    case kCmdGoHome:
      moveBy(shortest(0));
      return true;
    default:
      break;
  }
  // Go-until: the odd codes check the input first and do not move when it already shows the
  // level the edge leads to.
  const bool release = setup.Command >= kCmdGoUntilRelease;
  const bool checks = (setup.Command % 2) == 1;
  // Codes 5–8 wait for a rising input and 9–10 for a falling one. When the check finds the input
  // already at that level, the motor is made idle even if it was moving.
  if (checks && setup.InputLevel == !release) {
    Finish();
    return true;
  }
  until_rising_ = !release;
  until_soft_ = setup.Command == kCmdGoUntilSStop || setup.Command == kCmdGoUntilFrontSStop;
  Begin(release ? TKind::Release : TKind::GoUntil, direction, now);
  StartPhase();
  return true;
}

// A hard stop, or nothing to stop, ends at once; hiz_after_stop_ is set first so that Finish can
// de-energise.
void TMotionModel::Stop(TStopKind kind, bool hiZ, TMotionClock::time_point now) {
  Advance(now);
  hiz_after_stop_ = hiZ;
  if (kind == TStopKind::Hard || kind_ == TKind::Idle || velocity_ == 0) {
    Finish();
    return;
  }
  // The emergency deceleration is used only when the profile has a positive one.
  const double deceleration = kind == TStopKind::Emergency && profile_.EmergencyDeceleration > 0
                                  ? profile_.EmergencyDeceleration
                                  : profile_.Deceleration;
  stop_deceleration_ = deceleration * Scale();
  kind_ = TKind::Stopping;
  StartPhase();
}

void TMotionModel::Energise(const TMotorCurrents& currents, TMotionClock::time_point now) {
  Advance(now);
  currents_ = currents;
  energised_ = true;
}

void TMotionModel::SetPosition(std::int32_t position, TMotionClock::time_point now) {
  Advance(now);
  // Shifts by the gap to the rounded position, so any fraction of a microstep is kept.
  const double shift = static_cast<double>(position) - static_cast<double>(std::llround(position_));
  position_ += shift;
  target_ += shift;  // a move in progress keeps the distance it has left
}

void TMotionModel::InputChanged(bool level, TMotionClock::time_point now) {
  Advance(now);
  // Only a rising input ends a go-until, since the level must also be true.
  if (kind_ == TKind::GoUntil && level == until_rising_ && level) {
    if (until_soft_) {
      Stop(TStopKind::Soft, false, now);
    } else {
      Finish();
    }
  } else if (kind_ == TKind::Release && !level) {
    Finish();
  }
}

std::int32_t TMotionModel::Position(TMotionClock::time_point now) {
  Advance(now);
  return Wrap(position_);
}

bool TMotionModel::Moving(TMotionClock::time_point now) {
  Advance(now);
  return kind_ != TKind::Idle;
}

std::int32_t TMotionModel::Speed(TMotionClock::time_point now) {
  Advance(now);
  // Rounded full steps per second with the sign dropped.
  return static_cast<std::int32_t>(std::llround(std::abs(velocity_) / Scale()));
}

std::uint16_t TMotionModel::Status(TMotionClock::time_point now) {
  Advance(now);
  if (kind_ == TKind::Idle) {
    // Idle reports stopped, plus HiZ when not energised; a motion reports one phase bit and the
    // busy bit set by Begin, which a stop in progress keeps.
    return static_cast<std::uint16_t>(kStatusStopped | (energised_ ? 0 : kStatusHiZ));
  }
  const std::uint16_t phase = phase_ == TPhase::Accelerating   ? kStatusAccel
                              : phase_ == TPhase::Decelerating ? kStatusDecel
                                                               : kStatusConstSpeed;
  return static_cast<std::uint16_t>(phase | busy_bit_);
}

}  // namespace quarn::simulator
