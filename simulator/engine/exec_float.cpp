// Floating point, the real-time clock and PWM.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "simulator/engine/engine.h"

namespace quarn::simulator::engine {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division for times before 1970 as well.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Example: -1 second gives -1 / 86400 = 0 with a remainder of opposite sign, so the floor is day
  // -1 and the time of day 86399.
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The integer part of a float, held within the instruction's width.
std::int32_t ToInteger(float value, bool wide) {
  // NaN converts to 0.
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(static_cast<double>(value));
  const double low = wide ? std::numeric_limits<std::int32_t>::min() : -32768.0;
  const double high = wide ? std::numeric_limits<std::int32_t>::max() : 32767.0;
  // Clamping before the cast keeps out-of-range values, infinities included, within the target
  // type: 1e10 gives 32767 in 16 bits and 2147483647 in 32.
  return static_cast<std::int32_t>(std::clamp(whole, low, high));
}

}  // namespace

TErrorCode TEngine::ExecFloat(const TCode& code) {
  const bool wide = (code.Flags & kFlagWide) != 0;
  // FLT converts the integer source to a float written as a D pair; integers above 2^24 in
  // magnitude may round.
  if (code.Op == TOp::Flt) {
    std::int32_t value = 0;
    if (const TErrorCode error = Read(Operand(code, 0), wide, value); error != kNoError) {
      return error;
    }
    return WriteFloat(Operand(code, 1), static_cast<float>(value));
  }
  float a = 0;
  // The other float operations read their first operand as a float, K and H as numbers and F or D
  // as bit patterns.
  if (const TErrorCode error = ReadFloat(Operand(code, 0), a); error != kNoError) return error;
  // INT writes the integer part in the instruction's width.
  if (code.Op == TOp::Int) return Write(Operand(code, 1), wide, ToInteger(a, wide));
  if (code.Op == TOp::Desqr) {
    // A negative root is an error with nothing written.
    if (a < 0) return kDesqrNegative;
    return WriteFloat(Operand(code, 1), std::sqrt(a));
  }
  float b = 0;
  if (const TErrorCode error = ReadFloat(Operand(code, 1), b); error != kNoError) return error;
  switch (code.Op) {
    case TOp::Deadd:
      return WriteFloat(Operand(code, 2), a + b);
    case TOp::Desub:
      return WriteFloat(Operand(code, 2), a - b);
    case TOp::Demul:
      return WriteFloat(Operand(code, 2), a * b);
    case TOp::Dediv:
      // Zero and negative zero both compare equal to 0 and give the error.
      if (b == 0) return kFloatDivideByZero;
      return WriteFloat(Operand(code, 2), a / b);
    case TOp::Depow:
      return WriteFloat(Operand(code, 2), std::pow(a, b));
    case TOp::Decmp: {
      // A NaN makes every comparison false, so all three bits go off.
      const bool results[3] = {a > b, a == b, a < b};
      for (int i = 0; i < 3; ++i) {
        if (const TErrorCode error = SetBit(Operand(code, 2), i, results[i]); error != kNoError) {
          return error;
        }
      }
      return kNoError;
    }
    case TOp::Dezcp: {
      float value = 0;
      if (const TErrorCode error = ReadFloat(Operand(code, 2), value); error != kNoError) {
        return error;
      }
      // As for ZCP: first operand lower bound, second upper, third the value, fourth the first of
      // three bits.
      const bool results[3] = {value < a, value >= a && value <= b, value > b};
      for (int i = 0; i < 3; ++i) {
        if (const TErrorCode error = SetBit(Operand(code, 3), i, results[i]); error != kNoError) {
          return error;
        }
      }
      return kNoError;
    }
    default:
      return kOperandType;
  }
}

