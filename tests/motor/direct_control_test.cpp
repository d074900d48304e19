/*
 * Tests the direct-control panel against a recording link. Each action runs on a new panel over a
 * new link that gets a copy of the fixture's cache, and its outcome is the one request that was
 * recorded, described as text, together with the first message shown. The tables cover motions,
 * reverse, speed and acceleration steps, single parameters and apply-all against the selected
 * model's ranges, doing nothing when no model is selected, the value conversions, and settings
 * sent by register name.
 */
#include "motor/direct_control.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "motor/direct_settings.h"
#include "motor/motor_texts.h"
#include "tests/motor/recording_direct_link.h"

namespace quarn::motor {
namespace {

using testing::Describe;
using testing::RecordingDirectLink;
using Action = std::function<bool(TDirectControl&)>;

// Indexes into ModelList that the tests select.
constexpr std::size_t kKlemA2 = 0;
constexpr std::size_t kKlemB = 2;
constexpr std::size_t kKlemC = 3;

class DirectControlTest : public ::testing::Test {
 protected:
  // Every test starts with model index 2. TearDown clears the selection so that no later test
  // inherits a model.
  void SetUp() override { Select(kKlemB); }
  void TearDown() override { link::ClearCurrentDescription(); }
  static void Select(std::size_t model) {
    ASSERT_TRUE(link::SelectModel(link::ModelList()[model]));
  }

  // What one action sent ("" for nothing) and showed.
  struct Outcome {
    std::string sent;
    std::string message;
  };
  // A new link per action keeps one case's requests and messages out of the next case. Copying
  // cache lets each case set the motor state that the panel sees.
  Outcome Run(const Action& action) {
    RecordingDirectLink fresh;
    fresh.cache = cache;
    TDirectControl panel(fresh);
    const bool sent = action(panel);
    // An action must report true exactly when it sent something, and it may send at most one
    // request.
    EXPECT_EQ(sent, !fresh.requests.empty());
    EXPECT_LE(fresh.requests.size(), 1U);
    return {fresh.requests.empty() ? "" : Describe(fresh.requests.front()),
            fresh.messages.empty() ? "" : fresh.messages.front()};
  }

