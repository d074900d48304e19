// The direct-control panel without its widgets: what each of its buttons sends, the checks
// before sending and the messages it shows.
//
// Every action is a short list of named registers of the selected model (CurrentDescription),
// handed to the link as one direct command: the motions with the controller's RUN state checked
// first, the parameters with the RUN check and a read-back, so that the answers update the
// panel. A register the model lacks sends nothing and shows nothing. The widgets hold the texts
// and choices; they pass them in and show what the panel and the controller's answers say.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "motor/direct_link.h"
#include "motor/go_until.h"

namespace quarn::motor {

enum class TDirection : std::uint8_t { Backward, Forward };
enum class TStopKind : std::uint8_t { HardStop, HardHiz, SlowStop, SlowHiz };

// The parameters with an editor and a button of their own, each range-checked against its row.
enum class TPanelParameter : std::uint8_t {
  MaxSpeed,
  MinSpeed,
  FullStepSpeed,
  Acceleration,
  Deceleration,
};
// "SET_MAX_SPEED" ... "SET_DECEL".
std::string_view ParameterRegister(TPanelParameter parameter);

// The parameters panel as it stands, for "Apply all parameters"; the defaults are the panel's
// at start.
struct TPanelParameters {
  std::string MaxSpeed = "1000";
  std::string MinSpeed = "100";
  std::string FullStepSpeed = "1000";
  std::string Acceleration = "1000";
  std::string Deceleration = "1000";
  std::string WorkCurrent = "1500";
  std::string HoldCurrent = "1200";
  int MinSpeedSwitch = 1;  // 1: the controller calculates the minimum speed
  int FullStepSwitch = 0;  // 0: full step mode at the full-step speed
  int MicrostepIndex = 0;
  int GoUntilInput = 0;
  std::array<bool, 4> ErrorHandling = {true, true, false, false};
};

// The register value of the microstep selector's item: 0, 1, 2, 3, 4, 5, 7, 8 (there is no 6);
// nothing for an index outside 0..7.
std::optional<std::int32_t> MicrostepCode(int index);
// The item of a microstep register value; nothing for 6 and values outside 0..8.
std::optional<int> MicrostepIndex(std::int32_t code);
// The error-handling bits of the four boxes (thermal, software, command, data error), and back.
std::int32_t ErrorHandlingBits(const std::array<bool, 4>& boxes);
std::array<bool, 4> ErrorHandlingBoxes(std::int32_t bits);
// The switch positions the controller's answers give: the minimum-speed switch is at 1 when
// GET_CMINSPEED is 1; the full-step switch is at 0 when GET_FS_SW_EN is 1 (its senses differ).
int MinSpeedSwitchPosition(std::int32_t value);
int FullStepSwitchPosition(std::int32_t value);
// The switches and boxes of the panel an answer of the controller sets (the labels follow the
// controller state's texts).
enum class TPanelAnswer : std::uint8_t { None, MinSpeedSwitch, FullStepSwitch, ErrorHandling };
TPanelAnswer PanelAnswerOf(std::uint8_t function, std::uint16_t address);
// The records "Read parameters" reads, leaving out those the model lacks.
link::TDC_Records_Array ParameterReadRecords();

class TDirectControl {
 public:
  explicit TDirectControl(TDirectControlLink& link) : link_(link) {}

  // ---- Motions; each answers whether a list went to the link ----
  // The displacement buttons: the step editor's text as a signed 32-bit number.
  bool Move(TDirection direction, std::string_view steps);
  // The coordinate buttons; the shortest way has no direction (its backward button is hidden).
  bool GotoCoordinate(TDirection direction, std::string_view coordinate, bool shortestWay);
  bool GoHome(TDirection direction);
  // The input index of the go-until selector and the three switches.
  bool GoUntil(int input, const TGoUntilSwitches& switches);
  bool Run(TDirection direction);
  // Reverses a continuous run at once; otherwise only sets the other direction for the next run.
  bool Reverse();
  bool Stop(TStopKind kind);
  // The maximum speed the controller reported last, 100 up or down, within the speed range.
  bool SpeedUp();
  bool SpeedDown();
  // The run acceleration and deceleration fields' up-downs: the shown number (after its words)
  // stepped by delta and limited to the acceleration range.
  bool StepRunAcceleration(std::string_view shown, int delta);
  bool StepRunDeceleration(std::string_view shown, int delta);

  // ---- Parameters ----
  bool SendParameter(TPanelParameter parameter, std::string_view text);
  // The work current goes to the acceleration, deceleration and run currents, then TORQUE.
  bool SendWorkCurrent(std::string_view text);
  bool SendHoldCurrent(std::string_view text);
  bool SendMicrostep(int index);
  bool SendFullStepSwitch(int position);
  bool SendMinSpeedSwitch(int position);
  bool SendGoUntilInput(int index);
  // The "DEENERGIZE MOTOR IN CASE OF:" boxes; written in any state of the controller.
  bool SendErrorHandling(const std::array<bool, 4>& boxes);
  bool ApplyAll(const TPanelParameters& panel);
  bool ReadAll();

 private:
  bool SendMotion(link::TDC_Records_Array records);
  bool StepRun(std::string_view name, std::string_view words, std::string_view shown, int delta);
  bool SendChecked(std::string_view name, std::string_view text);
  bool SendValue(std::string_view name, std::int32_t value);
  bool SendList(link::TDC_Records_Array records);
  void Show(std::string_view text);

  TDirectControlLink& link_;
};

}  // namespace quarn::motor
