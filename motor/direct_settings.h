// The direct-control panel's parameters by name, for scripts: the register the panel writes
// without its SET_ prefix ("MAX_SPEED", "RUN_CUR"), and the value as that register takes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "motor/direct_control.h"

namespace quarn::motor {

// MAX_SPEED, MIN_SPEED, FS_SPEED, ACCEL, DECEL, RUN_CUR (the work current, which the panel
// writes to the acceleration and deceleration currents too), HOLD_CUR, MICRO (the microstep
// code), FS_SW_EN and CMINSPEED (1 on, 0 off), SW_INPUT (0 to 7), ERROR_SET_HIZ (the bits of
// the four error boxes, 0 to 15).
std::span<const std::string_view> PanelSettingNames();

enum class TSettingResult : std::uint8_t {
  Sent,         // the list went to the link
  NotSent,      // the panel's rules refused it (they said why) or the model lacks the register
  UnknownName,  // not one of PanelSettingNames()
  BadValue,     // a value the panel's controls cannot give (a switch other than 0 or 1, ...)
};

// Whether the panel's control of that parameter can give the value (SendSetting would not answer
// UnknownName or BadValue).
bool SettingValueFits(std::string_view name, std::int64_t value);
// Sends what the panel's control of that parameter sends for the value.
TSettingResult SendSetting(TDirectControl& panel, std::string_view name, std::int64_t value);

// The name a read of the parameter list prints: the register's name without GET_.
std::string ParameterName(std::string_view registerName);

}  // namespace quarn::motor
