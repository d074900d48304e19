// The direct-control panel's lists against the controller simulator on a pseudo-terminal: the
// motor moves, goes until its input, reverses and refuses as the controller decides. The
// simulator's clock is the test's: the motion advances only when the test lets time pass.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "motor/direct_control.h"
#include "motor/motor_texts.h"
#include "simulator/simulator.h"
#include "tests/link/fast_timings.h"
#include "tests/link/recording_events.h"

namespace quarn::motor {
namespace {

using namespace std::chrono_literals;
using link::testing::RecordingEvents;

class MotorEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sim_ = simulator::TSimulator::Create({}, error);  // a KLEM-B in STOP
    ASSERT_TRUE(sim_) << error;
    // The controller's clock reads origin_ plus now_ms_, and only Pass changes now_ms_, so
    // simulated motion advances only when a test calls Pass.
    sim_->WithController([this](simulator::TController& c) {
      c.SetClock([this] { return origin_ + std::chrono::milliseconds(now_ms_.load()); });
    });
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
    link::LinkTimings timings = link::testing::FastTimings();
    // The fast timings shorten waits, but the state poll keeps its default interval.
    timings.StateInterval = link::LinkTimings{}.StateInterval;
    session_ = std::make_unique<link::TConnectionSession>(port_, ui_, events_, timings);
    ASSERT_TRUE(session_->Connect(sim_->SlavePath(), 1).Opened);
    // Connecting starts identification, and the loop runs for up to 20 seconds until the Modbus
    // layer is neither identifying nor busy.
    ASSERT_TRUE(ui_.RunFor(
        20s, [&] { return !session_->Modbus().Identifying() && !session_->Modbus().Busy(); }));
    ui_.RunPending();  // the identification's last reports
    ASSERT_EQ(link::CurrentDescription().ModelName, "KLEM-B");
    link_ = std::make_unique<TSessionDirectLink>(*session_);
    panel_ = std::make_unique<TDirectControl>(*link_);
  }
  void TearDown() override {
    // The panel uses the link, the link uses the session, and the session uses the port, so they
    // are released in that order. The port is closed before the simulator that provides its other
    // end goes away.
    panel_.reset();
    link_.reset();
    session_.reset();
    port_.Close();
    sim_.reset();
    link::ClearCurrentDescription();
  }

  void SetRunning(bool running) {
    sim_->WithController([running](simulator::TController& c) { c.SetRunning(running); });
  }
  void Pass(std::chrono::milliseconds span) { now_ms_ += span.count(); }
  std::int32_t Position() {
    return sim_->WithController([](simulator::TController& c) { return c.Position(); });
  }
  // Runs the loop until a list of that label has ended since the last call; its outcome. The
  // identification's own lists may still report meanwhile.
  link::TListOutcome Ended(std::string_view label = link::texts::kLabelDirectCommand1) {
    std::optional<link::TListOutcome> found;
    EXPECT_TRUE(ui_.RunFor(10s, [&] {
      // seen_ persists across calls, so each outcome is examined once and a finished list is never
      // matched twice. If none arrives within 10 seconds, an empty outcome is returned and
      // ReachedEnd checks on it fail.
      for (; seen_ < events_.outcomes.size() && !found; ++seen_) {
        if (events_.outcomes[seen_].Label == label) found = events_.outcomes[seen_];
      }
      return found.has_value();
    })) << label;
    return found.value_or(link::TListOutcome{});
  }
  // The registers the status poll reads for the panel's cache, read now.
  void ReadMotion() {
    link::TDC_Records_Array records;
    // Looks up each register by name and reads them as one list labelled motion, waiting for it to
    // end, so the session state and the link's cache reflect the simulator at this point.
    for (const char* name : {"GET_DIR", "GET_MOTOR_STATUS", "GET_ABS_POS"}) {
      records.push_back(link::FindParameterRecord(name));
    }
    ASSERT_TRUE(session_->Modbus().SendNamedReads(session_->DeviceId(), "motion", records));
    EXPECT_TRUE(Ended("motion").ReachedEnd);
  }

  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> now_ms_{0};
  std::unique_ptr<simulator::TSimulator> sim_;
  link::THeadlessDispatcher ui_;
  RecordingEvents events_;
  link::TPosixSerialPort port_;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<TSessionDirectLink> link_;
  std::unique_ptr<TDirectControl> panel_;
  std::size_t seen_ = 0;
};

TEST_F(MotorEndToEndTest, AMoveOfTwoHundredReachesTwoHundred) {
  // The simulator starts in STOP, and SetRunning lets it accept the move. One simulated second
  // leaves the motor partway, and thirty more bring it to 200 with the stopped bit set.
  SetRunning(true);
  ASSERT_TRUE(panel_->Move(TDirection::Forward, "200"));
  EXPECT_TRUE(Ended().ReachedEnd);
  Pass(1s);
  const std::int32_t underway = Position();
  EXPECT_GT(underway, 0);
  EXPECT_LT(underway, 200);
  Pass(30s);
  ReadMotion();
  EXPECT_EQ(Position(), 200);
  EXPECT_EQ(session_->State().Position, 200);
  EXPECT_NE(session_->State().MotorStatus & kStatusStopped, 0);
  // Backward by 50 from there.
  ASSERT_TRUE(panel_->Move(TDirection::Backward, "50"));
  EXPECT_TRUE(Ended().ReachedEnd);
  Pass(30s);
  EXPECT_EQ(Position(), 150);
}