  // Motor state that the tests set before calling Run. Each new link gets a copy of it.
  TMotorCache cache;
};

struct Case {
  const char* what;
  Action action;
  std::string sent;
  // Defaults to empty, so a case that sends something also expects no message.
  std::string message = {};
};

TEST_F(DirectControlTest, MotionsSendTheirRegistersWithTheRunCheckAndNoReadBack) {
  // A forward motion writes SET_FDIR=1 and a backward one writes SET_RDIR=0. The step is sent with
  // its sign, and 2147483648, one above the 32-bit maximum, is refused. Going the shortest way
  // writes no direction at all.
  const Case cases[] = {
      {"move forward, a negative step",
       [](TDirectControl& p) { return p.Move(TDirection::Forward, "-5"); },
       "List run: SET_FDIR=1 SET_TARGET_POS=-5 CMD_INC_MOVE=1 APPLY_CMD=1"},
      {"move backward", [](TDirectControl& p) { return p.Move(TDirection::Backward, "200"); },
       "List run: SET_RDIR=0 SET_TARGET_POS=200 CMD_INC_MOVE=1 APPLY_CMD=1"},
      {"a step that is no number",
       [](TDirectControl& p) { return p.Move(TDirection::Forward, "12x"); }, "",
       std::string(texts::kCheckParameter)},
      {"a step beyond 32 bits",
       [](TDirectControl& p) { return p.Move(TDirection::Forward, "2147483648"); }, "",
       std::string(texts::kCheckParameter)},
      {"go to backward",
       [](TDirectControl& p) { return p.GotoCoordinate(TDirection::Backward, "300", false); },
       "List run: SET_RDIR=0 SET_TARGET_POS=300 CMD_GOTO_DIR=3 APPLY_CMD=1"},
      {"go to forward",
       [](TDirectControl& p) { return p.GotoCoordinate(TDirection::Forward, "-300", false); },
       "List run: SET_FDIR=1 SET_TARGET_POS=-300 CMD_GOTO_DIR=3 APPLY_CMD=1"},
      {"go to the shortest way",
       [](TDirectControl& p) { return p.GotoCoordinate(TDirection::Forward, "300", true); },
       "List run: SET_TARGET_POS=300 CMD_GOTO=2 APPLY_CMD=1"},
      {"a coordinate that is no number",
       [](TDirectControl& p) { return p.GotoCoordinate(TDirection::Forward, "", true); }, "",
       std::string(texts::kCheckParameter)},
      {"go home backward", [](TDirectControl& p) { return p.GoHome(TDirection::Backward); },
       "List run: SET_RDIR=0 CMD_GOHOME=4 APPLY_CMD=1"},
      {"go home forward", [](TDirectControl& p) { return p.GoHome(TDirection::Forward); },
       "List run: SET_FDIR=1 CMD_GOHOME=4 APPLY_CMD=1"},
      {"go until, every switch at 0",
       [](TDirectControl& p) { return p.GoUntil(3, TGoUntilSwitches{}); },
       "List run: SET_SW_INPUT=3 CMD_GOUNTIL_SSTOP=5 APPLY_CMD=1"},
      {"go until a falling edge, unchecked",
       [](TDirectControl& p) {
         // The switches {check 1, edge 1, stop 0} give code 10, following the code table tested
         // further down.
         return p.GoUntil(7, TGoUntilSwitches{1, 1, 0});
       },
       "List run: SET_SW_INPUT=7 CMD_GOUNTIL_SSTOP=10 APPLY_CMD=1"},
      {"run backward", [](TDirectControl& p) { return p.Run(TDirection::Backward); },
       "List run: SET_RDIR=0 CMD_RUN=0 APPLY_CMD=1"},
      {"run forward", [](TDirectControl& p) { return p.Run(TDirection::Forward); },
       "List run: SET_FDIR=1 CMD_RUN=0 APPLY_CMD=1"},
      {"hard stop", [](TDirectControl& p) { return p.Stop(TStopKind::HardStop); },
       "Record run: SET_HARD_STOP=1"},
      {"hard HiZ", [](TDirectControl& p) { return p.Stop(TStopKind::HardHiz); },
       "Record run: SET_HARD_HIZ=1"},
      {"slow stop", [](TDirectControl& p) { return p.Stop(TStopKind::SlowStop); },
       "Record run: SET_SLOW_STOP=1"},
      {"slow HiZ", [](TDirectControl& p) { return p.Stop(TStopKind::SlowHiz); },
       "Record run: SET_SLOW_HIZ=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = Run(c.action);
    EXPECT_EQ(outcome.sent, c.sent);
    EXPECT_EQ(outcome.message, c.message);
  }
}

// The cache is {LastMaxSpeed, direction, last command, status}, as the case names show. A full run
// list in the opposite direction is sent only when the status is busy-run without HiZ and the last
// command is 0. In every other case only the opposite direction register is written, even during a
// move.
TEST_F(DirectControlTest, ReverseTurnsOnlyAContinuousRunAtOnce) {
  struct ReverseCase {
    const char* what;
    TMotorCache cache;
    std::string sent;
  };
  const ReverseCase cases[] = {
      {"running forward",
       {1000, 1, 0, kStatusBusyRun},
       "List run back: SET_RDIR=0 CMD_RUN=0 APPLY_CMD=1"},
      {"running backward",
       {1000, 0, 0, kStatusBusyRun},
       "List run back: SET_FDIR=1 CMD_RUN=0 APPLY_CMD=1"},
      {"standing", {1000, 1, 0, kStatusStopped}, "Record run back: SET_RDIR=0"},
      {"not energised", {1000, 1, 0, kStatusHiZ | kStatusBusyRun}, "Record run back: SET_RDIR=0"},
      {"the last command a move", {1000, 1, 1, kStatusBusyRun}, "Record run back: SET_RDIR=0"},
      // The command was read before a move started; the status shows the move.
      {"moving, the command read earlier",
       {1000, 0, 0, kStatusBusyMove},
       "Record run back: SET_FDIR=1"},
  };
  for (const ReverseCase& c : cases) {
    SCOPED_TRACE(c.what);
    cache = c.cache;
    EXPECT_EQ(Run([](TDirectControl& p) { return p.Reverse(); }).sent, c.sent);
  }
}

TEST_F(DirectControlTest, SpeedAndRunAccelerationStepsStayInTheirRanges) {
  struct StepCase {
    const char* what;
    std::int32_t lastMaxSpeed;
    Action action;
    std::string sent;
  };
  // Speed steps by 100 between 8 and 120000. 119900 plus 100 reaches 120000 and is sent, while
  // 119950 would pass the top and sends nothing. Acceleration and deceleration instead take the
  // number from the shown text, whatever its letter case, and clamp it, so 65535 plus 1 still
  // sends 65535.
  const StepCase cases[] = {
      {"speed up", 1000, [](TDirectControl& p) { return p.SpeedUp(); },
       "RecordValue run back: SET_MAX_SPEED=1100"},
      {"speed up to the top", 119900, [](TDirectControl& p) { return p.SpeedUp(); },
       "RecordValue run back: SET_MAX_SPEED=120000"},
      {"speed up beyond the top", 119950, [](TDirectControl& p) { return p.SpeedUp(); }, ""},
      {"speed down to the bottom", 108, [](TDirectControl& p) { return p.SpeedDown(); },
       "RecordValue run back: SET_MAX_SPEED=8"},
      {"speed down below the bottom", 100, [](TDirectControl& p) { return p.SpeedDown(); }, ""},
      {"acceleration up", 0,
       [](TDirectControl& p) { return p.StepRunAcceleration("Acceleration = 10", 1); },
       "RecordValue run back: SET_ACCEL=11"},
      {"acceleration in other letters, at the top", 0,
       [](TDirectControl& p) { return p.StepRunAcceleration("ACCELERATION = 65535", 1); },
       "RecordValue run back: SET_ACCEL=65535"},
      {"deceleration at the bottom", 0,
       [](TDirectControl& p) { return p.StepRunDeceleration("Deceleration = 1", -1); },
       "RecordValue run back: SET_DECEL=1"},
      {"no number shown", 0,
       [](TDirectControl& p) { return p.StepRunDeceleration("Deceleration = ", 1); }, ""},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The speed steps start from the last maximum speed held in the cache.
    cache.LastMaxSpeed = c.lastMaxSpeed;
    EXPECT_EQ(Run(c.action).sent, c.sent);
  }
}

TEST_F(DirectControlTest, ParametersAreRangeCheckedAndReadBack) {
  // A value outside its range shows the out-of-range message. A value that is no number, such as
  // "1o0", sends nothing and shows nothing. A work current writes the run, acceleration and
  // deceleration currents, followed by TORQUE=1.
  const Case cases[] = {
      {"maximum speed",
       [](TDirectControl& p) { return p.SendParameter(TPanelParameter::MaxSpeed, "5000"); },
       "RecordValue run back: SET_MAX_SPEED=5000"},
      {"full-step speed",
       [](TDirectControl& p) { return p.SendParameter(TPanelParameter::FullStepSpeed, "8"); },
       "RecordValue run back: SET_FS_SPEED=8"},
      {"deceleration above its range",
       [](TDirectControl& p) { return p.SendParameter(TPanelParameter::Deceleration, "65536"); },
       "", std::string(texts::kOutOfRange)},
      {"minimum speed that is no number: silence",
       [](TDirectControl& p) { return p.SendParameter(TPanelParameter::MinSpeed, "1o0"); }, ""},
      {"work current", [](TDirectControl& p) { return p.SendWorkCurrent("1000"); },
       "List run back: SET_RUN_CUR=1000 SET_ACC_CUR=1000 SET_DEC_CUR=1000 TORQUE=1"},
      {"work current below KLEM-B's range",
       [](TDirectControl& p) { return p.SendWorkCurrent("999"); }, "",
       std::string(texts::kOutOfRange)},
      {"holding current", [](TDirectControl& p) { return p.SendHoldCurrent("1200"); },
       "List run back: SET_HOLD_CUR=1200 TORQUE=1"},
      {"microstep 1/128", [](TDirectControl& p) { return p.SendMicrostep(6); },
       "RecordValue run back: SET_MICRO=7"},
      {"microstep 1/256", [](TDirectControl& p) { return p.SendMicrostep(7); },
       "RecordValue run back: SET_MICRO=8"},
      {"no microstep chosen", [](TDirectControl& p) { return p.SendMicrostep(-1); }, "",
       std::string(texts::kWrongParameter)},
      {"full step switch at 1", [](TDirectControl& p) { return p.SendFullStepSwitch(1); },
       "Record run back: CLR_FS_SW_EN=0"},
      {"full step switch at 0", [](TDirectControl& p) { return p.SendFullStepSwitch(0); },
       "Record run back: SET_FS_SW_EN=1"},
      {"minimum speed switch at 1", [](TDirectControl& p) { return p.SendMinSpeedSwitch(1); },
       "RecordValue run back: SET_CMINSPEED=1"},
      {"go-until input", [](TDirectControl& p) { return p.SendGoUntilInput(5); },
       "RecordValue run back: SET_SW_INPUT=5"},
      {"error handling, in any state",
       [](TDirectControl& p) {
         // The boxes are bits from the first upward, so {true, true, false, true} is 1+2+8 = 11.
         // This write carries no "run" flag.
         return p.SendErrorHandling({true, true, false, true});
       },
       "RecordValue back: SET_ERROR_SET_HIZ=11"},
      {"read all", [](TDirectControl& p) { return p.ReadAll(); },
       "Reads btnSettingsReadAllParametersClick: GET_MAX_SPEED GET_MIN_SPEED GET_FS_SPEED "
       "GET_ACCEL GET_DECEL GET_ACC_CUR GET_DEC_CUR GET_RUN_CUR GET_HOLD_CUR GET_MICRO "
       "GET_FS_SW_EN GET_CMINSPEED GET_SW_INPUT GET_ERROR_SET_HIZ GET_CMD_RUN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = Run(c.action);
    EXPECT_EQ(outcome.sent, c.sent);
    EXPECT_EQ(outcome.message, c.message);
  }
}

TEST_F(DirectControlTest, ApplyAllChecksEveryValueAgainstItsOwnRow) {
  // ApplyAll sends every panel value as one list. Microstep index 7 becomes code 8, full-step
  // switch 1 becomes SET_FS_SW_EN=0, and the boxes {false, false, true, true} become 4+8 = 12.
  const auto apply = [](TPanelParameters panel) {
    return [panel](TDirectControl& p) { return p.ApplyAll(panel); };
  };
  TPanelParameters panel;
  EXPECT_EQ(Run(apply(panel)).sent,
            "List run back: SET_MAX_SPEED=1000 SET_MIN_SPEED=100 SET_FS_SPEED=1000 SET_ACCEL=1000 "
            "SET_DECEL=1000 SET_ACC_CUR=1500 SET_DEC_CUR=1500 SET_RUN_CUR=1500 SET_HOLD_CUR=1200 "
            "TORQUE=1 SET_MICRO=0 SET_FS_SW_EN=1 SET_CMINSPEED=1 SET_SW_INPUT=0 "
            "SET_ERROR_SET_HIZ=3");

  panel.MicrostepIndex = 7;
  panel.FullStepSwitch = 1;
  panel.MinSpeedSwitch = 0;
  panel.GoUntilInput = 6;
  panel.ErrorHandling = {false, false, true, true};
  EXPECT_EQ(Run(apply(panel)).sent,
            "List run back: SET_MAX_SPEED=1000 SET_MIN_SPEED=100 SET_FS_SPEED=1000 SET_ACCEL=1000 "
            "SET_DECEL=1000 SET_ACC_CUR=1500 SET_DEC_CUR=1500 SET_RUN_CUR=1500 SET_HOLD_CUR=1200 "
            "TORQUE=1 SET_MICRO=8 SET_FS_SW_EN=0 SET_CMINSPEED=0 SET_SW_INPUT=6 "
            "SET_ERROR_SET_HIZ=12");

  TPanelParameters high;
  high.WorkCurrent = "5000";  // above KLEM-B's currents: the acceleration current is checked first
  const Outcome refused = Run(apply(high));
  EXPECT_EQ(refused.sent, "");
  EXPECT_EQ(refused.message, std::string(texts::kOutOfRangeFor) + "SET_ACC_CUR");

  // A single empty value refuses the whole apply with the one-invalid-parameter message.
  TPanelParameters empty;
  empty.HoldCurrent = "";
  EXPECT_EQ(Run(apply(empty)).message, texts::kOneParameterInvalid);

  Select(kKlemC);  // its currents start at 2800: the panel's default 1500 is too low
  EXPECT_EQ(Run(apply(TPanelParameters{})).message,
            std::string(texts::kOutOfRangeFor) + "SET_ACC_CUR");
  // Model index 0 accepts the panel's defaults, so the list is sent.
  Select(kKlemA2);
  EXPECT_NE(Run(apply(TPanelParameters{})).sent, "");
}

TEST_F(DirectControlTest, WithoutAModelNothingIsSentOrShown) {
  link::ClearCurrentDescription();
  // With no model selected, every one of these actions sends nothing, and Run also checks that
  // each one returns false.
  const Action actions[] = {
      [](TDirectControl& p) { return p.Move(TDirection::Forward, "5"); },
      [](TDirectControl& p) { return p.Reverse(); },
      [](TDirectControl& p) { return p.Stop(TStopKind::SlowStop); },
      [](TDirectControl& p) { return p.SendParameter(TPanelParameter::MaxSpeed, "5000"); },
      [](TDirectControl& p) { return p.SendWorkCurrent("1000"); },
      [](TDirectControl& p) { return p.ApplyAll(TPanelParameters{}); },
      [](TDirectControl& p) { return p.ReadAll(); },
  };
  for (const Action& action : actions) {
    const Outcome outcome = Run(action);
    EXPECT_EQ(outcome.sent, "");
    EXPECT_EQ(outcome.message, "");
  }
}

TEST(DirectControlValues, GoUntilCodesFollowTheThreeSwitches) {
  // {check, edge, stop} -> code; a falling edge ignores the stop switch and hides it.
  const std::pair<TGoUntilSwitches, int> cases[] = {
      {{0, 0, 0}, 5}, {{1, 0, 0}, 6}, {{0, 0, 1}, 7},  {{1, 0, 1}, 8},
      {{0, 1, 0}, 9}, {{0, 1, 1}, 9}, {{1, 1, 0}, 10}, {{1, 1, 1}, 10},
  };
  for (const auto& [switches, code] : cases) {
    EXPECT_EQ(switches.Code(), code);
    EXPECT_EQ(switches.StopSwitchShown(), switches.Edge == 0);
  }
  // The picture name is "GOUNTIL_CMD" followed by the code.
  EXPECT_EQ(GoUntilPictureName(5), "GOUNTIL_CMD5");
  EXPECT_EQ(GoUntilPictureName(10), "GOUNTIL_CMD10");
}

TEST(DirectControlValues, MicrostepCodesSkipSixAndSwitchesHaveOppositeSenses) {
  // Indexes 0 to 7 map to codes that skip 6 and map back to the same index. Index 8 has no code,
  // and code 6 has no index.
  for (int index = 0; index < 8; ++index) {
    const auto code = MicrostepCode(index);
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 6);
    EXPECT_EQ(MicrostepIndex(*code), index);
  }
  EXPECT_FALSE(MicrostepCode(8));
  EXPECT_FALSE(MicrostepIndex(6));
  EXPECT_EQ(MinSpeedSwitchPosition(1), 1);
  EXPECT_EQ(MinSpeedSwitchPosition(0), 0);
  // The full-step switch position is the inverse of its value, while the min-speed switch passes
  // its value through unchanged.
  EXPECT_EQ(FullStepSwitchPosition(1), 0);
  EXPECT_EQ(FullStepSwitchPosition(0), 1);
  EXPECT_EQ(ErrorHandlingBoxes(ErrorHandlingBits({true, false, true, false})),
            (std::array<bool, 4>{true, false, true, false}));
}

// The panel's parameters by register name, as the command line sets them.
TEST_F(DirectControlTest, SettingsByNameSendWhatTheirControlSends) {
  // SendSetting takes the register name without its SET_ prefix, so "SET_MAX_SPEED" is an unknown
  // name. The values are register values, not panel positions: MICRO takes code 8, not index 7,
  // and FS_SW_EN 1 writes SET_FS_SW_EN=1. ERROR_SET_HIZ accepts 9 but refuses 16, which is past
  // four bits.
  struct SettingCase {
    const char* name;
    std::int64_t value;
    TSettingResult result;
    std::string sent;
  };
  const SettingCase cases[] = {
      {"MAX_SPEED", 5000, TSettingResult::Sent, "RecordValue run back: SET_MAX_SPEED=5000"},
      {"MAX_SPEED", 7, TSettingResult::NotSent, ""},  // below the row: the panel says so
      {"RUN_CUR", 2000, TSettingResult::Sent,
       "List run back: SET_RUN_CUR=2000 SET_ACC_CUR=2000 SET_DEC_CUR=2000 TORQUE=1"},
      {"MICRO", 8, TSettingResult::Sent, "RecordValue run back: SET_MICRO=8"},
      {"MICRO", 6, TSettingResult::BadValue, ""},
      {"FS_SW_EN", 1, TSettingResult::Sent, "Record run back: SET_FS_SW_EN=1"},
      {"FS_SW_EN", 0, TSettingResult::Sent, "Record run back: CLR_FS_SW_EN=0"},
      {"FS_SW_EN", 2, TSettingResult::BadValue, ""},
      {"CMINSPEED", 0, TSettingResult::Sent, "RecordValue run back: SET_CMINSPEED=0"},
      {"SW_INPUT", 8, TSettingResult::BadValue, ""},
      {"ERROR_SET_HIZ", 9, TSettingResult::Sent, "RecordValue back: SET_ERROR_SET_HIZ=9"},
      {"ERROR_SET_HIZ", 16, TSettingResult::BadValue, ""},
      {"SET_MAX_SPEED", 5000, TSettingResult::UnknownName, ""},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    // Run returns only the request text, so the setting's result is captured from inside the
    // action.
    TSettingResult result{};
    EXPECT_EQ(Run([&](TDirectControl& p) {
                result = SendSetting(p, c.name, c.value);
                return result == TSettingResult::Sent;
              }).sent,
              c.sent);
    EXPECT_EQ(result, c.result);
  }
  // ParameterName strips the GET_ prefix.
  EXPECT_EQ(ParameterName("GET_MAX_SPEED"), "MAX_SPEED");
}

TEST_F(DirectControlTest, AnswersThatSetTheSwitchesAndBoxes) {
  // Only answers with 3 as the first argument set a switch or the boxes. The same register with 6
  // gives None, as does a register that the panel shows nothing for.
  EXPECT_EQ(PanelAnswerOf(3, 0x5016), TPanelAnswer::MinSpeedSwitch);
  EXPECT_EQ(PanelAnswerOf(3, 0x500D), TPanelAnswer::FullStepSwitch);
  EXPECT_EQ(PanelAnswerOf(3, 0x5017), TPanelAnswer::ErrorHandling);
  EXPECT_EQ(PanelAnswerOf(6, 0x5017), TPanelAnswer::None);  // the write's echo
  EXPECT_EQ(PanelAnswerOf(3, 0x5000), TPanelAnswer::None);
}

}  // namespace
}  // namespace quarn::motor