// TRD: D hour, D+1 minute, D+2 second. DRD: D year, D+1 month, D+2 day, D+3 weekday (0 Sunday).
// TWR and DWR set the clock from the same layout (the weekday follows from the date).
TErrorCode TEngine::ExecTime(const TCode& code) {
  const TOperandRef& op = Operand(code, 0);
  const bool date = code.Op == TOp::Drd || code.Op == TOp::Dwr;
  // DRD writes four registers; TRD, TWR and DWR use three.
  const std::int32_t span = code.Op == TOp::Drd ? 4 : 3;
  // Address checks that the whole span lies within D before the lambda reads or writes the
  // registers directly.
  const std::int32_t first = Address(op, span);
  if (first < 0) return error_;
  const std::int64_t seconds = ClockSeconds(now_);
  const std::int64_t dayNumber = FloorDiv(seconds, kSecondsPerDay);
  // Floor division keeps the time of day between 0 and 86399 for any day.
  const std::int64_t timeOfDay = seconds - dayNumber * kSecondsPerDay;
  const sys_days day{days{dayNumber}};
  auto d = [this, first](int i) -> std::int16_t& {
    return memory_.D[static_cast<std::size_t>(first + i)];
  };
  if (code.Op == TOp::Trd) {
    // Example: a time of day of 45296 seconds gives 12, 34 and 56.
    d(0) = static_cast<std::int16_t>(timeOfDay / 3600);
    d(1) = static_cast<std::int16_t>(timeOfDay / 60 % 60);
    d(2) = static_cast<std::int16_t>(timeOfDay % 60);
    return kNoError;
  }
  if (code.Op == TOp::Drd) {
    const year_month_day ymd{day};
    d(0) = static_cast<std::int16_t>(static_cast<int>(ymd.year()));
    d(1) = static_cast<std::int16_t>(static_cast<unsigned>(ymd.month()));
    d(2) = static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()));
    d(3) = static_cast<std::int16_t>(std::chrono::weekday{day}.c_encoding());
    return kNoError;
  }
  // Setting the clock only moves clock_shift_ by the difference between the wanted and the current
  // seconds.
  std::int64_t wanted = seconds;
  if (!date) {
    // TWR keeps today's date and replaces the time; an hour, minute or second out of range is
    // kTimeFormat.
    if (d(0) < 0 || d(0) > 23 || d(1) < 0 || d(1) > 59 || d(2) < 0 || d(2) > 59) return kTimeFormat;
    wanted = dayNumber * kSecondsPerDay + d(0) * 3600 + d(1) * 60 + d(2);
  } else {
    const year_month_day ymd{std::chrono::year{d(0)},
                             std::chrono::month{static_cast<unsigned>(d(1))},
                             std::chrono::day{static_cast<unsigned>(d(2))}};
    // ok() rejects dates such as February 30; years before 1970 are refused as well.
    if (d(0) < 1970 || d(1) < 1 || d(2) < 1 || !ymd.ok()) return kTimeFormat;
    // DWR keeps the current time of day.
    wanted = sys_days{ymd}.time_since_epoch().count() * kSecondsPerDay + timeOfDay;
  }
  clock_shift_ += wanted - seconds;
  return kNoError;
}

// PWM t T Yn: while its signal is on, Yn is on for the first t milliseconds of every period of
// T milliseconds (as the scan sees it); off when the signal is off. Only Y6 and Y7 can carry it.
TErrorCode TEngine::ExecPwm(const TCode& code) {
  // The signal is read but not acted on first, so an off signal still turns the output off below.
  const bool power = Power(code);
  const TOperandRef& output = Operand(code, 2);
  const std::int32_t number = Address(output, 1);
  if (number < 0) return error_;
  // The address of the output operand must be 6 or 7.
  if (number != 6 && number != 7) return kPwmOutput;
  std::int32_t width = 0;
  std::int32_t period = 0;
  if (const TErrorCode error = Read(Operand(code, 0), false, width); error != kNoError)
    return error;
  if (const TErrorCode error = Read(Operand(code, 1), false, period); error != kNoError)
    return error;
  bool on = false;
  // The time into the period is the millisecond count modulo T. Example: t 30, T 100 at 1250 ms
  // gives 50, so the output is off. A t of T or more keeps it on, a t of 0 or less keeps it off.
  if (power && period > 0) on = (now_ / 1000) % period < width;
  SetContact(kBitY + number, on);
  return kNoError;
}

}  // namespace quarn::simulator::engine