TEST_F(MotorEndToEndTest, GoUntilStopsOnTheEdgeOfItsInput) {
  SetRunning(true);
  ASSERT_TRUE(panel_->GoUntil(3, TGoUntilSwitches{0, 0, 1}));  // rising edge, hard stop
  EXPECT_TRUE(Ended().ReachedEnd);
  Pass(2s);
  const std::int32_t before = Position();
  EXPECT_GT(before, 0);
  Pass(1s);
  EXPECT_GT(Position(), before);  // still going
  // Position is sampled as input 3 rises; five more seconds leave it unchanged.
  sim_->WithController([](simulator::TController& c) { c.SetInput(3, true); });
  const std::int32_t atEdge = Position();
  Pass(5s);
  EXPECT_EQ(Position(), atEdge);  // a hard stop right at the edge
  ReadMotion();
  EXPECT_NE(session_->State().MotorStatus & kStatusStopped, 0);
}

TEST_F(MotorEndToEndTest, ReverseTurnsARunAndOnlyPreparesAStandingMotor) {
  SetRunning(true);
  ASSERT_TRUE(panel_->Run(TDirection::Forward));
  EXPECT_TRUE(Ended().ReachedEnd);
  Pass(3s);
  // The cache checks below rely on this read, since the cache holds what the last motion read
  // returned.
  ReadMotion();
  ASSERT_EQ(link_->Cache().LastDirection, 1);
  ASSERT_NE(link_->Cache().LastMotorStatus & kStatusBusyRun, 0);
  const std::int32_t forward = Position();
  // Reversing a running motor brakes it and runs it back, so after ten seconds the position is
  // below where the reverse was sent and the direction reads 0.
  ASSERT_TRUE(panel_->Reverse());
  EXPECT_TRUE(Ended().ReachedEnd);
  Pass(10s);  // braking, then running back
  EXPECT_LT(Position(), forward);
  ReadMotion();
  EXPECT_EQ(session_->State().Direction, 0);

  // Standing, it only takes the other direction for the next run.
  ASSERT_TRUE(panel_->Stop(TStopKind::HardStop));
  EXPECT_TRUE(Ended(link::texts::kLabelDirectCommand2).ReachedEnd);
  ReadMotion();
  const std::int32_t stopped = Position();
  // On a standing motor, the reverse list only stores the other direction: the position stays put
  // and the direction reads back as 1.
  ASSERT_TRUE(panel_->Reverse());
  EXPECT_TRUE(Ended(link::texts::kLabelDirectCommand2).ReachedEnd);
  Pass(3s);
  EXPECT_EQ(Position(), stopped);
  EXPECT_EQ(session_->State().Direction, 1);  // read back
}

TEST_F(MotorEndToEndTest, InStopTheMotorIsRefusedAndNothingIsWritten) {
  // Without SetRunning the controller stays in STOP. The list fails with kTransferNotFinished
  // followed by 0, the motor stays at 0, and the move's target register is never written.
  ASSERT_TRUE(panel_->Move(TDirection::Forward, "200"));
  const link::TListOutcome refused = Ended();
  EXPECT_TRUE(refused.Failed);
  EXPECT_EQ(refused.Error, std::string(link::texts::kTransferNotFinished) + "0");
  Pass(10s);
  EXPECT_EQ(Position(), 0);
  const std::int32_t target = sim_->WithController([](simulator::TController& c) {
    return static_cast<std::int32_t>(c.Peek(simulator::TTable::Holding, 0x500E));
  });
  EXPECT_EQ(target, 0);
}

TEST_F(MotorEndToEndTest, ApplyAllThenReadGivesBackTheValuesWritten) {
  SetRunning(true);
  TPanelParameters panel;
  panel.MaxSpeed = "5000";
  panel.MinSpeed = "200";
  panel.FullStepSpeed = "3000";
  panel.Acceleration = "500";
  panel.Deceleration = "600";
  panel.WorkCurrent = "2000";
  panel.HoldCurrent = "1500";
  // Index 4 reads back as 1/16.
  panel.MicrostepIndex = 4;  // 1/16
  panel.FullStepSwitch = 1;
  panel.MinSpeedSwitch = 0;
  panel.GoUntilInput = 5;
  panel.ErrorHandling = {true, false, true, false};
  // ApplyAll writes every panel field in one list under the first direct-command label, and
  // ReadAll then refills the session state. The work current text also names the acceleration and
  // deceleration current.
  ASSERT_TRUE(panel_->ApplyAll(panel));
  EXPECT_TRUE(Ended().ReachedEnd);
  ASSERT_TRUE(panel_->ReadAll());
  EXPECT_TRUE(Ended(texts::kReadAllLabel).ReachedEnd);
  const link::TControllerState s = session_->State();
  EXPECT_EQ(s.MaxSpeed, 5000);
  EXPECT_EQ(s.MinSpeed, 200);
  EXPECT_EQ(s.FullStepSpeed, 3000);
  EXPECT_EQ(s.Acceleration, 500);
  EXPECT_EQ(s.Deceleration, 600);
  EXPECT_EQ(s.WorkCurrentText, "Work current = ACC/DEC current = 2000");
  EXPECT_EQ(s.HoldCurrent, 1500);
  EXPECT_EQ(s.MicrostepText, "Microstepping: 1/16");
  EXPECT_EQ(FullStepSwitchPosition(s.FullStepEnable), 1);
  EXPECT_EQ(MinSpeedSwitchPosition(s.AutoMinSpeed), 0);
  EXPECT_EQ(s.GoUntilInput, 5);
  EXPECT_EQ(s.ErrorHandlingChecks, (std::array<bool, 4>{true, false, true, false}));
}

}  // namespace
}  // namespace quarn::motor
