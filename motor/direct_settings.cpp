/*
 * Sets any panel parameter from a short name and a number. SendSetting finds the name, refuses
 * values that the name's control cannot show, and then turns the number into what the matching
 * panel sender takes: text for the numeric editors, a selector item, a switch position or four
 * boxes. It answers whether the link took the request. ParameterName strips GET_ from a read
 * register's name, so GET_MAX_SPEED gives MAX_SPEED, one of the table's names.
 */
#include "motor/direct_settings.h"

#include <array>
#include <optional>

namespace quarn::motor {
namespace {

enum class TSetting : std::uint8_t {
  MaxSpeed,
  MinSpeed,
  FullStepSpeed,
  Acceleration,
  Deceleration,
  WorkCurrent,
  HoldCurrent,
  Microstep,
  FullStepSwitch,
  MinSpeedSwitch,
  GoUntilInput,
  ErrorHandling,
};

// In TSetting's order: SettingOf turns a name's index straight into the enum, so both lists must
// change together. RUN_CUR selects the work current, which is written to all three current
// registers.
constexpr std::array<std::string_view, 12> kNames = {
    "MAX_SPEED", "MIN_SPEED", "FS_SPEED", "ACCEL",     "DECEL",    "RUN_CUR",
    "HOLD_CUR",  "MICRO",     "FS_SW_EN", "CMINSPEED", "SW_INPUT", "ERROR_SET_HIZ"};

// Exclusive upper bounds for the input selector (0..7) and the error bits (0..15); the microstep
// bound is inclusive.
constexpr std::int64_t kInputs = 8;
constexpr std::int64_t kHighestMicrostepCode = 8;
constexpr std::int64_t kErrorBits = 16;

TSettingResult Result(bool sent) { return sent ? TSettingResult::Sent : TSettingResult::NotSent; }

std::optional<TSetting> SettingOf(std::string_view name) {
  for (std::size_t index = 0; index < kNames.size(); ++index) {
    if (kNames[index] == name) return static_cast<TSetting>(index);
  }
  return std::nullopt;
}

// The controls that offer only some values: the microstep selector, the two switches, the input
// selector and the four error boxes. The numeric editors take any number and check it later.
bool Fits(TSetting setting, std::int64_t value) {
  switch (setting) {
    case TSetting::Microstep:
      // The bounds come before the cast, so a large 64-bit value cannot wrap into a valid code.
      // Code 6 passes the bounds but has no item.
      return value >= 0 && value <= kHighestMicrostepCode &&
             MicrostepIndex(static_cast<std::int32_t>(value)).has_value();
    case TSetting::FullStepSwitch:
    case TSetting::MinSpeedSwitch:
      return value == 0 || value == 1;
    case TSetting::GoUntilInput:
      return value >= 0 && value < kInputs;
    case TSetting::ErrorHandling:
      return value >= 0 && value < kErrorBits;
    default:
      return true;
  }
}

}  // namespace

bool SettingValueFits(std::string_view name, std::int64_t value) {
  const auto setting = SettingOf(name);
  return setting && Fits(*setting, value);
}

std::span<const std::string_view> PanelSettingNames() { return kNames; }

TSettingResult SendSetting(TDirectControl& panel, std::string_view name, std::int64_t value) {
  const auto setting = SettingOf(name);
  if (!setting) return TSettingResult::UnknownName;
  if (!Fits(*setting, value)) return TSettingResult::BadValue;
  const std::string text = std::to_string(value);
  const auto parameter = [&](TPanelParameter p) { return Result(panel.SendParameter(p, text)); };
  // Fits has already bounded every control's value, so this narrowing leaves them unchanged; the
  // numeric editors use the text instead.
  const auto small = static_cast<int>(value);  // the controls' values, known to fit
  switch (*setting) {
    case TSetting::MaxSpeed:
      return parameter(TPanelParameter::MaxSpeed);
    case TSetting::MinSpeed:
      return parameter(TPanelParameter::MinSpeed);
    case TSetting::FullStepSpeed:
      return parameter(TPanelParameter::FullStepSpeed);
    case TSetting::Acceleration:
      return parameter(TPanelParameter::Acceleration);
    case TSetting::Deceleration:
      return parameter(TPanelParameter::Deceleration);
    case TSetting::WorkCurrent:
      return Result(panel.SendWorkCurrent(text));
    case TSetting::HoldCurrent:
      return Result(panel.SendHoldCurrent(text));
    case TSetting::Microstep:
      // Fits has already checked that the code has an item, so the optional is read directly: code
      // 7 gives item 6.
      return Result(panel.SendMicrostep(*MicrostepIndex(small)));
    case TSetting::FullStepSwitch:
      // The switch's position 0 turns full-step mode on.
      return Result(panel.SendFullStepSwitch(small == 1 ? 0 : 1));
    case TSetting::MinSpeedSwitch:
      return Result(panel.SendMinSpeedSwitch(small));
    case TSetting::GoUntilInput:
      return Result(panel.SendGoUntilInput(small));
    case TSetting::ErrorHandling:
      return Result(panel.SendErrorHandling(ErrorHandlingBoxes(small)));
  }
  return TSettingResult::UnknownName;
}

std::string ParameterName(std::string_view registerName) {
  constexpr std::string_view kPrefix = "GET_";
  if (registerName.starts_with(kPrefix)) registerName.remove_prefix(kPrefix.size());
  return std::string(registerName);
}

}  // namespace quarn::motor
