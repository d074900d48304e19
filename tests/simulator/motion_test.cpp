// The motor as the workbench drives it: profiles with ramps, the commands, the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "simulator/controller.h"
#include "tests/simulator/workbench_session.h"

namespace quarn::simulator {
namespace {

using std::chrono::milliseconds;
using testing::WorkbenchSession;

constexpr std::uint16_t kMoving = kStatusBusyMove;
constexpr std::uint16_t kRunning = kStatusBusyRun;

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    controller = TController::Create(TControllerConfig{}, error);
    ASSERT_NE(controller, nullptr) << error;
    controller->SetClock([this] { return now; });
    session.emplace(*controller);
  }
  void Command(std::string_view name, std::int64_t value = 1) {
    ASSERT_TRUE(session->Named(name, value).Accepted) << name << " " << value;
  }
  void Start(std::string_view command) {
    Command(command, link::FindField(command, controller->Description()).Register.Value);
    Command("APPLY_CMD");
  }
  void Move(std::int32_t offset) {
    Command("SET_FDIR");
    Command("SET_TARGET_POS", offset);
    Start("CMD_INC_MOVE");
  }
  void Wait(int ms) { now += milliseconds(ms); }
  std::int32_t Position() { return session->Named("GET_ABS_POS").Value; }
  std::int32_t Status() { return session->Named("GET_MOTOR_STATUS").Value; }
  std::int32_t Speed() { return session->Named("GET_CURRENT_SPD").Value; }
  // Milliseconds until the motor stands, each sample showing the move in progress.
  int MoveDuration() {
    for (int ms = 0; ms < 100'000; ms += 10) {
      const std::int32_t status = Status();
      if ((status & kStatusStopped) != 0) return ms;
      EXPECT_NE(status & kMoving, 0) << "at " << ms << " ms";
      Wait(10);
    }
    return -1;
  }

  std::unique_ptr<TController> controller;
  std::optional<WorkbenchSession> session;
  TControllerClock::time_point now = TControllerClock::now();
};

// The defaults: 100 steps/s at most, 100 steps/s² both ways, the minimum speed calculated.
TEST_F(MotionTest, AMoveRunsATrapezoid) {
  Move(200);
  EXPECT_EQ(Status(), kStatusAccel | kMoving);
  Wait(500);
  EXPECT_EQ(Position(), 13);  // 12.5
  EXPECT_EQ(Speed(), 50);
  EXPECT_EQ(Status(), kStatusAccel | kMoving);
  Wait(1000);
  EXPECT_EQ(Position(), 100);
  EXPECT_EQ(Speed(), 100);
  EXPECT_EQ(Status(), kStatusConstSpeed | kMoving);
  Wait(900);
  EXPECT_EQ(Position(), 182);
  EXPECT_EQ(Speed(), 60);
  EXPECT_EQ(Status(), kStatusDecel | kMoving);
  Wait(600);
  EXPECT_EQ(Position(), 200);
  EXPECT_EQ(Status(), kStatusStopped);
  EXPECT_EQ(Speed(), 0);

  // 1 s up, 1 s at 100 steps/s, 1 s down.
  Move(200);
  EXPECT_EQ(MoveDuration(), 3000);
  EXPECT_EQ(Position(), 400);
}

TEST_F(MotionTest, ProfilesFollowTheirSettings) {
  struct Case {
    const char* name;
    std::int32_t maxSpeed, minSpeed, autoMin, micro, offset;
    int duration;  // ms, to the 10 ms the samples fall on
  } cases[] = {
      {"too short for the maximum speed: a triangle", 1000, 100, 1, 0, 100, 2000},
      {"from the minimum speed when it is not calculated", 100, 50, 0, 0, 200, 2250},
      {"microsteps: 8 a step, 2 x sqrt(200 / 800) s", 100, 100, 1, 3, 200, 1000},
      {"backwards", 100, 100, 1, 0, -200, 3000},
  };
  for (const Case& c : cases) {
    Command("SET_MAX_SPEED", c.maxSpeed);
    Command("SET_MIN_SPEED", c.minSpeed);
    Command("SET_CMINSPEED", c.autoMin);
    Command("SET_MICRO", c.micro);
    const std::int32_t from = Position();
    Move(c.offset);
    EXPECT_NEAR(MoveDuration(), c.duration, 10) << c.name;
    EXPECT_EQ(Position(), from + c.offset) << c.name;
  }
  // The triangle's top speed: sqrt(100 steps/s² x 100 steps).
  Command("SET_MAX_SPEED", 1000);
  Command("SET_MICRO", 0);
  Move(100);
  Wait(1000);
  EXPECT_EQ(Speed(), 100);
}

