// The panel's lists on the line: a connection session on the in-memory port pair with a scripted
// slave that plays the controller's registers.
#include <gtest/gtest.h>

#include "link/device/current_description.h"
#include "link/session/connection_session.h"
#include "link/session/link_texts.h"
#include "motor/direct_control.h"
#include "motor/motor_texts.h"
#include "tests/link/link_fixture.h"

namespace quarn::motor {
namespace {

using namespace link::testing;

class SessionDirectLinkTest : public SlaveFixture {
 protected:
  void SetUp() override {
    SlaveFixture::SetUp();
    session_ = std::make_unique<link::TConnectionSession>(*host_, ui_, events_, FastTimings());
    // The model is selected by index before Connect.
    ASSERT_TRUE(session_->SelectModelByIndex(2));  // KLEM-B
    ASSERT_TRUE(session_->Connect("controller", 1, false).Opened);
    link_ = std::make_unique<TSessionDirectLink>(*session_);
    panel_ = std::make_unique<TDirectControl>(*link_);
  }
  void TearDown() override {
    panel_.reset();
    link_.reset();
    session_.reset();
    link::ClearCurrentDescription();
  }

  void SetRunStop(bool run) {
    // Discrete input 0xF001 plays the controller's RUN/STOP state, which the motion lists read
    // first.
    slave_->Locked([run](RegisterBank& bank) { bank.Inputs[0xF001] = run; });
  }
  // Runs the UI loop until the list ended; its outcome.
  link::TListOutcome WaitForList() {
    // Outcomes are counted before running, so only a new one ends the wait. Returns the last
    // outcome, or an empty one if none was ever recorded.
    const std::size_t seen = events_.outcomes.size();
    EXPECT_TRUE(ui_.RunFor(5s, [&] { return events_.outcomes.size() > seen; }));
    return events_.outcomes.empty() ? link::TListOutcome{} : events_.outcomes.back();
  }
  // "function:address" of each frame of the lists since `from` (not the read a connection
  // starts with, which brings the line into step).
  std::vector<std::string> FramesSince(std::size_t from) {
    std::vector<std::string> frames;
    const std::vector<std::string> all = slave_->Requests();
    for (std::size_t i = from; i < all.size(); ++i) {
      // Frames starting with kStartSync are skipped. For the rest, byte 1 is printed as the
      // function and bytes 2 and 3 form the address high byte first, so 0x50, 0x0A print as 500A.
      if (all[i].starts_with(kStartSync)) continue;
      const auto pdu = DecodeFrame(all[i]);
      if (!pdu || pdu->size() < 4) continue;
      frames.push_back(std::to_string((*pdu)[1]) + ":" +
                       link::ToHex((std::uint32_t{(*pdu)[2]} << 8) | (*pdu)[3], 4));
    }
    return frames;
  }
  RegisterBank Bank() {
    RegisterBank copy;
    // Copying under the slave's lock gives the checks one snapshot of the bank.
    slave_->Locked([&](RegisterBank& bank) { copy = bank; });
    return copy;
  }

  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<TSessionDirectLink> link_;
  std::unique_ptr<TDirectControl> panel_;
};

TEST_F(SessionDirectLinkTest, AMoveInRunWritesItsRegistersAfterTheRunStopRead) {
  SetRunStop(true);
  const std::size_t before = slave_->RequestCount();
  // After the RUN/STOP read come a single write to 500A, a two-register write of the target at
  // 500E, a single write to 5010, and the coil 5100. The -5 target is split as 0xFFFB in the low
  // word and 0xFFFF in the high word.
  ASSERT_TRUE(panel_->Move(TDirection::Forward, "-5"));
  const link::TListOutcome outcome = WaitForList();
  EXPECT_EQ(outcome.Label, link::texts::kLabelDirectCommand1);
  EXPECT_TRUE(outcome.ReachedEnd);
  EXPECT_EQ(FramesSince(before),
            (std::vector<std::string>{"2:F001", "6:500A", "16:500E", "6:5010", "5:5100"}));
  const RegisterBank bank = Bank();
  EXPECT_EQ(bank.Holding.at(0x500A), 1);
  EXPECT_EQ(bank.Holding.at(0x500E), 0xFFFB);  // -5, low word first
  EXPECT_EQ(bank.Holding.at(0x500F), 0xFFFF);
  EXPECT_EQ(bank.Holding.at(0x5010), 1);
  EXPECT_TRUE(bank.Coils.at(0x5100));
}

TEST_F(SessionDirectLinkTest, InStopAMotionStopsAfterTheRunStopReadButErrorHandlingIsWritten) {
  // In STOP, the Run list stops after the RUN/STOP read and fails with kTransferNotFinished
  // followed by 0.
  SetRunStop(false);
  std::size_t before = slave_->RequestCount();
  ASSERT_TRUE(panel_->Run(TDirection::Forward));
  const link::TListOutcome refused = WaitForList();
  EXPECT_TRUE(refused.Failed);
  EXPECT_EQ(refused.Error, std::string(link::texts::kTransferNotFinished) + "0");
  EXPECT_EQ(FramesSince(before), std::vector<std::string>{"2:F001"});

  before = slave_->RequestCount();
  // Error handling is still written and read back in STOP: the checks true, false, true, false set
  // bits 0 and 2, giving 5.
  ASSERT_TRUE(panel_->SendErrorHandling({true, false, true, false}));
  EXPECT_TRUE(WaitForList().ReachedEnd);
  EXPECT_EQ(FramesSince(before), (std::vector<std::string>{"2:F001", "6:5017", "3:5017"}));
  EXPECT_EQ(Bank().Holding.at(0x5017), 5);
  EXPECT_EQ(session_->State().ErrorHandlingChecks, (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(SessionDirectLinkTest, ReadBackFeedsTheCacheTheSpeedButtonsStepFrom) {
  SetRunStop(true);
  // The read-back of MaxSpeed fills the cache with 5000. SpeedUp steps from that cached value to
  // 5100, written as low word 5100 and high word 0.
  ASSERT_TRUE(panel_->SendParameter(TPanelParameter::MaxSpeed, "5000"));
  EXPECT_TRUE(WaitForList().ReachedEnd);
  EXPECT_EQ(link_->Cache().LastMaxSpeed, 5000);
  EXPECT_EQ(session_->State().PanelMaxSpeedText, "5000 pulses/sec");

  ASSERT_TRUE(panel_->SpeedUp());
  EXPECT_TRUE(WaitForList().ReachedEnd);
  EXPECT_EQ(link_->Cache().LastMaxSpeed, 5100);
  const RegisterBank bank = Bank();
  EXPECT_EQ(bank.Holding.at(0x5000), 5100);
  EXPECT_EQ(bank.Holding.at(0x5001), 0);
}

TEST_F(SessionDirectLinkTest, ReadingTheParametersFillsTheirTexts) {
  // Preloads the registers ReadAll's texts are built from. The read list needs no RUN, takes 15
  // frames, and formats the texts from the preloaded values.
  slave_->Locked([](RegisterBank& bank) {
    bank.Holding[0x5004] = 300;   // acceleration
    bank.Holding[0x5009] = 7;     // 1/128
    bank.Holding[0x5014] = 2000;  // work current
    bank.Holding[0x5012] = 2000;
    bank.Holding[0x5013] = 2000;
  });
  SetRunStop(false);  // the reads need no RUN
  const std::size_t before = slave_->RequestCount();
  ASSERT_TRUE(panel_->ReadAll());
  const link::TListOutcome outcome = WaitForList();
  EXPECT_EQ(outcome.Label, texts::kReadAllLabel);
  EXPECT_TRUE(outcome.ReachedEnd);
  EXPECT_EQ(FramesSince(before).size(), 15U);
  const link::TControllerState state = session_->State();
  EXPECT_EQ(state.AccelerationText, "ACCELERATION = 300");
  EXPECT_EQ(state.PanelAccelerationText, "Acceleration = 300");
  EXPECT_EQ(state.MicrostepText, "Microstepping: 1/128");
  EXPECT_EQ(state.WorkCurrentText, "Work current = ACC/DEC current = 2000");
}

}  // namespace
}  // namespace quarn::motor