TEST_F(MotionTest, GoToAndHome) {
  Command("SET_MAX_SPEED", 1000);
  Command("SET_ACCEL", 10000);
  Command("SET_DECEL", 10000);
  Command("SET_TARGET_POS", -300);
  Start("CMD_GOTO");
  Wait(2000);
  EXPECT_EQ(Position(), -300);
  Command("SET_FDIR");
  Command("SET_TARGET_POS", -400);
  Start("CMD_GOTO_DIR");  // forward, all the way round the 32-bit count
  Wait(100);
  EXPECT_GT(Position(), -300);
  Command("SET_HARD_STOP");
  Command("SET_ABS_POS", 700);
  Start("CMD_GOHOME");
  Wait(2000);
  EXPECT_EQ(Position(), 0);
}

TEST_F(MotionTest, RunAndStops) {
  Command("SET_RDIR", 0);
  Start("CMD_RUN");  // the minimum speed is the maximum: no ramp up
  Wait(2000);
  EXPECT_EQ(Position(), -200);
  EXPECT_EQ(Status(), kStatusConstSpeed | kRunning);
  Command("SET_SLOW_HIZ");
  Wait(500);
  EXPECT_EQ(Status(), kStatusDecel | kRunning);
  Wait(500);
  EXPECT_EQ(Position(), -250);  // 100² / (2 x 100) steps to stop
  EXPECT_EQ(Status(), kStatusStopped | kStatusHiZ);
  Command("TORQUE");
  EXPECT_EQ(Status(), kStatusStopped);
  // The position register may be set; the motor counts on from there and wraps.
  Command("SET_ABS_POS", 2147483600);
  Command("SET_FDIR");
  Start("CMD_RUN");
  Wait(1000);
  EXPECT_EQ(Position(), static_cast<std::int32_t>(2147483700LL - 4294967296LL));
  Command("SET_HARD_STOP");
  EXPECT_EQ(Status(), kStatusStopped);
  // A run from a standstill accelerates from the minimum speed.
  Command("SET_MAX_SPEED", 1000);
  Start("CMD_RUN");
  EXPECT_EQ(Speed(), 100);
  Wait(2000);
  EXPECT_EQ(Speed(), 300);
  EXPECT_EQ(Status(), kStatusAccel | kRunning);
}

// A write of one half of the position register keeps the other half as the motor left it.
TEST_F(MotionTest, HalfAPositionWriteKeepsTheLiveOtherHalf) {
  Command("SET_FDIR");
  Start("CMD_RUN");
  Wait(1000);
  Command("SET_HARD_STOP");
  Command("SET_MAX_SPEED", 2000);  // a write elsewhere leaves the position alone
  ASSERT_EQ(Position(), 100);
  const std::uint16_t high =
      link::FindField("SET_ABS_POS", controller->Description()).Register.Address + 1;
  ASSERT_TRUE(session->Raw(6, high, 1, {0x00, 0x02}).Accepted);
  EXPECT_EQ(Position(), 0x20000 + 100);
}

TEST_F(MotionTest, GoUntilStopsAtTheInputEdge) {
  Command("SET_SW_INPUT", 3);
  Command("SET_FDIR");
  Start("CMD_GOUNTIL_SSTOP");  // rising edge, level checked first, smooth stop
  Wait(1000);
  controller->SetInput(2, true);  // another input: no effect
  Wait(1000);
  EXPECT_EQ(Status(), kStatusConstSpeed | kMoving);
  controller->SetInput(3, true);
  EXPECT_EQ(Position(), 200);
  EXPECT_EQ(Status(), kStatusDecel | kMoving);
  Wait(2000);
  EXPECT_EQ(Position(), 250);
  EXPECT_EQ(Status(), kStatusStopped);
  // The input is already high: the checking command does not move, the other one waits for
  // the next rising edge.
  Start("CMD_GOUNTIL_SSTOP");
  Wait(500);
  EXPECT_EQ(Position(), 250);
  Start("CMD_GOUNTIL_FRONT_HARDSTOP");
  Wait(500);
  controller->SetInput(3, false);
  Wait(500);
  EXPECT_EQ(Status(), kStatusConstSpeed | kMoving);
  controller->SetInput(3, true);
  EXPECT_EQ(Position(), 350);
  EXPECT_EQ(Status(), kStatusStopped);  // a hard stop
  // The falling edge, at the minimum speed.
  Command("SET_MIN_SPEED", 50);
  Start("CMD_GOUNTIL_RELEASE");
  Wait(1000);
  EXPECT_EQ(Speed(), 50);
  controller->SetInput(3, false);
  EXPECT_EQ(Position(), 400);
  EXPECT_EQ(Status(), kStatusStopped);
}

// Leaving RUN stops the motor with the emergency deceleration where the model has it.
TEST_F(MotionTest, StopSwitchUsesTheEmergencyDeceleration) {
  controller->SetRunning(true);
  Command("SET_DECEL", 10);
  Command("SET_EMERGENCY_DECEL", 1000);
  Command("SET_FDIR");
  Start("CMD_RUN");
  Wait(1000);
  controller->SetRunning(false);
  Wait(100);
  EXPECT_EQ(Status(), kStatusStopped);
  EXPECT_EQ(Position(), 105);  // 100 + 100² / (2 x 1000)
}

}  // namespace
}  // namespace quarn::simulator
